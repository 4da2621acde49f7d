#pragma once

#include <string_view>

#include "engine/elements/ModelloTelaio.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/RecordComuni.h"

namespace engine {

// The records of a generic plane frame (the DASKEL program, and the frames of
// kind "G" of the space frame). Each reader takes its fields through run.dati,
// echoes every record into run.log (numbers in the general form, counters in
// the plain form) and stops the run (EsecuzioneInterrotta) on a record it
// cannot accept; numbers inside the stop texts are in the signed form. The
// readers keep no state between calls: the frame comes through `modello`.
// Integer fields (counts, nodes, members, sections) are read as numbers and
// rounded half to even. Tables grow as their records are read, so an absurd
// count ends in the field reader's end-of-data stop, not in an allocation.

// The four counts of a generic frame.
struct DimensioniTelaio {
  int NumNodi = 0;
  int NumAste = 0;
  int NumTraversi = 0;
  int NumTipiSezione = 0;
};

inline constexpr std::string_view kConteggiNonAmmissibili =
    "Esecuzione interrotta: numero di nodi, aste, traversi o tipi di sezione non ammissibile";

// Counts record: nodes, members, floor links, section types; four echo lines,
// then a count below 0 stops the run (kConteggiNonAmmissibili).
DimensioniTelaio LeggiDimensioni(Esecuzione& run);

// NumNodi node records (x, y, restraint code, one spring constant per "C")
// into the node tables of `modello`, which start empty and grow record by
// record; the code is stored in capitals, not trimmed; sets ConMolle.
void LeggiNodi(Esecuzione& run, int NumNodi, elements::ModelloTelaio& modello);

// NumTraversi floor-link records (node numbers closed by 0) into
// ListaTraversi, after LeggiNodi: a node outside 1..NumNodi stops the run
// once the link's echo line is written. Sets NumTraversi and sizes
// MasseTraversi; ListaTraversi holds at least NumTraversi + NumNodi entries.
void LeggiTraversi(Esecuzione& run, int NumTraversi, elements::ModelloTelaio& modello);

// NumAste member records, in the current order (kind first; "R" is "TR") or
// the old one (two end nodes, then the kind), after the nodes and the section
// table. Every member receives the run's internal moduli; once its record is
// complete it must pass the kind and section checks, then VerificaAsta (end
// nodes, shear area with DefTag, Winkler constants, rigid ends). With
// ammettiQ8 false a "Q8" member is read and echoed, then refused with the
// member-kind message (the space frame's frames). Sets ConWinkler and
// ConTrattiRigidi.
void LeggiAste(Esecuzione& run, int NumAste, elements::ModelloTelaio& modello,
               const ModuliElastici& moduli, bool DefTag, bool ammettiQ8 = true);

// How a modal request "M=n" of a load case is checked right after its two
// echo lines: by the plane mode checks (every link owns a DOF, 1 <= n <=
// NumGdlT: the frame must already be numbered), or, where the request is read
// and not used (a frame of the space frame), only against n below 1.
enum class VerificaModiCarichi { TelaioPiano, AlmenoUnModo };

// One load case into the case fields of `modello` (RichiestaModale, NumModi,
// NumCarichiNodali, NumCarichiAste, CarichiNodali, CarichiAste, both tables
// cleared first). A refused modal request stops the run with
// elements::kNumeroModiNonAmmissibile (or, plane checks, the link message).
void LeggiCarichi(Esecuzione& run, elements::ModelloTelaio& modello,
                  VerificaModiCarichi verificaModi = VerificaModiCarichi::TelaioPiano);

// The masses of a modal case, one per floor link, into MasseTraversi as read;
// a mass not above 0 stops the run after its echo line.
void LeggiMasseTraversi(Esecuzione& run, elements::ModelloTelaio& modello);

}  // namespace engine
