/*
 * Runs the external analysis through the Command10 button of a job prepared by provaLegacy, which
 * the fixture constructor calls so every test starts from the same data. Each run writes the input
 * file and starts the engine with the arguments of argomentiAttesi. It then reads the report whole
 * into the FrmNews list and tells the outcome in one info box. Most tests script the engine's exit
 * code, report text and error text through motoreFinto. Printing and closing that list are covered
 * too.
 */
#include <QAction>

#include "InputLegacyFixture.h"
#include "app/legacy/FrmNews.h"

namespace legacytest {
namespace {

using framestest::leggiFile;

class CalcoloEsterno : public InputLegacyTest {
 protected:
  CalcoloEsterno() { provaLegacy(); }

  bool listaCaricata() { return context.windows().isLoaded<legacy::FrmNews>(); }
  legacy::FrmNews& news() { return context.windows().get<legacy::FrmNews>(); }
  Righe argomentiAttesi() {
    const std::string dati = tdb.paths().dataFolder().string();
    return {"/INP=" + dati + "/edificio.inp", "/OUT=" + dati + "/edificio.out", "/E", "/PROG=SPA"};
  }
};

// The built engine program beside the application: the report of the job
// listed whole, and printed.
TEST_F(CalcoloEsterno, TheEngineAnalysesTheJobAndItsReportIsListedAndPrinted) {
  // The built engine is copied into the program folder under the name the application runs. The
  // written input must match the golden file, and the list must hold every report line, more than
  // 100 here.
  fs::copy_file(QUENZAR_BIN, programma / "quenzar");
  dialogs.expectInfo("Calcolo eseguito");
  clicca("Command10");
  dialogs.verifyAllUsed();
  EXPECT_EQ(leggiFile(kGoldenEdificio), leggiFile(edificio()));
  QStringList attese;
  for (const std::string& r : framestest::righe(leggiFile(tdb.paths().dataFolder() / "edificio.out"))) {
    attese << QString::fromStdString(r);
  }
  ASSERT_GT(attese.size(), 100);
  EXPECT_EQ(attese, voci(news().list1()));
  EXPECT_TRUE(news().isVisible());
  EXPECT_TRUE(news().windowState() & Qt::WindowMaximized);
  // A successful run's box carries no icon.
  EXPECT_EQ(ui::Icon::None, dialogs.prompts().back().icon);

  news().findChild<QAction*>("MnuStampa")->trigger();
  // Printing sends one document whose lines are the list and whose title is the report's file
  // name.
  ASSERT_EQ(1u, stampante->documenti.size());
  EXPECT_EQ(attese, stampante->documenti[0].righe);
  EXPECT_EQ("edificio.out", stampante->documenti[0].titolo);
}

// One engine outcome: exit code, report text (none when no report is left), standard error text,
// the expected box and the expected list.
struct Esito {
  int codice;
  std::optional<std::string> report;
  std::string errore;
  QString messaggio;
  std::optional<QStringList> lista;  // none: the report window is not loaded
};

TEST_F(CalcoloEsterno, EachEndOfTheEngineHasItsAnswer) {
  // With a report, exit 0 says the run is done, and any other code says it was interrupted, with
  // the error text appended minus its newline. Without a report the run is not done: the box names
  // the error text or, when that is empty, an abnormal end, whatever the code. Report lines lose
  // their \r\n and keep blank lines, and an empty report still loads an empty list.
  const Esito casi[] = {
      {0, "RISULTATI\n\n  fine\r\n", "", "Calcolo eseguito", QStringList{"RISULTATI", "", "  fine"}},
      {1, "DATI\n", "Errore durante l'esecuzione del calcolo: matrice singolare.\n",
       "Calcolo interrotto: Errore durante l'esecuzione del calcolo: matrice singolare.", QStringList{"DATI"}},
      {2, "", "Errore nei dati.\n", "Calcolo interrotto: Errore nei dati.", QStringList{}},
      {3, std::nullopt, "", "Calcolo non eseguito: il programma di calcolo è terminato in modo anomalo.", std::nullopt},
      {1, std::nullopt, "File di input non trovato.\n", "Calcolo non eseguito: File di input non trovato.",
       std::nullopt},
      {0, std::nullopt, "", "Calcolo non eseguito: il programma di calcolo è terminato in modo anomalo.",
       std::nullopt},
  };
  for (const Esito& caso : casi) {
    SCOPED_TRACE(caso.messaggio.toStdString());
    // Each case starts with the window unloaded and a stale report in place, so a list showing
    // "vecchio report" would mean the old file was read.
    context.windows().unload<legacy::FrmNews>();
    std::ofstream(tdb.paths().dataFolder() / "edificio.out") << "vecchio report\n";
    motoreFinto(caso.codice, caso.report, caso.errore);
    dialogs.expectInfo(caso.messaggio);
    clicca("Command10");
    dialogs.verifyAllUsed();
    // Only exit 0 with a report gives no icon; every other outcome warns.
    EXPECT_EQ(caso.codice == 0 && caso.report ? ui::Icon::None : ui::Icon::Warning, dialogs.prompts().back().icon);
    EXPECT_EQ(argomentiAttesi(), argomentiMotore());
    ASSERT_EQ(caso.lista.has_value(), listaCaricata());
    if (caso.lista) {
      EXPECT_EQ(*caso.lista, voci(news().list1()));
    }
  }
}

TEST_F(CalcoloEsterno, AReportThatIsAFifoIsNamedWithoutWaiting) {
  motoreCheLasciaUnaCoda();
  const fs::path report = tdb.paths().dataFolder() / "edificio.out";
  dialogs.expectInfo("Calcolo non eseguito: impossibile leggere il file " + QString::fromStdString(report.string()) +
                     ": non è un file regolare.");
  clicca("Command10");
  dialogs.verifyAllUsed();
  // The run returns instead of blocking on the FIFO, and the FIFO is left in place.
  EXPECT_TRUE(fs::is_fifo(report));
  EXPECT_FALSE(listaCaricata());
}

// An earlier report that cannot be removed (a folder there) stops the run
// before it starts, the box naming it and why.
TEST_F(CalcoloEsterno, AReportThatCannotBeRemovedIsNamed) {
  const fs::path report = tdb.paths().dataFolder() / "edificio.out";
  fs::create_directory(report);
  motoreFinto(0, "RISULTATI\n");
  dialogs.expectInfo("Impossibile avviare il programma di calcolo " + motore() + ": " +
                     QString::fromStdString(report.string()) + ": è una cartella");
  clicca("Command10");
  dialogs.verifyAllUsed();
  // The engine is never started.
  EXPECT_EQ(std::nullopt, argomentiMotore());
  EXPECT_FALSE(listaCaricata());
}

TEST_F(CalcoloEsterno, ASecondRunReplacesTheList) {
  for (const char* report : {"primo\nsecondo\n", "terzo\n"}) {
    motoreFinto(0, report);
    dialogs.expectInfo("Calcolo eseguito");
    clicca("Command10");
  }
  // The second report's lines replace the first report's instead of being appended.
  EXPECT_EQ(QStringList{"terzo"}, voci(news().list1()));
}

TEST_F(CalcoloEsterno, NoEngineProgramIsSaid) {
  ASSERT_NO_FATAL_FAILURE(expectMotoreMancante());
  clicca("Command10");
  dialogs.verifyAllUsed();
  EXPECT_FALSE(listaCaricata());
}

// An input refused while writing stops before the engine starts, and the box uses the error title.
TEST_F(CalcoloEsterno, ARefusedInputRunsNothing) {
  motoreFinto(0, "report\n");
  db().exec("DELETE FROM Sezioni");
  dialogs.expectInfo("Impossibile scrivere il file dati: catalogo delle sezioni vuoto o incompleto.",
                     framestest::kTitoloErrore);
  clicca("Command10");
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::nullopt, argomentiMotore());
  EXPECT_FALSE(listaCaricata());
}

// An empty list prints nothing and shows no box. A failed print warns, while a print saved as PDF
// only informs. Both attempts are recorded as documents, hence 2, and MnuChiudi unloads the
// window.
TEST_F(CalcoloEsterno, PrintingAnEmptyListPrintsNothingAndAFailureOrAPdfIsTold) {
  legacy::FrmNews& finestra = news();
  finestra.stampaElenco();
  EXPECT_TRUE(stampante->documenti.empty());

  finestra.list1()->addItems({"a", "b"});
  stampante->esito = ui::EsitoStampa::fallita("la stampante Ufficio non ha accettato il documento");
  dialogs.expectInfo(
      "Stampa non riuscita: la lista non è stata stampata (la stampante Ufficio non ha accettato il documento).");
  finestra.stampaElenco();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  stampante->esito = ui::EsitoStampa::pdf("/tmp/edificio.pdf");
  dialogs.expectInfo("Nessuna stampante disponibile: la lista è stata salvata in /tmp/edificio.pdf.");
  finestra.stampaElenco();
  dialogs.verifyAllUsed();
  EXPECT_EQ(2u, stampante->documenti.size());

  finestra.findChild<QAction*>("MnuChiudi")->trigger();
  EXPECT_FALSE(listaCaricata());
}

}  // namespace
}  // namespace legacytest
