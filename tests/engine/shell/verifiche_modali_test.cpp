// The checks of a modal case stop the run like any refused input record.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/elements/CasoModale.h"
#include "engine/elements/NumeraGdl.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/RecordComuni.h"
#include "support/CalcoloDiProva.h"

namespace {

// Turns a check's result into an interruption: a message stops the run, an empty optional lets it
// go on.
void fermaSe(const std::optional<std::string>& messaggio) {
  if (messaggio) engine::interrompiEsecuzione(*messaggio);
}

// Reads the number of modes and the restraint code of the lower storey of a
// two-storey column with one floor link per storey, as a driver does before
// it prints the modal case.
void driverPiano(engine::Esecuzione& run) {
  engine::LeggiIntestazione(run);
  run.report.riga("parte stampata");
  // The mode count is read as a real, so fractional counts reach the check.
  const double NumModi = run.dati.LeggiNumero();
  const std::string codice = run.dati.LeggiCampo();
  base::AggiungiRiga(run.log, "richiesta analisi modale con uso di " + engine::formaGenerale(NumModi) + " modi");

  elements::ModelloTelaio m;
  m.dimensiona(3, 2, 2, 1);
  // Entry 0 is unused so codici[nodo] lines up with the 1-based nodes: 111 at node 1, the code
  // read at node 2, 000 at node 3.
  const char* codici[] = {"", "111", codice.c_str(), "000"};
  for (int nodo = 1; nodo <= 3; ++nodo) {
    // Nodes stand 3 apart on a vertical line; each member T joins node asta to asta + 1 with
    // section 1.
    m.CoordY(nodo) = 3.0 * (nodo - 1);
    m.CodiceVincolo(nodo) = codici[nodo];
  }
  for (int asta = 1; asta <= 2; ++asta) {
    m.TipoAsta(asta) = "T";
    m.EstremiAsta(asta, 1) = asta;
    m.EstremiAsta(asta, 2) = asta + 1;
    m.SezioneAsta(asta) = 1;
  }
  m.ListaTraversi(1) = 2;  // links {2} and {3}
  m.ListaTraversi(3) = 3;
  // NumeraGdl fills the dof numbering of m from the restraint codes before the model is checked.
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, false, 0,
                      m.NumGdlCondensati);
  fermaSe(elements::verificaModalePiana(m, NumModi));
  run.report.riga("analisi modale");
}

// Reads the number of storeys and of modes.
void driverSpaziale(engine::Esecuzione& run) {
  engine::LeggiIntestazione(run);
  run.report.riga("parte stampata");
  // The storey count is read as an integer and the mode count as a real.
  const int NumImpalcati = run.dati.leggiIntero();
  const double NumModi = run.dati.LeggiNumero();
  base::AggiungiRiga(run.log, "richiesta analisi modale con uso di " + engine::formaGenerale(NumModi) + " modi");
  fermaSe(elements::verificaModaleSpaziale(NumImpalcati, NumModi));
  run.report.riga("analisi modale");
}

TEST(VerificheModali, FermanoIlCalcolo) {
  const std::string traverso = elements::kModaleTraversoSenzaGdl;
  const std::string modi = elements::kNumeroModiNonAmmissibile;
  // For the plane column 2 modes pass while 3, 0 and 2.5 are refused. Code 100 on node 2 gets the
  // floor-link message even with 0 modes, so that check comes before the mode count. For two
  // storeys 6 modes pass; 7 and 1.5 do not.
  const struct {
    const char* dati;
    engine::Programma driver;
    std::string messaggio;  // "" when the run completes
    // The mode count as the log echoes it, with a decimal comma.
    const char* modiLetti;
  } casi[] = {
      {"2,000", driverPiano, "", "2"},
      {"3,000", driverPiano, modi, "3"},
      {"0,000", driverPiano, modi, "0"},
      {"2.5,000", driverPiano, modi, "2,5"},
      {"1,100", driverPiano, traverso, "1"},
      {"0,100", driverPiano, traverso, "0"},
      {"2,6", driverSpaziale, "", "6"},
      {"2,7", driverSpaziale, modi, "7"},
      {"2,1.5", driverSpaziale, modi, "1,5"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.dati);
    enginetest::CalcoloDiProva calcolo;
    const engine::EsitoCalcolo esito = calcolo.esegui(std::string("DASKEL,Prova\r\n") + c.dati, c.driver);
    const std::string log = "intestazione: \"Prova\"\nrichiesta analisi modale con uso di " +
                            std::string(c.modiLetti) + " modi\n";
    if (c.messaggio.empty()) {
      EXPECT_EQ(esito, engine::EsitoCalcolo::Completato);
      EXPECT_TRUE(calcolo.porta.chiamate.empty());
      // A completed run appends no log to the report.
      EXPECT_EQ(calcolo.report(), "parte stampata\nanalisi modale\n");
      continue;
    }
    EXPECT_EQ(esito, engine::EsitoCalcolo::Interrotto);
    ASSERT_EQ(calcolo.porta.chiamate.size(), 1u);
    EXPECT_EQ(calcolo.porta.chiamate[0].titolo, "Errore durante l'esecuzione del calcolo");
    EXPECT_EQ(calcolo.porta.chiamate[0].testo, c.messaggio);
    EXPECT_EQ(calcolo.porta.chiamate[0].icona, base::Icona::Esclamazione);
    // An interrupted run drops the analisi modale line and appends the log after the printed part.
    EXPECT_EQ(calcolo.report(), "parte stampata\n" + log);
  }
}

}  // namespace
