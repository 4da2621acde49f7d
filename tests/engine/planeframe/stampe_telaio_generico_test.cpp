// The report sections of a generic plane frame, line by line.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/elements/NumeraGdl.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/StampeTelaioGenerico.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Report.h"
#include "support/EsecuzioneDiProva.h"

namespace {

using elements::ModelloTelaio;
using enginetest::EsecuzioneDiProva;
using Righe = std::vector<std::string>;

constexpr engine::ModuliElastici kModuli{30000, 13500, 3e7, 1.35e7};

// The report text as lines (the last line end closes the last line).
Righe righe(const std::string& testo) {
  // getline adds no empty line after the final line end. An empty line inside the text still
  // becomes an empty string, and the expected tables rely on that.
  Righe r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// What a printer writes, as lines.
template <class F>
Righe stampa(F&& printer) {
  std::ostringstream out;
  // The report writes into the local stream, and the text is taken only after the printer returns.
  engine::Report report(out);
  printer(report);
  return righe(out.str());
}

// A frame with springs (node 1 on v, node 3 on u), every kind of column of
// the member table ("T", "WR" on a "G" section, "C1", "Q8") and loads.
ModelloTelaio telaioCompleto() {
  EsecuzioneDiProva p(
      "0,0,1C1,5000\n0,3,000\n4,3,C00,15000\n4,0,111\n"
      "R,0.3,0.5\nG,0.2,0.15,0.004\n"
      "T,1,2,1\nWR,2,3,2,0.8,5,0.3,0.2\nC1,4,3,1\nQ8,1,2,3,4,4,3,2,1,1\n"
      "2,2, 2,10,-5.5,0, 4,0,0,2.25, 2,0,-20, 3,1.5,0");
  // The readers share one text and each starts where the previous one stopped, so their order must
  // match the records. With 0 links LeggiTraversi reads no field. The load record gives the counts
  // of nodal and member loads, then each load as a number followed by its components.
  ModelloTelaio m;
  engine::LeggiNodi(p.run, 4, m);
  engine::LeggiTraversi(p.run, 0, m);
  engine::LeggiSezioni(p.run, 2, m);
  engine::LeggiAste(p.run, 4, m, kModuli, true);
  engine::LeggiCarichi(p.run, m);
  return m;
}

TEST(StampaNodi, ConESenzaMolle) {
  const ModelloTelaio m = telaioCompleto();
  // The stiffness column appears only when some node has a spring. A spring value prints under the
  // direction where its C stands, and the other directions show "-". 5000 prints as 50.0000E+02,
  // with two integer digits in the mantissa.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaNodi(r, m); }), (Righe{
      "COORDINATE E VINCOLI DEI NODI",
      "",
      "nodo      x (m)       y (m)     vincolo      rigidezza del vincolo",
      "",
      "  1        0.00        0.00       1C1         -     50.0000E+02       -    ",
      "  2        0.00        3.00       000         -           -           -    ",
      "  3        4.00        3.00       C00   15.0000E+03       -           -    ",
      "  4        4.00        0.00       111         -           -           -    ",
  }));

  EsecuzioneDiProva p("0,0,111\n0,3,000\n4,3,000\n4,0,111");
  ModelloTelaio portale;
  engine::LeggiNodi(p.run, 4, portale);
  // Without springs the header stops at "vincolo", and the rows keep the trailing spaces of the
  // narrower layout.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaNodi(r, portale); }), (Righe{
      "COORDINATE E VINCOLI DEI NODI",
      "",
      "nodo      x (m)       y (m)     vincolo",
      "",
      "  1        0.00        0.00       111  ",
      "  2        0.00        3.00       000  ",
      "  3        4.00        3.00       000  ",
      "  4        4.00        0.00       111  ",
  }));
}

TEST(StampaAste, ColonneFacoltativeEQ8) {
  const ModelloTelaio m = telaioCompleto();
  // International units with shear deformation: the A/Chi column, "----" for
  // the Winkler member; a "Q8" row is six columns of end nodes longer.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaAste(r, m, true, true); }), (Righe{
      "",
      "",
      "",
      "DATI RELATIVI ALLE TRAVI",
      "",
      "                              b     h     area    A/Chi    inerzia    B      K    tr. rig (m)",
      "asta  tipo  estremi  forma    m     m      m2       m2        m4      m    N/cm3  sin.   des.",
      "",
      "  1     T     1   2    R    0.30  0.50   0.1500   0.1250   0.003125  ----   ----  ----   ----",
      "  2     WR    2   3    G    ----  ----   0.2000    ----    0.004000  0.80    5.0  0.30   0.20",
      "  3     C1    4   3    R    0.30  0.50   0.1500   0.1250   0.003125  ----   ----  ----   ----",
      "  4     Q8    1   2   3   4   4   3   2   1    R    0.30  0.50   0.1500   0.1250   0.003125  ----   ----  ----   ----",
  }));
  // Technical units without shear deformation: K in kg/cm3 with two decimals.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaAste(r, m, false, false); }), (Righe{
      "",
      "",
      "",
      "DATI RELATIVI ALLE TRAVI",
      "",
      "                              b     h     area    inerzia    B      K    tr. rig (m)",
      "asta  tipo  estremi  forma    m     m      m2        m4      m    kg/cm3  sin.   des.",
      "",
      "  1     T     1   2    R    0.30  0.50   0.1500   0.003125  ----   ----  ----   ----",
      "  2     WR    2   3    G    ----  ----   0.2000   0.004000  0.80   5.00  0.30   0.20",
      "  3     C1    4   3    R    0.30  0.50   0.1500   0.003125  ----   ----  ----   ----",
      "  4     Q8    1   2   3   4   4   3   2   1    R    0.30  0.50   0.1500   0.003125  ----   ----  ----   ----",
  }));
}

TEST(StampaCarichi, NodiEAsteCaricati) {
  const ModelloTelaio m = telaioCompleto();
  // Only loaded nodes and members are listed. International units print two decimals and technical
  // units three, with the same values.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaCarichi(r, m, true); }), (Righe{
      "CARICHI NODALI",
      "",
      "nodo        Fx (kN)      Fy (kN)      M (kNm)",
      "",
      "  2          10.00        -5.50         0.00",
      "  4           0.00         0.00         2.25",
      "",
      "",
      "CARICHI SULLE ASTE",
      "",
      "asta       px (kN/m)    py (kN/m)",
      "",
      "  2           0.00       -20.00",
      "  3           1.50         0.00",
      "",
  }));
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaCarichi(r, m, false); }), (Righe{
      "CARICHI NODALI",
      "",
      "nodo        Fx (t)       Fy (t)       M (tm)",
      "",
      "  2         10.000       -5.500        0.000",
      "  4          0.000        0.000        2.250",
      "",
      "",
      "CARICHI SULLE ASTE",
      "",
      "asta       px (t/m)     py (t/m)",
      "",
      "  2          0.000      -20.000",
      "  3          1.500        0.000",
      "",
  }));

  ModelloTelaio soloAste = m;
  soloAste.NumCarichiNodali = 0;
  // With no nodal loads the nodal section and its blank lines are left out, so the output starts
  // at the member section.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaCarichi(r, soloAste, true); }).front(),
            "CARICHI SULLE ASTE");
}

TEST(StampaMasse, MasseComeLette) {
  numeric::EngineMatrix masse = numeric::EngineMatrix::vector(2);
  masse(1) = 50;
  masse(2) = 12.3456;
  // 12.3456 rounds to three decimals as 12.346, and the title keeps its trailing spaces.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaMasse(r, 2, masse); }), (Righe{
      "",
      "",
      "",
      "MASSE DI PIANO   ",
      "",
      "  traverso    massa (t)",
      "",
      "      1        50.000",
      "      2        12.346",
  }));
}

// Nine nodes: node 2 on a vertical spring; link 1 = {9, 8} holds node 8,
// fixed horizontally, so it has no DOF; link 2 = {7, 3, 2, 6, 5, 4}, six
// nodes, gets DOF 1. Displacements, end forces and the node actions are set
// by hand so that every rule of the results printer shows.
struct TelaioRisultati {
  TelaioRisultati() {
    // Each link record lists its nodes and ends with 0.
    EsecuzioneDiProva p(
        "0,0,111\n0,3,0C0,2000\n1,3,000\n2,3,000\n3,3,000\n4,3,000\n5,3,000\n0,6,100\n5,6,000\n"
        "9,8,0\n7,3,2,6,5,4,0\nR,0.3,0.5\nT,1,2,1\nT,2,8,1");
    engine::LeggiNodi(p.run, 9, m);
    engine::LeggiTraversi(p.run, 2, m);
    engine::LeggiSezioni(p.run, 1, m);
    engine::LeggiAste(p.run, 2, m, kModuli, false);
    elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                        m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, false, 0,
                        m.NumGdlCondensati);
    m.VettoreSoluzione = numeric::EngineMatrix::vector(m.NumGdl);
    m.VettoreSoluzione(1) = 0.0123456;
    m.VettoreSoluzione(2) = -0.0005;
    m.VettoreSoluzione(3) = 0.0012;
    // From DOF 4 on, values alternate in sign with size g * 1e-5, so each printed number shows its
    // DOF. Node 3's v is DOF 4 (-0.040 mm) and its rotation DOF 5 (0.050 x1000). DOF 1, the link's
    // u, gives 12.346 mm for nodes 2 to 7.
    for (int g = 4; g <= m.NumGdl; ++g) m.VettoreSoluzione(g) = (g % 2 != 0 ? 1 : -1) * g * 1e-5;
    // 99999999 overflows its field and prints as "++++++++++". 1234567.891 fits with two decimals
    // but not with three.
    const double forze[2][6] = {{12.345, -6.5, 1234567.891, -0.004, 0, -98765.4321},
                                {0.5, 0.0501, -0.0501, 99999999, 3, -3}};
    for (int a = 1; a <= 2; ++a) {
      m.M1(a) = forze[a - 1][0];
      m.M2(a) = forze[a - 1][1];
      m.V1(a) = forze[a - 1][2];
      m.V2(a) = forze[a - 1][3];
      m.N1(a) = forze[a - 1][4];
      m.N2(a) = forze[a - 1][5];
    }
    // One row per node holding Fx, Fy and M, the table the printer reads and then alters.
    const double azioni[9][3] = {{3.5, -120.25, 0.004}, {5.0, 2.5, 0.02}, {-3.0, 0.005, 0}, {1.0, 0, 0},
                                 {-1.0, 0, 0},          {0.5, 0, 0},      {-2.5, 0, 0},     {7.25, 0, 0},
                                 {0.75, 0, 0}};
    squilibrio = numeric::EngineMatrix::matrix(9, 3);
    for (int i = 1; i <= 9; ++i)
      for (int k = 1; k <= 3; ++k) squilibrio(i, k) = azioni[i - 1][k - 1];
  }

  ModelloTelaio m;
  numeric::EngineMatrix squilibrio;
};

// What StampaRisultati prints of TelaioRisultati, part by part: the
// displacements (the same in either units), in international units the
// member forces and the elastic supports' actions (where an envelope stops),
// then the rest.
const Righe kSpostamenti = {
    "",
    "",
    "SPOSTAMENTI E ROTAZIONI DEI NODI",
    "",
    "nodo         vx (mm)     vy (mm)   rotaz.x1000",
    "",
    "  1           0.000       0.000       0.000",
    "  2          12.346      -0.500       1.200",
    "  3          12.346      -0.040       0.050",
    "  4          12.346      -0.060       0.070",
    "  5          12.346      -0.080       0.090",
    "  6          12.346      -0.100       0.110",
    "  7          12.346      -0.120       0.130",
    "  8           0.000      -0.140       0.150",
    "  9           0.000      -0.160       0.170",
};

// The spring action of node 2 is the stiffness 2000 times its v of -0.0005 m, which gives -1.00.
// Only the direction carrying the spring is printed.
const Righe kFinoAiVincoliElasticiSI = {
    "",
    "",
    "",
    "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
    "",
    "asta      M1 (kNm)   M2 (kNm)    V1 (kN)    V2 (kN)    N1 (kN)    N2 (kN)",
    "",
    "  1         12.35      -6.50 1234567.89       0.00       0.00  -98765.43",
    "  2          0.50       0.05      -0.05 ++++++++++       3.00      -3.00",
    "",
    "",
    "",
    "AZIONI SUI VINCOLI ELASTICI",
    "",
    "nodo        Fx (kN)      Fy (kN)      M (kNm)",
    "",
    "  2           ----        -1.00         ----",
};

// Node 8 is fixed on u alone, so only its Fx is shown.
const Righe kDopoIVincoliElasticiSI = {
    "",
    "",
    "",
    "AZIONI SUI VINCOLI ESTERNI",
    "",
    "nodo        Fx (kN)      Fy (kN)      M (kNm)",
    "",
    "  1           3.50      -120.25         0.00",
    "  8           7.25         ----         ----",
    "",
    "",
    "SQUILIBRIO NEI NODI",
    "",
    "nodo        Fx (kN)      Fy (kN)      M (kNm)",
    "",
    "  2           ----         3.50         0.02",
    "",
    "",
    "",
    "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
    "",
    "traverso   nodo   Fx (kN)   nodo   Fx (kN)   nodo   Fx (kN)   nodo   Fx (kN)",
    "",
    "    1        8       0.00     9       0.75   ",
    "           squilibrio =     0.75 kN",
    "    2        2       5.00     3      -3.00     4       1.00     5      -1.00   ",
    "             6       0.50     7      -2.50   ",
};

// The parts are appended in the order given.
Righe unite(std::initializer_list<Righe> parti) {
  Righe tutte;
  for (const Righe& parte : parti) tutte.insert(tutte.end(), parte.begin(), parte.end());
  return tutte;
}

TEST(StampaRisultati, SezioniERegole) {
  TelaioRisultati t;
  // There are 17 DOFs: link 2's u is one, nodes 2 to 7 each have v and rotation (12), and nodes 8
  // and 9 have v and rotation (4). Node 1 is fully fixed, and the link holding 8 and 9 gets no
  // DOF.
  ASSERT_EQ(t.m.NumGdlT, 1);
  ASSERT_EQ(t.m.NumGdl, 17);
  ASSERT_EQ(t.m.TabellaGdl(2, 1), 1);
  // The spring action (-1) leaves the node's v; the reactions are zeroed;
  // 0.005 and an action on a floor-link DOF are no unbalance; link 1's
  // nodes stay on row 1 although it has no DOF, and its sum shows; link 2
  // wraps after four nodes.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaRisultati(r, true, 0, t.m, t.squilibrio); }),
            unite({kSpostamenti, kFinoAiVincoliElasticiSI, kDopoIVincoliElasticiSI}));
  // Node 2's Fy unbalance is its action 2.5 less the spring action -1, which gives 3.5. The table
  // keeps that value after printing.
  EXPECT_EQ(t.squilibrio(2, 2), 3.5);
  // The reactions of node 1 and node 8 are zeroed in the table once printed.
  EXPECT_EQ(t.squilibrio(1, 2), 0);
  EXPECT_EQ(t.squilibrio(8, 1), 0);

  TelaioRisultati tecnico;
  // In technical units 1234567.891 no longer fits with three decimals and overflows, while node
  // 1's M of 0.004 now shows.
  EXPECT_EQ(stampa([&](engine::Report& r) {
              engine::StampaRisultati(r, false, 0, tecnico.m, tecnico.squilibrio);
            }),
            unite({kSpostamenti, Righe{
      "",
      "",
      "",
      "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
      "",
      "asta      M1 (tm)    M2 (tm)     V1 (t)     V2 (t)     N1 (t)     N2 (t)",
      "",
      "  1        12.345     -6.500 ++++++++++     -0.004      0.000 -98765.432",
      "  2         0.500      0.050     -0.050 ++++++++++      3.000     -3.000",
      "",
      "",
      "",
      "AZIONI SUI VINCOLI ELASTICI",
      "",
      "nodo        Fx (t)       Fy (t)       M (tm)",
      "",
      "  2           ----       -1.000         ----",
      "",
      "",
      "",
      "AZIONI SUI VINCOLI ESTERNI",
      "",
      "nodo        Fx (t)       Fy (t)       M (tm)",
      "",
      "  1          3.500     -120.250        0.004",
      "  8          7.250         ----         ----",
      "",
      "",
      "SQUILIBRIO NEI NODI",
      "",
      "nodo        Fx (t)       Fy (t)       M (tm)",
      "",
      "  2           ----        3.500        0.020",
      "",
      "",
      "",
      "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
      "",
      "traverso   nodo   Fx (t)    nodo   Fx (t)    nodo   Fx (t)    nodo   Fx (t) ",
      "",
      "    1        8      0.000     9      0.750   ",
      "           squilibrio =    0.750 t",
      "    2        2      5.000     3     -3.000     4      1.000     5     -1.000   ",
      "             6      0.500     7     -2.500   ",
            }}));
}

TEST(StampaRisultati, InviluppoSiFermaAiVincoliElastici) {
  TelaioRisultati t;
  // A selector below 0 ends the output after the elastic supports. Node 2 is already corrected by
  // then, but node 1's reaction is left in the table.
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaRisultati(r, true, -1, t.m, t.squilibrio); }),
            unite({kSpostamenti, kFinoAiVincoliElasticiSI}));
  EXPECT_EQ(t.squilibrio(2, 2), 3.5);
  EXPECT_EQ(t.squilibrio(1, 2), -120.25);

  // Any selector not below 0 prints everything.
  TelaioRisultati modo;
  // StampaRisultati alters the action table, so each call gets its own fresh fixture.
  TelaioRisultati statico;
  EXPECT_EQ(stampa([&](engine::Report& r) { engine::StampaRisultati(r, true, 3, modo.m, modo.squilibrio); }),
            stampa([&](engine::Report& r) { engine::StampaRisultati(r, true, 0, statico.m, statico.squilibrio); }));
}

TEST(CombinaSRSS, RadiceDellaSommaDeiQuadrati) {
  using numeric::EngineMatrix;
  // The accumulators carry the sums between calls, from the opening phase to the closing one.
  engine::AccumulatoriSRSS acc;
  EngineMatrix u = EngineMatrix::vector(2);
  EngineMatrix f[6];
  for (EngineMatrix& x : f) x = EngineMatrix::vector(1);
  auto combina = [&](int fase) { engine::CombinaSRSS(acc, fase, 1, 2, u, f[0], f[1], f[2], f[3], f[4], f[5]); };

  // One mode: the absolute values.
  u(1) = -3;
  u(2) = 4;
  for (int k = 0; k < 6; ++k) f[k](1) = k % 2 == 0 ? -(k + 1.0) : k + 1.0;
  combina(0);
  EXPECT_EQ(u(1), -3);  // phases 0 and 1 leave the arguments alone
  // Phase 2 writes back the square root of the summed squares into the arguments. For one mode
  // that is the absolute value.
  combina(2);
  EXPECT_EQ(u(1), 3);
  EXPECT_EQ(u(2), 4);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(f[k](1), k + 1.0);

  // The same r in each of N modes gives r sqrt(N); phase 0 drops what came before.
  for (int modo = 1; modo <= 4; ++modo) {
    u(1) = modo % 2 == 0 ? 2 : -2;
    u(2) = 0;
    for (EngineMatrix& x : f) x(1) = -0.5;
    // Phase 0 on the first mode drops the sums of the single-mode block above, and the later modes
    // add with phase 1.
    combina(modo == 1 ? 0 : 1);
  }
  combina(2);
  // Four modes of 2 give sqrt(4 * 4) = 4. The -0.5 forces give sqrt(4 * 0.25) = 1, positive
  // whatever the signs.
  EXPECT_DOUBLE_EQ(u(1), 4);
  EXPECT_EQ(u(2), 0);
  for (EngineMatrix& x : f) EXPECT_DOUBLE_EQ(x(1), 1);
}

}  // namespace
