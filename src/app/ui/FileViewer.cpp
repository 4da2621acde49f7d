#include "app/ui/FileViewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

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

// Writes the child's error number into the pipe; only calls safe between
// fork and exec.
[[noreturn]] void fallito(int pipe, int errore) {
  [[maybe_unused]] const ssize_t scritti = ::write(pipe, &errore, sizeof errore);
  ::_exit(127);
}

}  // namespace

ProgramViewer::ProgramViewer(std::string program) : program_(std::move(program)) {}

std::string ProgramViewer::programFromEnvironment() {
  const QByteArray named = qgetenv("BRELVOX_VIEWER");
  return named.isEmpty() ? std::string("xdg-open") : named.toStdString();
}

QString ProgramViewer::program() const { return QString::fromLocal8Bit(program_); }

int ProgramViewer::unavailable() const { return trova(program_).errore; }

// The viewer outlives the program and is never awaited: an intermediate
// child starts it and ends at once, so nothing is left to reap. The viewer's
// exec failure comes back through a pipe closed on a successful exec.
int ProgramViewer::start(const std::filesystem::path& file) {
  const Programma programma = trova(program_);
  if (programma.errore != 0) return programma.errore;
  std::string nome = program_;
  std::string argomento = argomentoFile(file);
  std::vector<char*> argv{nome.data()};
  if (!file.empty()) argv.push_back(argomento.data());
  argv.push_back(nullptr);

  int canale[2];
  if (::pipe2(canale, O_CLOEXEC) != 0) return errno;
  const pid_t figlio = ::fork();
  if (figlio < 0) {
    const int errore = errno;
    ::close(canale[0]);
    ::close(canale[1]);
    return errore;
  }
  if (figlio == 0) {
    const pid_t nipote = ::fork();
    if (nipote < 0) fallito(canale[1], errno);
    if (nipote > 0) ::_exit(0);
    ::setsid();
    ::execve(programma.file.c_str(), argv.data(), environ);
    fallito(canale[1], errno);
  }
  ::close(canale[1]);
  int stato = 0;
  while (::waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  int errore = 0;
  ssize_t letti = 0;
  while ((letti = ::read(canale[0], &errore, sizeof errore)) < 0 && errno == EINTR) {
  }
  ::close(canale[0]);
  return letti == static_cast<ssize_t>(sizeof errore) ? errore : 0;
}

}  // namespace ui
