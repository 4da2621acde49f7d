#include "app/context/AppContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <utility>

#include "app/job/Reads.h"
#include "app/ui/Bindings.h"
#include "app/ui/QtPrintService.h"
#include "app/ui/WindowUtils.h"

namespace context {

AppContext::AppContext(db::Database& database, ui::Dialogs& dialogs, db::AppPaths paths)
    : database_(database), dialogs_(dialogs), paths_(std::move(paths)) {
  // A save refused over another window's names that window by its title; the
  // connection may outlive the context (and the context its connection: it is
  // not told when the context goes).
  database_.autori().setAutore([vivo = std::weak_ptr<AppContext*>(vivo_)] {
    const std::shared_ptr<AppContext*> contesto = vivo.lock();
    return contesto ? (*contesto)->windows_.nomeFinestraCheScrive().toStdString() : std::string();
  });
}

ui::PrintService& AppContext::printService() {
  if (!printService_) printService_ = std::make_unique<ui::QtPrintService>(paths_);
  return *printService_;
}

std::filesystem::path AppContext::programFolder() const {
  if (!programFolder_.empty()) return programFolder_;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

ui::RegistroSistema& AppContext::registroSistema() {
  if (!registroSistema_) registroSistema_ = std::make_unique<ui::RegistroSistemaLinux>();
  return *registroSistema_;
}

ui::AvvioProgramma& AppContext::avvioProgramma() {
  if (!avvioProgramma_) avvioProgramma_ = std::make_unique<ui::AvvioProgrammaLinux>();
  return *avvioProgramma_;
}

std::vector<std::string> AppContext::argomenti() const {
  if (argomenti_) return *argomenti_;
  std::vector<std::string> argomenti;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) argomenti.push_back(arguments[i].toStdString());
  return argomenti;
}

ui::FileViewer& AppContext::viewer() {
  if (!viewer_) viewer_ = std::make_unique<ui::ProgramViewer>(ui::ProgramViewer::programFromEnvironment());
  return *viewer_;
}

QString AppContext::nomeCantiereAperto() const {
  return openJob_ ? ui::testoMostrabile(QString::fromStdString(openJob_->name)) : QString();
}

bool AppContext::setOpenJob(std::optional<OpenJob> job) {
  if (job) {
    const auto uscita = windows_.uscita(nullptr, [this, job] { setOpenJob(job); }, job->id);
    if (!windows_.confirmJobLeave() || !windows_.sistemaSospesiCantiere()) return false;
  } else {
    // The open job deleted: what is still typed in its windows has no job left to go to.
    windows_.scartaSospesiCantiere();
  }
  openJob_ = std::move(job);
  loadCoefficients();
  windows_.openJobChanged(openJob_.has_value());
  return true;
}

void AppContext::loadCoefficients() {
  coefficients_ = job::Coefficients{};
  if (!openJob_) return;
  try {
    coefficients_ = job::readCoefficients(database_, openJob_->id);
  } catch (const db::Error& e) {
    coefficients_.reset();
    ui::reportFailure(dialogs_, e);
  }
}

void AppContext::beep() {
  if (beep_) {
    beep_();
  } else {
    QApplication::beep();
  }
}

bool AppContext::quit() {
  // A value a window cannot store, told, is asked about: never dropped by an end after the telling.
  const auto uscita = windows_.uscita(nullptr, [this] { quit(); });
  if (!windows_.confirmAllLeave() || !windows_.sistemaTuttiSospesi()) return false;
  quitRequested_ = true;
  // exit(), not quit(): quit() first closes every window, and the job list
  // would answer its close with the question a second time.
  QCoreApplication::exit(0);
  return true;
}

}  // namespace context
