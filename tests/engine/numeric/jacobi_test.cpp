/*
 * Tests of the Jacobi eigen-solver on small K and M. A wrapper runs it into fresh outputs,
 * captures its trace and counts sweeps by their header lines; verificaModi checks the results
 * against the eigen-equation, mass normalisation and ascending order. Cases cover one degree of
 * freedom, mode sorting, the zero-denominator rotation, full masses, reading only upper triangles,
 * written-back defaults, the sweep limit, inclusive thresholds, trace layout and refusals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/numeric/Jacobi.h"
#include "support/ErroreNumerico.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using testsupport::matrice;
using testsupport::vettore;

struct Risultato {
  EngineMatrix Omega2;
  EngineMatrix Modi;
  std::string traccia;
  int sweep = 0;  // trace lines "Procedura Jacobi - iterazione"
};

// Zero tolerance and zero sweep limit ask for the defaults, as DefaultsAreWrittenBack shows.
Risultato jacobi(const EngineMatrix& K, const EngineMatrix& M, double tolleranza = 0,
                 int maxIterazioni = 0) {
  const int n = K.rows();
  Risultato r{EngineMatrix::vector(n), EngineMatrix::matrix(n, n), "", 0};
  std::ostringstream traccia;
  numeric::Jacobi(K, M, n, tolleranza, maxIterazioni, &traccia, r.Modi, r.Omega2);
  r.traccia = traccia.str();
  const std::string riga = "Procedura Jacobi - iterazione";
  // Searching on from p + 1 counts each header once.
  for (std::size_t p = r.traccia.find(riga); p != std::string::npos; p = r.traccia.find(riga, p + 1)) {
    ++r.sweep;
  }
  return r;
}

double simmetrico(const EngineMatrix& X, int i, int j) {
  // A vector stands for a diagonal matrix; otherwise a lower entry is read through its mirror
  // above the diagonal.
  if (X.isVector()) return i == j ? X(i) : 0.0;
  return i <= j ? X(i, j) : X(j, i);
}

// K phi = w2 M phi and phi' M phi = 1 for every mode, w2 ascending; K and M
// taken from their upper triangles.
void verificaModi(const EngineMatrix& K, const EngineMatrix& M, const Risultato& r) {
  const int n = K.rows();
  for (int m = 1; m <= n; ++m) {
    if (m > 1) {
      EXPECT_LE(r.Omega2(m - 1), r.Omega2(m));
    }
    double massa = 0;
    for (int i = 1; i <= n; ++i) {
      double Kphi = 0, Mphi = 0;
      for (int j = 1; j <= n; ++j) {
        Kphi += simmetrico(K, i, j) * r.Modi(j, m);
        Mphi += simmetrico(M, i, j) * r.Modi(j, m);
      }
      EXPECT_NEAR(Kphi, r.Omega2(m) * Mphi, 1E-10) << "mode " << m << " row " << i;
      massa += r.Modi(i, m) * Mphi;
    }
    EXPECT_NEAR(1.0, massa, 1E-10) << "mode " << m;
  }
}

TEST(Jacobi, SingleDofGivesTheUnscaledModeAndNoTrace) {
  // 8 / 2 = 4, and the mode is 1 rather than 1 / sqrt(2): a single degree of freedom gets no mass
  // normalisation.
  const Risultato r = jacobi(matrice({{8}}), vettore({2}));
  EXPECT_EQ(4, r.Omega2(1));
  EXPECT_EQ(1, r.Modi(1, 1));
  EXPECT_EQ("", r.traccia);
}

TEST(Jacobi, DecoupledInputSortsTheModes) {
  // Estimates 9, 1, 1; the sort takes index 2 first, so the columns hold dof 2, then dof 3 scaled
  // by 1 / sqrt(4) = 0.5, then dof 1.
  const Risultato r = jacobi(matrice({{9, 0, 0}, {0, 1, 0}, {0, 0, 4}}), vettore({1, 1, 4}));
  EXPECT_EQ(1, r.sweep);
  EXPECT_EQ(vettore({1, 1, 9}), r.Omega2);
  EXPECT_EQ(matrice({{0, 0, 1}, {1, 0, 0}, {0, 0.5, 0}}), r.Modi);

  // Equal eigenvalues: the exchange at i = 1 carries the first 2 to position 3.
  const Risultato uguali = jacobi(matrice({{2, 0, 0}, {0, 2, 0}, {0, 0, 1}}), vettore({1, 1, 1}));
  EXPECT_EQ(vettore({1, 2, 2}), uguali.Omega2);
  EXPECT_EQ(matrice({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}), uguali.Modi);
}

TEST(Jacobi, ZeroDenominatorRotatesWithAlphaZero) {
  // With K = M, Pk, Pj and Q are all 0: gamma = -1 / 3, alpha = 0, and one sweep leaves both
  // eigenvalues at 1.
  const EngineMatrix KM = matrice({{4, 1}, {1, 3}});
  const Risultato r = jacobi(KM, KM);
  EXPECT_EQ(1, r.sweep);
  EXPECT_NEAR(1, r.Omega2(1), 1E-15);
  EXPECT_NEAR(1, r.Omega2(2), 1E-15);
  EXPECT_NEAR(0.522233, r.Modi(1, 1), 5E-7);
  EXPECT_NEAR(-0.174078, r.Modi(2, 1), 5E-7);
  EXPECT_EQ(0, r.Modi(1, 2));
  EXPECT_NEAR(0.577350, r.Modi(2, 2), 5E-7);
}

TEST(Jacobi, FullMassMatrixGivesMassNormalisedModes) {
  const EngineMatrix K = matrice({{2, -1, 0.3}, {-1, 2, -1}, {0.3, -1, 1.5}});
  const EngineMatrix M = matrice({{1, 0, 0.2}, {0, 1, 0.1}, {0.2, 0.1, 0.8}});
  verificaModi(K, M, jacobi(K, M));
}

TEST(Jacobi, OnlyUpperTrianglesAreReadAndInputsStayUnchanged) {
  const EngineMatrix K = matrice({{2, -1, 0.3}, {-1, 2, -1}, {0.3, -1, 1.5}});
  const EngineMatrix M = matrice({{1, 0, 0.2}, {0, 1, 0.1}, {0.2, 0.1, 0.8}});
  EngineMatrix Ks = K;
  EngineMatrix Ms = M;
  for (int i = 2; i <= 3; ++i)
    for (int j = 1; j < i; ++j) {
      // NaN and 1E300 below the diagonal must change nothing, since only the upper triangles are
      // read.
      Ks(i, j) = std::numeric_limits<double>::quiet_NaN();
      Ms(i, j) = 1E300;
    }
  const EngineMatrix Kcopia = Ks;
  const EngineMatrix Mcopia = Ms;
  const Risultato pulito = jacobi(K, M);
  const Risultato sporco = jacobi(Ks, Ms);
  EXPECT_EQ(pulito.Omega2, sporco.Omega2);
  EXPECT_EQ(pulito.Modi, sporco.Modi);
  // 16 doubles: the 4 by 4 storage that includes row and column 0.
  EXPECT_EQ(0, std::memcmp(Kcopia.data(), Ks.data(), sizeof(double) * 16));  // NaN != NaN
  EXPECT_EQ(Mcopia, Ms);
}

TEST(Jacobi, DefaultsAreWrittenBack) {
  double tolleranza = 0;
  int maxIterazioni = 0;
  EngineMatrix omega2 = EngineMatrix::vector(2);
  EngineMatrix modi = EngineMatrix::matrix(2, 2);
  numeric::Jacobi(matrice({{2, 1}, {1, 2}}), vettore({1, 1}), 2, tolleranza, maxIterazioni,
                  nullptr, modi, omega2);
  // Zero asked for the defaults, and they come back through the arguments.
  EXPECT_EQ(1E-12, tolleranza);
  EXPECT_EQ(15, maxIterazioni);
}

// Diagonal masses give a diagonal working mass: a problem whose couplings
// need several sweeps, stopped after MaxIterazioni + 1 without a word.
TEST(Jacobi, SweepLimitEndsSilently) {
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  for (int i = 1; i <= 6; ++i) {
    // Only the upper coupling is set; the solver reads no more.
    K(i, i) = 2 + i;
    if (i < 6) K(i, i + 1) = -1;
  }
  const EngineMatrix M = vettore({1, 2, 1, 3, 1, 2});
  EXPECT_GT(jacobi(K, M).sweep, 2);
  // A limit of 1 stops after 2 sweeps.
  const Risultato r = jacobi(K, M, 0, 1);
  EXPECT_EQ(2, r.sweep);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(std::isfinite(r.Omega2(i)));
  verificaModi(K, M, jacobi(K, M));
}

// The thresholds: a ratio equal to the sweep's threshold is rotated (the
// first eigenvalue line of the trace already shows the split), one just
// below is not; in the convergence test a ratio equal to Tolleranza^2 fails.
TEST(Jacobi, ThresholdsAreInclusive) {
  const EngineMatrix M = vettore({1, 1});
  const double soglia1 = 0.01;  // 0.01^2 is the first sweep's threshold
  auto primaRiga = [](const Risultato& r) {
    const std::string chiave = "sono:\n";
    const std::size_t p = r.traccia.find(chiave) + chiave.size();
    return r.traccia.substr(p, r.traccia.find('\n', p) - p);
  };
  const std::string nonRuotato = " 1" + std::string(12, ' ') + " 1" + std::string(12, ' ');
  // Ratio 0.01^2 / (1 * 1) = 1E-4 equals the first threshold, so the pair is rotated.
  EXPECT_NE(nonRuotato, primaRiga(jacobi(matrice({{1, soglia1}, {soglia1, 1}}), M)));
  const double sotto = std::nextafter(soglia1, 0.0);
  // One step below, no rotation: both estimates still print as 1.
  EXPECT_EQ(nonRuotato, primaRiga(jacobi(matrice({{1, sotto}, {sotto, 1}}), M)));

  const double tolleranza = 1E-3;  // coupling ratio 1E-6: below the first threshold
  // Ratio 1E-6 is skipped in sweep 1 but equals Tolleranza^2, so convergence fails and a second
  // sweep follows.
  EXPECT_LT(1, jacobi(matrice({{1, tolleranza}, {tolleranza, 1}}), M, tolleranza).sweep);
  const double appenaSotto = std::nextafter(tolleranza, 0.0);
  EXPECT_EQ(1, jacobi(matrice({{1, appenaSotto}, {appenaSotto, 1}}), M, tolleranza).sweep);
}

TEST(Jacobi, TraceLinesInPrintZones) {
  // Estimates 1 / 3 and 3 / 1; the first, 19 characters, is padded to 28, the second, 3
  // characters, to 14.
  const Risultato r = jacobi(matrice({{1, 0}, {0, 3}}), vettore({3, 1}));
  EXPECT_EQ(
      "Procedura Jacobi - iterazione 1 \n"
      "I correnti autovalori sono:\n"
      " 0,333333333333333 " + std::string(9, ' ') + " 3 " + std::string(11, ' ') + "\n\n",
      r.traccia);
}

TEST(Jacobi, MatricesNotPositiveDefiniteAreRefused) {
  struct Caso {
    const char* nome;
    EngineMatrix K, M;
  };
  const std::vector<Caso> casi = {
      {"zero mass", matrice({{2, 1}, {1, 2}}), vettore({1, 0})},
      {"negative diagonal stiffness", matrice({{2, 1}, {1, -2}}), vettore({1, 1})},
      {"zero mass in a full M", matrice({{2, 1}, {1, 2}}), matrice({{0, 0}, {0, 1}})},
      {"indefinite K found after the sweep", matrice({{1, 2}, {2, 1}}), vettore({1, 1})},
      {"indefinite K found in mid-sweep", matrice({{1, 2, 0.5}, {2, 1, 0.5}, {0.5, 0.5, 1}}),
       vettore({1, 1, 1})},
      {"indefinite M", matrice({{2, 0.1}, {0.1, 2}}), matrice({{1, 3}, {3, 1}})},
  };
  for (const Caso& c : casi) {
    const int n = c.K.rows();
    EngineMatrix omega2 = EngineMatrix::vector(n);
    EngineMatrix modi = EngineMatrix::matrix(n, n);
    double tolleranza = 0;
    int maxIterazioni = 0;
    auto e = testsupport::erroreDi([&] {
      numeric::Jacobi(c.K, c.M, n, tolleranza, maxIterazioni, nullptr, modi, omega2);
    });
    ASSERT_TRUE(e.has_value()) << c.nome;
    EXPECT_STREQ("ERRORE - le matrici non sono definite positive", e->what()) << c.nome;
    EXPECT_EQ(numeric::NumericError::Kind::Data, e->kind());
    // A refusal leaves Omega2 as it was created: results are written only after success.
    EXPECT_EQ(EngineMatrix::vector(n), omega2) << c.nome;  // no results delivered
  }
}

}  // namespace
