#include "base/SostituzioneFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
}

FileSostitutivo::~FileSostitutivo() {
  if (!confermato_) scarta();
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
  if (modo && ::fchmod(fd_.fd(), *modo) != 0) return fallito(errno);
  out_ = std::make_unique<FlussoDescrittore>(Descrittore(::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0)), std::ios::out);
  if (!out_->aperto()) fallito(errno);
}

std::string FileSostitutivo::creaTemporaneo(const std::function<int(const std::string&)>& fai) {
  const long massimo = ::fpathconf(cartella_.fd(), _PC_NAME_MAX);
  return creaNomeUnico(registrazione_, cartella_.fd(), nome_ + std::string(kSegno),
                       massimo > 0 ? static_cast<std::size_t>(massimo) : NAME_MAX, fai);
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
  errno = 0;
  out_->write(testo.data(), static_cast<std::streamsize>(testo.size()));
  if (!*out_) fallito(errno);
}

std::optional<ErroreFile> FileSostitutivo::completa() {
  if (completato_ || errore_) return errore_;
  errno = 0;
  if (!out_->chiudi()) {
    fallito(errno);
    return errore_;
  }
  if (modo_ != Modo::Descrittore && ::fsync(fd_.fd()) != 0) {
    fallito(errno);
    return errore_;
  }
  completato_ = true;
  return std::nullopt;
}

std::optional<ErroreFile> FileSostitutivo::conferma() {
  if (confermato_ || errore_) return errore_;
  if (completa()) return errore_;
  if (modo_ == Modo::Anonimo && !daiNome()) return errore_;
  if (modo_ == Modo::Nominato && !rinomina()) return errore_;
  confermato_ = true;
  // The new name on the disk too; a folder that cannot be synchronised still holds the file.
  if (sincronizzabile_) ::fsync(cartella_.fd());
  fd_.chiudi();
  return std::nullopt;
}

// The file without a name takes the name of the file replaced: at once when
// there is none, else under a unique name, registered for the termination
// handler before it exists, renamed over it.
bool FileSostitutivo::daiNome() {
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
  const std::string nome = creaTemporaneo([&](const std::string& n) { return collega(n) ? fd_.fd() : -1; });
  if (nome.empty()) {
    fallito(errno);
    return false;
  }
  temporaneo_ = nome;
  return rinomina();
}

bool FileSostitutivo::rinomina() {
  const int cartella = cartella_.fd();
  if (!nomeDelFile(cartella, temporaneo_.c_str(), fd_.fd()))
    return nomePerso({destinazione_, kTemporaneoSostituito});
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
