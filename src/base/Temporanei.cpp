#include "base/Temporanei.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace base {

namespace {

// ----- the names the termination handler removes -----
// Fixed storage, written before an entry is marked in use: the handler reads
// it without taking a lock or touching the allocator.

enum Stato { kLibera, kInScrittura, kInUso };

struct Voce {
  std::atomic<int> stato{kLibera};
  pid_t processo = 0;
  int cartella = -1;  // our own descriptor of the folder (close-on-exec)
  dev_t dispositivo = 0;
  ino_t inode = 0;
  char nome[NAME_MAX + 1];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kVoci = 16;
Voce voci[kVoci];

// The actions of the termination signals before rimuoviTemporaneiAlSegnale.
constexpr int kSegnali[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction precedenti[NSIG];

bool stessoOggetto(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the entry's name when it still names the file registered. Only
// calls safe in a signal handler.
void rimuoviVoce(const Voce& v) noexcept {
  struct stat visto {};
  if (::fstatat(v.cartella, v.nome, &visto, AT_SYMLINK_NOFOLLOW) == 0 && visto.st_dev == v.dispositivo &&
      visto.st_ino == v.inode) {
    ::unlinkat(v.cartella, v.nome, 0);
  }
}

void alSegnale(int segnale) {
  const int errore = errno;
  const pid_t io = ::getpid();
  for (const Voce& v : voci) {
    if (v.stato.load(std::memory_order_acquire) == kInUso && v.processo == io) rimuoviVoce(v);
  }
  ::sigaction(segnale, &precedenti[segnale], nullptr);
  // Blocked while the handler runs: delivered, with the action it had
  // before, on return.
  ::raise(segnale);
  errno = errore;
}

int registra(int cartella, std::string_view nome, int fd) {
  struct stat info {};
  if (nome.size() > NAME_MAX || ::fstat(fd, &info) != 0) return -1;
  for (int i = 0; i < kVoci; ++i) {
    int libera = kLibera;
    if (!voci[i].stato.compare_exchange_strong(libera, kInScrittura)) continue;
    Voce& v = voci[i];
    v.cartella = ::fcntl(cartella, F_DUPFD_CLOEXEC, 0);
    if (v.cartella < 0) {
      v.stato.store(kLibera, std::memory_order_release);
      return -1;
    }
    v.processo = ::getpid();
    v.dispositivo = info.st_dev;
    v.inode = info.st_ino;
    std::memcpy(v.nome, nome.data(), nome.size());
    v.nome[nome.size()] = '\0';
    v.stato.store(kInUso, std::memory_order_release);
    return i;
  }
  return -1;
}

// Whether an O_TMPFILE open failed because the file system has no files
// without a name (rather than for a reason any file would meet).
bool senzaFileAnonimi(int errore) { return errore == EOPNOTSUPP || errore == EISDIR || errore == EINVAL; }

std::atomic<bool> simulaSenzaAnonimi{false};

}  // namespace

SegnaliTrattenuti::SegnaliTrattenuti() {
  sigset_t trattenuti;
  ::sigemptyset(&trattenuti);
  for (const int segnale : kSegnali) ::sigaddset(&trattenuti, segnale);
  ::pthread_sigmask(SIG_BLOCK, &trattenuti, &prima_);
}

SegnaliTrattenuti::~SegnaliTrattenuti() { ::pthread_sigmask(SIG_SETMASK, &prima_, nullptr); }

NomeTemporaneo::NomeTemporaneo(int cartella, std::string_view nome, int fd) : voce_(registra(cartella, nome, fd)) {}

void NomeTemporaneo::rimuovi() noexcept {
  if (voce_ < 0) return;
  // Removed before it is forgotten: a signal in between finds nothing left to remove.
  rimuoviVoce(voci[voce_]);
  dimentica();
}

void NomeTemporaneo::dimentica() noexcept {
  if (voce_ < 0) return;
  Voce& v = voci[voce_];
  const int cartella = v.cartella;
  v.stato.store(kLibera, std::memory_order_release);
  ::close(cartella);
  voce_ = -1;
}

bool stessoFile(int cartella, const char* nome, int fd) {
  struct stat visto {}, aperto {};
  return ::fstatat(cartella, nome, &visto, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &aperto) == 0 &&
         stessoOggetto(visto, aperto);
}

std::string nomeCasuale(std::string_view prefisso, std::size_t lunghezzaMassima) {
  static constexpr char kCaratteri[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char casuali[6];
  if (::getrandom(casuali, sizeof casuali, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof casuali)) {
    static std::atomic<unsigned> contatore{0};
    unsigned long long x = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<unsigned long long>(::getpid()) << 32) ^ contatore.fetch_add(7919);
    for (unsigned char& c : casuali) {
      c = static_cast<unsigned char>(x);
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      x ^= x >> 29;
    }
  }
  const std::size_t tieni = lunghezzaMassima > sizeof casuali ? lunghezzaMassima - sizeof casuali : 0;
  std::string nome(prefisso.substr(0, std::min(prefisso.size(), tieni)));
  for (const unsigned char c : casuali) nome.push_back(kCaratteri[c % (sizeof kCaratteri - 1)]);
  return nome;
}

namespace {

// A folder removed meanwhile refuses a file without a name with EPERM on
// some file systems: what the user is told is that it is gone.
int erroreNellaCartella(int cartella, int errore) {
  struct stat info {};
  return ::fstat(cartella, &info) == 0 && info.st_nlink == 0 ? ENOENT : errore;
}

}  // namespace

Descrittore apriFileSenzaNome(int cartella, int accesso, mode_t modo, bool& senzaSupporto) {
  senzaSupporto = simulaSenzaAnonimi.load();
  if (senzaSupporto) {
    errno = EOPNOTSUPP;
    return {};
  }
  Descrittore fd(::openat(cartella, ".", O_TMPFILE | accesso | O_CLOEXEC, modo));
  if (fd.valido()) return fd;
  const int errore = errno;
  senzaSupporto = senzaFileAnonimi(errore);
  errno = senzaSupporto ? errore : erroreNellaCartella(cartella, errore);
  return fd;
}

Descrittore creaFileAnonimo(int cartella) {
  bool senzaSupporto = false;
  Descrittore anonimo = apriFileSenzaNome(cartella, O_RDWR, 0600, senzaSupporto);
  if (anonimo.valido() || !senzaSupporto) return anonimo;
  const SegnaliTrattenuti trattenuti;
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    const std::string nome = nomeCasuale(".anonimo-", NAME_MAX);
    Descrittore fd(::openat(cartella, nome.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valido() && errno == EEXIST) continue;
    // Made just now (O_EXCL); unlinked only while the name is still that file.
    if (fd.valido() && stessoFile(cartella, nome.c_str(), fd.fd())) ::unlinkat(cartella, nome.c_str(), 0);
    return fd;
  }
  errno = EEXIST;
  return {};
}

void simulaSenzaFileAnonimi(bool si) { simulaSenzaAnonimi.store(si); }

void rimuoviTemporaneiAlSegnale() {
  for (const int segnale : kSegnali) {
    struct sigaction attuale {};
    if (::sigaction(segnale, nullptr, &attuale) != 0 || attuale.sa_handler == SIG_IGN) continue;
    if (attuale.sa_handler == alSegnale) continue;  // already ours
    precedenti[segnale] = attuale;
    struct sigaction azione {};
    azione.sa_handler = alSegnale;
    ::sigfillset(&azione.sa_mask);
    ::sigaction(segnale, &azione, nullptr);
  }
}

}  // namespace base
