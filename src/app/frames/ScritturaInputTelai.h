#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/frames/Avanzamento.h"
#include "app/frames/ComposizioneTelai.h"
#include "app/job/Snapshot.h"

namespace context {
class AppContext;
}

namespace frames {

struct EsitoScrittura {
  bool ok = false;
  std::filesystem::path fileInput;   // edif.inp of the data folder
  std::filesystem::path fileOutput;  // edif.out beside it
  std::vector<std::string> telai;    // InputTelai::telai of the file written
};

// ScriviInputTelai: composes the job's input from the job as read and its
// frames as composed (`telai`), stores its seismic
// forces (one transaction), then puts edif.inp in place (written aside and
// flushed first): the file is never newer than the stored job it comes from,
// and a failure after the store leaves the earlier file with the new forces.
// A refusal or failure shows its message (title "Errore nella scrittura del
// file dati") and returns not ok; one before the store changes nothing. A
// file that cannot be written is named as edif.inp, never by its temporary,
// and standard error says the box's text. The
// progress is closed on every path; a Y-frame column without a turned section
// is reported once after a good write.
EsitoScrittura scriviInputTelai(context::AppContext& context, const TelaiComposti& telai, Avanzamento& avanzamento);
// The same for the open job, read and composed here, with the progress window frmProg or another progress.
EsitoScrittura scriviInputTelai(context::AppContext& context);
EsitoScrittura scriviInputTelai(context::AppContext& context, Avanzamento& avanzamento);

}  // namespace frames
