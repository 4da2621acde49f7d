#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/FlussoDescrittore.h"
#include "base/Terminazione.h"

namespace base {

// A file written whole or not at all, at the end of the walk of its path
// (base::cammina: links followed under its rule). What is written goes into
// a new file with no name in the folder the walk reached, which is given its
// name only by conferma(): until then the file replaced keeps its previous
// content, and an unconfirmed or killed writer leaves nothing behind. Where
// the file system has no files without a name, or the file replaced holds
// the name, the new content has a temporary name beside it first, removed
// when not confirmed, and on a termination signal once installaTerminazione()
// is in force. A temporary's name is of the program's own form, the same
// beside any file and never a cut of the file's name (eNomeTemporaneo): a
// name that the program writes, however long, is never one, and a file of
// such a name is never written. Made where files without a name are missing,
// a temporary is marked from its making with the sticky bit (which means
// nothing else on a regular file) and locked (flock) at once; then, before a
// byte is written, it takes a name that holds its own inode number and
// loses the bit. A file without a name is locked before it takes such a
// name. So a temporary is always told apart from anyone's file of that form
// (by the bit, or by its own inode number in its name), and the name that
// takes the file's place never carries the mark: a writer killed at any
// instant leaves the file with the permissions it is given. What a writer
// killed outright (SIGKILL) left, the next write of any file in that folder
// removes, never following a link: only a regular file of the user's, of
// one name, of that form with its evidence, whose lock no writer holds.
// Only a regular file is replaced: a
// folder there refuses it ("è una cartella"), anything else (a FIFO, a
// device, a socket) kNonFileRegolare, and nothing is opened or replaced. A
// path that names a descriptor the program was started with (/dev/stdout) is
// written through it as it stands (nothing to replace). A folder that may be
// written in and passed through but not read takes the file all the same,
// whose new name alone is then not synchronised.
class FileSostitutivo {
 public:
  // `modo`: the permissions of the new file; by default those of the file it
  // replaces, or for a new one base::permessiNuovi less the umask (0600, or
  // 0660 in a folder the group may write; none for others); never a set-user-id,
  // set-group-id or sticky bit. `soloNuovo`: the file must not exist yet (an
  // entry of that name, a link included, is never followed and fails with
  // "il file esiste già").
  explicit FileSostitutivo(std::filesystem::path destinazione, std::optional<mode_t> modo = std::nullopt,
                           bool soloNuovo = false);
  // The same at the end of a walk already made of `destinazione`.
  FileSostitutivo(std::filesystem::path destinazione, Cammino cammino, std::optional<mode_t> modo = std::nullopt);
  ~FileSostitutivo();
  FileSostitutivo(const FileSostitutivo&) = delete;
  FileSostitutivo& operator=(const FileSostitutivo&) = delete;

  // False when the file could not be made or a write failed: errore() says why.
  bool valido() const { return !errore_; }
  [[nodiscard]] const std::optional<ErroreFile>& errore() const { return errore_; }

  const std::filesystem::path& destinazione() const { return destinazione_; }

  // The stream of the new content (binary: line ends are the writer's).
  std::ostream& out() { return out_ ? static_cast<std::ostream&>(*out_) : nullo_; }
  void scrivi(std::string_view testo);

  // Ends the writing: the new content on the disk, not yet in place, so that
  // a caller can make what the file derives from durable first. Returns the
  // failure (and drops the new content); a second call returns the first
  // outcome.
  [[nodiscard]] std::optional<ErroreFile> completa();
  // Puts the file in place, completing it first when that is not done, then
  // synchronises its folder, so that the new name too is on the disk.
  // Returns the failure: before the file is in place, the new content
  // dropped and the file replaced as it was; or, the file in place
  // (inPosto()), the failed synchronisation of its folder, which a power cut
  // could still undo (none where the file system has no synchronisation of
  // folders). A second call returns the first outcome.
  [[nodiscard]] std::optional<ErroreFile> conferma();
  // Whether the new content has taken the file's name, even when the
  // synchronisation of its folder then failed.
  bool inPosto() const { return stato_ == Stato::Confermato; }

 private:
  // How the new content reaches the file's name.
  enum class Modo { Nessuno, Descrittore, Anonimo, Nominato };
  // Where the writing stands: the new content open, on the disk, in place.
  // A failure (errore_) may come in the first two, and drops the content.
  enum class Stato { InScrittura, Completato, Confermato };

  void apri(const Cammino& cammino, std::optional<mode_t> modo);
  void apriDescrittore(int descrittore);
  void apriFile(const Cammino& cammino, std::optional<mode_t> modo);
  // A temporary with a name, marked and locked, in place of a file without a
  // name: false, the failure set, when none could be made.
  bool creaNominato(mode_t iniziale);
  // The lock of the new content, taken where the file system has locks:
  // false only when someone else holds it (a clean-up judging the name).
  bool blocca();
  // The name of the new content's own (its inode number in it), made by
  // `fai` (creaNomeUnico); false, the failure set, when none could be.
  bool creaNomeProprio(const std::function<bool(const std::string&)>& fai);
  // The temporary just made takes its own name, and loses its mark.
  bool prendiNomeProprio();
  // What writers killed outright left in the folder, removed.
  void rimuoviAbbandonati() const;
  bool daiNome();
  bool rinomina();
  bool nomePerso(ErroreFile errore);
  void fallito(const ErroreFile& errore);
  void fallito(int numeroErrore) {
    fallito(ErroreFile{destinazione_, motivoDiSistema(numeroErrore), numeroErrore});
  }
  void sincronizzaCartella();
  void scarta() noexcept;
  // Whether what is held matches the state (asserted after each step).
  bool coerente() const;

  std::filesystem::path destinazione_;
  bool soloNuovo_;
  Modo modo_ = Modo::Nessuno;
  Stato stato_ = Stato::InScrittura;
  Descrittore cartella_;  // the folder of the file replaced, the walk's
  bool sincronizzabile_ = false;  // cartella_ open for reading, so for fsync (and listing)
  std::string nome_;      // the file replaced's name in it
  Descrittore fd_;        // the new content
  mode_t permessi_ = 0;   // the new content's permissions once in place
  bool bloccato_ = false;  // fd_ locked, while a temporary name may stand
  std::string temporaneo_;        // the name of the new content before it takes the file's
  NomeRegistrato registrazione_;  // temporaneo_'s registration
  NomeRegistrato appenaFatto_;    // the marked name a temporary is made under, until it has its own
  std::unique_ptr<FlussoDescrittore> out_;
  std::ostream nullo_{nullptr};  // out() of a file that could not be made
  std::optional<ErroreFile> errore_;
  std::optional<ErroreFile> sincronizzazione_;  // of the folder, failed with the file in place
};

// Tests: when set, called with the new content under its temporary name,
// just before that is renamed over the file replaced.
inline std::atomic<void (*)()> provaPrimaDellaRinomina{nullptr};
// Tests: when set, called with the new content in place, just after its
// temporary name was renamed over the file replaced.
inline std::atomic<void (*)()> provaDopoLaRinomina{nullptr};

// Whether `nome` has the form of a temporary's name of a FileSostitutivo:
// the program writes no file of such a name, and removes one only when it is
// certainly its own temporary, left by a writer killed outright.
bool eNomeTemporaneo(std::string_view nome);

// `testo` written whole over `destinazione` through a FileSostitutivo.
[[nodiscard]] std::optional<ErroreFile> sostituisciFile(const std::filesystem::path& destinazione,
                                                        std::string_view testo,
                                                        std::optional<mode_t> modo = std::nullopt);

// `testo` as the new file `destinazione`, made only when whole; an existing
// entry of that name (a link included, never followed) fails with "File
// exists" and is left as it is.
[[nodiscard]] std::optional<ErroreFile> creaFileNuovo(const std::filesystem::path& destinazione,
                                                      std::string_view testo,
                                                      std::optional<mode_t> modo = std::nullopt);

// Removes the file `percorso` (a link there, not its target), reached by
// base::cammina; nothing there is no failure, a folder is refused.
[[nodiscard]] std::optional<ErroreFile> rimuoviFile(const std::filesystem::path& percorso);

// Makes the folder `percorso` with `modo` (less the umask) at the end of
// base::cammina; a folder already there is no failure. A `modo` of the user
// alone (0700) is given to the group too where the group may write the folder
// that holds it (base::permessiNuovi); one that opens it to others (0777, a
// folder on the way to the data folder) stands as it is.
[[nodiscard]] std::optional<ErroreFile> creaCartella(const std::filesystem::path& percorso, mode_t modo);

}  // namespace base
