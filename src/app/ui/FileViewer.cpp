#include "app/ui/FileViewer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "app/ui/WindowUtils.h"
#include "base/Cammino.h"

extern char** environ;

namespace ui {

namespace {

// The program file to run, or the reason there is none.
struct Programma {
  std::string file;
  int errore = 0;
};

// Looks the name up as a shell does: as it stands when it has a slash, else
// in each folder of the PATH. An empty entry of the PATH is skipped rather
// than read as the working folder, where anyone may have put a program.
// A file found but not executable (or a folder) is EACCES unless a later
// folder has the program; nothing found at all is ENOENT.
Programma trova(const std::string& nome) {
  if (nome.empty()) return {{}, ENOENT};
  std::vector<std::string> candidati;
  if (nome.find('/') != std::string::npos) {
    candidati.push_back(nome);
  } else {
    const char* path = std::getenv("PATH");
    const std::string cartelle = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t inizio = 0;
    while (inizio <= cartelle.size()) {
      std::size_t fine = cartelle.find(':', inizio);
      if (fine == std::string::npos) fine = cartelle.size();
      if (fine > inizio) candidati.push_back(cartelle.substr(inizio, fine - inizio) + "/" + nome);
      inizio = fine + 1;
    }
  }
  int errore = ENOENT;
  for (const std::string& candidato : candidati) {
    // Walked as every path of the program: a link of someone else's on the way is not followed.
    base::Cammino trovato;
    if (const std::optional<base::ErroreFile> nonTrovato = base::cammina(candidato, trovato)) {
      if (nonTrovato->numero != ENOENT && nonTrovato->numero != ENOTDIR) errore = nonTrovato->numero;
      continue;
    }
    if (!trovato.esiste()) continue;
    if (!S_ISREG(trovato.info.st_mode)) {
      errore = EACCES;
    } else if (::faccessat(trovato.cartella.fd(), trovato.nome.c_str(), X_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
      errore = errno;
    } else {
      return {candidato, 0};
    }
  }
  return {{}, errore};
}

// A relative name that starts with '-' would be read as an option.
std::string argomentoFile(const std::filesystem::path& file) {
  const std::string& nome = file.native();
  return !nome.empty() && nome.front() == '-' ? "./" + nome : nome;
}

// What the watcher writes when the viewer has ended: one write, whole (less
// than PIPE_BUF), the last bytes of the viewer's standard error with it.
struct EsitoFiglio {
  int stato = 0;
  int lunghezza = 0;
  char testo[1024] = {};
};
static_assert(sizeof(EsitoFiglio) <= PIPE_BUF);

// Writes the child's error number into the pipe; only calls safe between
// fork and exec.
[[noreturn]] void fallito(int pipe, int errore) {
  [[maybe_unused]] const ssize_t scritti = ::write(pipe, &errore, sizeof errore);
  ::_exit(127);
}

// The last bytes of the viewer's standard error, in a ring. Safe between
// fork and exec (no allocation).
struct Coda {
  char anello[sizeof(EsitoFiglio::testo)] = {};
  unsigned long long totale = 0;

  // Bytes read: passed on to the program's own standard error, and kept.
  void aggiungi(const char* letti, ssize_t n) {
    for (ssize_t scritti = 0; scritti < n;) {
      const ssize_t w = ::write(STDERR_FILENO, letti + scritti, std::size_t(n - scritti));
      if (w <= 0) break;
      scritti += w;
    }
    for (ssize_t i = 0; i < n; ++i) anello[totale++ % sizeof anello] = letti[i];
  }
  // The bytes kept, oldest first.
  void copiaIn(EsitoFiglio& esito) const {
    const unsigned long long n = totale < sizeof anello ? totale : sizeof anello;
    for (unsigned long long i = 0; i < n; ++i) esito.testo[i] = anello[(totale - n + i) % sizeof anello];
    esito.lunghezza = int(n);
  }
};

// Closes every descriptor from 3 up but `a` and `b`: the watcher outlives
// the program and must hold none of its files (the data folder's lock, the
// database). Safe between fork and exec.
void chiudiTranne(int a, int b) {
  if (a > b) std::swap(a, b);
  const unsigned ultimo = ~0U;
  const auto chiudi = [](unsigned da, unsigned a2) {
    if (da < 3) da = 3;  // the standard descriptors stay
    if (da > a2) return;
    if (::close_range(da, a2, 0) == 0) return;
    // Without close_range: one by one, as far as descriptors go here.
    for (unsigned fd = da; fd <= a2 && fd < 65536; ++fd) ::close(int(fd));
  };
  chiudi(3, unsigned(a) - 1);
  chiudi(unsigned(a) + 1, unsigned(b) - 1);
  chiudi(unsigned(b) + 1, ultimo);
}

// The watcher, a grandchild of the program that nothing waits for: starts
// the viewer with its standard error through a pipe of its own, follows it
// to its end and writes how it ended into `fine`. Only calls safe between
// fork and exec.
[[noreturn]] void sorveglia(const char* file, char* const argv[], int avvio, int fine) {
  struct sigaction ignora {};
  ignora.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignora, nullptr);  // the program may have stopped listening
  chiudiTranne(avvio, fine);
  int errori[2] = {-1, -1};
  if (::pipe2(errori, O_CLOEXEC) != 0) errori[0] = errori[1] = -1;
  const pid_t visore = ::fork();
  if (visore < 0) fallito(avvio, errno);
  if (visore == 0) {
    if (errori[1] >= 0) ::dup2(errori[1], STDERR_FILENO);
    ::execve(file, argv, environ);
    fallito(avvio, errno);
  }
  ::close(avvio);
  EsitoFiglio esito;
  Coda coda;
  if (errori[1] >= 0) ::close(errori[1]);
  bool aperto = errori[0] >= 0;
  char letti[512];
  for (;;) {
    if (aperto) {
      pollfd attesa{errori[0], POLLIN, 0};
      if (::poll(&attesa, 1, 100) > 0) {
        const ssize_t n = ::read(errori[0], letti, sizeof letti);
        if (n > 0) coda.aggiungi(letti, n);
        if (n == 0 || (n < 0 && errno != EINTR)) aperto = false;
      }
    }
    // With its standard error closed it is awaited; else looked at between reads.
    const pid_t finito = ::waitpid(visore, &esito.stato, aperto ? WNOHANG : 0);
    if (finito == visore) break;
    if (finito < 0 && errno != EINTR) ::_exit(0);
  }
  if (aperto) {
    // What it wrote before it ended; a child of its that kept the pipe is not awaited.
    ::fcntl(errori[0], F_SETFL, O_NONBLOCK);
    ssize_t n = 0;
    while ((n = ::read(errori[0], letti, sizeof letti)) > 0) coda.aggiungi(letti, n);
  }
  coda.copiaIn(esito);
  [[maybe_unused]] const ssize_t scritti = ::write(fine, &esito, sizeof esito);
  ::_exit(0);
}

}  // namespace

bool FineVisore::riuscito() const { return WIFEXITED(stato) && WEXITSTATUS(stato) == 0; }

QString FineVisore::motivo() const {
  QString come = WIFSIGNALED(stato) ? QStringLiteral("è stato interrotto dal segnale %1").arg(WTERMSIG(stato))
                                    : QStringLiteral("è terminato con il codice %1").arg(WEXITSTATUS(stato));
  if (!messaggio.isEmpty()) come += QStringLiteral(": ") + messaggio;
  return come;
}

ProgramViewer::ProgramViewer(std::string program) : program_(std::move(program)) {}

ProgramViewer::~ProgramViewer() {
  // The notifiers go before their descriptors; the watchers' next write finds no reader.
  for (const std::unique_ptr<Attesa>& a : attese_) {
    a->notifier.reset();
    ::close(a->fd);
  }
}

std::string ProgramViewer::programFromEnvironment() {
  const QByteArray named = qgetenv("BRELVOX_VIEWER");
  return named.isEmpty() ? std::string("xdg-open") : named.toStdString();
}

QString ProgramViewer::program() const { return QString::fromLocal8Bit(program_); }

int ProgramViewer::unavailable() const { return trova(program_).errore; }

// The viewer outlives the program and is never awaited by it: an intermediate
// child starts the watcher and ends at once, so nothing is left to reap. The
// viewer's exec failure comes back through a pipe closed on a successful
// exec; its end through the watcher's pipe, watched by the event loop.
int ProgramViewer::start(const std::filesystem::path& file, Fine fine) {
  const Programma programma = trova(program_);
  if (programma.errore != 0) return programma.errore;
  std::string nome = program_;
  std::string argomento = argomentoFile(file);
  std::vector<char*> argv{nome.data()};
  if (!file.empty()) argv.push_back(argomento.data());
  argv.push_back(nullptr);

  int avvio[2];
  int esito[2];
  if (::pipe2(avvio, O_CLOEXEC) != 0) return errno;
  if (::pipe2(esito, O_CLOEXEC) != 0) {
    const int errore = errno;
    ::close(avvio[0]);
    ::close(avvio[1]);
    return errore;
  }
  const pid_t figlio = ::fork();
  if (figlio < 0) {
    const int errore = errno;
    for (int fd : {avvio[0], avvio[1], esito[0], esito[1]}) ::close(fd);
    return errore;
  }
  if (figlio == 0) {
    ::close(avvio[0]);
    ::close(esito[0]);
    const pid_t nipote = ::fork();
    if (nipote < 0) fallito(avvio[1], errno);
    if (nipote > 0) ::_exit(0);
    ::setsid();
    sorveglia(programma.file.c_str(), argv.data(), avvio[1], esito[1]);
  }
  ::close(avvio[1]);
  ::close(esito[1]);
  int stato = 0;
  while (::waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  int errore = 0;
  ssize_t letti = 0;
  while ((letti = ::read(avvio[0], &errore, sizeof errore)) < 0 && errno == EINTR) {
  }
  ::close(avvio[0]);
  if (letti == static_cast<ssize_t>(sizeof errore) && errore != 0) {
    ::close(esito[0]);
    return errore;
  }
  auto attesa = std::make_unique<Attesa>();
  attesa->fd = esito[0];
  attesa->fine = std::move(fine);
  attesa->notifier = std::make_unique<QSocketNotifier>(esito[0], QSocketNotifier::Read);
  QObject::connect(attesa->notifier.get(), &QSocketNotifier::activated, this, [this, fd = esito[0]] { finito(fd); });
  attese_.push_back(std::move(attesa));
  return 0;
}

void ProgramViewer::finito(int fd) {
  const auto trovata = std::find_if(attese_.begin(), attese_.end(), [fd](const auto& a) { return a->fd == fd; });
  if (trovata == attese_.end()) return;
  std::unique_ptr<Attesa> attesa = std::move(*trovata);
  attese_.erase(trovata);
  attesa->notifier->setEnabled(false);
  EsitoFiglio esito;
  ssize_t letti = 0;
  while ((letti = ::read(fd, &esito, sizeof esito)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  // A watcher that ended without a word (killed) says nothing of the viewer.
  if (letti != static_cast<ssize_t>(sizeof esito) || !attesa->fine) return;
  // The last line it wrote, as a window may show it.
  QString testo = QString::fromLocal8Bit(esito.testo, std::clamp(esito.lunghezza, 0, int(sizeof esito.testo)));
  const QStringList righe = testo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString ultima = righe.isEmpty() ? QString() : righe.last().trimmed();
  attesa->fine(FineVisore{esito.stato, testoMostrabile(ultima)});
}

}  // namespace ui
