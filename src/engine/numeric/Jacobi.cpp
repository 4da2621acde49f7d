#include "engine/numeric/Jacobi.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/FormatoNumeri.h"
#include "engine/numeric/Ausiliari.h"
#include "engine/numeric/NumericError.h"

namespace numeric {

namespace {

[[noreturn]] void nonDefinitePositive() {
  throw NumericError("ERRORE - le matrici non sono definite positive", NumericError::Kind::Data);
}

constexpr std::size_t kZonaStampa = 14;

void tracciaIterazione(std::ostream& out, int s) {
  out << "Procedura Jacobi - iterazione" << base::FormatoLibero(s) << '\n';
}

// The current eigenvalues on one line, each padded to the next print zone.
void tracciaAutovalori(std::ostream& out, const std::vector<double>& L, int n) {
  std::string riga;
  for (int i = 1; i <= n; ++i) {
    riga += base::FormatoLibero(L[i]);
    riga.append((kZonaStampa - riga.size() % kZonaStampa) % kZonaStampa, ' ');
  }
  out << "I correnti autovalori sono:\n" << riga << "\n\n";
}

// The solver's working arrays, laid out for the rotations. Entry (i, j) of the
// upper triangles of A and B is one pair of doubles, A(i, j) then B(i, j):
// every rotation treats A and B at the same positions with the same factors,
// so one pass over memory serves both, two values to an SSE2 operation. Row i
// holds columns i..n only. X is kept by columns, so that the update of columns
// j and k of a rotation runs over contiguous memory.
class Lavoro {
 public:
  Lavoro(const EngineMatrix& A, const EngineMatrix& B, int n)
      : n_(n), inizioRiga_(static_cast<std::size_t>(n) + 1), x_((static_cast<std::size_t>(n) + 1) * (n + 1)) {
    std::size_t coppie = 0;
    for (int i = 1; i <= n; ++i) {
      inizioRiga_[i] = 2 * coppie;
      coppie += static_cast<std::size_t>(n - i + 1);
    }
    coppie_.resize(2 * coppie);
    for (int i = 1; i <= n; ++i) {
      for (int j = i; j <= n; ++j) {
        coppia(i, j)[0] = A.row(i)[j];
        coppia(i, j)[1] = B.row(i)[j];
      }
      colonnaX(i)[i] = 1.0;
    }
  }

  // Entry (i, j) for i <= j.
  double* coppia(int i, int j) {
    return coppie_.data() + (inizioRiga_[i] + 2 * static_cast<std::size_t>(j - i));
  }
  double* colonnaX(int j) { return x_.data() + static_cast<std::size_t>(j) * (n_ + 1); }

 private:
  int n_;
  std::vector<std::size_t> inizioRiga_;  // where row i starts in coppie_
  std::vector<double> coppie_;
  std::vector<double> x_;
};

// Coupling ratio of a pair: the square divided by the product.
double rapporto(double xjk, double xjj, double xkk) { return (xjk * xjk) / (xjj * xkk); }

// New values vj + gamma vk and vk + alpha vj, both from the old values, for
// `quanti` values side by side: each value gets exactly these two operations.
inline void ruota(double* __restrict vj, double* __restrict vk, std::size_t quanti, double alpha, double gamma) {
  for (std::size_t t = 0; t < quanti; ++t) {
    const double j = vj[t];
    const double k = vk[t];
    vj[t] = j + gamma * k;
    vk[t] = k + alpha * j;
  }
}

// Two doubles as one SSE2 value (GCC's vector extension: each operation is
// the IEEE operation on each element, and no contraction is made).
using Doppio = double __attribute__((vector_size(16)));

// ruota for one position of A and B, where the positions stand apart: the
// pair A(i, j), B(i, j) and the pair A(i, k), B(i, k).
inline void ruota(double* vj, double* vk, Doppio alpha, Doppio gamma) {
  Doppio j, k;
  std::memcpy(&j, vj, sizeof j);
  std::memcpy(&k, vk, sizeof k);
  const Doppio nj = j + gamma * k;
  const Doppio nk = k + alpha * j;
  std::memcpy(vj, &nj, sizeof nj);
  std::memcpy(vk, &nk, sizeof nk);
}

// The rotation of the pair (j, k) on the upper triangles of A and B, both
// pairs of each position at once, and on columns j and k of X.
void ruotaCoppia(Lavoro& w, int n, int j, int k, double alpha, double gamma) {
  const Doppio a = {alpha, alpha};
  const Doppio g = {gamma, gamma};
  for (int i = 1; i <= j - 1; ++i) ruota(w.coppia(i, j), w.coppia(i, k), a, g);
  if (k < n) ruota(w.coppia(j, k + 1), w.coppia(k, k + 1), 2 * static_cast<std::size_t>(n - k), alpha, gamma);
  for (int i = j + 1; i <= k - 1; ++i) ruota(w.coppia(j, i), w.coppia(i, k), a, g);
  // The pair's own entries, from the old diagonal values.
  double* jj = w.coppia(j, j);
  double* kk = w.coppia(k, k);
  double* jk = w.coppia(j, k);
  for (int m = 0; m < 2; ++m) {
    const double xkk = kk[m];
    kk[m] = xkk + 2 * alpha * jk[m] + alpha * alpha * jj[m];
    jj[m] = jj[m] + 2 * gamma * jk[m] + gamma * gamma * xkk;
    jk[m] = 0.0;
  }
  ruota(w.colonnaX(j) + 1, w.colonnaX(k) + 1, static_cast<std::size_t>(n), alpha, gamma);
}

// Whether every value written by the rotations of a sweep is finite: the
// entries of A and B in the rows and columns of the rotated degrees of
// freedom, and the columns of X of those. A value that is not finite never
// becomes finite again through a later rotation (x + g y is not finite when x
// or y is not, and a coupling set to 0 by its own rotation leaves that pair's
// diagonal not finite), so testing once after the sweep refuses exactly the
// runs that a test after each rotation would; no result is delivered either
// way and the trace stops at the same line. Entries that no rotation wrote are
// not the rotations' doing and are not tested.
bool scrittiFiniti(Lavoro& w, int n, const std::vector<char>& ruotato) {
  for (int p = 1; p <= n; ++p) {
    if (!ruotato[p]) continue;
    for (int i = 1; i <= n; ++i) {
      const double* c = i <= p ? w.coppia(i, p) : w.coppia(p, i);
      if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(w.colonnaX(p)[i])) return false;
    }
  }
  return true;
}

}  // namespace

void CopiaMasseDiagonale(const EngineMatrix& M, int n, EngineMatrix& B) {
  for (int i = 1; i <= n; ++i) B(i, i) = M(i);
}

void CopiaMatrice(const EngineMatrix& M, int n, EngineMatrix& B) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) B(i, j) = M(i, j);
}

void PreparaMatrici(const EngineMatrix& K, const EngineMatrix& M, int n, EngineMatrix& A,
                    EngineMatrix& B) {
  if (M.isVector()) CopiaMasseDiagonale(M, n, B);
  else CopiaMatrice(M, n, B);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = K(i, j);
    // An infinite diagonal is refused too: it would make inf/NaN results.
    const double a = A(i, i);
    const double b = B(i, i);
    if (!(a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b))) nonDefinitePositive();
  }
}

void Jacobi(const EngineMatrix& K, const EngineMatrix& M, int n, double& Tolleranza,
            int& MaxIterazioni, std::ostream* traccia, EngineMatrix& ModiPropri,
            EngineMatrix& Omega2) {
  if (MaxIterazioni == 0) MaxIterazioni = 15;
  if (Tolleranza == 0) Tolleranza = 1E-12;
  if (n < 1) return;

  std::vector<double> D(static_cast<std::size_t>(n) + 1), L(static_cast<std::size_t>(n) + 1);
  Lavoro w = [&] {
    EngineMatrix A = EngineMatrix::matrix(n, n);
    EngineMatrix B = EngineMatrix::matrix(n, n);
    PreparaMatrici(K, M, n, A, B);
    return Lavoro(A, B, n);
  }();
  for (int i = 1; i <= n; ++i) {
    const double* d = w.coppia(i, i);
    D[i] = d[0] / d[1];
    L[i] = D[i];
  }

  if (n == 1) {
    Omega2(1) = L[1];
    ModiPropri(1, 1) = 1.0;  // unscaled
    return;
  }

  const double tolleranza2 = Tolleranza * Tolleranza;
  std::vector<char> ruotato(static_cast<std::size_t>(n) + 1);
  int s = 0;
  bool convergenza = false;
  do {
    ++s;
    if (traccia) tracciaIterazione(*traccia, s);
    const double soglia = std::pow(0.01, 2.0 * s);
    std::fill(ruotato.begin(), ruotato.end(), 0);

    for (int j = 1; j <= n - 1; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        const double* jj = w.coppia(j, j);
        const double* kk = w.coppia(k, k);
        const double* jk = w.coppia(j, k);
        const double ajj = jj[0], bjj = jj[1], akk = kk[0], bkk = kk[1], ajk = jk[0], bjk = jk[1];
        // Without positive diagonals the ratios and factors below would carry
        // inf or NaN into the results.
        if (!(ajj > 0 && akk > 0 && bjj > 0 && bkk > 0)) nonDefinitePositive();
        if (!(rapporto(ajk, ajj, akk) >= soglia || rapporto(bjk, bjj, bkk) >= soglia)) continue;

        const double Pk = akk * bjk - bkk * ajk;
        const double Pj = ajj * bjk - bjj * ajk;
        const double Q = ajj * bkk - akk * bjj;
        const double discriminante = Pj * Pk + Q * Q / 4;
        if (discriminante < 0) nonDefinitePositive();
        const double r = std::sqrt(discriminante);
        const double d1 = Q / 2 + r;
        const double d2 = Q / 2 - r;
        const double denominatore = std::fabs(d2) > std::fabs(d1) ? d2 : d1;
        double alpha = 0.0;
        double gamma = 0.0;
        if (denominatore == 0) {
          gamma = -ajk / akk;
        } else {
          alpha = Pk / denominatore;
          gamma = -Pj / denominatore;
        }

        ruotaCoppia(w, n, j, k, alpha, gamma);
        ruotato[j] = ruotato[k] = 1;
      }
    }
    if (!scrittiFiniti(w, n, ruotato)) nonDefinitePositive();

    for (int i = 1; i <= n; ++i) {
      const double* d = w.coppia(i, i);
      if (!(d[0] > 0 && d[1] > 0)) nonDefinitePositive();
      L[i] = d[0] / d[1];
    }
    if (traccia) tracciaAutovalori(*traccia, L, n);

    convergenza = true;
    for (int i = 1; i <= n && convergenza; ++i) {
      if (std::fabs(L[i] - D[i]) > Tolleranza * D[i]) convergenza = false;
    }
    for (int j = 1; j <= n - 1 && convergenza; ++j) {
      for (int k = j + 1; k <= n && convergenza; ++k) {
        const double* jk = w.coppia(j, k);
        const double* jj = w.coppia(j, j);
        const double* kk = w.coppia(k, k);
        if (rapporto(jk[0], jj[0], kk[0]) >= tolleranza2 || rapporto(jk[1], jj[1], kk[1]) >= tolleranza2)
          convergenza = false;
      }
    }
    if (!convergenza) D = L;
  } while (!(s > MaxIterazioni || convergenza));

  // Unit generalized mass for each mode.
  for (int j = 1; j <= n; ++j) {
    const double radice = std::sqrt(w.coppia(j, j)[1]);
    const double* x = w.colonnaX(j);
    for (int i = 1; i <= n; ++i) ModiPropri(i, j) = x[i] / radice;
  }
  for (int i = 1; i <= n; ++i) Omega2(i) = L[i];

  // Selection by strict comparison: among equal values the first found wins,
  // and the exchange may move equal eigenvalues past each other.
  for (int i = 1; i <= n - 1; ++i) {
    double minimo = Omega2(i);
    int m = i;
    for (int k = i + 1; k <= n; ++k) {
      if (Omega2(k) < minimo) {
        minimo = Omega2(k);
        m = k;
      }
    }
    if (m != i) {
      Scambia(Omega2(i), Omega2(m));
      for (int r = 1; r <= n; ++r) Scambia(ModiPropri(r, i), ModiPropri(r, m));
    }
  }
}

}  // namespace numeric
