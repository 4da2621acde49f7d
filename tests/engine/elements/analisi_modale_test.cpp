// Modal analysis of plane frames (condensed onto their floor links) and of
// space frames on rigid floors.

#include <gtest/gtest.h>

#include <cmath>

#include "TelaioPiano.h"
#include "engine/elements/AnalisiModale.h"
#include "engine/elements/CasoModale.h"
#include "support/ErroreNumerico.h"
#include "support/MatriciProva.h"

namespace {

using namespace telaiotest;
using testsupport::matrice;

// Outputs of one analysis, sized as the callers size them.
struct Modi {
  Modi(int n, int NumModi)
      : Omega2(EngineMatrix::vector(n)),
        ModiPropri(EngineMatrix::matrix(n, n)),
        Periodi(EngineMatrix::vector(NumModi)),
        Partecipazione(EngineMatrix::vector(NumModi)),
        MassaPhi(EngineMatrix::matrix(n, NumModi)),
        MassaGeneralizzata(EngineMatrix::vector(NumModi)) {}
  EngineMatrix Omega2, ModiPropri, Periodi, Partecipazione, MassaPhi, MassaGeneralizzata;
};

Modi piana(const EngineMatrix& K, const EngineMatrix& masse, int NumModi) {
  const int n = masse.size();
  Modi r(n, NumModi);
  elements::AnalisiModalePiana(K, masse, n, NumModi, r.Omega2, r.ModiPropri, r.Periodi, r.Partecipazione,
                               r.MassaPhi, r.MassaGeneralizzata);
  return r;
}

Modi spaziale(const EngineMatrix& K, const EngineMatrix& M, int NumImpalcati, int NumModi, double angolo) {
  Modi r(3 * NumImpalcati, NumModi);
  elements::AnalisiModaleSpaziale(K, M, NumImpalcati, NumModi, angolo, r.Omega2, r.ModiPropri, r.Periodi,
                                  r.Partecipazione, r.MassaPhi, r.MassaGeneralizzata);
  return r;
}

// The portal of the numbering example: columns 1-2 and 4-3 fixed at the
// foot, beam 2-3, one floor link over nodes 2 and 3.
ModelloTelaio portale() {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "111");
  aggiungiNodo(m, 0, 3, "000");
  aggiungiNodo(m, 4, 3, "000");
  aggiungiNodo(m, 4, 0, "111");
  const int s = aggiungiSezione(m, 0.15, 0.125, 0.003125);
  aggiungiAsta(m, "T", 1, 2, s);
  aggiungiAsta(m, "T", 2, 3, s);
  aggiungiAsta(m, "T", 4, 3, s);
  aggiungiTraverso(m, {2, 3});
  return m;
}

TEST(AnalisiModalePiana, UnTraversoDelPortale) {
  for (const bool SistInt : {true, false}) {
    SCOPED_TRACE(SistInt ? "international units" : "technical units");
    ModelloTelaio m = portale();
    const BlocchiTelaio b = preparaTelaio(m, false);
    ASSERT_EQ(m.NumGdlT, 1);
    const double k = b.KTTCondensata(1, 1);
    m.MasseTraversi(1) = 20;  // t as read
    const EngineMatrix masse = elements::masseCalcolo(m, m.MasseTraversi, SistInt);
    const double massa = SistInt ? 20 : 2;
    ASSERT_EQ(masse(1), massa);

    const Modi r = piana(b.KTTCondensata, masse, 1);
    EXPECT_DOUBLE_EQ(r.Omega2(1), k / massa);
    EXPECT_EQ(r.ModiPropri(1, 1), 1.0);  // unscaled
    const double T = 2 * M_PI * std::sqrt(massa / k);
    EXPECT_NEAR(r.Periodi(1), T, 1e-14 * T);  // 2 pi taken as 6.28318530717958
    EXPECT_DOUBLE_EQ(r.Partecipazione(1), 1.0);
    EXPECT_DOUBLE_EQ(r.MassaGeneralizzata(1), massa);
    EXPECT_DOUBLE_EQ(r.MassaPhi(1, 1), massa);
  }
}

// Two storeys of height h and span L, columns fixed at the foot, beams
// practically rigid, columns practically inextensible.
ModelloTelaio telaioTaglio(double h, double L, double Ic) {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "111");
  aggiungiNodo(m, L, 0, "111");
  for (int piano = 1; piano <= 2; ++piano) {
    aggiungiNodo(m, 0, piano * h, "000");
    aggiungiNodo(m, L, piano * h, "000");
  }
  const int pilastro = aggiungiSezione(m, 1e3, 1e3, Ic);
  const int trave = aggiungiSezione(m, 1e3, 1e3, 1e6 * Ic);
  for (int piano = 1; piano <= 2; ++piano) {
    const int sotto = 2 * piano - 1, sopra = 2 * piano + 1;
    aggiungiAsta(m, "T", sotto, sopra, pilastro);
    aggiungiAsta(m, "T", sotto + 1, sopra + 1, pilastro);
    aggiungiAsta(m, "T", sopra, sopra + 1, trave);
    aggiungiTraverso(m, {sopra, sopra + 1});
  }
  return m;
}

TEST(AnalisiModalePiana, TelaioATaglioDiDuePiani) {
  const double h = 3, Ic = 0.003125, massa = 30;
  ModelloTelaio m = telaioTaglio(h, 5, Ic);
  const BlocchiTelaio b = preparaTelaio(m, false);
  ASSERT_EQ(m.NumGdlT, 2);
  const double k = 2 * 12 * E * Ic / (h * h * h);
  const EngineMatrix& K = b.KTTCondensata;
  EXPECT_NEAR(K(1, 1), 2 * k, 1e-4 * k);
  EXPECT_NEAR(K(1, 2), -k, 1e-4 * k);
  EXPECT_NEAR(K(2, 2), k, 1e-4 * k);
  EXPECT_EQ(K(2, 1), 0.0);  // the lower triangle is not condensed

  m.MasseTraversi(1) = m.MasseTraversi(2) = massa;
  const EngineMatrix masse = elements::masseCalcolo(m, m.MasseTraversi, true);
  const Modi r = piana(K, masse, 2);
  EXPECT_NEAR(r.Omega2(1), (3 - std::sqrt(5.0)) / 2 * k / massa, 1e-4 * k / massa);
  EXPECT_NEAR(r.Omega2(2), (3 + std::sqrt(5.0)) / 2 * k / massa, 1e-4 * k / massa);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_DOUBLE_EQ(r.Periodi(i), 6.28318530717958 / std::sqrt(r.Omega2(i)));
    EXPECT_NEAR(r.MassaGeneralizzata(i), 1.0, 1e-12);
  }
  // Mode 1 moves both storeys the same way, the upper one (1 + sqrt 5) / 2 times more.
  EXPECT_NEAR(r.ModiPropri(2, 1) / r.ModiPropri(1, 1), (1 + std::sqrt(5.0)) / 2, 1e-4);
  // With all modes the effective masses add up to the total mass.
  double somma = 0;
  for (int i = 1; i <= 2; ++i) somma += r.Partecipazione(i) * r.Partecipazione(i) * r.MassaGeneralizzata(i);
  EXPECT_NEAR(somma, 2 * massa, 1e-10 * massa);

  // Only the diagonal and the upper triangle of K are read.
  EngineMatrix sporca = K;
  sporca(2, 1) = 1e20;
  const Modi s = piana(sporca, masse, 2);
  EXPECT_EQ(s.Omega2, r.Omega2);
  EXPECT_EQ(s.ModiPropri, r.ModiPropri);
}

TEST(AnalisiModalePiana, SommaDelleMasseEfficaciConMasseDiverse) {
  const EngineMatrix K = matrice({{500, -200, 0}, {0, 350, -150}, {0, 0, 150}});
  const EngineMatrix masse = testsupport::vettore({3, 2, 1.5});
  const Modi r = piana(K, masse, 3);
  double somma = 0;
  for (int i = 1; i <= 3; ++i) {
    somma += r.Partecipazione(i) * r.Partecipazione(i) * r.MassaGeneralizzata(i);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.MassaPhi(j, i), r.ModiPropri(j, i) * masse(j));
  }
  EXPECT_NEAR(somma, 6.5, 1e-12);
  // Fewer modes than the order: only the requested columns are written.
  const Modi uno = piana(K, masse, 1);
  EXPECT_EQ(uno.Partecipazione(1), r.Partecipazione(1));
}

TEST(AnalisiModalePiana, MatriciNonDefinitePositive) {
  // The solver's message reaches the caller unchanged: a zero mass, a stiffness
  // that is not positive definite although its diagonal is.
  const EngineMatrix K = matrice({{2, -1}, {-1, 1}});
  EXPECT_EQ(testsupport::testoErrore([&] { piana(K, testsupport::vettore({1, 0}), 2); }),
            "ERRORE - le matrici non sono definite positive");
  EXPECT_EQ(testsupport::testoErrore([&] { piana(matrice({{1, 2}, {2, 1}}), testsupport::vettore({1, 1}), 1); }),
            "ERRORE - le matrici non sono definite positive");
}

// phi' M r / phi' M phi, phi' M and phi' M phi of mode i, computed directly.
void verificaGrandezzeSpaziali(const Modi& r, const EngineMatrix& M, int N, int i, double angolo) {
  const int n = 3 * N;
  const double pi = 3.14159265358979;
  double b = 0, c = 0;
  for (int j = 1; j <= n; ++j) {
    double d = 0;
    for (int k = 1; k <= n; ++k) d += r.ModiPropri(k, i) * M(k, j);
    EXPECT_DOUBLE_EQ(r.MassaPhi(j, i), d) << "MPhi(" << j << ", " << i << ")";
    const double influenza = j <= N ? std::cos(pi * angolo / 180) : j <= 2 * N ? std::sin(pi * angolo / 180) : 0;
    b += d * influenza;
    c += d * r.ModiPropri(j, i);
  }
  EXPECT_DOUBLE_EQ(r.MassaGeneralizzata(i), c);
  EXPECT_NEAR(r.Partecipazione(i), b / c, 1e-13 * std::abs(b / c) + 1e-15);
  EXPECT_DOUBLE_EQ(r.Periodi(i), 6.28318530717958 / std::sqrt(r.Omega2(i)));
}

TEST(AnalisiModaleSpaziale, GrandezzeConMasseAccoppiate) {
  // Two storeys; each storey's mass m at (x, y) with radius of gyration rho
  // couples u and v with the rotation about the origin.
  const int N = 2;
  const double m[] = {0, 40, 30}, x[] = {0, 2.0, 1.5}, y[] = {0, 1.0, -0.5}, rho[] = {0, 3.0, 2.5};
  EngineMatrix M = EngineMatrix::matrix(6, 6);
  for (int k = 1; k <= N; ++k) {
    M(k, k) = M(N + k, N + k) = m[k];
    M(2 * N + k, 2 * N + k) = m[k] * (rho[k] * rho[k] + x[k] * x[k] + y[k] * y[k]);
    M(k, 2 * N + k) = M(2 * N + k, k) = -m[k] * y[k];
    M(N + k, 2 * N + k) = M(2 * N + k, N + k) = m[k] * x[k];
  }
  const EngineMatrix K = matrice({{9000, -4000, 0, 0, 500, -200},
                                  {-4000, 6000, 0, 0, -200, 300},
                                  {0, 0, 12000, -5000, -800, 100},
                                  {0, 0, -5000, 7000, 100, -600},
                                  {500, -200, -800, 100, 90000, -40000},
                                  {-200, 300, 100, -600, -40000, 50000}});
  for (const double angolo : {0.0, 30.0, 90.0}) {
    SCOPED_TRACE(angolo);
    const Modi r = spaziale(K, M, N, 6, angolo);
    double massaEfficace = 0;
    for (int i = 1; i <= 6; ++i) {
      verificaGrandezzeSpaziali(r, M, N, i, angolo);
      massaEfficace += r.Partecipazione(i) * r.Partecipazione(i) * r.MassaGeneralizzata(i);
    }
    // The whole translating mass takes part, in any direction.
    EXPECT_NEAR(massaEfficace, 70, 1e-9);
  }
  // A request for fewer modes fills only those.
  const Modi due = spaziale(K, M, N, 2, 30);
  verificaGrandezzeSpaziali(due, M, N, 2, 30);
}

TEST(AnalisiModaleSpaziale, DirezioneDelSisma) {
  // One storey with uncoupled u, v and rotation: mode 1 is u, mode 2 is v.
  const EngineMatrix K = matrice({{4, 0, 0}, {0, 9, 0}, {0, 0, 25}});
  const EngineMatrix M = matrice({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const Modi zero = spaziale(K, M, 1, 3, 0);
  EXPECT_EQ(zero.Partecipazione(1), 1.0);
  EXPECT_EQ(zero.Partecipazione(2), 0.0);  // sin 0 is exactly 0
  EXPECT_EQ(zero.Partecipazione(3), 0.0);

  const Modi novanta = spaziale(K, M, 1, 3, 90);
  EXPECT_EQ(novanta.Partecipazione(2), 1.0);
  // cos(pi / 2) with pi = 3.14159265358979: tiny, not exactly 0.
  EXPECT_NE(novanta.Partecipazione(1), 0.0);
  EXPECT_NEAR(novanta.Partecipazione(1), 1.6e-15, 0.1e-15);
  EXPECT_EQ(novanta.Partecipazione(3), 0.0);
}

}  // namespace
