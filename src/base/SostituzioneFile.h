#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Temporanei.h"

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

// The file that a replace of `destinazione` replaces: the final target when
// it is a symbolic link (the link stays a link), else `destinazione` itself;
// `ec` says why a dangling link or a loop has none.
std::filesystem::path fileSostituito(const std::filesystem::path& destinazione, std::error_code& ec);

// A file rewritten whole or not at all. What is written goes to a temporary
// file beside the file replaced, "<file>.tmp-" and six letters or digits (two
// programs writing the same destination never share it), locked while it
// lives (base::Temporaneo); conferma() flushes it to disk and renames it over
// the file replaced. Until then that file keeps its previous content, and a
// temporary never confirmed is removed; the ones a killed program left are
// removed first (rimuoviTemporaneiAbbandonati).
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
  std::filesystem::path sostituito_;  // fileSostituito(destinazione_)
  std::filesystem::path temporaneo_;
  std::optional<Temporaneo> blocco_;  // holds the temporary's lock
  std::ofstream out_;
  std::optional<ErroreFile> errore_;
  bool completato_ = false;
  bool confermato_ = false;
};

// `testo` written whole over `destinazione` through a FileSostitutivo.
std::optional<ErroreFile> sostituisciFile(const std::filesystem::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo = std::nullopt);

// Removes the temporaries that killed programs left beside the file a replace
// of `destinazione` replaces (base::rimuoviAbbandonati: regular files of this
// user that no one locks, named as a FileSostitutivo names them).
void rimuoviTemporaneiAbbandonati(const std::filesystem::path& destinazione);
// The same in `cartella` for every file whose name `fileNostro` accepts.
void rimuoviTemporaneiAbbandonati(const std::filesystem::path& cartella,
                                  const std::function<bool(std::string_view)>& fileNostro);

}  // namespace base
