#include "base/SostituzioneFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "base/Descrittore.h"
#include "base/FileSenzaNome.h"

namespace base {

namespace {

namespace fs = std::filesystem;

// The start of every temporary's name: the program's own mark, the same
// beside any file, never a cut of the file's name (a name cut short to fit
// would be the start of other names, a long report's among them). Six
// letters or digits follow; a temporary locked by its writer then has a name
// of its own, the same with "." and its inode number in 16 hex digits.
constexpr std::string_view kPrefissoTemporaneo = ".brelvox-tmp-";
constexpr std::size_t kCasualiTemporaneo = 6;
constexpr std::size_t kCifreInode = 16;
// The reason given when the name of the new content no longer names it:
// another program put something else there, which is never put in place.
constexpr const char* kTemporaneoSostituito =
    "il file temporaneo che doveva prenderne il posto è stato sostituito o rimosso da un altro programma";
// The reason given for a file whose name has a temporary's form.
constexpr const char* kNomeRiservato = "nome riservato ai file temporanei del programma";
// Rounds of the making of a temporary lost to another writer's clean-up,
// which judged the name in the instant between its making and its lock.
constexpr int kTentativi = 8;

// The mark of a temporary just made, until it has its own name: the sticky
// bit, which means nothing on a regular file, given by the open that makes
// it, so that no instant leaves it unmarked.
constexpr mode_t kSegnoTemporaneo = S_ISVTX;

// The two forms of a temporary's name.
enum class FormaTemporaneo { Nessuna, AppenaFatto, Proprio };

std::string suffissoProprio(ino_t inode) {
  char testo[kCifreInode + 2];
  std::snprintf(testo, sizeof testo, ".%016llx", static_cast<unsigned long long>(inode));
  return testo;
}

// The form of `nome`, and for a name of its own the inode number it holds.
FormaTemporaneo formaTemporaneo(std::string_view nome, ino_t& inode) {
  if (eNomeCasuale(nome, kPrefissoTemporaneo)) return FormaTemporaneo::AppenaFatto;
  const std::size_t casuale = kPrefissoTemporaneo.size() + kCasualiTemporaneo;
  if (nome.size() != casuale + 1 + kCifreInode || nome[casuale] != '.' ||
      !eNomeCasuale(nome.substr(0, casuale), kPrefissoTemporaneo))
    return FormaTemporaneo::Nessuna;
  const std::string_view cifre = nome.substr(casuale + 1);
  if (cifre.find_first_not_of("0123456789abcdef") != std::string_view::npos) return FormaTemporaneo::Nessuna;
  unsigned long long numero = 0;
  std::from_chars(cifre.data(), cifre.data() + cifre.size(), numero, 16);
  inode = static_cast<ino_t>(numero);
  return FormaTemporaneo::Proprio;
}

// Whether the file of `info`, named of the temporary's form `forma` (which
// holds `inode`), is certainly a temporary of the user's: a regular file of
// one name, marked from its making, or named by its own inode number.
bool temporaneoDellUtente(const struct stat& info, FormaTemporaneo forma, ino_t inode) {
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
  return forma == FormaTemporaneo::AppenaFatto ? (info.st_mode & kSegnoTemporaneo) != 0 : info.st_ino == inode;
}

// Whether `nome` in the folder open as `cartella` is a temporary a writer
// killed outright left: certainly the user's temporary (never a link, never
// waited on), whose lock no writer holds. A writer locks its temporary
// before it writes, and holds the lock while the name stands.
bool abbandonato(int cartella, const char* nome, Descrittore& file) {
  ino_t inode = 0;
  const FormaTemporaneo forma = formaTemporaneo(nome, inode);
  if (forma == FormaTemporaneo::Nessuna) return false;
  // Judged where it stands first: nobody else's file is ever opened.
  const Voce voce = apriVoce(cartella, nome);
  if (!voce.fd.valido() || !temporaneoDellUtente(voce.info, forma, inode)) return false;
  // Opened for its lock: for reading, or for writing where it took a file's
  // permissions that let its owner only write (nothing written, nothing cut).
  FileAperto aperto = apriNellaCartella(cartella, nome, O_RDONLY);
  if (!aperto.valido() && aperto.errore == EACCES) aperto = apriNellaCartella(cartella, nome, O_WRONLY);
  if (!aperto.valido() || !temporaneoDellUtente(aperto.info, forma, inode)) return false;
  if (::flock(aperto.fd.fd(), LOCK_SH | LOCK_NB) != 0) return false;  // its writer is at work
  file = std::move(aperto.fd);
  return true;
}

}  // namespace

bool eNomeTemporaneo(std::string_view nome) {
  ino_t inode = 0;
  return formaTemporaneo(nome, inode) != FormaTemporaneo::Nessuna;
}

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
  // a name has one, and only a file of this folder is ever locked.
  return modo_ != Modo::Nessuno && fd_.valido() && out_ != nullptr &&
         (modo_ != Modo::Nominato || !temporaneo_.empty()) && (!bloccato_ || modo_ != Modo::Descrittore);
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
  // Such a name is only ever a temporary's: the clean-up must never meet a file the program wrote there.
  if (eNomeTemporaneo(cammino.nome)) return fallito(ErroreFile{destinazione_, kNomeRiservato, 0});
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
  // Until its permissions are set, the new file is its owner's alone; a new
  // file is open to nobody outside the folder's writers (permessiNuovi).
  const mode_t iniziale = modo ? 0600 : permessiNuovi(cartella_.fd(), 0600);
  if (esisteProc()) {
    bool senzaSupporto = false;
    fd_ = apriFileSenzaNome(cartella_.fd(), O_WRONLY, iniziale, senzaSupporto);
    if (fd_.valido())
      modo_ = Modo::Anonimo;
    else if (!senzaSupporto)
      return fallito(errno);
  }
  if (!fd_.valido() && !creaNominato(iniziale)) return;
  // A new file's permissions are those the open gave it (permessiNuovi less
  // the umask, or the folder's default ACL).
  struct stat info {};
  if (!modo && ::fstat(fd_.fd(), &info) != 0) return fallito(errno);
  permessi_ = modo ? *modo : info.st_mode & 0777;
  if (modo_ == Modo::Nominato) {
    if (!prendiNomeProprio()) return;
  } else if (modo && ::fchmod(fd_.fd(), permessi_) != 0) {
    return fallito(errno);
  }
  out_ = std::make_unique<FlussoDescrittore>(Descrittore(::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0)), std::ios::out);
  if (!out_->aperto()) fallito(errno);
}

void FileSostitutivo::rimuoviAbbandonati() const {
  // A folder that may be written in but not read cannot be listed: what is there stays.
  if (!sincronizzabile_) return;
  Descrittore elencata(::openat(cartella_.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* elenco = elencata.valido() ? ::fdopendir(elencata.fd()) : nullptr;
  if (elenco == nullptr) return;
  elencata.rilascia();  // the listing's now
  std::vector<std::string> nomi;
  while (const dirent* voce = ::readdir(elenco)) {
    if (eNomeTemporaneo(voce->d_name)) nomi.emplace_back(voce->d_name);
  }
  ::closedir(elenco);
  for (const std::string& nome : nomi) {
    Descrittore file;
    // Removed only while the name still holds the very file judged.
    if (abbandonato(cartella_.fd(), nome.c_str(), file) && nomeDelFile(cartella_.fd(), nome.c_str(), file.fd()))
      ::unlinkat(cartella_.fd(), nome.c_str(), 0);
  }
}

bool FileSostitutivo::blocca() {
  bloccato_ = ::flock(fd_.fd(), LOCK_EX | LOCK_NB) == 0;
  // A file system without locks: the name is then one that no clean-up
  // can tell from a live writer's, and none removes.
  return bloccato_ || errno != EWOULDBLOCK;
}

bool FileSostitutivo::creaNominato(mode_t iniziale) {
  const mode_t modo = iniziale | kSegnoTemporaneo;
  const int cartella = cartella_.fd();
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    const std::string nome = creaNomeUnico(appenaFatto_, cartella, kPrefissoTemporaneo, [&](const std::string& n) {
      fd_ = Descrittore(::openat(cartella, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo));
      return fd_.fd();
    });
    if (nome.empty()) {
      fallito(errno);
      return false;
    }
    // Another writer's clean-up may have taken it, marked and not yet locked, for a killed writer's.
    if (blocca() && nomeDelFile(cartella, nome.c_str(), fd_.fd())) {
      temporaneo_ = nome;
      modo_ = Modo::Nominato;
      return true;
    }
    appenaFatto_.rimuovi();
    fd_.chiudi();
  }
  fallito(EAGAIN);
  return false;
}

bool FileSostitutivo::creaNomeProprio(const std::function<bool(const std::string&)>& fai) {
  struct stat info {};
  if (::fstat(fd_.fd(), &info) != 0) {
    fallito(errno);
    return false;
  }
  const std::string nome = creaNomeUnico(
      registrazione_, cartella_.fd(), kPrefissoTemporaneo, [&](const std::string& n) { return fai(n) ? fd_.fd() : -1; },
      suffissoProprio(info.st_ino));
  if (nome.empty()) {
    fallito(errno);
    return false;
  }
  temporaneo_ = nome;
  return true;
}

bool FileSostitutivo::prendiNomeProprio() {
  const std::string fatto = temporaneo_;
  if (!creaNomeProprio([&](const std::string& n) { return rinominaSenzaSostituire(cartella_.fd(), fatto, n); }))
    return false;
  appenaFatto_.dimentica();
  // Its own name tells it for a temporary now: the mark goes, and with it
  // any instant in which the file could take the replaced file's name marked.
  if (::fchmod(fd_.fd(), permessi_) != 0) {
    fallito(errno);
    return false;
  }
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
  if (stato_ == Stato::Confermato) return sincronizzazione_;
  if (errore_) return errore_;
  if (completa()) return errore_;
  if (modo_ == Modo::Anonimo && !daiNome()) return errore_;
  if (modo_ == Modo::Nominato && !rinomina()) return errore_;
  stato_ = Stato::Confermato;
  fd_.chiudi();
  if (sincronizzabile_) sincronizzaCartella();
  assert(coerente());
  return sincronizzazione_;
}

// The new name on the disk too. The file is in place either way: a failure
// is said as what it is, a name a power cut could still undo. A file system
// that has no synchronisation of folders (EINVAL: a shared folder of a
// virtual machine, say) has nothing more to give, as a folder that cannot be
// read: were it said, every file written there would be a failure.
void FileSostitutivo::sincronizzaCartella() {
  int esito = 0;
  do {
    esito = ::fsync(cartella_.fd());
  } while (esito != 0 && errno == EINTR);
  if (esito != 0 && errno != EINVAL) sincronizzazione_ = erroreDiSistema(destinazione_, errno);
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
  if (errno != EEXIST || soloNuovo_) {
    fallito(errno);
    return false;
  }
  // Locked before its name stands: no instant shows it to a clean-up as left.
  blocca();
  return creaNomeProprio(collega) && rinomina();
}

bool FileSostitutivo::rinomina() {
  assert(!temporaneo_.empty() && stato_ == Stato::Completato);
  const int cartella = cartella_.fd();
  if (!nomeDelFile(cartella, temporaneo_.c_str(), fd_.fd())) {
    // Only a name that leads elsewhere, or nowhere, was taken; a check that
    // failed (an I/O error, a folder closed meanwhile) says the system's cause.
    const int errore = errno;
    if (errore == 0 || errore == ENOENT) return nomePerso({destinazione_, kTemporaneoSostituito});
    return nomePerso({destinazione_, motivoDiSistema(errore), errore});
  }
  if (void (*prova)() = provaPrimaDellaRinomina.load()) prova();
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
  if (void (*prova)() = provaDopoLaRinomina.load()) prova();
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
  appenaFatto_.rimuovi();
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
  // In a folder the group may write, the group may use the new one as the user does.
  const mode_t permessi = (modo & S_IRWXO) != 0 ? modo : permessiNuovi(cammino.cartella.fd(), modo);
  if (::mkdirat(cammino.cartella.fd(), cammino.nome.c_str(), permessi) != 0) return erroreDiSistema(percorso, errno);
  return std::nullopt;
}

}  // namespace base
