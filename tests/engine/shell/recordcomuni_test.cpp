/*
 * Checks the readers of the opening records of a data file: the header with its title, the
 * units-or-modulus field, the elastic modulus and the section table. Each case builds an
 * EsecuzioneDiProva over the given text and calls one reader on its run. It then checks the
 * returned values, the run's log lines and, through run.dati.LeggiCampo, the field the reader left
 * unread. Refused input goes through interruzione, which yields the interruption text, so a case
 * also shows what was logged before the refusal.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/RecordComuni.h"
#include "support/EsecuzioneDiProva.h"

namespace {

using engine::EsecuzioneInterrotta;
using enginetest::EsecuzioneDiProva;
using Log = std::vector<std::string>;

using enginetest::interruzione;

// One header case: the input, the expected title and the next field still unread, which shows
// where the reader stopped.
struct CasoIntestazione {
  const char* testo;
  const char* titolo;
  const char* campoSeguente;
};

// The cases show a leading keyword, in any case, being skipped. A quoted title keeps its comma and
// drops text after the closing quote, while an unquoted one ends at the first comma. A lone title
// is trimmed, but the field after the keyword keeps its blanks. A trailing ' nota is dropped while
// an apostrophe inside a word stays, and an empty first line gives an empty title.
TEST(LeggiIntestazione, TitoloEParolaChiave) {
  const CasoIntestazione casi[] = {
      {"DASKEL,Telaio di prova\r\n1", "Telaio di prova", "1"},
      {"Telaio di prova\r\n1", "Telaio di prova", "1"},
      {"DASKEL\r\nTelaio\r\n1", "Telaio", "1"},
      {"Prova PLOVET 2\r\nTitolo,5", "Titolo", "5"},
      {"xzolmirx,Tit\r\n6", "Tit", "6"},
      {"\"Telaio, piano\" ,3\r\n", "Telaio, piano", "3"},
      {"\"Tit\"xx,5", "Tit", "5"},
      {"Telaio, piano\r\n4", "Telaio", " piano"},
      {"  Telaio   \r\n4", "Telaio", "4"},
      {"\r\n7", "", "7"},
      {"daskel, Titolo ' nota\r\n8", " Titolo ", "8"},
      {"Titolo con l'apostrofo\r\n9", "Titolo con l'apostrofo", "9"},
      {"DASKEL,Tel,2", "Tel", "2"},
  };
  for (const CasoIntestazione& c : casi) {
    EsecuzioneDiProva p(c.testo);
    EXPECT_EQ(engine::LeggiIntestazione(p.run), c.titolo) << c.testo;
    EXPECT_EQ(p.run.dati.LeggiCampo(), c.campoSeguente) << c.testo;
    // Each accepted header logs exactly one line with the title in quotes, even when the title is
    // empty.
    EXPECT_EQ(p.run.log, Log{"intestazione: \"" + std::string(c.titolo) + "\""}) << c.testo;
  }
}

// A keyword after the title is refused, and the empty log shows the title line is written only
// once the header is accepted.
TEST(LeggiIntestazione, ParolaChiaveDopoIlTitoloRifiutata) {
  EsecuzioneDiProva p("Telaio, DASKEL\r\n1");
  EXPECT_EQ(interruzione([&] { engine::LeggiIntestazione(p.run); }),
            "Esecuzione interrotta: intestazione del file dati non valida");
  EXPECT_TRUE(p.run.log.empty());
}

// sistIntPrima is the flag passed in and sistIntDopo the flag expected back, so each case shows
// whether the reader changes it.
struct CasoUnita {
  const char* campo;
  bool sistIntPrima;
  bool sistIntDopo;
  double E;
  Log log;
};

// A word sets the flag either way, in any case, and overwrites the -1 preset of E with 0; a number
// becomes E, leaves the flag as it was and logs nothing.
TEST(LeggiSistemaUnita, ParolaONumero) {
  const CasoUnita casi[] = {
      {"SISTINT", false, true, 0, {"Si utilizzano le unità di misura del sistema internazione"}},
      {"sistec", true, false, 0, {"Si utilizzano le unità di misura del sistema tecnico"}},
      {"30000", false, false, 30000, {}},
      {"2.1E5", true, true, 210000, {}},
  };
  for (const CasoUnita& c : casi) {
    EsecuzioneDiProva p(c.campo);
    bool sistInt = c.sistIntPrima;
    double E = -1;
    engine::LeggiSistemaUnita(p.run, sistInt, E);
    EXPECT_EQ(sistInt, c.sistIntDopo) << c.campo;
    EXPECT_EQ(E, c.E) << c.campo;
    EXPECT_EQ(p.run.log, c.log) << c.campo;
  }
}

TEST(LeggiSistemaUnita, CampoNonAmmesso) {
  // Zero, a prefix of a word, a word with a blank before or after it, a lone blank and an empty
  // field all get the same message.
  for (const char* campo : {"0", "SI", "SISTINT ", " SISTEC", " ", ","}) {
    EsecuzioneDiProva p(campo);
    bool sistInt = true;
    double E = 0;
    EXPECT_EQ(interruzione([&] { engine::LeggiSistemaUnita(p.run, sistInt, E); }),
              "Esecuzione interrotta: non è stato specificato correttamente il sistema di "
              "misura da adottare nel calcoli")
        << '"' << campo << '"';
  }
}

TEST(LeggiModuloElastico, ModuliEUnitaInterne) {
  {  // E from the units record: nothing is read
    EsecuzioneDiProva p("99");
    // With a nonzero E passed in, the field 99 stays unread; G is 0.45 E (13500 from 30000), and
    // in SI units the internal moduli are 1000 times E and G.
    const engine::ModuliElastici m = engine::LeggiModuloElastico(p.run, true, 30000);
    EXPECT_EQ(m.E, 30000);
    EXPECT_DOUBLE_EQ(m.G, 13500);
    EXPECT_DOUBLE_EQ(m.EInterno, 3E7);
    EXPECT_DOUBLE_EQ(m.GInterno, 1.35E7);
    EXPECT_EQ(p.run.log, Log{"modulo elastico E = 30000"});
    EXPECT_EQ(p.run.dati.LeggiCampo(), "99");
  }
  {  // technical units: internal = 10 E
    // In technical units the factor is 10: 300000 gives 3E6 and 1.35E6.
    EsecuzioneDiProva p("300000");
    const engine::ModuliElastici m = engine::LeggiModuloElastico(p.run, false, 0);
    EXPECT_DOUBLE_EQ(m.EInterno, 3E6);
    EXPECT_DOUBLE_EQ(m.GInterno, 1.35E6);
  }
  {
    EsecuzioneDiProva p("2.5");
    engine::LeggiModuloElastico(p.run, true, 0);
    // The log writes decimals with a comma.
    EXPECT_EQ(p.run.log, Log{"modulo elastico E = 2,5"});
  }
}

TEST(LeggiModuloElastico, ModuloNonPositivoRifiutato) {
  // Zero, a negative and a non-numeric field are all refused.
  for (const char* campo : {"0", "-210000", "abc"}) {
    EsecuzioneDiProva p(campo);
    EXPECT_EQ(interruzione([&] { engine::LeggiModuloElastico(p.run, true, 0); }),
              "Esecuzione interrotta: modulo elastico non ammissibile");
    // The value is echoed to the log before it is checked.
    EXPECT_EQ(p.run.log.size(), 1u) << "the echo line comes first";
  }
}

TEST(LeggiSezioni, RettangolareEGenerica) {
  // A lowercase rectangular code is stored as R; the third record is rectangular with zero sizes.
  EsecuzioneDiProva p("r,0.3,0.5\r\nG,0.2,0.15,0.004\r\nR,0,0\r\n");
  elements::ModelloTelaio m;
  engine::LeggiSezioni(p.run, 3, m);
  ASSERT_EQ(m.NumTipiSezione, 3);
  EXPECT_EQ(m.FormaSezione(1), "R");
  EXPECT_DOUBLE_EQ(m.BSezione(1), 0.3);
  EXPECT_DOUBLE_EQ(m.HSezione(1), 0.5);
  EXPECT_DOUBLE_EQ(m.AreaSezione(1), 0.15);
  // For B = 0.3 and H = 0.5: area 0.15, inertia 0.3 * 0.125 / 12 = 0.003125, A/Chi 0.15 / 1.2 =
  // 0.125.
  EXPECT_DOUBLE_EQ(m.InerziaSezione(1), 0.003125);
  EXPECT_DOUBLE_EQ(m.AChiSezione(1), 0.125);
  EXPECT_EQ(m.FormaSezione(2), "G");
  EXPECT_DOUBLE_EQ(m.AreaSezione(2), 0.2);
  EXPECT_DOUBLE_EQ(m.AChiSezione(2), 0.15);
  EXPECT_DOUBLE_EQ(m.InerziaSezione(2), 0.004);
  EXPECT_EQ(m.BSezione(2), 0);
  EXPECT_EQ(m.AreaSezione(3), 0);  // the null section of a rectangular mesh
  EXPECT_EQ(p.run.log, (Log{"tipo di sezione 1",
                            "   forma della sezione \"R\"",
                            "   sezione rettangolare     B = 0,3   H = 0,5",
                            "tipo di sezione 2",
                            "   forma della sezione \"G\"",
                            "   sezione generica     A = 0,2   A/Chi = 0,15   I = 0,004",
                            "tipo di sezione 3",
                            "   forma della sezione \"R\"",
                            "   sezione rettangolare     B = 0   H = 0"}));
}

TEST(LeggiSezioni, FormaNonAmmessa) {
  elements::ModelloTelaio m;
  {
    EsecuzioneDiProva p("R,0.3,0.5,G,1,2,3,X,1,1");
    EXPECT_EQ(interruzione([&] { engine::LeggiSezioni(p.run, 3, m); }),
              "Esecuzione interrotta: Il codice che identifica la forma della sezione  3 non è "
              "ammissibile");
    // The message names section 3, and the log ends with the refused form, so the form is echoed
    // before it is checked.
    EXPECT_EQ(p.run.log.back(), "   forma della sezione \"X\"");
  }
  {
    // A blank before the form code is enough to refuse it.
    EsecuzioneDiProva p(" R,0.3,0.5");
    EXPECT_NE(interruzione([&] { engine::LeggiSezioni(p.run, 1, m); }), "");
  }
}

TEST(LeggiSezioni, ConteggioNonPositivoOAssurdo) {
  for (int n : {0, -2}) {
    EsecuzioneDiProva p("R,1,1");
    elements::ModelloTelaio m;
    engine::LeggiSezioni(p.run, n, m);
    EXPECT_EQ(m.NumTipiSezione, 0);
    // A zero or negative count reads nothing, so R is still the next field.
    EXPECT_EQ(p.run.dati.LeggiCampo(), "R");
  }
  EsecuzioneDiProva p("R,1,1\r\n");
  elements::ModelloTelaio m;
  // A count far beyond the records present ends the run with EsecuzioneInterrotta.
  EXPECT_THROW(engine::LeggiSezioni(p.run, 1000000000, m), EsecuzioneInterrotta);
}

}  // namespace
