#include "app/frames/ScritturaInputTelai.h"

#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "app/context/AppContext.h"
#include "app/frames/AvanzamentoFinestra.h"
#include "app/frames/InputTelai.h"
#include "app/job/Writes.h"
#include "app/ui/Bindings.h"
#include "app/ui/RigaErrori.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace frames {

namespace {

namespace fs = std::filesystem;

const QString kTitoloErrore = QStringLiteral("Errore nella scrittura del file dati");
// The input that cannot be written, and why: its file, or what is wrong with the data ("" for the file).
std::string erroreFile(const fs::path& file, const std::string& motivo) {
  return base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Maiuscola, file, motivo, "dati");
}

// A failed write of the input names the input, and the file the system
// refused on the way to it when that is another (a link): one text, in the
// box and on standard error alike.
std::string erroreInput(const base::FileSostitutivo& file, const base::ErroreFile& errore) {
  const bool altro = errore.file != file.destinazione();
  const std::string testo = erroreFile(
      file.destinazione(), altro ? base::testoPercorso(errore.file) + ": " + errore.motivo : errore.motivo);
  ui::diciSuErrori(QString::fromStdString(testo));
  return testo;
}

}  // namespace

EsitoScrittura scriviInputTelai(context::AppContext& context) {
  AvanzamentoFinestra finestra(context);
  return scriviInputTelai(context, finestra);
}

EsitoScrittura scriviInputTelai(context::AppContext& context, Avanzamento& avanzamento) {
  const std::int64_t job = context.openJobId();
  job::Snapshot dati;
  try {
    dati = job::Snapshot::read(context.database(), job);
  } catch (const db::Error& e) {
    avanzamento.chiudi();
    ui::reportFailure(context.dialogs(), e);
    return {};
  }
  return scriviInputTelai(context, TelaiComposti(dati), avanzamento);
}

EsitoScrittura scriviInputTelai(context::AppContext& context, const TelaiComposti& telai, Avanzamento& avanzamento) {
  ui::Dialogs& dialogs = context.dialogs();
  ChiusuraAvanzamento chiusura(avanzamento);
  auto errore = [&](const std::string& testo) {
    chiusura.chiudi();
    dialogs.info(QString::fromStdString(testo), kTitoloErrore, ui::Icon::Warning);
    return EsitoScrittura{};
  };

  InputTelai input;
  try {
    input = componiInputTelai(telai, avanzamento);
  } catch (const RifiutoDati& rifiuto) {
    return errore(erroreFile({}, rifiuto.what()));
  }

  fs::path fileInput;
  fs::path fileOutput;
  try {
    fileInput = context.paths().engineInput();
    fileOutput = context.paths().engineReport();
  } catch (const base::ErroreFile& e) {
    return errore(erroreFile(e.file, e.motivo));
  }
  // Whole on the disk before the forces are stored; in place only after.
  base::FileSostitutivo file(fileInput);
  file.scrivi(testoRighe(input.righe));
  if (const std::optional<base::ErroreFile> e = file.completa()) return errore(erroreInput(file, *e));
  avanzamento.passo();

  try {
    job::saveSeismicForces(context.database(), telai.dati().job, input.forze);
  } catch (const db::Error& e) {
    chiusura.chiudi();
    ui::reportFailure(dialogs, e);
    return {};
  }
  if (const std::optional<base::ErroreFile> e = file.conferma()) return errore(erroreInput(file, *e));
  avanzamento.passo();
  chiusura.chiudi();

  if (!input.senzaRuotata.empty()) {
    std::string sezioni;
    for (std::int64_t sez : input.senzaRuotata) sezioni += (sezioni.empty() ? "" : ", ") + std::to_string(sez);
    dialogs.info(QStringLiteral("Attenzione: il catalogo non contiene la sezione ruotata delle sezioni ") +
                     QString::fromStdString(sezioni) +
                     QStringLiteral(" dei pilastri dei telai in direzione Y: è stata usata la sezione del pilastro."),
                 QStringLiteral("Scrittura del file dati"), ui::Icon::Warning);
  }
  return {true, fileInput, fileOutput, std::move(input.telai)};
}

}  // namespace frames
