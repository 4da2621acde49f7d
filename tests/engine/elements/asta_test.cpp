// Member geometry and stiffness by member kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "TelaioPiano.h"
#include "engine/elements/Asta.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"

namespace {

using numeric::EngineMatrix;
using telaiotest::E;
using telaiotest::G;

constexpr double A = 0.15;      // 0.30 x 0.50 m
constexpr double AChi = 0.125;  // A / 1.2
constexpr double I = 0.003125;
constexpr double chi = A / AChi;
constexpr double kSuolo = 30000.0;  // kN/m3
constexpr double BSuolo = 1.0;

struct Direzione {
  const char* nome;
  double x1, y1, x2, y2;
};
constexpr Direzione Orizzontale{"orizzontale", 0, 0, 5, 0};
constexpr Direzione Verticale{"verticale", 0, 0, 0, 4};
constexpr Direzione Inclinata{"inclinata", 1, 2, 4, 6};  // L = 5
constexpr Direzione Direzioni[] = {Orizzontale, Verticale, Inclinata};

double lunghezza(const Direzione& d) { return std::hypot(d.x2 - d.x1, d.y2 - d.y1); }

struct Risultato {
  double L = 0, seno = 0, coseno = 0;
  EngineMatrix T = EngineMatrix::matrix(6, 6);
  EngineMatrix K = EngineMatrix::matrix(6, 6);
};

Risultato rigidezza(const std::string& tipo, bool DefTag, const Direzione& d, double sl = 0, double tl = 0,
                    double g = G, double k = kSuolo, double B = BSuolo, double inerzia = I) {
  Risultato r;
  EXPECT_TRUE(elements::RigidezzaAsta(tipo, DefTag, d.x1, d.x2, d.y1, d.y2, A, AChi, inerzia, k, B, sl, tl, E, g,
                                      r.L, r.seno, r.coseno, r.T, r.K));
  return r;
}

double normaMax(const EngineMatrix& M) {
  double n = 0;
  for (int i = 1; i <= M.rows(); ++i)
    for (int j = 1; j <= M.cols(); ++j) n = std::max(n, std::abs(M(i, j)));
  return n;
}

// Max-norm of the difference, relative to the larger of the two norms.
double scarto(const EngineMatrix& X, const EngineMatrix& Y) {
  double d = 0;
  for (int i = 1; i <= X.rows(); ++i)
    for (int j = 1; j <= X.cols(); ++j) d = std::max(d, std::abs(X(i, j) - Y(i, j)));
  return d / std::max({normaMax(X), normaMax(Y), std::numeric_limits<double>::min()});
}

// Local stiffness (u1, w1, t1, u2, w2, t2) of a member whose ends resist the
// rotations from the chord (phi_i = t_i + (w1 - w2) / L) with k11, k12, k22
// and whose elongation costs ea.
EngineMatrix localeDaRotazioni(double k11, double k12, double k22, double ea, double L) {
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  // d phi_i / d(u1, w1, t1, u2, w2, t2)
  const double dphi1[7] = {0, 0, 1 / L, 1, 0, -1 / L, 0};
  const double dphi2[7] = {0, 0, 1 / L, 0, 0, -1 / L, 1};
  const double de[7] = {0, -1, 0, 0, 1, 0, 0};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      K(i, j) = k11 * dphi1[i] * dphi1[j] + k12 * (dphi1[i] * dphi2[j] + dphi2[i] * dphi1[j]) +
                k22 * dphi2[i] * dphi2[j] + ea * de[i] * de[j];
  return K;
}

// T Kl T^T for the direction (c, s), by plain loops.
EngineMatrix inGlobale(const EngineMatrix& Kl, double c, double s) {
  EngineMatrix T = EngineMatrix::matrix(6, 6);
  for (int o : {0, 3}) {
    T(o + 1, o + 1) = c;
    T(o + 1, o + 2) = -s;
    T(o + 2, o + 1) = s;
    T(o + 2, o + 2) = c;
    T(o + 3, o + 3) = 1;
  }
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) K(i, j) += T(i, a) * Kl(a, b) * T(j, b);
  return K;
}

constexpr double SlFrazione = 0.08;  // rigid zones as fractions of L
constexpr double TlFrazione = 0.14;

// Closed-form global stiffness of the kinds that have one; false otherwise.
bool formaChiusa(const std::string& tipo, bool DefTag, const Direzione& d, EngineMatrix& K) {
  const double L = lunghezza(d);
  const double phi = DefTag ? 3 * E * I * chi / (G * A * L * L) : 0.0;
  const double ea = E * A / L;
  EngineMatrix Kl;
  if (tipo == "T") {
    const double k11 = 4 * E * I / L * (1 + phi) / (1 + 4 * phi);
    Kl = localeDaRotazioni(k11, 2 * E * I / L * (1 - 2 * phi) / (1 + 4 * phi), k11, ea, L);
  } else if (tipo == "C1") {
    Kl = localeDaRotazioni(0, 0, 3 * E * I / L / (1 + phi), ea, L);
  } else if (tipo == "C2") {
    Kl = localeDaRotazioni(3 * E * I / L / (1 + phi), 0, 0, ea, L);
  } else if (tipo == "P") {
    Kl = localeDaRotazioni(0, 0, 0, ea, L);
  } else if (tipo == "TR" && !DefTag) {
    const double a = SlFrazione, b = TlFrazione, r = 1 / (1 - a - b);
    Kl = localeDaRotazioni(4 * E * I / L * r * (1 + 3 * a * r + 3 * a * a * r * r),
                           2 * E * I / L * r * (1 + 3 * a * r + 3 * b * r + 6 * a * b * r * r),
                           4 * E * I / L * r * (1 + 3 * b * r + 3 * b * b * r * r), r * ea, L);
  } else {
    return false;
  }
  K = inGlobale(Kl, (d.x2 - d.x1) / L, (d.y2 - d.y1) / L);
  return true;
}

// Member of kind `tipo` (zones sl, tl at its ends) cut into three pieces along
// its chord, the two inner nodes condensed out: the exact member stiffness of
// every kind must come back. Pieces: the kind with the first zone only, a
// plain piece ("W" for Winkler kinds, "T" otherwise), the kind with the second
// zone only; hinged kinds keep their hinge on the outer piece.
EngineMatrix catenaCondensata(const std::string& tipo, bool DefTag, const Direzione& d, double sl, double tl) {
  using namespace telaiotest;
  ModelloTelaio m;
  const double f[4] = {0, 0.3, 0.65, 1};
  for (double t : f) aggiungiNodo(m, d.x1 + t * (d.x2 - d.x1), d.y1 + t * (d.y2 - d.y1), "000");
  const int s = aggiungiSezione(m, A, AChi, I);
  const bool winkler = tipo.front() == 'W';
  const std::string medio = winkler ? "W" : "T";
  const std::string primo = tipo == "C2" ? medio : tipo;
  const std::string ultimo = tipo == "C1" ? medio : tipo;
  aggiungiAsta(m, primo, 1, 2, s);
  aggiungiAsta(m, medio, 2, 3, s);
  aggiungiAsta(m, ultimo, 3, 4, s);
  m.TrattiRigidi(1, 1) = sl;
  m.TrattiRigidi(3, 2) = tl;
  for (int a = 1; a <= 3; ++a) {
    m.KWinkler(a) = kSuolo / 1000;
    m.BWinkler(a) = BSuolo;
  }
  assemblaTelaio(m, DefTag);
  EngineMatrix D = rigidezzaDensa(m, DefTag);  // DOFs 1..12, node by node

  // Schur complement onto nodes 1 and 4.
  const int esterni[6] = {1, 2, 3, 10, 11, 12};
  EngineMatrix Kii = EngineMatrix::matrix(6, 6), Kei = EngineMatrix::matrix(6, 6);
  EngineMatrix Kee = EngineMatrix::matrix(6, 6), Kie = EngineMatrix::matrix(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      Kee(i, j) = D(esterni[i - 1], esterni[j - 1]);
      Kei(i, j) = D(esterni[i - 1], 3 + j);
      Kie(i, j) = D(3 + i, esterni[j - 1]);
      Kii(i, j) = D(3 + i, 3 + j);
    }
  numeric::InversaMat(Kii);
  EngineMatrix P = EngineMatrix::matrix(6, 6);
  numeric::ProdottoMat(Kei, Kii, P);
  numeric::ProdottoMat(P, Kie, P);
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) K(i, j) = Kee(i, j) - P(i, j);
  return K;
}

TEST(Geometria, RotationOfHorizontalAndVerticalMembers) {
  Risultato o = rigidezza("T", false, Orizzontale);
  EXPECT_EQ(o.L, 5);
  EXPECT_EQ(o.seno, 0);
  EXPECT_EQ(o.coseno, 1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(o.T(i, j), i == j ? 1.0 : 0.0);

  Risultato v = rigidezza("T", false, Verticale);
  EXPECT_EQ(v.seno, 1);
  EXPECT_EQ(v.coseno, 0);
  for (int o : {0, 3}) {
    EXPECT_EQ(v.T(o + 1, o + 2), -1);
    EXPECT_EQ(v.T(o + 2, o + 1), 1);
    EXPECT_EQ(v.T(o + 1, o + 1), 0);
    EXPECT_EQ(v.T(o + 3, o + 3), 1);
  }
}

TEST(Geometria, ZeroLengthMemberThrowsAfterWritingL) {
  for (const char* tipo : {"T", "P", "TR", "W"}) {
    double L = -1, seno = 7, coseno = 7;
    EngineMatrix T = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
    try {
      elements::RigidezzaAsta(tipo, false, 2, 2, 3, 3, A, AChi, I, kSuolo, BSuolo, 0, 0, E, G, L, seno, coseno,
                              T, K);
      ADD_FAILURE() << tipo << ": no error";
    } catch (const numeric::NumericError& e) {
      EXPECT_STREQ(e.what(), "ERRORE 1 in Geometria - asta di lunghezza nulla") << tipo;
      EXPECT_EQ(e.kind(), numeric::NumericError::Kind::Data);
      EXPECT_EQ(L, 0.0);
    }
  }
}

TEST(RigidezzaAsta, HorizontalRigidJointedMemberIsTheLocalStiffness) {
  const Risultato r = rigidezza("T", false, Orizzontale);
  const double L = 5;
  EXPECT_DOUBLE_EQ(r.K(1, 1), E * A / L);
  EXPECT_DOUBLE_EQ(r.K(1, 4), -E * A / L);
  EXPECT_DOUBLE_EQ(r.K(2, 2), 12 * E * I / (L * L * L));
  EXPECT_DOUBLE_EQ(r.K(2, 3), 6 * E * I / (L * L));
  EXPECT_DOUBLE_EQ(r.K(3, 3), 4 * E * I / L);
  EXPECT_DOUBLE_EQ(r.K(3, 6), 2 * E * I / L);
  EXPECT_DOUBLE_EQ(r.K(2, 5), -12 * E * I / (L * L * L));
  EXPECT_EQ(r.K(1, 2), 0);
  EXPECT_EQ(r.K(1, 3), 0);
}

// Every kind x direction x shear flag: symmetric; without soil, no force for
// the rigid motions; equal to the closed form where there is one, and to the
// same member cut in three pieces and condensed.
TEST(RigidezzaAsta, EveryKindDirectionAndShearFlag) {
  for (const std::string tipo : {"T", "C1", "C2", "P", "TR", "W", "WR"}) {
    for (const Direzione& d : Direzioni) {
      for (bool DefTag : {false, true}) {
        SCOPED_TRACE(tipo + " " + d.nome + (DefTag ? " con taglio" : " senza taglio"));
        const double L = lunghezza(d);
        const bool zone = tipo == "TR" || tipo == "WR";
        const double sl = zone ? SlFrazione * L : 0, tl = zone ? TlFrazione * L : 0;
        const Risultato r = rigidezza(tipo, DefTag, d, sl, tl);
        const double scala = normaMax(r.K);

        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) EXPECT_NEAR(r.K(i, j), r.K(j, i), 1e-12 * scala);

        if (tipo.front() != 'W') {
          const double traslX[7] = {0, 1, 0, 0, 1, 0, 0};
          const double traslY[7] = {0, 0, 1, 0, 0, 1, 0};
          const double rotaz[7] = {0, 0, 0, 1, -(d.y2 - d.y1), d.x2 - d.x1, 1};
          for (const double* moto : {traslX, traslY, rotaz})
            for (int i = 1; i <= 6; ++i) {
              double f = 0;
              for (int j = 1; j <= 6; ++j) f += r.K(i, j) * moto[j];
              EXPECT_NEAR(f, 0.0, 1e-9 * scala * L);
            }
        }

        EngineMatrix atteso;
        if (formaChiusa(tipo, DefTag, d, atteso)) {
          EXPECT_LT(scarto(r.K, atteso), 1e-9);
        }
        if (tipo != "P") {
          EXPECT_LT(scarto(r.K, catenaCondensata(tipo, DefTag, d, sl, tl)), 1e-9);
        }
      }
    }
  }
}

TEST(RigidezzaAsta, HingedBarHasOnlyAxialStiffness) {
  for (bool DefTag : {false, true}) {
    const Risultato r = rigidezza("P", DefTag, Inclinata);
    const double ea = E * A / 5, c = r.coseno, s = r.seno;
    const double atteso[3][3] = {{ea * c * c, ea * c * s, 0}, {ea * c * s, ea * s * s, 0}, {0, 0, 0}};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(r.K(i, j), atteso[i - 1][j - 1], 1e-9 * ea);
        EXPECT_NEAR(r.K(i, j + 3), -atteso[i - 1][j - 1], 1e-9 * ea);
      }
  }
}

TEST(RigidezzaAsta, ShearDeformationVanishesAsGGrows) {
  // Inclined member: the closed form of "T" against the natural-stiffness path.
  const Risultato senza = rigidezza("T", false, Inclinata);
  EXPECT_LT(scarto(rigidezza("T", true, Inclinata, 0, 0, 1e20).K, senza.K), 1e-9);
  // Rigid zones with phi = 0 exactly give the closed form.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_LT(scarto(rigidezza("TR", true, Inclinata, 0.4, 0.7, inf).K, rigidezza("TR", false, Inclinata, 0.4, 0.7).K),
            1e-12);
}

TEST(RigidezzaAsta, ZeroRigidZonesGiveThePlainKinds) {
  for (const Direzione& d : Direzioni) {
    SCOPED_TRACE(d.nome);
    for (bool DefTag : {false, true})
      EXPECT_LT(scarto(rigidezza("TR", DefTag, d).K, rigidezza("T", DefTag, d).K), 1e-12);
    EXPECT_LT(scarto(rigidezza("WR", false, d).K, rigidezza("W", false, d).K), 1e-12);
    // The Winkler kinds ignore the shear flag.
    EXPECT_EQ(rigidezza("W", true, d).K, rigidezza("W", false, d).K);
    EXPECT_EQ(rigidezza("WR", true, d, 0.3, 0.2).K, rigidezza("WR", false, d, 0.3, 0.2).K);
  }
}

TEST(RigidezzaAsta, WinklerWithoutSoilTendsToThePlainBeam) {
  // lambda L = 0.02: the soil changes the bending block by about (lambda L)^4.
  const double L = 5, lambda = 0.02 / L;
  const double k = lambda * lambda * lambda * lambda * 4 * E * I / BSuolo;
  const Risultato w = rigidezza("W", false, Orizzontale, 0, 0, G, k);
  const Risultato t = rigidezza("T", false, Orizzontale);
  EXPECT_LT(scarto(w.K, t.K), 1e-6);
}

TEST(RigidezzaAsta, LongWinklerBeamActsAsSemiInfinite) {
  // lambda L = 12: the ends no longer see each other.
  const double lambda = std::pow(kSuolo * BSuolo / (4 * E * I), 0.25);
  const double L = 12 / lambda;
  const Direzione d{"lunga", 0, 0, L, 0};
  const Risultato r = rigidezza("W", false, d);
  const double EI = E * I;
  const double l2 = lambda * lambda, l3 = l2 * lambda;
  EXPECT_NEAR(r.K(2, 2), 4 * EI * l3, 1e-4 * 4 * EI * l3);
  EXPECT_NEAR(r.K(2, 3), 2 * EI * l2, 1e-4 * 2 * EI * l2);
  EXPECT_NEAR(r.K(3, 3), 2 * EI * lambda, 1e-4 * 2 * EI * lambda);
  EXPECT_NEAR(r.K(5, 5), 4 * EI * l3, 1e-4 * 4 * EI * l3);
  EXPECT_NEAR(r.K(6, 6), 2 * EI * lambda, 1e-4 * 2 * EI * lambda);
  for (int i : {2, 3})
    for (int j : {5, 6}) EXPECT_LT(std::abs(r.K(i, j)), 1e-4 * 2 * EI * lambda) << i << "," << j;
}

TEST(RigidezzaAsta, KindsWithoutStiffnessLeaveTheOutputsUntouched) {
  for (const char* tipo : {"t", "Q8", "", "tr", "X"}) {
    double L = -1, seno = -2, coseno = -3;
    EngineMatrix T = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
    T.fill(4);
    K.fill(5);
    const EngineMatrix T0 = T, K0 = K;
    EXPECT_FALSE(elements::RigidezzaAsta(tipo, true, 0, 5, 0, 0, A, AChi, I, kSuolo, BSuolo, 0, 0, E, G, L, seno,
                                         coseno, T, K))
        << tipo;
    EXPECT_EQ(L, -1);
    EXPECT_EQ(seno, -2);
    EXPECT_EQ(coseno, -3);
    EXPECT_EQ(T, T0);
    EXPECT_EQ(K, K0);
  }
}

}  // namespace
