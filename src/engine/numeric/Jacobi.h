#pragma once

#include <ostream>

#include "engine/numeric/EngineMatrix.h"
#include "engine/numeric/Istruzioni.h"

namespace numeric {

// Generalized Jacobi eigen-solver for K phi = w2 M phi. M is a vector of
// masses (diagonal) or a full matrix; only the diagonal and upper triangle of
// K and M are read. Tolleranza 0 -> 1E-12 and MaxIterazioni 0 -> 15, written
// back. traccia: optional trace stream (null = no trace).
void Jacobi(const EngineMatrix& K, const EngineMatrix& M, int n, double& Tolleranza,
            int& MaxIterazioni, std::ostream* traccia, EngineMatrix& ModiPropri,
            EngineMatrix& Omega2);

// Jacobi with the rotations on a given instruction set, which the processor
// must have (Jacobi above uses the widest).
void Jacobi(Istruzioni istruzioni, const EngineMatrix& K, const EngineMatrix& M, int n,
            double& Tolleranza, int& MaxIterazioni, std::ostream* traccia, EngineMatrix& ModiPropri,
            EngineMatrix& Omega2);

void PreparaMatrici(const EngineMatrix& K, const EngineMatrix& M, int n, EngineMatrix& A,
                    EngineMatrix& B);
void CopiaMasseDiagonale(const EngineMatrix& M, int n, EngineMatrix& B);
void CopiaMatrice(const EngineMatrix& M, int n, EngineMatrix& B);

}  // namespace numeric
