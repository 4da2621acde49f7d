#include "numeric/Jacobi.h"

#include <cmath>
#include <string>
#include <vector>

#include "numeric/Ausiliari.h"
#include "numeric/FormatoNumeri.h"
#include "numeric/NumericError.h"

namespace numeric {

namespace {

[[noreturn]] void nonDefinitePositive() {
  throw NumericError("ERRORE - le matrici non sono definite positive", NumericError::Kind::Data);
}

constexpr std::size_t kZonaStampa = 14;

void tracciaIterazione(std::ostream& out, int s) {
  out << "Procedura Jacobi - iterazione" << FormatoLibero(s) << '\n';
}

// The current eigenvalues on one line, each padded to the next print zone.
void tracciaAutovalori(std::ostream& out, const std::vector<double>& L, int n) {
  std::string riga;
  for (int i = 1; i <= n; ++i) {
    riga += FormatoLibero(L[i]);
    riga.append((kZonaStampa - riga.size() % kZonaStampa) % kZonaStampa, ' ');
  }
  out << "I correnti autovalori sono:\n" << riga << "\n\n";
}

// Coupling ratio of the pair (j, k): the square divided by the product.
double rapporto(const EngineMatrix& X, int j, int k) {
  const double xjk = X.row(j)[k];
  return (xjk * xjk) / (X.row(j)[j] * X.row(k)[k]);
}

// New values vj + gamma vk and vk + alpha vj, both from the old values;
// false when either is not finite.
bool ruota(double& vj, double& vk, double alpha, double gamma) {
  const double j = vj;
  const double k = vk;
  vj = j + gamma * k;
  vk = k + alpha * j;
  return std::isfinite(vj) && std::isfinite(vk);
}

// Applies the rotation of the pair (j, k) to the upper triangle of X; false
// when a new value is not finite.
bool ruotaTriangolo(EngineMatrix& X, int n, int j, int k, double alpha, double gamma) {
  bool finiti = true;
  double* xj = X.row(j);
  double* xk = X.row(k);
  for (int i = 1; i <= j - 1; ++i) {
    double* xi = X.row(i);
    finiti = ruota(xi[j], xi[k], alpha, gamma) && finiti;
  }
  for (int i = k + 1; i <= n; ++i) finiti = ruota(xj[i], xk[i], alpha, gamma) && finiti;
  for (int i = j + 1; i <= k - 1; ++i) finiti = ruota(xj[i], X.row(i)[k], alpha, gamma) && finiti;
  // The pair's own entries, from the old diagonal values.
  const double xkk = xk[k];
  xk[k] = xkk + 2 * alpha * xj[k] + alpha * alpha * xj[j];
  xj[j] = xj[j] + 2 * gamma * xj[k] + gamma * gamma * xkk;
  xj[k] = 0.0;
  return finiti && std::isfinite(xk[k]) && std::isfinite(xj[j]);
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

  EngineMatrix A = EngineMatrix::matrix(n, n);
  EngineMatrix B = EngineMatrix::matrix(n, n);
  EngineMatrix X = EngineMatrix::matrix(n, n);
  std::vector<double> D(static_cast<std::size_t>(n) + 1), L(static_cast<std::size_t>(n) + 1);
  PreparaMatrici(K, M, n, A, B);
  for (int i = 1; i <= n; ++i) {
    D[i] = A.row(i)[i] / B.row(i)[i];
    L[i] = D[i];
  }
  for (int i = 1; i <= n; ++i) X.row(i)[i] = 1.0;

  if (n == 1) {
    Omega2(1) = L[1];
    ModiPropri(1, 1) = 1.0;  // unscaled
    return;
  }

  const double tolleranza2 = Tolleranza * Tolleranza;
  int s = 0;
  bool convergenza = false;
  do {
    ++s;
    if (traccia) tracciaIterazione(*traccia, s);
    const double soglia = std::pow(0.01, 2.0 * s);

    for (int j = 1; j <= n - 1; ++j) {
      for (int k = j + 1; k <= n; ++k) {
        double* aj = A.row(j);
        double* ak = A.row(k);
        double* bj = B.row(j);
        double* bk = B.row(k);
        // Without positive diagonals the ratios and factors below would carry
        // inf or NaN into the results.
        if (!(aj[j] > 0 && ak[k] > 0 && bj[j] > 0 && bk[k] > 0)) nonDefinitePositive();
        if (!(rapporto(A, j, k) >= soglia || rapporto(B, j, k) >= soglia)) continue;

        const double Pk = ak[k] * bj[k] - bk[k] * aj[k];
        const double Pj = aj[j] * bj[k] - bj[j] * aj[k];
        const double Q = aj[j] * bk[k] - ak[k] * bj[j];
        const double discriminante = Pj * Pk + Q * Q / 4;
        if (discriminante < 0) nonDefinitePositive();
        const double r = std::sqrt(discriminante);
        const double d1 = Q / 2 + r;
        const double d2 = Q / 2 - r;
        const double denominatore = std::fabs(d2) > std::fabs(d1) ? d2 : d1;
        double alpha = 0.0;
        double gamma = 0.0;
        if (denominatore == 0) {
          gamma = -aj[k] / ak[k];
        } else {
          alpha = Pk / denominatore;
          gamma = -Pj / denominatore;
        }

        bool finiti = ruotaTriangolo(A, n, j, k, alpha, gamma);
        finiti = ruotaTriangolo(B, n, j, k, alpha, gamma) && finiti;
        for (int i = 1; i <= n; ++i) {
          double* xi = X.row(i);
          finiti = ruota(xi[j], xi[k], alpha, gamma) && finiti;
        }
        if (!finiti) nonDefinitePositive();
      }
    }

    for (int i = 1; i <= n; ++i) {
      const double a = A.row(i)[i];
      const double b = B.row(i)[i];
      if (!(a > 0 && b > 0)) nonDefinitePositive();
      L[i] = a / b;
    }
    if (traccia) tracciaAutovalori(*traccia, L, n);

    convergenza = true;
    for (int i = 1; i <= n && convergenza; ++i) {
      if (std::fabs(L[i] - D[i]) > Tolleranza * D[i]) convergenza = false;
    }
    for (int j = 1; j <= n - 1 && convergenza; ++j) {
      for (int k = j + 1; k <= n && convergenza; ++k) {
        if (rapporto(A, j, k) >= tolleranza2 || rapporto(B, j, k) >= tolleranza2)
          convergenza = false;
      }
    }
    if (!convergenza) D = L;
  } while (!(s > MaxIterazioni || convergenza));

  // Unit generalized mass for each mode.
  for (int j = 1; j <= n; ++j) {
    const double radice = std::sqrt(B.row(j)[j]);
    for (int i = 1; i <= n; ++i) X.row(i)[j] = X.row(i)[j] / radice;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) ModiPropri(i, j) = X.row(i)[j];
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
