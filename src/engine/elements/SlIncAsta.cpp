/*
 * Computes the local fixed-end vector F of a uniformly loaded member: SlIncAsta projects the
 * global load onto the member axes and dispatches by kind to one of four formula routines, each
 * writing the six rows F(1..6). SlIncQunif, SlIncQunifCerniera and SlIncQunifTrattiRigidi use only
 * q, p and the geometry; SlIncQunifWinkler also needs the stiffness Kl formed by SlIncAsta.
 */
#include "engine/elements/SlIncAsta.h"

#include "engine/numeric/Matrix.h"

namespace elements {

using numeric::EngineMatrix;

namespace {

// Axial fixed-end forces with rigid zones: the load on a zone goes to its own
// node and the flexible part's load splits equally. Written 1 +/- (a - b) so
// that equal zones give exactly -pL/2 at both ends.
void righeAssiali(double p, double L, double a, double b, double& F1, double& F4) {
  // With a = 0.1, b = 0.3 and pL = 10: F1 = -10 x 0.8 / 2 = -4 and F4 = -10 x 1.2 / 2 = -6,
  // summing to -pL.
  F1 = -p * L * (1.0 + (a - b)) / 2.0;
  F4 = -p * L * (1.0 - (a - b)) / 2.0;
}

}  // namespace

bool SlIncAsta(double px, double py, const std::string& tipo, double B, double k, double sl, double tl,
               double L, double seno, double coseno, const EngineMatrix& T, const EngineMatrix& TT,
               const EngineMatrix& K, EngineMatrix& F) {
  // For a member at 90 degrees (seno 1, coseno 0) this gives p = py and q = -px.
  const double p = px * coseno + py * seno;
  const double q = py * coseno - px * seno;
  if (tipo == "T") {
    SlIncQunif(q, p, L, F);
    return true;
  }
  if (tipo == "W" || tipo == "WR") {
    // Kl is formed as TT K T on each call, only for the Winkler kinds.
    EngineMatrix TTK = EngineMatrix::matrix(6, 6);
    EngineMatrix Kl = EngineMatrix::matrix(6, 6);
    numeric::ProdottoMat(TT, K, TTK);
    numeric::ProdottoMat(TTK, T, Kl);
    const bool rigidi = tipo == "WR";
    SlIncQunifWinkler(q, p, L, rigidi ? sl / L : 0.0, rigidi ? tl / L : 0.0, k, B, Kl, F);
    return true;
  }
  if (tipo == "C1" || tipo == "C2" || tipo == "P") {
    // The hinge code is 1 for "C1", 2 for "C2" and 3 for "P".
    SlIncQunifCerniera(tipo == "C1" ? 1 : (tipo == "C2" ? 2 : 3), q, p, L, F);
    return true;
  }
  if (tipo == "TR") {
    SlIncQunifTrattiRigidi(q, p, L, sl / L, tl / L, F);
    return true;
  }
  return false;
}

void SlIncQunif(double q, double p, double L, EngineMatrix& F) {
  F(1, 1) = -p * L / 2.0;
  F(4, 1) = F(1, 1);
  F(2, 1) = -q * L / 2.0;
  F(5, 1) = F(2, 1);
  F(3, 1) = -q * L * L / 12.0;
  F(6, 1) = q * L * L / 12.0;
}

void SlIncQunifCerniera(int codice, double q, double p, double L, EngineMatrix& F) {
  // F is cleared first because each hinge case leaves rows unwritten that must read 0, such as
  // F(3) for code 1 or both moments for code 3.
  numeric::AzzeraMat(F);
  F(1, 1) = -p * L / 2.0;
  F(4, 1) = F(1, 1);
  if (codice == 1) {
    F(2, 1) = -3.0 / 8.0 * q * L;
    F(5, 1) = -5.0 / 8.0 * q * L;
    F(6, 1) = q * L * L / 8.0;
  } else if (codice == 2) {
    F(2, 1) = -5.0 / 8.0 * q * L;
    F(3, 1) = -q * L * L / 8.0;
    F(5, 1) = -3.0 / 8.0 * q * L;
  } else if (codice == 3) {
    F(2, 1) = -q * L / 2.0;
    F(5, 1) = F(2, 1);
  }
}

void SlIncQunifTrattiRigidi(double q, double p, double L, double a, double b, EngineMatrix& F) {
  const double f = 1.0 - a - b;
  righeAssiali(p, L, a, b, F(1, 1), F(4, 1));
  F(2, 1) = -q * L * (1.0 + a - b) / 2.0;
  F(5, 1) = -q * L * (1.0 - a + b) / 2.0;
  // With a = b = 0, f = 1 and this reduces to -qL2/12, as in SlIncQunif.
  F(3, 1) = -(q * L * L / 12.0) * (6.0 * a * a + 6.0 * a * f + f * f);
  F(6, 1) = (q * L * L / 12.0) * (6.0 * b * b + 6.0 * b * f + f * f);
}

void SlIncQunifWinkler(double q, double p, double L, double a, double b, double k, double B,
                       const EngineMatrix& Kl, EngineMatrix& F) {
  numeric::AzzeraMat(F);
  // F starts as the free translation -q/(kB) on both transverse rows, which Kl then turns into end
  // forces.
  F(2, 1) = -q / (k * B);
  F(5, 1) = F(2, 1);
  numeric::ProdottoMat(Kl, F, F);
  double F1 = 0.0;
  double F4 = 0.0;
  righeAssiali(p, L, a, b, F1, F4);
  // The axial part is added after the product, so the soil term acts only through the transverse
  // rows.
  F(1, 1) = F(1, 1) + F1;
  F(4, 1) = F(4, 1) + F4;
}

}  // namespace elements
