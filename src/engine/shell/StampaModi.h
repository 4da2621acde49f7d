#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Report.h"

namespace engine {

// The report block of one mode of a modal case: heading "ANALISI MODALE -
// modo" with the mode number, period, w2, participation factor and spectral
// ordinate of mode Modo, then the mode's rows from the highest floor link or
// storey down to 1. The arrays are those of the modal analysis
// (engine/elements/AnalisiModale.h); OrdinateSpettrali (1..NumModi) holds each
// mode's spectral ordinate in g.

// Plane frame: row t shows the component of DOF t of the mode and the modal
// force ForzeModali(t) of floor link t (kN, or t in technical units), which
// is right once the mode checks have refused links without a DOF of their own.
void StampaModoPiano(Report& report, bool SistInt, int NumTraversi, int Modo, const numeric::EngineMatrix& Omega2,
                     const numeric::EngineMatrix& ModiPropri, const numeric::EngineMatrix& Periodi,
                     const numeric::EngineMatrix& OrdinateSpettrali, const numeric::EngineMatrix& Partecipazione,
                     const numeric::EngineMatrix& ForzeModali);

// Space frame: row k shows the mode's u, v and rotation of storey k (DOFs k,
// NumImpalcati + k and 2 NumImpalcati + k); nothing depends on the units.
void StampaModoSpaziale(Report& report, int NumImpalcati, int Modo, const numeric::EngineMatrix& Omega2,
                        const numeric::EngineMatrix& ModiPropri, const numeric::EngineMatrix& Periodi,
                        const numeric::EngineMatrix& OrdinateSpettrali,
                        const numeric::EngineMatrix& Partecipazione);

}  // namespace engine
