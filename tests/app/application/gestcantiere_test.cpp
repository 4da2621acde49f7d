#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "app/db/NumberText.h"
#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/formAbout.h"
#include "app/structure/Centro.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/wizard/NewStrutt.h"
#include "support/FifoTenuta.h"
#include "support/db/AltroProgramma.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Controlli.h"
#include "support/qt/Fotografia.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/TastiGriglia.h"

namespace {

using modeltest::kNessunCantiere;
using modeltest::scritturaFallita;
using structure::Centro;

const QString kVoleteUscire = QStringLiteral("Volete uscire ? ");
const QString kSicuro = QStringLiteral("Sicuro di eliminare il cantiere ?");

class GestCantiereTest : public modeltest::ModelTest {
 protected:
  QTableView* grid() { return control<QTableView>(lista(), "DBGrid1"); }
  QLineEdit* search() { return control<QLineEdit>(lista(), "Text3"); }
  QString hint() { return control<QLabel>(lista(), "SSPanel1")->text(); }

  // The names the grid shows, top to bottom.
  QStringList listed() {
    QStringList names;
    const QAbstractItemModel* m = grid()->model();
    for (int row = 0; row < m->rowCount(); ++row) names << m->index(row, 1).data().toString();
    return names;
  }
  void rename(int row, const QString& name) {
    QAbstractItemModel* m = grid()->model();
    ASSERT_TRUE(m->setData(m->index(row, 1), name, Qt::EditRole));
  }
  std::string storedName(std::int64_t job) {
    return std::get<std::string>(stored("Cantiere", "NumCantiere", job, "Nome"));
  }
  QAction* fineSessioneItem() {
    QMenu* utilita = lista().menuBar()->actions().at(0)->menu();
    return utilita->actions().at(utilita->actions().size() - 1);
  }

  // The application's event loop around `act`, as main() runs it; true when
  // the program ended, false when the loop still ran a moment after `act`.
  static bool programEnds(const std::function<void()>& act) {
    constexpr int kStillRunning = 42;
    QApplication::setQuitOnLastWindowClosed(false);  // as main() sets it
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    QTimer::singleShot(0, &guard, act);
    guard.start(300);
    return QApplication::exec() == 0;
  }
};

TEST_F(GestCantiereTest, LoadsCentredWithOnlyTheNamesInNameOrder) {
  const std::int64_t asilo = job("asilo");
  job("Scuola");
  job("Palestra");
  application::GestCantiere& window = lista();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(QSize(607, 509), window.size());
  EXPECT_EQ(QString(), window.windowTitle());

  EXPECT_EQ(QStringList({"asilo", "Palestra", "Scuola"}), listed());
  EXPECT_EQ(asilo, window.currentJobId());
  EXPECT_EQ("asilo", window.currentJobName());
  EXPECT_EQ("200", db::boxText(window.archive().value("Scala")));

  QTableView* view = grid();
  for (int column : {0, 2, 3}) EXPECT_TRUE(view->isColumnHidden(column)) << column;
  EXPECT_FALSE(view->isColumnHidden(1));
  EXPECT_EQ(287, view->columnWidth(1));
  EXPECT_EQ("Nome", view->model()->headerData(1, Qt::Horizontal).toString());
  EXPECT_EQ("LISTA CANTIERI", control<QLabel>(window, "DBGrid1Caption")->text());

  // Re-applied when the current cell changes, whatever the user did to the columns.
  view->setColumnWidth(1, 40);
  view->setColumnHidden(2, false);
  view->setCurrentIndex(view->model()->index(1, 1));
  EXPECT_EQ(287, view->columnWidth(1));
  EXPECT_TRUE(view->isColumnHidden(2));

  const std::pair<const char*, QRect> places[] = {
      {"Text3", QRect(336, 136, 89, 19)},       {"SSCommand5", QRect(224, 128, 25, 25)},
      {"SSCommand3", QRect(248, 128, 25, 25)},  {"SSCommand4", QRect(272, 128, 25, 25)},
      {"SSCommand2", QRect(296, 128, 25, 25)},  {"SSCommand1", QRect(504, 440, 89, 33)},
      {"SSCommand10", QRect(8, 440, 89, 33)},   {"SSCommand7", QRect(552, 48, 41, 41)},
      {"SSCommand8", QRect(552, 8, 41, 40)},
  };
  for (const auto& [name, place] : places) EXPECT_EQ(place, control(window, name)->geometry()) << name;
  // The hint panel: taller than designed when a hint needs a second line.
  const QRect panel = control(window, "SSPanel1")->geometry();
  EXPECT_EQ(QRect(224, 400, 329, 17), QRect(panel.topLeft(), QSize(panel.width(), 17)));
  EXPECT_GE(panel.height(), 17);
  EXPECT_EQ("&Progetto", control<QAbstractButton>(window, "SSCommand1")->text());
  EXPECT_EQ("F&ine Sessione", control<QAbstractButton>(window, "SSCommand10")->text());
}

TEST_F(GestCantiereTest, SearchListsTheNamesBeginningWithTheTextAndTheFirstIsCurrent) {
  for (const char* name : {"Scuola", "Scala B", "asilo nido", "Asilo 2", "12 Via Roma"}) job(name);
  const struct {
    const char* text;
    QStringList names;
  } cases[] = {
      {"sc", {"Scala B", "Scuola"}},
      {"", {"12 Via Roma", "Asilo 2", "asilo nido", "Scala B", "Scuola"}},
      {"S?u", {"Scuola"}},
      {"#", {"12 Via Roma"}},
      {"[a-b]", {"Asilo 2", "asilo nido"}},
      {"[!as]", {"12 Via Roma"}},
      {"*nido", {"asilo nido"}},
      {"[a", {}},
      {"Scuolaa", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    search()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(c.names, listed());
    EXPECT_EQ(c.names.value(0).toStdString(), lista().currentJobName());
    EXPECT_EQ(!c.names.isEmpty(), lista().currentJobId().has_value());
  }

  // Reload keeps the filter and shows rows written meanwhile.
  search()->setText("sc");
  job("Scarpa");
  job("Zeta");
  click(lista(), "SSCommand2");
  EXPECT_EQ(QStringList({"Scala B", "Scarpa", "Scuola"}), listed());

  // A name emptied in the grid is stored as NULL: the empty search still lists that job, no other does.
  search()->setText("12");
  rename(0, "");
  click(lista(), "SSCommand3");
  search()->setText("");
  EXPECT_EQ(QStringList({"", "Asilo 2", "asilo nido", "Scala B", "Scarpa", "Scuola", "Zeta"}), listed());
  EXPECT_TRUE(lista().currentJobId().has_value());
  search()->setText("?");
  EXPECT_FALSE(listed().contains(""));
}

TEST_F(GestCantiereTest, SearchTextsNeverReachTheSql) {
  job("Alfa");
  job("Beta");
  auto snapshot = [this] {
    return std::make_pair(db().query("SELECT NumCantiere, Nome, Scala, ModuloElast FROM Cantiere ORDER BY rowid"),
                          db().query("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
  };
  const auto before = snapshot();
  for (const char* text : {"\" or \"\"=\"", "x'; DROP TABLE Cantiere; --", "%", "_"}) {
    SCOPED_TRACE(text);
    search()->setText(QString::fromUtf8(text));
    EXPECT_EQ(QStringList(), listed());
    EXPECT_FALSE(lista().currentJobId());
  }
  EXPECT_EQ(before, snapshot());
}

TEST_F(GestCantiereTest, RenameIsStoredOnRowMoveAndOnSave) {
  const std::int64_t alfa = job("Alfa");
  const std::int64_t beta = job("Beta");
  rename(0, "Zeta");
  EXPECT_EQ("Alfa", storedName(alfa));
  lista().archive().moveNext();
  EXPECT_EQ("Zeta", storedName(alfa));

  rename(1, " beta");  // stored as typed, leading blank kept
  click(lista(), "SSCommand3");
  EXPECT_EQ(" beta", storedName(beta));

  EXPECT_EQ(QStringList({"Zeta", " beta"}), listed());  // the order stays until a reload
  click(lista(), "SSCommand2");
  EXPECT_EQ(QStringList({" beta", "Zeta"}), listed());
}

// The data folder moved while the program runs (renamed in a file manager,
// say): a save says the database moved, rather than write to the file where
// it went, and keeps the name typed; moved back, the next save stores it.
TEST_F(GestCantiereTest, ASaveAfterTheDataFolderMovedSaysSoAndWritesNothing) {
  const std::int64_t alfa = job("Alfa");
  const std::filesystem::path folder = tdb.folder();
  const std::filesystem::path moved = folder.string() + "-spostata";
  std::filesystem::rename(folder, moved);
  rename(0, "Zeta");
  dialogs.expectInfo(testsupport::digitatiConservatiCartellaSpostata(db()));
  click(lista(), "SSCommand3");
  dialogs.verifyAllUsed();
  std::filesystem::rename(moved, folder);
  EXPECT_EQ("Alfa", storedName(alfa));
  EXPECT_EQ(QStringList({"Zeta"}), listed());
  click(lista(), "SSCommand3");
  EXPECT_EQ("Zeta", storedName(alfa));
}

// A name another program stored with a NUL, a line end and a right-to-left
// override is shown with each of them replaced, in the list, in a message
// naming the job and in the structure window's caption; what is stored is
// never rewritten by what is shown: not by a cell editor opened and closed,
// nor by the save of another cell of its row.
TEST_F(GestCantiereTest, AStrangeNameIsShownReplacedAndStoredAsItWas) {
  const std::string strano("Scu\0ola\n\u202Emedia", 16);
  const QString mostrato = QStringLiteral("Scu\uFFFDola\uFFFD\uFFFDmedia");
  const std::int64_t scuola = job("Scuola");
  db().exec("UPDATE Cantiere SET Nome = ? WHERE NumCantiere = ?", {strano, scuola});
  click(lista(), "SSCommand2");
  lista().show();
  QTableView* view = grid();
  QAbstractItemModel* m = view->model();
  const QModelIndex cell = m->index(0, 1);
  EXPECT_EQ(QStringList({mostrato}), listed());
  EXPECT_EQ(QString::fromStdString(strano), cell.data(Qt::EditRole).toString());

  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  QTest::keyClick(editor, Qt::Key_Tab);  // left as it was
  QCoreApplication::processEvents();
  click(lista(), "SSCommand3");
  EXPECT_EQ(strano, storedName(scuola));

  lista().archive().setPending("Scala", "150");  // another field of the row
  click(lista(), "SSCommand3");
  EXPECT_EQ(db::Value(150.0), stored("Cantiere", "NumCantiere", scuola, "Scala"));
  EXPECT_EQ(strano, storedName(scuola));

  // Changed by another window under a typed value: the message names the job as shown.
  lista().archive().setPending("Scala", "175");
  db().exec("UPDATE Cantiere SET Scala = 300 WHERE NumCantiere = ?", {scuola});
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), ("del cantiere " + mostrato.toStdString()).c_str(), true));
  click(lista(), "SSCommand3");
  dialogs.verifyAllUsed();
  EXPECT_EQ(strano, storedName(scuola));

  click(lista(), "SSCommand1");
  EXPECT_EQ(strano, context.openJob()->name);
  EXPECT_EQ(QStringLiteral("CANTIERE: SCU\uFFFDOLA\uFFFD\uFFFDMEDIA            PIANO: 1"),
            context.windows().get<Centro>().windowTitle());
  EXPECT_EQ(strano, storedName(scuola));
}

TEST_F(GestCantiereTest, RefusedCellIsReportedWhileTheRowsOtherCellsAreStored) {
  const struct {
    int column;
    const char* typed;
    const char* caption;
    bool bySave;      // the save button, or moving to the next row
    const char* why;  // "" when the message says no more
  } cases[] = {
      {2, "1.500", "Scala", true, "\"1.500\" non è un numero: scrivere 1500 se sono migliaia, 1,5 se è un decimale"},
      {3, "30.000", "ModuloElast", false,
       "\"30.000\" non è un numero: scrivere 30000 se sono migliaia, 30 se è un decimale"},
      {1, "", "Nome", true, ""},  // 41 characters
  };
  const char* const field[] = {"NumCantiere", "Nome", "Scala", "ModuloElast"};
  const db::Value before[] = {{}, std::string("Alfa"), 200.0, 0.0};
  const db::Value after[] = {{}, std::string("Alfa 2"), 150.0, 21000.0};
  const std::int64_t alfa = job("Alfa");
  job("Beta");
  QAbstractItemModel* m = grid()->model();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    db().exec("UPDATE Cantiere SET Nome = 'Alfa', Scala = 200, ModuloElast = 0 WHERE NumCantiere = ?", {alfa});
    click(lista(), "SSCommand2");
    const QString bad = c.column == 1 ? QString(41, QChar('n')) : QString::fromUtf8(c.typed);
    const std::pair<int, QString> typed[] = {{1, "Alfa 2"}, {2, "150"}, {3, "21000"}, {c.column, bad}};
    // Scala and ModuloElast have no cell that shows: their values come pending as another window leaves them.
    for (const auto& [column, text] : typed) lista().archive().setPending(column, text.toStdString());
    const QString caption = QString::fromUtf8(c.caption);
    dialogs.expectInfo(*c.why ? modeltest::refused(caption, QString::fromUtf8(c.why)) : modeltest::refused(caption));
    if (c.bySave) {
      click(lista(), "SSCommand3");
    } else {
      lista().archive().moveNext();
    }
    dialogs.verifyAllUsed();
    for (int column : {1, 2, 3}) {
      const db::Value& want = column == c.column ? before[column] : after[column];
      EXPECT_EQ(want, stored("Cantiere", "NumCantiere", alfa, field[column])) << field[column];
    }
    if (!c.bySave) {  // left, its row shows what is stored
      EXPECT_EQ(QString::fromStdString(db::boxText(before[c.column])), m->index(0, c.column).data().toString());
    }
  }
}

// The list's keys reach the name alone: the job's number and its hidden
// fields are neither reached nor typed.
TEST_F(GestCantiereTest, TheListsKeysReachAndTypeOnlyTheName) {
  job("Alfa");
  job("Beta");
  click(lista(), "SSCommand2");
  lista().show();
  const auto prima = db().query("SELECT * FROM Cantiere ORDER BY NumCantiere");
  const testsupport::GiroConITasti giro = testsupport::giraConITasti(*grid());
  EXPECT_EQ((std::set<int>{1}), giro.colonne());
  EXPECT_EQ((std::set<int>{1}), giro.colonneScritte);
  EXPECT_FALSE(lista().archive().hasPending());
  EXPECT_EQ(prima, db().query("SELECT * FROM Cantiere ORDER BY NumCantiere"));
}

TEST_F(GestCantiereTest, NameEditorTakesFortyCharactersAndEnterOpensTheJob) {
  const std::int64_t alfa = job("Alfa");
  lista().show();
  QTableView* view = grid();
  const QModelIndex cell = view->model()->index(0, 1);
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  editor->selectAll();
  QTest::keyClicks(editor, QString(41, QChar('n')));
  EXPECT_EQ(40, editor->text().size());

  QTest::keyClick(editor, Qt::Key_Return);  // Enter while typing: the name is stored, then the job opens
  const std::string forty(40, 'n');
  EXPECT_EQ(forty, storedName(alfa));
  ASSERT_TRUE(context.openJob());
  EXPECT_EQ(forty, context.openJob()->name);
  EXPECT_EQ(QStringLiteral("CANTIERE: ") + QString(40, QChar('N')) + QStringLiteral("            PIANO: 1"),
            context.windows().get<Centro>().windowTitle());
  QCoreApplication::processEvents();  // the cell editor closes

  context.windows().unload<Centro>();
  QTest::keyClick(view, Qt::Key_Enter);  // Enter on the grid itself
  EXPECT_TRUE(context.windows().isLoaded<Centro>());
}

TEST_F(GestCantiereTest, SaveOpenAndDeleteWithoutACurrentJobGiveTheSaveMessage) {
  for (bool searchedAway : {false, true}) {
    SCOPED_TRACE(searchedAway);
    if (searchedAway) {
      job("Alfa");
      search()->setText("zzz");
    }
    for (const char* button : {"SSCommand3", "SSCommand1", "SSCommand4"}) {
      SCOPED_TRACE(button);
      dialogs.expectInfo(kNessunCantiere);
      click(lista(), button);
      dialogs.verifyAllUsed();
    }
    EXPECT_EQ(searchedAway ? 1u : 0u, db().query("SELECT NumCantiere FROM Cantiere").size());
    EXPECT_FALSE(context.openJob());
    EXPECT_FALSE(context.windows().isLoaded<Centro>());
  }
}

// Another program holds the database: a list that cannot be read says so and
// shows no job as the archive; "Progetto" on it reads it again instead of
// saying there is no job; once let go, the list shows its jobs to choose from
// and the job opens, without a restart.
TEST_F(GestCantiereTest, AListThatCannotBeReadIsSaidSoAndReadAgainOnceLetGo) {
  const std::int64_t asilo = job("asilo");
  const std::int64_t scuola = job("Scuola");
  lista().show();
  const struct {
    const char* how;
    std::function<void()> read;
    QStringList listed;
    std::int64_t opened;
  } cases[] = {
      {"Ricarica", [this] { click(lista(), "SSCommand2"); }, {"asilo", "Scuola"}, asilo},
      {"ricerca", [this] { search()->setText("S"); }, {"Scuola"}, scuola},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    {
      testsupport::LockOfAnotherProgram lock(tdb.paths().database());
      dialogs.expectInfo(testsupport::letturaInUso(db()));
      testsupport::azioneUtente(c.read);
      dialogs.verifyAllUsed();
      EXPECT_EQ(QStringList(), listed());
      dialogs.expectInfo(testsupport::letturaInUso(db()));
      testsupport::azioneUtente([this] { click(lista(), "SSCommand1"); });
      dialogs.verifyAllUsed();
      EXPECT_FALSE(context.openJob());
    }
    click(lista(), "SSCommand1");  // read again: the jobs to choose from, nothing opened yet
    EXPECT_EQ(c.listed, listed());
    EXPECT_FALSE(context.openJob());
    click(lista(), "SSCommand1");
    ASSERT_TRUE(context.openJob());
    EXPECT_EQ(c.opened, context.openJob()->id);
    EXPECT_TRUE(centro().isVisible());
    context.windows().unload<Centro>();
    context.setOpenJob(std::nullopt);
  }
}

// A FIFO in place of the database's journal, come while the program runs,
// used to hold "Progetto" in the journal's open for ever: the read names it
// and opens nothing; once it is gone, the job opens.
TEST_F(GestCantiereTest, AFifoInPlaceOfTheJournalIsNamedByTheReadAndOpensNothing) {
  const std::int64_t scuola = job("Scuola");
  lista().show();  // the list read before the FIFO comes
  std::filesystem::path journal = db().path();
  journal += "-journal";
  {
    const testsupport::FifoTenuta fifo(journal);
    dialogs.expectInfo(testsupport::letturaFallita(journal, "il file non è un file regolare"));
    click(lista(), "SSCommand1");
    dialogs.verifyAllUsed();
    EXPECT_FALSE(context.openJob());
  }
  std::filesystem::remove(journal);
  click(lista(), "SSCommand1");
  ASSERT_TRUE(context.openJob());
  EXPECT_EQ(scuola, context.openJob()->id);
}

TEST_F(GestCantiereTest, DeleteAsksThenRemovesTheJobFromEveryTableInOneTransaction) {
  const struct {
    const char* name;
    bool yes;
    bool failure;  // a trigger refuses the deletion of the job's frames
  } cases[] = {{"No", false, false}, {"Yes, refused", true, true}, {"Yes", true, false}};
  const std::int64_t alfa = job("Alfa", 3);
  const std::int64_t beta = job("Beta", 2);
  const std::vector<int> alfaRows = rowsEverywhere(alfa);
  const std::vector<int> betaRows = rowsEverywhere(beta);
  ASSERT_EQ(std::vector<int>({1, 3, 12, 12, 4, 12}), alfaRows);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.failure) {
      db().exec("CREATE TRIGGER blocca BEFORE DELETE ON Telaio BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    } else {
      db().exec("DROP TRIGGER IF EXISTS blocca");
    }
    dialogs.expectYesNo(kSicuro, c.yes);
    if (c.failure) dialogs.expectInfo(scritturaFallita(db()));
    ASSERT_EQ(alfa, lista().currentJobId());
    click(lista(), "SSCommand4");
    dialogs.verifyAllUsed();

    const bool deleted = c.yes && !c.failure;
    EXPECT_EQ(deleted ? std::vector<int>(6, 0) : alfaRows, rowsEverywhere(alfa));
    EXPECT_EQ(betaRows, rowsEverywhere(beta));
    EXPECT_EQ(deleted ? QStringList({"Beta"}) : QStringList({"Alfa", "Beta"}), listed());
    EXPECT_EQ(deleted ? beta : alfa, lista().currentJobId());
  }
}

TEST_F(GestCantiereTest, DeletingTheOnlyJobLeavesAnEmptyList) {
  const std::int64_t alfa = job("Alfa");
  rename(0, "Alfa rinominato");  // typed into the row that goes: nothing to store, nothing to report
  dialogs.expectYesNo(kSicuro, true);
  click(lista(), "SSCommand4");
  EXPECT_EQ(QStringList(), listed());
  EXPECT_FALSE(lista().currentJobId());
  EXPECT_EQ("", lista().currentJobName());
  EXPECT_EQ(std::vector<int>(6, 0), rowsEverywhere(alfa));

  // A new job never takes the deleted job's number.
  EXPECT_LT(alfa, job("Nuovo"));
}

TEST_F(GestCantiereTest, DeletingTheOpenJobClosesItsWindowsAndAnotherJobLeavesThem) {
  const std::int64_t alfa = job("Alfa");
  const std::int64_t beta = job("Beta");
  click(lista(), "SSCommand1");
  ASSERT_EQ(alfa, context.openJob()->id);
  piani().mostraPerPiano(alfa, 1);
  type(control<QLineEdit>(piani(), "Text3"), "4");  // typed and not saved: stored before the rows go

  lista().archive().moveNext();
  dialogs.expectYesNo(kSicuro, true);
  click(lista(), "SSCommand4");  // Beta: the open job and its windows stay
  EXPECT_EQ(alfa, context.openJob()->id);
  EXPECT_TRUE(context.windows().isLoaded<Centro>());
  EXPECT_TRUE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_EQ(0, rows("Cantiere", beta));

  ASSERT_EQ(alfa, lista().currentJobId());
  dialogs.expectYesNo(kSicuro, true);
  click(lista(), "SSCommand4");
  EXPECT_FALSE(context.openJob());
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_EQ(std::vector<int>(6, 0), rowsEverywhere(alfa));
}

TEST_F(GestCantiereTest, OpenShowsTheJobMaximisedInTheStructureWindowAndPinsIt) {
  job("Asilo", 1);
  const std::int64_t scuola = job("Scuola media", 3);
  db().exec("UPDATE Cantiere SET Scala = ? WHERE NumCantiere = ?", {150.5, scuola});
  const editors::FrmPiano* before = &piani();  // loaded: opening a job unloads it
  search()->setText("scu");
  click(lista(), "SSCommand1");

  ASSERT_TRUE(context.openJob());
  EXPECT_EQ(scuola, context.openJob()->id);
  EXPECT_EQ("Scuola media", context.openJob()->name);
  EXPECT_EQ("150,5", context.openJob()->scaleText);
  // The storey selection has touched it again: a fresh window, hidden.
  EXPECT_NE(before, &piani());
  EXPECT_FALSE(piani().isVisible());

  Centro& centro = context.windows().get<Centro>();
  EXPECT_EQ(QStringList({"1", "2", "3"}), centro.floors());
  EXPECT_EQ("150,5", centro.scala().scaleText());
  EXPECT_NEAR(150.5 / 6.06, centro.areaDisegno().larghezzaVista(), 1e-12);  // subScala ran
  EXPECT_EQ(std::optional<std::int64_t>(1), centro.pianoSelezionato());
  EXPECT_EQ(0, centro.selectedView());
  EXPECT_EQ("CANTIERE: SCUOLA MEDIA            PIANO: 1", centro.windowTitle());
  EXPECT_TRUE(centro.isVisible());
  EXPECT_TRUE(centro.isMaximized());

  // Pinned: the list's current row may change, the open job does not.
  search()->setText("as");
  EXPECT_NE(scuola, lista().currentJobId());
  EXPECT_EQ(scuola, context.openJob()->id);

  // The structure window's menu brings the job list back.
  lista().hide();
  QAction* gestione = centro.findChild<QAction*>("MnuGestCantieri");
  ASSERT_NE(nullptr, gestione);
  EXPECT_EQ("Gestione cantieri", gestione->text());
  gestione->trigger();
  EXPECT_TRUE(lista().isVisible());

  QCoreApplication::processEvents();
  ASSERT_EQ(&lista(), QApplication::activeWindow());
  click(lista(), "SSCommand1");  // opening another job re-targets, and the structure window comes to the front
  EXPECT_EQ("Asilo", context.openJob()->name);
  EXPECT_EQ(QStringList({"1"}), context.windows().get<Centro>().floors());
  QCoreApplication::processEvents();
  EXPECT_EQ(&context.windows().get<Centro>(), QApplication::activeWindow());
}

// Whatever the windows held of one job, opening another leaves nothing of it:
// the plan, its labels, popups and markers, a pick, a command under way, the
// editors' and the frames window's rows; every opening draws the job whole.
TEST_F(GestCantiereTest, OpeningAnotherJobLeavesNothingOfTheOneBefore) {
  const std::int64_t alfa = job("Alfa", 2);
  const std::int64_t beta = job("Beta", 3);
  auto storey1 = [&](db::LiteralSql sql, std::int64_t j) {
    std::set<std::int64_t> ids;
    for (const auto& row : db().query(sql, {j})) ids.insert(std::get<std::int64_t>(row[0]));
    return ids;
  };
  auto tags = [&](int set) {
    std::set<std::int64_t> t;
    const ui::Overlay& o = context.windows().get<Centro>().areaDisegno().overlay();
    for (int k : o.indices(set)) t.insert(o.label(set, k)->tag);
    return t;
  };
  for (int volta = 0; volta < 4; ++volta) {
    for (const std::int64_t aperto : {alfa, beta}) {
      SCOPED_TRACE(volta);
      ASSERT_TRUE(lista().archive().gotoKey(aperto));
      click(lista(), "SSCommand1");
      Centro& c = context.windows().get<Centro>();
      c.areaDisegno().setTravi(true);
      EXPECT_EQ(storey1("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1", aperto),
                tags(structure::kEtichettePilastri));
      EXPECT_EQ(storey1("SELECT ID FROM Trave WHERE NumCantiere = ?1 AND Piano = 1", aperto),
                tags(structure::kEtichetteTravi));
      EXPECT_TRUE(c.findChild<QLabel*>("Label6")->text().startsWith("Alt interpiano m "));
      db::RecordSet& colonne = context.windows().get<editors::FrmPil>().cursorePilastri();
      for (int r = 0; r < colonne.rowCount(); ++r) EXPECT_EQ(db::Value(aperto), colonne.valueAt(r, "NumCantiere"));

      // What the user leaves on this job's plan, for the next opening to clear.
      const int k = c.areaDisegno().etichettePilastri().front();
      c.popup().infoPilastroPianta(k);       // its popup and the selection frame
      c.popup().etichettaPilastroPianta(k);  // the pointer's label
      dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
      c.comandi().avviaCancellaPilastri();
      c.popup().infoPilastroPianta(k);
      ASSERT_EQ(1, testsupport::control<QListWidget>(context.windows().get<editors::SelPil>(), "List1")->count());
      dialogs.expectInfo(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
      c.comandi().avviaModificaCoordPilastri();
      c.popup().infoPilastroPianta(k);
      ASSERT_TRUE(context.windows().get<editors::CoordPil>().pick());
      c.popup().etichettaPilastroPianta(k);
    }
  }
  dialogs.verifyAllUsed();

  ASSERT_TRUE(lista().archive().gotoKey(alfa));
  click(lista(), "SSCommand1");
  const ui::Overlay& o = context.windows().get<Centro>().areaDisegno().overlay();
  EXPECT_FALSE(o.hoverVisible());
  EXPECT_FALSE(o.textListVisible());
  EXPECT_FALSE(o.frameVisible());
  EXPECT_FALSE(o.markerVisible());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  EXPECT_FALSE(context.windows().isLoaded<editors::SelPil>());  // its command ended with its job
  EXPECT_FALSE(context.windows().get<editors::CoordPil>().pick());
}

TEST_F(GestCantiereTest, JobWithoutStoreysGivesItsMessageAndChangesNothing) {
  const std::int64_t alfa = job("Alfa");
  db().exec("INSERT INTO Cantiere (Nome) VALUES (?)", {std::string("Vuoto")});
  click(lista(), "SSCommand1");
  ASSERT_EQ(alfa, context.openJob()->id);

  lista().archive().moveLast();
  dialogs.expectInfo(QStringLiteral("Il cantiere non contiene piani."));
  click(lista(), "SSCommand1");
  EXPECT_EQ(alfa, context.openJob()->id);
  EXPECT_EQ(QStringList({"1", "2"}), context.windows().get<Centro>().floors());
}

TEST_F(GestCantiereTest, ExitAsksOnceForTheButtonAndTheCloseBoxAndNeverForTheMenuItem) {
  const struct {
    const char* name;
    std::function<void()> act;
    std::optional<bool> answer;  // none: no question
    bool ends;
  } cases[] = {
      {"F&ine Sessione, No", [this] { click(lista(), "SSCommand10"); }, false, false},
      {"close box, No", [this] { lista().close(); }, false, false},
      {"F&ine Sessione, Si", [this] { click(lista(), "SSCommand10"); }, true, true},
      {"close box, Si", [this] { lista().close(); }, true, true},
      {"Utilita > Fine sessione", [this] { fineSessioneItem()->trigger(); }, std::nullopt, true},
  };
  const std::int64_t alfa = job("Alfa");
  std::string storedBefore = "Alfa";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lista().show();
    rename(0, c.name);  // pending until the program ends
    if (c.answer) dialogs.expectYesNo(kVoleteUscire, *c.answer);
    const std::size_t asked = dialogs.prompts().size();
    EXPECT_EQ(c.ends, programEnds(c.act));
    EXPECT_EQ(c.answer ? 1u : 0u, dialogs.prompts().size() - asked);
    dialogs.verifyAllUsed();
    if (c.ends) storedBefore = c.name;
    EXPECT_EQ(storedBefore, storedName(alfa));
    if (!c.ends) {
      EXPECT_TRUE(lista().isVisible());
    }
  }
}

TEST_F(GestCantiereTest, ExitAnsweredYesStoresPendingEditsThenQuits) {
  const std::int64_t alfa = job("Alfa");
  lista().show();
  rename(0, "Alfa 2");
  piani().mostraPerPiano(alfa, 1);
  type(control<QLineEdit>(piani(), "Text3"), "3,5");
  type(control<QLineEdit>(piani(), "Text19"), "abc");

  // What is typed in the floor window is asked about: saved, the refused
  // value keeps the program going, to be put right; dropped, the program ends.
  dialogs.expectYesNo(kVoleteUscire, true);
  // No job is open: the question names none; it names the refused value.
  const QString salvare = ui::domandaSalvare(
      "Gestione piani", QString(), {"Valore non valido per il campo Modulo di Elasticità (N/mm^2): \"abc\" non è un numero"});
  dialogs.expectYesNoCancel(salvare, ui::Answer::Yes);
  dialogs.expectInfo(modeltest::refused("Modulo di Elasticità (N/mm^2)", "\"abc\" non è un numero"));
  EXPECT_FALSE(programEnds([this] { click(lista(), "SSCommand10"); }));
  EXPECT_EQ("abc", control<QLineEdit>(piani(), "Text19")->text());
  dialogs.expectYesNo(kVoleteUscire, true);
  dialogs.expectYesNoCancel(salvare, ui::Answer::No);
  EXPECT_TRUE(programEnds([this] { click(lista(), "SSCommand10"); }));
  EXPECT_EQ("Alfa 2", storedName(alfa));
  db::RecordSet storey(db(), {"Piano", {{{"NumCantiere", db::Op::Eq, alfa}}}, {{"NumPiano", false}}});
  EXPECT_TRUE(storey.refresh().isOk());
  EXPECT_EQ(db::Value(3.5), storey.value("Alt"));
  EXPECT_EQ(db::Value(0.0), stored("Cantiere", "NumCantiere", alfa, "ModuloElast"));
}

TEST_F(GestCantiereTest, MenuUtilitaHasEveryItem) {
  QMenu* utilita = lista().menuBar()->actions().at(0)->menu();
  ASSERT_NE(nullptr, utilita);
  EXPECT_EQ("Utilità", utilita->title());
  QStringList items;
  for (QAction* a : utilita->actions()) items << a->text();
  EXPECT_EQ(QStringList({"Area Schermo", "Elenco Relazioni Tipo", "Configura Driver Stampante", "Compatta database",
                         "Ripara database", "Crea Backup dei dati", "Fine sessione"}),
            items);
  QStringList area;
  for (QAction* a : utilita->actions().at(0)->menu()->actions()) area << a->text();
  EXPECT_EQ(QStringList({"800 * 600", "1024 * 768"}), area);
  EXPECT_EQ(QKeySequence(Qt::Key_F3), utilita->actions().at(5)->shortcut());

  // Items without an action, and the printer driver (nothing to register here): no box, no busy pointer left.
  for (int i : {1, 2, 3, 4, 5}) utilita->actions().at(i)->trigger();
  for (QAction* a : utilita->actions().at(0)->menu()->actions()) a->trigger();
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
  EXPECT_FALSE(context.quitRequested());
  EXPECT_EQ(utilita->actions().at(6), fineSessioneItem());
}

TEST_F(GestCantiereTest, HintsFollowThePointer) {
  const std::pair<const char*, const char*> hints[] = {
      {"DBGrid1", "Lista cantieri. Premere invio per aprire il modulo Progettazione"},
      {"DBGrid1Caption", "Lista cantieri. Premere invio per aprire il modulo Progettazione"},  // part of the grid
      {"SSCommand1", "Avvia modulo Progettazione"},
      {"SSCommand10", "Chiude ed esce dal programma"},
      {"SSCommand2", "Reset "},
      {"SSCommand3", "Salva"},
      {"SSCommand4", "Elimina Cantiere"},
      {"SSCommand5", "Inserisce nuovo cantiere"},
  };
  auto enter = [](QWidget* w) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &event);
  };
  auto moveOnBackground = [this] {
    QMouseEvent event(QEvent::MouseMove, QPointF(2, 200), QPointF(2, 200), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(lista().centralWidget(), &event);
  };
  // Whole: the text's lines lie inside the panel, and the panel clear of the grid and the buttons below.
  auto* panel = control<QLabel>(lista(), "SSPanel1");
  auto shownWhole = [panel] {
    const QRect room = panel->contentsRect();
    const int flags = int(panel->alignment()) | (panel->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return room.contains(panel->fontMetrics().boundingRect(room, flags, panel->text()));
  };
  for (const char* below : {"DBGrid1", "SSCommand1", "SSCommand10"}) {
    EXPECT_FALSE(panel->geometry().intersects(control(lista(), below)->geometry())) << below;
  }
  for (const auto& [name, text] : hints) {
    SCOPED_TRACE(name);
    enter(control(lista(), name));
    EXPECT_EQ(QString::fromUtf8(text), hint());
    EXPECT_TRUE(shownWhole());
    moveOnBackground();
    EXPECT_EQ(QString(), hint());
  }
  enter(control(lista(), "SSCommand3"));
  for (const char* name : {"SSCommand7", "SSCommand8", "Text3"}) enter(control(lista(), name));
  EXPECT_EQ("Salva", hint());  // no hint of their own: the panel keeps its text
}

TEST_F(GestCantiereTest, PictureButtonsOfTheListAreDrawnAlikeInColour) {
  // The greyed look of a disabled button: no dark line and no colour.
  for (const char* name : {"SSCommand5", "SSCommand3", "SSCommand4", "SSCommand2"}) {
    SCOPED_TRACE(name);
    auto* button = control<QAbstractButton>(lista(), name);
    EXPECT_TRUE(button->isEnabled());
    const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
    int darkest = 255;
    int mostColoured = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() < 128) continue;
        darkest = std::min(darkest, c.lightness());
        mostColoured = std::max(mostColoured, c.hslSaturation());
      }
    }
    EXPECT_LT(darkest, 80);
    EXPECT_GT(mostColoured, 100);
  }
}

TEST_F(GestCantiereTest, ButtonsShowTheirWindowsModeless) {
  const struct {
    const char* button;
    std::function<QWidget&()> window;
    const char* title;
  } cases[] = {
      {"SSCommand5", [this]() -> QWidget& { return context.windows().get<wizard::NewStrutt>(); },
       "CREAZIONE GUIDATA  DI UNA NUOVA STRUTTURA"},
      {"SSCommand7", [this]() -> QWidget& { return context.windows().get<enginewindow::FormLicenza>(); },
       "Licenza d'uso"},
      {"SSCommand8", [this]() -> QWidget& { return context.windows().get<enginewindow::formAbout>(); },
       "Informazioni su Brelvox"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    click(lista(), c.button);
    QWidget& window = c.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(QString::fromUtf8(c.title), window.windowTitle());
  }

  auto& about = context.windows().get<enginewindow::formAbout>();
  EXPECT_EQ("Versione 1.0.0", control<QLabel>(about, "Versione")->text());
  EXPECT_EQ("Chiudi", control<QAbstractButton>(about, "Chiudi")->text());
  click(about, "Chiudi");
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::formAbout>());
  auto& licenza = context.windows().get<enginewindow::FormLicenza>();
  EXPECT_EQ("&Chiudi", control<QAbstractButton>(licenza, "Chiudi")->text());
  click(licenza, "Chiudi");
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::FormLicenza>());
}

TEST_F(GestCantiereTest, NewJobFromTheWizardIsCurrentAtTheEndOfTheList) {
  job("Bravo");
  job("Charlie");
  lista();
  const std::int64_t alfa = job("Alfa");
  lista().showNewJob(alfa);
  EXPECT_TRUE(lista().isVisible());
  EXPECT_EQ(alfa, lista().currentJobId());
  EXPECT_EQ(QStringList({"Bravo", "Charlie", "Alfa"}), listed());
  EXPECT_EQ(2, grid()->currentIndex().row());
}

TEST_F(GestCantiereTest, Screenshot) {
  for (const char* name : {"Scuola elementare", "Palestra comunale", "Magazzino"}) job(name);
  lista().show();
  QEnterEvent pointerOnGrid(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));  // the longest hint
  QCoreApplication::sendEvent(grid(), &pointerOnGrid);
  // The picture shows the three jobs, the hint and every caption.
  const QImage foto = testsupport::fotografa(lista(), "gestcantiere.png");
  EXPECT_EQ(lista().size(), foto.size());
  testsupport::expectTestiMostrati(foto, lista());
  testsupport::expectRigheMostrate(foto, lista(), *grid(), 3);
}

}  // namespace
