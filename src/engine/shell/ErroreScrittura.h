#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/SostituzioneFile.h"

namespace engine {

// A file of the run that could not be written (the report, the space frame's
// temporary files and folder): the disk is full, a file-size limit is
// reached, the folder cannot be written. The run boundary ends the run with
// the box of a failed file check and "<file>: <reason>" (exit 3 of the
// command-line program), and the previous report stays as it was.
class ErroreScrittura : public std::runtime_error {
 public:
  explicit ErroreScrittura(base::ErroreFile errore);

  const base::ErroreFile& errore() const { return errore_; }

 private:
  base::ErroreFile errore_;
};

// Throws ErroreScrittura for `file` with the system's text of `numeroErrore`
// (errno as the failed call left it).
[[noreturn]] void scritturaFallita(const std::filesystem::path& file, int numeroErrore);

}  // namespace engine
