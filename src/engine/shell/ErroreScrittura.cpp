#include "engine/shell/ErroreScrittura.h"

#include <system_error>
#include <utility>

namespace engine {

ErroreScrittura::ErroreScrittura(base::ErroreFile errore)
    : std::runtime_error(errore.file.string() + ": " + errore.motivo), errore_(std::move(errore)) {}

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

void scritturaFallita(const std::filesystem::path& file, int numeroErrore) {
  throw ErroreScrittura(base::ErroreFile{file, motivoDiSistema(numeroErrore)});
}

}  // namespace engine
