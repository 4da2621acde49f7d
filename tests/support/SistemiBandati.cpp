/*
 * Builds a reproducible random symmetric system split into a dense T block, a T-A coupling block
 * and a banded A block, and expands it into one full matrix for reference solves.
 * GeneraSistemaBandato first draws every off-diagonal coupling, adding each one's absolute value
 * to the row sums of both of its degrees of freedom. It then sets every diagonal above its row's
 * sum, and draws the loads last. MatriceDensa copies each stored entry into both triangles. The
 * seed fixes the values only through the order of the draws, so reordering any loop changes every
 * generated system.
 */
#include "support/SistemiBandati.h"

#include <cmath>
#include <random>
#include <vector>

namespace testsupport {

namespace {

// std::mt19937 is fully specified, unlike the standard distributions, so the
// values are derived from its raw output.
class Casuale {
 public:
  explicit Casuale(std::uint32_t seme) : gen_(seme) {}
  // Dividing by the largest output of mt19937 makes both ends reachable: 0 maps to 0.0 and the
  // maximum maps to 1.0.
  double uniforme() { return static_cast<double>(gen_()) / 4294967295.0; }  // [0, 1]
  double accoppiamento(double densita) {
    const double x = 2.0 * uniforme() - 1.0;
    // Both draws always happen, so a seed gives the same sequence of x for any densita; a lower
    // densita only zeroes more of them.
    return uniforme() < densita ? x : 0.0;
  }

 private:
  std::mt19937 gen_;
};

}  // namespace

SistemaBandato GeneraSistemaBandato(int NT, int NA, int SemiBanda, std::uint32_t seme,
                                    double densita) {
  using numeric::EngineMatrix;
  SistemaBandato s;
  s.NT = NT;
  s.NA = NA;
  s.SemiBanda = SemiBanda;
  s.KTT = EngineMatrix::matrix(NT, NT);
  s.KTA = EngineMatrix::matrix(NT, NA);
  s.KAA = EngineMatrix::matrix(NA, SemiBanda);
  s.Carichi = EngineMatrix::vector(NT + NA);

  Casuale caso(seme);
  // Indexed by global degree of freedom, 1..NT+NA, with slot 0 unused; A degree k sits at NT + k.
  std::vector<double> somma(static_cast<std::size_t>(NT) + NA + 1, 0.0);
  for (int i = 1; i <= NT; ++i) {
    for (int j = i + 1; j <= NT; ++j) {
      const double x = caso.accoppiamento(densita);
      s.KTT(i, j) = x;
      somma[i] += std::fabs(x);
      somma[j] += std::fabs(x);
    }
    for (int k = 1; k <= NA; ++k) {
      const double x = caso.accoppiamento(densita);
      s.KTA(i, k) = x;
      somma[i] += std::fabs(x);
      somma[NT + k] += std::fabs(x);
    }
  }
  for (int k = 1; k <= NA; ++k) {
    // Column d couples A degree k with k+d-1, and column 1 (the diagonal) is set later; with NA =
    // 3 and SemiBanda = 3, k = 2 takes only d = 2, because d = 3 would reach degree 4.
    for (int d = 2; d <= SemiBanda && k + d - 1 <= NA; ++d) {
      const double x = caso.accoppiamento(densita);
      s.KAA(k, d) = x;
      somma[NT + k] += std::fabs(x);
      somma[NT + k + d - 1] += std::fabs(x);
    }
  }
  // The diagonal is its row sum plus 0.5 to 1.5, so every row is strictly dominant.
  for (int i = 1; i <= NT; ++i) s.KTT(i, i) = somma[i] + 0.5 + caso.uniforme();
  for (int k = 1; k <= NA; ++k) s.KAA(k, 1) = somma[NT + k] + 0.5 + caso.uniforme();
  for (int i = 1; i <= NT + NA; ++i) s.Carichi(i) = 2.0 * caso.uniforme() - 1.0;
  return s;
}

numeric::EngineMatrix MatriceDensa(const SistemaBandato& s) {
  const int n = s.NT + s.NA;
  numeric::EngineMatrix K = numeric::EngineMatrix::matrix(n, n);
  auto poni = [&K](int i, int j, double x) {
    K(i, j) = x;
    K(j, i) = x;
  };
  for (int i = 1; i <= s.NT; ++i) {
    // j starts at i, so only the upper triangle of KTT is read, diagonal included.
    for (int j = i; j <= s.NT; ++j) poni(i, j, s.KTT(i, j));
    for (int k = 1; k <= s.NA; ++k) poni(i, s.NT + k, s.KTA(i, k));
  }
  for (int k = 1; k <= s.NA; ++k) {
    // Band entry (k, d) lands at global (NT+k, NT+k+d-1); for d = 1 both writes hit the same
    // diagonal cell.
    for (int d = 1; d <= s.SemiBanda && k + d - 1 <= s.NA; ++d)
      poni(s.NT + k, s.NT + k + d - 1, s.KAA(k, d));
  }
  return K;
}

}  // namespace testsupport
