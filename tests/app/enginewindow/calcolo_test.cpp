// "Esegui calcolo": the options and names a run receives, the buttons around
// it, the program choice, the units warning, a refused write, files that
// cannot be written, memory that runs out.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "QuenzarFixture.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "support/ErroreStandard.h"
#include "support/EsempiGolden.h"
#include "support/LimiteDimensioneFile.h"
#include "support/SenzaPrivilegi.h"
#include "support/MotoImpalcati.h"
#include "support/SforziPilastri.h"
#include "support/db/LavoriAMano.h"
#include "support/db/ModelloEdificio.h"

namespace quenzartest {
namespace {

const QString kAvvisoUnita = QStringLiteral(
    "Il file di input scritto dalla finestra dei telai usa il Sistema Internazionale (kN, m, N/mm²): con il "
    "Sistema tecnico i risultati non sono corretti. Eseguire comunque il calcolo?");
const QString kTitoloUnita = QStringLiteral("Sistema di misura");

class Calcolo : public QuenzarTest {
 protected:
  // A space-frame input and a previous report "rapporto precedente" in
  // `dati`, named in the window; the report's path.
  fs::path conReportPrecedente(const testsupport::CartellaProva& dati) {
    const fs::path input = dati / "edif.inp";
    const fs::path report = dati / "edif.out";
    std::ofstream(input) << "ZOLMIR prova\n";
    std::ofstream(report) << "rapporto precedente\n";
    quenzar().setFileInputCalcolo(QString::fromStdString(input.string()));
    quenzar().setFileOutputCalcolo(QString::fromStdString(report.string()));
    return report;
  }
};

// The line under the options, as the window shows it.
QString esito(QuenzarTest& t) { return t.control<QLabel>("LblEsito")->text(); }
// `testo` with the time of day where it reads "<ora>".
bool conOra(const QString& testo, const QString& atteso) {
  QStringList parti = atteso.split(QStringLiteral("<ora>"));
  for (QString& p : parti) p = QRegularExpression::escape(p);
  const QString modello = parti.join(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
  return QRegularExpression(QRegularExpression::anchoredPattern(modello)).match(testo).hasMatch();
}

using testsupport::ErroreStandard;

TEST_F(Calcolo, RunTakesTheControlsAndTheNames) {
  pronto();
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

// The report numbers the frames 1..n in the order the input holds them: the
// window lists which of the job's frames each is, from the write on and
// after the run, and the line under the options says when the input was
// written and when the run ended, naming the report.
TEST_F(Calcolo, TheReportsFramesAreListedAndTheEndOfTheRunIsTold) {
  lavoroCompleto();
  consegna();
  auto* lista = control<QListWidget>("LstTelai");
  QStringList telai;
  for (int k = 0; k < lista->count(); ++k) telai << lista->item(k)->text();
  EXPECT_EQ(QStringList({"TELAIO N. 1: telaio 1 in direzione X", "TELAIO N. 2: telaio 2 in direzione X",
                         "TELAIO N. 3: telaio 1 in direzione Y", "TELAIO N. 4: telaio 2 in direzione Y",
                         "TELAIO N. 5: telaio 3 in direzione Y"}),
            telai);
  // Line 2 of the input counts the frames, the lines after it give their directions in order.
  std::istringstream input(leggiFile(tdb.paths().engineInput()));
  std::string riga;
  std::getline(input, riga);
  std::getline(input, riga);
  ASSERT_EQ(std::to_string(telai.size()), riga.substr(0, riga.find(',')));
  for (const QString& t : telai) {
    std::getline(input, riga);
    EXPECT_EQ(t.right(1).toStdString(), riga.substr(riga.rfind(',') + 1)) << riga;
  }
  const QString nomeInput = QString::fromStdString(tdb.paths().engineInput().string());
  const QString nomeReport = QString::fromStdString(tdb.paths().engineReport().string());
  EXPECT_TRUE(conOra(esito(*this), "File di input " + nomeInput +
                                       " scritto alle <ora>; il calcolo non è ancora stato eseguito."))
      << esito(*this).toStdString();

  eseguiConOK();
  EXPECT_TRUE(conOra(esito(*this), "Calcolo terminato alle <ora>: relazione " + nomeReport + "."))
      << esito(*this).toStdString();
  const std::string report = leggiFile(tdb.paths().engineReport());
  EXPECT_NE(std::string::npos, report.find("\nTELAIO N. 5 \n"));
  EXPECT_EQ(std::string::npos, report.find("\nTELAIO N. 6 "));
  EXPECT_EQ(5, lista->count());

  // An input of no job's: no frames to name, no run of it yet.
  testsupport::CartellaProva dati;
  conReportPrecedente(dati);
  EXPECT_EQ(0, lista->count());
  EXPECT_EQ("", esito(*this));
}

// Each way a run ends is told, and a report is named as written only when the run wrote one.
TEST_F(Calcolo, TheLineTellsHowTheRunEnded) {
  testsupport::CartellaProva dati;
  const fs::path report = conReportPrecedente(dati);
  const QString nome = QString::fromStdString(report.string());
  const struct {
    const char* caso;
    std::function<void(engine::Esecuzione&)> effetto;
    QString box, titolo;
    QString riga;
  } casi[] = {
      {"completo", {}, {}, {}, "Calcolo terminato alle <ora>: relazione " + nome + "."},
      {"interrotto", [](engine::Esecuzione&) { throw engine::EsecuzioneInterrotta("Titolo", "dato errato"); },
       "dato errato", "Titolo",
       "Calcolo interrotto alle <ora> da un errore nei dati: la relazione " + nome +
           " termina con i messaggi dell'interruzione."},
      {"numerico", [](engine::Esecuzione&) { throw std::runtime_error("matrice singolare"); }, "matrice singolare",
       engine::kNomeApplicazione,
       "Calcolo non riuscito alle <ora> per un errore numerico: la relazione " + nome +
           " termina con il messaggio dell'errore."},
      {"memoria", [](engine::Esecuzione&) { throw std::bad_alloc(); }, engine::kMemoriaEsaurita,
       engine::kNomeApplicazione,
       "Calcolo non riuscito alle <ora>: memoria esaurita, la relazione " + nome + " non è stata scritta."},
      {"file",
       [](engine::Esecuzione& run) {
         for (int i = 0; i < 1000; ++i) run.report.riga(std::string(100, 'x'));
       },
       QString::fromStdString(std::string(engine::kTestoErroreFile) + ": " + report.string() + ": file troppo grande"),
       engine::kTitoloErroreFile,
       "Calcolo non eseguito alle <ora>: errore nei file di input o di output, la relazione " + nome +
           " non è stata scritta."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    registraCalcolo(c.effetto);
    if (!c.box.isEmpty()) dialogs.expectInfo(c.box, c.titolo);
    {
      ErroreStandard errore;
      const testsupport::LimiteDimensioneFile limite(16384);
      quenzar().avviaCalcolo();
    }
    dialogs.verifyAllUsed();
    EXPECT_TRUE(conOra(esito(*this), c.riga)) << esito(*this).toStdString();
  }

  // An input that names no program, and no program chosen.
  std::ofstream(dati / "edif.inp") << "prova\n";
  quenzar().setFileInputCalcolo(QString::fromStdString((dati / "edif.inp").string()));
  SceltaProgramma scelta;
  scelta.risposte = {"CmbAnnulla"};
  quenzar().avviaCalcolo();
  EXPECT_TRUE(conOra(esito(*this), "Calcolo non eseguito alle <ora>: nessun programma scelto."))
      << esito(*this).toStdString();
}

TEST_F(Calcolo, CancelledChoiceRunsNothingAndSaysNothing) {
  pronto();
  SceltaProgramma scelta;
  scelta.risposte = {"CmbAnnulla", "CmbAnnulla"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_TRUE(corse.empty());
  EXPECT_EQ("", quenzar().impostazioni().TipoProgramma);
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
  EXPECT_EQ("SPA", quenzar().impostazioni().TipoProgramma);  // from the keyword of line 1
  EXPECT_EQ((dati / "tecnico.out").string(), quenzar().fileOutputCalcolo().toStdString());
}

TEST_F(Calcolo, TechnicalUnitsOnTheFramesWindowsFileAreQuestioned) {
  pronto();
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

// A column standing on a beam (column 2 absent on storey 1) runs with
// inextensible columns too: the frames that meet under it share its foot's
// vertical motion, and the beams' loads reach the ground all the same.
TEST_F(Calcolo, AColumnOnABeamRunsWithInextensibleColumnsToo) {
  const std::int64_t job = lavoroCompleto();
  db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2", {job});
  db().exec("UPDATE Trave SET CaricoVert = 50 WHERE NumCantiere = ?1 AND Piano = 2 AND Trave IN ('1-2', '2-3')", {job});
  consegna();
  std::vector<double> aTerra;
  SceltaProgramma scelta;
  scelta.risposte = {"CmbOK"};
  for (const bool estensibili : {false, true}) {
    fs::remove(tdb.paths().engineReport());
    if (estensibili) pulsante("ChbDefEst")->click();
    pulsante("CmbEseguiCalcolo")->click();
    EXPECT_TRUE(dialogs.prompts().empty());
    const std::vector<std::string> r = testsupport::righeReport(leggiFile(tdb.paths().engineReport()));
    EXPECT_LT(testsupport::cercaRiga(r, "FORZE VERTICALI NEI NODI COMUNI"), r.size());
    aTerra.push_back(testsupport::caricoATerra(r, 3).somma);
  }
  // The two loaded beams of storey 2, 50 kN/m over 8 m.
  EXPECT_NEAR(-400, aTerra[0], 0.1);
  EXPECT_NEAR(-400, aTerra[1], 0.1);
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

// A report that cannot be written (the file-size limit reached as on a full
// disk, a folder the user cannot write in) is named with the reason in the
// box and on stderr, never by its temporary; the previous report stays.
TEST_F(Calcolo, AReportThatCannotBeWrittenIsNamedWithItsReason) {
  testsupport::CartellaProva dati;
  const fs::path report = conReportPrecedente(dati);
  registraCalcolo([](engine::Esecuzione& run) {
    for (int i = 0; i < 1000; ++i) run.report.riga(std::string(100, 'x'));
  });
  const auto calcoloFallito = [&](const std::string& motivo) {
    const std::string testo = std::string(engine::kTestoErroreFile) + ": " + report.string() + ": " + motivo;
    dialogs.expectInfo(QString::fromStdString(testo), engine::kTitoloErroreFile);
    ErroreStandard errore;
    quenzar().avviaCalcolo();
    EXPECT_EQ("brelvox: a" + testo.substr(1) + "\n", errore.str());
    dialogs.verifyAllUsed();
    EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    EXPECT_EQ("rapporto precedente\n", leggiFile(report));
    EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(report));
  };
  {
    SCOPED_TRACE("limite della dimensione dei file");
    const testsupport::LimiteDimensioneFile limite(16384);
    calcoloFallito("file troppo grande");
  }
  fs::permissions(dati.percorso(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
    SCOPED_TRACE("cartella di sola lettura");
    calcoloFallito("accesso negato");
  });
  fs::permissions(dati.percorso(), fs::perms::owner_all);
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

// The engine input that cannot be written is named as edif.inp in the box;
// its temporary, only on stderr, is not left behind.
TEST_F(Calcolo, AnInputThatCannotBeWrittenIsNamedWithTheReason) {
  lavoroCompleto();
  const fs::path input = tdb.paths().engineInput();
  const std::string testo = "Impossibile scrivere il file dati " + input.string() + ": file troppo grande";
  dialogs.expectInfo(QString::fromStdString(testo), "Errore nella scrittura del file dati");
  ErroreStandard errore;
  {
    const testsupport::LimiteDimensioneFile limite(256);
    pulsante("SSCommand3")->click();
  }
  dialogs.verifyAllUsed();
  EXPECT_EQ(errore.str(), "brelvox: i" + testo.substr(1) + "\n");
  EXPECT_FALSE(fs::exists(input));
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(input));
  EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isEnabled());
}

// An engine run that the memory cannot hold says so in the box, not as a
// numerical failure, and the previous report stays as it was.
TEST_F(Calcolo, MemoryThatRunsOutIsSaidAndThePreviousReportStays) {
  testsupport::CartellaProva dati;
  const fs::path report = conReportPrecedente(dati);
  registraCalcolo([](engine::Esecuzione& run) {
    run.report.riga("parte stampata");
    throw std::bad_alloc();
  });
  dialogs.expectInfo(engine::kMemoriaEsaurita, engine::kNomeApplicazione);
  quenzar().avviaCalcolo();
  dialogs.verifyAllUsed();
  EXPECT_EQ("rapporto precedente\n", leggiFile(report));
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(report));
  EXPECT_TRUE(pulsante("CmbEseguiCalcolo")->isEnabled());
}

// "Nodi comuni ai telai" ticked by quenzar.ini is the engine's /NC, the one
// home of the tie: the run takes it with "Deformabilità estensionale"
// ticked, never without.
TEST_F(Calcolo, TheBoxOfCommonNodesRunsTheEnginesSwitch) {
  context.windows().unload<enginewindow::FormQuenzar>();
  std::ofstream(programma / "quenzar.ini") << "DEFEST=TRUE\nNODICOMUNI=TRUE\n";
  ASSERT_TRUE(pulsante("ChbNodiComuni")->isChecked());
  testsupport::CartellaProva dati;
  conReportPrecedente(dati);
  registraCalcolo();
  quenzar().avviaCalcolo();
  pulsante("ChbDefEst")->click();
  quenzar().avviaCalcolo();
  ASSERT_EQ(2u, corse.size());
  EXPECT_TRUE(corse[0].impostazioni.DefEst);
  EXPECT_TRUE(corse[0].impostazioni.NodiComuni);
  EXPECT_FALSE(corse[1].impostazioni.DefEst);
  EXPECT_FALSE(corse[1].impostazioni.NodiComuni);
}

// "Nodi comuni ai telai": every node two frames hold moves vertically once,
// so a tower whose floors turn moves as the building in space, within
// 0.5 % of the largest sway or rotation of each seismic scheme; with
// extensible columns only. The input is the same ticked or clear, and the
// window's report is quenzar's with /NC on it.
TEST_F(Calcolo, EveryCommonNodeSharedMakesATurningTowerTheBuildingInSpace) {
  const std::int64_t job = testsupport::grigliaAMano(db(), 2, 2, 7);
  db().exec("UPDATE Piano SET Xm = 2.8, Ym = 1.4 WHERE NumCantiere = ?1", {job});
  context.setOpenJob(context::OpenJob{job, "Torre", "200"});
  consegna();
  QAbstractButton* nodi = pulsante("ChbNodiComuni");
  EXPECT_FALSE(nodi->isEnabled());
  const std::string oggi = leggiFile(tdb.paths().engineInput());
  pulsante("ChbDefEst")->click();
  ASSERT_TRUE(nodi->isEnabled());
  nodi->click();
  EXPECT_EQ(oggi, leggiFile(tdb.paths().engineInput()));
  eseguiConOK();
  const std::string report = leggiFile(tdb.paths().engineReport());
  const std::vector<std::string> r = testsupport::righeReport(report);
  testsupport::CartellaProva cartella;
  const enginetest::UscitaQuenzar q =
      enginetest::eseguiQuenzar(cartella.percorso(), {"/PROG=SPA", "/DE", "/NC", "/NRIG", "/NDT", "/NOR", "/S=SRSS",
                                                      "/SI", "/OUT=" + (cartella / "q.out").string(),
                                                      tdb.paths().engineInput().string()});
  ASSERT_EQ(0, q.codice) << q.err;
  const std::string daQuenzar = leggiFile(cartella / "q.out");
  // Beyond the first line, of the date and time.
  EXPECT_EQ(report.substr(report.find('\n')), daQuenzar.substr(daQuenzar.find('\n')));
  const testsupport::ModelloEdificio m = testsupport::modelloEdificio(db(), job, {true, false, true});
  ASSERT_TRUE(m.sta) << m.labile;
  for (int s = 1; s <= 2; ++s) {
    const std::vector<testsupport::MotoPiano> letti = testsupport::motoImpalcati(r, s);
    const std::vector<testsupport::MotoPiano>& attesi = m.moti[std::size_t(s - 1)];
    ASSERT_EQ(attesi.size(), letti.size()) << "schema " << s;
    double sbandamento = 0, rotazione = 0;
    for (const testsupport::MotoPiano& a : attesi) {
      sbandamento = std::max({sbandamento, std::abs(a.vx), std::abs(a.vy)});
      rotazione = std::max(rotazione, std::abs(a.rot));
    }
    for (std::size_t k = 0; k < attesi.size(); ++k) {
      SCOPED_TRACE("schema " + std::to_string(s) + ", piano " + std::to_string(k + 1));
      EXPECT_NEAR(attesi[k].vx, letti[k].vx, 0.005 * sbandamento + 0.0005);
      EXPECT_NEAR(attesi[k].vy, letti[k].vy, 0.005 * sbandamento + 0.0005);
      EXPECT_NEAR(attesi[k].rot, letti[k].rot, 0.005 * rotazione + 0.0005);
    }
  }
  pulsante("ChbDefEst")->click();
  EXPECT_FALSE(nodi->isEnabled());
  EXPECT_EQ(oggi, leggiFile(tdb.paths().engineInput()));
}

}  // namespace
}  // namespace quenzartest
