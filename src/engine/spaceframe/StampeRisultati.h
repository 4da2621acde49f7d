#pragma once

#include <vector>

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

// The force one frame receives at a shared node from the others, upward
// positive.
struct ForzaNodoComune {
  int comune = 0;
  int telaio = 0;
  int nodo = 0;
  double forza = 0;
};

// The first columns of a row of the shared nodes' tables: the shared node's
// number on its first row (`primo`), blanks on the next, then the frame and
// its node, each column wide enough for its number whatever the job's size.
void ScriviNodoComune(engine::Report& report, bool primo, int comune, int telaio, int nodo);

// "FORZE VERTICALI NEI NODI COMUNI" of a static solution: for each shared node
// (in the order of the list, its frames in frame order) the force each of its
// frames receives there; the forces of one node add up to 0.
void StampaForzeNodiComuni(engine::Report& report, bool SistInt, std::vector<ForzaNodoComune> forze);

// The closing notes of a case, after the run flags of the frames (1 when some
// frame is of kind "R", has a spring, has a Winkler member or a foundation
// beam) and the settings DefEst, DefTag and NodiComuni (said whenever it is
// set: taken with DefEst, ignored without); GenericiComuni when some frame
// of kind "G" shares a node with other frames.
void NoteCalcolo(engine::Report& report, const engine::ImpostazioniCalcolo& impostazioni, int ConTelaiRet,
                 int ConMolleTelai, int ConWinklerTelai, bool GenericiComuni = false);

}  // namespace spaceframe
