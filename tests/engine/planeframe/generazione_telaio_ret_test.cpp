// The generic model generated from a rectangular mesh, the loads of a static
// case and the results mapped back by mesh position.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RetDiProva.h"
#include "engine/elements/ModelloTelaio.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/EsecuzioneInterrotta.h"

namespace {

using elements::ModelloTelaio;
using engine::TelaioRet;
using enginetest::reticolo;
using enginetest::Sezioni;
using numeric::IntTable;

// Wraps the generated model in read-outs that copy its tables into standard vectors, so that a
// whole table is checked in one expectation.
struct Generato : enginetest::GeneratoRet {
  using GeneratoRet::GeneratoRet;

  // Collects ListaTraversi from entry 1 up to and including the 0 that closes the last link. With
  // two links and entries 8 7 6 0 11 10 9 0, it stops after the second 0 and holds eight values.
  std::vector<int> lista() const {
    std::vector<int> l;
    int zeri = 0;
    // The second clause lets a model without links still read its first entry. Reading stops at
    // the first 0.
    for (int q = 1; zeri < m.NumTraversi || (m.NumTraversi == 0 && zeri == 0); ++q) {
      l.push_back(m.ListaTraversi(q));
      if (m.ListaTraversi(q) == 0) ++zeri;
    }
    return l;
  }
  std::vector<std::string> codici() const {
    std::vector<std::string> c;
    for (int i = 1; i <= m.NumNodi; ++i) c.push_back(m.CodiceVincolo(i));
    return c;
  }
  // Only the first two end nodes of each member are taken.
  std::vector<std::vector<int>> estremi() const {
    std::vector<std::vector<int>> e;
    for (int a = 1; a <= m.NumAste; ++a) e.push_back({m.EstremiAsta(a, 1), m.EstremiAsta(a, 2)});
    return e;
  }
};

// Two storeys of two beam spans with section 1, on three column lines with section 2.
const Sezioni kTravi3x2 = {{1, 1}, {1, 1}};
const Sezioni kPilastri3x2 = {{2, 2, 2}, {2, 2, 2}};

TEST(GeneraTelaioRet, Maglia3x2) {
  for (const bool DefEst : {true, false}) {
    const Generato g(reticolo(0, kTravi3x2, kPilastri3x2), DefEst);
    const ModelloTelaio& m = g.m;
    // The base row has five nodes: the three column feet 2, 3 and 4, plus nodes 1 and 5 on the
    // outer lines. No member uses nodes 1 and 5 here, and they stay "111". The two storeys add
    // three nodes each, which makes 11.
    ASSERT_EQ(m.NumNodi, 11);
    // Index 0 is padding, so x[i] belongs to node i. The spans are 5 and 4, and the storeys are
    // 3.5 and 3.2 high.
    const double x[] = {0, 0, 0, 5, 9, 9, 0, 5, 9, 0, 5, 9};
    const double y[] = {0, 0, 0, 0, 0, 0, 3.5, 3.5, 3.5, 6.7, 6.7, 6.7};
    for (int i = 1; i <= 11; ++i) {
      EXPECT_EQ(m.CoordX(i), x[i]) << i;
      EXPECT_DOUBLE_EQ(m.CoordY(i), y[i]) << i;
    }
    // With DefEst the storey nodes are left "000"; without it each one gets "010".
    const std::string f = DefEst ? "000" : "010";
    EXPECT_EQ(g.codici(), (std::vector<std::string>{"111", "111", "111", "111", "111", f, f, f, f, f, f}));
    // Beams come first, storey by storey and left to right, then the columns storey by storey. So
    // member 5 is the column from foot 2 to head 6.
    EXPECT_EQ(g.estremi(), (std::vector<std::vector<int>>{
                               {6, 7}, {7, 8}, {9, 10}, {10, 11}, {2, 6}, {3, 7}, {4, 8}, {6, 9}, {7, 10}, {8, 11}}));
    for (int a = 1; a <= m.NumAste; ++a) {
      EXPECT_EQ(m.TipoAsta(a), "T");
      EXPECT_EQ(m.SezioneAsta(a), a <= 4 ? 1 : 2);
      EXPECT_EQ(m.ModuloE(a), 3e7);
      EXPECT_EQ(m.ModuloG(a), 1.35e7);
    }
    EXPECT_EQ(m.NumTraversi, 2);
    // Each link lists its storey's nodes from right to left and ends with 0. Link 1 is 8 7 6 and
    // link 2 is 11 10 9.
    EXPECT_EQ(g.lista(), (std::vector<int>{8, 7, 6, 0, 11, 10, 9, 0}));
    EXPECT_EQ(g.piani(1), 1);
    EXPECT_EQ(g.piani(2), 2);
    EXPECT_TRUE(engine::UnTraversoPerPiano(g.piani, m.NumTraversi, 2));
  }
}

TEST(GeneraTelaioRet, TraveDiFondazioneETipiDiAsta) {
  // Segments 0 and 3 present, 1 and 2 absent: the foot of column line 2
  // keeps its column's code, the others are "100".
  const Sezioni travi = {{1, 1}};
  const Sezioni pilastri = {{2, 2, 2}};
  // One flag per foundation segment from 0 to 3: the left cantilever, the two spans and the right
  // cantilever.
  const std::vector<int> fondazione = {1, 0, 0, 1};
  struct Caso {
    int codice;
    const char* fondazione;
    const char* telaio;
  };
  // The tens digit of the code becomes ConTrattiRigidi. At 0 there are no rigid ends, at 1 frame
  // members get them, and at 2 the foundation members get them too. The foundation kind is "W" or
  // "WR", the others "T" or "TR".
  for (const Caso& c : {Caso{1, "W", "T"}, Caso{11, "W", "TR"}, Caso{21, "WR", "TR"}}) {
    const Generato g(reticolo(c.codice, travi, pilastri, fondazione), true);
    const ModelloTelaio& m = g.m;
    EXPECT_EQ(g.codici(), (std::vector<std::string>{"100", "100", "000", "100", "100", "000", "000", "000"}))
        << c.codice;
    // The two present segments become members 1 (nodes 1–2) and 2 (nodes 4–5), ahead of the beams
    // and columns.
    EXPECT_EQ(g.estremi(), (std::vector<std::vector<int>>{{1, 2}, {4, 5}, {6, 7}, {7, 8}, {2, 6}, {3, 7}, {4, 8}}))
        << c.codice;
    EXPECT_EQ(m.CoordX(1), 0);
    EXPECT_EQ(m.CoordX(2), 1.5);
    EXPECT_EQ(m.CoordX(5), 11.5);
    for (int a = 1; a <= 2; ++a) {
      EXPECT_EQ(m.TipoAsta(a), c.fondazione) << c.codice;
      EXPECT_EQ(m.BWinkler(a), 1.2);
      EXPECT_EQ(m.KWinkler(a), 5);
      EXPECT_EQ(m.TrattiRigidi(a, 2), c.codice == 21 ? 0.35 : 0) << c.codice;
    }
    for (int a = 3; a <= 7; ++a) {
      EXPECT_EQ(m.TipoAsta(a), c.telaio) << c.codice;
      // Members 3 and 4 are beams with 0.15 and members 5 to 7 are columns with 0.2. Both apply
      // only when the code is not 1.
      EXPECT_EQ(m.TrattiRigidi(a, 1), c.codice == 1 ? 0 : (a <= 4 ? 0.15 : 0.2)) << c.codice;
    }
    EXPECT_EQ(m.ConTrattiRigidi, c.codice / 10);
    EXPECT_EQ(m.ConWinkler, 1);
  }
  // A cantilever end whose segment is absent is "111".
  const Generato g(reticolo(1, travi, pilastri, {0, 1, 1, 1}), true);
  // With segment 0 absent, node 1 is attached to nothing and becomes "111". Node 5, at the end of
  // the present segment 3, keeps "100".
  EXPECT_EQ(g.codici()[0], "111");
  EXPECT_EQ(g.codici()[4], "100");
}

TEST(GeneraTelaioRet, TraversiPerTrattiDiTravi) {
  // Five column lines, three storeys: storey 1 has beams on spans 1, 2 and 4;
  // storey 2 on all four, span 2 of a null type; storey 3 none.
  const Sezioni travi = {{1, 1, 0, 1}, {1, 3, 1, 1}, {0, 0, 0, 0}};
  const Sezioni pilastri(3, std::vector<int>(5, 2));
  const Generato g(reticolo(0, travi, pilastri), true);
  // Storey 1 splits into two links, spans 1–2 and span 4, because span 3 has no beam. Storey 2
  // makes one link and storey 3 none.
  EXPECT_EQ(g.m.NumTraversi, 3);
  // Storey 1 holds nodes 8 to 12 and storey 2 holds 13 to 17, each link listed right to left. The
  // beam of null type on span 2 still joins its nodes into the one storey-2 link.
  EXPECT_EQ(g.lista(), (std::vector<int>{12, 11, 0, 10, 9, 8, 0, 17, 16, 15, 14, 13, 0}));
  EXPECT_EQ(g.piani(1), 1);
  EXPECT_EQ(g.piani(2), 1);
  EXPECT_EQ(g.piani(3), 2);
  // Three links on three storeys, but not one per storey.
  EXPECT_FALSE(engine::UnTraversoPerPiano(g.piani, g.m.NumTraversi, 3));
  EXPECT_EQ(g.m.NumAste, 3 + 3 + 15);  // the null beam makes no member

  // A mesh without beams: no link, a list holding one 0.
  const Generato vuoto(reticolo(0, {{0}}, {{2, 2}}), true);
  EXPECT_EQ(vuoto.m.NumTraversi, 0);
  EXPECT_EQ(vuoto.m.ListaTraversi(1), 0);
  // Two column lines give four base nodes, all "111", and two free heads.
  EXPECT_EQ(vuoto.codici(), (std::vector<std::string>{"111", "111", "111", "111", "000", "000"}));
}

TEST(UnTraversoPerPiano, ConteggioEPiani) {
  IntTable piani = IntTable::vector(3);
  piani(1) = 1;
  piani(2) = 2;
  piani(3) = 3;
  // The check passes only with as many links as storeys, each link on its own storey. Three links
  // against two storeys fail, and so do two links on storey 1.
  EXPECT_TRUE(engine::UnTraversoPerPiano(piani, 3, 3));
  EXPECT_FALSE(engine::UnTraversoPerPiano(piani, 3, 2));
  piani(2) = 1;
  EXPECT_FALSE(engine::UnTraversoPerPiano(piani, 3, 3));
}

TEST(VerificaAsteRet, AsteGenerateNellOrdine) {
  // Returns the text of the interruption raised by VerificaAsteRet, or an empty string when the
  // check returns.
  auto messaggio = [](const Generato& g, bool DefTag) {
    try {
      engine::VerificaAsteRet(g.m, DefTag);
    } catch (const engine::EsecuzioneInterrotta& e) {
      return e.testo();
    }
    return std::string();
  };
  const Sezioni travi = {{1, 1}};
  const Sezioni pilastri = {{2, 2, 2}};
  Generato buono(reticolo(21, travi, pilastri, {1, 1, 1, 1}), true);
  EXPECT_EQ(messaggio(buono, true), "");

  TelaioRet winkler = reticolo(1, travi, pilastri, {1, 1, 1, 1});
  // Foundation members come first, one per present segment counting from 0, so segment 2 is member
  // 3.
  winkler.KFondazione(2) = 0;
  EXPECT_EQ(messaggio(Generato(winkler, true), false),
            "Esecuzione interrotta: costante di Winkler dell'asta  3 non ammissibile");

  TelaioRet tratti = reticolo(10, travi, pilastri);
  // Without a foundation, span 2 of storey 1 is member 2, so its 3.9 m rigid end is reported
  // there.
  tratti.TrattiRigidiTravi(2, 1, 1) = 3.9;  // span 2 is 4 m long
  EXPECT_EQ(messaggio(Generato(tratti, true), false),
            "Esecuzione interrotta: tratti rigidi dell'asta  2 non ammissibili");

  // The column section with A/chi = 0: the first column is member 3.
  Generato taglio(reticolo(0, travi, pilastri), true);
  // Section 2 belongs to the columns. The zero is checked only with DefTag, and then the first
  // column, member 3, is refused.
  taglio.m.AChiSezione(2) = 0;
  EXPECT_EQ(messaggio(taglio, false), "");
  EXPECT_EQ(messaggio(taglio, true), "Esecuzione interrotta: area a taglio dell'asta  3 non ammissibile");
}

TEST(TrasformaCarichiRet, GruppiConFlagUno) {
  Generato g(reticolo(0, kTravi3x2, kPilastri3x2), true);
  engine::CarichiRet c = engine::dimensionaCarichiRet(g.t, g.m.NumTraversi);
  c.ConCarichiVerticali = 1;
  c.ConMomentiNodali = 2;  // reads and applies nothing
  c.ConForzeVerticali = 1;
  c.ConForzeOrizzontali = 1;
  // CarichiTravi is indexed by span, then storey. (1,1) goes to member 1, (2,1) to 2, (1,2) to 3
  // and (2,2) to 4.
  c.CarichiTravi(1, 1) = -25;
  c.CarichiTravi(2, 1) = -26;
  c.CarichiTravi(1, 2) = -20;
  c.CarichiTravi(2, 2) = -21;
  c.MomentiNodi(1, 1) = 7;
  c.ForzeVerticaliNodi(3, 2) = -100;
  c.ForzeOrizzontali(1) = 15;
  c.ForzeOrizzontali(2) = 30;
  g.m.CarichiNodali(1, 1) = 99;  // cleared first
  engine::TrasformaCarichiRet(g.t, c, g.m);
  const double py[] = {0, -25, -26, -20, -21, 0, 0, 0, 0, 0, 0};
  for (int a = 1; a <= g.m.NumAste; ++a) {
    EXPECT_EQ(g.m.CarichiAste(a, 2), py[a]) << a;
    EXPECT_EQ(g.m.CarichiAste(a, 1), 0) << a;
  }
  EXPECT_EQ(g.m.CarichiNodali(1, 1), 0);
  EXPECT_EQ(g.m.CarichiNodali(6, 3), 0);
  EXPECT_EQ(g.m.CarichiNodali(11, 2), -100);
  EXPECT_EQ(g.m.CarichiNodali(8, 1), 15);   // rightmost node of link 1
  EXPECT_EQ(g.m.CarichiNodali(11, 1), 30);  // rightmost node of link 2
  EXPECT_EQ(g.m.CarichiNodali(9, 1), 0);

  // With a foundation beam its segments come first, and foundation nodes take
  // moments unless "111".
  Generato f(reticolo(1, {{1, 1}}, {{2, 2, 2}}, {0, 1, 1, 1}), true);
  // Segment 0 is absent, so segments 1 to 3 become members 1 to 3 and the beam is member 4.
  engine::CarichiRet cf = engine::dimensionaCarichiRet(f.t, f.m.NumTraversi);
  cf.ConCarichiVerticali = 1;
  cf.ConMomentiNodali = 1;
  for (int k = 0; k <= 3; ++k) cf.CarichiFondazione(k) = -10 - k;
  // Foundation node k + 1 takes 100 + k, so node 2 gets 101 and node 5 gets 104.
  for (int k = 0; k <= 4; ++k) cf.MomentiFondazione(k) = 100 + k;
  cf.CarichiTravi(1, 1) = -20;
  engine::TrasformaCarichiRet(f.t, cf, f.m);
  EXPECT_EQ(f.m.CarichiAste(1, 2), -11);
  EXPECT_EQ(f.m.CarichiAste(3, 2), -13);
  EXPECT_EQ(f.m.CarichiAste(4, 2), -20);
  EXPECT_EQ(f.m.CarichiNodali(1, 3), 0);  // "111": the free end of the absent cantilever
  EXPECT_EQ(f.m.CarichiNodali(2, 3), 101);
  EXPECT_EQ(f.m.CarichiNodali(5, 3), 104);
}

TEST(RisultatiTelaioRet, MappaturaESforzoNormaleSommato) {
  // Two column lines, three storeys; the storey-2 segment of column line 1
  // has a null type. Members: beams 1..3, then columns (1,1) (2,1) (2,2)
  // (1,3) (2,3).
  const Sezioni travi = {{1}, {1}, {1}};
  const Sezioni pilastri = {{2, 2}, {3, 2}, {2, 2}};
  for (const bool DefEst : {false, true}) {
    Generato g(reticolo(0, travi, pilastri), DefEst);
    ModelloTelaio& m = g.m;
    ASSERT_EQ(m.NumAste, 8);
    // Result k of member a is 10a + k, so every value names its member: 61 is the M1 of member 6.
    for (int a = 1; a <= 8; ++a) {
      m.M1(a) = 10 * a + 1;
      m.M2(a) = 10 * a + 2;
      m.V1(a) = 10 * a + 3;
      m.V2(a) = 10 * a + 4;
      m.N1(a) = 10 * a + 5;
    }
    // Vertical reactions at the heads of column line 1: r1, r2, r3.
    m.SquilibrioNodi(engine::NodoRet(2, 1, 1), 2) = -1;
    m.SquilibrioNodi(engine::NodoRet(2, 1, 2), 2) = -20;
    m.SquilibrioNodi(engine::NodoRet(2, 1, 3), 2) = -300;
    // Links 1..3, DOFs 1..3; link 2's first node fixed horizontally.
    m.VettoreSoluzione = numeric::EngineMatrix::vector(3);
    m.VettoreSoluzione(1) = 0.01;
    m.VettoreSoluzione(3) = 0.03;
    // Only nodes of links 1 and 3 get DOFs. Link 2's displacement therefore reads 0.
    m.TabellaGdl(engine::NodoRet(2, 2, 1), 1) = 1;
    m.TabellaGdl(engine::NodoRet(2, 2, 3), 1) = 3;

    engine::RisultatiRet r = engine::dimensionaRisultatiRet(g.t, m.NumTraversi);
    r.M1Pilastri(1, 2) = 77;  // an absent segment keeps its entries
    engine::RisultatiTelaioRet(g.t, DefEst, m, r);
    EXPECT_EQ(r.SpostamentiAssoluti(1), 0.01);
    EXPECT_EQ(r.SpostamentiAssoluti(2), 0);
    EXPECT_EQ(r.SpostamentiAssoluti(3), 0.03);
    // Result tables are indexed by line, then storey. Beam (1,2) is member 2, which gives 21, and
    // column (2,2) is member 6, which gives 61.
    EXPECT_EQ(r.M1Travi(1, 2), 21);
    EXPECT_EQ(r.V2Travi(1, 3), 34);
    EXPECT_EQ(r.M1Pilastri(2, 2), 61);
    EXPECT_EQ(r.M2Pilastri(1, 3), 72);
    EXPECT_EQ(r.V1Pilastri(2, 3), 83);
    EXPECT_EQ(r.M1Pilastri(1, 2), 77);
    if (DefEst) {
      // With DefEst the axial force is the member's N1: column (1,1) is member 4 and (1,3) is
      // member 7.
      EXPECT_EQ(r.NPilastri(1, 1), 45);
      EXPECT_EQ(r.NPilastri(1, 3), 75);
    } else {
      // Without DefEst the values are built from the top. Storey 3 takes -300, the absent storey-2
      // segment shows the same -300, and storey 1 reaches -301.
      EXPECT_EQ(r.NPilastri(1, 3), -300);
      EXPECT_EQ(r.NPilastri(1, 2), -300);
      EXPECT_EQ(r.NPilastri(1, 1), -301);
    }
  }
}

}  // namespace
