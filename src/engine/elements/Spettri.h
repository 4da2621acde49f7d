#pragma once

#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Design response spectra. A spectrum is held in ParametriSpettro (vector
// 1..12) and, for kind 1, in the pairs PeriodiTR / OrdinateTR (vectors
// 1..number of pairs, periods ascending); the spectrum record's reader fills
// them. Entries by kind (entries a kind does not use keep earlier values):
//   entry  kind 1           kind 2           kind 3               kind 4
//   1      1                2                3                    4
//   2      number of pairs  alfa             alfa                 seismicity grade S
//   3                       q                q                    epsilon
//   4                       S                S of the soil class  beta
//   5                       beta0            2.5                  I
//   6                       TB (s)           TB of the soil
//   7                       TC (s)           TC of the soil
//   8                       TD (s)           3
//   9                       k1               0.6666667
//   10                      k2               1.666667
//   11                      Rmin             0.2
//   12                      damping (%)      soil class 1 A, 2 B, 3 C
// Ordinates are fractions of g; periods in s.
inline constexpr int kNumParametriSpettro = 12;

// Ordinate of period T for kinds 2, 3 and 4 (never asked for kind 1). With
// A = alfa S eta beta0 / q: below TB the line from alfa S up to A, the plateau
// A up to TC, then A (TC/T)^k1 up to TD and A (TC/TD)^k1 (TD/T)^k2 beyond,
// both raised to alfa Rmin when smaller. Kind 2: eta = sqrt(7 / (2 + damping))
// raised to 0.7 when smaller, no upper cap; kind 3: eta = 1; kind 4 (DM 1986):
// alfa = (S - 2) / 100, beta0 = epsilon beta I, q = S = eta = 1, TB = 0,
// TC = 0.8, TD = 100, k1 = 0.6666667, k2 = 1, Rmin = 0.
double OrdinataSpettro(double T, const numeric::EngineMatrix& ParametriSpettro);

// Ordinate of period T for kind 1: linear between the two pairs around T, on
// the first segment's extension below the first period, the last ordinate at
// or beyond the last period (and for a single pair). NumeroCoppie is entry 2
// of ParametriSpettro.
double OrdinataSpettroTR(double T, int NumeroCoppie, const numeric::EngineMatrix& PeriodiTR,
                         const numeric::EngineMatrix& OrdinateTR);

}  // namespace elements
