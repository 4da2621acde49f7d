// The eigen-solver against the straightforward form of the same method: one
// rotation after the other on full row-major A, B and X, every new value
// tested as it is made. The eigenvalues, the modes, the trace and the refusals
// must be the same, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatoNumeri.h"
#include "engine/numeric/Ausiliari.h"
#include "engine/numeric/Jacobi.h"
#include "engine/numeric/NumericError.h"
#include "support/IstruzioniProva.h"
#include "support/MatriciProva.h"
#include "support/SistemiBandati.h"

namespace {

using numeric::EngineMatrix;

// Every refusal raises this one Data error, with the text the engine's refusals carry, so the
// error strings compared below can match.
[[noreturn]] void nonDefinitePositive() {
  throw numeric::NumericError("ERRORE - le matrici non sono definite positive", numeric::NumericError::Kind::Data);
}

// Coupling ratio of entry (j, k), read above the diagonal: for A = [[4, 1], [1, 4]] it is 1 / 16 =
// 0.0625. A NaN entry gives NaN, which fails every comparison made with it below.
double rapporto(const EngineMatrix& X, int j, int k) { return (X(j, k) * X(j, k)) / (X(j, j) * X(k, k)); }

// Both old values are saved first, so each new value comes from the pair as it stood before the
// rotation; false when either result is infinite or NaN.
bool ruota(double& vj, double& vk, double alpha, double gamma) {
  const double j = vj;
  const double k = vk;
  vj = j + gamma * k;
  vk = k + alpha * j;
  return std::isfinite(vj) && std::isfinite(vk);
}

// The three loops rotate, in the upper triangle, the entries above row j, those right of column k,
// and those between j and k, where row j pairs with column k. X(k, k) is saved because it is
// overwritten before X(j, j) needs it, and X(j, k) then becomes exactly 0. With each call before
// && finiti, every entry is rotated even after a non-finite one.
bool ruotaTriangolo(EngineMatrix& X, int n, int j, int k, double alpha, double gamma) {
  bool finiti = true;
  for (int i = 1; i <= j - 1; ++i) finiti = ruota(X(i, j), X(i, k), alpha, gamma) && finiti;
  for (int i = k + 1; i <= n; ++i) finiti = ruota(X(j, i), X(k, i), alpha, gamma) && finiti;
  for (int i = j + 1; i <= k - 1; ++i) finiti = ruota(X(j, i), X(i, k), alpha, gamma) && finiti;
  const double xkk = X(k, k);
  X(k, k) = xkk + 2 * alpha * X(j, k) + alpha * alpha * X(j, j);
  X(j, j) = X(j, j) + 2 * gamma * X(j, k) + gamma * gamma * xkk;
  X(j, k) = 0.0;
  return finiti && std::isfinite(X(k, k)) && std::isfinite(X(j, j));
}

void jacobiRiferimento(const EngineMatrix& K, const EngineMatrix& M, int n, std::ostream& traccia,
                       EngineMatrix& ModiPropri, EngineMatrix& Omega2) {
  // The same values the engine writes back as its defaults in the Jacobi tests.
  const double Tolleranza = 1E-12;
  const int MaxIterazioni = 15;
  EngineMatrix A = EngineMatrix::matrix(n, n), B = EngineMatrix::matrix(n, n), X = EngineMatrix::matrix(n, n);
  std::vector<double> D(n + 1), L(n + 1);
  numeric::PreparaMatrici(K, M, n, A, B);
  // L holds this sweep's eigenvalue estimates, D the previous sweep's; both start as the ratio of
  // the diagonals.
  for (int i = 1; i <= n; ++i) L[i] = D[i] = A(i, i) / B(i, i);
  for (int i = 1; i <= n; ++i) X(i, i) = 1.0;
  // One degree of freedom: no sweep and no trace, and the mode stays 1, not divided by the square
  // root of the mass.
  if (n == 1) {
    Omega2(1) = L[1];
    ModiPropri(1, 1) = 1.0;
    return;
  }
  int s = 0;
  bool convergenza = false;
  do {
    ++s;
    traccia << "Procedura Jacobi - iterazione" << base::FormatoLibero(s) << '\n';
    // The rotation threshold shrinks each sweep: 1E-4 in sweep 1, 1E-8 in sweep 2.
    const double soglia = std::pow(0.01, 2.0 * s);
    for (int j = 1; j <= n - 1; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        // Checked before every pair, so a diagonal that turns non-positive or NaN in mid-sweep
        // refuses at once.
        if (!(A(j, j) > 0 && A(k, k) > 0 && B(j, j) > 0 && B(k, k) > 0)) nonDefinitePositive();
        // A pair is rotated when either ratio reaches the threshold, equality included; a NaN
        // ratio never reaches it.
        if (!(rapporto(A, j, k) >= soglia || rapporto(B, j, k) >= soglia)) continue;
        const double Pk = A(k, k) * B(j, k) - B(k, k) * A(j, k);
        const double Pj = A(j, j) * B(j, k) - B(j, j) * A(j, k);
        const double Q = A(j, j) * B(k, k) - A(k, k) * B(j, j);
        const double discriminante = Pj * Pk + Q * Q / 4;
        if (discriminante < 0) nonDefinitePositive();
        const double r = std::sqrt(discriminante);
        const double d1 = Q / 2 + r;
        const double d2 = Q / 2 - r;
        // The root of larger magnitude, d1 on a tie.
        const double denominatore = std::fabs(d2) > std::fabs(d1) ? d2 : d1;
        double alpha = 0.0, gamma = 0.0;
        // Only when both roots are 0, as for K = M = [[4, 1], [1, 3]]: Pk, Pj and Q are all 0, so
        // alpha stays 0 and gamma = -1 / 3.
        if (denominatore == 0) {
          gamma = -A(j, k) / A(k, k);
        } else {
          alpha = Pk / denominatore;
          gamma = -Pj / denominatore;
        }
        bool finiti = ruotaTriangolo(A, n, j, k, alpha, gamma);
        finiti = ruotaTriangolo(B, n, j, k, alpha, gamma) && finiti;
        for (int i = 1; i <= n; ++i) finiti = ruota(X(i, j), X(i, k), alpha, gamma) && finiti;
        // The refusal comes only after A, B and X have all been rotated for this pair.
        if (!finiti) nonDefinitePositive();
      }
    }
    for (int i = 1; i <= n; ++i) {
      if (!(A(i, i) > 0 && B(i, i) > 0)) nonDefinitePositive();
      L[i] = A(i, i) / B(i, i);
    }
    std::string riga;
    for (int i = 1; i <= n; ++i) {
      riga += base::FormatoLibero(L[i]);
      // Pads each value to the next multiple of 14 characters: a 19-character value gets 9 spaces,
      // a 14-character one none.
      riga.append((14 - riga.size() % 14) % 14, ' ');
    }
    traccia << "I correnti autovalori sono:\n" << riga << "\n\n";
    // Converged only when every estimate moved by at most Tolleranza times the previous one and
    // every ratio of A and B is below Tolleranza squared.
    convergenza = true;
    for (int i = 1; i <= n && convergenza; ++i)
      if (std::fabs(L[i] - D[i]) > Tolleranza * D[i]) convergenza = false;
    for (int j = 1; j <= n - 1 && convergenza; ++j)
      for (int k = j + 1; k <= n && convergenza; ++k)
        if (rapporto(A, j, k) >= Tolleranza * Tolleranza || rapporto(B, j, k) >= Tolleranza * Tolleranza)
          convergenza = false;
    if (!convergenza) D = L;
  } while (!(s > MaxIterazioni || convergenza));
  for (int j = 1; j <= n; ++j) {
    // Dividing each mode by the square root of its working mass diagonal makes the mode's
    // generalised mass 1.
    const double radice = std::sqrt(B(j, j));
    for (int i = 1; i <= n; ++i) X(i, j) = X(i, j) / radice;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) ModiPropri(i, j) = X(i, j);
  for (int i = 1; i <= n; ++i) Omega2(i) = L[i];
  // Selection sort ascending by Omega2, carrying whole mode columns along; with strict < the first
  // of equal minima is chosen.
  for (int i = 1; i <= n - 1; ++i) {
    int m = i;
    for (int k = i + 1; k <= n; ++k)
      if (Omega2(k) < Omega2(m)) m = k;
    if (m != i) {
      numeric::Scambia(Omega2(i), Omega2(m));
      for (int r = 1; r <= n; ++r) numeric::Scambia(ModiPropri(r, i), ModiPropri(r, m));
    }
  }
}

struct Esito {
  EngineMatrix Omega2, Modi;
  std::string traccia;
  std::optional<std::string> errore;
};

// Runs a solver into fresh outputs and keeps whatever trace was written before a refusal; only
// NumericError is caught.
template <class Solutore>
Esito risolvi(const EngineMatrix& K, const EngineMatrix& M, Solutore solutore) {
  const int n = K.rows();
  Esito e{EngineMatrix::vector(n), EngineMatrix::matrix(n, n), "", std::nullopt};
  std::ostringstream traccia;
  try {
    solutore(K, M, n, traccia, e.Modi, e.Omega2);
  } catch (const numeric::NumericError& x) {
    e.errore = x.what();
  }
  e.traccia = traccia.str();
  return e;
}

// The solver as the engine calls it, then on every instruction set this
// processor has: each the same as the reference, bit for bit.
void confronta(const EngineMatrix& K, const EngineMatrix& M, const std::string& caso) {
  const Esito atteso = risolvi(K, M, jacobiRiferimento);
  // The entry with no name and no set is the engine's ordinary call.
  std::vector<std::pair<std::string, std::optional<numeric::Istruzioni>>> insiemi = {{"", std::nullopt}};
  for (const auto& [nome, istruzioni] : testsupport::IstruzioniDisponibili())
    insiemi.emplace_back(" (" + nome + ")", istruzioni);
  for (const auto& [nome, insieme] : insiemi) {
    const Esito ottenuto = risolvi(K, M, [set = insieme](const EngineMatrix& k, const EngineMatrix& m, int n,
                                                         std::ostream& t, EngineMatrix& modi, EngineMatrix& omega2) {
      double tolleranza = 0;
      int maxIterazioni = 0;
      if (set)
        numeric::Jacobi(*set, k, m, n, tolleranza, maxIterazioni, &t, modi, omega2);
      else
        numeric::Jacobi(k, m, n, tolleranza, maxIterazioni, &t, modi, omega2);
    });
    EXPECT_EQ(atteso.errore, ottenuto.errore) << caso << nome;
    EXPECT_EQ(atteso.traccia, ottenuto.traccia) << caso << nome;
    EXPECT_TRUE(testsupport::stessiBit(atteso.Omega2, ottenuto.Omega2)) << caso << nome;
    EXPECT_TRUE(testsupport::stessiBit(atteso.Modi, ottenuto.Modi)) << caso << nome;
  }
}

EngineMatrix densa(int n, std::uint32_t seme, double densita, double accoppiamento = 1.0) {
  EngineMatrix A = testsupport::MatriceDensa(testsupport::GeneraSistemaBandato(0, n, n, seme, densita));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i != j) A(i, j) *= accoppiamento;
  return A;
}

EngineMatrix masse(int n) {
  EngineMatrix m = EngineMatrix::vector(n);
  // Diagonal masses cycling with i % 5: 1.37, 1.74, 2.11, 2.48, 1.0, then again.
  for (int i = 1; i <= n; ++i) m(i) = 1.0 + 0.37 * (i % 5);
  return m;
}

TEST(JacobiRiferimento, StessiBitSuMatriciDiverse) {
  for (int n : {2, 3, 8, 31, 64, 77}) {
    const std::string dim = "n=" + std::to_string(n);
    confronta(densa(n, 7 + n, 1.0), masse(n), dim + " dense K, masses");
    confronta(densa(n, 11 + n, 0.3), densa(n, 13 + n, 0.3, 0.2), dim + " sparse K, full M");
    confronta(densa(n, 17 + n, 1.0, 3.0), densa(n, 19 + n, 1.0, 0.5), dim + " strong couplings");
  }
  // A storey-like stiffness: a chain with equal storeys (equal eigenvalue
  // estimates), masses coupled as translations with a rotation.
  const int n = 36;
  EngineMatrix K = EngineMatrix::matrix(n, n), M = EngineMatrix::matrix(n, n);
  for (int i = 1; i <= n; ++i) {
    K(i, i) = i < n ? 2 : 1;
    if (i < n) K(i, i + 1) = K(i + 1, i) = -1;
    // With n = 36: masses of 5 from i = 25 on, and each i up to 12 coupled to i + 24 by 0.3.
    M(i, i) = i > 2 * n / 3 ? 5 : 1;
    if (i <= n / 3) M(i, i + 2 * n / 3) = M(i + 2 * n / 3, i) = 0.3;
  }
  confronta(K, M, "chain");
}

TEST(JacobiRiferimento, StessiRifiuti) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Not positive definite; a coupling that no rotation touches (no refusal);
  // couplings whose rotations overflow.
  confronta(testsupport::matrice({{1, 2, 0.5}, {2, 1, 0.5}, {0.5, 0.5, 1}}), masse(3), "indefinite");
  // K(1, 2) is NaN: its ratio fails the threshold and B's ratio is 0, so the pair is never
  // rotated, and the convergence test, failing on NaN too, lets the run end.
  confronta(testsupport::matrice({{1, nan}, {0, 2}}), masse(2), "NaN coupling never rotated");
  // Rotating pair (1, 3) carries K(1, 2) through the middle loop into K(2, 3), both turn NaN, and
  // the sweep refuses.
  confronta(testsupport::matrice({{1, nan, 0.5}, {0, 2, 0}, {0, 0, 3}}), masse(3), "NaN in a rotated row");
  confronta(testsupport::matrice({{1E300, 1E300, 0}, {0, 3E300, 1E300}, {0, 0, 1E-300}}), masse(3), "overflow");
  EngineMatrix K = densa(12, 5, 1.0);
  K(3, 9) = 1E200;
  confronta(K, masse(12), "huge coupling");
}

}  // namespace
