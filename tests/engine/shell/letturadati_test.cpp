/*
 * Tests for the data reader over an in-memory stream, and for the number rules it relies on.
 * LettoreDati splits the text into comma-separated fields across CR, LF and CR LF line ends,
 * skipping blank and comment-only lines, and converting non-UTF-8 lines from Windows-1252. A line
 * of character 26 ends the data. AltriDati looks ahead without consuming, and richiediCampi
 * refuses counts the remaining data cannot hold. Reading past the end throws EsecuzioneInterrotta
 * rather than returning an empty field. ValoreCampo and arrotondaIntero are checked on their own,
 * as pure functions.
 */
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/LetturaDati.h"

namespace {

using engine::EsecuzioneInterrotta;
using engine::LettoreDati;

// One file text and the exact sequence of fields expected before the data ends; nome only labels
// failures.
struct CasoCampi {
  const char* nome;
  std::string testo;
  std::vector<std::string> campi;
};

// File texts and the fields the reader gives, up to the end of the data.
const CasoCampi kCasiCampi[] = {
    {"virgola finale: un campo di un blank", "1,2,\r\n3", {"1", "2", " ", "3"}},
    {"riga di blank con commento", "  ' nota\r\n5", {"  ", "5"}},
    {"riga di solo commento saltata", "' commento\r\n7", {"7"}},
    {"blank dopo la virgola restano", "3, 4.5", {"3", " 4.5"}},
    {"righe vuote saltate", "1\r\n\r\n\r\n2\r\n", {"1", "2"}},
    {"fine riga CR LF", "a,b\r\nc", {"a", "b", "c"}},
    {"fine riga CR", "1\r2\r3", {"1", "2", "3"}},
    {"fine riga LF", "1\n2\n", {"1", "2"}},
    {"ultima riga senza fine riga", "4,9", {"4", "9"}},
    {"segno d'ordine UTF-8 saltato", "\xEF\xBB\xBF" "DASKEL,x", {"DASKEL", "x"}},
    {"riga Windows-1252", "perch\xE9,citt\xE0\r\n", {"perch\xC3\xA9", "citt\xC3\xA0"}},
    {"riga UTF-8 tenuta", "citt\xC3\xA0", {"citt\xC3\xA0"}},
    {"commento non UTF-8: la riga intera in Windows-1252", "citt\xC3\xA0 ' perch\xE9", {"citt\xC3\x83\xC2\xA0 "}},
    {"riga di fine dati", "4,5\r\n\x1A\x1A\x1A\r\n6\r\n", {"4", "5"}},
    {"carattere 26 dentro la riga", "a\x1A,b", {"a\x1A", "b"}},
    {"campi vuoti", "1,,2\r\n,5", {"1", "", "2", "", "5"}},
    {"virgolette nessun significato", "\"a,b\"", {"\"a", "b\""}},
};

// After the listed fields, AltriDati must say no and one more LeggiCampo must throw, so each case
// pins down both the fields and where the data stops.
TEST(LettoreDati, CampiDelFile) {
  for (const CasoCampi& c : kCasiCampi) {
    std::istringstream in(c.testo);
    LettoreDati dati(in);
    for (const std::string& atteso : c.campi) EXPECT_EQ(dati.LeggiCampo(), atteso) << c.nome;
    EXPECT_FALSE(dati.AltriDati()) << c.nome;
    EXPECT_THROW(dati.LeggiCampo(), EsecuzioneInterrotta) << c.nome;
  }
}

TEST(LettoreDati, RichiediCampiMaiOltreIDati) {
  // Whatever has been read and looked ahead, the fields still in the data are
  // never refused; a count far beyond the bytes of the data always is.
  for (const CasoCampi& c : kCasiCampi) {
    std::istringstream in(c.testo);
    LettoreDati dati(in);
    for (std::size_t letti = 0; letti <= c.campi.size(); ++letti) {
      // letti never exceeds the field count, so the unsigned subtraction cannot wrap before the
      // conversion.
      const double restanti = static_cast<double>(c.campi.size() - letti);
      EXPECT_NO_THROW(dati.richiediCampi(restanti)) << c.nome << ", dopo " << letti;
      // Looking ahead between the two checks must not change what richiediCampi accepts.
      dati.AltriDati();
      EXPECT_NO_THROW(dati.richiediCampi(restanti)) << c.nome << ", dopo " << letti;
      // For "1,2,\r\n3" (7 bytes) the count is 4*7+4 = 32, beyond what any 7 bytes can hold, even
      // though only 4 fields exist.
      EXPECT_THROW(dati.richiediCampi(4 * static_cast<double>(c.testo.size()) + 4), EsecuzioneInterrotta) << c.nome;
      if (letti < c.campi.size()) dati.LeggiCampo();
    }
  }
  std::istringstream in(std::string(1000, ','));
  LettoreDati dati(in);
  EXPECT_NO_THROW(dati.richiediCampi(1001));  // 1000 commas part 1001 fields
  try {
    // 1E9 fields in 1000 bytes is refused with the same title and text as running out of data.
    dati.richiediCampi(1E9);
    FAIL() << "nessuna interruzione";
  } catch (const EsecuzioneInterrotta& e) {
    EXPECT_EQ(e.titolo(), "Errore durante la lettura del file dati");
    EXPECT_EQ(e.testo(), "Lettura dati impossibile: il File dati è incompleto");
  }
}

TEST(LettoreDati, FineDatiFermaIlCalcolo) {
  std::istringstream in("1\r\n");
  LettoreDati dati(in);
  dati.LeggiCampo();
  try {
    // LeggiNumero past the only field stops the run with the incomplete-data message.
    dati.LeggiNumero();
    FAIL() << "nessuna interruzione";
  } catch (const EsecuzioneInterrotta& e) {
    EXPECT_EQ(e.titolo(), "Errore durante la lettura del file dati");
    EXPECT_EQ(e.testo(), "Lettura dati impossibile: il File dati è incompleto");
  }
}

TEST(LettoreDati, InizializzaScartaLaRigaInSospeso) {
  std::istringstream in("1,2,3\r\n4\r\n");
  LettoreDati dati(in);
  EXPECT_EQ(dati.LeggiCampo(), "1");
  EXPECT_EQ(dati.RigaCorrente(), "2,3");
  // A field passed in holding "Inizializza" makes LeggiCampo drop the rest of the pending line
  // ("2,3") and leave the field as it was. The next read then starts on the following line and
  // gives "4".
  std::string campo = "Inizializza";
  dati.LeggiCampo(campo);
  EXPECT_EQ(campo, "Inizializza");
  EXPECT_EQ(dati.RigaCorrente(), "");
  dati.LeggiCampo(campo = "");
  EXPECT_EQ(campo, "4");
}

TEST(LettoreDati, AltriDati) {
  {  // a tail of blank, blank-only and comment lines is no further case
    std::istringstream in("1,2\r\n\r\n' commento\r\n   \r\n\t' x\r\n");
    LettoreDati dati(in);
    dati.LeggiCampo();
    EXPECT_TRUE(dati.AltriDati());  // "2" is pending
    dati.LeggiCampo();
    EXPECT_FALSE(dati.AltriDati());
  }
  {  // fields pending on the last line are seen
    std::istringstream in("1,2,3");
    LettoreDati dati(in);
    EXPECT_EQ(dati.LeggiCampo(), "1");
    EXPECT_TRUE(dati.AltriDati());
  }
  {  // looking ahead consumes nothing
    // Blank and comment lines before "2,3" are skipped; the line of character 26 ends the data, so
    // "4" after it is never reached.
    std::istringstream in("1\r\n\r\n' x\r\n2,3\r\n\x1A\r\n4");
    LettoreDati dati(in);
    EXPECT_EQ(dati.LeggiCampo(), "1");
    EXPECT_TRUE(dati.AltriDati());
    EXPECT_TRUE(dati.AltriDati());
    EXPECT_EQ(dati.LeggiCampo(), "2");
    EXPECT_EQ(dati.LeggiCampo(), "3");
    EXPECT_FALSE(dati.AltriDati());  // the end mark hides "4"
  }
}

TEST(LettoreDati, NumeroOTipo) {
  std::istringstream in("R,g, R,12,x");
  LettoreDati dati(in);
  double valore = -1;
  bool numero = true;
  std::string campo;
  // A letter field leaves valore untouched (-1 stays) and returns the text in campo with numero
  // false; lowercase "g" counts too.
  dati.LeggiNumeroOTipo(valore, numero, campo);
  EXPECT_FALSE(numero);
  EXPECT_EQ(valore, -1);
  EXPECT_EQ(campo, "R");
  dati.LeggiNumeroOTipo(valore, numero, campo);
  EXPECT_FALSE(numero);
  EXPECT_EQ(campo, "g");
  dati.LeggiNumeroOTipo(valore, numero, campo);  // " R" is not the letter
  EXPECT_TRUE(numero);
  EXPECT_EQ(valore, 0);
  dati.LeggiNumeroOTipo(valore, numero, campo);
  EXPECT_TRUE(numero);
  EXPECT_EQ(valore, 12);
  EXPECT_EQ(dati.leggiIntero(), 0);  // "x"
}

TEST(ValoreCampo, RegolaDelNumeroIniziale) {
  const std::pair<const char*, double> casi[] = {
      {"1.5E3", 1500},  {"1.5D3", 1500}, {"1.5d-2", 0.015}, {"12abc", 12},  {"1 2", 12},
      {" 4.5", 4.5},    {"\t7", 7},      {"- 5", -5},       {"+5", 5},      {"-.5", -0.5},
      {"5.", 5},        {"2e", 2},       {"1E+", 1},        {"1.2.3", 1.2}, {"010", 10},
      {"&H10", 0},      {"0x10", 0},     {"", 0},           {" ", 0},       {"abc", 0},
      {".", 0},         {"1E-400", 0},   {"0E999", 0},
  };
  // Each field gives its leading number. Blanks are ignored ("1 2" gives 12, "- 5" gives -5), D
  // works as E, and a dangling exponent or a second point ends the number. Hex prefixes and
  // non-numbers give 0, and underflow such as 1E-400 gives 0, not an error.
  for (const auto& [campo, valore] : casi) {
    EXPECT_DOUBLE_EQ(engine::ValoreCampo(campo), valore) << '"' << campo << '"';
  }
}

// A value beyond double range is not clamped; it throws with the field quoted as written, under
// the calculation-error title rather than the reading one.
TEST(ValoreCampo, NumeroOltreIlDoubleRifiutato) {
  for (std::string campo : {std::string("1E400"), std::string(" -1e309"), "1" + std::string(400, '0')}) {
    try {
      engine::ValoreCampo(campo);
      ADD_FAILURE() << campo;
    } catch (const EsecuzioneInterrotta& e) {
      EXPECT_EQ(e.titolo(), "Errore durante l'esecuzione del calcolo");
      EXPECT_EQ(e.testo(), "Esecuzione interrotta: numero troppo grande nel file dati: " + campo);
    }
  }
}

TEST(ArrotondaIntero, MetaAlPari) {
  const std::pair<double, int> casi[] = {
      {2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},        {1.5, 2},
      {2.4, 2},  {2.6, 3},   {-2.6, -3}, {7, 7},     {1E12, INT_MAX}, {-1E12, INT_MIN},
      {32768, 32768},  // never through a 16-bit type
  };
  // Exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), and values beyond int clamp
  // to INT_MAX or INT_MIN.
  for (const auto& [x, n] : casi) EXPECT_EQ(engine::arrotondaIntero(x), n) << x;
}

}  // namespace
