#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Why a file could not be written: the file that failed (the temporary beside
// the destination, or the destination itself) and the system's reason.
struct ErroreFile {
  std::filesystem::path file;
  std::string motivo;
};

// The system's text for an error number (errno as a failed call left it), a
// generic one when there is none.
std::string motivoDiSistema(int numeroErrore);

// A file rewritten whole or not at all. What is written goes to a temporary
// file with a name of its own beside the destination (two programs writing the
// same destination never share it); conferma() flushes it to disk and renames
// it over the destination. Until then the destination keeps its previous
// content, and a temporary never confirmed is removed.
class FileSostitutivo {
 public:
  // `modo`: the permissions of the new file; by default those of the file it
  // replaces, or 0666 less the umask for a new one.
  explicit FileSostitutivo(std::filesystem::path destinazione, std::optional<mode_t> modo = std::nullopt);
  ~FileSostitutivo();
  FileSostitutivo(const FileSostitutivo&) = delete;
  FileSostitutivo& operator=(const FileSostitutivo&) = delete;

  // False when the temporary could not be made or a write failed: errore() says why.
  bool valido() const { return !errore_; }
  const std::optional<ErroreFile>& errore() const { return errore_; }

  const std::filesystem::path& destinazione() const { return destinazione_; }
  const std::filesystem::path& temporaneo() const { return temporaneo_; }

  // The stream of the temporary (binary: line ends are the writer's).
  std::ostream& out() { return out_; }
  void scrivi(std::string_view testo);

  // Ends the writing: the temporary closed and on the disk, not yet in place,
  // so that a caller can make what the file derives from durable first.
  // Returns the failure (and removes the temporary); a second call returns
  // the first outcome.
  std::optional<ErroreFile> completa();
  // Puts the file in place, completing it first when that is not done.
  // Returns the failure (and removes the temporary); a second call returns
  // the first outcome.
  std::optional<ErroreFile> conferma();

 private:
  void fallito(const std::filesystem::path& file, int numeroErrore);
  void scarta() noexcept;

  std::filesystem::path destinazione_;
  std::filesystem::path temporaneo_;
  std::ofstream out_;
  std::optional<ErroreFile> errore_;
  bool completato_ = false;
  bool confermato_ = false;
};

// `testo` written whole over `destinazione` through a FileSostitutivo.
std::optional<ErroreFile> sostituisciFile(const std::filesystem::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo = std::nullopt);

}  // namespace base
