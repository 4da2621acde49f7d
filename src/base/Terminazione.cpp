#include "base/Terminazione.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/Descrittore.h"

namespace base {

// ----- the names the termination handler removes -----
// Entries in blocks that are only ever added, never freed: the handler walks
// them without a lock or the allocator, and takes an entry (compare and
// exchange) before it reads or removes its name, as its owner does before
// giving it up.

enum StatoVoce : int {
  kLibera,       // free
  kRiservata,    // an owner fills it in; no name of it exists
  kInCreazione,  // its owner makes the name, every signal held in its thread: the handler waits
  kInUso,        // the name may exist and names the file of `dispositivo` and `inode`
  kPresa,        // its owner or a handler removes the name: the other waits
  kRimossa,      // a handler removed the name; the program went on
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

struct VoceNome {
  std::atomic<int> stato{kLibera};
  std::atomic<pid_t> processo{0};
  std::atomic<int> segnale{0};  // kRimossa: the signal whose handler removed the name
  int cartella = -1;            // the owner's descriptor of the folder
  dev_t dispositivo = 0;
  ino_t inode = 0;
  char nome[NAME_MAX + 1] = {};
};

namespace {

struct Blocco {
  VoceNome voci[32];
  std::atomic<Blocco*> seguente{nullptr};
};
Blocco primoBlocco;

// Handlers of the process that installed them walking the names, or acting
// as the signal's default action: while there is one, no name is made.
std::atomic<int> terminazioni{0};
std::atomic<pid_t> installatore{0};

constexpr int kSegnali[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                            SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};
// Each signal's action before installaTerminazione.
struct sigaction precedenti[NSIG];

// Every signal held back in this thread while the object lives.
class SegnaliTrattenuti {
 public:
  SegnaliTrattenuti() {
    sigset_t tutti;
    ::sigfillset(&tutti);
    ::pthread_sigmask(SIG_BLOCK, &tutti, &prima_);
  }
  ~SegnaliTrattenuti() { ::pthread_sigmask(SIG_SETMASK, &prima_, nullptr); }
  SegnaliTrattenuti(const SegnaliTrattenuti&) = delete;
  SegnaliTrattenuti& operator=(const SegnaliTrattenuti&) = delete;

 private:
  sigset_t prima_;
};

// Whether the action is a handler of the program's: the pointer tells,
// SIG_DFL and SIG_IGN being no function whatever the flags.
bool gestita(const struct sigaction& azione) {
  return azione.sa_handler != SIG_DFL && azione.sa_handler != SIG_IGN;
}

// A moment's wait for another thread, safe in a signal handler.
void attendi() { ::poll(nullptr, 0, 1); }

// Removes the entry's name when it still names the file registered; whether
// it did. Only calls safe in a signal handler.
bool rimuoviSeNostro(const VoceNome& v) {
  struct stat visto {};
  return ::fstatat(v.cartella, v.nome, &visto, AT_SYMLINK_NOFOLLOW) == 0 && stessoFile(visto, v.dispositivo, v.inode) &&
         ::unlinkat(v.cartella, v.nome, 0) == 0;
}

// The handler's part: the entry's name removed when it is this process's and
// exists, once no one else has the entry.
void rimuoviAlSegnale(VoceNome& v, int segnale, pid_t io) {
  for (;;) {
    int stato = v.stato.load();
    if (stato == kLibera || stato == kRiservata || stato == kRimossa || v.processo.load() != io) return;
    if (stato == kInCreazione || stato == kPresa) {
      attendi();
      continue;
    }
    if (!v.stato.compare_exchange_strong(stato, kPresa)) continue;
    const bool rimossa = rimuoviSeNostro(v);
    if (rimossa) v.segnale.store(segnale);
    v.stato.store(rimossa ? kRimossa : kInUso);
    return;
  }
}

// The signal's default action, here and now: sent again, and let through in
// this thread, where the handler holds it. It returns only when that action
// leaves the process alone (the first process of a pid namespace, which the
// system never ends so), the default action then staying in place.
void azionePredefinita(int segnale) {
  struct sigaction predefinita {};
  predefinita.sa_handler = SIG_DFL;
  ::sigaction(segnale, &predefinita, nullptr);
  ::raise(segnale);
  sigset_t solo;
  ::sigemptyset(&solo);
  ::sigaddset(&solo, segnale);
  ::pthread_sigmask(SIG_UNBLOCK, &solo, nullptr);
}

void alSegnale(int segnale, siginfo_t* info, void* contesto) {
  const int errore = errno;
  const bool nostro = ::getpid() == installatore.load();
  if (nostro) {
    terminazioni.fetch_add(1);
    for (Blocco* b = &primoBlocco; b != nullptr; b = b->seguente.load()) {
      for (VoceNome& v : b->voci) rimuoviAlSegnale(v, segnale, ::getpid());
    }
  }
  const struct sigaction& prima = precedenti[segnale];
  if (!gestita(prima)) {
    // No name is made until this has ended the process, or found it goes on.
    azionePredefinita(segnale);
    if (nostro) terminazioni.fetch_sub(1);
  } else {
    // The program's handler may return, end the process or jump out of this
    // one, never to come back: names may be made again from here.
    if (nostro) terminazioni.fetch_sub(1);
    if ((prima.sa_flags & SA_SIGINFO) != 0)
      prima.sa_sigaction(segnale, info, contesto);
    else
      prima.sa_handler(segnale);
  }
  errno = errore;
}

// A free entry, reserved: from the blocks there are, else a new one.
VoceNome* riserva() {
  for (Blocco* b = &primoBlocco;;) {
    for (VoceNome& v : b->voci) {
      int libera = kLibera;
      if (v.stato.compare_exchange_strong(libera, kRiservata)) return &v;
    }
    Blocco* seguente = b->seguente.load();
    if (seguente == nullptr) {
      Blocco* nuovo = new (std::nothrow) Blocco;
      if (nuovo == nullptr) {
        errno = ENOMEM;
        return nullptr;
      }
      if (b->seguente.compare_exchange_strong(seguente, nuovo))
        seguente = nuovo;
      else
        delete nuovo;  // another thread added one: `seguente` is that
    }
    b = seguente;
  }
}

// The entry made kInCreazione, once no handler runs (one that starts later
// finds it so and waits).
void entraInCreazione(VoceNome& v) {
  for (;;) {
    v.stato.store(kInCreazione);
    if (terminazioni.load() == 0) return;
    v.stato.store(kRiservata);
    while (terminazioni.load() != 0) attendi();
  }
}

// A stack of its own for the handler in this thread, where it has none: a
// thread that overflows its stack takes SIGSEGV with no room left on that
// one, and would die with its names left. Never freed: the thread may take a
// signal until the process ends.
void preparaPilaDelGestore() {
  stack_t attuale{};
  if (::sigaltstack(nullptr, &attuale) != 0 || (attuale.ss_flags & SS_DISABLE) == 0) return;
  const long minima = ::sysconf(_SC_SIGSTKSZ);
  const std::size_t dimensione = std::max(minima > 0 ? static_cast<std::size_t>(minima) : 0, std::size_t{1} << 16);
  static char* pila = nullptr;  // reachable, not leaked
  pila = new (std::nothrow) char[dimensione];
  if (pila == nullptr) return;
  const stack_t nuova{pila, 0, dimensione};
  ::sigaltstack(&nuova, nullptr);
}

}  // namespace

void installaTerminazione() {
  installatore.store(::getpid());
  preparaPilaDelGestore();
  for (const int segnale : kSegnali) {
    struct sigaction attuale {};
    if (::sigaction(segnale, nullptr, &attuale) != 0) continue;
    if ((attuale.sa_flags & SA_SIGINFO) != 0 && attuale.sa_sigaction == alSegnale) continue;  // already ours
    if (attuale.sa_handler == SIG_IGN) continue;
    precedenti[segnale] = attuale;
    struct sigaction azione {};
    azione.sa_sigaction = alSegnale;
    azione.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    ::sigfillset(&azione.sa_mask);
    ::sigaction(segnale, &azione, nullptr);
  }
}

bool NomeRegistrato::crea(int cartella, std::string_view nome, const std::function<int()>& fai) {
  dimentica();
  segnale_ = 0;
  if (nome.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  const SegnaliTrattenuti trattenuti;
  VoceNome* v = riserva();
  if (v == nullptr) return false;
  v->processo.store(::getpid());
  v->segnale.store(0);
  v->cartella = cartella;
  std::memcpy(v->nome, nome.data(), nome.size());
  v->nome[nome.size()] = '\0';
  entraInCreazione(*v);
  const int fd = fai();
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    const int errore = errno;
    if (fd >= 0) ::unlinkat(cartella, v->nome, 0);  // made just now, and not to be told from another
    v->stato.store(kLibera);
    errno = errore;
    return false;
  }
  v->dispositivo = info.st_dev;
  v->inode = info.st_ino;
  v->stato.store(kInUso);
  voce_ = v;
  return true;
}

void NomeRegistrato::rimuovi() noexcept {
  if (voce_ == nullptr) return;
  {
    // Taken, the entry is waited for by a handler in another thread: this one must not run one.
    const SegnaliTrattenuti trattenuti;
    for (;;) {
      int stato = voce_->stato.load();
      if (stato == kPresa) {
        attendi();
        continue;
      }
      if (stato == kRimossa) {
        segnale_ = voce_->segnale.load();
        break;
      }
      if (voce_->stato.compare_exchange_strong(stato, kPresa)) {
        rimuoviSeNostro(*voce_);
        break;
      }
    }
    voce_->stato.store(kLibera);
  }
  voce_ = nullptr;
}

void NomeRegistrato::dimentica() noexcept {
  if (voce_ == nullptr) return;
  for (;;) {
    int stato = voce_->stato.load();
    if (stato == kPresa) {
      attendi();
      continue;
    }
    if (stato == kRimossa) segnale_ = voce_->segnale.load();
    if (voce_->stato.compare_exchange_strong(stato, kLibera)) break;
  }
  voce_ = nullptr;
}

std::string motivoRimossoDalSegnale(int segnale) {
  const char* nome = ::sigabbrev_np(segnale);
  return std::string("il file temporaneo che doveva prenderne il posto è stato rimosso alla ricezione del segnale ") +
         (nome != nullptr ? "SIG" + std::string(nome) : "signal " + std::to_string(segnale));
}

}  // namespace base
