/*
 * Gives each test a unique folder under the system temporary folder, made by mkdtemp and removed
 * whole by the destructor. The other functions are small helpers that read, list and write files
 * for the checks.
 */
#include "support/CartellaProva.h"

#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

CartellaProva::CartellaProva() {
  std::string modello = (std::filesystem::temp_directory_path() / "brelvox-prova-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the string holds the final name after the call.
  if (::mkdtemp(modello.data()) == nullptr) throw std::runtime_error("impossibile creare " + modello);
  percorso_ = modello;
}

CartellaProva::~CartellaProva() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(percorso_, ec);
}

std::string leggiFile(const std::filesystem::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string leggiFile(int fd) {
  std::string testo;
  char blocco[65536];
  // pread at the length read so far never moves the descriptor's offset. The loop stops at end of
  // file or on an error and keeps what was read.
  for (ssize_t letti; (letti = ::pread(fd, blocco, sizeof blocco, static_cast<off_t>(testo.size()))) > 0;) {
    testo.append(blocco, static_cast<std::size_t>(letti));
  }
  return testo;
}

std::vector<std::string> temporaneiDi(const std::filesystem::path& file) {
  std::vector<std::string> resti;
  const std::string prefisso = file.filename().string() + ".";
  std::error_code ec;
  for (const auto& voce : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string nome = voce.path().filename().string();
    if (nome.rfind(prefisso, 0) == 0) resti.push_back(nome);
  }
  return resti;
}

std::vector<std::string> contenuto(const std::filesystem::path& cartella) {
  std::vector<std::string> nomi;
  for (const auto& voce : std::filesystem::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

void scriviTesto(const std::filesystem::path& file, const std::string& testo) {
  std::ofstream(file, std::ios::binary) << testo;
}

}  // namespace testsupport
