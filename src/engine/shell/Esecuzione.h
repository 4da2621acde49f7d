#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/FileMotore.h"
#include "base/ListaMessaggi.h"
#include "base/SostituzioneFile.h"
#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Impostazioni.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/Report.h"

namespace engine {

// The phases of a run, in the order a space-frame run goes through them; a
// plane-frame run has one frame.
enum class FaseCalcolo {
  LetturaTelai,        // a frame read and printed
  CondensazioneTelai,  // a frame condensed onto its traverses (and shared nodes, feet)
  SistemaImpalcati,    // the storeys' system, with the shared nodes and the grid, condensed and factored
  SchemiDiCarico,      // a load case solved and printed
};

// The hooks the drivers call while they work. They do nothing here; the
// engine window gives NotificaFase a purpose (the run's progress).
class Notifiche {
 public:
  virtual ~Notifiche() = default;
  // Once for each plane-frame model read and printed, before its degrees of
  // freedom are numbered.
  virtual void NotificaGeometria(int /*NumNodi*/, int /*NumAste*/,
                                 const numeric::EngineMatrix& /*CoordX*/,
                                 const numeric::EngineMatrix& /*CoordY*/,
                                 const elements::Tabella<std::string>& /*TipoAsta*/,
                                 const numeric::IntTable& /*EstremiAsta*/) {}
  // Space frame: (1, 1) after each frame is condensed, (2, n) after load case n.
  virtual void NotificaAvanzamento(int /*Codice*/, int /*Valore*/) {}
  // The run starts step `passo` of `totale` of `fase` (totale 0: how many
  // there are is not known before the data end, as with the load cases, whose
  // step is the case's number). Called from the thread of the run.
  virtual void NotificaFase(FaseCalcolo /*fase*/, int /*passo*/, int /*totale*/) {}
};

// The run object: everything a driver works with for the length of one run.
// EseguiCalcolo builds it after the file check and the program recognition
// and hands it to the driver, which reads the data through `dati`, echoes
// every record into `log` (base::AggiungiRiga), writes the report through
// `report`, and stops on bad input by throwing EsecuzioneInterrotta. A driver
// never closes the input, never puts the report in place and never writes the
// log itself: the run boundary does all three on every exit. Everything of a
// run (the field reader's pending line, accumulators a driver keeps) lives in
// this object or in the driver's own locals, so nothing survives into the next
// run.
class Esecuzione {
 public:
  // Reads the input from `ingresso` (impostazioni.FileInp, already open and
  // checked) as file 1, through `dati`, and writes a new report for
  // impostazioni.FileOut (through `report`) where the walk of its path,
  // `destinazione`, ended; it takes the place of FileOut only when
  // confermaReport() is called: until then a report already there
  // stays as it was. Throws base::ErroreFileMotore when the input cannot be
  // read, ErroreScrittura when the report cannot be made.
  Esecuzione(ImpostazioniCalcolo& impostazioni, base::Descrittore ingresso, base::Cammino destinazione,
             Notifiche& notifiche, Orologio orologio = DataOraLocale);
  // A run over the caller's streams instead of the input file and the report
  // (tests, tools); the file table starts empty.
  Esecuzione(ImpostazioniCalcolo& impostazioni, std::istream& datiIngresso,
             std::ostream& reportUscita, Notifiche& notifiche, Orologio orologio = DataOraLocale);
  Esecuzione(const Esecuzione&) = delete;
  Esecuzione& operator=(const Esecuzione&) = delete;
  // Closes every file of the table.
  ~Esecuzione();

  // The run's settings: options, file names, units (the units record may set
  // SistInt).
  ImpostazioniCalcolo& impostazioni;
  // The run's numbered files: 1 input, 3 to 5 the space frame's temporary
  // files, 10 + k its per-mode files. The report (number 2 of the engine's
  // files) stands apart: it is written aside and put in place whole.
  base::FileMotore file;

 private:
  // Declared before `report`, which writes into it.
  std::unique_ptr<base::FileSostitutivo> fileReport_;

 public:
  // The message log, written at the end of the report when the run stops.
  base::ListaMessaggi log;
  // The field reader over the input data.
  LettoreDati dati;
  // The report writer.
  Report report;
  Notifiche& notifiche;

  // The run starts step `passo` of `totale` of `fase`: stopped here when its
  // user asked (numeric::verificaAnnullamento), else told (NotificaFase). One
  // line at each step of a driver.
  void fase(FaseCalcolo fase, int passo, int totale);

  // The report, whole, in place of impostazioni.FileOut (flushed to the disk
  // first); the failure, with FileOut and the reason, leaves FileOut as it
  // was. A run over the caller's streams has nothing to put in place.
  [[nodiscard]] std::optional<base::ErroreFile> confermaReport();

  // The folder of the run's temporary files (CartellaTemp, or the system's
  // temporary folder), held open for the length of the run; throws
  // ErroreScrittura when it cannot be opened. The run boundary opens it for a
  // space-frame run.
  void apriCartellaTemporanea(const std::filesystem::path& cartella);
  // Its path; empty before it is open. Test seam: read by the tests alone,
  // which look into the folder while the run holds it and after.
  const std::filesystem::path& cartellaTemporanea() const { return cartellaTemporanea_; }
  // How messages name a temporary file kept for `scopo` ("delle matrici
  // dei telai (MATRSPA.TMP)"): the file has no name, so the text says what
  // it is for and the folder it is in ("file temporaneo delle matrici dei
  // telai (MATRSPA.TMP), senza nome nella cartella /tmp"), never a path the
  // user would look for in vain.
  std::filesystem::path fileTemporaneo(std::string_view scopo) const;
  // A new temporary file for `scopo`, open for reading and writing, with no
  // name in the folder of the temporary files: it goes with its descriptor,
  // however the run ends, and a run killed outright leaves nothing. Throws
  // ErroreScrittura when it cannot be made.
  base::Descrittore creaFileTemporaneo(std::string_view scopo) const;
  // Whether the report took its file's name: then a failure of
  // confermaReport() is of the synchronisation of its folder alone.
  bool reportInPosto() const { return fileReport_ && fileReport_->inPosto(); }

 private:
  std::filesystem::path cartellaTemporanea_;
  base::Descrittore cartellaAperta_;
};

}  // namespace engine
