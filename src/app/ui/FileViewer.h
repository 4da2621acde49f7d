#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The program that shows the engine's files to the user (input, report,
// settings): a separate process, started with an argument list (never
// through a shell) and not awaited.
class FileViewer {
 public:
  virtual ~FileViewer() = default;
  // Whether the program can be started at all.
  virtual bool available() const = 0;
  // Starts the program; false when it could not be started.
  virtual bool start(const QStringList& arguments) = 0;
};

// The program named by BRELVOX_VIEWER (one program name or path, no
// arguments), else "xdg-open".
class ProgramViewer : public FileViewer {
 public:
  explicit ProgramViewer(QString program);
  static QString programFromEnvironment();

  const QString& program() const { return program_; }
  // Found on the PATH, or an executable file.
  bool available() const override;
  bool start(const QStringList& arguments) override;

 private:
  QString program_;
};

}  // namespace ui
