// Fixed-end forces of uniform member loads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TelaioPiano.h"
#include "engine/elements/Asta.h"
#include "engine/elements/SlIncAsta.h"
#include "engine/numeric/Matrix.h"

namespace {

using numeric::EngineMatrix;
using telaiotest::E;
using telaiotest::G;

// kSuolo and BSuolo are passed straight to RigidezzaAsta and SlIncAsta.
constexpr double A = 0.15, AChi = 0.125, I = 0.003125;
constexpr double kSuolo = 30000.0, BSuolo = 1.0;

// RigidezzaAsta, then SlIncAsta with what it produced, as the callers do.
struct Incastro {
  // scritto holds SlIncAsta's return value, L the length that RigidezzaAsta computed, and F the
  // six fixed-end forces.
  bool scritto = false;
  double L = 0;
  EngineMatrix F = EngineMatrix::matrix(6, 1);
};

Incastro incastro(const std::string& tipo, double x1, double y1, double x2, double y2, double px, double py,
                  double sl = 0, double tl = 0) {
  // F starts at 99 so that any row SlIncAsta leaves unwritten stands out. RigidezzaAsta takes both
  // x coordinates before both y, unlike this helper's (x1, y1, x2, y2).
  Incastro r;
  double seno = 0, coseno = 0;
  EngineMatrix T = EngineMatrix::matrix(6, 6), TT = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
  elements::RigidezzaAsta(tipo, false, x1, x2, y1, y2, A, AChi, I, kSuolo, BSuolo, sl, tl, E, G, r.L, seno, coseno, T,
                          K);
  numeric::TrasponeMat(T, TT);
  r.F.fill(99);
  r.scritto = elements::SlIncAsta(px, py, tipo, BSuolo, kSuolo, sl, tl, r.L, seno, coseno, T, TT, K, r.F);
  return r;
}

// Compares F row by row from row 1, up to as many rows as values are given.
void expectF(const EngineMatrix& F, std::initializer_list<double> atteso, double tolleranza) {
  int i = 1;
  for (double v : atteso) {
    EXPECT_NEAR(F(i, 1), v, tolleranza) << "row " << i;
    ++i;
  }
}

// With L = 6 and q = -10, the shears are -qL/2 = 30 and the end moments are ±qL²/12 = 30. On the
// vertical member (L = 4) px = 5 becomes q = -5, so the shears are 10 and the moments ±5·16/12 =
// ±20/3.
TEST(SlIncAsta, WorkedExamples) {
  // Horizontal "T", L = 6, py = -10: q = -10, p = 0.
  expectF(incastro("T", 0, 0, 6, 0, 0, -10).F, {0, 30, 30, 0, 30, -30}, 1e-12);
  // Vertical member, px = 5: p = 0, q = -5.
  expectF(incastro("T", 0, 0, 0, 4, 5, 0).F, {0, 10, 20.0 / 3, 0, 10, -20.0 / 3}, 1e-12);
}

// "P" has no end moments. "C1" leaves end 1 without a moment, and "C2" leaves end 2 without one,
// with shears of 3/8 and 5/8 of qL.
TEST(SlIncAsta, HingesAndRigidZonesByKind) {
  const double q = -10, L = 6;
  expectF(incastro("P", 0, 0, L, 0, 0, q).F, {0, -q * L / 2, 0, 0, -q * L / 2, 0}, 1e-12);
  expectF(incastro("C1", 0, 0, L, 0, 0, q).F, {0, -3.0 / 8 * q * L, 0, 0, -5.0 / 8 * q * L, q * L * L / 8}, 1e-12);
  expectF(incastro("C2", 0, 0, L, 0, 0, q).F, {0, -5.0 / 8 * q * L, -q * L * L / 8, 0, -3.0 / 8 * q * L, 0}, 1e-12);
  // Zero rigid zones: the fixed-ended member, also on a sloped member with both components.
  EXPECT_EQ(incastro("TR", 1, 2, 4, 6, 3, -7).F, incastro("T", 1, 2, 4, 6, 3, -7).F);
}

// The fixed-end forces of every kind without soil balance the load: forces
// along and across the member and the moment about the first end.
TEST(SlIncAsta, FixedEndForcesBalanceTheLoad) {
  // The member runs from (1,2) to (4,6): L = 5, cos 0.6, sin 0.8. For px = 3 and py = -7 this
  // gives p = 1.8 - 5.6 = -3.8 along the member and q = -4.2 - 2.4 = -6.6 across it.
  struct Caso {
    const char* tipo;
    double sl, tl;
  };
  const Caso casi[] = {{"T", 0, 0}, {"C1", 0, 0}, {"C2", 0, 0}, {"P", 0, 0}, {"TR", 0.5, 0.5}, {"TR", 0.4, 1.1},
                       {"TR", 1.3, 0}, {"TR", 0, 0.9}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.sl) + " " + std::to_string(c.tl));
    const double px = 3, py = -7;
    const Incastro r = incastro(c.tipo, 1, 2, 4, 6, px, py, c.sl, c.tl);
    ASSERT_TRUE(r.scritto);
    const double L = r.L, coseno = 0.6, seno = 0.8;
    const double p = px * coseno + py * seno, q = py * coseno - px * seno;
    const EngineMatrix& F = r.F;
    EXPECT_NEAR(F(1, 1) + F(4, 1), -p * L, 1e-12 * std::abs(p * L));
    EXPECT_NEAR(F(2, 1) + F(5, 1), -q * L, 1e-12 * std::abs(q * L));
    EXPECT_NEAR(F(3, 1) + F(6, 1) + L * F(5, 1), -q * L * L / 2, 1e-12 * std::abs(q * L * L));
  }
}

// Axial rows with rigid zones: the load on each zone goes straight to its own
// node, the flexible part's load splits equally.
TEST(SlIncAsta, AxialRowsWithRigidZones) {
  // a and b are the zone lengths as fractions of L. Example with sl = 2, tl = 0, p = 4, L = 5:
  // node 1 takes the zone's 8 plus half of the flexible 12, so 14 = pL(1 + 0.4)/2.
  struct Caso {
    double sl, tl;
  };
  const double p = 4, L = 5;
  for (const Caso& c : {Caso{0, 0}, Caso{0.6, 0.6}, Caso{1.2, 1.2}, Caso{0.5, 1.5}, Caso{2, 0}, Caso{0, 0.8}}) {
    SCOPED_TRACE(std::to_string(c.sl) + " " + std::to_string(c.tl));
    const double a = c.sl / L, b = c.tl / L;
    for (const char* tipo : {"TR", "WR"}) {
      const Incastro r = incastro(tipo, 0, 0, L, 0, p, 0, c.sl, c.tl);
      EXPECT_NEAR(r.F(1, 1), -p * L * (1 + a - b) / 2, 1e-12 * p * L) << tipo;
      EXPECT_NEAR(r.F(4, 1), -p * L * (1 - a + b) / 2, 1e-12 * p * L) << tipo;
      EXPECT_NEAR(r.F(1, 1) + r.F(4, 1), -p * L, 1e-12 * p * L) << tipo;
      for (int i : {2, 3, 5, 6}) EXPECT_EQ(r.F(i, 1), 0.0) << tipo << " row " << i;
      // With a = b the factor (1 + a - b) is exactly 1, so the results can be compared exactly.
      if (c.sl == c.tl) {
        // Equal zones keep the plain numbers exactly.
        EXPECT_EQ(r.F(1, 1), -p * L / 2) << tipo;
        EXPECT_EQ(r.F(4, 1), -p * L / 2) << tipo;
      }
    }
  }
}

// The tolerance is zero: every kind gives exactly -pL/2 on each axial row and 0 on the others.
TEST(SlIncAsta, AxialLoadAloneForEveryKind) {
  const double p = 4, L = 5;
  for (const char* tipo : {"T", "C1", "C2", "P", "TR", "W", "WR"}) {
    const Incastro r = incastro(tipo, 0, 0, L, 0, p, 0);
    expectF(r.F, {-p * L / 2, 0, 0, -p * L / 2, 0, 0}, 0);
  }
}

// λ = (kB/(4EI))^(1/4). At λL = 12 the two ends hardly interact, so each end approaches the
// clamped semi-infinite beam: shear -q/λ and moment magnitude q/(2λ²).
TEST(SlIncAsta, LongWinklerBeamTendsToTheSemiInfiniteBeam) {
  const double lambda = std::pow(kSuolo * BSuolo / (4 * E * I), 0.25);
  const double L = 12 / lambda, q = -10;
  const Incastro r = incastro("W", 0, 0, L, 0, 0, q);
  EXPECT_NEAR(r.F(2, 1), -q / lambda, 1e-4 * std::abs(q / lambda));
  EXPECT_NEAR(r.F(3, 1), -q / (2 * lambda * lambda), 1e-4 * std::abs(q / (2 * lambda * lambda)));
  EXPECT_NEAR(r.F(5, 1), -q / lambda, 1e-4 * std::abs(q / lambda));
  EXPECT_NEAR(r.F(6, 1), q / (2 * lambda * lambda), 1e-4 * std::abs(q / (2 * lambda * lambda)));
}

// For these kinds, including the empty string, SlIncAsta returns false and leaves all of F at 99.
TEST(SlIncAsta, KindsWithoutFixedEndForcesLeaveFUntouched) {
  for (const char* tipo : {"Q8", "t", "tr", "w", ""}) {
    EngineMatrix T = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6), F = EngineMatrix::matrix(6, 1);
    F.fill(99);
    const EngineMatrix F0 = F;
    EXPECT_FALSE(elements::SlIncAsta(0, -10, tipo, BSuolo, kSuolo, 0, 0, 6, 0, 1, T, T, K, F)) << tipo;
    EXPECT_EQ(F, F0) << tipo;
  }
}

}  // namespace
