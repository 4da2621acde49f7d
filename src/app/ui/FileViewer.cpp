#include "app/ui/FileViewer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace ui {

ProgramViewer::ProgramViewer(QString program) : program_(std::move(program)) {}

QString ProgramViewer::programFromEnvironment() {
  const QString named = qEnvironmentVariable("BRELVOX_VIEWER");
  return named.isEmpty() ? QStringLiteral("xdg-open") : named;
}

bool ProgramViewer::available() const {
  if (program_.isEmpty()) return false;
  if (!QStandardPaths::findExecutable(program_).isEmpty()) return true;
  const QFileInfo file(program_);
  return file.isFile() && file.isExecutable();
}

bool ProgramViewer::start(const QStringList& arguments) {
  return available() && QProcess::startDetached(program_, arguments);
}

}  // namespace ui
