#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/FlussoDescrittore.h"
#include "base/Temporanei.h"

namespace base {

// Where a write to a path named by the user goes.
struct Destinazione {
  // The file replaced: the path itself, or the final target of the link it is.
  std::filesystem::path file;
  // >= 0 when the path names an open descriptor of this process
  // ("/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N", or a link
  // to one of them): the write goes through that descriptor as it stands.
  int descrittore = -1;
};

// The destination of `percorso`. A link is followed only when it belongs to
// the user running the program, or to the owner of the sticky, world-writable
// folder that holds it (another user's link there could point anywhere): else
// the failure names the link, "Permission denied". A dangling link or a loop
// fails with `percorso` and the system's reason.
std::optional<ErroreFile> risolviDestinazione(const std::filesystem::path& percorso, Destinazione& destinazione);

// A file written whole or not at all. What is written goes into a new file
// with no name in the folder of the file replaced, which is given its name
// only by conferma(): until then the file replaced keeps its previous content,
// and an unconfirmed or killed writer leaves nothing behind. Where the file
// system has no files without a name, a temporary beside it,
// "<file>.tmp-" and six letters or digits, made and written through one
// descriptor (removed when not confirmed, and on a termination signal once
// rimuoviTemporaneiAlSegnale() is in force). A destination that names an open
// descriptor is written through it as it stands (nothing to replace).
class FileSostitutivo {
 public:
  // `modo`: the permissions of the new file; by default those of the file it
  // replaces, or 0666 less the umask for a new one. A folder in the file's
  // place refuses it ("Is a directory"); anything else there that is no
  // regular file (a FIFO) is never opened, and the new file takes its name. `soloNuovo`: the file must
  // not exist yet (an entry of that name, a link included, is never followed
  // and fails with "File exists").
  explicit FileSostitutivo(std::filesystem::path destinazione, std::optional<mode_t> modo = std::nullopt,
                           bool soloNuovo = false);
  ~FileSostitutivo();
  FileSostitutivo(const FileSostitutivo&) = delete;
  FileSostitutivo& operator=(const FileSostitutivo&) = delete;

  // False when the file could not be made or a write failed: errore() says why.
  bool valido() const { return !errore_; }
  const std::optional<ErroreFile>& errore() const { return errore_; }

  const std::filesystem::path& destinazione() const { return destinazione_; }

  // The stream of the new content (binary: line ends are the writer's).
  std::ostream& out() { return out_ ? static_cast<std::ostream&>(*out_) : nullo_; }
  void scrivi(std::string_view testo);

  // Ends the writing: the new content on the disk, not yet in place, so that
  // a caller can make what the file derives from durable first. Returns the
  // failure (and drops the new content); a second call returns the first
  // outcome.
  std::optional<ErroreFile> completa();
  // Puts the file in place, completing it first when that is not done.
  // Returns the failure (and drops the new content); a second call returns
  // the first outcome.
  std::optional<ErroreFile> conferma();

 private:
  enum class Modo { Nessuno, Descrittore, Anonimo, Nominato };

  void apriDescrittore(int descrittore);
  void apriFile(const std::filesystem::path& file, std::optional<mode_t> modo);
  bool creaNominato(bool restrittivo);
  std::string nomeTemporaneo() const;
  bool daiNome();
  bool rinomina();
  void fallito(const ErroreFile& errore);
  void fallito(int numeroErrore) {
    fallito(ErroreFile{destinazione_, motivoDiSistema(numeroErrore), numeroErrore});
  }
  void scarta() noexcept;

  std::filesystem::path destinazione_;
  bool soloNuovo_;
  Modo modo_ = Modo::Nessuno;
  Descrittore cartella_;  // the folder of the file replaced
  std::string nome_;      // the file replaced's name in it
  Descrittore fd_;        // the new content
  std::string temporaneo_;                      // Modo::Nominato: its name in the folder
  std::optional<NomeTemporaneo> registrazione_;  // Modo::Nominato
  std::unique_ptr<FlussoDescrittore> out_;
  std::ostream nullo_{nullptr};  // out() of a file that could not be made
  std::optional<ErroreFile> errore_;
  bool completato_ = false;
  bool confermato_ = false;
};

// `testo` written whole over `destinazione` through a FileSostitutivo.
std::optional<ErroreFile> sostituisciFile(const std::filesystem::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo = std::nullopt);

// `testo` as the new file `destinazione`, made only when whole; an existing
// entry of that name (a link included, never followed) fails with "File
// exists" and is left as it is.
std::optional<ErroreFile> creaFileNuovo(const std::filesystem::path& destinazione, std::string_view testo,
                                        std::optional<mode_t> modo = std::nullopt);

}  // namespace base
