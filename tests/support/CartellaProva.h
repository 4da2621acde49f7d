#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A folder of the test's own under the system temporary folder (never the
// user's data folder), private to its owner and removed with everything in it
// at the end.
class CartellaProva {
 public:
  CartellaProva();
  ~CartellaProva();
  CartellaProva(const CartellaProva&) = delete;
  CartellaProva& operator=(const CartellaProva&) = delete;

  const std::filesystem::path& percorso() const { return percorso_; }
  std::filesystem::path operator/(const std::filesystem::path& nome) const { return percorso_ / nome; }

 private:
  std::filesystem::path percorso_;
};

// The whole content of a file, byte for byte ("" when it cannot be read).
std::string leggiFile(const std::filesystem::path& percorso);
// The same of the file open as `fd`, read from its start without moving its offset.
std::string leggiFile(int fd);

// The names beside `file` that begin with its own name and a dot: what a
// rewrite of it through a temporary of its own left behind.
std::vector<std::string> temporaneiDi(const std::filesystem::path& file);

// The names of the entries of `cartella`, sorted.
std::vector<std::string> contenuto(const std::filesystem::path& cartella);

// `testo` as the whole content of `file`, byte for byte.
void scriviTesto(const std::filesystem::path& file, const std::string& testo);

}  // namespace testsupport
