#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "frames/Avanzamento.h"
#include "frames/MeshTelaio.h"
#include "model/AppContext.h"

// The writer of the engine input edif.inp: the open job as one space frame of
// rectangular-mesh frames on rigid floors, with the static seismic forces of
// its storeys (stored in the Piano rows as the file is written) and the
// vertical loads of its beams.
namespace frames {

// Line 1 of the file: every "," a blank, every '"' and "'" dropped, a blank
// after the third letter of the first "DASKEL", "PLOVET" or "ZOLMIR" (any
// case) while one is left, blanks around trimmed: the engine then reads the
// whole name as the title and takes no program from it.
std::string nomeIntestazione(std::string_view nome);

// Writes the text into a new file (created or emptied, closed checked); the
// system's reason on failure.
std::optional<std::string> scriviFile(const std::filesystem::path& percorso, const std::string& testo);

// The whole file in memory, and what storing it changes.
struct InputTelai {
  std::vector<std::string> righe;       // without line ends; the last is the end-of-data line
  std::vector<double> forze;            // the seismic force of storeys 1..n
  std::set<std::int64_t> senzaRuotata;  // column sections of Y frames left unturned
};

// Reads and checks the job and composes every line; the job's frames are
// ordered by direction, then number. Shows the progress with maximum
// 2 F + 6 for F frames and steps it 4 + 2 F times. Throws RifiutoDati with
// the reason when the job cannot be written, db::Error when a query fails.
// Writes nothing.
InputTelai componiInputTelai(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti,
                             Avanzamento& avanzamento);

struct EsitoScrittura {
  bool ok = false;
  std::filesystem::path fileInput;   // edif.inp of the data folder
  std::filesystem::path fileOutput;  // edif.out beside it
};

// ScriviInputTelai: composes the open job's input; writes edif.inp.tmp beside
// edif.inp, stores the seismic forces and renames the file over edif.inp in
// one transaction. A refusal or failure shows its message (title "Errore
// nella scrittura del file dati"), leaves the file and the database as they
// were and returns not ok. The progress window frmProg is closed on every
// path; a Y-frame column without a turned section is reported once after a
// good write.
EsitoScrittura scriviInputTelai(model::AppContext& context);
// The same with another progress.
EsitoScrittura scriviInputTelai(model::AppContext& context, Avanzamento& avanzamento);

}  // namespace frames
