#pragma once

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Impostazioni.h"
#include "engine/shell/Report.h"

namespace spaceframe {

// The result sections of the space-frame report that stand apart from the
// frame in memory.

// "Rigidezza del telaio a ciascun piano" of a frame's results: per traverse
// from the top, its force, shear, absolute and relative displacement (mm) and
// the stiffness, plus signs where the relative displacement is not above
// 1E-15 of the frame's height (its greatest node ordinate, 1 m when none is
// above 0).
void StampaRigidezzaTelaio(engine::Report& report, bool SistInt, const elements::ModelloTelaio& Telaio,
                           const numeric::EngineMatrix& ForzaTraverso, const numeric::EngineMatrix& TaglioTraverso,
                           const numeric::EngineMatrix& SpostamentiAssoluti,
                           const numeric::EngineMatrix& SpostamentiRelativi);

// The closing notes of a case, after the run flags of the frames (1 when some
// frame is of kind "R", has a spring, has a Winkler member or a foundation
// beam) and the settings DefEst and DefTag.
void NoteCalcolo(engine::Report& report, const engine::ImpostazioniCalcolo& impostazioni, int ConTelaiRet,
                 int ConMolleTelai, int ConWinklerTelai);

}  // namespace spaceframe
