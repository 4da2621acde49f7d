/*
 * Builds the 6 x 6 global stiffness of a plane member for each kind the program handles. Geometria
 * supplies L, sine, cosine and the block-diagonal rotation T. Each AstaX routine pairs a natural
 * stiffness (RigidezzaX) with a congruence (CongruenzaX) and hands both to TrasformaRigidezza.
 * Shear deformation and rigid end zones are folded into the natural stiffness. The Winkler kinds
 * get theirs by inverting the homogeneous solution of a beam on elastic soil. RigidezzaAsta
 * dispatches on the kind string.
 */
#include "engine/elements/Asta.h"

#include <cmath>

#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"

namespace elements {

using numeric::EngineMatrix;

namespace {

// The number e to 15 digits: the Winkler functions raise it with a power.
constexpr double NumeroE = 2.71828182845905;

// Codes 1 and 2 keep one end rotation and the elongation; code 3, hinged at both ends, keeps only
// the elongation. Any other code also gives 2.
int colonneCerniera(int codice) { return codice == 3 ? 1 : 2; }

// phi = 3 E I chi / (G A L^2) over the flexible length L.
double fattoreTaglio(double E, double G, double chi, double A, double I, double L) {
  // Grows as 1/L^2. Example: E/G = 2.5, chi = 1.2, I/A = 0.01 and L = 1 give phi = 7.5 x 0.01 x
  // 1.2 = 0.09.
  return 3.0 * E * I * chi / (G * A * L * L);
}

}  // namespace

double LunghezzaAsta(double x1, double x2, double y1, double y2) {
  return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

void Geometria(double x1, double x2, double y1, double y2, double& L, double& seno, double& coseno,
               EngineMatrix& T) {
  L = LunghezzaAsta(x1, x2, y1, y2);
  // An exact zero test, met when both end nodes coincide; sine and cosine would otherwise divide
  // by zero.
  if (L == 0.0)
    throw numeric::NumericError("ERRORE 1 in Geometria - asta di lunghezza nulla",
                                numeric::NumericError::Kind::Data);
  seno = (y2 - y1) / L;
  coseno = (x2 - x1) / L;
  numeric::AzzeraMat(T);
  // o = 0 fills rows and columns 1..3 and o = 3 fills 4..6 with the same block, so both ends
  // rotate alike. Column 1 holds the local x axis (cos, sin).
  for (int o : {0, 3}) {
    T(o + 1, o + 1) = coseno;
    T(o + 1, o + 2) = -seno;
    T(o + 2, o + 1) = seno;
    T(o + 2, o + 2) = coseno;
    T(o + 3, o + 3) = 1.0;
  }
}

void RigidezzaTraveGlobale(double x1, double x2, double y1, double y2, double E, double A, double I,
                           double& L, double& seno, double& coseno, EngineMatrix& T, EngineMatrix& K) {
  Geometria(x1, x2, y1, y2, L, seno, coseno, T);
  const double c = coseno;
  const double s = seno;
  // Euler-Bernoulli coefficients. K is not cleared because all 21 upper entries are written below
  // and the final loop mirrors them.
  const double ea = E * A / L;
  const double b12 = 12.0 * E * I / (L * L * L);
  const double b6 = 6.0 * E * I / (L * L);
  const double b4 = 4.0 * E * I / L;
  const double b2 = 2.0 * E * I / L;

  // Example: a horizontal member (c = 1, s = 0) gives K(1,1) = EA/L and K(2,2) = 12EI/L^3.
  K(1, 1) = ea * c * c + b12 * s * s;
  K(4, 4) = K(1, 1);
  K(2, 2) = ea * s * s + b12 * c * c;
  K(5, 5) = K(2, 2);
  K(3, 3) = b4;
  K(6, 6) = b4;
  K(1, 2) = (ea - b12) * c * s;
  K(4, 5) = K(1, 2);
  K(1, 4) = -K(1, 1);
  K(2, 5) = -K(2, 2);
  K(1, 5) = -(ea - b12) * c * s;
  K(2, 4) = K(1, 5);
  K(1, 3) = -b6 * s;
  K(1, 6) = K(1, 3);
  K(3, 4) = b6 * s;
  K(4, 6) = K(3, 4);
  K(2, 3) = b6 * c;
  K(2, 6) = K(2, 3);
  K(3, 5) = -b6 * c;
  K(5, 6) = K(3, 5);
  K(3, 6) = b2;
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) K(j, i) = K(i, j);
}

void AstaTaglio(double E, double G, double chi, double A, double I, double L, const EngineMatrix& T,
                EngineMatrix& K) {
  // The natural coordinates are the two end rotations relative to the chord and the elongation.
  EngineMatrix kNat = EngineMatrix::matrix(3, 3);
  EngineMatrix C = EngineMatrix::matrix(6, 3);
  RigidezzaTaglio(E, G, chi, A, I, L, kNat);
  CongruenzaTrave(L, C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaCerniera(int codice, double E, double A, double I, double L, const EngineMatrix& T,
                  EngineMatrix& K) {
  // kNat and C shrink with the code, and TrasformaRigidezza reads n from kNat.
  const int n = colonneCerniera(codice);
  EngineMatrix kNat = EngineMatrix::matrix(n, n);
  EngineMatrix C = EngineMatrix::matrix(6, n);
  RigidezzaCerniera(codice, E, A, I, L, kNat);
  CongruenzaCerniera(codice, L, C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaCernieraTaglio(int codice, double E, double G, double chi, double A, double I, double L,
                        const EngineMatrix& T, EngineMatrix& K) {
  const int n = colonneCerniera(codice);
  EngineMatrix kNat = EngineMatrix::matrix(n, n);
  EngineMatrix C = EngineMatrix::matrix(6, n);
  RigidezzaCernieraTaglio(codice, E, G, chi, A, I, L, kNat);
  CongruenzaCerniera(codice, L, C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaTrattiRigidi(double E, double A, double I, double L, double a, double b, const EngineMatrix& T,
                      EngineMatrix& K) {
  EngineMatrix kNat = EngineMatrix::matrix(3, 3);
  EngineMatrix C = EngineMatrix::matrix(6, 3);
  RigidezzaTrattiRigidi(E, A, I, L, a, b, kNat);
  CongruenzaTrave(L, C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaTrattiRigidiTaglio(double E, double G, double chi, double A, double I, double L, double a,
                            double b, const EngineMatrix& T, EngineMatrix& K) {
  EngineMatrix kNat = EngineMatrix::matrix(3, 3);
  EngineMatrix C = EngineMatrix::matrix(6, 3);
  RigidezzaTrattiRigidiTaglio(E, G, chi, A, I, L, a, b, kNat);
  CongruenzaTrave(L, C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaWinkler(double k, double B, double E, double A, double I, double L, const EngineMatrix& T,
                 EngineMatrix& K) {
  EngineMatrix kNat = EngineMatrix::matrix(5, 5);
  EngineMatrix C = EngineMatrix::matrix(6, 5);
  RigidezzaWinkler(k, B, E, A, I, L, kNat);
  CongruenzaWinkler(C);
  TrasformaRigidezza(T, C, kNat, K);
}

void AstaWinklerTrattiRigidi(double k, double B, double E, double A, double I, double L, double a,
                             double b, const EngineMatrix& T, EngineMatrix& K) {
  EngineMatrix kNat = EngineMatrix::matrix(5, 5);
  EngineMatrix C = EngineMatrix::matrix(6, 5);
  RigidezzaWinklerTrattiRigidi(k, B, E, A, I, L, a, b, kNat);
  CongruenzaWinkler(C);
  TrasformaRigidezza(T, C, kNat, K);
}

void RigidezzaTaglio(double E, double G, double chi, double A, double I, double L, EngineMatrix& kNat) {
  const double phi = fattoreTaglio(E, G, chi, A, I, L);
  numeric::AzzeraMat(kNat);
  // With phi = 0 these reduce to 4EI/L and 2EI/L. At phi = 0.5 the carry-over term vanishes,
  // because 1 - 2 phi = 0.
  kNat(1, 1) = (4.0 * E * I / L) * (1.0 + phi) / (1.0 + 4.0 * phi);
  kNat(2, 2) = kNat(1, 1);
  kNat(1, 2) = (2.0 * E * I / L) * (1.0 - 2.0 * phi) / (1.0 + 4.0 * phi);
  kNat(2, 1) = kNat(1, 2);
  kNat(3, 3) = E * A / L;
}

void RigidezzaCerniera(int codice, double E, double A, double I, double L, EngineMatrix& kNat) {
  numeric::AzzeraMat(kNat);
  if (codice == 1 || codice == 2) {
    kNat(1, 1) = 3.0 * E * I / L;  // rotation of the end that is not hinged
    kNat(2, 2) = E * A / L;
  } else if (codice == 3) {
    // Code 3 keeps only the axial term; any code other than 1, 2 and 3 leaves kNat all zero.
    kNat(1, 1) = E * A / L;
  }
}

void RigidezzaCernieraTaglio(int codice, double E, double G, double chi, double A, double I, double L,
                             EngineMatrix& kNat) {
  numeric::AzzeraMat(kNat);
  if (codice == 1 || codice == 2) {
    // Shear softens the single rotational term by the factor 1 + phi.
    kNat(1, 1) = (3.0 * E * I / L) / (1.0 + fattoreTaglio(E, G, chi, A, I, L));
    kNat(2, 2) = E * A / L;
  } else if (codice == 3) {
    kNat(1, 1) = E * A / L;
  }
}

void RigidezzaTrattiRigidi(double E, double A, double I, double L, double a, double b,
                           EngineMatrix& kNat) {
  // r is L over the flexible length. Example: a = 0.1 and b = 0.2 give r = 1/0.7 = 1.4286. a + b
  // must stay below 1. With a = b = 0 the terms reduce to 4EI/L, 2EI/L and EA/L.
  const double r = 1.0 / (1.0 - a - b);
  numeric::AzzeraMat(kNat);
  kNat(1, 1) = (4.0 * E * I / L) * r * (1.0 + 3.0 * a * r + 3.0 * a * a * r * r);
  kNat(2, 2) = (4.0 * E * I / L) * r * (1.0 + 3.0 * b * r + 3.0 * b * b * r * r);
  kNat(1, 2) = (2.0 * E * I / L) * r * (1.0 + 3.0 * a * r + 3.0 * b * r + 6.0 * a * b * r * r);
  kNat(2, 1) = kNat(1, 2);
  // The axial stiffness uses only the flexible length: EA / ((1 - a - b) L).
  kNat(3, 3) = r * E * A / L;
}

void RigidezzaTrattiRigidiTaglio(double E, double G, double chi, double A, double I, double L, double a,
                                 double b, EngineMatrix& kNat) {
  // The flexible part in its own natural coordinates, carried to the whole
  // member's chord rotations by R3.
  EngineMatrix flessibile = EngineMatrix::matrix(3, 3);
  // phi is computed on the flexible length, so the shortened part is more shear-soft.
  RigidezzaTaglio(E, G, chi, A, I, (1.0 - a - b) * L, flessibile);
  const double r = 1.0 / (1.0 - a - b);
  EngineMatrix R3 = EngineMatrix::matrix(3, 3);
  // With a = b = 0, R3 is the identity and the result equals RigidezzaTaglio on the full length.
  R3(1, 1) = 1.0 + a * r;
  R3(1, 2) = a * r;
  R3(2, 1) = b * r;
  R3(2, 2) = 1.0 + b * r;
  R3(3, 3) = 1.0;
  EngineMatrix R3T = EngineMatrix::matrix(3, 3);
  numeric::TrasponeMat(R3, R3T);
  EngineMatrix prodotto = EngineMatrix::matrix(3, 3);
  numeric::ProdottoMat(R3, flessibile, prodotto);
  numeric::ProdottoMat(prodotto, R3T, kNat);
}

void RigidezzaWinkler(double k, double B, double E, double A, double I, double L, EngineMatrix& kNat) {
  // lambda = (kB / 4EI)^(1/4) sets the decay and wavelength of the beam on elastic soil; lL is its
  // dimensionless length.
  const double lambda = std::pow(k * B / (4.0 * E * I), 0.25);
  const double lL = lambda * L;
  const double s = std::sin(lL);
  const double c = std::cos(lL);
  const double ep = std::pow(NumeroE, lL);
  const double em = std::pow(NumeroE, -lL);

  // Coefficients of e^(lx) sin lx, e^(lx) cos lx, e^(-lx) sin lx, e^(-lx) cos lx
  // to the end displacements (w1, theta1, w2, theta2) ...
  EngineMatrix spostamenti = EngineMatrix::matrix(4, 4);
  // Rows are w(0), theta(0), w(L), theta(L) of the homogeneous solution, in the column order of
  // the comment above.
  const double righeA[4][4] = {
      {0.0, 1.0, 0.0, 1.0},
      {lambda, lambda, lambda, -lambda},
      {ep * s, ep * c, em * s, em * c},
      {lambda * ep * (c + s), lambda * ep * (c - s), lambda * em * (c - s), -lambda * em * (s + c)}};
  // ... and to the end forces divided by 2 E I lambda^2.
  EngineMatrix forze = EngineMatrix::matrix(4, 4);
  const double righeB[4][4] = {
      {lambda, -lambda, lambda, lambda},
      {-1.0, 0.0, 1.0, 0.0},
      {lambda * ep * (s - c), lambda * ep * (c + s), -lambda * em * (s + c), lambda * em * (s - c)},
      {ep * c, -ep * s, -em * c, em * s}};
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      spostamenti(i, j) = righeA[i - 1][j - 1];
      forze(i, j) = righeB[i - 1][j - 1];
    }
  }

  numeric::ProdottoCostMat(2.0 * E * I * lambda * lambda, forze, forze);
  // Once inverted, spostamenti maps end displacements to the four coefficients, so forze times it
  // is the 4 x 4 bending stiffness.
  numeric::InversaMat(spostamenti);
  EngineMatrix flessione = EngineMatrix::matrix(4, 4);
  numeric::ProdottoMat(forze, spostamenti, flessione);
  numeric::AzzeraMat(kNat);
  // The bending block fills rows and columns 1..4; the axial term EA/L sits alone at (5, 5) with
  // no coupling.
  numeric::InserMat(flessione, kNat, 1, 1);
  kNat(5, 5) = E * A / L;
}

void RigidezzaWinklerTrattiRigidi(double k, double B, double E, double A, double I, double L, double a,
                                  double b, EngineMatrix& kNat) {
  EngineMatrix flessibile = EngineMatrix::matrix(5, 5);
  // Only the flexible part rests on the distributed solution; the soil under the rigid zones is
  // added below.
  RigidezzaWinkler(k, B, E, A, I, (1.0 - a - b) * L, flessibile);

  // The flexible ends move by w1 + aL theta1 and w2 - bL theta2.
  const double aL = a * L;
  const double bL = b * L;
  EngineMatrix R5 = EngineMatrix::matrix(5, 5);
  // The rotations and the elongation pass unchanged; only the two offset terms differ from the
  // identity.
  for (int i = 1; i <= 5; ++i) R5(i, i) = 1.0;
  R5(2, 1) = aL;
  R5(4, 3) = -bL;
  EngineMatrix R5T = EngineMatrix::matrix(5, 5);
  numeric::TrasponeMat(R5, R5T);
  EngineMatrix prodotto = EngineMatrix::matrix(5, 5);
  numeric::ProdottoMat(R5, flessibile, prodotto);
  numeric::ProdottoMat(prodotto, R5T, kNat);

  // The soil under the rigid zones.
  const double kB = k * B;
  // Integrating kB (w + x theta)^2 over a rigid zone gives kB aL, kB aL^2/2 and kB aL^3/3. At the
  // second end x runs back from the node, hence the negative coupling.
  EngineMatrix suolo = EngineMatrix::matrix(5, 5);
  suolo(1, 1) = kB * aL;
  suolo(1, 2) = kB * (aL * aL) / 2.0;
  suolo(2, 1) = suolo(1, 2);
  suolo(2, 2) = kB * (aL * aL * aL) / 3.0;
  suolo(3, 3) = kB * bL;
  suolo(3, 4) = -kB * (bL * bL) / 2.0;
  suolo(4, 3) = suolo(3, 4);
  suolo(4, 4) = kB * (bL * bL * bL) / 3.0;
  // Added into kNat in place; the axial (5, 5) term is unchanged.
  numeric::SommaMat(kNat, suolo, kNat);
}

void CongruenzaTrave(double L, EngineMatrix& C) {
  numeric::AzzeraMat(C);
  // Natural rotation 1 = theta1 + (v1 - v2)/L, rotation 2 likewise with theta2, and the elongation
  // = u2 - u1, all in local axes.
  C(2, 1) = 1.0 / L;
  C(3, 1) = 1.0;
  C(5, 1) = -1.0 / L;
  C(2, 2) = 1.0 / L;
  C(5, 2) = -1.0 / L;
  C(6, 2) = 1.0;
  C(1, 3) = -1.0;
  C(4, 3) = 1.0;
}

void CongruenzaCerniera(int codice, double L, EngineMatrix& C) {
  numeric::AzzeraMat(C);
  if (codice == 1 || codice == 2) {
    C(2, 1) = 1.0 / L;
    C(5, 1) = -1.0 / L;
    C(codice == 1 ? 6 : 3, 1) = 1.0;  // rotation of the end that is not hinged
    C(1, 2) = -1.0;
    C(4, 2) = 1.0;
  } else if (codice == 3) {
    C(1, 1) = -1.0;
    C(4, 1) = 1.0;
  }
}

void CongruenzaWinkler(EngineMatrix& C) {
  numeric::AzzeraMat(C);
  // Winkler natural coordinates are each end's local transverse displacement and rotation
  // directly, plus the elongation.
  C(2, 1) = 1.0;
  C(3, 2) = 1.0;
  C(5, 3) = 1.0;
  C(6, 4) = 1.0;
  C(1, 5) = -1.0;
  C(4, 5) = 1.0;
}

void TrasformaRigidezza(const EngineMatrix& T, const EngineMatrix& C, const EngineMatrix& kNat,
                        EngineMatrix& K) {
  // n is 5, 3, 2 or 1 depending on the kind. P = T C is 6 x n, so P k P^T is 6 x 6 whatever n is.
  const int n = kNat.cols();
  EngineMatrix P = EngineMatrix::matrix(6, n);
  EngineMatrix Q = EngineMatrix::matrix(n, 6);
  EngineMatrix R = EngineMatrix::matrix(6, n);
  numeric::ProdottoMat(T, C, P);
  numeric::TrasponeMat(P, Q);
  numeric::ProdottoMat(P, kNat, R);
  numeric::ProdottoMat(R, Q, K);
}

bool RigidezzaAsta(const std::string& tipo, bool DefTag, double x1, double x2, double y1, double y2,
                   double A, double AChi, double I, double k, double B, double sl, double tl, double E,
                   double G, double& L, double& seno, double& coseno, EngineMatrix& T, EngineMatrix& K) {
  // Each kind is matched as an exact string, so case or extra spaces make it unknown.
  if (tipo == "T") {
    if (DefTag) {
      Geometria(x1, x2, y1, y2, L, seno, coseno, T);
      // chi reaches the shear formulas as A / AChi.
      AstaTaglio(E, G, A / AChi, A, I, L, T, K);
    } else {
      // Without shear the closed form is used; it builds T itself through Geometria.
      RigidezzaTraveGlobale(x1, x2, y1, y2, E, A, I, L, seno, coseno, T, K);
    }
    return true;
  }
  if (tipo == "W") {
    Geometria(x1, x2, y1, y2, L, seno, coseno, T);
    // The Winkler kinds ignore DefTag and G.
    AstaWinkler(k, B, E, A, I, L, T, K);
    return true;
  }
  if (tipo == "C1" || tipo == "C2" || tipo == "P") {
    // "C1" gives code 1, "C2" code 2 and "P" code 3.
    const int codice = tipo == "C1" ? 1 : (tipo == "C2" ? 2 : 3);
    Geometria(x1, x2, y1, y2, L, seno, coseno, T);
    if (DefTag)
      AstaCernieraTaglio(codice, E, G, A / AChi, A, I, L, T, K);
    else
      AstaCerniera(codice, E, A, I, L, T, K);
    return true;
  }
  if (tipo == "TR") {
    Geometria(x1, x2, y1, y2, L, seno, coseno, T);
    // Rigid zones become fractions of L only after Geometria has checked L against zero.
    const double a = sl / L;
    const double b = tl / L;
    if (DefTag)
      AstaTrattiRigidiTaglio(E, G, A / AChi, A, I, L, a, b, T, K);
    else
      AstaTrattiRigidi(E, A, I, L, a, b, T, K);
    return true;
  }
  if (tipo == "WR") {
    Geometria(x1, x2, y1, y2, L, seno, coseno, T);
    AstaWinklerTrattiRigidi(k, B, E, A, I, L, sl / L, tl / L, T, K);
    return true;
  }
  // Geometria is not reached, so L, sine, cosine, T and K keep what the caller gave.
  return false;
}

}  // namespace elements
