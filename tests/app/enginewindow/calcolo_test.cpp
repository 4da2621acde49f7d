// "Esegui calcolo": the options and names a run receives, the buttons around
// it, the program choice, the units warning, a refused write.
#include <QRadioButton>

#include "QuenzarFixture.h"

namespace quenzartest {
namespace {

const QString kAvvisoUnita = QStringLiteral(
    "Il file di input scritto dalla finestra dei telai usa il Sistema Internazionale (kN, m, N/mm²): con il "
    "Sistema tecnico i risultati non sono corretti. Eseguire comunque il calcolo?");
const QString kTitoloUnita = QStringLiteral("Sistema di misura");

class Calcolo : public QuenzarTest {};

TEST_F(Calcolo, RunTakesTheControlsAndTheNames) {
  lavoroCompleto();
  consegna();
  registraCalcolo();
  SceltaProgramma scelta;
  scelta.risposte = {"CmbOK"};
  // Controls nobody touched.
  pulsante("CmbEseguiCalcolo")->click();
  ASSERT_EQ(1u, corse.size());
  const engine::ImpostazioniCalcolo& prima = corse[0].impostazioni;
  EXPECT_FALSE(prima.OutRid || prima.CalcRig || prima.SovrCQC || prima.DefEst || prima.DefTag);
  EXPECT_TRUE(prima.SistInt);
  EXPECT_EQ(tdb.paths().engineInput().string(), prima.FileInp);
  EXPECT_EQ(tdb.paths().engineReport().string(), prima.FileOut);
  EXPECT_EQ(quenzar().impostazioni().CartellaTemp, prima.CartellaTemp);
  EXPECT_EQ("SPA", prima.TipoProgramma);
  EXPECT_TRUE(corse[0].pulsantiDisattivi);
  EXPECT_TRUE(pulsantiAttivi());

  for (const char* nome : {"ChbDefEst", "ChbDefTag", "ChbStampaRig", "OpbCQC", "ChbOutRid"}) pulsante(nome)->click();
  pulsante("CmbEseguiCalcolo")->click();  // the same input: nothing asked
  ASSERT_EQ(2u, corse.size());
  const engine::ImpostazioniCalcolo& seconda = corse[1].impostazioni;
  EXPECT_TRUE(seconda.OutRid && seconda.CalcRig && seconda.SovrCQC && seconda.DefEst && seconda.DefTag);
  EXPECT_EQ(1, scelta.aperture);

  // A new hand-over asks again; the report name derived by the run is written back.
  consegna();
  quenzar().setFileOutputCalcolo("");
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_EQ(2, scelta.aperture);
  ASSERT_EQ(3u, corse.size());
  EXPECT_EQ(tdb.paths().engineReport().string(), corse[2].impostazioni.FileOut);
  EXPECT_EQ(QString::fromStdString(tdb.paths().engineReport().string()), quenzar().fileOutputCalcolo());
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(Calcolo, CancelledChoiceRunsNothingAndSaysNothing) {
  lavoroCompleto();
  consegna();
  registraCalcolo();
  SceltaProgramma scelta;
  scelta.risposte = {"CmbAnnulla", "CmbAnnulla"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_TRUE(corse.empty());
  EXPECT_EQ("", quenzar().tipoProgramma());
  EXPECT_TRUE(pulsantiAttivi());
  pulsante("CmbEseguiCalcolo")->click();  // nothing was remembered: asked again
  EXPECT_EQ(2, scelta.aperture);
  EXPECT_TRUE(corse.empty());
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));  // no run, no report
}

// The units record of the file decides the option after the run.
TEST_F(Calcolo, UnitsOfTheRunGoBackToTheOption) {
  testsupport::CartellaProva dati;
  std::ofstream(dati / "tecnico.inp") << "ZOLMIR prova\n";
  quenzar().setFileInputCalcolo(QString::fromStdString((dati / "tecnico.inp").string()));
  registraCalcolo([](engine::Esecuzione& run) { run.impostazioni.SistInt = false; });
  quenzar().avviaCalcolo();
  ASSERT_EQ(1u, corse.size());
  EXPECT_TRUE(corse[0].impostazioni.SistInt);
  EXPECT_TRUE(control<QRadioButton>("OpbST")->isChecked());
  EXPECT_EQ("SPA", quenzar().tipoProgramma());  // from the keyword of line 1
  EXPECT_EQ((dati / "tecnico.out").string(), quenzar().fileOutputCalcolo().toStdString());
}

TEST_F(Calcolo, TechnicalUnitsOnTheFramesWindowsFileAreQuestioned) {
  lavoroCompleto();
  consegna();
  registraCalcolo();
  SceltaProgramma scelta;
  pulsante("OpbST")->click();
  dialogs.expectOkCancel(kAvvisoUnita, false, kTitoloUnita);
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_TRUE(corse.empty());
  EXPECT_TRUE(pulsantiAttivi());
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);

  dialogs.expectOkCancel(kAvvisoUnita, true, kTitoloUnita);
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  ASSERT_EQ(1u, corse.size());
  EXPECT_FALSE(corse[0].impostazioni.SistInt);

  // A file the frames window did not write: no question.
  testsupport::CartellaProva dati;
  std::ofstream(dati / "altro.inp") << "ZOLMIR altro\n";
  quenzar().setFileInputCalcolo(QString::fromStdString((dati / "altro.inp").string()));
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_EQ(2u, corse.size());
  EXPECT_EQ(2u, dialogs.prompts().size());
}

// A refused write is not followed by a run of the file written before.
TEST_F(Calcolo, RefusedWriteDisablesTheRunUntilTheNextGoodOne) {
  const std::int64_t job = lavoroCompleto();
  consegna();
  const std::string scritto = leggiFile(tdb.paths().engineInput());
  db().exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?1 AND Direzione = 'X' AND NumTelaio = 1 AND NumPiano = 1",
            {job});
  dialogs.expectInfo(
      "Impossibile scrivere il file dati: il telaio 1 in direzione X non è una maglia rettangolare completa al piano 1.",
      "Errore nella scrittura del file dati");
  pulsante("SSCommand3")->click();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isEnabled());
  EXPECT_TRUE(pulsante("CmbMostraInput")->isEnabled());
  EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));

  db().exec(
      "INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
      "SELECT NumCantiere, NumTelaio, 1, Direzione, Pil1, Pil2 FROM Campata_Telaio "
      "WHERE NumCantiere = ?1 AND Direzione = 'X' AND NumTelaio = 1 AND NumPiano = 2",
      {job});
  pulsante("SSCommand3")->click();
  EXPECT_TRUE(pulsante("CmbEseguiCalcolo")->isEnabled());
}

}  // namespace
}  // namespace quenzartest
