/*
 * Runs the engine program to completion under a busy cursor, with stdin and stdout tied to the
 * null device. It records whether the program started, how it ended and what it wrote to stderr,
 * and reads a report file line by line.
 */
#include "legacy/EsecutoreMotore.h"

#include <QProcess>
#include <fstream>
#include <string>

#include "engine/Testo.h"
#include "ui/WindowUtils.h"

namespace legacy {

EsitoMotore EsecutoreMotore::esegui(const QString& programma, const QStringList& argomenti) {
  const ui::BusyCursor busy;
  QProcess processo;
  processo.setProgram(programma);
  processo.setArguments(argomenti);
  processo.setStandardInputFile(QProcess::nullDevice());
  processo.setStandardOutputFile(QProcess::nullDevice());
  EsitoMotore esito;
  processo.start();
  if (!processo.waitForStarted(-1)) {
    esito.motivo = processo.errorString();
    return esito;
  }
  esito.avviato = true;
  processo.waitForFinished(-1);
  esito.normale = processo.exitStatus() == QProcess::NormalExit;
  // After a crash the exit code means nothing, so codice is set to -1.
  esito.codice = esito.normale ? processo.exitCode() : -1;
  esito.errore = QString::fromUtf8(processo.readAllStandardError());
  return esito;
}

std::optional<QStringList> leggiReport(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives nullopt, while an empty report gives an empty list.
  if (!in) return std::nullopt;
  QStringList righe;
  std::string riga;
  while (engine::leggiRigaTesto(in, riga)) righe << QString::fromStdString(riga);
  return righe;
}

}  // namespace legacy
