// The lines of the workbench listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelaioProva.h"
#include "app/db/NumberText.h"
#include "app/workbench/CalcoloBanco.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/ListatoTelaio.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;
using workbenchtest::contenuto;
using workbenchtest::ListatoProva;
using workbenchtest::portale;
using workbenchtest::Telaio;

// A run of n blanks, used to build the expected fixed-width lines.
std::string b(int n) { return std::string(std::size_t(n), ' '); }

// Each '#' stands for a digit, but integer digits are never cut (123456789 under a 7-digit mask).
// Values round half away from zero (1.6 gives "2", -2.5 gives "-3"), and a zero integer part
// prints nothing before the comma. A value that rounds to zero prints "," with decimals and
// nothing without them, never a lone minus.
TEST(FormatMask, TheListingMasks) {
  struct Caso {
    double x;
    const char* maschera;
    std::string testo;
  };
  const std::vector<Caso> casi = {
      {2, "##.##########", "2,"},         {0, "##.##########", ","},
      {0.00123, "##.##########", ",00123"}, {-0.5, "##.##########", "-,5"},
      {-1e-12, "##.##########", ","},     {1.23456789012e-3, "##.##########", ",0012345679"},
      {-0.115211521152, "###.#########", "-,115211521"}, {1234.5, "###.#########", "1234,5"},
      {0, "#######", ""},                 {0.49, "#######", ""},
      {-0.49, "#######", ""},             {1.6, "#######", "2"},
      {-2.5, "#######", "-3"},            {123456789, "#######", "123456789"},
  };
  // The value and the mask go into the failure message so that a failing row of the table can be
  // found.
  for (const Caso& c : casi) EXPECT_EQ(c.testo, db::formatMask(c.x, c.maschera)) << c.x << " " << c.maschera;
}

TEST(ListatoTelaio, TitleBlock) {
  // Seven lines: two title lines indented by 21, a blank, the heading, a 68-character rule and two
  // blanks.
  EXPECT_EQ((std::vector<std::string>{b(21) + "TELAIO  ", b(21) + "******  *******", "",
                                      "COMPONENTI DI SPOSTAMENTO NODI E CARATTERISTICHE SOLLECITAZIONE ASTE",
                                      std::string(68, '='), "", ""}),
            righeTitolo());
}

TEST(ListatoTelaio, TableLinesAreRightAlignedFields) {
  // The node number takes 3 columns and each of the three fields takes 25 (a zero is 24 blanks
  // before its ","), so a line is 3 + 75 = 78 characters long.
  EXPECT_EQ("  1" + b(24) + "," + b(24) + "," + b(24) + ",", rigaSpostamenti(1, 0, 0, 0));
  EXPECT_EQ(" 12" + b(13) + "-,0012345678" + b(14) + "-,115211521" + b(23) + "2,",
            rigaSpostamenti(12, -0.0012345678, -0.1152115211521, 2));
  EXPECT_EQ(78u, rigaSpostamenti(999, -1.5, 2.25, -3.125).size());
  // A four-digit node number is not cut; it pushes everything one column to the right, giving 79
  // characters.
  EXPECT_EQ("1234" + b(24) + ",", rigaSpostamenti(1234, 0, 0, 0).substr(0, 29));  // a fourth digit pushes on
  EXPECT_EQ(79u, rigaSpostamenti(1234, 0, 0, 0).size());

  // Traced from the expected line, the moments are divided by 100 and rounded (49 gives nothing,
  // 160 gives "2"), then come the axial forces and then the shears, each in a field of 14: 3 + 6 ×
  // 14 = 87.
  ForzeAsta f{49, 160, 1.4, -1.6, -0.4, 987654.4};  // M1, M2, T1, T2, N1, N2
  EXPECT_EQ("  7" + b(14) + b(13) + "2" + b(14) + b(8) + "987654" + b(13) + "1" + b(12) + "-2", rigaForze(7, f));
  EXPECT_EQ(87u, rigaForze(7, ForzeAsta{}).size());

  // The support moment is divided by 100 as well (-250000 gives "-2500"), 0.2 rounds to nothing,
  // and three fields of 14 after the node give 45.
  EXPECT_EQ("  3" + b(9) + "-2500" + b(14) + b(10) + "1000", rigaReazioni(3, {-250000, 0.2, 1000}));
  EXPECT_EQ(45u, rigaReazioni(3, {-250000, 0.2, 1000}).size());
  // A value too wide for its field keeps the field: one blank, then '+'; one
  // that leaves a blank before it is listed as it is.
  const std::string piu13 = " " + std::string(13, '+');
  // 1e302 and 1e13 overflow their 14-character fields, while -999999999999 is 13 characters long
  // and still leaves its blank.
  EXPECT_EQ("  7" + piu13 + b(14) + piu13 + " -999999999999" + b(14) + b(14),
            rigaForze(7, ForzeAsta{1e302, 0, 0, 0, 1e13, -999999999999.4}));
  // A displacement field is 25 wide, so its overflow is one blank followed by 24 '+'.
  EXPECT_EQ("  1 " + std::string(24, '+') + b(24) + "," + b(24) + ",", rigaSpostamenti(1, 1e30, 0, 0));
  EXPECT_EQ("  3" + piu13 + piu13 + b(13) + "5", rigaReazioni(3, {-1e300, -1e15, 5}));
}

TEST(ListatoTelaio, OneBlockPerConditionAfterTheTitle) {
  testsupport::CartellaProva cartella;
  ListatoProva lista;
  Telaio t = portale();
  // Two load conditions on the test portal, listed into a recording listing that also counts how
  // often it is cleared.
  ASSERT_TRUE(calcolaDatiTelaio(t.condizioni("2").griglie, cartella.percorso(), lista));
  // The listing is cleared once, before the title, not once for each condition.
  EXPECT_EQ(1, lista.pulizie);
  const std::vector<std::string>& r = lista.righe;
  const std::vector<std::string> titolo = righeTitolo();
  ASSERT_GT(r.size(), titolo.size());
  EXPECT_EQ(titolo, std::vector<std::string>(r.begin(), r.begin() + long(titolo.size())));

  // Title (7), then per condition: 12 head lines, 4 nodes, 6 lines, 3 members, 6 lines, 2 supports.
  const std::size_t blocco = 12 + 4 + 6 + 3 + 6 + 2;
  // Each condition takes 33 lines; with the 7 title lines, two conditions give 7 + 66 = 73.
  ASSERT_EQ(titolo.size() + 2 * blocco, r.size());
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t inizio = titolo.size() + k * blocco;
    // Each block opens with three blanks, the condition heading numbered from 1 and a 23-character
    // rule.
    EXPECT_EQ((std::vector<std::string>{"", "", "", "CONDIZIONE DI CARICO " + std::to_string(k + 1),
                                        std::string(23, '=')}),
              std::vector<std::string>(r.begin() + long(inizio), r.begin() + long(inizio + 5)));
    EXPECT_EQ(" NODO               ROTAZ.                 SPOST.VERT.            SPOST.ORIZZ.", r[inizio + 10]);
    EXPECT_EQ("  1", r[inizio + 12].substr(0, 3));
    // The four node lines keep the 78-character width of rigaSpostamenti.
    for (std::size_t i = 12; i < 16; ++i) EXPECT_EQ(78u, r[inizio + i].size());
    EXPECT_NE(std::string::npos, r[inizio + 14].find(','));
    EXPECT_EQ("CARATTERISTICHE DELLA SOLLECITAZIONE", r[inizio + 18]);
    EXPECT_EQ("  1" + b(11) + "805" + b(11) + "726" + b(10) + "-333" + b(10) + "-333" + b(11) + "510" + b(11) + "510",
              r[inizio + 22]);
    EXPECT_EQ("NODO       M  (kgm)      Fo (kg)      Fv (kg)", r[inizio + 30]);
    EXPECT_EQ(45u, r[inizio + 31].size());
    EXPECT_EQ("  2", r[inizio + 32].substr(0, 3));
  }
  // The listing uses decimal commas, but the data file written by the same analysis contains none.
  EXPECT_EQ(std::string::npos, contenuto(file::data(cartella.percorso())).find(','));
}

}  // namespace
