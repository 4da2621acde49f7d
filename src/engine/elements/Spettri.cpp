/*
 * Evaluates design-spectrum ordinates: formaSpettro maps ParametriSpettro into one set of formula
 * constants by kind, so OrdinataSpettro applies a single piecewise formula; OrdinataSpettroTR
 * instead interpolates the table of pairs.
 */
#include "engine/elements/Spettri.h"

#include <cmath>

namespace elements {

using numeric::EngineMatrix;

namespace {

// The constants of the formula of one spectrum.
struct FormaSpettro {
  double alfa, q, S, beta0, eta, TB, TC, TD, k1, k2, Rmin;
};

FormaSpettro formaSpettro(const EngineMatrix& P) {
  if (P(1) == 4) return {(P(2) - 2) / 100, 1, 1, P(3) * P(4) * P(5), 1, 0, 0.8, 100, 0.6666667, 1, 0};
  double eta = 1;
  if (P(1) == 2) {
    // With 5 % damping eta = 1; with 20 %, sqrt(7/22) is about 0.56, raised to 0.7.
    eta = std::sqrt(7 / (2 + P(12)));
    if (eta < 0.7) eta = 0.7;
  }
  return {P(2), P(3), P(4), P(5), eta, P(6), P(7), P(8), P(9), P(10), P(11)};
}

}  // namespace

double OrdinataSpettro(double T, const EngineMatrix& ParametriSpettro) {
  const FormaSpettro f = formaSpettro(ParametriSpettro);
  const double A = f.alfa * f.S * f.eta * f.beta0 / f.q;
  // At T = 0 this gives alfa S and at T = TB it reaches A. For kind 4, TB = 0, so this branch is
  // never taken when T >= 0.
  if (T < f.TB) return f.alfa * f.S * (1 + (T / f.TB) * (f.eta * f.beta0 / f.q - 1));
  if (T < f.TC) return A;
  double ordinata;
  if (T < f.TD)
    ordinata = A * std::pow(f.TC / T, f.k1);
  else
    ordinata = A * std::pow(f.TC / f.TD, f.k1) * std::pow(f.TD / T, f.k2);
  const double minimo = f.alfa * f.Rmin;
  return ordinata < minimo ? minimo : ordinata;
}

double OrdinataSpettroTR(double T, int NumeroCoppie, const EngineMatrix& PeriodiTR, const EngineMatrix& OrdinateTR) {
  // With periods 0.5, 1.0 and ordinates 0.3, 0.2: T = 0.75 gives 0.25, and T = 0.2 extends the
  // first segment to 0.36.
  for (int i = 2; i <= NumeroCoppie; ++i) {
    if (T < PeriodiTR(i)) {
      return OrdinateTR(i - 1) +
             (T - PeriodiTR(i - 1)) * (OrdinateTR(i) - OrdinateTR(i - 1)) / (PeriodiTR(i) - PeriodiTR(i - 1));
    }
  }
  return OrdinateTR(NumeroCoppie);
}

}  // namespace elements
