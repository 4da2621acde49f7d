/*
 * Builds the write-failure exception, whose message joins the file's path text and its reason, and
 * turns an errno value into one.
 */
#include "engine/shell/ErroreScrittura.h"

#include <utility>

#include "base/ErroreFile.h"

namespace engine {

ErroreScrittura::ErroreScrittura(base::ErroreFile errore)
    : std::runtime_error(base::testoPercorso(errore.file) + ": " + errore.motivo), errore_(std::move(errore)) {}

void scritturaFallita(const std::filesystem::path& file, int numeroErrore) {
  // The error number is kept beside its text, so callers reading errore() still get it.
  throw ErroreScrittura(base::ErroreFile{file, base::motivoDiSistema(numeroErrore), numeroErrore});
}

}  // namespace engine
