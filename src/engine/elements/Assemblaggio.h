#pragma once

#include <string>

#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Assembly of the partitioned stiffness of a numbered frame and of the load
// vector of one case. NumGdlT is the partition size T (NumGdlT in the
// plane-frame programs, NumGdlCondensati in the space frame): KTT (T x T,
// upper triangle only), KTA (T x (NumGdl - T)) and KAA ((NumGdl - T) x
// SemiBanda, banded by rows, column 1 the diagonal) are sized and zeroed by
// the caller; every routine adds to what they hold.

// Adds a 3m x 3m element stiffness (nodes in the order of NodiElemento,
// components u, v, rotation) at the element's DOFs.
void AssemblaElemento(int NumNodiElemento, const numeric::IntTable& NodiElemento,
                      const numeric::IntTable& TabellaGdl, const numeric::EngineMatrix& KElemento,
                      int NumGdlT, int SemiBanda, numeric::EngineMatrix& KTT, numeric::EngineMatrix& KTA,
                      numeric::EngineMatrix& KAA);

// Adds one coefficient (i, j) with i <= j to its block; i > j, and a coupling
// outside the band, add nothing.
void AssemblaCoefficiente(int i, int j, double valore, int NumGdlT, int SemiBanda,
                          numeric::EngineMatrix& KTT, numeric::EngineMatrix& KTA,
                          numeric::EngineMatrix& KAA);

// Adds each node's spring constants on the diagonal of its free components.
void AssemblaMolle(int NumNodi, const numeric::IntTable& TabellaGdl,
                   const numeric::EngineMatrix& CostantiMolle, int NumGdlT, int SemiBanda,
                   numeric::EngineMatrix& KTT, numeric::EngineMatrix& KTA, numeric::EngineMatrix& KAA);

// VettoreSoluzione (1..NumGdl, sized by the caller) = the nodal loads at the
// free components minus the global fixed-end forces of every loaded member
// other than "Q8". The Winkler stiffness of a loaded "W"/"WR" member uses its
// own ModuloE, as the end-force recovery does. A loaded member of a kind that
// has no fixed-end forces is a programming error (std::logic_error): the
// readers refuse unknown kinds.
void AssemblaCarichi(int ConTrattiRigidi, int NumNodi, int NumAste, const numeric::EngineMatrix& CoordX,
                     const numeric::EngineMatrix& CoordY, const numeric::EngineMatrix& AreaSezione,
                     const numeric::EngineMatrix& InerziaSezione, const numeric::EngineMatrix& ModuloE,
                     const Tabella<std::string>& TipoAsta, const numeric::IntTable& EstremiAsta,
                     const numeric::IntTable& SezioneAsta, const numeric::EngineMatrix& KWinkler,
                     const numeric::EngineMatrix& BWinkler, const numeric::EngineMatrix& TrattiRigidi,
                     const numeric::IntTable& TabellaGdl, const numeric::EngineMatrix& CarichiAste,
                     const numeric::EngineMatrix& CarichiNodali, numeric::EngineMatrix& VettoreSoluzione);

}  // namespace elements
