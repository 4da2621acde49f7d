/*
 * Runs the engine program as a child process, blocking until it ends, and records how it ended in
 * an EsitoMotore; it also warns of a failed start and reads the report back as lines.
 */
#include "app/legacy/EsecutoreMotore.h"

#include <QProcess>
#include <sstream>
#include <string>

#include "app/ui/Dialogs.h"
#include "app/ui/WindowUtils.h"
#include "base/Descrittore.h"
#include "engine/shell/Testo.h"

namespace legacy {

QString programmaMotore(const std::filesystem::path& cartellaProgramma) {
  return QString::fromStdString((cartellaProgramma / "quenzar").string());
}

EsitoMotore EsecutoreMotore::esegui(const QString& programma, const QStringList& argomenti) {
  const ui::BusyCursor busy;
  QProcess processo;
  processo.setProgram(programma);
  processo.setArguments(argomenti);
  // No input and no output are attached, so only standard error is left to read after the end.
  processo.setStandardInputFile(QProcess::nullDevice());
  processo.setStandardOutputFile(QProcess::nullDevice());
  EsitoMotore esito;
  processo.start();
  // -1 waits with no time limit; a failure to start fills only motivo and leaves avviato false.
  if (!processo.waitForStarted(-1)) {
    esito.motivo = processo.errorString();
    return esito;
  }
  esito.avviato = true;
  processo.waitForFinished(-1);
  esito.normale = processo.exitStatus() == QProcess::NormalExit;
  // After a crash the exit code means nothing, so codice stays -1.
  esito.codice = esito.normale ? processo.exitCode() : -1;
  esito.errore = QString::fromUtf8(processo.readAllStandardError());
  return esito;
}

void avvisaMancatoAvvio(ui::Dialogs& dialogs, const QString& programma, const QString& motivo) {
  dialogs.info(QStringLiteral("Impossibile avviare il programma di calcolo ") + programma + QStringLiteral(": ") +
                   motivo,
               ui::defaultTitle(), ui::Icon::Warning);
}

std::optional<QStringList> leggiReport(const std::filesystem::path& file, std::string& motivo) {
  motivo.clear();
  std::optional<std::string> testo;
  base::ErroreFile errore;
  if (!base::leggiFileSeEsiste(file, testo, errore)) motivo = errore.motivo;
  if (!testo) return std::nullopt;
  // The text is moved into the stream rather than copied.
  std::istringstream in(std::move(*testo));
  QStringList righe;
  std::string riga;
  while (engine::leggiRigaTesto(in, riga)) righe << QString::fromStdString(riga);
  return righe;
}

}  // namespace legacy
