/*
 * Runs the plane and space modal analyses. Each one solves the generalized eigenproblem through
 * autosoluzioni. It then derives the period, participation factor and generalized mass of the
 * first NumModi modes from the eigenvalues and mode columns. The plane case has a diagonal lumped
 * mass, so its products are element-wise sums. The space case multiplies by the full mass matrix
 * and by an influence vector built from the seismic angle.
 */
#include "engine/elements/AnalisiModale.h"

#include <cmath>

#include "engine/numeric/Jacobi.h"
#include "engine/numeric/Matrix.h"

namespace elements {

using numeric::EngineMatrix;

namespace {

// The program's constants, with these digits.
constexpr double kDuePi = 6.28318530717958;
constexpr double kPi = 3.14159265358979;

// Jacobi with its defaults and no trace.
void autosoluzioni(const EngineMatrix& K, const EngineMatrix& M, int n, EngineMatrix& ModiPropri,
                   EngineMatrix& Omega2) {
  // Both are locals, so anything Jacobi might write back into them is dropped.
  double tolleranza = 0;
  int maxIterazioni = 0;
  numeric::Jacobi(K, M, n, tolleranza, maxIterazioni, nullptr, ModiPropri, Omega2);
}

}  // namespace

void AnalisiModalePiana(const EngineMatrix& K, const EngineMatrix& MasseCalcolo, int n, int NumModi,
                        EngineMatrix& Omega2, EngineMatrix& ModiPropri, EngineMatrix& Periodi,
                        EngineMatrix& Partecipazione, EngineMatrix& MassaPhi, EngineMatrix& MassaGeneralizzata) {
  autosoluzioni(K, MasseCalcolo, n, ModiPropri, Omega2);
  for (int i = 1; i <= NumModi; ++i) {
    // Example: w2 = 39.478 gives sqrt 6.283, so T = 1.0 s.
    Periodi(i) = kDuePi / std::sqrt(Omega2(i));
    double s1 = 0;
    double s2 = 0;
    for (int j = 1; j <= n; ++j) {
      // With a diagonal mass, s1 = sum m_j phi_j and s2 = phi' M phi. Example: m = (2, 1) and phi
      // = (1, 2) give MassaPhi (2, 2), s1 = 4, s2 = 6 and a factor of 0.667.
      MassaPhi(j, i) = ModiPropri(j, i) * MasseCalcolo(j);
      s1 += MassaPhi(j, i);
      s2 += ModiPropri(j, i) * MassaPhi(j, i);
    }
    Partecipazione(i) = s1 / s2;
    MassaGeneralizzata(i) = s2;
  }
}

void AnalisiModaleSpaziale(const EngineMatrix& MatriceSpaziale, const EngineMatrix& MatriceMasseSpaziale,
                           int NumImpalcati, int NumModi, double AngoloSisma, EngineMatrix& Omega2,
                           EngineMatrix& ModiPropri, EngineMatrix& Periodi, EngineMatrix& Partecipazione,
                           EngineMatrix& MPhi, EngineMatrix& MassaGeneralizzata) {
  const int N = NumImpalcati;
  const int n = 3 * N;
  EngineMatrix r = EngineMatrix::vector(n);
  // Degrees to radians. Example: 90 gives cos about 0 and sin 1, so only the v rows weigh.
  const double angolo = kPi * AngoloSisma / 180;
  // Only rows 1..2N are written here; rows 2N+1..3N are left as EngineMatrix::vector made them.
  for (int k = 1; k <= N; ++k) {
    r(k) = std::cos(angolo);
    r(N + k) = std::sin(angolo);
  }

  autosoluzioni(MatriceSpaziale, MatriceMasseSpaziale, n, ModiPropri, Omega2);

  EngineMatrix phiT = EngineMatrix::matrix(1, n);  // phi as a row
  EngineMatrix phi = EngineMatrix::vector(n);
  EngineMatrix d = EngineMatrix::matrix(1, n);  // phi' M
  EngineMatrix b = EngineMatrix::vector(1);
  EngineMatrix c = EngineMatrix::vector(1);
  for (int i = 1; i <= NumModi; ++i) {
    Periodi(i) = kDuePi / std::sqrt(Omega2(i));
    // The same mode column is copied into a 1 x n row and an n vector, so that ProdottoMat can
    // form phi' M and then both 1 x 1 products read as b(1) and c(1).
    for (int j = 1; j <= n; ++j) phiT(1, j) = phi(j) = ModiPropri(j, i);
    numeric::ProdottoMat(phiT, MatriceMasseSpaziale, d);
    numeric::ProdottoMat(d, r, b);
    numeric::ProdottoMat(d, phi, c);
    Partecipazione(i) = b(1) / c(1);
    // Column i of MPhi is the row phi_i' M.
    for (int j = 1; j <= n; ++j) MPhi(j, i) = d(1, j);
    MassaGeneralizzata(i) = c(1);
  }
}

}  // namespace elements
