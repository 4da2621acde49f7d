// Foundation-grid and column-foot tables.
#include "engine/spaceframe/Graticcio.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/elements/ModelloTelaio.h"
#include "support/ErroreNumerico.h"
#include "support/EsecuzioneDiProva.h"
#include "support/MatriciProva.h"

namespace {

using elements::Piede;
using elements::Tabella;
using enginetest::interruzione;
using spaceframe::TabellaGraticcio;

// Frames 2 and 3 and the direct calls name column 7 three times and 3 and 42 twice each, yet only
// three records fill. They take their order of first meeting (7, 3, 42), and each record takes the
// next three grid DOFs, so record e holds 3e-2..3e; column 42 in record 3 gets 7, 8, 9.
TEST(Graticcio, ColonneRegistrateUnaVoltaNellOrdineDiIncontro) {
  TabellaGraticcio g(4);
  // Three frames meet column 7, the first registering it.
  spaceframe::RegistraTelaioSulGraticcio(2, testsupport::vettore({7, 3}), g);
  spaceframe::RegistraNodoGraticcio(7, g);
  spaceframe::RegistraTelaioSulGraticcio(3, testsupport::vettore({3, 7, 42}), g);
  spaceframe::RegistraNodoGraticcio(42, g);
  ASSERT_EQ(g.riempiti(), 3);
  const int attesi[][4] = {{7, 1, 2, 3}, {3, 4, 5, 6}, {42, 7, 8, 9}};
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(g(e).NumeroRitto, attesi[e - 1][0]);
    EXPECT_EQ(g(e).GdlAbbassamento, attesi[e - 1][1]);
    EXPECT_EQ(g(e).GdlRotazioneX, attesi[e - 1][2]);
    EXPECT_EQ(g(e).GdlRotazioneY, attesi[e - 1][3]);
  }
  EXPECT_EQ(g.size(), 4);  // the declared count bounds the records, the filled ones are held
  // The search returns the record's position, or 0 when no filled record holds the column.
  EXPECT_EQ(spaceframe::CercaNodoGraticcio(42, g), 3);
  EXPECT_EQ(spaceframe::CercaNodoGraticcio(5, g), 0);
  // An unfilled record is never found, not even by the number 0.
  EXPECT_EQ(spaceframe::CercaNodoGraticcio(0, g), 0);
}

// The grid holds two records. A third distinct column overflows it, and a column number of zero or
// below is refused before any search. None of the failed calls adds a record.
TEST(Graticcio, ColonneRifiutate) {
  TabellaGraticcio g(2);
  spaceframe::RegistraNodoGraticcio(1, g);
  spaceframe::RegistraNodoGraticcio(2, g);
  spaceframe::RegistraNodoGraticcio(2, g);  // known: no new record needed
  EXPECT_EQ(interruzione([&] { spaceframe::RegistraNodoGraticcio(3, g); }),
            "Esecuzione interrotta: il ritto  3 eccede il numero di nodi del graticcio di fondazione");
  EXPECT_EQ(interruzione([&] { spaceframe::RegistraNodoGraticcio(0, g); }),
            "Esecuzione interrotta: numero del ritto  0 non ammissibile");
  EXPECT_EQ(interruzione([&] { spaceframe::RegistraNodoGraticcio(-4, g); }),
            "Esecuzione interrotta: numero del ritto -4 non ammissibile");
  EXPECT_EQ(g.riempiti(), 2);
}

// Each table numbers its own DOFs. The second table's first column starts at DOF 1 although the
// first table already used 1..6; that table's second record starts at 4.
TEST(Graticcio, DueTabelleNonCondividonoIlConteggio) {
  TabellaGraticcio prima(3);
  spaceframe::RegistraNodoGraticcio(9, prima);
  spaceframe::RegistraNodoGraticcio(8, prima);
  TabellaGraticcio seconda(3);
  spaceframe::RegistraNodoGraticcio(8, seconda);
  EXPECT_EQ(seconda(1).NumeroRitto, 8);
  EXPECT_EQ(seconda(1).GdlAbbassamento, 1);
  EXPECT_EQ(prima(2).GdlAbbassamento, 4);
}

TEST(Graticcio, PiediDiUnTelaioRettangolare) {
  Tabella<Piede> piedi;
  // The feet take nodes 2, 3, 4 (foot k on node k+1) with no DOFs yet. Their column numbers come
  // from the list in order.
  spaceframe::InizializzaPiediTelaio(3, testsupport::vettore({3, 5, 8}), piedi);
  ASSERT_EQ(piedi.size(), 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(piedi(k).NodoPiede, k + 1);
    EXPECT_EQ(piedi(k).GdlAbbassamento, 0);
    EXPECT_EQ(piedi(k).GdlRotazione, 0);
  }
  EXPECT_EQ(piedi(1).NumeroRitto, 3);
  EXPECT_EQ(piedi(3).NumeroRitto, 8);
  int valore = 5;
  // With mode 1 the value is a column number and the result is the foot holding it: column 5 is
  // foot 2, and absent column 7 gives 0.
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 1), 2);
  valore = 7;
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 1), 0);
}

// A small generic frame: node 12 ends a "W" member, node 5 only "T" and "WR".
elements::ModelloTelaio telaioConWinkler() {
  elements::ModelloTelaio m;
  m.dimensiona(12, 3, 0, 1);
  const char* tipi[] = {"W", "T", "WR"};
  // Member 1 ("W") ends at nodes 11 and 12; members 2 and 3 both start at node 5.
  const int estremi[][2] = {{11, 12}, {5, 6}, {5, 7}};
  for (int a = 1; a <= 3; ++a) {
    m.TipoAsta(a) = tipi[a - 1];
    m.EstremiAsta(a, 1) = estremi[a - 1][0];
    m.EstremiAsta(a, 2) = estremi[a - 1][1];
  }
  return m;
}

TEST(Graticcio, PiediDiUnTelaioGenerico) {
  const elements::ModelloTelaio m = telaioConWinkler();
  // Either end of a "W" member counts, so 11 and 12 are both on Winkler soil; node 5 is not.
  EXPECT_TRUE(spaceframe::NodoSuWinkler(12, m.TipoAsta, m.EstremiAsta, m.NumAste));
  EXPECT_TRUE(spaceframe::NodoSuWinkler(11, m.TipoAsta, m.EstremiAsta, m.NumAste));
  EXPECT_FALSE(spaceframe::NodoSuWinkler(5, m.TipoAsta, m.EstremiAsta, m.NumAste));

  // Three (node, column) pairs: (12,7), (5,21), (6,7). Column 7 appears twice but fills one grid
  // record.
  enginetest::EsecuzioneDiProva prova("12,7,5,21,6,7\n");
  TabellaGraticcio g(3);
  Tabella<Piede> piedi;
  spaceframe::LeggiPiediRitti(prova.run, 3, g, m, piedi);
  ASSERT_EQ(piedi.size(), 3);
  EXPECT_EQ(piedi(1).NodoPiede, 12);
  EXPECT_EQ(piedi(1).NumeroRitto, 7);
  EXPECT_EQ(piedi(1).GdlRotazione, 0);   // on a "W" member
  EXPECT_EQ(piedi(2).GdlRotazione, -1);  // only "T" and "WR"
  EXPECT_EQ(piedi(3).NumeroRitto, 7);
  EXPECT_EQ(g.riempiti(), 2);  // 7 and 21
  // Each pair read is echoed once to the log, with no space between the node number and "è".
  ASSERT_EQ(prova.run.log.size(), 3u);
  EXPECT_EQ(prova.run.log[0], "il nodo 12è il piede del ritto N° 7");

  EXPECT_EQ(spaceframe::CercaNodoGraticcio(21, g), 2);
  int valore = 7;
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 1), 1);
}

TEST(Graticcio, CoppieRifiutateDopoLaLoroEco) {
  const elements::ModelloTelaio m = telaioConWinkler();
  struct Caso {
    const char* dati;
    const char* testo;
    const char* eco;
  };
  // Each case's faulty pair is echoed before the run stops. 13 exceeds the model's 12 nodes. The
  // value 2.5 is echoed with a decimal comma but taken as column 2, which overflows the one-record
  // grid already filled by column 1.
  const Caso casi[] = {
      {"13,4\n", "Esecuzione interrotta: nodo inesistente per il piede del ritto  4", "il nodo 13è il piede del ritto N° 4"},
      {"0,4\n", "Esecuzione interrotta: nodo inesistente per il piede del ritto  4", "il nodo 0è il piede del ritto N° 4"},
      {"5,0\n", "Esecuzione interrotta: numero del ritto  0 non ammissibile", "il nodo 5è il piede del ritto N° 0"},
      {"5,2.5\n", "Esecuzione interrotta: il ritto  2 eccede il numero di nodi del graticcio di fondazione",
       "il nodo 5è il piede del ritto N° 2,5"},
  };
  // The first pair fills the grid's only record with column 1.
  for (const Caso& c : casi) {
    enginetest::EsecuzioneDiProva prova(std::string("6,1\n") + c.dati);
    TabellaGraticcio g(1);
    Tabella<Piede> piedi;
    EXPECT_EQ(interruzione([&] { spaceframe::LeggiPiediRitti(prova.run, 2, g, m, piedi); }), c.testo);
    ASSERT_FALSE(prova.run.log.empty());
    EXPECT_EQ(prova.run.log.back(), c.eco);
  }
}

TEST(Graticcio, GdlDeiPiedi) {
  Tabella<Piede> piedi;
  spaceframe::AggiungiPiedeTelaio(piedi, 4, 7, true);
  spaceframe::AggiungiPiedeTelaio(piedi, 9, 3, false);
  piedi(1).GdlAbbassamento = 3;
  piedi(1).GdlRotazione = 4;
  piedi(2).GdlRotazione = 5;  // settlement fixed: no DOF
  int pilastro = 0;
  // The DOF is looked up among the feet, and the foot's column is written to the out argument: DOF
  // 3 is foot 1's settlement, column 7. DOF 6 belongs to no foot and raises a numeric error.
  EXPECT_EQ(spaceframe::DescriviGdlPiede(3, piedi, pilastro), spaceframe::ComponentePiede::Abbassamento);
  EXPECT_EQ(pilastro, 7);
  EXPECT_EQ(spaceframe::DescriviGdlPiede(5, piedi, pilastro), spaceframe::ComponentePiede::Rotazione);
  EXPECT_EQ(pilastro, 3);
  EXPECT_EQ(testsupport::testoErrore([&] { spaceframe::DescriviGdlPiede(6, piedi, pilastro); }),
            "Errore in FormaMatSpa non è stato trovato un pilastro");

  int valore = 4;
  // With mode 2 the value is a DOF. The result is the foot's node, and the value is overwritten
  // with the component: 3 for the rotation DOF 4 and, below, 2 for the settlement DOF 3, both on
  // node 4.
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 2), 4);
  EXPECT_EQ(valore, 3);
  valore = 3;
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 2), 4);
  EXPECT_EQ(valore, 2);
  valore = 0;  // a component without DOF is no DOF
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 2), 0);
  valore = 5;
  EXPECT_EQ(spaceframe::CercaPiedeTelaio(piedi, valore, 3), 0);
}

// The grid's node count picks one of two report sentences, each printed between line breaks; a
// count of 0 states that there is no grid.
TEST(Graticcio, RigaDelRapporto) {
  for (const auto& [nodi, attesa] : {std::pair{12, "E' presente un graticcio di travi di fondazione che consta di 12 nodi"},
                                     std::pair{0, "Non è presente il graticcio di travi di fondazione"}}) {
    enginetest::EsecuzioneDiProva prova("");
    spaceframe::StampaGraticcio(prova.run.report, nodi);
    EXPECT_EQ(prova.report(), std::string("\n") + attesa + "\n");
  }
}

}  // namespace
