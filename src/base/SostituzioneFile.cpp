#include "base/SostituzioneFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <vector>

#include "base/Descrittore.h"
#include "base/FileSenzaNome.h"

namespace base {

namespace {

namespace fs = std::filesystem;

// What follows a replaced file's name in its temporary's name, before the six
// letters or digits.
constexpr std::string_view kSegno = ".tmp-";
// The reason given when the name of the new content no longer names it:
// another program put something else there, which is never put in place.
constexpr const char* kTemporaneoSostituito = "its temporary file was replaced by another";

// The mark of a temporary with a name while its writer holds it: the sticky
// bit, which means nothing on a regular file, and which no file this program
// puts in place ever keeps.
constexpr mode_t kSegnoTemporaneo = S_ISVTX;

// Whether `nome` in the folder open as `cartella` is a temporary a writer
// killed outright left: a regular file of the user's (never a link, never
// waited on), of one name, marked, whose lock no writer holds any more. A
// writer locks its temporary before it marks it, and unmarks it before it
// lets the lock go.
bool abbandonato(int cartella, const char* nome, Descrittore& file) {
  FileAperto aperto = apriNellaCartella(cartella, nome, O_RDONLY);
  if (!aperto.valido()) return false;
  const struct stat& info = aperto.info;
  if (info.st_uid != ::geteuid() || info.st_nlink != 1 || (info.st_mode & kSegnoTemporaneo) == 0) return false;
  if (::flock(aperto.fd.fd(), LOCK_SH | LOCK_NB) != 0) return false;  // its writer is at work
  file = std::move(aperto.fd);
  return true;
}

}  // namespace

FileSostitutivo::FileSostitutivo(fs::path destinazione, std::optional<mode_t> modo, bool soloNuovo)
    : destinazione_(std::move(destinazione)), soloNuovo_(soloNuovo) {
  Cammino cammino;
  // A new file only: a link of that name is an entry like any other, never followed.
  const UltimoCollegamento ultimo = soloNuovo_ ? UltimoCollegamento::NonSeguire : UltimoCollegamento::Segui;
  if (const std::optional<ErroreFile> e = cammina(destinazione_, cammino, ultimo))
    fallito(*e);
  else
    apri(cammino, modo);
}

FileSostitutivo::FileSostitutivo(fs::path destinazione, Cammino cammino, std::optional<mode_t> modo)
    : destinazione_(std::move(destinazione)), soloNuovo_(false) {
  apri(cammino, modo);
}

void FileSostitutivo::apri(const Cammino& cammino, std::optional<mode_t> modo) {
  if (cammino.ereditato >= 0)
    apriDescrittore(cammino.ereditato);
  else
    apriFile(cammino, modo);
  assert(coerente());
}

FileSostitutivo::~FileSostitutivo() {
  if (stato_ != Stato::Confermato) scarta();
}

bool FileSostitutivo::coerente() const {
  // A failure holds nothing: the new content is dropped.
  if (errore_) return stato_ != Stato::Confermato && !fd_.valido() && !out_;
  // In place: nothing held.
  if (stato_ == Stato::Confermato) return !fd_.valido();
  // Being written, or written whole: the new content open; a temporary with
  // a name has one, and only a file of this folder is ever marked.
  return modo_ != Modo::Nessuno && fd_.valido() && out_ != nullptr &&
         (modo_ != Modo::Nominato || !temporaneo_.empty()) && (!segnato_ || modo_ != Modo::Descrittore);
}

void FileSostitutivo::apriDescrittore(int descrittore) {
  const int flag = ::fcntl(descrittore, F_GETFL);
  if (flag < 0 || (flag & O_ACCMODE) == O_RDONLY) return fallito(EBADF);
  fd_ = Descrittore(::fcntl(descrittore, F_DUPFD_CLOEXEC, 0));
  if (!fd_.valido()) return fallito(errno);
  modo_ = Modo::Descrittore;
  out_ = std::make_unique<FlussoDescrittore>(Descrittore(::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0)), std::ios::out);
  if (!out_->aperto()) fallito(errno);
}

void FileSostitutivo::apriFile(const Cammino& cammino, std::optional<mode_t> modo) {
  if (cammino.esiste()) {
    if (soloNuovo_) return fallito(EEXIST);
    // A folder, a FIFO, a device or a socket there is never opened, nor replaced.
    if (const std::optional<ErroreFile> e = erroreNonRegolare(destinazione_, cammino.info.st_mode)) return fallito(*e);
    // A file the user may not write is not the user's to replace, though a
    // folder shared with others lets its name be taken (another user's
    // report, say).
    if (::faccessat(cammino.cartella.fd(), cammino.nome.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
      return fallito(erroreDiSistema(destinazione_, errno));
    if (!modo) modo = cammino.info.st_mode;
  }
  // Only the permissions: a set-id bit never passes to a file this program wrote.
  if (modo) *modo &= 0777;
  nome_ = cammino.nome;
  // The folder the walk reached, open for its new entry and its synchronisation.
  // One that may be written in but not read takes the file all the same (as
  // any copy writes there), only unsynchronised: its entries need no reading.
  cartella_ = Descrittore(::openat(cammino.cartella.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  sincronizzabile_ = cartella_.valido();
  if (!cartella_.valido() && errno == EACCES)
    cartella_ = Descrittore(::openat(cammino.cartella.fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!cartella_.valido()) return fallito(errno);
  rimuoviAbbandonati();
  // Until its permissions are set, the new file is its owner's alone.
  const mode_t iniziale = modo ? 0600 : 0666;
  if (esisteProc()) {
    bool senzaSupporto = false;
    fd_ = apriFileSenzaNome(cartella_.fd(), O_WRONLY, iniziale, senzaSupporto);
    if (fd_.valido())
      modo_ = Modo::Anonimo;
    else if (!senzaSupporto)
      return fallito(errno);
  }
  if (!fd_.valido() && !creaNominato(iniziale == 0600)) return;
  // A new file's permissions are those the open gave it (0666 less the umask, or the folder's default ACL).
  struct stat info {};
  if (!modo && ::fstat(fd_.fd(), &info) != 0) return fallito(errno);
  permessi_ = modo ? *modo : info.st_mode & 0777;
  const bool permessiDati = modo_ == Modo::Nominato ? segna() : !modo || ::fchmod(fd_.fd(), permessi_) == 0;
  if (!permessiDati) return fallito(errno);
  out_ = std::make_unique<FlussoDescrittore>(Descrittore(::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0)), std::ios::out);
  if (!out_->aperto()) fallito(errno);
}

std::string FileSostitutivo::prefissoTemporaneo() const { return nome_ + std::string(kSegno); }

std::size_t FileSostitutivo::lunghezzaNomi() const {
  const long massimo = ::fpathconf(cartella_.fd(), _PC_NAME_MAX);
  return massimo > 0 ? static_cast<std::size_t>(massimo) : NAME_MAX;
}

std::string FileSostitutivo::creaTemporaneo(const std::function<int(const std::string&)>& fai) {
  return creaNomeUnico(registrazione_, cartella_.fd(), prefissoTemporaneo(), lunghezzaNomi(), fai);
}

void FileSostitutivo::rimuoviAbbandonati() const {
  // A folder that may be written in but not read cannot be listed: what is there stays.
  if (!sincronizzabile_) return;
  Descrittore elencata(::openat(cartella_.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* elenco = elencata.valido() ? ::fdopendir(elencata.fd()) : nullptr;
  if (elenco == nullptr) return;
  elencata.rilascia();  // the listing's now
  const std::string prefisso = prefissoTemporaneo();
  const std::size_t lunghezza = lunghezzaNomi();
  std::vector<std::string> nomi;
  while (const dirent* voce = ::readdir(elenco)) {
    if (eNomeCasuale(voce->d_name, prefisso, lunghezza)) nomi.emplace_back(voce->d_name);
  }
  ::closedir(elenco);
  for (const std::string& nome : nomi) {
    Descrittore file;
    // Removed only while the name still holds the very file judged.
    if (abbandonato(cartella_.fd(), nome.c_str(), file) && nomeDelFile(cartella_.fd(), nome.c_str(), file.fd()))
      ::unlinkat(cartella_.fd(), nome.c_str(), 0);
  }
}

bool FileSostitutivo::segna() {
  // Locked first, marked after: a marked name whose lock is free is one whose
  // writer is gone. Without a lock (a file system that has none) or the mark,
  // the name is one the next writer leaves, as anyone's.
  segnato_ = ::flock(fd_.fd(), LOCK_EX | LOCK_NB) == 0 && ::fchmod(fd_.fd(), permessi_ | kSegnoTemporaneo) == 0;
  return segnato_ || ::fchmod(fd_.fd(), permessi_) == 0;
}

bool FileSostitutivo::creaNominato(bool restrittivo) {
  const std::string nome = creaTemporaneo([&](const std::string& n) {
    fd_ = Descrittore(::openat(cartella_.fd(), n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               restrittivo ? 0600 : 0666));
    return fd_.fd();
  });
  if (nome.empty()) {
    fallito(errno);
    return false;
  }
  temporaneo_ = nome;
  modo_ = Modo::Nominato;
  return true;
}

void FileSostitutivo::scrivi(std::string_view testo) {
  if (errore_) return;
  assert(stato_ == Stato::InScrittura);
  errno = 0;
  out_->write(testo.data(), static_cast<std::streamsize>(testo.size()));
  if (!*out_) fallito(errno);
}

std::optional<ErroreFile> FileSostitutivo::completa() {
  if (stato_ != Stato::InScrittura || errore_) return errore_;
  errno = 0;
  if (!out_->chiudi()) {
    fallito(errno);
  } else if (modo_ != Modo::Descrittore && ::fsync(fd_.fd()) != 0) {
    fallito(errno);
  } else {
    stato_ = Stato::Completato;
  }
  assert(coerente());
  return errore_;
}

std::optional<ErroreFile> FileSostitutivo::conferma() {
  if (stato_ == Stato::Confermato || errore_) return errore_;
  if (completa()) return errore_;
  if (modo_ == Modo::Anonimo && !daiNome()) return errore_;
  if (modo_ == Modo::Nominato && !rinomina()) return errore_;
  stato_ = Stato::Confermato;
  // The new name on the disk too; a folder that cannot be synchronised still holds the file.
  if (sincronizzabile_) ::fsync(cartella_.fd());
  fd_.chiudi();
  assert(coerente());
  return std::nullopt;
}

// The file without a name takes the name of the file replaced: at once when
// there is none, else under a unique name, registered for the termination
// handler before it exists, renamed over it.
bool FileSostitutivo::daiNome() {
  assert(modo_ == Modo::Anonimo && stato_ == Stato::Completato);
  const std::string proprio = "/proc/self/fd/" + std::to_string(fd_.fd());
  const int cartella = cartella_.fd();
  const auto collega = [&](const std::string& nome) {
    return ::linkat(AT_FDCWD, proprio.c_str(), cartella, nome.c_str(), AT_SYMLINK_FOLLOW) == 0;
  };
  if (collega(nome_)) return true;
  if (errno != EEXIST || soloNuovo_ || !segna()) {
    fallito(errno);
    return false;
  }
  const std::string nome = creaTemporaneo([&](const std::string& n) { return collega(n) ? fd_.fd() : -1; });
  if (nome.empty()) {
    fallito(errno);
    return false;
  }
  temporaneo_ = nome;
  return rinomina();
}

bool FileSostitutivo::rinomina() {
  assert(!temporaneo_.empty() && stato_ == Stato::Completato);
  const int cartella = cartella_.fd();
  if (!nomeDelFile(cartella, temporaneo_.c_str(), fd_.fd()))
    return nomePerso({destinazione_, kTemporaneoSostituito});
  if (void (*prova)() = provaPrimaDellaRinomina.load()) prova();
  // The mark goes before the name becomes the file's: no file in place keeps it.
  if (segnato_ && ::fchmod(fd_.fd(), permessi_) != 0) return nomePerso(erroreDiSistema(destinazione_, errno));
  int esito = 0;
  if (!soloNuovo_) {
    esito = ::renameat(cartella, temporaneo_.c_str(), cartella, nome_.c_str());
  } else {
    esito = ::renameat2(cartella, temporaneo_.c_str(), cartella, nome_.c_str(), RENAME_NOREPLACE);
    if (esito != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without that rename: a second name, then the first goes.
      esito = ::linkat(cartella, temporaneo_.c_str(), cartella, nome_.c_str(), 0);
      if (esito == 0) ::unlinkat(cartella, temporaneo_.c_str(), 0);
    }
  }
  if (esito != 0) {
    const int errore = errno;
    return nomePerso({destinazione_, motivoDiSistema(errore), errore});
  }
  registrazione_.dimentica();
  return true;
}

// The temporary name did not take the file's: it is removed where still
// ours, and the failure named; by the signal whose handler removed it, when
// that is why.
bool FileSostitutivo::nomePerso(ErroreFile errore) {
  registrazione_.rimuovi();
  if (registrazione_.segnale() != 0) errore = {destinazione_, motivoRimossoDalSegnale(registrazione_.segnale())};
  fallito(errore);
  return false;
}

void FileSostitutivo::fallito(const ErroreFile& errore) {
  if (!errore_) errore_ = errore;
  scarta();
}

void FileSostitutivo::scarta() noexcept {
  out_.reset();
  registrazione_.rimuovi();
  fd_.chiudi();
}

std::optional<ErroreFile> sostituisciFile(const fs::path& destinazione, std::string_view testo,
                                          std::optional<mode_t> modo) {
  FileSostitutivo file(destinazione, modo);
  file.scrivi(testo);
  return file.conferma();
}

std::optional<ErroreFile> creaFileNuovo(const fs::path& destinazione, std::string_view testo,
                                        std::optional<mode_t> modo) {
  FileSostitutivo file(destinazione, modo, true);
  file.scrivi(testo);
  return file.conferma();
}

std::optional<ErroreFile> rimuoviFile(const fs::path& percorso) {
  Cammino cammino;
  if (const std::optional<ErroreFile> e = cammina(percorso, cammino, UltimoCollegamento::NonSeguire)) return e;
  if (!cammino.esiste()) return std::nullopt;
  if (S_ISDIR(cammino.info.st_mode)) return erroreDiSistema(percorso, EISDIR);
  if (::unlinkat(cammino.cartella.fd(), cammino.nome.c_str(), 0) != 0 && errno != ENOENT)
    return erroreDiSistema(percorso, errno);
  return std::nullopt;
}

std::optional<ErroreFile> creaCartella(const fs::path& percorso, mode_t modo) {
  Cammino cammino;
  if (const std::optional<ErroreFile> e = cammina(percorso, cammino)) return e;
  if (cammino.esiste()) {
    if (S_ISDIR(cammino.info.st_mode)) return std::nullopt;
    return erroreDiSistema(percorso, EEXIST);
  }
  if (::mkdirat(cammino.cartella.fd(), cammino.nome.c_str(), modo) != 0) return erroreDiSistema(percorso, errno);
  return std::nullopt;
}

}  // namespace base
