// The workbench files: the line layout, what the grids become, the refusals
// that leave every file as it was, the reader and NOME.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TelaioProva.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/ModelloBanco.h"
#include "app/workbench/ScritturaBanco.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;
using workbenchtest::contenuto;
using workbenchtest::righeDi;
using workbenchtest::scrivi;
using workbenchtest::portale;
using workbenchtest::Telaio;

// Returns n blanks, used to spell out the zone padding in the expected lines.
std::string b(int n) { return std::string(std::size_t(n), ' '); }

// Each field after the first starts at the next multiple of 14 that is at least one blank past the
// previous field, and the line ends in a blank; no fields give an empty line. For example, " 4"
// ends at 2 and pads to 14, " 3" ends at 16 and pads to 28, and " 1" plus the final blank makes 31
// characters.
TEST(RigaZone, FieldsStartAtTheNextPrintZoneAndEndWithABlank) {
  struct Caso {
    std::vector<std::string> campi;
    std::string riga;
  };
  // The 14-character field fills its zone, so the next field skips to column 28; the 13-character
  // one still leaves one blank, and the next field starts at 14.
  const std::vector<Caso> casi = {
      {{" 4", " 3", " 1"}, " 4" + b(12) + " 3" + b(12) + " 1 "},
      {{" 2"}, " 2 "},
      {{"0", "100"}, "0" + b(13) + "100 "},
      {{"12345678901234", "7"}, "12345678901234" + b(14) + "7 "},  // a full zone pushes on: never touching
      {{"1234567890123", "7"}, "1234567890123" + b(1) + "7 "},
      {{}, ""},
  };
  for (const Caso& c : casi) EXPECT_EQ(c.riga, rigaZone(c.campi));
  EXPECT_EQ(31u, rigaZone({" 4", " 3", " 1"}).size());
}

TEST(CreaFileTelaio, WritesDataByteForByteAndOneLoadFile) {
  testsupport::CartellaProva cartella;
  // Data for portale opens with 4 nodes, 3 members and 1 condition, then each node's x and y, each
  // member's ends and section, the support count, the support nodes, and one line of three values
  // per support.
  creaFileTelaio(portale().griglie, cartella.percorso());

  // All three stiffnesses of portale's supports are -1.
  const std::string meno = "-1" + b(12) + "-1" + b(12) + "-1 ";
  // Counts and support nodes are written as numbers with a blank where the sign goes (" 4", " 2"),
  // while coordinates and member cells start right at their zone.
  EXPECT_EQ(" 4" + b(12) + " 3" + b(12) + " 1 \n" +                                 // counts
                "0" + b(13) + "0 \n" + "500" + b(11) + "0 \n" +                   // nodes
                "0" + b(13) + "300 \n" + "500" + b(11) + "300 \n" +               //
                "1" + b(13) + "3" + b(13) + "30" + b(12) + "30 \n" +              // members
                "2" + b(13) + "4" + b(13) + "30" + b(12) + "30 \n" +              //
                "3" + b(13) + "4" + b(13) + "30" + b(12) + "50 \n" +              //
                " 2 \n" + "1 \n" + "2 \n" + meno + "\n" + meno + "\n",            // supports
            contenuto(file::data(cartella.percorso())));
  // The condition file has one line per node (horizontal force, vertical force, moment) and then
  // one line per member load: node 3 has a 1000 horizontal force and member 3 has .2.
  const std::string zero = " 0" + b(12) + " 0" + b(12) + " 0 \n";
  EXPECT_EQ(zero + zero + " 1000" + b(9) + " 0" + b(12) + " 0 \n" + zero + " 0 \n" + " 0 \n" + " .2 \n",
            contenuto(file::carico(cartella.percorso(), 1)));
  // Only condition 1 is written, and this writer never makes the momento file.
  EXPECT_FALSE(std::filesystem::exists(file::carico(cartella.percorso(), 2)));
  EXPECT_EQ("250,2500,3,250000,1\n", contenuto(file::inf(cartella.percorso())));
  EXPECT_FALSE(std::filesystem::exists(file::momento(cartella.percorso())));
}

TEST(CreaFileTelaio, CellsAreNumbersWrittenInPointForm) {
  struct Caso {
    std::string cella;
    std::string scritto;
  };
  // A coordinate is written as its point form.
  for (const Caso& c : std::vector<Caso>{{"250", "250 "}, {"-40", "-40 "}, {"2,5", "2.5 "}, {" 0,75 ", ".75 "}}) {
    testsupport::CartellaProva cartella;
    Telaio t;
    t.nodo(c.cella, "0");
    creaFileTelaio(t.griglie, cartella.percorso());
    EXPECT_EQ(c.scritto + b(14 - int(c.scritto.size())) + "0 ", righeDi(contenuto(file::data(cartella.percorso())))[1])
        << c.cella;
  }
  // Loads: kgm to kgcm, kg/m to kg/cm; an empty load is 0.
  testsupport::CartellaProva cartella;
  Telaio t;
  // The first node has no horizontal force, -7 vertical and a 12,5 moment; member 1 carries 3000
  // and member 2 carries nothing.
  t.nodo("0", "0", "", "-7", "12,5").nodo("0", "100").asta("1", "2", "30", "30", "3000").asta("1", "2", "1", "1");
  creaFileTelaio(t.griglie, cartella.percorso());
  const std::vector<std::string> carico = righeDi(contenuto(file::carico(cartella.percorso(), 1)));
  ASSERT_EQ(4u, carico.size());
  // The 12,5 kgm moment becomes 1250 kgcm, and the empty horizontal force is written as 0.
  EXPECT_EQ(" 0" + b(12) + "-7" + b(12) + " 1250 ", carico[0]);
  // 3000 kg/m becomes 30 kg/cm.
  EXPECT_EQ(" 30 ", carico[2]);
  EXPECT_EQ(" 0 ", carico[3]);
}

TEST(CreaFileTelaio, TheConditionCountDecidesTheLoadFiles) {
  struct Caso {
    std::string testo;
    std::string scritto;  // NumCondCarico in Data
    int file;
  };
  // Data gets 3, 0, 0 for abc, 2.5, 2 for 2,5 and -1, while the number of condition files is 3, 0,
  // 0, 2, 2 and 0.
  const std::vector<Caso> casi = {{"3", " 3", 3}, {"0", " 0", 0}, {"abc", " 0", 0}, {"2.5", " 2.5", 2},
                                  {"2,5", " 2", 2}, {"-1", "-1", 0}};
  for (const Caso& c : casi) {
    testsupport::CartellaProva cartella;
    // A stale condition file 5 shows that files past the new count are left in place, not deleted.
    scrivi(file::carico(cartella.percorso(), 5), "stale");
    Telaio t = portale();
    creaFileTelaio(t.condizioni(c.testo).griglie, cartella.percorso());
    EXPECT_EQ(" 4" + b(12) + " 3" + b(12) + c.scritto + " ", righeDi(contenuto(file::data(cartella.percorso())))[0])
        << c.testo;
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(k <= c.file, std::filesystem::exists(file::carico(cartella.percorso(), k))) << c.testo << " " << k;
    }
    if (c.file >= 2) {
      // Every condition file after the first is a copy of condition 1's.
      EXPECT_EQ(contenuto(file::carico(cartella.percorso(), 1)), contenuto(file::carico(cartella.percorso(), c.file)));
    }
    EXPECT_EQ("stale", contenuto(file::carico(cartella.percorso(), 5)));  // higher files stay
    // The inf line keeps the condition text exactly as typed, abc and 2,5 included.
    EXPECT_EQ("250,2500,3,250000," + c.testo + "\n", contenuto(file::inf(cartella.percorso())));
  }
}

TEST(CreaFileTelaio, ACellThatIsNotANumberWritesNothing) {
  struct Caso {
    const char* descrizione;
    void (*guasta)(GriglieTelaio&);
    std::string messaggio;
  };
  // Each case spoils one cell of portale; the message names the grid, the 1-based row and the
  // column, so nodi[1] is riga 2. A row cut to three cells reports its missing Ynodo as
  // non-numeric.
  const std::vector<Caso> casi = {
      {"thousands or decimal", [](GriglieTelaio& g) { g.nodi[1][2] = "2.500"; },
       "valore non numerico nella griglia nodi, riga 2, colonna Xnodo"},
      {"letters", [](GriglieTelaio& g) { g.nodi[2][3] = "abc"; }, "valore non numerico nella griglia nodi, riga 3, colonna Ynodo"},
      {"empty", [](GriglieTelaio& g) { g.nodi[0][2] = ""; }, "valore non numerico nella griglia nodi, riga 1, colonna Xnodo"},
      {"short row", [](GriglieTelaio& g) { g.nodi[3].resize(3); }, "valore non numerico nella griglia nodi, riga 4, colonna Ynodo"},
      {"load", [](GriglieTelaio& g) { g.nodi[2][4] = "1.000"; }, "valore non numerico nella griglia nodi, riga 3, colonna F.Orizz"},
      {"vertical", [](GriglieTelaio& g) { g.nodi[0][5] = "x"; }, "valore non numerico nella griglia nodi, riga 1, colonna F.Vert"},
      {"moment", [](GriglieTelaio& g) { g.nodi[0][6] = "x"; }, "valore non numerico nella griglia nodi, riga 1, colonna Momento"},
      {"support", [](GriglieTelaio& g) { g.vincoli[1][0] = ""; }, "valore non numerico nella griglia vincoli, riga 2, colonna nodo"},
      {"ku", [](GriglieTelaio& g) { g.vincoli[0][1] = "r"; }, "valore non numerico nella griglia vincoli, riga 1, colonna rigidezza orizzontale"},
      {"kv", [](GriglieTelaio& g) { g.vincoli[0][2] = ""; }, "valore non numerico nella griglia vincoli, riga 1, colonna rigidezza verticale"},
      {"kt", [](GriglieTelaio& g) { g.vincoli[1][3] = "-"; }, "valore non numerico nella griglia vincoli, riga 2, colonna rigidezza rotazionale"},
      {"base", [](GriglieTelaio& g) { g.aste[2][1] = ""; }, "valore non numerico nella griglia aste, riga 3, colonna Base"},
      {"alt", [](GriglieTelaio& g) { g.aste[0][2] = "5O"; }, "valore non numerico nella griglia aste, riga 1, colonna Alt"},
      {"q", [](GriglieTelaio& g) { g.aste[1][3] = "1e"; }, "valore non numerico nella griglia aste, riga 2, colonna Carico Vert"},
      {"sx", [](GriglieTelaio& g) { g.aste[1][4] = ""; }, "valore non numerico nella griglia aste, riga 2, colonna Estremo sx"},
      {"dx", [](GriglieTelaio& g) { g.aste[2][5] = "4a"; }, "valore non numerico nella griglia aste, riga 3, colonna Estremo dx"},
  };
  for (const Caso& c : casi) {
    testsupport::CartellaProva cartella;
    // Two conditions are written first, so there are files to compare against.
    creaFileTelaio(portale().condizioni("2").griglie, cartella.percorso());
    const std::filesystem::path& f = cartella.percorso();
    auto scritti = [&f] {
      return std::vector<std::string>{contenuto(file::data(f)), contenuto(file::carico(f, 1)),
                                      contenuto(file::carico(f, 2)), contenuto(file::inf(f))};
    };
    const std::vector<std::string> prima = scritti();
    Telaio t = portale();
    c.guasta(t.griglie);
    try {
      // Rewriting with three conditions must throw before anything is written: the four old files
      // stay as they were and no condition 3 file appears.
      creaFileTelaio(t.condizioni("3").griglie, cartella.percorso());
      ADD_FAILURE() << c.descrizione << ": written";
    } catch (const RifiutoBanco& r) {
      EXPECT_EQ(c.messaggio, r.what()) << c.descrizione;
    }
    EXPECT_EQ(prima, scritti()) << c.descrizione;
    EXPECT_FALSE(std::filesystem::exists(file::carico(cartella.percorso(), 3))) << c.descrizione;
  }
}

TEST(CreaFileTelaio, WithoutConditionsTheLoadCellsAreNotRead) {
  testsupport::CartellaProva cartella;
  Telaio t = portale();
  // With zero conditions, a bad horizontal force is not refused, because the load cells are never
  // read.
  t.griglie.nodi[0][4] = "abc";
  EXPECT_NO_THROW(creaFileTelaio(t.condizioni("0").griglie, cartella.percorso()));
}

TEST(CreaFileTelaio, AFolderThatCannotBeWrittenIsReported) {
  testsupport::CartellaProva cartella;
  // The folder is not created: the refusal names the Data path inside it, and the parent folder
  // stays empty.
  const std::filesystem::path assente = cartella / "manca";
  try {
    creaFileTelaio(portale().griglie, assente);
    ADD_FAILURE() << "written";
  } catch (const RifiutoBanco& r) {
    EXPECT_EQ("impossibile scrivere il file " + file::data(assente).string(), r.what());
  }
  EXPECT_TRUE(std::filesystem::is_empty(cartella.percorso()));
}

TEST(LettoreCampi, TheReaderGivesBackWhatTheWriterWrote) {
  testsupport::CartellaProva cartella;
  Telaio t;
  // Values make a round trip through the writer and back: comma decimals, negatives and 1E-7 come
  // back as exactly the same doubles.
  t.nodo("0", "0", "1,5", "-2", "0,25").nodo("2,5", "-40").nodo("0,001", "1E-7");
  t.asta("1", "2", "30", "50", "1000").asta("3", "2", "0,5", "12,25");
  t.vincolo("1", "-1", "0", "1234,5").vincolo("3");
  // There are two conditions, and condition 2's file is a copy of condition 1's, so leggiCarico
  // for 2 returns the grid's loads.
  creaFileTelaio(t.condizioni("2").griglie, cartella.percorso());

  const DatiTelaio dati = leggiData(cartella.percorso());
  EXPECT_EQ(2, dati.numCondCarico);
  EXPECT_EQ((std::vector<double>{0, 2.5, 0.001}), dati.x);
  EXPECT_EQ((std::vector<double>{0, -40, 1e-7}), dati.y);
  ASSERT_EQ(2, dati.numAste());
  EXPECT_EQ(3, dati.aste[1].nodo1);
  EXPECT_EQ(2, dati.aste[1].nodo2);
  EXPECT_EQ(0.5, dati.aste[1].base);
  EXPECT_EQ(12.25, dati.aste[1].altezza);
  ASSERT_EQ(2, dati.numVincoli());
  EXPECT_EQ(1, dati.vincoli[0].nodo);
  EXPECT_EQ(-1, dati.vincoli[0].ku);
  EXPECT_EQ(0, dati.vincoli[0].kv);
  EXPECT_EQ(1234.5, dati.vincoli[0].kt);
  EXPECT_EQ(3, dati.vincoli[1].nodo);

  const CaricoTelaio carico = leggiCarico(cartella.percorso(), 2, dati);
  // Loads come back in file units: a 0,25 kgm moment is 25 and a 1000 kg/m load is 10; nodes and
  // members with no load read 0.
  EXPECT_EQ((std::vector<double>{1.5, 0, 0}), carico.fo);
  EXPECT_EQ((std::vector<double>{-2, 0, 0}), carico.fv);
  EXPECT_EQ((std::vector<double>{25, 0, 0}), carico.m);
  EXPECT_EQ((std::vector<double>{10, 0}), carico.q);
}

TEST(LettoreCampi, FieldsSplitOnCommasBlanksTabsAndAnyLineEnd) {
  testsupport::CartellaProva cartella;
  // Commas, tabs, CRLF, a lone CR and blank lines all separate fields, and -.5, 6E+2 and 7. are
  // all read as numbers.
  scrivi(cartella / "f", "1,2\t3\r\n-.5\r6E+2  ,7.\n\n8e-1");
  LettoreCampi in(cartella / "f");
  for (double atteso : {1.0, 2.0, 3.0, -0.5, 600.0, 7.0, 0.8}) EXPECT_EQ(atteso, in.numero());
  // Asking for a field after the last one throws.
  EXPECT_THROW(in.numero(), RifiutoBanco);  // no more fields
}

TEST(LettoreCampi, AFieldThatIsNotAPointNumberIsAReadFailure) {
  testsupport::CartellaProva cartella;
  // Each of these fields is refused after a valid 5: inf and nan, a leading plus, hex, a bare
  // point or minus, an exponent that overflows and trailing letters. The message names only the
  // file.
  for (const char* campo : {"abc", "inf", "nan", "1e", "+1", "1-", "0x10", ".", "-", "1E999", "5x"}) {
    scrivi(cartella / "f", std::string("5 ") + campo);
    LettoreCampi in(cartella / "f");
    EXPECT_EQ(5, in.numero());
    try {
      in.numero();
      ADD_FAILURE() << campo;
    } catch (const RifiutoBanco& r) {
      EXPECT_EQ("impossibile leggere il file " + (cartella / "f").string(), r.what()) << campo;
    }
  }
  // A missing file is already refused by the constructor.
  EXPECT_THROW(LettoreCampi(cartella / "manca"), RifiutoBanco);
}

// A FIFO nobody writes or a folder in place of a file is refused at once,
// named with the reason, by the reader of numbers and by NOME's; a missing
// NOME is no refusal.
TEST(LettoreCampi, WhatIsNoRegularFileIsRefusedWithItsReasonWithoutWaiting) {
  testsupport::CartellaProva cartella;
  const std::filesystem::path dati = file::data(cartella.percorso());
  const std::filesystem::path nome = file::nome(cartella.percorso());
  const auto rifiuto = [](const std::filesystem::path& file, const std::string& motivo, const auto& leggi) {
    try {
      leggi();
      ADD_FAILURE() << "no refusal";
    } catch (const RifiutoBanco& r) {
      EXPECT_EQ("impossibile leggere il file " + file.string() + ": " + motivo, r.what());
    }
  };
  const struct {
    const char* tipo;
    std::function<void(const std::filesystem::path&)> prepara;
    std::string motivo;
  } casi[] = {
      {"FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(0, ::mkfifo(f.c_str(), 0600)); },
       "non è un file regolare"},
      {"cartella", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "è una cartella"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.tipo);
    for (const std::filesystem::path& f : {dati, nome}) {
      // Both files are removed first, because the previous case left a FIFO or a folder in their
      // place.
      std::filesystem::remove(f);
      c.prepara(f);
    }
    rifiuto(dati, c.motivo, [&] { leggiData(cartella.percorso()); });
    rifiuto(nome, c.motivo, [&] { leggiNome(cartella.percorso()); });
  }
  for (const std::filesystem::path& f : {dati, nome}) std::filesystem::remove(f);
  // With both files gone, a missing Data is refused with its reason, while a missing NOME gives an
  // empty optional.
  rifiuto(dati, "file o cartella inesistente", [&] { leggiData(cartella.percorso()); });
  EXPECT_FALSE(leggiNome(cartella.percorso()).has_value());
}

TEST(LettoreCampi, CountsOfDataAreWholeAndNotNegative) {
  testsupport::CartellaProva cartella;
  // Each of these three Data headers is refused; a negative condition count such as -3.5 reads as
  // zero conditions instead.
  for (const char* testa : {"1.5 0 1", "-1 0 1", "0 2 1"}) {
    scrivi(file::data(cartella.percorso()), std::string(testa) + "\n0\n");
    EXPECT_THROW(leggiData(cartella.percorso()), RifiutoBanco) << testa;
  }
  scrivi(file::data(cartella.percorso()), "0 0 -3.5 0");
  EXPECT_EQ(0, leggiData(cartella.percorso()).numCondizioni());
}

TEST(LettoreMomento, ReadsOneBlockPerCondition) {
  testsupport::CartellaProva cartella;
  // The file holds three rows of six numbers; the first, third, fifth and sixth numbers of a row
  // go to m1, t1, n1 and n2.
  scrivi(file::momento(cartella.percorso()), "1 2 3 4 5 6\n7 8 9 10 11 12\n-1 -2 -3 -4 -5 -6\n");
  LettoreMomento in(cartella.percorso());
  const std::vector<ForzeAsta> primo = in.blocco(2);
  ASSERT_EQ(2u, primo.size());
  EXPECT_EQ(1, primo[0].m1);
  EXPECT_EQ(3, primo[0].t1);
  EXPECT_EQ(5, primo[0].n1);
  EXPECT_EQ(12, primo[1].n2);
  // blocco reads the given number of rows, and each call continues where the last one stopped, so
  // the third call finds no row left and throws.
  EXPECT_EQ(-6, in.blocco(1)[0].n2);
  EXPECT_THROW(in.blocco(1), RifiutoBanco);
}

TEST(LeggiNome, ThreeFieldsWithQuotedCommas) {
  testsupport::CartellaProva cartella;
  // No NOME file gives an empty optional, not a refusal.
  EXPECT_FALSE(leggiNome(cartella.percorso()).has_value());

  // A quoted field keeps its comma, and the blanks around fields and the CRLF are dropped.
  scrivi(file::nome(cartella.percorso()), "  \"Telaio 3, asse A\" , secondo  ,12\r\n");
  std::optional<NomeTelaio> nome = leggiNome(cartella.percorso());
  ASSERT_TRUE(nome.has_value());
  EXPECT_EQ("Telaio 3, asse A", nome->nome);
  EXPECT_EQ("secondo", nome->secondo);
  EXPECT_EQ("12", nome->valore);

  // Fields on separate lines; a Windows-1252 line becomes UTF-8.
  scrivi(file::nome(cartella.percorso()), "Trave \xE8 pilastro\nB\n3\n");
  nome = leggiNome(cartella.percorso());
  ASSERT_TRUE(nome.has_value());
  EXPECT_EQ("Trave \xC3\xA8 pilastro", nome->nome);
  EXPECT_EQ("B", nome->secondo);

  // A file with only two fields gives no name.
  scrivi(file::nome(cartella.percorso()), "solo, due\n");
  EXPECT_FALSE(leggiNome(cartella.percorso()).has_value());
}

}  // namespace
