#pragma once

#include <cstdint>

#include "engine/numeric/EngineMatrix.h"

namespace testsupport {

// A random symmetric positive definite stiffness system stored as the engine
// assembles it: T degrees of freedom 1..NT, A degrees of freedom NT+1..NT+NA.
struct SistemaBandato {
  int NT = 0;
  int NA = 0;
  int SemiBanda = 1;
  numeric::EngineMatrix KTT;      // NT x NT, upper triangle (lower triangle left 0)
  numeric::EngineMatrix KTA;      // NT x NA
  numeric::EngineMatrix KAA;      // NA x SemiBanda, banded by rows, column 1 the diagonal
  numeric::EngineMatrix Carichi;  // vector of NT + NA loads
};

// Couplings uniform in [-1, 1] between every pair that the layout can hold (A
// pairs closer than SemiBanda), each kept with probability `densita` (the
// others exactly 0); each diagonal exceeds the sum of its row's couplings by
// 0.5 to 1.5, so the matrix is diagonally dominant and positive definite. The
// same arguments give the same system on every machine.
SistemaBandato GeneraSistemaBandato(int NT, int NA, int SemiBanda, std::uint32_t seme,
                                    double densita = 1.0);

// The whole symmetric matrix, (NT + NA) x (NT + NA), for reference solves.
numeric::EngineMatrix MatriceDensa(const SistemaBandato& s);

}  // namespace testsupport
