#pragma once

#include <string>

#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"

namespace elements {

// End forces of every member other than "Q8" from the displacements of one
// solved case (VettoreSoluzione) and the fixed-end forces of its loads:
// N positive in tension, M positive when the member bends convex toward its
// local -y side, V = dM/dx. SquilibrioNodi holds the case's nodal loads on
// entry; each member's global end actions are subtracted from it, so on
// return it holds the actions on supports, springs and floor links, and the
// residual unbalance elsewhere. It is consumed: a second call subtracts again.
// Rigid zones are read only when ConTrattiRigidi is not 0. A kind without
// stiffness other than "Q8" is a programming error (std::logic_error).
void SollecitazioniAste(bool DefTag, int ConTrattiRigidi, int NumAste, const numeric::EngineMatrix& CoordX,
                        const numeric::EngineMatrix& CoordY, const numeric::EngineMatrix& AreaSezione,
                        const numeric::EngineMatrix& AChiSezione, const numeric::EngineMatrix& InerziaSezione,
                        const numeric::EngineMatrix& ModuloE, const numeric::EngineMatrix& ModuloG,
                        const Tabella<std::string>& TipoAsta, const numeric::IntTable& EstremiAsta,
                        const numeric::IntTable& SezioneAsta, const numeric::EngineMatrix& KWinkler,
                        const numeric::EngineMatrix& BWinkler, const numeric::EngineMatrix& TrattiRigidi,
                        const numeric::IntTable& TabellaGdl, const numeric::EngineMatrix& CarichiAste,
                        numeric::EngineMatrix& SquilibrioNodi, const numeric::EngineMatrix& VettoreSoluzione,
                        numeric::EngineMatrix& N1, numeric::EngineMatrix& V1, numeric::EngineMatrix& M1,
                        numeric::EngineMatrix& N2, numeric::EngineMatrix& V2, numeric::EngineMatrix& M2);

}  // namespace elements
