#include "base/ErroreFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace base {

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore) {
  return ErroreFile{file, motivoDiSistema(numeroErrore), numeroErrore};
}

std::optional<ErroreFile> erroreNonRegolare(const std::filesystem::path& file, mode_t modo) {
  if (S_ISREG(modo)) return std::nullopt;
  if (S_ISDIR(modo)) return erroreDiSistema(file, EISDIR);
  return ErroreFile{file, kNonFileRegolare, 0};
}

}  // namespace base
