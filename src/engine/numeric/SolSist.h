#pragma once

#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/numeric/Istruzioni.h"

namespace numeric {

// Dense LU with partial pivoting: Triang factors A in place, Risolve solves
// for one right-hand side B (overwritten by the solution).
void Triang(EngineMatrix& A, IntTable& IPVT);
void Risolve(const EngineMatrix& A, EngineMatrix& B, const IntTable& IPVT);

// Static condensation onto a banded block. Modo 1: condensation only; Modo 2:
// factorisation of the condensed KTT only; any other value: both.
// DiagonaleOriginale: the condensation phase fills it with the diagonals of
// KTT (1..NT) and KAA (NT+1..NT+NA) before eliminating; the factorisation
// phase reads it for the relative singularity test (an empty vector given to
// a Modo 2 call is filled from the KTT diagonal at its start). A driver keeps
// it from the Modo 1 call to the Modo 2 call.
void TriangK2(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda, int Modo,
              std::vector<double>& DiagonaleOriginale);
// TriangK2 on a given instruction set, which the processor must have
// (TriangK2 above uses the widest).
void TriangK2(Istruzioni istruzioni, EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda,
              int Modo, std::vector<double>& DiagonaleOriginale);

// Modo 0: full solve; Modo 1: reduction of the loads; Modo 2: recovery of the
// A displacements from given T displacements; other values do nothing.
void RisolveK2(const EngineMatrix& KTT, const EngineMatrix& KTA, const EngineMatrix& KAA,
               int SemiBanda, int Modo, EngineMatrix& B);

}  // namespace numeric
