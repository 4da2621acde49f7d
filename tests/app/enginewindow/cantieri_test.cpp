// What one job's work leaves in the windows is nothing of the next job's: its
// analysis is the one a fresh start of the program makes of it.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "QuenzarFixture.h"
#include "app/application/GestCantiere.h"
#include "app/db/NumberText.h"
#include "app/editors/CoordPil.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/SelPil.h"
#include "app/frames/frmTelaio.h"
#include "support/qt/Controlli.h"

namespace {

using quenzartest::SceltaProgramma;

const QString kCliccare = QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY");

// The same two jobs in every database, written in the same order (the same
// keys): the job worked on first, and the one opened after it, whose column
// numbers the first's overlap.
struct Cantieri {
  std::int64_t a = 0;
  std::int64_t b = 0;
};

// What the wizard leaves out and the analysis needs: the modulus, each storey's area, centre and weight.
void completa(db::Database& db, std::int64_t job) {
  db.exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
  db.exec("UPDATE Piano SET Area = 32, Xm = 5, Ym = 3, WiPiano = 1000 WHERE NumCantiere = ?1", {job});
}

Cantieri scriviCantieri(db::Database& db) {
  const Cantieri c{testsupport::JobBuilder(db).name("Alfa").storeys(3).grid(3, 3).build(),
                   testsupport::JobBuilder(db).name("Beta").storeys(2).grid(3, 2).build()};
  completa(db, c.a);
  completa(db, c.b);
  return c;
}

// Every row of a job in the tables that hold its data, in key order.
std::vector<std::vector<db::Value>> righeDi(db::Database& db, std::int64_t job) {
  const db::LiteralSql tabelle[] = {"SELECT * FROM Cantiere WHERE NumCantiere = ?1 ORDER BY rowid",
                                    "SELECT * FROM Piano WHERE NumCantiere = ?1 ORDER BY rowid",
                                    "SELECT * FROM Pilastro WHERE NumCantiere = ?1 ORDER BY rowid",
                                    "SELECT * FROM Trave WHERE NumCantiere = ?1 ORDER BY rowid",
                                    "SELECT * FROM Telaio WHERE NumCantiere = ?1 ORDER BY rowid",
                                    "SELECT * FROM Campata_Telaio WHERE NumCantiere = ?1 ORDER BY rowid"};
  std::vector<std::vector<db::Value>> righe;
  for (const db::LiteralSql& sql : tabelle) {
    for (std::vector<db::Value>& riga : db.query(sql, {job})) righe.push_back(std::move(riga));
  }
  return righe;
}

// The engine input and its report, the report's date and time masked.
struct Analisi {
  std::string input;
  std::string report;
};

// One run of the program: a data folder with both jobs, a program folder, no
// command line, scripted dialogs and the windows wired as the application wires them.
class Sessione {
 public:
  Sessione() {
    application::collegaFinestre(context);
    context.setProgramFolder(programma.percorso().string());
    context.setArgomenti({});
    context.setViewer(std::make_unique<testsupport::VisoreRegistrato>());
  }

  db::Database& db() { return tdb.db(); }
  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }
  enginewindow::FormQuenzar& quenzar() { return context.windows().get<enginewindow::FormQuenzar>(); }
  frames::frmTelaio& telai() { return context.windows().get<frames::frmTelaio>(); }
  void menu(const char* name) { centro().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

  // From the job list, as the user opens a job.
  void apri(std::int64_t job) {
    application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
    lista.aggiornaArchivio();
    ASSERT_TRUE(lista.archive().gotoKey(job));
    lista.apriCantiere();
    ASSERT_EQ(job, context.openJobId());
  }
  // F6 on the open job; when its input is written, "Esegui calcolo" with the
  // program choice's OK.
  void f6EdEsegui() {
    menu("MnuRisult");
    const bool scritto = testsupport::control(quenzar(), "PannelloOpzioni")->isVisible() &&
                         testsupport::control<QAbstractButton>(quenzar(), "CmbEseguiCalcolo")->isEnabled();
    if (!scritto) return;
    SceltaProgramma scelta;
    scelta.risposte = {"CmbOK"};
    testsupport::click(quenzar(), "CmbEseguiCalcolo");
  }
  // The engine input and the report of the last run, the report's date, time
  // and data folder masked.
  Analisi analisi() {
    std::string report = testsupport::leggiFile(tdb.paths().engineReport());
    static const std::regex data(R"(\d\d/\d\d/\d{4})");
    static const std::regex ora(R"(\d\d:\d\d)");
    report = std::regex_replace(std::regex_replace(report, data, "##/##/####"), ora, "##:##");
    const std::string cartella = tdb.paths().engineInput().parent_path().string();
    for (std::size_t at = report.find(cartella); at != std::string::npos; at = report.find(cartella, at)) {
      report.replace(at, cartella.size(), "<cartella>");
    }
    return {testsupport::leggiFile(tdb.paths().engineInput()), report};
  }
  // Column label k of the plan clicked.
  void clicPilastro(std::size_t k) {
    const std::vector<int> etichette = centro().areaDisegno().etichettePilastri();
    ASSERT_LT(k, etichette.size());
    centro().popup().infoPilastroPianta(etichette[k]);
  }

  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  testsupport::CartellaProva programma;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  const Cantieri cantieri = scriviCantieri(tdb.db());
};

// "" when both texts are equal; otherwise the first line that differs, as expected and as obtained.
std::string primaDifferenza(const std::string& atteso, const std::string& ottenuto) {
  if (atteso == ottenuto) return "";
  std::size_t inizio = 0;
  while (inizio < atteso.size() && inizio < ottenuto.size() && atteso[inizio] == ottenuto[inizio]) ++inizio;
  const std::size_t aCapo = inizio == 0 ? std::string::npos : atteso.rfind('\n', inizio - 1);
  inizio = aCapo == std::string::npos ? 0 : aCapo + 1;
  const auto riga = [inizio](const std::string& t) { return t.substr(inizio, t.find('\n', inizio) - inizio); };
  return "expected \"" + riga(atteso) + "\", got \"" + riga(ottenuto) + "\"";
}

// What the user does in the first job, then what a window left open does once
// the second is open; the windows holding values typed in the first that the
// opening of the second asks about (each answered No: dropped).
struct Passi {
  const char* nome;
  std::function<void(Sessione&)> inA;
  std::function<void(Sessione&)> dopo;
  std::vector<QString> domande = {};  // what it leaves typed is asked about before another job opens
  bool f6 = false;  // F6 asks first about what is typed in the windows
};

// The questions about the values typed in the first job's windows.
const QString kSalvarePiani = ui::domandaSalvare("Gestione piani", "Alfa");
const QString kSalvareCoordinate = ui::domandaSalvare("Modifica Coord. Pilastro N. 2", "Alfa");
const QString kSalvareTelai = ui::domandaSalvare("Gestione telai", "Alfa");

void coefficienti(Sessione& s, const char* S) {
  s.menu("MnuPiani");
  QLineEdit* box = s.context.windows().get<editors::FrmPiano>().findChild<QComboBox*>("Combo1")->lineEdit();
  box->selectAll();
  if (*S == '\0') {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(box, S);
  }
  s.dialogs.expectYesNoCancel(kSalvarePiani, ui::Answer::Yes);
  s.context.windows().get<editors::FrmPiano>().close();
}

const std::vector<Passi>& passi() {
  static const std::vector<Passi> tabella = {
      {"S typed, the floor window closed, F6 and the run",
       [](Sessione& s) {
         coefficienti(s, "9");
         s.f6EdEsegui();
       },
       {},
       {},
       true},
      {"S emptied, the floor window closed, F6 lists it",
       [](Sessione& s) {
         coefficienti(s, "");
         s.menu("MnuRisult");
         ASSERT_GT(s.quenzar().grid1().rows(), 1);
       },
       {},
       {},
       true},
      {"a column in the deletion list, \"Elimina Pilastro\" after",
       [](Sessione& s) {
         s.dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
         s.menu("mnuCacellaPilastri");
         s.clicPilastro(1);
         testsupport::control<QListWidget>(s.context.windows().get<editors::SelPil>(), "List1")->setCurrentRow(0);
       },
       [](Sessione& s) { testsupport::click(s.context.windows().get<editors::SelPil>(), "SSCommand1"); }},
      {"a column picked and moved in the coordinates editor, Enter after",
       [](Sessione& s) {
         s.dialogs.expectInfo(kCliccare);
         s.menu("mnuModifCoordPil");
         s.clicPilastro(1);
         QLineEdit* barX = s.context.windows().get<editors::CoordPil>().findChild<QLineEdit*>("Text1");
         QTest::keyClick(barX, Qt::Key_Right);
       },
       [](Sessione& s) {
         s.dialogs.expectInfo(kCliccare);
         QTest::keyClick(s.context.windows().get<editors::CoordPil>().findChild<QLineEdit*>("Text1"), Qt::Key_Return);
       },
       {kSalvareCoordinate}},
      {"loads saved and typed in the frames window, a save after",
       [](Sessione& s) {
         s.menu("MnuTelai");
         s.telai().grid1().setText(1, 2, "9");
         s.telai().salvaCarichiTravi();
         s.telai().grid1().setText(2, 2, "7");
       },
       [](Sessione& s) { s.telai().salvaCarichiTravi(); },
       {kSalvareTelai}},
      {"a pre-check with missing data, the run after",
       [](Sessione& s) {
         s.db().exec("UPDATE Piano SET Area = NULL WHERE NumCantiere = ?1 AND NumPiano = 2", {s.cantieri.a});
         s.menu("MnuRisult");
         ASSERT_GT(s.quenzar().grid1().rows(), 1);
       },
       [](Sessione& s) {
         EXPECT_EQ(1, s.quenzar().grid1().rows());
         EXPECT_FALSE(testsupport::control<QAbstractButton>(s.quenzar(), "CmbEseguiCalcolo")->isEnabled());
       },
       {},
       true},
      {"an analysis, its input run again after",
       [](Sessione& s) { s.f6EdEsegui(); },
       [](Sessione& s) {
         s.dialogs.expectInfo(
             QStringLiteral("Il file di input è stato scritto per il cantiere Alfa, che non è il cantiere aperto: "
                            "eseguire la verifica (F6) del cantiere aperto prima del calcolo."),
             QStringLiteral("Quenzar"));
         s.quenzar().avviaCalcolo();
       },
       {},
       true},
  };
  return tabella;
}

TEST(Cantieri, TheNextJobsAnalysisIsTheOneOfAFreshStart) {
  Analisi atteso;
  {
    Sessione nuova;
    nuova.apri(nuova.cantieri.b);
    nuova.f6EdEsegui();
    atteso = nuova.analisi();
    nuova.dialogs.verifyAllUsed();
    ASSERT_TRUE(nuova.dialogs.prompts().empty());
  }
  ASSERT_FALSE(atteso.input.empty());
  ASSERT_FALSE(atteso.report.empty());

  // Each sequence alone, then all of them one after the other.
  std::vector<Passi> casi = passi();
  casi.push_back({"all of them",
                  [](Sessione& s) {
                    // What the steps before left typed is asked about by F6 and dropped there, the
                    // windows asking in the order they were loaded: the frames window (by the first F6)
                    // before the coordinates editor.
                    std::vector<QString> daChiedere;
                    for (const Passi& p : passi()) {
                      if (p.f6) {
                        for (const QString& d : {kSalvareTelai, kSalvareCoordinate}) {
                          if (std::erase(daChiedere, d) > 0) s.dialogs.expectYesNoCancel(d, ui::Answer::No);
                        }
                      }
                      p.inA(s);
                      daChiedere.insert(daChiedere.end(), p.domande.begin(), p.domande.end());
                    }
                  },
                  [](Sessione& s) {
                    for (const Passi& p : passi()) {
                      if (p.dopo) p.dopo(s);
                    }
                  },
                  {}});
  for (const Passi& p : casi) {
    SCOPED_TRACE(p.nome);
    Sessione s;
    const auto righeB = righeDi(s.db(), s.cantieri.b);
    s.apri(s.cantieri.a);
    p.inA(s);
    for (const QString& d : p.domande) s.dialogs.expectYesNoCancel(d, ui::Answer::No);
    s.apri(s.cantieri.b);
    if (p.dopo) p.dopo(s);
    s.dialogs.verifyAllUsed();
    EXPECT_EQ(righeB, righeDi(s.db(), s.cantieri.b)) << "a row of the second job changed before its own edits";

    s.f6EdEsegui();
    const Analisi ottenuta = s.analisi();
    EXPECT_EQ("", primaDifferenza(atteso.input, ottenuta.input)) << "the engine input";
    EXPECT_EQ("", primaDifferenza(atteso.report, ottenuta.report)) << "the report";
  }
}

// The coefficients typed for a job are stored with it: opened again after
// another job, it gives the same engine input and the same report.
TEST(Cantieri, AJobOpenedAgainAfterAnotherKeepsItsCoefficientsAndItsReport) {
  Sessione s;
  s.apri(s.cantieri.a);
  coefficienti(s, "9");  // the floor window closed stores S with Alfa
  s.f6EdEsegui();
  const Analisi prima = s.analisi();
  ASSERT_FALSE(prima.report.empty());

  s.apri(s.cantieri.b);
  EXPECT_EQ(job::Coefficients{}, s.context.coefficients());  // Beta has none stored
  s.apri(s.cantieri.a);
  EXPECT_EQ(9.0, (*s.context.coefficients())[job::Coefficient::S]);
  s.f6EdEsegui();
  const Analisi dopo = s.analisi();
  EXPECT_EQ("", primaDifferenza(prima.input, dopo.input)) << "the engine input";
  EXPECT_EQ("", primaDifferenza(prima.report, dopo.report)) << "the report";
  s.dialogs.verifyAllUsed();
}

class FinestraQuenzar : public quenzartest::QuenzarTest {
 protected:
  bool eseguibile() { return pulsante("CmbEseguiCalcolo")->isEnabled(); }
};

// A name another program stored with a NUL, a line end and a right-to-left
// override: the caption and the boxes naming the job show each replaced.
TEST_F(FinestraQuenzar, AStrangeNameIsShownReplaced) {
  const std::int64_t prova = lavoroCompleto();
  db().exec("UPDATE Cantiere SET Nome = ? WHERE NumCantiere = ?", {std::string("Scu\0ola\n\u202Emedia", 16), prova});
  consegna();
  EXPECT_EQ(QStringLiteral("Quenzar - CANTIERE: SCU\uFFFDOLA\uFFFD\uFFFDMEDIA"), quenzar().windowTitle());
  dialogs.expectInfo(QStringLiteral("Il calcolo del file di input del cantiere Scu\uFFFDola\uFFFD\uFFFDmedia non è "
                                    "ancora stato eseguito: non c'è ancora un file di output."),
                     QStringLiteral("Errore nella visualizazione"));
  pulsante("CmbMostraOutput")->click();
  dialogs.verifyAllUsed();
}

// The input is the job's it was written for: the caption names that job, a
// pre-check that finds data missing leaves it unrun, another job's opening
// makes it another's, and "Mostra Output" takes no earlier run's report for its own.
TEST_F(FinestraQuenzar, TheInputBelongsToTheJobItWasWrittenFor) {
  const std::int64_t prova = lavoroCompleto();
  consegna();
  EXPECT_EQ("Quenzar - CANTIERE: PROVA", quenzar().windowTitle());
  EXPECT_TRUE(eseguibile());
  testsupport::scriviTesto(tdb.paths().engineReport(), "il calcolo di un altro input\n");
  dialogs.expectInfo(QStringLiteral("Il calcolo del file di input del cantiere Prova non è ancora stato eseguito: non "
                                    "c'è ancora un file di output."),
                     QStringLiteral("Errore nella visualizazione"));
  pulsante("CmbMostraOutput")->click();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(visore->avvii.empty());

  db().exec("UPDATE Piano SET WiPiano = NULL WHERE NumCantiere = ?1 AND NumPiano = 1", {prova});
  quenzar().preVerifica();
  EXPECT_EQ(QStringList({"Wi Piano omesso|1|Wi_Piano"}), righe());
  EXPECT_FALSE(eseguibile());
  completa(db(), prova);
  quenzar().preVerifica();
  EXPECT_TRUE(eseguibile());

  const std::int64_t altro = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  EXPECT_EQ("Quenzar - CANTIERE: PROVA", quenzar().windowTitle());
  EXPECT_FALSE(eseguibile());
  registraCalcolo();
  dialogs.expectInfo(QStringLiteral("Il file di input è stato scritto per il cantiere Prova, che non è il cantiere "
                                    "aperto: eseguire la verifica (F6) del cantiere aperto prima del calcolo."),
                     QStringLiteral("Quenzar"));
  quenzar().avviaCalcolo();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(corse.empty());

  quenzar().preVerifica();
  EXPECT_FALSE(righe().isEmpty());
  EXPECT_FALSE(eseguibile());
  completa(db(), altro);
  quenzar().preVerifica();
  EXPECT_EQ("Quenzar - CANTIERE: ALTRO", quenzar().windowTitle());
  ASSERT_TRUE(eseguibile());
  eseguiConOK();
  EXPECT_EQ(1u, corse.size());
  pulsante("CmbMostraOutput")->click();
  ASSERT_EQ(1u, visore->avvii.size());
  EXPECT_EQ(tdb.paths().engineReport(), visore->avvii[0]);
}

// After a run of one job, a pre-check of another that finds data missing
// makes the window the other's: the caption names it, the report's frames of
// the first job are gone from "Telai della relazione", and the line under the
// options names it too.
TEST_F(FinestraQuenzar, AFailedCheckOfAnotherJobShowsThatJobAlone) {
  pronto();
  eseguiConOK();
  quenzar().showWindow();
  auto* telai = control<QListWidget>("LstTelai");
  ASSERT_GT(telai->count(), 0);
  const std::int64_t altro = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  EXPECT_EQ("Quenzar - CANTIERE: PROVA", quenzar().windowTitle());  // no check yet: the input is Prova's

  quenzar().preVerifica();
  EXPECT_FALSE(righe().isEmpty());
  EXPECT_EQ("Quenzar - CANTIERE: ALTRO", quenzar().windowTitle());
  EXPECT_EQ(0, telai->count());
  EXPECT_TRUE(control<QLabel>("LblEsito")->text().startsWith("La verifica dei dati del cantiere Altro ha trovato"));
  EXPECT_TRUE(quenzar().isVisible());
}

// Another job opened after a failed pre-check leaves nothing of the job
// checked in sight: its rows go, and with them the caption naming it and the
// line pointing at them; the caption names the job of an input written, or
// none, and the run waits for the open job's pre-check.
TEST_F(FinestraQuenzar, AJobOpenedAfterAFailedCheckShowsNothingOfTheJobChecked) {
  const std::int64_t primo = testsupport::JobBuilder(db()).name("Primo").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{primo, "Primo", "200"});
  quenzar().preVerifica();
  ASSERT_FALSE(righe().isEmpty());
  ASSERT_EQ("Quenzar - CANTIERE: PRIMO", quenzar().windowTitle());
  const std::int64_t secondo = testsupport::JobBuilder(db()).name("Secondo").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{secondo, "Secondo", "200"});
  EXPECT_TRUE(righe().isEmpty());
  EXPECT_EQ("Quenzar", quenzar().windowTitle());
  EXPECT_EQ("Eseguire la verifica (F6) del cantiere aperto prima del calcolo.", control<QLabel>("LblEsito")->text());
  EXPECT_FALSE(eseguibile());

  // An input written for one job, a failed check of another, a third opened:
  // the caption names the job of the input, as the line does.
  pronto();
  eseguiConOK();
  auto* telai = control<QListWidget>("LstTelai");
  const int telaiProva = telai->count();
  ASSERT_GT(telaiProva, 0);
  context.setOpenJob(context::OpenJob{primo, "Primo", "200"});
  quenzar().preVerifica();
  ASSERT_EQ("Quenzar - CANTIERE: PRIMO", quenzar().windowTitle());
  ASSERT_EQ(0, telai->count());
  context.setOpenJob(context::OpenJob{secondo, "Secondo", "200"});
  EXPECT_EQ("Quenzar - CANTIERE: PROVA", quenzar().windowTitle());
  EXPECT_EQ(telaiProva, telai->count());  // the frames of the report there, as the caption's job numbers them
  EXPECT_TRUE(control<QLabel>("LblEsito")->text().startsWith(
      "Il file di input è stato scritto per il cantiere Prova, non per il cantiere aperto"));
  EXPECT_FALSE(eseguibile());
}

// The line under the options and the buttons follow the open job and the last
// pre-check: another job's opening says why "Esegui calcolo" is greyed and
// offers none of the other job's files; a pre-check that finds data missing
// says so instead of the last run's end; a complete one enables the run again.
TEST_F(FinestraQuenzar, TheLineAndTheButtonsFollowTheOpenJobAndTheLastCheck) {
  pronto();
  eseguiConOK();
  const QString linea = control<QLabel>("LblEsito")->text();
  EXPECT_TRUE(linea.startsWith("Calcolo terminato alle ")) << linea.toStdString();
  EXPECT_TRUE(pulsantiAttivi());

  const std::int64_t altro = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  EXPECT_EQ(
      "Il file di input è stato scritto per il cantiere Prova, non per il cantiere aperto: eseguire la verifica "
      "(F6) del cantiere aperto prima del calcolo.",
      control<QLabel>("LblEsito")->text());
  EXPECT_TRUE(pulsantiDisattivi());

  quenzar().preVerifica();
  ASSERT_EQ(5, righe().size());  // the modulus, and the area, Xm, Ym and weight of its storey
  EXPECT_EQ(
      "La verifica dei dati del cantiere Altro ha trovato 5 dati mancanti o non validi, elencati sopra: "
      "completarli, poi eseguire di nuovo la verifica (F6) prima del calcolo.",
      control<QLabel>("LblEsito")->text());
  EXPECT_TRUE(pulsantiDisattivi());  // Prova's report is not Altro's

  completa(db(), altro);
  quenzar().preVerifica();
  EXPECT_TRUE(control<QLabel>("LblEsito")->text().startsWith("File di input "));
  EXPECT_TRUE(pulsantiAttivi());

  // The same job opened again: its input is written anew before a run.
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  EXPECT_EQ(
      "Il cantiere Altro è stato aperto di nuovo: eseguire la verifica (F6) per scriverne l'input com'è ora "
      "prima del calcolo.",
      control<QLabel>("LblEsito")->text());
  EXPECT_FALSE(eseguibile());
  EXPECT_TRUE(pulsante("CmbMostraOutput")->isEnabled());
}

// The same job opened again is read again (what was typed since the write
// may have been stored with it): the input written at its earlier opening is
// not run until a new F6.
TEST_F(FinestraQuenzar, AJobOpenedAgainRunsNoInputOfItsEarlierOpening) {
  const std::int64_t prova = lavoroCompleto();
  consegna();
  ASSERT_TRUE(eseguibile());
  job::Coefficients nove;
  nove[job::Coefficient::S] = 9;
  job::saveCoefficients(db(), prova, nove, job::readCoefficients(db(), prova));
  context.setOpenJob(context::OpenJob{prova, "Prova", "200"});
  ASSERT_EQ(9.0, (*context.coefficients())[job::Coefficient::S]);
  EXPECT_FALSE(eseguibile());
  consegna();
  EXPECT_TRUE(eseguibile());
}

// After F6 the floor window, shown or loaded hidden, shows the forces it stored.
TEST_F(FinestraQuenzar, AfterF6TheFloorWindowShowsTheStoredForces) {
  for (const bool mostrata : {true, false}) {
    SCOPED_TRACE(mostrata ? "shown" : "hidden");
    const std::int64_t job = lavoroCompleto();
    editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
    ASSERT_TRUE(piani.mostraPerPiano(job, 2));
    if (!mostrata) piani.hide();
    consegna();
    QCoreApplication::processEvents();  // the stored forces told to the windows
    const db::Value fx =
        db().queryValue("SELECT FxSchemaCaricoCond1 FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 2", {job});
    ASSERT_NE(db::Value(0.0), fx);
    EXPECT_EQ(db::Value(std::int64_t(2)), piani.cursorePiani().value("NumPiano"));
    EXPECT_EQ(QString::fromStdString(db::boxText(fx)), piani.findChild<QLineEdit*>("Text7")->text());
    context.windows().unload<editors::FrmPiano>();
  }
}

}  // namespace
