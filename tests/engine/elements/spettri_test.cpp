// Spectral ordinates of the four spectrum kinds.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/elements/Spettri.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using testsupport::vettore;

// ParametriSpettro with entries 1.. as given, the rest 0.
EngineMatrix parametri(std::initializer_list<double> valori) {
  EngineMatrix p = EngineMatrix::vector(elements::kNumParametriSpettro);
  int i = 0;
  // Pre-increment puts the first value at index 1, matching the 1-based reads p(4), p(6) and p(7)
  // made by the tests below.
  for (double v : valori) p(++i) = v;
  return p;
}

// Kind 2: alfa 0.25, q 2, S 1.2, beta0 2.5, TB 0.15, TC 0.6, TD 2, k1 0.8,
// k2 1.5, Rmin 0.2 and the given damping.
EngineMatrix ec8(double smorzamento, double Rmin = 0.2) {
  // Slot order is kind, alfa, q, S, beta0, TB, TC, TD, k1, k2, Rmin, damping; the tests read p(4)
  // as S, p(6) as TB and p(7) as TC.
  return parametri({2, 0.25, 2, 1.2, 2.5, 0.15, 0.6, 2, 0.8, 1.5, Rmin, smorzamento});
}

// Kind 3 with alfa 0.35, q 1 and the fixed values of the soil class.
EngineMatrix ec8Progetto(int classe) {
  // Index 0 is padding so that classe 1 to 3 indexes the arrays directly; the twelfth slot carries
  // the class where kind 2 carries the damping, and TD 3, k1 2/3 and k2 5/3 are shared by all
  // classes.
  const double S[] = {0, 1, 1, 0.9}, TB[] = {0, 0.1, 0.15, 0.2}, TC[] = {0, 0.4, 0.6, 0.8};
  return parametri({3, 0.35, 1, S[classe], 2.5, TB[classe], TC[classe], 3, 0.6666667, 1.666667, 0.2,
                    static_cast<double>(classe)});
}

TEST(OrdinataSpettro, Tabella) {
  const double piattoEc8 = 0.25 * 1.2 * 2.5 / 2;  // A with eta = 1
  // The cases imply eta = sqrt(7 / (2 + damping)): 5 % gives 1, 10 % gives sqrt(7/12), and 2 %
  // gives sqrt(7/4) ≈ 1.32, kept as is. 20 % gives sqrt(7/22) ≈ 0.56, which is raised to 0.7.
  const double A10 = 0.25 * 1.2 * std::sqrt(7.0 / 12) * 2.5 / 2;
  // The kind 4 cases expect (slot 2 − 2) / 100 times slots 3 to 5. {9, 1, 1, 1} gives 0.07 up to
  // 0.8 s and 0.07 × 0.5^(2/3) at 1.6 s, while {12, 1.2, 2, 1.4} gives 0.1 × 1.2 × 2 × 1.4.
  const double kind4 = 0.07;
  const struct {
    const char* caso;
    EngineMatrix p;
    double T;
    double atteso;
  } casi[] = {
      {"damping 5 %: eta 1", ec8(5), 0.3, piattoEc8},
      {"damping 10 %: eta sqrt(7/12)", ec8(10), 0.3, A10},
      {"damping 20 %: eta raised to 0.7", ec8(20), 0.3, 0.25 * 1.2 * 0.7 * 2.5 / 2},
      {"damping 2 %: eta above 1, no cap", ec8(2), 0.3, 0.25 * 1.2 * std::sqrt(7.0 / 4) * 2.5 / 2},
      {"rising branch with eta", ec8(10), 0.05,
       0.25 * 1.2 * (1 + (0.05 / 0.15) * (std::sqrt(7.0 / 12) * 2.5 / 2 - 1))},
      {"T = 0: alfa S", ec8(10), 0, 0.25 * 1.2},
      {"descending branch", ec8(10), 1.2, A10 * std::pow(0.5, 0.8)},
      {"beyond TD", ec8(10, 0.1), 4, A10 * std::pow(0.3, 0.8) * std::pow(0.5, 1.5)},
      {"alfa Rmin floor beyond TD", ec8(5, 0.2), 30, 0.25 * 0.2},
      {"no floor below TC", ec8(5, 10), 0.3, piattoEc8},
      {"no floor below TB", ec8(5, 10), 0, 0.25 * 1.2},
      {"floor from TC on", ec8(5, 10), 0.6, 2.5},
      {"DM 1986 at 0", parametri({4, 9, 1, 1, 1}), 0, kind4},
      {"DM 1986 at 0.8", parametri({4, 9, 1, 1, 1}), 0.8, kind4},
      {"DM 1986 at 1.6", parametri({4, 9, 1, 1, 1}), 1.6, kind4 * std::pow(0.5, 0.6666667)},
      {"DM 1986 epsilon beta I", parametri({4, 12, 1.2, 2, 1.4}), 0.5, 0.1 * 1.2 * 2 * 1.4},
  };
  // With Rmin 10 the floor alfa × Rmin = 2.5 outweighs the 0.375 plateau, yet the cases show it
  // applies only from TC on. An absolute 1e-15 on values below 3 leaves room for only a few
  // roundings.
  for (const auto& c : casi) EXPECT_NEAR(elements::OrdinataSpettro(c.T, c.p), c.atteso, 1e-15) << c.caso;
}

TEST(OrdinataSpettro, LimitiDeiTratti) {
  // Both sides of TB and of TC meet.
  for (int classe = 1; classe <= 3; ++classe) {
    const EngineMatrix p = ec8Progetto(classe);
    // With q 1 the rising branch at T = TB gives alfa S (1 + 1 × (2.5 − 1)) = 0.35 × S × 2.5,
    // which is the plateau value.
    const double TB = p(6), TC = p(7), A = elements::OrdinataSpettro(TB, p);
    EXPECT_DOUBLE_EQ(A, 0.35 * p(4) * 2.5);
    // One ulp below TB still takes the rising branch, which must meet the plateau within 1e-15;
    // the same holds below TC for the descending side.
    EXPECT_NEAR(elements::OrdinataSpettro(std::nextafter(TB, 0.0), p), A, 1e-15);
    EXPECT_EQ(elements::OrdinataSpettro(TC, p), A);  // (TC / T)^k1 = 1
    EXPECT_NEAR(elements::OrdinataSpettro(std::nextafter(TC, 0.0), p), A, 1e-15);
  }
}

TEST(OrdinataSpettro, ClassiDiSuoloInOgniTratto) {
  for (int classe = 1; classe <= 3; ++classe) {
    const EngineMatrix p = ec8Progetto(classe);
    const double alfa = 0.35, q = 1, S = p(4), TB = p(6), TC = p(7), TD = 3;
    // At T = 20 for class 1 the descending value is about 0.875 × (0.4/3)^(2/3) × (3/20)^(5/3) ≈
    // 0.0097, below the floor alfa × 0.2 = 0.07.
    const double A = alfa * S * 2.5 / q;
    const struct {
      double T;
      double atteso;
    } casi[] = {
        {TB / 2, alfa * S * (1 + 0.5 * (2.5 / q - 1))},
        {(TB + TC) / 2, A},
        {2, A * std::pow(TC / 2, 0.6666667)},
        {4, A * std::pow(TC / TD, 0.6666667) * std::pow(TD / 4.0, 1.666667)},
        {20, alfa * 0.2},  // below the floor
    };
    for (const auto& c : casi)
      EXPECT_NEAR(elements::OrdinataSpettro(c.T, p), c.atteso, 1e-15) << "class " << classe << ", T " << c.T;
  }
}

TEST(OrdinataSpettroTR, Interpolazione) {
  const EngineMatrix T2 = vettore({0.1, 0.5}), R2 = vettore({0.2, 0.5});
  const EngineMatrix T1 = vettore({0.4}), R1 = vettore({0.3});
  const EngineMatrix T3 = vettore({0.1, 0.5, 1.0}), R3 = vettore({0.2, 0.5, 0.3});
  const struct {
    const EngineMatrix& periodi;
    const EngineMatrix& ordinate;
    double T;
    double atteso;
  } casi[] = {
      {T1, R1, 0.01, 0.3},   {T1, R1, 0.4, 0.3},   {T1, R1, 5, 0.3},
      {T2, R2, 0.3, 0.35},   {T2, R2, 0.05, 0.1625}, {T2, R2, 2, 0.5},
      {T2, R2, 0.1, 0.2},    {T2, R2, 0.5, 0.5},   {T3, R3, 0.75, 0.4},
      {T3, R3, 0.5, 0.5},    {T3, R3, 1.0, 0.3},
  };
  for (const auto& c : casi)
    EXPECT_NEAR(elements::OrdinataSpettroTR(c.T, c.periodi.size(), c.periodi, c.ordinate), c.atteso, 1e-15)
        << c.periodi.size() << " pairs, T " << c.T;
}

}  // namespace
