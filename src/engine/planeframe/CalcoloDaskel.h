#pragma once

#include "engine/shell/Esecuzione.h"

namespace engine {

// The generic plane-frame program DASKEL ("GEN"): reads the frame (header,
// counts, nodes, floor links, units, elastic modulus, section types,
// members), prints the data tables, numbers, assembles and condenses the
// stiffness once, then, for every load case to the end of the data, runs the
// modal part when the case asks for modes and the static part when it has
// loads, both under the case's number; a case with neither prints nothing
// but uses its number. Uses OutRid, DefTag and SistInt of the settings (the
// units record may change SistInt); the axial deformation is always
// included and modes are always combined by SRSS.
void CalcoloDaskel(Esecuzione& run);

}  // namespace engine
