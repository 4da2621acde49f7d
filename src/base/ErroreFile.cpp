#include "base/ErroreFile.h"

#include <system_error>

namespace base {

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore) {
  return ErroreFile{file, motivoDiSistema(numeroErrore), numeroErrore};
}

}  // namespace base
