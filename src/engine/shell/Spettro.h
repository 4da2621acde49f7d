#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/Report.h"

namespace engine {

// The response-spectrum record that closes the data of every modal case, and
// its section of the report. ParametriSpettro is a vector 1..12 sized by the
// driver (entries by kind: engine/elements/Spettri.h); PeriodiTR and OrdinateTR hold
// the pairs of a kind-1 spectrum.

// Reads the record: the kind, then
//   1: the number of pairs n, then n pairs period, ordinate;
//   2: alfa, q, S, beta0, TB, TC, TD, k1, k2, Rmin, damping (%);
//   3: alfa, q and the soil class as text (first character, either case:
//      A, B or C; entries 4 to 12 are set from the class);
//   4: S, epsilon, beta, I.
// Each kind replaces only its own entries; a kind-1 record replaces the pairs
// (grown as they are read). The record is echoed into run.log, numbers in
// the general form. Refusals stop the run after the echo of what was read:
// a kind other than 1 to 4; a pair count not a whole number or below 1;
// periods not strictly ascending; a damping of -2 % or less; a soil class
// other than A, B or C, which first writes "ERRORE - il tipo di suolo " +
// the class + " non è ammissibile" into the report.
void LeggiSpettro(Esecuzione& run, numeric::EngineMatrix& ParametriSpettro, numeric::EngineMatrix& PeriodiTR,
                  numeric::EngineMatrix& OrdinateTR);

// The spectrum section: three blank lines and the layout of its kind
// (nothing more for a kind other than 1 to 4).
void StampaSpettro(Report& report, const numeric::EngineMatrix& ParametriSpettro,
                   const numeric::EngineMatrix& PeriodiTR, const numeric::EngineMatrix& OrdinateTR);

}  // namespace engine
