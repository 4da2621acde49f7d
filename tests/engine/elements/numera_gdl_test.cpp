// Degree-of-freedom numbering and assembly of the partitioned stiffness and loads.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TelaioPiano.h"
#include "engine/elements/Assemblaggio.h"
#include "engine/elements/Asta.h"
#include "engine/elements/NumeraGdl.h"
#include "engine/elements/SlIncAsta.h"
#include "engine/elements/SollecitazioniAste.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"

namespace {

using namespace telaiotest;
using numeric::IntTable;

// These section values are shared by the frames below; E and G come from the telaiotest header.
constexpr double A = 0.15, AChi = 0.125, I = 0.003125;

// The portal of the worked example: fixed bases, one floor link on the top.
ModelloTelaio portale(const char* base = "111") {
  // Nodes 2 and 3 share one floor link, so their horizontal u gets a single number. The bases use
  // the given code, fully fixed by default.
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, base);
  aggiungiNodo(m, 0, 3, "000");
  aggiungiNodo(m, 4, 3, "000");
  aggiungiNodo(m, 4, 0, base);
  const int s = aggiungiSezione(m, A, AChi, I);
  aggiungiAsta(m, "T", 1, 2, s);
  aggiungiAsta(m, "T", 2, 3, s);
  aggiungiAsta(m, "T", 4, 3, s);
  aggiungiTraverso(m, {2, 3});
  return m;
}

// Numbers the DOFs in place. The defaults skip the foot pass, which runs only with ConPiedi and a
// non-zero grid.
void numera(ModelloTelaio& m, bool ConPiedi = false, int NumNodiGraticcio = 0) {
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, ConPiedi,
                      NumNodiGraticcio, m.NumGdlCondensati);
}

// The DOF numbers of a node in the order u, v, rotation; 0 marks a fixed component.
std::vector<int> gdl(const ModelloTelaio& m, int nodo) {
  return {m.TabellaGdl(nodo, 1), m.TabellaGdl(nodo, 2), m.TabellaGdl(nodo, 3)};
}

// The blocks equal the dense stiffness laid out by the partition table.
void expectBlocchiComeDensa(const ModelloTelaio& m, const BlocchiTelaio& b, int T) {
  // The tolerance scales with the largest diagonal term. Only the upper triangle (j >= i) is
  // compared, because the blocks store nothing else. Example with T = 1 and SemiBanda = 4: entry
  // (2,5) is read from KAA(1, 4).
  const EngineMatrix D = rigidezzaDensa(m, false);
  double scala = 0;
  for (int i = 1; i <= m.NumGdl; ++i) scala = std::max(scala, std::abs(D(i, i)));
  const double tol = 1e-12 * scala;
  for (int i = 1; i <= m.NumGdl; ++i) {
    for (int j = i; j <= m.NumGdl; ++j) {
      // Since j >= i, j <= T puts i inside the link block too.
      if (j <= T) {
        EXPECT_NEAR(b.KTT(i, j), D(i, j), tol) << i << "," << j;
      } else if (i <= T) {
        EXPECT_NEAR(b.KTA(i, j - T), D(i, j), tol) << i << "," << j;
      } else if (j - i < m.SemiBanda) {
        EXPECT_NEAR(b.KAA(i - T, j - i + 1), D(i, j), tol) << i << "," << j;
      } else {
        EXPECT_NEAR(D(i, j), 0.0, tol) << "outside the band " << i << "," << j;
      }
    }
  }
}

// assemblaTelaio leaves the numbering in m, as read here. The link gives DOF 1, node 2 takes v and
// rotation as 2 and 3, and node 3 takes 4 and 5. The beam couples DOFs 2 to 5, so SemiBanda = 5 -
// 2 + 1 = 4. KTT(1,1) is two column sway terms 12EI/h^3 with h = 3, so h^3 = 27.
TEST(NumeraGdl, PortalOfTheWorkedExample) {
  ModelloTelaio m = portale();
  const BlocchiTelaio b = assemblaTelaio(m, false);
  EXPECT_EQ(gdl(m, 1), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(gdl(m, 2), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gdl(m, 3), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(gdl(m, 4), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(m.NumGdlT, 1);
  EXPECT_EQ(m.NumGdlCondensati, 1);
  EXPECT_EQ(m.NumGdl, 5);
  EXPECT_EQ(m.SemiBanda, 4);
  EXPECT_EQ(b.KTT.rows(), 1);
  EXPECT_EQ(b.KTA.cols(), 4);
  EXPECT_EQ(b.KAA.rows(), 4);
  EXPECT_EQ(b.KAA.cols(), 4);
  expectBlocchiComeDensa(m, b, 1);
  // The beam's axial terms cancel on the shared u: only the columns' sway remains.
  EXPECT_NEAR(b.KTT(1, 1), 2 * 12 * E * I / 27, 1e-9 * E * I);
}

// Node 5 fixes u, so link 1 gets no number at all, and node 2's free u becomes 0 with it. Link 2
// (nodes 3 and 4) takes DOF 1. The remaining DOFs follow in node order, and the spring code 'C' on
// node 2's v is numbered like a free component. Node 6 is in no link, so its u gets its own
// number, 10.
TEST(NumeraGdl, FloorLinksFixedNodesAndSprings) {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "111");
  aggiungiNodo(m, 0, 3, "0C0");  // spring: a DOF like "0"
  aggiungiNodo(m, 0, 6, "000");
  aggiungiNodo(m, 5, 6, "000");
  aggiungiNodo(m, 5, 3, "100");  // holds link 1 horizontally
  aggiungiNodo(m, 9, 3, "001");  // in no link: its own u
  const int s = aggiungiSezione(m, A, AChi, I);
  aggiungiAsta(m, "T", 1, 2, s);
  aggiungiAsta(m, "T", 2, 3, s);
  aggiungiAsta(m, "T", 3, 4, s);
  aggiungiAsta(m, "T", 5, 4, s);
  aggiungiAsta(m, "T", 5, 6, s);
  aggiungiTraverso(m, {2, 5});
  aggiungiTraverso(m, {3, 4});
  numera(m);
  EXPECT_EQ(m.NumGdlT, 1);  // link 1 takes no number, link 2 gets 1
  EXPECT_EQ(gdl(m, 2), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(gdl(m, 3), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(gdl(m, 4), (std::vector<int>{1, 6, 7}));
  EXPECT_EQ(gdl(m, 5), (std::vector<int>{0, 8, 9}));
  EXPECT_EQ(gdl(m, 6), (std::vector<int>{10, 11, 0}));
  // 11 = 1 link DOF + 10 node DOFs.
  EXPECT_EQ(m.NumGdl, 11);
  // With no feet, the condensed count equals NumGdlT.
  EXPECT_EQ(m.NumGdlCondensati, 1);
  // Member 5-6 couples 8..11: the widest.
  EXPECT_EQ(m.SemiBanda, 4);
}

// Without links, each top node numbers its own u: node 2 takes 1 to 3 and node 3 takes 4 to 6. The
// beam then spans 1 to 6, so SemiBanda = 6.
TEST(NumeraGdl, NoFloorLinksPutsEverythingInTheBandedBlock) {
  ModelloTelaio m = portale();
  // Clearing the links before assemblaTelaio makes it renumber from scratch.
  m.dimensionaTraversi(0);
  BlocchiTelaio b = assemblaTelaio(m, false);
  EXPECT_EQ(m.NumGdlT, 0);
  EXPECT_EQ(m.NumGdl, 6);
  EXPECT_EQ(b.KTT.rows(), 0);
  EXPECT_EQ(b.KTA.rows(), 0);
  EXPECT_EQ(m.SemiBanda, 6);
  expectBlocchiComeDensa(m, b, 0);
}

// Both top nodes leave only u free and share the link, so the whole frame has one DOF and the band
// cannot be wider than 1.
TEST(NumeraGdl, BandOfOneWhenNoTwoFreeDofsAreCoupled) {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "111");
  aggiungiNodo(m, 0, 3, "011");
  aggiungiNodo(m, 4, 3, "011");
  aggiungiNodo(m, 4, 0, "111");
  const int s = aggiungiSezione(m, A, AChi, I);
  aggiungiAsta(m, "T", 1, 2, s);
  aggiungiAsta(m, "T", 4, 3, s);
  aggiungiAsta(m, "T", 2, 3, s);
  aggiungiTraverso(m, {2, 3});
  numera(m);
  EXPECT_EQ(m.NumGdl, 1);
  EXPECT_EQ(m.SemiBanda, 1);
}

// Node n (1-based) gets u = 2n - 1 and v = 2n. As "Q8" the member reaches nodes 2 to 9, whose
// numbers run 3 to 18, giving 16. As "T" only nodes 2 and 3 count, numbers 3 to 6, giving 4.
TEST(NumeraGdl, Q8WidensTheBandThroughAllItsNodes) {
  ModelloTelaio m;
  for (int i = 0; i < 9; ++i) aggiungiNodo(m, i, 0, "001");  // u, v free: numbers 2i+1, 2i+2
  const int s = aggiungiSezione(m, A, AChi, I);
  aggiungiAsta(m, "T", 1, 2, s);
  const int q = aggiungiAsta(m, "Q8", 2, 3, s);
  // Columns 3 to 8 of EstremiAsta hold the six further nodes of a Q8, here nodes 4 to 9.
  for (int k = 3; k <= 8; ++k) m.EstremiAsta(q, k) = k + 1;  // nodes 2..9
  numera(m);
  EXPECT_EQ(m.SemiBanda, 18 - 3 + 1);
  m.TipoAsta(q) = "T";  // the same member with two ends
  numera(m);
  EXPECT_EQ(m.SemiBanda, 6 - 3 + 1);
}

// The second field of each foot record is its node. The foot pass numbers right after the link
// DOF: node 1's v = 2 and rotation = 3, then node 4's rotation = 4, since its v is fixed. That
// makes NumGdlCondensati = 4. The other DOFs follow: node 1's u = 5, nodes 2 and 3 take v and
// rotation as 6 to 9, and node 4's u = 10.
TEST(NumeraGdl, FeetOnTheFoundationGridComeRightAfterTheFloorLinks) {
  ModelloTelaio m = portale("000");
  m.CodiceVincolo(4) = "010";
  m.TabellaPiedi.ridimensiona(3);
  m.TabellaPiedi(1) = {7, 4, -1, -1};
  m.TabellaPiedi(2) = {5, 1, -1, -1};
  m.TabellaPiedi(3) = {9, 1, -1, -1};  // a second record of node 1 is never reached
  numera(m, true, 12);
  EXPECT_EQ(m.NumGdlT, 1);
  // Feet in node order, v before rotation; their u comes with the other DOFs.
  EXPECT_EQ(gdl(m, 1), (std::vector<int>{5, 2, 3}));
  EXPECT_EQ(gdl(m, 4), (std::vector<int>{10, 0, 4}));
  EXPECT_EQ(m.NumGdlCondensati, 4);
  EXPECT_EQ(m.TabellaPiedi(2).GdlAbbassamento, 2);
  EXPECT_EQ(m.TabellaPiedi(2).GdlRotazione, 3);
  EXPECT_EQ(m.TabellaPiedi(3).GdlAbbassamento, -1);
  EXPECT_EQ(m.TabellaPiedi(1).GdlAbbassamento, -1);  // fixed v: left as it was
  EXPECT_EQ(m.TabellaPiedi(1).GdlRotazione, 4);
  EXPECT_EQ(m.NumGdl, 10);

  // The foot pass runs only with ConPiedi and a grid.
  for (auto [conPiedi, graticcio] : {std::pair{true, 0}, std::pair{false, 12}}) {
    // Each copy renumbers with only one of the two conditions met. The foot record keeps the -1
    // set here, and the condensed count falls back to NumGdlT.
    ModelloTelaio n = m;
    n.TabellaPiedi(2).GdlAbbassamento = -1;
    numera(n, conPiedi, graticcio);
    EXPECT_EQ(n.NumGdlCondensati, n.NumGdlT);
    EXPECT_EQ(n.TabellaPiedi(2).GdlAbbassamento, -1);
  }
}

// All four portal nodes are free, with feet on nodes 1 and 4: 1 link DOF plus 2 × 2 foot DOFs
// gives 5. The blocks are built by hand with that partition and then checked against the dense
// layout.
TEST(NumeraGdl, FeetAreCondensedWithTheFloorLinks) {
  // The space frame passes NumGdlCondensati as the partition size.
  ModelloTelaio m = portale("000");
  m.TabellaPiedi.ridimensiona(2);
  m.TabellaPiedi(1) = {1, 1, 0, 0};
  m.TabellaPiedi(2) = {2, 4, 0, 0};
  numera(m, true, 2);
  ASSERT_EQ(m.NumGdlCondensati, 5);
  const int T = m.NumGdlCondensati;
  BlocchiTelaio b;
  b.KTT = EngineMatrix::matrix(T, T);
  b.KTA = EngineMatrix::matrix(T, m.NumGdl - T);
  b.KAA = EngineMatrix::matrix(m.NumGdl - T, m.SemiBanda);
  for (int a = 1; a <= m.NumAste; ++a) {
    const int n1 = m.EstremiAsta(a, 1), n2 = m.EstremiAsta(a, 2);
    EngineMatrix Tr = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
    double L, s, c;
    elements::RigidezzaAsta("T", false, m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2), A, AChi, I, 0, 0, 0,
                            0, E, G, L, s, c, Tr, K);
    IntTable nodi = IntTable::vector(2);
    nodi(1) = n1;
    nodi(2) = n2;
    elements::AssemblaElemento(2, nodi, m.TabellaGdl, K, T, m.SemiBanda, b.KTT, b.KTA, b.KAA);
  }
  expectBlocchiComeDensa(m, b, T);
}

// T = 2 and SemiBanda = 2. Entries with j < i are dropped. i, j <= 2 go to KTT, i <= 2 < j goes to
// KTA(i, j - 2), and both above 2 go to KAA(i - 2, j - i + 1). Repeated entries add up: (4,4)
// twice gives KAA(2,1) = 8. The sum shows nothing else was written.
TEST(AssemblaCoefficiente, RoutesByBlockAndDropsWhatLiesOutsideTheBand) {
  EngineMatrix KTT = EngineMatrix::matrix(2, 2), KTA = EngineMatrix::matrix(2, 4), KAA = EngineMatrix::matrix(4, 2);
  auto aggiungi = [&](int i, int j, double v) { elements::AssemblaCoefficiente(i, j, v, 2, 2, KTT, KTA, KAA); };
  aggiungi(1, 2, 1);
  aggiungi(2, 1, 100);  // lower triangle: nothing
  aggiungi(2, 5, 2);
  aggiungi(3, 4, 3);
  aggiungi(4, 4, 4);
  aggiungi(4, 4, 4);
  aggiungi(3, 5, 1000);  // j - i = 2 = SemiBanda: dropped
  EXPECT_EQ(KTT(1, 2), 1);
  EXPECT_EQ(KTT(2, 1), 0);
  EXPECT_EQ(KTA(2, 3), 2);
  EXPECT_EQ(KAA(1, 2), 3);
  EXPECT_EQ(KAA(2, 1), 8);
  double somma = 0;
  for (const EngineMatrix* b : {&KTT, &KTA, &KAA})
    for (int i = 1; i <= b->rows(); ++i)
      for (int j = 1; j <= b->cols(); ++j) somma += (*b)(i, j);
  EXPECT_EQ(somma, 1 + 2 + 3 + 8);
}

// Both beam ends lie on link 1, so the x-terms of both ends fold onto DOF 1: K(1,1) + K(1,4) +
// K(4,1) + K(4,4). The right column is now 4 high, so its sway term is 12EI/64.
TEST(AssemblaElemento, InclinedBeamOnOneFloorLinkFoldsItsHorizontalTerms) {
  ModelloTelaio m = portale();
  m.CoordY(3) = 4;  // the beam now rises from node 2 to node 3
  const BlocchiTelaio b = assemblaTelaio(m, false);
  EngineMatrix Tr = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
  double L, s, c;
  elements::RigidezzaAsta("T", false, 0, 4, 3, 4, A, AChi, I, 0, 0, 0, 0, E, G, L, s, c, Tr, K);
  const double colonne = 12 * E * I / 27 + 12 * E * I / 64;
  EXPECT_NEAR(b.KTT(1, 1), colonne + K(1, 1) + K(1, 4) + K(4, 1) + K(4, 4), 1e-9 * colonne);
  expectBlocchiComeDensa(m, b, 1);
}

// The link DOF collects node 2's 100 and node 3's 50. Node 2's v is DOF 2, the first row of KAA,
// and it gains 200. Its rotation diagonal KAA(2,1) has no spring and is unchanged.
TEST(AssemblaMolle, SpringsLandOnTheirDofsAndAddUpOnALink) {
  ModelloTelaio m = portale();
  m.CodiceVincolo(2) = "CC0";
  m.CodiceVincolo(3) = "C00";
  m.CostantiMolle(2, 1) = 100;
  m.CostantiMolle(2, 2) = 200;
  m.CostantiMolle(3, 1) = 50;
  m.ConMolle = 1;
  ModelloTelaio senza = portale();
  const BlocchiTelaio b = assemblaTelaio(m, false);
  const BlocchiTelaio b0 = assemblaTelaio(senza, false);
  EXPECT_DOUBLE_EQ(b.KTT(1, 1), b0.KTT(1, 1) + 150);
  EXPECT_DOUBLE_EQ(b.KAA(1, 1), b0.KAA(1, 1) + 200);
  EXPECT_EQ(b.KAA(2, 1), b0.KAA(2, 1));
  expectBlocchiComeDensa(m, b, 1);
}

// The beam's fixed-end forces for q = -10 and L = 4 are shears 20 and moments ±40/3 (qL²/12). The
// loads added are their negatives, plus the nodal terms: 3 + 4 = 7 on the link, and 5 on node 3's
// rotation.
TEST(AssemblaCarichi, NodalLoadsAndEquivalentLoadsOfMemberLoads) {
  ModelloTelaio m = portale();
  numera(m);
  m.CarichiNodali(1, 1) = 1000;  // fixed component: dropped
  m.CarichiNodali(2, 1) = 3;
  m.CarichiNodali(3, 1) = 4;  // adds up on the link
  m.CarichiNodali(3, 3) = 5;
  m.CarichiAste(2, 2) = -10;  // beam, L = 4
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
  // atteso[0] pads the array so that index g matches DOF g.
  const double atteso[] = {0, 7, -20, -40.0 / 3, -20, 5 + 40.0 / 3};
  for (int g = 1; g <= 5; ++g) EXPECT_NEAR(m.VettoreSoluzione(g), atteso[g], 1e-12) << g;
}

// Only members that carry a load are measured. The zero-length beam passes while unloaded and
// raises NumericError once loaded.
TEST(AssemblaCarichi, UnloadedMembersAreNotEvenMeasured) {
  ModelloTelaio m = portale();
  m.CoordX(3) = 0;
  m.CoordY(3) = 3;  // the beam has zero length, but carries no load
  numera(m);
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  EXPECT_NO_THROW(elements::AssemblaCarichi(
      m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione, m.InerziaSezione, m.ModuloE,
      m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste,
      m.CarichiNodali, m.VettoreSoluzione));
  m.CarichiAste(2, 1) = 1;
  EXPECT_THROW(elements::AssemblaCarichi(
                   m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione, m.InerziaSezione,
                   m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi,
                   m.TabellaGdl, m.CarichiAste, m.CarichiNodali, m.VettoreSoluzione),
               numeric::NumericError);
}

// A single free member numbers its six DOFs 1 to 6 in order, so the load vector is -F row for row.
// The model's KWinkler of 30 corresponds to 30000 in the direct RigidezzaAsta call.
TEST(AssemblaCarichi, WinklerMemberUsesItsOwnModulus) {
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "000");
  aggiungiNodo(m, 6, 0, "000");
  const int s = aggiungiSezione(m, A, AChi, I);
  aggiungiAsta(m, "W", 1, 2, s);
  m.KWinkler(1) = 30;
  m.BWinkler(1) = 1.2;
  m.ModuloE(1) = 2.0e7;
  m.CarichiAste(1, 2) = -10;
  numera(m);
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
  // The fixed-end forces of the same beam built with E = 2.0E7.
  EngineMatrix T = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6), F = EngineMatrix::matrix(6, 1);
  double L, sn, cs;
  elements::RigidezzaAsta("W", false, 0, 6, 0, 0, A, AChi, I, 30000, 1.2, 0, 0, 2.0e7, G, L, sn, cs, T, K);
  elements::SlIncAsta(0, -10, "W", 1.2, 30000, 0, 0, L, sn, cs, T, T, K, F);
  for (int g = 1; g <= 6; ++g) EXPECT_DOUBLE_EQ(m.VettoreSoluzione(g), -F(g, 1)) << g;
}

// SlIncAsta writes no forces for "t", so both a loaded "t" member in AssemblaCarichi and the same
// member in SollecitazioniAste raise logic_error.
TEST(AssemblaCarichi, LoadedMemberOfAKindWithoutForcesIsAProgrammingError) {
  ModelloTelaio m = portale();
  m.TipoAsta(2) = "t";
  numera(m);
  m.CarichiAste(2, 2) = -10;
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  EXPECT_THROW(elements::AssemblaCarichi(
                   m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione, m.InerziaSezione,
                   m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi,
                   m.TabellaGdl, m.CarichiAste, m.CarichiNodali, m.VettoreSoluzione),
               std::logic_error);
  EXPECT_THROW(elements::SollecitazioniAste(false, 0, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione, m.AChiSezione,
                                            m.InerziaSezione, m.ModuloE, m.ModuloG, m.TipoAsta, m.EstremiAsta,
                                            m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi, m.TabellaGdl,
                                            m.CarichiAste, m.SquilibrioNodi, m.VettoreSoluzione, m.N1, m.V1, m.M1,
                                            m.N2, m.V2, m.M2),
               std::logic_error);
}

}  // namespace
