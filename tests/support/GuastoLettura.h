#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// A disk that fails under a file the process holds open: every descriptor of
// this process whose file's text in /proc/self/fd `scelto` picks ("/d/f",
// "/d/#123 (deleted)") is made to stand for the folder `cartella` instead,
// through the same number, so that its next read fails as a read of a folder
// does ("Is a directory"), whatever the reader (read, pread). Returns how
// many were swapped.
inline int guastaLetture(const std::function<bool(const std::string&)>& scelto,
                         const std::filesystem::path& cartella) {
  std::vector<int> numeri;
  for (const auto& voce : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::read_symlink(voce.path(), ec);
    if (!ec && scelto(file.string())) numeri.push_back(std::stoi(voce.path().filename().string()));
  }
  const int sostituta = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (sostituta < 0) return 0;
  int guasti = 0;
  for (const int numero : numeri) {
    if (numero != sostituta && ::dup3(sostituta, numero, O_CLOEXEC) == numero) ++guasti;
  }
  ::close(sostituta);
  return guasti;
}

}  // namespace testsupport
