// The records of a rectangular-mesh frame: tables read, echo lines, stops.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RetDiProva.h"
#include "engine/elements/ModelloTelaio.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/planeframe/RecordTelaioRet.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/RecordComuni.h"
#include "support/EsecuzioneDiProva.h"

namespace {

using engine::EsecuzioneInterrotta;
using engine::TelaioRet;
using enginetest::EsecuzioneDiProva;
using Log = std::vector<std::string>;

using enginetest::interruzione;

// A mesh of n column lines and p storeys with the given frame code and the
// drawing numbers 11, 12, ...
TelaioRet mesh(int n, int p, int codice = 0) {
  TelaioRet t = engine::dimensionaTelaioRet(n, p);
  const engine::CodiceTelaioRet c = engine::DecodificaCodiceTelaio(codice);
  t.ConTrattiRigidi = c.ConTrattiRigidi;
  t.TraveFondazione = c.TraveFondazione;
  // Drawing numbers start at 11, so column line j echoes as 10 + j. The expected lines below, such
  // as "ritto 11" and "campata 1112", rest on this: a span prints as the numbers of its two column
  // lines run together.
  for (int j = 1; j <= n; ++j) t.NumerazioneRitti(j) = 10 + j;
  return t;
}

TEST(DimensioniTelaioRet, PilastriPianiECodice) {
  const char* pilastriPiani = "Esecuzione interrotta: numero di pilastri o di piani non ammissibile";
  // Zero or negative counts stop the run with the same message as a pair whose product would be
  // huge. The 1 x 1 mesh is accepted, and interruzione then gives the empty string.
  EXPECT_EQ(interruzione([] { engine::dimensionaTelaioRet(0, 2); }), pilastriPiani);
  EXPECT_EQ(interruzione([] { engine::dimensionaTelaioRet(3, -1); }), pilastriPiani);
  EXPECT_EQ(interruzione([] { engine::dimensionaTelaioRet(2000000000, 2000000000); }), pilastriPiani);
  EXPECT_EQ(interruzione([] { engine::dimensionaTelaioRet(1, 1); }), "");

  struct Caso {
    int codice;
    int tratti;
    int fondazione;
  };
  // The tens digit gives the rigid-ends value and the units digit the foundation flag, so 21
  // decodes as 2 and 1. Code 20 is rejected while 21 is accepted, so a tens digit of 2 passes here
  // only together with a foundation beam.
  for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 0, 1}, Caso{10, 1, 0}, Caso{11, 1, 1}, Caso{21, 2, 1}}) {
    const engine::CodiceTelaioRet d = engine::DecodificaCodiceTelaio(c.codice);
    EXPECT_EQ(d.ConTrattiRigidi, c.tratti) << c.codice;
    EXPECT_EQ(d.TraveFondazione, c.fondazione) << c.codice;
  }
  // The code is printed in a field three wide: two spaces go before 20 and one before -1.
  EXPECT_EQ(interruzione([] { engine::DecodificaCodiceTelaio(20); }),
            "Esecuzione interrotta: codice del telaio  20 non ammissibile");
  EXPECT_EQ(interruzione([] { engine::DecodificaCodiceTelaio(-1); }),
            "Esecuzione interrotta: codice del telaio -1 non ammissibile");
}

TEST(LeggiNumerazioneRitti, NumeriDiCarpenteria) {
  // Commas and CRLF line ends both separate fields. 12.5 is stored as read, but the echo uses a
  // decimal comma.
  EsecuzioneDiProva p("11,12.5\r\n13");
  TelaioRet t = mesh(3, 1);
  engine::LeggiNumerazioneRitti(p.run, t);
  EXPECT_EQ(t.NumerazioneRitti(2), 12.5);
  EXPECT_EQ(p.run.log, (Log{"ritto 1   numerazione in carpenteria 11", "ritto 2   numerazione in carpenteria 12,5",
                            "ritto 3   numerazione in carpenteria 13"}));
}

// One read of the heights of a 2 x 2 mesh: the input, the expected variable-height flag, the
// heights table, the echo and the first field left unread.
struct CasoAltezze {
  const char* testo;
  int variabile;
  std::vector<std::vector<double>> altezze;  // per level 0..p, column lines 1..n
  Log log;
  const char* seguente;
};

TEST(LeggiAltezze, TrePartiDelRecord) {
  // Storey heights come top storey first. A 0 marks a storey as variable, and its per-column
  // heights follow after all the storeys. A negative value does the same and also reads level 0
  // per column, whose values may be negative. The last case shows that equal per-column heights
  // still leave the flag set.
  const CasoAltezze casi[] = {
      {"3.5,3,9", 0, {{0, 0}, {3, 3}, {3.5, 3.5}}, {"piano 2   altezza 3,5", "piano 1   altezza 3"}, "9"},
      {"0,3,4,4.5,9",
       1,
       {{0, 0}, {3, 3}, {4, 4.5}},
       {"piano 2   altezza variabile", "piano 1   altezza 3", "piano 2   ritto 1   altezza 4",
        "piano 2   ritto 2   altezza 4,5"},
       "9"},
      {"3,-1,2.8,3.1,0.2,-0.1,9",
       1,
       {{0.2, -0.1}, {2.8, 3.1}, {3, 3}},
       {"piano 2   altezza 3", "piano 1   altezza variabile", "piano 1   ritto 1   altezza 2,8",
        "piano 1   ritto 2   altezza 3,1", "piano 0   ritto 1   altezza 0,2", "piano 0   ritto 2   altezza -0,1"},
       "9"},
      {"3,0,2,2,9",
       1,
       {{0, 0}, {2, 2}, {3, 3}},
       {"piano 2   altezza 3", "piano 1   altezza variabile", "piano 1   ritto 1   altezza 2",
        "piano 1   ritto 2   altezza 2"},
       "9"},
  };
  for (const CasoAltezze& c : casi) {
    EsecuzioneDiProva p(c.testo);
    TelaioRet t = mesh(2, 2);
    engine::LeggiAltezze(p.run, t);
    EXPECT_EQ(t.AltezzaVariabile, c.variabile) << c.testo;
    // Level 0 is checked as well: it stays 0 unless a negative storey value asked for it.
    for (int s = 0; s <= 2; ++s)
      for (int j = 1; j <= 2; ++j)
        EXPECT_EQ(t.AltezzePilastri(j, s), c.altezze[s][j - 1]) << c.testo << " piano " << s << " ritto " << j;
    EXPECT_EQ(p.run.log, c.log) << c.testo;
    // LeggiCampo returns the next raw field, so getting "9" shows that the reader took exactly the
    // fields of its record.
    EXPECT_EQ(p.run.dati.LeggiCampo(), c.seguente) << c.testo;
  }
}

TEST(LeggiLuci, ConESenzaTraveDiFondazione) {
  EsecuzioneDiProva senza("5,4,9");
  TelaioRet t = mesh(3, 1);
  // Without a foundation beam only the n - 1 spans are read, and Luci(0) and Luci(n) are not
  // touched.
  engine::LeggiLuci(senza.run, t);
  EXPECT_EQ(t.Luci(1), 5);
  EXPECT_EQ(t.Luci(2), 4);
  EXPECT_EQ(senza.run.log, (Log{"campata 1   luce 5", "campata 2   luce 4"}));
  EXPECT_EQ(senza.run.dati.LeggiCampo(), "9");

  EsecuzioneDiProva con("1.5,5,4,1,9");
  TelaioRet f = mesh(3, 1, 1);
  // With code 1 the left cantilever Luci(0) is read before the spans and the right one Luci(n)
  // after them. The two cantilever labels are padded to the same width.
  engine::LeggiLuci(con.run, f);
  EXPECT_EQ(f.Luci(0), 1.5);
  EXPECT_EQ(f.Luci(3), 1);
  EXPECT_EQ(con.run.log, (Log{"sbalzo sinistro trave fondazione   luce 1,5", "campata 1   luce 5",
                              "campata 2   luce 4", "sbalzo destro trave fondazione    luce 1"}));
  EXPECT_EQ(con.run.dati.LeggiCampo(), "9");
}

TEST(LeggiSezioniRet, SezioniTrattiRigidiEFondazione) {
  // Code 21, two column lines, one storey, three section types: a beam with
  // rigid ends, a column of section 0 (no rigid fields), a column of section
  // 2.5 (rounded to 2) with rigid ends; foundation: a segment of section 0
  // (B and K still read), two segments with rigid ends.
  EsecuzioneDiProva p("3,0.1,0.2, 0, 2.5,0.3,0.4, 0,1,2, 1,0.6,5,0.5,0, 2,0.7,6,0,0.25, 9");
  TelaioRet t = mesh(2, 1, 21);
  // 3 is the number of section types. The out-of-range cases below show that a type equal to this
  // count is accepted and a larger or negative one stops the run.
  engine::LeggiSezioniRet(p.run, 3, t);
  EXPECT_EQ(t.SezioniTravi(1, 1), 3);
  EXPECT_EQ(t.TrattiRigidiTravi(1, 1, 1), 0.1);
  EXPECT_EQ(t.TrattiRigidiTravi(1, 1, 2), 0.2);
  EXPECT_EQ(t.SezioniPilastri(1, 1), 0);
  EXPECT_EQ(t.SezioniPilastri(2, 1), 2);
  EXPECT_EQ(t.TrattiRigidiPilastri(2, 1, 2), 0.4);
  EXPECT_EQ(t.SezioniFondazione(0), 0);
  EXPECT_EQ(t.BFondazione(0), 1);
  EXPECT_EQ(t.KFondazione(0), 2);
  EXPECT_EQ(t.SezioniFondazione(2), 2);
  EXPECT_EQ(t.TrattiRigidiFondazione(2, 2), 0.25);
  // Beams come first, then columns, then foundation segments 0..n. Each member's echo ends with an
  // empty line. A rigid-ends line follows only when the section is not 0, while a foundation
  // segment always echoes its B and K.
  EXPECT_EQ(p.run.log, (Log{"campata 1112   piano 1   sezione tipo 3",
                            "tratti rigidi 0,1   0,2",
                            "",
                            "ritto 11   piano 1   sezione tipo 0",
                            "",
                            "ritto 12   piano 1   sezione tipo 2",
                            "tratti rigidi 0,3   0,4",
                            "",
                            "trave di fondazione - tronco 0   sezione tipo 0   B = 1   K = 2",
                            "",
                            "trave di fondazione - tronco 1   sezione tipo 1   B = 0,6   K = 5",
                            "tratti rigidi 0,5   0",
                            "",
                            "trave di fondazione - tronco 2   sezione tipo 2   B = 0,7   K = 6",
                            "tratti rigidi 0   0,25",
                            ""}));
  // The space before 9 survives, so the field after the record comes back untrimmed.
  EXPECT_EQ(p.run.dati.LeggiCampo(), " 9");
}

TEST(LeggiSezioniRet, SenzaFondazioneNiente) {
  // Code 0 reads no rigid ends and no foundation group.
  EsecuzioneDiProva p("1,1,1,9");
  TelaioRet t = mesh(2, 1);
  engine::LeggiSezioniRet(p.run, 1, t);
  EXPECT_EQ(p.run.dati.LeggiCampo(), "9");
  // One beam and two columns, each echoed as a section line plus its closing empty line: 3 x 2 =
  // 6.
  EXPECT_EQ(p.run.log.size(), 6u);
}

struct CasoFuoriLimiti {
  int codice;
  const char* testo;
  const char* messaggio;
  const char* ultimaRiga;  // of the log before the empty line that closes the member
};

TEST(LeggiSezioniRet, SezioneFuoriLimiti) {
  // In the stop messages the parts run together without the echo's spacing. The member's echo and
  // its closing empty line are logged before the stop. With code 10 the rigid ends are read before
  // the type is checked, and on the foundation B and K are read first. Code 1 reads foundation
  // segment 0 ("1,1,2") before segment 1 fails.
  const CasoFuoriLimiti casi[] = {
      {10, "5,0.1,0.2", "Esecuzione interrotta: campata 11 12piano 1sezione tipo 5  non accettabile",
       "tratti rigidi 0,1   0,2"},
      {0, "-1", "Esecuzione interrotta: campata 11 12piano 1sezione tipo-1  non accettabile",
       "campata 1112   piano 1   sezione tipo -1"},
      {0, "4,1,5", "Esecuzione interrotta: ritto  12 piano  1 sezione tipo  5  non accettabile",
       "ritto 12   piano 1   sezione tipo 5"},
      {1, "4,4,4,1,1,2,9,1,2",
       "Esecuzione interrotta: trave di fondazione - tronco 1sezione tipo 9  non accettabile",
       "trave di fondazione - tronco 1   sezione tipo 9   B = 1   K = 2"},
  };
  for (const CasoFuoriLimiti& c : casi) {
    EsecuzioneDiProva p(c.testo);
    TelaioRet t = mesh(2, 1, c.codice);
    // The type limit here is 4, so type 4 passes and type 5 stops the run.
    EXPECT_EQ(interruzione([&] { engine::LeggiSezioniRet(p.run, 4, t); }), c.messaggio) << c.testo;
    ASSERT_GE(p.run.log.size(), 2u);
    EXPECT_EQ(p.run.log.back(), "") << c.testo;
    EXPECT_EQ(p.run.log[p.run.log.size() - 2], c.ultimaRiga) << c.testo;
  }
}

struct CasoContinuita {
  const char* descrizione;
  std::vector<std::vector<int>> travi;     // per storey 1..p, spans 1..n-1
  std::vector<std::vector<int>> pilastri;  // per storey 1..p, column lines 1..n
  const char* messaggio;
};

TEST(VerificaContinuitaRitti, PilastroMancanteSottoUnaAsta) {
  // Columns of type 0, and of type 3 (which the cases call null), may only end a column line. A
  // non-null beam or column meeting the line at their top or higher up stops the run, and the
  // message names the lowest such storey: the fourth case reports storey 1 for a beam at level 2.
  // Null members above, as in the last case, do not count.
  const CasoContinuita casi[] = {
      {"pilastro sopra", {{1, 1}, {1, 1}}, {{2, 0, 2}, {2, 2, 2}},
       "Esecuzione interrotta: ritto  12piano  1tipo di sezione non ammissibile"},
      {"cima libera", {{1, 0}, {1, 0}}, {{2, 2, 2}, {2, 2, 0}}, ""},
      {"trave a destra", {{1, 1}, {1, 1}}, {{2, 2, 2}, {0, 2, 2}},
       "Esecuzione interrotta: ritto  11piano  2tipo di sezione non ammissibile"},
      {"trave a sinistra al piano sopra", {{1, 0}, {1, 1}}, {{2, 2, 0}, {2, 2, 0}},
       "Esecuzione interrotta: ritto  13piano  1tipo di sezione non ammissibile"},
      {"sezione nulla sotto un pilastro", {{1, 1}, {1, 1}}, {{2, 3, 2}, {2, 2, 2}},
       "Esecuzione interrotta: ritto  12piano  1tipo di sezione non ammissibile"},
      {"sezione nulla accanto a una trave", {{1, 1}, {1, 0}}, {{2, 2, 2}, {3, 2, 2}},
       "Esecuzione interrotta: ritto  11piano  2tipo di sezione non ammissibile"},
      {"cima nulla libera", {{1, 0}, {1, 0}}, {{2, 2, 2}, {2, 2, 3}}, ""},
      {"sopra solo aste nulle", {{1, 3}, {1, 3}}, {{2, 2, 0}, {2, 2, 3}}, ""},
  };
  const elements::ModelloTelaio m = enginetest::tipiSezioneRet();
  for (const CasoContinuita& c : casi) {
    TelaioRet t = mesh(3, 2);
    for (int s = 1; s <= 2; ++s) {
      for (int j = 1; j <= 2; ++j) t.SezioniTravi(j, s) = c.travi[s - 1][j - 1];
      for (int j = 1; j <= 3; ++j) t.SezioniPilastri(j, s) = c.pilastri[s - 1][j - 1];
    }
    EXPECT_EQ(interruzione([&] { engine::VerificaContinuitaRitti(t, m.AreaSezione, m.InerziaSezione); }),
              c.messaggio)
        << c.descrizione;
  }
}

// A generated 3 x 2 mesh (code 1: foundation beam) whose left cantilever
// segment is absent, a beam of level 2 null and span 1 of level 1 absent.
struct MeshCarichi {
  MeshCarichi() : t(mesh(3, 2, 1)), m(enginetest::tipiSezioneRet()) {
    // Luci(0) and Luci(3) are the foundation cantilevers, and all four lengths are 4.
    for (int j = 0; j <= 3; ++j) t.Luci(j) = 4;
    for (int s = 1; s <= 2; ++s)
      for (int j = 1; j <= 3; ++j) {
        t.AltezzePilastri(j, s) = 3;
        t.SezioniPilastri(j, s) = 2;
      }
    t.SezioniTravi(1, 1) = 0;
    t.SezioniTravi(2, 1) = 1;
    t.SezioniTravi(1, 2) = 1;
    t.SezioniTravi(2, 2) = 3;
    const int fondazione[] = {0, 1, 1, 1};
    for (int k = 0; k <= 3; ++k) {
      t.SezioniFondazione(k) = fondazione[k];
      t.BFondazione(k) = 1;
      t.KFondazione(k) = 5;
    }
    // The load tables are sized from the generated mesh with the link count of the model, so
    // sizing comes after generation.
    engine::GeneraTelaioRet(t, true, enginetest::kModuliRet, m, piani);
    c = engine::dimensionaCarichiRet(t, m.NumTraversi);
  }
  TelaioRet t;
  elements::ModelloTelaio m;
  numeric::IntTable piani;
  engine::CarichiRet c;
};

TEST(LeggiCarichiRet, GruppiNodiEsclusiETraversi) {
  MeshCarichi f;
  ASSERT_EQ(f.m.NumTraversi, 2);
  // Vertical loads: beams 1-2 level 2 and 2-3 level 1, then segments 1..3;
  // moments of the floor nodes (level 2, then 1), then the foundation nodes
  // 1..4 (node 0, the free end of the absent cantilever, is "111");
  // horizontal forces link 2, then link 1.
  EsecuzioneDiProva p(
      "1,1,2,1\r\n"
      "-20,-25, -5,-6,-7\r\n"
      "1,2,3,4,5,6, 7,8,9,10\r\n"
      "30,15");
  // The first line holds four group flags, and each group is read only when its flag selects it.
  // Of the beams, only those of a real section are asked for, top level first, so the absent and
  // the null beam get no field.
  engine::LeggiCarichiRet(p.run, f.t, f.m, f.c);
  EXPECT_EQ(f.c.ConForzeVerticali, 2);
  EXPECT_EQ(f.c.CarichiTravi(1, 2), -20);
  EXPECT_EQ(f.c.CarichiTravi(2, 1), -25);
  EXPECT_EQ(f.c.CarichiFondazione(1), -5);
  EXPECT_EQ(f.c.CarichiFondazione(3), -7);
  EXPECT_EQ(f.c.MomentiNodi(1, 2), 1);
  EXPECT_EQ(f.c.MomentiNodi(3, 1), 6);
  EXPECT_EQ(f.c.MomentiFondazione(1), 7);
  EXPECT_EQ(f.c.MomentiFondazione(4), 10);
  EXPECT_EQ(f.c.ForzeOrizzontali(2), 30);
  EXPECT_EQ(f.c.ForzeOrizzontali(1), 15);
  // AltriDati is false: every field of the input was consumed.
  EXPECT_FALSE(p.run.dati.AltriDati());
  // Foundation nodes are echoed with the drawing number of the column line above them, and the
  // right free end as "estr.des".
  EXPECT_EQ(p.run.log, (Log{"carichi verticali",
                            "campata 1112   piano 2   py = -20",
                            "campata 1213   piano 1   py = -25",
                            "trave di fondazione, tratto 1   py = -5",
                            "trave di fondazione, tratto 2   py = -6",
                            "trave di fondazione, tratto 3   py = -7",
                            "momenti nodali",
                            "pilastro 11   piano 2   M = 1",
                            "pilastro 12   piano 2   M = 2",
                            "pilastro 13   piano 2   M = 3",
                            "pilastro 11   piano 1   M = 4",
                            "pilastro 12   piano 1   M = 5",
                            "pilastro 13   piano 1   M = 6",
                            "trave di fondazione, nodo    11   M = 7",
                            "trave di fondazione, nodo    12   M = 8",
                            "trave di fondazione, nodo    13   M = 9",
                            "trave di fondazione, nodo estr.des M = 10",
                            "forze orizzontali",
                            "traverso 2   F = 30",
                            "traverso 1   F = 15"}));
}

TEST(LeggiCarichiRet, ForzeVerticaliEValoriConservati) {
  MeshCarichi f;
  f.c.CarichiTravi(1, 2) = 99;
  EsecuzioneDiProva p("0,0,1,0,1,2,3,4,5,6,7,8,9,10");
  engine::LeggiCarichiRet(p.run, f.t, f.m, f.c);
  // A value set before the call survives when its group is not selected: the reader does not clear
  // tables it skips.
  EXPECT_EQ(f.c.CarichiTravi(1, 2), 99);
  // Nodal vertical forces follow the same node layout as the moments: six floor nodes, then four
  // foundation nodes, giving 10 values.
  EXPECT_EQ(f.c.ForzeVerticaliFondazione(4), 10);
  EXPECT_EQ(p.run.log[0], "forze verticali nodali");
  EXPECT_EQ(p.run.log[1], "pilastro 11   piano 2   Fy = 1");
  EXPECT_EQ(p.run.log.back(), "trave di fondazione, nodo estr.des Fy = 10");
}

TEST(LeggiCarichiRet, FlagAllaFineDeiDati) {
  // The flags on the last line are all read; a tail of blank and comment
  // lines leaves no data.
  MeshCarichi f;
  EsecuzioneDiProva p("0,0,0,3\r\n\r\n' fine\r\n");
  engine::LeggiCarichiRet(p.run, f.t, f.m, f.c);
  EXPECT_EQ(f.c.ConForzeOrizzontali, 3);
  EXPECT_FALSE(p.run.dati.AltriDati());
  // No group is selected, so nothing is echoed.
  EXPECT_TRUE(p.run.log.empty());

  MeshCarichi g;
  // A stale flag is reset. With only one field on the line, the missing flags count as 0 and the
  // run does not stop.
  g.c.ConMomentiNodali = 7;
  EsecuzioneDiProva q("0\r\n");
  engine::LeggiCarichiRet(q.run, g.t, g.m, g.c);
  EXPECT_EQ(g.c.ConMomentiNodali, 0);
  EXPECT_EQ(g.c.ConForzeOrizzontali, 0);
}

TEST(LeggiCarichiRet, FineDatiNelRecord) {
  MeshCarichi f;
  // Flag 1 asks for two beam loads and three segment loads, but only one value follows.
  EsecuzioneDiProva p("1,0,0,0,-20");
  try {
    engine::LeggiCarichiRet(p.run, f.t, f.m, f.c);
    FAIL() << "no stop";
  } catch (const EsecuzioneInterrotta& e) {
    EXPECT_EQ(e.testo(), "Lettura dati impossibile: il File dati è incompleto");
  }
  // The first load is stored and echoed before the end of the data stops the run, so a partial
  // read stays in the tables.
  EXPECT_EQ(f.c.CarichiTravi(1, 2), -20);
  EXPECT_EQ(p.run.log.back(), "campata 1112   piano 2   py = -20");
}

TEST(LeggiMasseRet, DallUltimoTraversoERifiuto) {
  numeric::EngineMatrix masse = numeric::EngineMatrix::vector(3);
  EsecuzioneDiProva p("30,35,40");
  // Masses are read from the top link down, so the first field lands in masse(3) and the last in
  // masse(1).
  engine::LeggiMasseRet(p.run, 3, masse);
  EXPECT_EQ(masse(3), 30);
  EXPECT_EQ(masse(1), 40);
  EXPECT_EQ(p.run.log, (Log{"traverso 3   m = 30", "traverso 2   m = 35", "traverso 1   m = 40"}));

  EsecuzioneDiProva q("30,0,40");
  // A zero mass stops the run, but only after its echo line.
  EXPECT_EQ(interruzione([&] { engine::LeggiMasseRet(q.run, 3, masse); }),
            "Esecuzione interrotta: massa del traverso  2 non ammissibile");
  EXPECT_EQ(q.run.log.back(), "traverso 2   m = 0");
}

}  // namespace
