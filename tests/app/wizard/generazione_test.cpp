/*
 * Tests the wizard's generation of a structure from its floors table and column grid.
 * creaStruttura turns the typed texts into rows of columns, frame spans along X and Y, beams and
 * floors. tableSizes predicts each table's row count in closed form and whether it stays within
 * the row limit. leggiCellaPiano, leggiCoordinata and leggiNumeroPilastro each read one typed
 * cell, and verificaCelle runs over all the cells and returns the first refusal's message, or
 * nullopt when every cell is accepted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/db/NumberText.h"
#include "app/wizard/Generazione.h"

namespace {

using namespace wizard;

std::string s(std::int64_t n) { return std::to_string(n); }

// The floors table as "Crea Piani" fills it from the defaults.
std::vector<RigaPiano> floors(int n, const std::string& height = "3,00") {
  std::vector<RigaPiano> rows;
  // The cells by index are: 0 the floor number, 1 the storey height, 2 the column section number,
  // 3 and 4 the column BaseX and AltY, 5 the beam section number, and 6 and 7 the beam base and
  // height, as the messages below name them.
  for (int i = 1; i <= n; ++i) rows.push_back({s(i), height, "1", "0,3", "0,3", "2", "0,3", "0,5"});
  return rows;
}

// The column grid as "Crea Pilastri" and " Crea Fili Pilastri" make it from the defaults.
GrigliaPilastri grid(int nX, int nY) {
  GrigliaPilastri g{nX, nY, numeraPilastri(nX, nY), {}, {}};
  // Lines start at 1 and step by 4, so a 4-wide grid has X lines at 1, 5, 9 and 13.
  creaFiliPilastri(g, 1.0, 1.0, 4.0, 4.0);
  return g;
}

std::string coordinate(int line) { return db::formatMask(1.0 + 4.0 * line, "0.00"); }

TEST(Generazione, TablesOfEveryShapeFollowTheClosedForms) {
  const struct {
    int n, nX, nY;
  } shapes[] = {{2, 4, 4}, {1, 1, 1}, {1, 1, 3}, {3, 3, 2}, {1, 2, 5}};
  for (const auto& [n, nX, nY] : shapes) {
    SCOPED_TRACE(testing::Message() << n << " floors, " << nX << " x " << nY);
    const StrutturaGenerata g = creaStruttura(floors(n), grid(nX, nY));
    const DimensioniTabelle size = tableSizes(n, nX, nY);
    // Each generated table must have exactly the predicted row count, so tableSizes and
    // creaStruttura are checked against each other on every shape.
    ASSERT_EQ(size.pilastri, std::int64_t(g.pilastri.size()));
    ASSERT_EQ(size.telaiX, std::int64_t(g.telai.x.size()));
    ASSERT_EQ(size.telaiY, std::int64_t(g.telai.y.size()));
    ASSERT_EQ(size.travi, std::int64_t(g.travi.size()));
    ASSERT_EQ(std::size_t(n), g.piani.size());

    // Column number (nY - r)·nX + c + 1 at X = 1 + 4c, Y = 1 + 4(nY - r).
    EXPECT_EQ(Riga({"1", "1", "1,00", "1,00", "1", "0,3", "0,3", "3,00"}), g.pilastri.front());
    // The last column row is on the top floor and has the highest number at the last X and Y
    // lines; for 4 by 4 that is column 16 at 13,00 and 13,00.
    EXPECT_EQ(Riga({s(n), s(nX * nY), coordinate(nX - 1), coordinate(nY - 1), "1", "0,3", "0,3", "3,00"}),
              g.pilastri.back());
    const Riga firstX = {"1", "1", "1-2", "1", "2"};
    // A span row holds its frame, floor, name and two column numbers. For 4 by 4 on 2 floors, the
    // last X span is frame 4 on floor 2, "15-16".
    const Riga lastX = {s(nY), s(n), s(nX * nY - 1) + "-" + s(nX * nY), s(nX * nY - 1), s(nX * nY)};
    const Riga firstY = {"1", "1", "1-" + s(1 + nX), "1", s(1 + nX)};
    // On 4 by 4 this is frame 4 on the top floor, "12-16".
    const Riga lastY = {s(nX), s(n), s((nY - 1) * nX) + "-" + s(nY * nX), s((nY - 1) * nX), s(nY * nX)};
    auto beam = [](const char* dir, const Riga& span) {
      // A beam copies its span's five cells after the direction, then takes the floor's beam
      // section, base and height from the defaults.
      return Riga({dir, span[0], span[1], span[2], span[3], span[4], "2", "0,3", "0,5"});
    };
    // With one column per row there is no X span, and with one row there is no Y span; in that
    // case the last beam, if there is one, runs along X.
    if (nX > 1) {
      EXPECT_EQ(firstX, g.telai.x.front());
      EXPECT_EQ(lastX, g.telai.x.back());
      EXPECT_EQ(beam("X-X", firstX), g.travi.front());
    }
    if (nY > 1) {
      EXPECT_EQ(firstY, g.telai.y.front());
      EXPECT_EQ(lastY, g.telai.y.back());
      EXPECT_EQ(beam("Y-Y", lastY), g.travi.back());
    } else if (nX > 1) {
      EXPECT_EQ(beam("X-X", lastX), g.travi.back());
    }
    EXPECT_EQ(Riga({s(n), "3,00"}), g.piani.back());
  }
}

TEST(Generazione, DefaultsGiveTheWizardsExample) {
  const GrigliaPilastri g = grid(4, 4);
  // Numbering starts at the top row, so the first four numbers are 13 to 16, and the Y lines run
  // down from 13,00 to 1,00.
  EXPECT_EQ((std::vector<std::int64_t>{13, 14, 15, 16, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}), g.numeri);
  EXPECT_EQ((std::vector<std::string>{"1,00", "5,00", "9,00", "13,00"}), g.x);
  EXPECT_EQ((std::vector<std::string>{"13,00", "9,00", "5,00", "1,00"}), g.y);

  const StrutturaGenerata s = creaStruttura(floors(2), g);
  ASSERT_EQ(32u, s.pilastri.size());
  auto names = [](const Righe& rows, std::size_t from, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < from + count; ++i) out.push_back(rows[i][2]);
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"1-2", "2-3", "3-4"}), names(s.telai.x, 0, 3));
  EXPECT_EQ((std::vector<std::string>{"1-5", "5-9", "9-13"}), names(s.telai.y, 0, 3));
  // Spans are ordered by frame, then by floor: after the three spans of frame 1 on floor 1 comes
  // frame 1 on floor 2.
  EXPECT_EQ("2", s.telai.x[3][1]);  // frame 1 on floor 2 follows
  // 2 floors times 4 frames times 3 spans give 24 X beams, at indices 0 to 23, so the Y beams
  // start at 24.
  EXPECT_EQ("X-X", s.travi[23][0]);
  EXPECT_EQ("Y-Y", s.travi[24][0]);
  // Row 12, on floor 1, is column 13 at the top-left corner.
  EXPECT_EQ(Riga({"1", "13", "1,00", "13,00", "1", "0,3", "0,3", "3,00"}), s.pilastri[12]);
}

TEST(Generazione, TypedTextsAreCarriedAsTheyStandAndTheStoreyHeightAsTheFloorKeepsIt) {
  // A retyped height, section and coordinate; a column number retyped 6 -> " 60".
  std::vector<RigaPiano> piani = floors(2);
  piani[1][1] = "3,5";
  piani[1][6] = "0,45";
  // The grid is 3 by 2. The first row of numbers is the top one, at Y 5,00, and holds 4, 5 and "
  // 60".
  CelleDigitate celle{piani, 3, 2, {"4", "5", " 60", "1", "2", "3"}, {"1,00", "5,5", "9,00"}, {"5,00", "1,00"}};
  ASSERT_EQ(std::nullopt, verificaCelle(celle));
  const StrutturaGenerata g = creaStruttura(piani, grigliaDaCelle(celle));

  // The number " 60" comes out as "60", the coordinate "9,00" as typed, and the floor height "3,5"
  // as "3,50".
  EXPECT_EQ(Riga({"2", "60", "9,00", "5,00", "1", "0,3", "0,3", "3,50"}), g.pilastri.back());
  // Column 2 keeps its X coordinate "5,5" without padding.
  EXPECT_EQ(Riga({"1", "2", "5,5", "1,00", "1", "0,3", "0,3", "3,00"}), g.pilastri[1]);
  EXPECT_EQ(Riga({"2", "2", "5-60", "5", "60"}), g.telai.x.back());
  EXPECT_EQ(Riga({"3", "2", "3-60", "3", "60"}), g.telai.y.back());
  // The beam takes floor 2's beam base, "0,45", not the default.
  EXPECT_EQ(Riga({"Y-Y", "3", "2", "3-60", "3", "60", "2", "0,45", "0,5"}), g.travi.back());
  EXPECT_EQ(Riga({"2", "3,50"}), g.piani[1]);

  // A height of more decimals than the floors keep: the columns' storey height is the floor's.
  piani[1][1] = "3,125";
  const StrutturaGenerata h = creaStruttura(piani, grigliaDaCelle(celle));
  // 3,125 rounds to 3,13 both in the floor row and in the column's storey height.
  EXPECT_EQ("3,13", h.pilastri.back()[7]);
  EXPECT_EQ(Riga({"2", "3,13"}), h.piani[1]);
}

// A cell as it is typed: the text it then shows, or why it is refused.
TEST(Generazione, ATypedCellShowsAsItWillBeStoredOrSaysWhyItIsRefused) {
  const struct {
    int colonna;  // of the floors table; 0: a coordinate; -1: a column number
    const char* typed;
    const char* shown;  // "" when refused
    const char* why;
  } cases[] = {
      {1, "3,125", "3,13", ""},
      {1, "3.5", "3,50", ""},
      {1, "0", "", "0 non è maggiore di 0"},
      {1, "1.250", "", "\"1.250\" non è un numero: scrivere 1250 se sono migliaia, 1,25 se è un decimale"},
      {2, "3.0", "3", ""},
      {2, "0", "", "0 è minore di 1"},
      {3, ".45", "0,45", ""},
      {3, "-0,3", "", "-0,3 è fuori dai limiti ammessi (maggiore di 0 e al più 100)"},
      {7, "", "", "la cella è vuota"},
      {0, "12.5", "12,5", ""},
      {0, "1e3", "1000", ""},
      {0, "-0", "0", ""},
      {-1, "7", "7", ""},
      {-1, "0", "", "0 è fuori dai limiti ammessi (da 1 a 2147483647)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A positive index reads a cell of the floors table, 0 reads a coordinate and -1 a column
    // number. A refused cell has no text, and value_or turns it into the empty string the cases
    // expect.
    const CellaLetta letta = c.colonna > 0    ? leggiCellaPiano(c.colonna, c.typed)
                             : c.colonna == 0 ? leggiCoordinata(c.typed, true)
                                              : leggiNumeroPilastro(c.typed);
    EXPECT_EQ(std::string(c.shown), letta.testo.value_or(""));
    EXPECT_EQ(std::string(c.why), letta.perche);
  }
}

TEST(Generazione, RowLimitOfTheGeneratedTables) {
  // Beams number n·(nY·(nX−1) + nX·(nY−1)), so 15·(40·39 + 40·39) = 46,800.
  EXPECT_EQ(46800, tableSizes(15, 40, 40).travi);
  // X spans number n·nY·(nX−1) = 15·50·49 = 36,750, and columns number n·nX·nY = 15·200·200 =
  // 600,000.
  EXPECT_EQ(36750, tableSizes(15, 50, 50).telaiX);
  EXPECT_EQ(600000, tableSizes(15, 200, 200).pilastri);
  const struct {
    int n, nX, nY;
    bool fits;
  } cases[] = {{15, 40, 40, false},     {15, 50, 50, false},   {15, 200, 200, false},
               {2, 100, 81, true},      {1, 1, 32766, true},   {1, 1, 32767, false},
               {1, 2, 10922, true},     {1, 2, 10923, false}};                        // 32,764 and 32,767 beams
  // The cases put the cut between 32,766 and 32,767 rows in one table. A single line of 32,766
  // columns fits, and one of 32,767 does not.
  for (const auto& c : cases) {
    EXPECT_EQ(c.fits, tableSizes(c.n, c.nX, c.nY).entroIlLimite()) << c.n << " " << c.nX << " " << c.nY;
  }
}

TEST(Generazione, FirstRefusedCellInReadingOrder) {
  const CelleDigitate good{floors(2), 2, 2, {"3", "4", "1", "2"}, {"1,00", "5,00"}, {"5,00", "1,00"}};
  // The base cells pass, so each change below is the only fault unless it makes two.
  ASSERT_EQ(std::nullopt, verificaCelle(good));

  const struct {
    std::function<void(CelleDigitate&)> change;
    const char* message;
  } cases[] = {
      {[](CelleDigitate& c) { c.piani[1][1] = "0"; },
       "Valore non valido: piano 2, H Piano (m): 0 non è maggiore di 0."},
      {[](CelleDigitate& c) { c.piani[0][2] = "1,5"; },
       "Valore non valido: piano 1, Sez Pil  N°: \"1,5\" non è un numero intero."},
      {[](CelleDigitate& c) { c.piani[0][3] = "-0,3"; },
       "Valore non valido: piano 1, BaseX Pil (m): -0,3 è fuori dai limiti ammessi (maggiore di 0 e al più 100)."},
      {[](CelleDigitate& c) { c.piani[1][5] = "0"; }, "Valore non valido: piano 2, Sez Trave  N°: 0 è minore di 1."},
      {[](CelleDigitate& c) { c.piani[1][7] = "0.500"; },
       "Valore non valido: piano 2, Alt  Trave (m): \"0.500\" non è un numero: scrivere 500 se sono migliaia, 0,5 se è "
       "un decimale."},
      {[](CelleDigitate& c) { c.piani[0][6] = ""; }, "Valore non valido: piano 1, Base Trave (m): la cella è vuota."},
      {[](CelleDigitate& c) { c.numeri[3] = "0"; },
       "Valore non valido: numerazione pilastri, riga 2, colonna 2: 0 è fuori dai limiti ammessi (da 1 a 2147483647)."},
      {[](CelleDigitate& c) { c.numeri[1] = "a"; },
       "Valore non valido: numerazione pilastri, riga 1, colonna 2: \"a\" non è un numero."},
      {[](CelleDigitate& c) { c.numeri[3] = "3,0"; }, "Numero di pilastro ripetuto: 3."},
      {[](CelleDigitate& c) { c.x[1] = "5,00m"; },
       "Valore non valido: fili lungo X, colonna 2: \"5,00m\" non è un numero."},
      {[](CelleDigitate& c) { c.y[0] = ""; }, "Valore non valido: fili lungo Y, riga 1: la cella è vuota."},
      // Lines the two decimals kept would put on one point.
      {[](CelleDigitate& c) { c.x[1] = "1,001"; },
       "Valore non valido: fili lungo X, colonna 2: due fili cadono nello stesso punto."},
      {[](CelleDigitate& c) {
         // Both lines round to 0,00 at two decimals, so they fall on one point.
         c.x = {"-0,001", "0"};
       },
       "Valore non valido: fili lungo X, colonna 2: due fili cadono nello stesso punto."},
      {[](CelleDigitate& c) { c.y[0] = "1,004"; },
       "Valore non valido: fili lungo Y, riga 2: due fili cadono nello stesso punto."},
      {[](CelleDigitate& c) { c.x[1] = "1,01"; }, "(accepted)"},
      // Beyond what a job's reads take back (a storey height or a line 10 km away, a
      // section side of 100 m, a column number past 2^31 - 1): refused as typed.
      {[](CelleDigitate& c) { c.piani[0][1] = "10000,01"; },
       "Valore non valido: piano 1, H Piano (m): 10000,01 è fuori dai limiti ammessi (da -10000 a 10000)."},
      {[](CelleDigitate& c) { c.piani[0][1] = "10000"; }, "(accepted)"},
      {[](CelleDigitate& c) { c.piani[1][7] = "100,5"; },
       "Valore non valido: piano 2, Alt  Trave (m): 100,5 è fuori dai limiti ammessi (maggiore di 0 e al più 100)."},
      {[](CelleDigitate& c) { c.numeri[0] = "2147483648"; },
       "Valore non valido: numerazione pilastri, riga 1, colonna 1: 2147483648 è fuori dai limiti ammessi (da 1 a "
       "2147483647)."},
      {[](CelleDigitate& c) { c.numeri[0] = "2147483647"; }, "(accepted)"},
      {[](CelleDigitate& c) { c.x[1] = "-10000,5"; },
       "Valore non valido: fili lungo X, colonna 2: -10000,5 è fuori dai limiti ammessi (da -10000 a 10000)."},
      {[](CelleDigitate& c) { c.y[0] = "1e9"; },
       "Valore non valido: fili lungo Y, riga 1: 1000000000 è fuori dai limiti ammessi (da -10000 a 10000)."},
      // Two faults: the first in reading order is told.
      {[](CelleDigitate& c) {
         // Floors come before the Y lines in reading order, so floor 2's "x" is told, not the "?".
         c.y[0] = "?";
         c.piani[1][4] = "x";
       },
       "Valore non valido: piano 2, AltY Pil (m): \"x\" non è un numero."},
      {[](CelleDigitate& c) {
         c.numeri[2] = "4";
         // The repeated 4 in the third cell is told, rather than the fourth cell's "z".
         c.numeri[3] = "z";
       },
       "Numero di pilastro ripetuto: 4."},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy of the accepted cells.
    CelleDigitate celle = good;
    c.change(celle);
    // A nullopt result is shown as "(accepted)", the message those cases expect.
    EXPECT_EQ(c.message, verificaCelle(celle).value_or("(accepted)"));
  }
}

}  // namespace
