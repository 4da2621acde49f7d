#pragma once

#include "engine/shell/Esecuzione.h"

namespace engine {

// The rectangular-mesh plane-frame program (PLOVET, program type "RET"): reads
// the mesh, writes the data report, generates and solves the plane frame
// once, then runs the load cases until the data end. A case with a fourth
// flag above 1 is a modal case with that many modes (masses and spectrum
// follow its loads); a case with loads in its first three groups, or a fourth
// flag of exactly 1, is a static case; both may share one case number, the
// modal analysis first. Uses OutRid, CalcRig, DefEst, DefTag and SistInt.
void CalcoloPlovet(Esecuzione& run);

}  // namespace engine
