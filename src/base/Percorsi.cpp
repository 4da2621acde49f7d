/*
 * Answers path questions: whether a regular file exists, the temporary folder, and the running
 * executable's folder, read from the text of a link.
 */
#include "base/Percorsi.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/Cammino.h"

namespace base {

bool EsisteFile(const std::string& percorso) {
  Cammino cammino;
  // The stat is judged only after a walk with no error.
  return !cammina(percorso, cammino) && cammino.esiste() && S_ISREG(cammino.info.st_mode);
}

std::string CartellaWindows() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; "/tmp//" loses its trailing slashes, while "/" stays.
  std::string s = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string PercorsoApp() { return CartellaDelCollegamento("/proc/self/exe"); }

std::string CartellaDelCollegamento(const std::filesystem::path& collegamento) {
  Cammino cammino;
  if (cammina(collegamento, cammino, UltimoCollegamento::NonSeguire)) return "";
  const std::optional<std::string> testo = testoCollegamento(cammino);
  if (!testo) return "";
  const std::filesystem::path exe(*testo);
  // A relative link text cannot place the executable, so no folder is given.
  if (!exe.is_absolute()) return "";
  std::string s = exe.parent_path().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? std::string(1, '/') : s;
}

}  // namespace base
