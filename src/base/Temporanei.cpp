#include "base/Temporanei.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace base {

namespace {

// ----- the paths the termination handler removes -----
// Fixed storage, written before an entry is marked in use: the handler reads
// it without taking a lock or touching the allocator.

enum Stato { kLibera, kInScrittura, kInUso };

struct Voce {
  std::atomic<int> stato{kLibera};
  int cartella = -1;  // a folder's descriptor, emptied before it is removed; -1 for a file
  char percorso[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kVoci = 16;
Voce voci[kVoci];

// The entry of `percorso`, or -1 when none is free (the temporary is then
// left to the next run's cleaner).
int registra(const std::string& percorso, int cartella) {
  if (percorso.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kVoci; ++i) {
    int libera = kLibera;
    if (!voci[i].stato.compare_exchange_strong(libera, kInScrittura)) continue;
    std::memcpy(voci[i].percorso, percorso.c_str(), percorso.size() + 1);
    voci[i].cartella = cartella;
    voci[i].stato.store(kInUso, std::memory_order_release);
    return i;
  }
  return -1;
}

void dimentica(int voce) {
  if (voce >= 0) voci[voce].stato.store(kLibera, std::memory_order_release);
}

// Unlinks every entry directly inside the folder open as `fd` (a folder
// inside stays, a link goes unfollowed). Only calls safe in a signal handler.
void svuota(int fd) noexcept {
  alignas(8) char blocco[4096];
  // Passes from the start until one removes nothing: entries unlinked while
  // the folder is read may move others.
  for (int passata = 0; passata < 16; ++passata) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    bool rimosso = false;
    for (ssize_t letti; (letti = ::getdents64(fd, blocco, sizeof blocco)) > 0;) {
      for (ssize_t p = 0; p < letti;) {
        unsigned short lunghezza = 0;
        std::memcpy(&lunghezza, blocco + p + offsetof(dirent64, d_reclen), sizeof lunghezza);
        const char* nome = blocco + p + offsetof(dirent64, d_name);
        p += lunghezza;
        if (std::strcmp(nome, ".") == 0 || std::strcmp(nome, "..") == 0) continue;
        if (::unlinkat(fd, nome, 0) == 0) rimosso = true;
      }
    }
    if (!rimosso) return;
  }
}

void rimuoviVoce(const char* percorso, int cartella) noexcept {
  if (cartella >= 0) {
    svuota(cartella);
    ::rmdir(percorso);
  } else {
    ::unlink(percorso);
  }
}

void alSegnale(int segnale) {
  for (Voce& v : voci) {
    if (v.stato.load(std::memory_order_acquire) == kInUso) rimuoviVoce(v.percorso, v.cartella);
  }
  struct sigaction predefinita {};
  predefinita.sa_handler = SIG_DFL;
  ::sigaction(segnale, &predefinita, nullptr);
  // Blocked while the handler runs: delivered, with its usual effect, on return.
  ::raise(segnale);
}

// ----- locks -----

bool stesso(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `nome` in the folder `cartella` still names the object open as `fd`.
bool ancoraLi(int cartella, const char* nome, int fd) {
  struct stat visto {}, aperto {};
  return ::fstatat(cartella, nome, &visto, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &aperto) == 0 &&
         stesso(visto, aperto);
}

// Makes the temporary and takes its lock: the descriptor, or -1 and errno. A
// cleaner may take a new name for an abandoned one before it is locked; then
// the name is gone (or going) once the lock comes, and another is made. A file
// system without locks leaves it unlocked, and no cleaner can lock it either.
int creaBloccato(Temporaneo::Tipo tipo, std::string& nome) {
  const std::string modello = nome;
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    nome = modello;
    int fd = -1;
    if (tipo == Temporaneo::Tipo::File) {
      fd = ::mkostemp(nome.data(), O_CLOEXEC);
      if (fd < 0) return -1;
    } else {
      if (::mkdtemp(nome.data()) == nullptr) return -1;
      fd = ::open(nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
      if (fd < 0) {
        const int errore = errno;
        ::rmdir(nome.c_str());
        errno = errore;
        return -1;
      }
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (ancoraLi(AT_FDCWD, nome.c_str(), fd)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

bool letteraOCifra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Removes `nome` of the folder `cartella` when it is a Temporaneo of kind
// `tipo` that a killed process left: owned by this user and lockable now.
// The lock is held while it goes, and the name checked to be still the
// locked object's.
void rimuoviSeAbbandonato(int cartella, const char* nome, Temporaneo::Tipo tipo) {
  const bool comeCartella = tipo == Temporaneo::Tipo::Cartella;
  struct stat visto {};
  if (::fstatat(cartella, nome, &visto, AT_SYMLINK_NOFOLLOW) != 0 || visto.st_uid != ::geteuid()) return;
  if (comeCartella ? !S_ISDIR(visto.st_mode) : !S_ISREG(visto.st_mode)) return;
  const int modo = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (comeCartella ? O_DIRECTORY : 0);
  int fd = ::openat(cartella, nome, O_RDONLY | modo);
  if (fd < 0 && errno == EACCES && !comeCartella) fd = ::openat(cartella, nome, O_WRONLY | modo);
  if (fd < 0) return;
  struct stat aperto {};
  if (::fstat(fd, &aperto) == 0 && stesso(visto, aperto) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ancoraLi(cartella, nome, fd)) {
    if (comeCartella) svuota(fd);
    ::unlinkat(cartella, nome, comeCartella ? AT_REMOVEDIR : 0);
  }
  ::close(fd);
}

}  // namespace

Temporaneo::Temporaneo(Tipo tipo, std::string modello) : tipo_(tipo) {
  fd_ = creaBloccato(tipo, modello);
  if (fd_ < 0) {
    errore_ = errno;
    return;
  }
  percorso_ = modello;
  voce_ = registra(modello, tipo == Tipo::Cartella ? fd_ : -1);
}

Temporaneo::~Temporaneo() { rimuovi(); }

void Temporaneo::lascia() noexcept { chiudi(); }

void Temporaneo::rimuovi() noexcept {
  if (fd_ < 0) return;
  // Removed before it is forgotten: a signal in between finds nothing left to remove.
  rimuoviVoce(percorso_.c_str(), tipo_ == Tipo::Cartella ? fd_ : -1);
  chiudi();
}

void Temporaneo::chiudi() noexcept {
  if (fd_ < 0) return;
  dimentica(voce_);
  voce_ = -1;
  ::close(fd_);
  fd_ = -1;
}

bool nomeUnico(std::string_view nome, std::string_view prefisso) {
  if (nome.size() != prefisso.size() + 6 || !nome.starts_with(prefisso)) return false;
  for (char c : nome.substr(prefisso.size())) {
    if (!letteraOCifra(c)) return false;
  }
  return true;
}

void rimuoviAbbandonati(const std::filesystem::path& cartella, Temporaneo::Tipo tipo,
                        const std::function<bool(std::string_view)>& nostro) {
  const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<std::string> nomi;
  const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* elenco = copia >= 0 ? ::fdopendir(copia) : nullptr;
  if (elenco == nullptr && copia >= 0) ::close(copia);
  if (elenco != nullptr) {
    for (const dirent* voce; (voce = ::readdir(elenco)) != nullptr;) {
      // The folder itself and its parent are never a temporary, whatever the names accepted.
      const std::string_view nome = voce->d_name;
      if (nome != "." && nome != ".." && nostro(nome)) nomi.emplace_back(nome);
    }
    ::closedir(elenco);
  }
  for (const std::string& nome : nomi) rimuoviSeAbbandonato(fd, nome.c_str(), tipo);
  ::close(fd);
}

void rimuoviTemporaneiAlSegnale() {
  for (const int segnale : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction attuale {};
    if (::sigaction(segnale, nullptr, &attuale) != 0 || attuale.sa_handler == SIG_IGN) continue;
    struct sigaction azione {};
    azione.sa_handler = alSegnale;
    ::sigfillset(&azione.sa_mask);
    ::sigaction(segnale, &azione, nullptr);
  }
}

}  // namespace base
