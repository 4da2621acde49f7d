#pragma once

#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Natural modes of a structure by the generalized Jacobi solver (default
// tolerance and sweep limit, no trace). Both analyses assume the mode checks
// of CasoModale.h have passed (1 <= NumModi <= order, masses positive) and
// write into outputs sized by the caller:
//   Omega2 (vector, n)          eigenvalues w2, ascending
//   ModiPropri (n x n)          one mode per column, unit generalized mass
//                               (a problem of order 1 gives mode 1 unscaled)
//   Periodi (vector, NumModi)   T = 6.28318530717958 / sqrt(w2), s
//   Partecipazione (NumModi)    participation factor
//   MassaGeneralizzata (NumModi) phi' M phi
// A stiffness or mass that is not positive definite stops in Jacobi
// (numeric::NumericError "ERRORE - le matrici non sono definite positive").

// Plane frame condensed onto its floor-link DOFs: K is the condensed KTT
// (n x n, unfactored). Only its diagonal and upper triangle are read, so the
// copy of KTT taken after TriangK2 Modo 1, whose lower triangle is stale,
// serves as it is. MasseCalcolo (vector, n) is the lumped mass of each DOF
// (see masseCalcolo). MassaPhi (n x NumModi): (DOF j, mode i) = m(j) phi(j, i).
void AnalisiModalePiana(const numeric::EngineMatrix& K, const numeric::EngineMatrix& MasseCalcolo, int n,
                        int NumModi, numeric::EngineMatrix& Omega2, numeric::EngineMatrix& ModiPropri,
                        numeric::EngineMatrix& Periodi, numeric::EngineMatrix& Partecipazione,
                        numeric::EngineMatrix& MassaPhi, numeric::EngineMatrix& MassaGeneralizzata);

// Space frame on rigid floors, 3 NumImpalcati DOFs ordered u of storeys
// 1..N, then v of storeys 1..N, then the rotations. MatriceSpaziale: the
// storey stiffness (diagonal and upper triangle read); MatriceMasseSpaziale:
// the full symmetric storey mass matrix in the same order. The seismic
// direction AngoloSisma (degrees from x) gives the influence vector r: cos on
// the u rows, sin on the v rows, 0 on the rotations. Partecipazione(i) =
// phi' M r / phi' M phi; MPhi (3N x NumModi): column i = phi_i' M.
void AnalisiModaleSpaziale(const numeric::EngineMatrix& MatriceSpaziale,
                           const numeric::EngineMatrix& MatriceMasseSpaziale, int NumImpalcati, int NumModi,
                           double AngoloSisma, numeric::EngineMatrix& Omega2, numeric::EngineMatrix& ModiPropri,
                           numeric::EngineMatrix& Periodi, numeric::EngineMatrix& Partecipazione,
                           numeric::EngineMatrix& MPhi, numeric::EngineMatrix& MassaGeneralizzata);

}  // namespace elements
