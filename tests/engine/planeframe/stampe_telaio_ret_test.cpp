// The report tables of a rectangular-mesh frame, written out by hand from
// their masks.

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "RetDiProva.h"
#include "engine/planeframe/StampeTelaioRet.h"
#include "engine/shell/Report.h"

namespace {

using elements::ModelloTelaio;
using engine::Report;
using engine::TelaioRet;
using enginetest::GeneratoRet;
using enginetest::reticolo;
using numeric::EngineMatrix;

// Runs a printing callable against a Report that writes into a string stream, and returns the text
// it produced. Each test compares this text, byte for byte, with a table written out by hand.
template <class F>
std::string testo(F&& stampa) {
  std::ostringstream out;
  Report report(out);
  stampa(report);
  return out.str();
}

// Blank indents for continuation lines. An eight-column run starts the second line of a row that
// wraps in the heights, loads and displacement tables; a fifteen-column run does the same in the
// span and column tables.
const std::string b8(8, ' ');
const std::string b15(15, ' ');

TEST(StampeRet, EtichetteESezioni) {
  const ModelloTelaio m = enginetest::tipiSezioneRet();
  // One storey of two spans on three column lines. The expected labels show these columns numbered
  // 11, 12 and 13.
  const EngineMatrix numeri = reticolo(0, {{1, 1}}, {{2, 2, 2}}).NumerazioneRitti;
  // Storey 0 prints as "fond." and any other storey as its number padded to five columns, so 0
  // then 3 gives "fond.  3  ".
  EXPECT_EQ(testo([](Report& r) {
              engine::StampaPiano(r, 0);
              engine::StampaPiano(r, 3);
            }),
            "fond.  3  ");
  // With three column lines, span 0 is the left cantilever, 1 and 2 are the spans between columns,
  // and 3 is the right cantilever. Span 4 prints nothing, so five calls give four labels.
  EXPECT_EQ(testo([&](Report& r) {
              for (int l = 0; l <= 4; ++l) engine::StampaCampata(r, l, 3, numeri);
            }),
            "  sb.sin 11 - 12 12 - 13  sb.des");
  // Node indices follow the same pattern: 0 is the left free end, 1 to 3 are the columns, 4 is the
  // right free end. Index 5 adds nothing to the text.
  EXPECT_EQ(testo([&](Report& r) {
              for (int j = 0; j <= 5; ++j) engine::StampaNodoTrave(r, j, 3, numeri);
            }),
            "estr.sin   11      12      13   estr.des");
  // Each case pairs a section number with a mode. Section 0 prints dashes throughout, and section
  // 4 (shape G) prints dashes for b and h but still shows its inertia. Modes 1 and 2 add the pair
  // of rigid-end lengths, here 0 and 0.15; the zero prints as "----".
  struct Caso {
    int sezione;
    int modo;
    const char* atteso;
  };
  const Caso casi[] = {
      {0, 0, "  0  ----  ----  --------"},
      {1, 0, "  1  0.30  0.50  0.003125"},
      {3, 0, "  3  0.00  0.00  0.000000"},
      {4, 0, "  4  ----  ----  0.000400"},
      {1, 1, "  1  0.30  0.50  0.003125    ----      0.15  "},
      {0, 2, "  0  ----  ----  --------    ----      0.15  "},
  };
  // The section and mode are streamed after the check so a mismatch names its case.
  for (const Caso& c : casi)
    EXPECT_EQ(testo([&](Report& r) { engine::StampaSezioneRet(r, c.sezione, m, c.modo, 0, 0.15); }), c.atteso)
        << c.sezione << " " << c.modo;
}

TEST(StampaAltezze, PianiEPilastriVariabili) {
  TelaioRet t = reticolo(0, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}, {{2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2}});
  // With the variable-height flag set, storey 1's -1 prints as "variabile". A second table then
  // follows with the column heights of each storey.
  t.AltezzaVariabile = 1;
  t.AltezzePiani(1) = -1;
  // Column j appears as 1j in the table: heights 3.10 to 3.60 on storey 1. On storey 0, every
  // foundation offset is zero except column 16, which gets -0.25.
  for (int j = 1; j <= 6; ++j) {
    t.AltezzePilastri(j, 1) = 3 + 0.1 * j;
    t.AltezzePilastri(j, 0) = j == 6 ? -0.25 : 0;
  }
  // Four column groups fit on a line, so six columns wrap: 11 to 14 go on the first line and 15
  // and 16 on an indented second one.
  const std::string gruppo = "    pil.  altezza";
  const std::string unita = "             m   ";
  EXPECT_EQ(testo([&](Report& r) { engine::StampaAltezze(r, t); }),
            "ALTEZZA DEI PIANI\n"
            "\n"
            "piano     altezza (m)\n"
            "\n"
            "  2         3.20\n"
            "  1       variabile\n"
            "\n\n"
            "piano   " + gruppo + gruppo + gruppo + gruppo + "\n" +
            b8 + unita + unita + unita + unita + "\n"
            "\n"
            "  1          11     3.10      12     3.20      13     3.30      14     3.40 \n" +
            b8 + "     15     3.50      16     3.60 \n"
            "\n"
            "  0          11     0.00      12     0.00      13     0.00      14     0.00 \n" +
            b8 + "     15     0.00      16    -0.25 \n"
            "\n");

  // Positive heights only: the first table alone.
  const TelaioRet fisso = reticolo(0, {{1}}, {{2, 2}});
  // Without the variable-height flag, the report stops after the storey table. The single storey
  // reads 3.50.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaAltezze(r, fisso); }),
            "ALTEZZA DEI PIANI\n\npiano     altezza (m)\n\n  1         3.50\n");
}

TEST(StampaLuciSezioni, TrePianiSenzaTrattiRigidi) {
  // Storey 3 beam of the null type, storey 2 none.
  const TelaioRet t = reticolo(0, {{1}, {0}, {3}}, {{2, 2}, {2, 2}, {2, 2}});
  // The true flag gives the international-unit headers. With code 0 there are no rigid-end
  // columns, so two storeys share a line: storey 3 and 2 first, then storey 1 after a
  // fifteen-column indent.
  const ModelloTelaio m = enginetest::tipiSezioneRet();
  // Every column in this frame has section 2 (0.30 x 0.30, inertia 0.000675). This string is the
  // cell repeated for each of its storeys.
  const std::string pilastro2 = "    2  0.30  0.30  0.000675";
  EXPECT_EQ(testo([&](Report& r) { engine::StampaLuciSezioni(r, true, t, m); }),
            "\n\n\n"
            "LUCI E SEZIONI DELLE TRAVI\n"
            "\n"
            " campata   luce  piano sez.  b     h    inerzia  piano sez.  b     h    inerzia\n"
            "             m               m     m       m4                m     m       m4  \n"
            "\n"
            " 11 - 12   5.00    3    3  0.00  0.00  0.000000    2    0  ----  ----  --------\n" +
            b15 + "    1    1  0.30  0.50  0.003125\n"
            "\n"
            "\n\n\n"
            "SEZIONI DEI PILASTRI\n"
            "\n"
            "pilastro         piano sez.  b     h    inerzia  piano sez.  b     h    inerzia\n"
            "                             m     m       m4                m     m       m4  \n"
            "\n"
            "   11              3" + pilastro2 + "    2" + pilastro2 + "\n" +
            b15 + "    1" + pilastro2 + "\n"
            "\n"
            "   12              3" + pilastro2 + "    2" + pilastro2 + "\n" +
            b15 + "    1" + pilastro2 + "\n"
            "\n");
}

TEST(StampaLuciSezioni, TrattiRigidiEFondazione) {
  // Code 21 in technical units: one storey per line with the rigid ends; the
  // middle foundation segment absent.
  TelaioRet t = reticolo(21, {{0}, {1}}, {{2, 2}, {2, 2}}, {1, 0, 3});
  // A zero rigid end prints as "----". This applies to storey 1's beam ends, to both ends of
  // foundation segment 1, and to column 12's lower end on storey 1.
  t.TrattiRigidiTravi(1, 1, 1) = t.TrattiRigidiTravi(1, 1, 2) = 0;
  t.TrattiRigidiFondazione(1, 1) = t.TrattiRigidiFondazione(1, 2) = 0;
  t.TrattiRigidiPilastri(2, 1, 1) = 0;
  const ModelloTelaio m = enginetest::tipiSezioneRet();
  const std::string pilastro2 = "  2  0.30  0.30  0.000675";
  // With rigid ends, each storey takes a line of its own. The foundation rows follow the sections
  // 1, 0 and 3 given to the cantilevers and the middle span. B is 1.20 and K is 5.00 in kg/cm3 on
  // every row.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaLuciSezioni(r, false, t, m); }),
            "\n\n\n"
            "LUCI E SEZIONI DELLE TRAVI\n"
            "\n"
            " campata   luce  piano sez.  b     h    inerzia    tratto rigido\n"
            "             m               m     m       m4    sin.(m)   des.(m)\n"
            "\n"
            " 11 - 12   5.00    2    1  0.30  0.50  0.003125    0.15      0.10  \n" +
            b15 + "    1    0  ----  ----  --------    ----      ----  \n"
            "\n"
            "\n\n\n"
            "SEZIONI DEI PILASTRI\n"
            "\n"
            "pilastro         piano sez.  b     h    inerzia    tratto rigido\n"
            "                             m     m       m4    inf.(m)   sup.(m)\n"
            "\n"
            "   11              2  " + pilastro2 + "    0.20      0.25  \n" +
            b15 + "    1  " + pilastro2 + "    0.20      0.25  \n"
            "\n"
            "   12              2  " + pilastro2 + "    0.20      0.25  \n" +
            b15 + "    1  " + pilastro2 + "    ----      0.25  \n"
            "\n"
            "\n\n\n"
            "CARATTERISTICHE DELLA TRAVE DI FONDAZIONE\n"
            "\n"
            " campata   luce        sez.  b     h    inerzia    B     K       tratto rigido\n"
            "             m               m     m       m4      m   kg/cm3  sin.(m)   des.(m)\n"
            "\n"
            "  sb.sin   1.50         1  0.30  0.50  0.003125  1.20   5.00    0.30      0.35  \n"
            " 11 - 12   5.00         0  ----  ----  --------  1.20   5.00    ----      ----  \n"
            "  sb.des   1.00         3  0.00  0.00  0.000000  1.20   5.00    0.30      0.35  \n");

  // Code 1 in international units: no rigid-end columns, K with one decimal.
  const TelaioRet f = reticolo(1, {{1}}, {{2, 2}}, {1, 1, 1});
  // Only the foundation header and first row are checked, with find, so the rest of the report is
  // left unpinned.
  const std::string fondazione = testo([&](Report& r) { engine::StampaLuciSezioni(r, true, f, m); });
  EXPECT_NE(fondazione.find(" campata   luce        sez.  b     h    inerzia    B     K   \n"
                            "             m               m     m       m4      m   N/cm3 \n"
                            "\n"
                            "  sb.sin   1.50         1  0.30  0.50  0.003125  1.20    5.0\n"),
            std::string::npos)
      << fondazione;
}

TEST(StampaTipiSezione, MaschereEAChi) {
  const ModelloTelaio m = enginetest::tipiSezioneRet();
  // For shape R, area is b·h, so 0.30·0.50 = 0.1500. A/Chi is area/1.2 = 0.1250. Inertia is
  // b·h³/12 = 0.30·0.125/12 = 0.003125. Shape G shows dashes for b and h.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaTipiSezione(r, true, m); }),
            "\n\n\n"
            "TABELLA DEI TIPI DI SEZIONE\n"
            "\n"
            "                   b     h     area    A/Chi    inerzia \n"
            "sezione  forma     m     m      m2       m2        m4   \n"
            "\n"
            "   1       R     0.30  0.50   0.1500   0.1250   0.003125\n"
            "   2       R     0.30  0.30   0.0900   0.0750   0.000675\n"
            "   3       R     0.00  0.00   0.0000   0.0000   0.000000\n"
            "   4       G     ----  ----   0.2000   0.1500   0.000400\n");

  // No inertia above 0.0005 m4: the finer masks.
  enginetest::EsecuzioneDiProva p("R,0.1,0.1,G,0.2,0.15,0.0005");
  ModelloTelaio piccole;
  // Reads two section types from the comma-separated text: an R of 0.1 by 0.1 and a G whose first
  // and last values print as area 0.20000 and inertia 0.00050000.
  engine::LeggiSezioni(p.run, 2, piccole);
  // Here the table has no A/Chi column. Inertia 0.1·0.1³/12 ≈ 0.00000833 needs eight decimals to
  // show.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaTipiSezione(r, false, piccole); }),
            "\n\n\n"
            "TABELLA DEI TIPI DI SEZIONE\n"
            "\n"
            "                   b     h     area    inerzia \n"
            "sezione  forma     m     m      m2        m4   \n"
            "\n"
            "   1       R     0.10  0.10  0.01000  0.00000833\n"
            "   2       G     ----  ----  0.20000  0.00050000\n");
}

TEST(StampaMasseRet, DallUltimoTraverso) {
  EngineMatrix masse = EngineMatrix::vector(2);
  masse(1) = 35.5;
  masse(2) = 30;
  // The masses print from the highest floor down, with three decimals: floor 2 (30.000) comes
  // before floor 1 (35.500).
  EXPECT_EQ(testo([&](Report& r) { engine::StampaMasseRet(r, 2, masse); }),
            "\n\n\nMASSE DI PIANO   \n\n  traverso    massa (t)\n\n      2        30.000\n      1        35.500\n");
}

TEST(StampaCarichiRet, CinquePianiQuattroGruppi) {
  const GeneratoRet g(reticolo(0, std::vector<std::vector<int>>(5, {1}), std::vector<std::vector<int>>(5, {2, 2})),
                      true);
  engine::CarichiRet c = engine::dimensionaCarichiRet(g.t, g.m.NumTraversi);
  c.ConCarichiVerticali = 1;
  c.ConMomentiNodali = 2;  // printed only for a flag of exactly 1
  // Storey s carries -10 - s, from -11 on storey 1 to -15 on storey 5. The table lists storeys top
  // down, four per line, so storey 1 wraps. Loads are in kN/m with one decimal.
  for (int s = 1; s <= 5; ++s) c.CarichiTravi(1, s) = -10 - s;
  const std::string gruppo = "   piano  carico";
  const std::string unita = "           kN/m ";
  // Only the vertical-loads table appears, because this moments flag is not 1.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaCarichiRet(r, true, g.t, g.m, c); }),
            "\n\n\n"
            "CARICHI VERTICALI\n"
            "\n"
            " campata" + gruppo + gruppo + gruppo + gruppo + "\n" +
            b8 + unita + unita + unita + unita + "\n"
            "\n"
            " 11 - 12    5     -15.0     4     -14.0     3     -13.0     2     -12.0 \n" +
            b8 + "    1     -11.0 \n"
            "\n");
}

TEST(StampaCarichiRet, FondazioneUnPianoSistemaTecnico) {
  // The left cantilever segment absent: its free end (node 1) is "111".
  GeneratoRet g(reticolo(1, {{1}}, {{2, 2}}, {0, 1, 1}), true);
  engine::CarichiRet c = engine::dimensionaCarichiRet(g.t, g.m.NumTraversi);
  c.ConCarichiVerticali = 1;
  c.ConMomentiNodali = 1;
  c.ConForzeVerticali = 0;
  c.ConForzeOrizzontali = 1;
  c.CarichiTravi(1, 1) = -20;
  // Foundation loads are indexed 0 for the left cantilever, 1 for the span and 2 for the right
  // cantilever. -1.234 prints as -1.23.
  c.CarichiFondazione(0) = 99;  // absent: "----"
  c.CarichiFondazione(1) = -5;
  c.CarichiFondazione(2) = -1.234;
  c.MomentiNodi(1, 1) = 1.5;
  c.MomentiNodi(2, 1) = -2;
  // Foundation moments are indexed by node: 0 for the left free end, 1 and 2 for columns 11 and
  // 12, and 3 for the right free end. Index 2 is never set and prints 0.00. 12345.678 overflows
  // its field and prints as plus signs.
  c.MomentiFondazione(0) = 7;  // "111": "----"
  c.MomentiFondazione(1) = 3;
  c.MomentiFondazione(3) = 12345.678;
  // The vertical-forces flag is 0, so that table is left out. The horizontal forces print 2.50 t
  // on floor 1.
  c.ForzeOrizzontali(1) = 2.5;
  EXPECT_EQ(testo([&](Report& r) { engine::StampaCarichiRet(r, false, g.t, g.m, c); }),
            "\n\n\n"
            "CARICHI VERTICALI\n"
            "\n"
            " campata   piano  carico   piano  carico\n" +
            b8 + "            t/m             t/m \n"
            "\n"
            "  sb.sin  fond.    ---- \n"
            " 11 - 12    1    -20.00   fond.   -5.00 \n"
            "  sb.des  fond.   -1.23 \n"
            "\n\n\n"
            "MOMENTI NEI NODI \n"
            "\n"
            "pilastro   piano momento   piano momento\n" +
            b8 + "            tm              tm  \n"
            "\n"
            "estr.sin   fond.   ---- \n"
            "   11        1     1.50    fond.   3.00 \n"
            "   12        1    -2.00    fond.   0.00 \n"
            "estr.des   fond.+++++++ \n"
            "\n\n\n"
            "FORZE ORIZZONTALI\n"
            "\n"
            "  traverso    forza\n"
            "                 t\n"
            "\n"
            "      1        2.50\n");
}

// A one-storey mesh of two column lines on a foundation beam whose right
// cantilever is absent, numbered by hand: the floor link (nodes 6, 5) owns
// DOF 1; then node 1: v 2, rotation 3; node 2: 4, 5; node 3: 6, 7; node 5:
// 8, 9; node 6: 10, 11. Node 4, the free end of the absent cantilever, is
// "111". Nodes 1, 2, 3 are "100".
struct RisultatiUnPiano {
  RisultatiUnPiano() : g(reticolo(1, {{1}}, {{2, 2}}, {1, 1, 0}), true) {
    ModelloTelaio& m = g.m;
    m.NumGdlT = 1;
    m.NumGdl = 11;
    // One row per node (row 0 unused) and one column per direction 1 to 3. A 0 marks a restrained
    // direction, and nodes 5 and 6 share DOF 1 horizontally.
    const int gdl[7][4] = {{0}, {0, 0, 2, 3}, {0, 0, 4, 5}, {0, 0, 6, 7}, {0, 0, 0, 0}, {0, 1, 8, 9}, {0, 1, 10, 11}};
    for (int nodo = 1; nodo <= 6; ++nodo)
      for (int d = 1; d <= 3; ++d) m.TabellaGdl(nodo, d) = gdl[nodo][d];
    m.VettoreSoluzione = EngineMatrix::vector(11);
    // DOF i gets 0.0001·i, negated for even i. Node 1's DOF 2 and 3 give -0.0002 and 0.0003,
    // printed as vy -0.200 mm and rotation x1000 0.300. Node 6's DOF 10 and 11 give -1.000 and
    // 1.100 at column 12 on storey 1.
    for (int i = 1; i <= 11; ++i) m.VettoreSoluzione(i) = 0.0001 * i * (i % 2 == 0 ? -1 : 1);
    r = engine::dimensionaRisultatiRet(g.t, m.NumTraversi);
    r.SpostamentiAssoluti(1) = 0.0001;
    r.M1Travi(1, 1) = 12.346;
    r.M2Travi(1, 1) = -67.891;
    r.V1Travi(1, 1) = 40;
    r.V2Travi(1, 1) = -60;
    for (int j = 1; j <= 2; ++j) {
      // Column j gets M1 = -1.5j, M2 = 2.5j, V = 1.25j and N = -100j. The table prints M2 in the
      // upper-moment column and M1 in the lower, so column 12 reads 5.00 then -3.00.
      r.M1Pilastri(j, 1) = -1.5 * j;
      r.M2Pilastri(j, 1) = 2.5 * j;
      r.V1Pilastri(j, 1) = 1.25 * j;
      r.NPilastri(j, 1) = -100.0 * j;
    }
    r.M1Fondazione(0) = 0;
    r.M2Fondazione(0) = -3.375;
    r.V1Fondazione(0) = -4.5;
    r.V2Fondazione(0) = -4.5;
    // In international units this fits as 1234567.89. With three decimals in technical units it
    // overflows to plus signs.
    r.M1Fondazione(1) = 1234567.891;
    r.M2Fondazione(2) = 5;  // absent segment: dashes
  }
  GeneratoRet g;
  engine::RisultatiRet r;
};

// These member tables are shared by the mode-0 report and the envelope report, whose whole output
// is this text. The absent right cantilever prints dashes.
const char* const kTabelleMembri =
    "\n\n\n"
    "CARATTERISTICHE DI SOLLECITAZIONE NELLE TRAVI\n"
    "\n"
    " campata  piano    momento a     momento a     taglio a      taglio a\n"
    "                 sinistra (kNm) destra (kNm) sinistra (kN)  destra (kN)\n"
    "\n"
    " 11 - 12    1        12.35        -67.89         40.00        -60.00 \n"
    "\n\n\n"
    "CARATTERISTICHE DI SOLLECITAZIONE NEI PILASTRI\n"
    "\n"
    " pilastro piano    momento       momento        taglio       sforzo\n"
    "                  sup. (kNm)    inf. (kNm)       (kN)     normale (kN)\n"
    "\n"
    "    11      1         2.50         -1.50          1.25       -100.00 \n"
    "\n"
    "    12      1         5.00         -3.00          2.50       -200.00 \n"
    "\n\n\n"
    "CARATTERISTICHE DI SOLLECITAZIONE NELLA TRAVE DI FONDAZIONE\n"
    "\n"
    " campata           momento a     momento a     taglio a      taglio a\n"
    "                 sinistra (kNm) destra (kNm) sinistra (kN)  destra (kN)\n"
    " sb.sin               0.00         -3.37         -4.50         -4.50 \n"
    " 11 - 12        1234567.89          0.00          0.00          0.00 \n"
    " sb.des              -----         -----         -----         ----- \n";

TEST(StampaRisultatiRet, FondazioneUnPiano) {
  RisultatiUnPiano f;
  ModelloTelaio& m = f.g.m;
  // Residuals: node 1 vertical 0.5 (shown), node 2 vertical 0.02 and
  // rotation -0.03 (shown), node 2 horizontal 5 (restrained: never shown),
  // node 3 rotation 0.005 (within the tolerance); link 1: 3 - 2.5 = 0.5.
  m.SquilibrioNodi(1, 2) = 0.5;
  m.SquilibrioNodi(2, 1) = 5;
  m.SquilibrioNodi(2, 2) = 0.02;
  m.SquilibrioNodi(2, 3) = -0.03;
  m.SquilibrioNodi(3, 3) = 0.005;
  m.SquilibrioNodi(5, 1) = 3;
  m.SquilibrioNodi(6, 1) = -2.5;
  const std::string atteso =
      std::string("\n\n\n"
                  "SPOSTAMENTO VERTICALE E ROTAZIONE DEI NODI\n"
                  "\n"
                  "pilastro    piano    vy (mm)   rotaz.x1000    piano    vy (mm)   rotaz.x1000\n"
                  "\n"
                  "estr.sin    fond.     -0.200       0.300   \n"
                  "\n"
                  "   11         1       -0.800       0.900       fond.     -0.400       0.500   \n"
                  "\n"
                  "   12         1       -1.000       1.100       fond.     -0.600       0.700   \n"
                  "\n"
                  "estr.des    fond.      0.000       0.000   \n"
                  "\n") +
      kTabelleMembri +
      "\n\n"
      "SQUILIBRIO NEI NODI\n"
      "\n"
      "pilastro  piano        Fx (KN)      Fy (kN)      M (kNm)\n"
      "\n"
      "estr.sinfond.         ----         0.50         ----\n"
      "   11   fond.         ----         0.02        -0.03\n"
      "\n\n"
      "SQUILIBRIO NEI TRAVERSI ORIZZONTALI\n"
      "\n"
      "traverso    squilibrio (kN)\n"
      "\n"
      "    1            0.50\n";
  // Only free DOFs above the tolerance reach the node table: node 1 vertical and node 2 vertical
  // and rotation. Their horizontal columns show "----".
  EXPECT_EQ(testo([&](Report& r) { engine::StampaRisultatiRet(r, true, 0, f.g.t, m, f.r); }), atteso);
  // A mode number prints like 0; the envelope prints the member tables only.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaRisultatiRet(r, true, 2, f.g.t, m, f.r); }), atteso);
  // An envelope (mode -1) prints the member tables without displacements or residuals.
  EXPECT_EQ(testo([&](Report& r) { engine::StampaRisultatiRet(r, true, -1, f.g.t, m, f.r); }), kTabelleMembri);
}

TEST(StampaRisultatiRet, SquilibriEntroLaTolleranzaSistemaTecnico) {
  RisultatiUnPiano f;
  ModelloTelaio& m = f.g.m;
  // In technical units -0.01 falls inside the tolerance. The link sums 0.5 - 0.495 = 0.005, which
  // is inside it too. So no residual table is printed at all.
  m.SquilibrioNodi(1, 2) = -0.01;
  m.SquilibrioNodi(5, 1) = 0.5;  // a link DOF: never in the node table
  m.SquilibrioNodi(6, 1) = -0.495;
  const std::string stampa = testo([&](Report& r) { engine::StampaRisultatiRet(r, false, 0, f.g.t, m, f.r); });
  EXPECT_EQ(stampa.find("SQUILIBRIO"), std::string::npos) << stampa;
  // Technical units print forces and moments with three decimals, so 12.346 appears in full.
  EXPECT_NE(stampa.find("                 sinistra (tm)  destra (tm)  sinistra (t)   destra (t)\n"
                        "\n"
                        " 11 - 12    1       12.346       -67.891        40.000       -60.000 \n"),
            std::string::npos)
      << stampa;
  // With three decimals, the foundation moment set by the fixture overflows its field and prints
  // as plus signs.
  EXPECT_NE(stampa.find(" 11 - 12        ++++++++++         0.000         0.000         0.000 \n"), std::string::npos)
      << stampa;

  // A residual beyond the tolerance in technical units.
  m.SquilibrioNodi(5, 1) = 0.52;
  m.SquilibrioNodi(1, 3) = 0.25;
  const std::string conSquilibri = testo([&](Report& r) { engine::StampaRisultatiRet(r, false, 0, f.g.t, m, f.r); });
  EXPECT_NE(conSquilibri.find("pilastro  piano        Fx (t)       Fy (t)       M (tm)\n"
                              "\n"
                              "estr.sinfond.         ----         ----        0.250\n"
                              "\n\n"
                              "SQUILIBRIO NEI TRAVERSI ORIZZONTALI\n"
                              "\n"
                              "traverso    squilibrio (t)\n"
                              "\n"
                              "    1           0.025\n"),
            std::string::npos)
      << conSquilibri;
}

TEST(StampaRisultatiRet, TrePianiDueLivelliPerRiga) {
  // Three one-span storeys. Their displacements print two storeys per line, 3 and 2 first, then
  // storey 1 on an indented line.
  GeneratoRet g(reticolo(0, {{1}, {1}, {1}}, {{2, 2}, {2, 2}, {2, 2}}), true);
  // A one-entry zero solution makes every displacement and rotation print as 0.000.
  g.m.VettoreSoluzione = EngineMatrix::vector(1);
  const engine::RisultatiRet r = engine::dimensionaRisultatiRet(g.t, g.m.NumTraversi);
  const std::string stampa = testo([&](Report& rep) { engine::StampaRisultatiRet(rep, true, 0, g.t, g.m, r); });
  const std::string livello = "        0.000       0.000   ";
  EXPECT_NE(stampa.find("pilastro    piano    vy (mm)   rotaz.x1000    piano    vy (mm)   rotaz.x1000\n"
                        "\n"
                        "   11         3" + livello + "      2" + livello + "\n" +
                        b8 + "    " + "  1" + livello + "\n"
                        "\n"
                        "   12   "),
            std::string::npos)
      << stampa;
}

// The first argument selects the phase: 0 starts the combination, 1 adds a mode, and 2 writes back
// the square root of the summed squares. Three modes of ±3 combine to √27 = 3√3, whatever their
// signs.
TEST(CombinaSRSSRet, RadiceDellaSommaDeiQuadrati) {
  for (const int codice : {0, 1}) {
    const TelaioRet t = reticolo(codice, {{1}}, {{2, 2}}, {1, 1, 1});
    engine::RisultatiRet r = engine::dimensionaRisultatiRet(t, 1);
    // The accumulators are passed empty; only the calls below fill them.
    engine::RisultatiRet accumulatori;
    r.M1Fondazione(1) = -2;
    const double modi[] = {3, -3, 3};
    for (int k = 0; k < 3; ++k) {
      r.SpostamentiAssoluti(1) = modi[k];
      r.M2Travi(1, 1) = modi[k];
      r.NPilastri(2, 1) = -modi[k];
      engine::CombinaSRSSRet(k == 0 ? 0 : 1, t, 1, r, accumulatori);
    }
    engine::CombinaSRSSRet(2, t, 1, r, accumulatori);
    EXPECT_DOUBLE_EQ(r.SpostamentiAssoluti(1), 3 * std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(r.M2Travi(1, 1), 3 * std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(r.NPilastri(2, 1), 3 * std::sqrt(3.0));
    // A quantity that is zero in every mode stays exactly zero.
    EXPECT_EQ(r.M1Travi(1, 1), 0);
    // The foundation tables take part only with a foundation beam.
    EXPECT_DOUBLE_EQ(r.M1Fondazione(1), codice == 1 ? 2 * std::sqrt(3.0) : -2);

    // A second modal case starts afresh: one mode of 4 gives 4.
    r.M2Travi(1, 1) = -4;
    // A new phase 0 discards the earlier sums, so one mode of -4 gives 4.
    engine::CombinaSRSSRet(0, t, 1, r, accumulatori);
    engine::CombinaSRSSRet(2, t, 1, r, accumulatori);
    EXPECT_EQ(r.M2Travi(1, 1), 4);
  }
}

}  // namespace
