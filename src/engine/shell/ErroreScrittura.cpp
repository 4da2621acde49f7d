#include "engine/shell/ErroreScrittura.h"

#include <utility>

namespace engine {

ErroreScrittura::ErroreScrittura(base::ErroreFile errore)
    : std::runtime_error(errore.file.string() + ": " + errore.motivo), errore_(std::move(errore)) {}

void scritturaFallita(const std::filesystem::path& file, int numeroErrore) {
  throw ErroreScrittura(base::ErroreFile{file, base::motivoDiSistema(numeroErrore), numeroErrore});
}

}  // namespace engine
