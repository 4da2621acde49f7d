#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace ui {

// The program that shows the engine's files to the user (input, report,
// settings): a separate process, started with an argument list (never
// through a shell) and not awaited. Failures are the system's error numbers,
// so the user is told which program was tried and why it did not start.
class FileViewer {
 public:
  virtual ~FileViewer() = default;
  // The program as the user named it, to show in a message.
  virtual QString program() const = 0;
  // Why the program cannot be started (ENOENT: not found; EACCES: not an
  // executable file), 0 when it can.
  virtual int unavailable() const = 0;
  // Starts the program on `file` (on no file when empty): 0, or the system's
  // reason it did not start (the program missing or not executable, the
  // process refused).
  virtual int start(const std::filesystem::path& file) = 0;
};

// The program named by BRELVOX_VIEWER (one program name or path, no
// arguments), else "xdg-open".
class ProgramViewer : public FileViewer {
 public:
  explicit ProgramViewer(std::string program);
  static std::string programFromEnvironment();

  QString program() const override;
  // Found on the PATH, or an executable file.
  int unavailable() const override;
  int start(const std::filesystem::path& file) override;

 private:
  std::string program_;
};

}  // namespace ui
