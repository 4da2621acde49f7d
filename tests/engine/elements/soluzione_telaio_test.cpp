// Plane frames solved in the drivers' order, against closed forms and dense solves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "TelaioPiano.h"
#include "engine/numeric/Matrix.h"
#include "support/ErroreNumerico.h"

namespace {

using namespace telaiotest;

constexpr double A = 0.15, AChi = 0.125, I = 0.003125, chi = A / AChi;
constexpr double EI = E * I;

// Prepares and solves the frame's case and compares the displacements with
// the dense solve (to `tolleranza` of the largest one: looser for frames whose
// stiffness spans many orders of magnitude).
void risolvi(ModelloTelaio& m, bool DefTag = false, double tolleranza = 1e-9) {
  const BlocchiTelaio b = preparaTelaio(m, DefTag);
  ModelloTelaio denso = m;
  const EngineMatrix x = soluzioneDensa(denso, DefTag);
  risolviCaso(m, DefTag, b);
  double scala = 0;
  for (int g = 1; g <= m.NumGdl; ++g) scala = std::max(scala, std::abs(x(g)));
  for (int g = 1; g <= m.NumGdl; ++g) EXPECT_NEAR(m.VettoreSoluzione(g), x(g), tolleranza * scala) << "DOF " << g;
}

// A beam of length L along x between nodes with the given codes, loaded by py = -w.
ModelloTelaio trave(const char* tipo, const char* codice1, const char* codice2, double L, double w) {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, codice1);
  aggiungiNodo(m, L, 0, codice2);
  aggiungiAsta(m, tipo, 1, 2, aggiungiSezione(m, A, AChi, I));
  m.CarichiAste(1, 2) = -w;
  return m;
}

void expectForze(const ModelloTelaio& m, int a, double N1, double V1, double M1, double N2, double V2, double M2,
                 double tolleranza) {
  EXPECT_NEAR(m.N1(a), N1, tolleranza) << "N1";
  EXPECT_NEAR(m.V1(a), V1, tolleranza) << "V1";
  EXPECT_NEAR(m.M1(a), M1, tolleranza) << "M1";
  EXPECT_NEAR(m.N2(a), N2, tolleranza) << "N2";
  EXPECT_NEAR(m.V2(a), V2, tolleranza) << "V2";
  EXPECT_NEAR(m.M2(a), M2, tolleranza) << "M2";
}

TEST(SoluzioneTelaio, FixedFixedBeam) {
  ModelloTelaio m = trave("T", "111", "111", 6, 10);
  risolvi(m);
  expectForze(m, 1, 0, 30, -30, 0, -30, -30, 1e-12);
  EXPECT_EQ(m.SquilibrioNodi(1, 2), -30);
  EXPECT_EQ(m.SquilibrioNodi(1, 3), -30);
  EXPECT_EQ(m.SquilibrioNodi(2, 2), -30);
  EXPECT_EQ(m.SquilibrioNodi(2, 3), 30);
  verificaEquilibrio(m);

  // With a mid-span node.
  const double L = 6, w = 10;
  ModelloTelaio n;
  aggiungiNodo(n, 0, 0, "111");
  aggiungiNodo(n, L / 2, 0, "000");
  aggiungiNodo(n, L, 0, "111");
  const int s = aggiungiSezione(n, A, AChi, I);
  aggiungiAsta(n, "T", 1, 2, s);
  aggiungiAsta(n, "T", 2, 3, s);
  n.CarichiAste(1, 2) = n.CarichiAste(2, 2) = -w;
  risolvi(n);
  EXPECT_NEAR(n.M1(1), -w * L * L / 12, 1e-9 * w * L * L);
  EXPECT_NEAR(n.M2(1), w * L * L / 24, 1e-9 * w * L * L);
  EXPECT_NEAR(n.M1(2), w * L * L / 24, 1e-9 * w * L * L);
  EXPECT_NEAR(n.M2(2), -w * L * L / 12, 1e-9 * w * L * L);
  const double freccia = w * L * L * L * L / (384 * EI);
  EXPECT_NEAR(spostamento(n, 2, 2), -freccia, 1e-9 * freccia);
  verificaEquilibrio(n);
}

TEST(SoluzioneTelaio, SimplySupportedBeam) {
  const double L = 6, w = 10;
  ModelloTelaio m = trave("T", "110", "010", L, w);
  m.CarichiAste(1, 1) = 2;  // an axial load that the pin at node 1 takes
  risolvi(m);
  expectForze(m, 1, 2 * L, w * L / 2, 0, 0, -w * L / 2, 0, 1e-9 * w * L * L);
  const double rotazione = w * L * L * L / (24 * EI);
  EXPECT_NEAR(spostamento(m, 1, 3), -rotazione, 1e-9 * rotazione);
  EXPECT_NEAR(spostamento(m, 2, 3), rotazione, 1e-9 * rotazione);
  verificaEquilibrio(m);
}

TEST(SoluzioneTelaio, ProppedCantilever) {
  const double L = 5, w = 8, tol = 1e-9 * w * L * L;
  ModelloTelaio c1 = trave("C1", "111", "111", L, w);
  risolvi(c1);
  expectForze(c1, 1, 0, 3 * w * L / 8, 0, 0, -5 * w * L / 8, -w * L * L / 8, tol);
  verificaEquilibrio(c1);

  ModelloTelaio t = trave("T", "110", "111", L, w);
  risolvi(t);
  expectForze(t, 1, 0, 3 * w * L / 8, 0, 0, -5 * w * L / 8, -w * L * L / 8, tol);
  verificaEquilibrio(t);

  // The shear flag does not change the fixed-end forces of a hinged member.
  ModelloTelaio c2 = trave("C2", "111", "111", L, w);
  risolvi(c2, true);
  expectForze(c2, 1, 0, 5 * w * L / 8, -w * L * L / 8, 0, -3 * w * L / 8, 0, tol);
  verificaEquilibrio(c2);
}

TEST(SoluzioneTelaio, CantileverWithTipLoad) {
  const double L = 4, P = 25;
  for (bool DefTag : {false, true}) {
    SCOPED_TRACE(DefTag ? "con taglio" : "senza taglio");
    ModelloTelaio m = trave("T", "111", "000", L, 0);
    m.CarichiNodali(2, 2) = -P;
    risolvi(m, DefTag);
    const double freccia = P * L * L * L / (3 * EI) + (DefTag ? chi * P * L / (G * A) : 0);
    EXPECT_NEAR(spostamento(m, 2, 2), -freccia, 1e-9 * freccia);
    EXPECT_NEAR(spostamento(m, 2, 3), -P * L * L / (2 * EI), 1e-9 * P * L * L / (2 * EI));
    expectForze(m, 1, 0, P, -P * L, 0, P, 0, 1e-9 * P * L);
    verificaEquilibrio(m);
  }
}

TEST(SoluzioneTelaio, InclinedCantileverWithARigidRootZone) {
  // From (1, 2) along (0.6, 0.8), L = 5, rigid zone sl at the clamp; the tip
  // load P across the member.
  const double L = 5, sl = 1.5, P = 25, Lf = L - sl;
  for (bool DefTag : {false, true}) {
    SCOPED_TRACE(DefTag ? "con taglio" : "senza taglio");
    ModelloTelaio m;
    aggiungiNodo(m, 1, 2, "111");
    aggiungiNodo(m, 1 + 0.6 * L, 2 + 0.8 * L, "000");
    aggiungiAsta(m, "TR", 1, 2, aggiungiSezione(m, A, AChi, I));
    m.TrattiRigidi(1, 1) = sl;
    m.CarichiNodali(2, 1) = -0.8 * P;
    m.CarichiNodali(2, 2) = 0.6 * P;
    risolvi(m, DefTag);
    const double freccia = P * Lf * Lf * Lf / (3 * EI) + (DefTag ? chi * P * Lf / (G * A) : 0);
    const double trasversale = -0.8 * spostamento(m, 2, 1) + 0.6 * spostamento(m, 2, 2);
    EXPECT_NEAR(trasversale, freccia, 1e-9 * freccia);
    EXPECT_NEAR(spostamento(m, 2, 3), P * Lf * Lf / (2 * EI), 1e-9 * P * Lf * Lf / (2 * EI));
    expectForze(m, 1, 0, -P, P * L, 0, -P, 0, 1e-9 * P * L);
    verificaEquilibrio(m);
  }
}

TEST(SoluzioneTelaio, AxialBar) {
  const double L = 3, P = 40;
  ModelloTelaio m = trave("T", "111", "000", L, 0);
  m.CarichiNodali(2, 1) = P;
  risolvi(m);
  EXPECT_NEAR(m.N1(1), P, 1e-9 * P);
  EXPECT_NEAR(m.N2(1), P, 1e-9 * P);
  EXPECT_NEAR(spostamento(m, 2, 1), P * L / (E * A), 1e-9 * P * L / (E * A));
  verificaEquilibrio(m);
}

// The portal of the numbering example, columns of inertia Ic, beam Ib.
ModelloTelaio portale(double area, double Ic, double Ib, const char* base = "111", const char* tipoTrave = "T") {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, base);
  aggiungiNodo(m, 0, 3, "000");
  aggiungiNodo(m, 4, 3, "000");
  aggiungiNodo(m, 4, 0, base);
  const int colonna = aggiungiSezione(m, area, area / 1.2, Ic);
  const int traverso = aggiungiSezione(m, area, area / 1.2, Ib);
  aggiungiAsta(m, "T", 1, 2, colonna);
  aggiungiAsta(m, tipoTrave, 2, 3, traverso);
  aggiungiAsta(m, "T", 4, 3, colonna);
  aggiungiTraverso(m, {2, 3});
  return m;
}

TEST(SoluzioneTelaio, PortalSwayStiffness) {
  const double h = 3, L = 4, Ic = 0.003125, Ib = 0.0054;
  const double rho = Ib * h / (Ic * L);
  const double rigidezza = 24 * E * Ic / (h * h * h) * (1 + 6 * rho) / (4 + 6 * rho);
  ModelloTelaio rigido = portale(1e6, Ic, Ib);
  const BlocchiTelaio b = preparaTelaio(rigido, false);
  EXPECT_NEAR(b.KTTCondensata(1, 1), rigidezza, 1e-6 * rigidezza);

  // An ordinary section: the Schur complement of the dense stiffness.
  ModelloTelaio m = portale(A, Ic, Ib);
  const BlocchiTelaio c = preparaTelaio(m, false);
  EngineMatrix D = rigidezzaDensa(m, false);
  EngineMatrix Kaa = EngineMatrix::matrix(4, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) Kaa(i, j) = D(i + 1, j + 1);
  numeric::InversaMat(Kaa);
  double schur = D(1, 1);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) schur -= D(1, i + 1) * Kaa(i, j) * D(j + 1, 1);
  EXPECT_NEAR(c.KTTCondensata(1, 1), schur, 1e-9 * schur);

  // A horizontal force on the floor link and a load on the beam.
  m.CarichiNodali(2, 1) = 15;
  m.CarichiAste(2, 2) = -12;
  risolvi(m);
  verificaEquilibrio(m);
}

TEST(SoluzioneTelaio, Q8AddsNoStiffnessAndNoForces) {
  ModelloTelaio m = portale(A, I, I);
  m.CarichiNodali(2, 1) = 15;
  m.CarichiAste(2, 2) = -12;
  ModelloTelaio conQ8 = m;
  const int q = aggiungiAsta(conQ8, "Q8", 1, 2, 1);
  const int nodi[] = {3, 4, 2, 3, 1, 4};
  for (int k = 3; k <= 8; ++k) conQ8.EstremiAsta(q, k) = nodi[k - 3];
  conQ8.CarichiAste(q, 2) = -100;  // ignored
  conQ8.N1(q) = conQ8.M2(q) = 77;
  risolvi(m);
  risolvi(conQ8);
  for (int g = 1; g <= m.NumGdl; ++g) EXPECT_DOUBLE_EQ(conQ8.VettoreSoluzione(g), m.VettoreSoluzione(g));
  EXPECT_EQ(conQ8.SquilibrioNodi, m.SquilibrioNodi);
  EXPECT_EQ(conQ8.N1(q), 77);
  EXPECT_EQ(conQ8.M2(q), 77);
  EXPECT_EQ(conQ8.V1(q), 0);
  verificaEquilibrio(m);
}

TEST(SoluzioneTelaio, NodeWithoutMembersKeepsItsLoad) {
  ModelloTelaio m = trave("T", "111", "000", 4, 0);
  m.CarichiNodali(2, 2) = -25;
  const int solo = aggiungiNodo(m, 9, 9, "111");
  m.CarichiNodali(solo, 1) = 3;
  m.CarichiNodali(solo, 3) = -4;
  risolvi(m);
  EXPECT_EQ(m.SquilibrioNodi(solo, 1), 3);
  EXPECT_EQ(m.SquilibrioNodi(solo, 3), -4);
  verificaEquilibrio(m);
}

// A sloped "TR" member with unequal rigid zones under a vertical load: the
// frame balances, and it behaves as the same member with very stiff pieces in
// place of the zones (the load on each zone goes to its own node).
TEST(SoluzioneTelaio, SlopedMemberWithUnequalRigidZones) {
  const double sl = 0.5, tl = 1.2, py = -10, L = 5;
  auto telaio = [&](bool catena) {
    ModelloTelaio m;
    aggiungiNodo(m, 0, 0, "111");
    aggiungiNodo(m, 4, 3, "000");
    aggiungiNodo(m, 4, 0, "111");
    const int s = aggiungiSezione(m, A, AChi, I);
    if (!catena) {
      const int a = aggiungiAsta(m, "TR", 1, 2, s);
      m.TrattiRigidi(a, 1) = sl;
      m.TrattiRigidi(a, 2) = tl;
      m.CarichiAste(a, 2) = py;
    } else {
      const int rigida = aggiungiSezione(m, A * 1e6, AChi * 1e6, I * 1e6);
      const int p1 = aggiungiNodo(m, 0.8 * sl, 0.6 * sl, "000");
      const int p2 = aggiungiNodo(m, 0.8 * (L - tl), 0.6 * (L - tl), "000");
      for (auto [n1, n2, sez] : {std::tuple{1, p1, rigida}, std::tuple{p1, p2, s}, std::tuple{p2, 2, rigida}}) {
        const int a = aggiungiAsta(m, "T", n1, n2, sez);
        m.CarichiAste(a, 2) = py;
      }
    }
    aggiungiAsta(m, "T", 3, 2, s);
    return m;
  };
  ModelloTelaio m = telaio(false);
  risolvi(m);
  verificaEquilibrio(m);
  ModelloTelaio c = telaio(true);
  risolvi(c, false, 1e-6);
  for (int nodo : {1, 2, 3})
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(m.SquilibrioNodi(nodo, j), c.SquilibrioNodi(nodo, j), 1e-5 * std::abs(py) * L)
          << "node " << nodo << " component " << j;
  // The two members at the clamp: the same end forces.
  EXPECT_NEAR(m.N1(1), c.N1(1), 1e-5 * std::abs(py) * L);
  EXPECT_NEAR(m.N2(2), c.N2(4), 1e-5 * std::abs(py) * L);
}

TEST(SoluzioneTelaio, PointLoadOnALongWinklerBeam) {
  // Two members with lambda L = 12 each side of the load: the infinite beam,
  // deflection P lambda / (2 k B) and moment P / (4 lambda) under the load.
  const double kB = 30000, P = 50;
  const double lambda = std::pow(kB / (4 * EI), 0.25), Lm = 12 / lambda;
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "000");
  aggiungiNodo(m, Lm, 0, "100");
  aggiungiNodo(m, 2 * Lm, 0, "000");
  const int s = aggiungiSezione(m, A, AChi, I);
  for (int a : {aggiungiAsta(m, "W", 1, 2, s), aggiungiAsta(m, "W", 2, 3, s)}) {
    m.KWinkler(a) = kB / 1000;
    m.BWinkler(a) = 1;
  }
  m.CarichiNodali(2, 2) = -P;
  risolvi(m);
  EXPECT_NEAR(spostamento(m, 2, 2), -P * lambda / (2 * kB), 1e-4 * P * lambda / (2 * kB));
  EXPECT_NEAR(m.M2(1), P / (4 * lambda), 1e-4 * P / (4 * lambda));
  EXPECT_NEAR(m.M1(2), P / (4 * lambda), 1e-4 * P / (4 * lambda));
  EXPECT_NEAR(m.V2(1), P / 2, 1e-4 * P);  // M rises toward the load
  EXPECT_NEAR(m.V1(2), -P / 2, 1e-4 * P);
}

TEST(SoluzioneTelaio, WinklerBeamOnRigidZonesSettlesAsARigidBody) {
  // Half of the beam is rigid zones and the flexible half is short for the
  // soil (lambda L' = 0.05): a load P at one end tilts a rigid beam on the
  // soil, w = -4P/(kB L) there, 2P/(kB L) at the other end, slope 6P/(kB L^2).
  const double L = 5, P = 10;
  const double lambda = 0.05 / (L / 2), kB = 4 * EI * std::pow(lambda, 4);
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "000");
  aggiungiNodo(m, L, 0, "100");
  const int a = aggiungiAsta(m, "WR", 1, 2, aggiungiSezione(m, A, AChi, I));
  m.KWinkler(a) = kB / 1000;
  m.BWinkler(a) = 1;
  m.TrattiRigidi(a, 1) = L / 4;
  m.TrattiRigidi(a, 2) = L / 4;
  m.CarichiNodali(1, 2) = -P;
  risolvi(m, false, 1e-6);
  const double w = P / (kB * L);
  EXPECT_NEAR(spostamento(m, 1, 2), -4 * w, 1e-3 * 4 * w);
  EXPECT_NEAR(spostamento(m, 2, 2), 2 * w, 1e-3 * 2 * w);
  EXPECT_NEAR(spostamento(m, 1, 3), 6 * w / L, 1e-3 * 6 * w / L);
  EXPECT_NEAR(spostamento(m, 2, 3), 6 * w / L, 1e-3 * 6 * w / L);
}

TEST(SoluzioneTelaio, MechanismsStopTheCondensation) {
  // A free node held only by hinged bars: its rotation has no stiffness.
  ModelloTelaio barre;
  aggiungiNodo(barre, 0, 0, "111");
  aggiungiNodo(barre, 3, 2, "000");
  aggiungiNodo(barre, 6, 0, "111");
  const int s = aggiungiSezione(barre, A, AChi, I);
  aggiungiAsta(barre, "P", 1, 2, s);
  aggiungiAsta(barre, "P", 2, 3, s);
  EXPECT_EQ(testsupport::testoErrore([&] { preparaTelaio(barre, false); }),
            "ERRORE 5 in TriangK2 - valore 0 nella diagonale principale di KAA");

  // Pinned bases and a hinged beam: the portal sways freely.
  ModelloTelaio portaleLabile = portale(A, I, I, "110", "P");
  EXPECT_EQ(testsupport::testoErrore([&] { preparaTelaio(portaleLabile, false); }),
            "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT");

  // A node reached only by a "Q8" member.
  ModelloTelaio q8 = trave("T", "111", "000", 4, 0);
  const int solo = aggiungiNodo(q8, 9, 9, "000");
  const int q = aggiungiAsta(q8, "Q8", 1, 2, 1);
  for (int k = 3; k <= 8; ++k) q8.EstremiAsta(q, k) = k == 8 ? solo : 2;
  EXPECT_EQ(testsupport::testoErrore([&] { preparaTelaio(q8, false); }),
            "ERRORE 5 in TriangK2 - valore 0 nella diagonale principale di KAA");
}

}  // namespace
