#pragma once

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/Esecuzione.h"

namespace engine {

// The records of a rectangular-mesh frame (the PLOVET program, and the frames
// of kind "R" of the space frame), read into a TelaioRet sized by
// dimensionaTelaioRet with its frame code set. Each reader takes its fields
// through run.dati, echoes every item into run.log (indexes and counters in
// the plain form, values read in the general form) and stops the run
// (EsecuzioneInterrotta) on a value it refuses, the numbers of the stop text
// in the signed form. They keep no state between calls.
//
// Order required of the drivers: after the counts, DimensionaTelaioRetLetto,
// with the frame code set, LeggiNumerazioneRitti,
// LeggiAltezze, LeggiLuci; the units, modulus and section-type records;
// LeggiSezioniRet; VerificaContinuitaRitti only with DefEst off; then the
// model is generated (GeneraTelaioRet) before the first LeggiCarichiRet.

// The mesh tables of a frame (dimensionaTelaioRet), made when its records
// are next to be read and only when the rest of the data can hold what every
// mesh has: n column numbers, p storey heights, n - 1 spans and the sections
// of (n - 1) p beams and n p columns. Otherwise the run stops as at the end
// of the data, before a table is made. The drivers check the counts
// themselves (verificaPilastriPiani) as soon as they are read.
TelaioRet DimensionaTelaioRetLetto(Esecuzione& run, int NumPilastri, int NumPiani);

// n fields: the drawing number of each column line.
// Echo: "ritto " + j + "   numerazione in carpenteria " + number.
void LeggiNumerazioneRitti(Esecuzione& run, TelaioRet& telaio);

// p storey heights from the top down (a height <= 0 makes the storey
// variable, AltezzaVariabile 1); then, from the top down, the n column
// heights of each variable storey; then, only when the height of storey 1 is
// negative, the n foot elevations (level 0; otherwise 0).
void LeggiAltezze(Esecuzione& run, TelaioRet& telaio);

// The spans 1..n-1; with a foundation beam also the cantilevers, first and last.
void LeggiLuci(Esecuzione& run, TelaioRet& telaio);

// Beam sections from the top storey down, column sections likewise, then the
// foundation segments (section, B, K). A section number is rounded half to
// even as read; after a non-zero one two rigid lengths follow in modes 1 and
// 2 (for the foundation segments in mode 2). A member's echo lines come
// first, then its range test (0..NumTipiSezione).
void LeggiSezioniRet(Esecuzione& run, int NumTipiSezione, TelaioRet& telaio);

// With axially rigid columns (DefEst off) every member end is held
// vertically, which stands for a column down to the foot: so an absent column
// segment (section 0, or a null type: SezioneNulla) must carry nothing, i.e.
// no present column above it on its line and no present beam beside it at its
// level or above. The first fault, storeys from the bottom and column lines
// from the left, stops the run.
void VerificaContinuitaRitti(const TelaioRet& telaio, const numeric::EngineMatrix& AreaSezione,
                             const numeric::EngineMatrix& InerziaSezione);

// One load record: the four flags (the second to fourth read only while more
// data follow), then each group whose flag is exactly 1: the py of present
// beams (top storey first) and foundation segments; the moments, then the
// vertical forces, of the nodes that are not "111" (floor levels from the
// top, then the foundation nodes); the horizontal forces from the last floor
// link down. `modello` is the generated model (restraint codes, section
// table, NumTraversi); `carichi` keeps what a group does not read.
void LeggiCarichiRet(Esecuzione& run, const TelaioRet& telaio, const elements::ModelloTelaio& modello,
                     CarichiRet& carichi);

// The masses of a modal case, one per floor link from the last down, as read;
// a mass not above 0 stops the run after its echo line.
void LeggiMasseRet(Esecuzione& run, int NumTraversi, numeric::EngineMatrix& MasseTraversi);

}  // namespace engine
