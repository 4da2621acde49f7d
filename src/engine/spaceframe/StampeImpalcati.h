#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Report.h"

namespace spaceframe {

// The storey tables of a space-frame case, storeys from the top one
// (NumImpalcati) down to 1; the arrays are vectors 1..NumImpalcati.

// "CARICHI AGENTI SULL'INSIEME SPAZIALE": point of application, forces and
// torque of each storey, in kN and kNm or (technical units) t and tm.
void StampaCarichiSpaziali(engine::Report& report, bool SistInt, int NumImpalcati,
                           const numeric::EngineMatrix& XmImpalcato, const numeric::EngineMatrix& YmImpalcato,
                           const numeric::EngineMatrix& FxImpalcato, const numeric::EngineMatrix& FyImpalcato,
                           const numeric::EngineMatrix& MzImpalcato);

// "MASSE DISPOSTE SUGLI IMPLACATI": mass point, mass and radius of gyration of
// each storey as read, the same in both systems of units.
void StampaMasseImpalcati(engine::Report& report, int NumImpalcati, const numeric::EngineMatrix& XmImpalcato,
                          const numeric::EngineMatrix& YmImpalcato, const numeric::EngineMatrix& MassaImpalcato,
                          const numeric::EngineMatrix& RhoImpalcato);

// "COMPONENTI DI MOVIMENTO DEGLI IMPALCATI": u, v (mm) and the rotation
// (x 1000) of each storey, entries j, n + j and 2n + j of VettoreSpaziale.
void StampaMotoImpalcati(engine::Report& report, int NumImpalcati, const numeric::EngineMatrix& VettoreSpaziale);

// The CQC coefficient table of a modal case: the damping in per cent, the
// circular frequency of each mode, the coefficients row by row.
void StampaCoefficientiCQC(engine::Report& report, int NumModi, double SmorzamentoCQC,
                           const numeric::EngineMatrix& Omega, const numeric::EngineMatrix& CoefficientiCQC);

}  // namespace spaceframe
