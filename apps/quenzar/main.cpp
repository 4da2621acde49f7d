// Stand-alone engine program.
#include <cstring>
#include <iostream>

#include "numeric/Versione.h"

namespace {

constexpr const char* kUso = "uso: quenzar [switches] [input-file]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUso;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "quenzar " << numeric::kVersione << '\n';
    return 0;
  }
  std::cerr << kUso;
  return 3;
}
