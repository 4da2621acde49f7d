#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ui {

// How the viewer program ended: its wait status and the last line it wrote on
// its standard error (which still reaches the program's own standard error).
struct FineVisore {
  int stato = 0;      // as waitpid gives it
  QString messaggio;  // its last line on standard error, "" when none
  // It exited with 0: it has shown the file, or handed it on.
  bool riuscito() const;
  // "è terminato con il codice 3" / "è stato interrotto dal segnale 9",
  // then ": " and the message when there is one.
  QString motivo() const;
};

// The program that shows the engine's files to the user (input, report,
// settings, documents): a separate process, started with an argument list
// (never through a shell), that the program never waits for. Failures are
// the system's error numbers, so the user is told which program was tried
// and why it did not start; a program that starts and then fails (xdg-open
// with no handler for the file) is told by its end.
class FileViewer {
 public:
  // Called once, from the event loop, when the viewer program has ended,
  // unless the viewer is destroyed first.
  using Fine = std::function<void(const FineVisore&)>;

  virtual ~FileViewer() = default;
  // The program as the user named it, to show in a message.
  virtual QString program() const = 0;
  // Why the program cannot be started (ENOENT: not found; EACCES: not an
  // executable file), 0 when it can.
  virtual int unavailable() const = 0;
  // Starts the program on `file` (on no file when empty): 0, `fine` to come
  // at its end; or the system's reason it did not start (the program missing
  // or not executable, the process refused), `fine` never called.
  virtual int start(const std::filesystem::path& file, Fine fine) = 0;
};

// The program named by BRELVOX_VIEWER (one program name or path, no
// arguments), else "xdg-open".
class ProgramViewer : public QObject, public FileViewer {
 public:
  explicit ProgramViewer(std::string program);
  ~ProgramViewer() override;
  static std::string programFromEnvironment();

  QString program() const override;
  // Found on the PATH, or an executable file.
  int unavailable() const override;
  int start(const std::filesystem::path& file, Fine fine) override;

 private:
  // A started viewer whose end is awaited: the watcher's pipe.
  struct Attesa {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    Fine fine;
  };
  void finito(int fd);

  std::string program_;
  std::vector<std::unique_ptr<Attesa>> attese_;
};

}  // namespace ui
