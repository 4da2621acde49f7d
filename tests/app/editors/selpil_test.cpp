/*
 * Tests the column-deletion window used in the SelPil click mode: its layout, how clicked column
 * numbers fill its list, and the confirmed deletion that removes a column from every storey
 * together with its beams and frame spans and renumbers what is left. Other tests cover the cases
 * that leave the database unchanged: a No answer, an empty list, no open job, a failed write, and
 * another job opened. The fixture starts the click mode in its constructor. elimina runs the whole
 * deletion, and the three queries read a job's rows in a fixed order so that results compare as
 * whole vectors.
 */
#include "app/editors/SelPil.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>

#include "EditorFixture.h"
#include "app/editors/CoordPil.h"
#include "app/ui/WindowUtils.h"

namespace {

using editors::SelPil;

// Shown when the list has numbers but none is selected.
const QString kSelezionare = QStringLiteral("Selezionare il pilastro da eliminare ");
// The question names what goes: the column on every storey, what ends on it, and the renumbering.
QString eliminare(int n) {
  // %1 takes the column number chosen for deletion.
  return QStringLiteral(
             "Eliminare il Pilastro N° %1 dalla Pianta ?\n\nIl pilastro sarà eliminato da tutti i piani, con le travi "
             "e le campate dei telai che vi arrivano; i pilastri seguenti saranno rinumerati.")
      .arg(n);
}

class SelPilTest : public modeltest::EditorTest {
 protected:
  // The mode is started before the window is fetched, so every test begins in SelPil mode.
  SelPilTest() { context.modiClick().avvia(context::ModoClick::SelPil); }

  SelPil& selPil() { return context.windows().get<SelPil>(); }
  QListWidget* list() { return control<QListWidget>(selPil(), "List1"); }
  // Item texts in the order they were added.
  QStringList listed() {
    QStringList items;
    for (int i = 0; i < list()->count(); ++i) items << list()->item(i)->text();
    return items;
  }
  // Rows of a job as sorted texts, for comparisons that ignore row order.
  using Rows = std::vector<std::vector<db::Value>>;
  Rows columns(std::int64_t job) {
    return db().query(
        "SELECT Piano, NumPilastro, BarX, BarY FROM Pilastro WHERE NumCantiere = ? ORDER BY Piano, NumPilastro", {job});
  }
  Rows beams(std::int64_t job) {
    return db().query(
        "SELECT Piano, Trave, NumPil1, NumPil2 FROM Trave WHERE NumCantiere = ? ORDER BY Piano, NumPil1, NumPil2",
        {job});
  }
  Rows spans(std::int64_t job) {
    return db().query(
        "SELECT NumPiano, Direzione, NumTelaio, Trave, Pil1, Pil2 FROM Campata_Telaio WHERE NumCantiere = ? ORDER BY "
        "NumPiano, Direzione, NumTelaio, Pil1",
        {job});
  }
  // Appends n, selects that last row, answers Yes to the question and clicks "Elimina Pilastro";
  // verifyAllUsed then checks that every scripted dialog was used.
  void elimina(int n) {
    selPil().addColumn(n);
    list()->setCurrentRow(list()->count() - 1);
    dialogs.expectYesNo(eliminare(n), true);
    click(selPil(), "SSCommand1");
    dialogs.verifyAllUsed();
  }
};

TEST_F(SelPilTest, LoadsOnTopAtTheCornerWithItsControls) {
  SelPil& window = selPil();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ("PILASTRI", window.windowTitle());
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // The designed 154 wide, or wider when the title needs more room.
  EXPECT_EQ(QSize(std::max(154, ui::larghezzaTitolo(window.windowTitle())), 153), window.size());
  EXPECT_EQ("Pulisci Lista", control<QAbstractButton>(window, "SSCommand3")->text());
  EXPECT_EQ("Elimina Pilastro", control<QAbstractButton>(window, "SSCommand1")->text());
  EXPECT_EQ(QStringList({"Chiudi"}), menuTexts(window));

  // Clicks on the plan append, duplicates included; "Chiudi" ends the click mode and loses the list.
  window.addColumn(3);
  window.addColumn(1);
  window.addColumn(3);
  // Numbers keep click order, and repeats stay in the list.
  EXPECT_EQ(QStringList({"3", "1", "3"}), listed());
  menuItem(window, "mnuChiudi")->trigger();
  EXPECT_FALSE(context.windows().isLoaded<SelPil>());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  EXPECT_EQ(QStringList(), listed());
}

TEST_F(SelPilTest, DeletingAColumnLineRenumbersColumnsBeamsAndSpansOnEveryStorey) {
  const auto before = snapshot();
  const Rows otherColumns = columns(altro);
  const Rows otherBeams = beams(altro);
  const auto storeys = db().query("SELECT * FROM Piano ORDER BY rowid");
  const auto frames = db().query("SELECT * FROM Telaio ORDER BY rowid");
  // The scuola job has columns 1 (1, 1), 2 (5, 1), 3 (1, 5) and 4 (5, 5) on each of its three
  // storeys.
  elimina(2);

  Rows expectedColumns, expectedBeams, expectedSpans;
  for (std::int64_t s : {1, 2, 3}) {
    // Former 1, 3, 4 at (1, 1), (1, 5), (5, 5).
    expectedColumns.push_back({s, std::int64_t(1), 1.0, 1.0});
    expectedColumns.push_back({s, std::int64_t(2), 1.0, 5.0});
    expectedColumns.push_back({s, std::int64_t(3), 5.0, 5.0});
    // Beams 1-2 and 2-4 ended on column 2 and are gone; the remaining 1-3 and 3-4 take names from
    // the new numbers.
    expectedBeams.push_back({s, std::string("1-2"), std::int64_t(1), std::int64_t(2)});
    expectedBeams.push_back({s, std::string("2-3"), std::int64_t(2), std::int64_t(3)});
  }
  EXPECT_EQ(expectedColumns, columns(scuola));
  EXPECT_EQ(expectedBeams, beams(scuola));
  // Spans keep their stored names, but their Pil1 and Pil2 take the new column numbers.
  for (const auto& span : spans(scuola)) {
    // X frame 2 (former 3-4) and Y frame 1 (former 1-3) keep their old names.
    const bool alongX = std::get<std::string>(span[1]) == "X";
    EXPECT_EQ(db::Value(std::string(alongX ? "3-4" : "1-3")), span[3]);
    EXPECT_EQ(db::Value(std::int64_t(alongX ? 2 : 1)), span[4]);
    EXPECT_EQ(db::Value(std::int64_t(alongX ? 3 : 2)), span[5]);
  }
  // Two spans on each of three storeys.
  EXPECT_EQ(6u, spans(scuola).size());
  // Piano and Telaio rows are compared whole, so they must be unchanged.
  EXPECT_EQ(storeys, db().query("SELECT * FROM Piano ORDER BY rowid"));
  EXPECT_EQ(frames, db().query("SELECT * FROM Telaio ORDER BY rowid"));
  EXPECT_EQ(otherColumns, columns(altro));
  EXPECT_EQ(otherBeams, beams(altro));

  // A completed deletion ends the click mode, redraws once and unloads the window.
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  EXPECT_EQ(1, view.redraws);
  EXPECT_FALSE(context.windows().isLoaded<SelPil>());
  EXPECT_NE(before, snapshot());
}

// The coordinates editor's pick is a column number: once a deletion has
// renumbered the columns it names another column line, and Enter moves none.
TEST_F(SelPilTest, ADeletionForgetsTheCoordinatesEditorsPick) {
  editors::CoordPil& coord = context.windows().get<editors::CoordPil>();
  coord.start();
  // The stored ID of column 3 on storey 1.
  const db::Value id = pilastro(1, 3, "ID");
  coord.pickColumn(6, std::get<std::int64_t>(id), 3, "1", "5");
  control<QLineEdit>(coord, "Text1")->setText("2");
  elimina(2);
  QCoreApplication::processEvents();  // the deletion told to the windows: column 3 is 2 now
  // Column 3 is now column 2, so the editor's pick is dropped.
  EXPECT_FALSE(coord.pick());

  const auto before = snapshot();
  // With no pick, Enter only asks for a click on a column, and the snapshot shows nothing moved.
  dialogs.expectInfo(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
  QTest::keyClick(control<QLineEdit>(coord, "Text1"), Qt::Key_Return);
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, snapshot());
}

TEST_F(SelPilTest, DeletingTheHighestNumberStillRewritesTheBeamNames) {
  // Every beam gets a wrong name, so the check below can tell whether names were written again.
  db().exec("UPDATE Trave SET Trave = 'vecchio' WHERE NumCantiere = ?", {scuola});
  // Removing the highest number renumbers no column, yet the names must still be rewritten.
  elimina(4);
  Rows expected;
  for (std::int64_t s : {1, 2, 3}) {
    expected.push_back({s, std::string("1-2"), std::int64_t(1), std::int64_t(2)});
    expected.push_back({s, std::string("1-3"), std::int64_t(1), std::int64_t(3)});
  }
  EXPECT_EQ(expected, beams(scuola));
  // Three columns remain on each of three storeys.
  EXPECT_EQ(9u, columns(scuola).size());
}

TEST_F(SelPilTest, OneStoreyAndTheHundredthColumnNamesAreNeverCut) {
  // 101 columns in one row on a single storey, so some names need three digits.
  const std::int64_t fila = testsupport::JobBuilder(db()).name("Fila").storeys(1).grid(101, 1).build();
  context.setOpenJob(context::OpenJob{fila, "Fila", "200"});
  elimina(1);
  const Rows left = beams(fila);
  // Deleting column 1 leaves 100 columns and the 99 beams between neighbours, the last one named
  // 99-100.
  ASSERT_EQ(99u, left.size());
  EXPECT_EQ((std::vector<db::Value>{std::int64_t(1), std::string("99-100"), std::int64_t(99), std::int64_t(100)}),
            left.back());
  EXPECT_EQ(db::Value(std::int64_t(100)), columns(fila).back()[1]);
}

TEST_F(SelPilTest, NoEmptyListOrNoOpenJobChangesNothing) {
  const auto before = snapshot();
  // No dialog is scripted, so an empty list must not ask anything.
  click(selPil(), "SSCommand1");  // empty list: nothing at all

  selPil().addColumn(2);
  selPil().addColumn(3);
  // The answer No keeps the list, the window, the click mode and the plan as they were.
  dialogs.expectYesNo(eliminare(2), false);
  list()->setCurrentRow(0);
  click(selPil(), "SSCommand1");
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(QStringList({"2", "3"}), listed());
  EXPECT_TRUE(context.windows().isLoaded<SelPil>());
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
  EXPECT_EQ(0, view.redraws);

  // Clearing the open job empties the list straight away.
  context.setOpenJob(std::nullopt);  // the job list deleted it: the list is emptied
  EXPECT_TRUE(listed().isEmpty());
  selPil().addColumn(2);
  // With a number listed but no job open, only this notice appears.
  dialogs.expectInfo(modeltest::kNessunCantiereAperto);
  click(selPil(), "SSCommand1");
  EXPECT_EQ(before, snapshot());
}

TEST_F(SelPilTest, WithNothingSelectedTheFirstNumberIsTaken) {
  selPil().addColumn(3);
  selPil().addColumn(1);
  // The notice comes first, then the question for the first listed number, 3.
  dialogs.expectInfo(kSelezionare);
  dialogs.expectYesNo(eliminare(3), true);
  click(selPil(), "SSCommand1");
  EXPECT_EQ(9u, columns(scuola).size());
  EXPECT_EQ(db::Value(std::int64_t(3)), columns(scuola).back()[1]);  // 1, 2, 4 renumbered 1, 2, 3
}

TEST_F(SelPilTest, ClearingTheListAsksFirst) {
  selPil().addColumn(4);
  // A No keeps the list unchanged.
  dialogs.expectYesNo(QStringLiteral("Pulire la Lista ?"), false);
  click(selPil(), "SSCommand3");
  EXPECT_EQ(QStringList({"4"}), listed());
  dialogs.expectYesNo(QStringLiteral("Pulire la Lista ?"), true);
  click(selPil(), "SSCommand3");
  EXPECT_EQ(QStringList(), listed());
  // An empty list still asks, and clearing it never ends the click mode.
  dialogs.expectYesNo(QStringLiteral("Pulire la Lista ?"), true);
  click(selPil(), "SSCommand3");  // already empty
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
}

TEST_F(SelPilTest, AnInterruptedRenumberingLeavesEverythingAsItWas) {
  // Updates of storey 2's beams now fail, so the renumbering stops partway through the storeys.
  refuse("BEFORE UPDATE ON Trave WHEN NEW.Piano = 2");
  const auto before = snapshot();
  selPil().addColumn(2);
  list()->setCurrentRow(0);
  dialogs.expectYesNo(eliminare(2), true);
  dialogs.expectInfo(modeltest::scritturaFallita(db()));
  click(selPil(), "SSCommand1");
  // The work already done on other storeys is undone too, so the snapshot matches.
  EXPECT_EQ(before, snapshot());
  EXPECT_TRUE(context.windows().isLoaded<SelPil>());
  EXPECT_EQ(QStringList({"2"}), listed());
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
  // After the failure the window, its list and the mode stay, and nothing is redrawn.
  EXPECT_EQ(0, view.redraws);
}

// The numbers clicked in one job are no columns of the next: its opening
// empties the list, and "Elimina Pilastro" then deletes nothing.
TEST_F(SelPilTest, AnotherJobsOpeningEmptiesTheList) {
  selPil().addColumn(2);
  list()->setCurrentRow(0);
  // Opening another job empties the list even though a row was selected.
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  EXPECT_TRUE(listed().isEmpty());
  const auto before = snapshot();
  click(selPil(), "SSCommand1");
  EXPECT_EQ(before, snapshot());
  // With the list empty, the click asks nothing and writes nothing.
  EXPECT_TRUE(dialogs.prompts().empty());
}

}  // namespace
