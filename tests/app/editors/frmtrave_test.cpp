/*
 * Tests the beam editor window: where the plan marker for the current beam lands, what a row
 * change shows in the view, which grid cell takes typed loads and how bad loads are refused, and
 * the menu command that gives one vertical load to every beam of the bound storey. Each test
 * drives the window through the fixture's context, its recording view and its scripted dialogs,
 * then checks the database snapshot or the stored fields. The constructor binds storey 1 of scuola
 * before any test body runs.
 */
#include "app/editors/frmTrave.h"

#include <QAction>
#include <QTableView>
#include <algorithm>
#include <functional>

#include "EditorFixture.h"
#include "app/db/NumberText.h"

namespace {

using editors::frmTrave;
using modeltest::refused;

// The title of the load input box, passed to every expected input after the question.
const QString kCarico = QStringLiteral("Introdurre Carico Verticale.");
// The box says what it asks, its unit and its sign.
const QString kDomanda = QStringLiteral(
    "Carico verticale da assegnare a tutte le travi del piano, in kN/m (positivo se rivolto verso il basso):");
// Used directly as a model column index, since the grid's columns follow the Trave table's field
// order.
constexpr int kCaricoVert = 10;  // its position in Trave

class FrmTraveTest : public modeltest::EditorTest {
 protected:
  // Binding here means every test starts with the four beams of storey 1 of scuola in the grid.
  FrmTraveTest() { travi().bindStorey(scuola, 1); }

  frmTrave& travi() { return context.windows().get<frmTrave>(); }
  QTableView* grid() { return control<QTableView>(travi(), "DBGrid1"); }
  // The beam named `name` on storey 1 becomes current, as a click in the grid would.
  void selectBeam(const char* name) {
    // The loop stops on the matching row and leaves the cursor there; with no match the cursor
    // runs past the last row and a non-fatal failure is recorded, so the test goes on.
    db::RecordSet& cursore = travi().cursoreTravi();
    for (bool on = cursore.moveFirst(); on; on = cursore.moveNext()) {
      if (cursore.text("Trave") == name) return;
    }
    ADD_FAILURE() << "no beam " << name;
  }
  // One CaricoVert value per Trave row of the job, in the order the helper returns them.
  std::vector<db::Value> loads(std::int64_t job = 0) { return field("Trave", "CaricoVert", job); }
};

TEST_F(FrmTraveTest, MarkerStandsBetweenTheEndColumnsOfTheSelectedStorey) {
  // 4 x 2 columns: 5 6 7 8 above 1 2 3 4; the beam 6-7 runs along X at y 5.
  const std::int64_t lungo = testsupport::JobBuilder(db()).name("Lungo").storeys(2).grid(4, 2).build();
  // The editor and the view now work on Lungo, so the marker uses Lungo's columns.
  context.setOpenJob(context::OpenJob{lungo, "Lungo", "200"});
  // Moves one column along X on one storey only, leaving its Y as the builder set it.
  auto place = [&](std::int64_t storey, std::int64_t number, double x) {
    db().exec("UPDATE Pilastro SET BarX = ? WHERE NumCantiere = ? AND Piano = ? AND NumPilastro = ?",
              {x, lungo, storey, number});
  };
  // Columns 6 at 4 and 7 at 8 on storey 1 put the midpoint, and so the marker's corner, at 6.
  place(1, 6, 4);
  place(1, 7, 8);
  // Only storey 2's column 6 moves, so storey 1 keeps the 4 and 8 above.
  place(2, 6, 20);
  travi().bindStorey(lungo, 2);  // the beam of storey 2, marked with the columns of the selected storey 1
  // The marker is only shown while the grid has the focus, as the next test checks.
  focus(grid(), true);

  const struct {
    const char* name;
    std::function<void()> arrange;
    std::optional<double> left;  // none: hidden
  } cases[] = {
      {"as built", [] {}, 6.0},
      {"column 6 moved beyond 7", [&] { place(1, 6, 10); }, 9.0},
      {"storey 2 selected", [&] { view.scegliRigaPiano(1); }, 14.5},  // 20 and 9
      {"no storey selected", [&] { view.scegliRigaPiano(-1); }, std::nullopt},
      {"end column missing",
       [&] { db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 1 AND NumPilastro = 7", {lungo}); },
       std::nullopt},
  };
  // The cases run in order, and each arrange step builds on the state the earlier ones left
  // behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // Reset so each case shows only what its own posLabel call did.
    view.markerShown = false;
    view.marker = QRectF();
    selectBeam("6-7");
    travi().posLabel();
    EXPECT_EQ(c.left.has_value(), view.markerShown);
    if (c.left) {
      // A 0.4 by 0.4 square whose top-left corner is the midpoint of the two end columns, with y 5
      // from the beam's line.
      EXPECT_EQ(QRectF(*c.left, 5, 0.4, 0.4), view.marker);
    } else {
      EXPECT_EQ(QRectF(), view.marker);
    }
  }

  // In a 3D view the marker is placed but stays as it was.
  view.scegliRigaPiano(0);
  // Puts back column 6 at x 4 and column 7 at (8, 5), removed by the last case, so the midpoint is
  // 6 again.
  place(1, 6, 4);
  db().exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY) VALUES (?, 1, 7, 8, 5)", {lungo});
  // View 1 is the 3D view the comment above speaks of.
  view.selectView(1);
  view.markerShown = false;
  travi().posLabel();
  EXPECT_FALSE(view.markerShown);
  EXPECT_EQ(QRectF(6, 5, 0.4, 0.4), view.marker);
}

TEST_F(FrmTraveTest, RowChangeShowsTheBeamsLinesOnlyWhileTheGridHasTheFocus) {
  db().exec("UPDATE Trave SET CaricoVert = 12.5 WHERE NumCantiere = ? AND Piano = 1 AND Trave = '3-4'", {scuola});
  // Moving the cursor without the grid focused places no marker and writes no info lines.
  travi().cursoreTravi().setAbsolutePosition(3);
  EXPECT_EQ(0, view.markerPlacements);
  EXPECT_TRUE(view.info.isEmpty());

  focus(grid(), true);
  // Cleared first, to show that the row change does not set it.
  view.infoShown = false;
  // Row 3 is beam 3-4 in the grid's order 1-2, 1-3, 2-4, 3-4.
  grid()->setCurrentIndex(grid()->model()->index(3, 5));
  EXPECT_EQ(1, view.markerPlacements);
  EXPECT_EQ(QRectF(3, 5, 0.4, 0.4), view.marker);  // between (1, 5) and (5, 5)
  EXPECT_TRUE(view.markerShown);
  // Numbers come out with a decimal comma, so 12.5 shows as 12,5.
  EXPECT_EQ(QStringList({"Trave 3-4", "Piano n.1", "Base = 0,3", "Alt. =  0,3", "Carico Vert. =  12,5"}), view.info);
  EXPECT_FALSE(view.infoShown);  // left as it was

  // Without the focus, the row change hides the marker and places none, so the count stays at 1.
  focus(grid(), false);
  grid()->setCurrentIndex(grid()->model()->index(0, 5));
  EXPECT_FALSE(view.markerShown);
  EXPECT_EQ(1, view.markerPlacements);
}

TEST_F(FrmTraveTest, OnlyTheLoadCellTakesTypingAndABadLoadIsRefused) {
  QAbstractItemModel* m = grid()->model();
  travi().cursoreTravi().setAbsolutePosition(1);
  const std::int64_t beam = travi().cursoreTravi().key();
  // A decimal comma is accepted, and 7,25 is stored as 7.25.
  ASSERT_TRUE(m->setData(m->index(1, kCaricoVert), "7,25", Qt::EditRole));
  // The cursor leaves row 1 before the stored value is read.
  travi().cursoreTravi().moveFirst();
  EXPECT_EQ(db::Value(7.25), stored("Trave", "ID", beam, "CaricoVert"));
  // Other columns refuse typed text, so setData returns false.
  EXPECT_FALSE(m->setData(m->index(1, 3), "9-9", Qt::EditRole));
  EXPECT_FALSE(m->setData(m->index(1, 5), "0,9", Qt::EditRole));

  // Refused as it is typed, saying why; it stays in its cell.
  const auto before = snapshot();
  // Letters, text shaped like SQL and a dot used as a thousands separator are all refused.
  for (const char* typed : {"abc", "1; DROP TABLE Trave", "' OR 1=1 --", "7.250"}) {
    SCOPED_TRACE(typed);
    // The notice names the column caption CarVert and the refused text.
    dialogs.expectInfo(refused("CarVert", QString::fromStdString(db::notANumber(typed))));
    EXPECT_FALSE(m->setData(m->index(2, kCaricoVert), typed, Qt::EditRole));
    dialogs.verifyAllUsed();
    // The refused text stays visible in the cell although nothing is written.
    EXPECT_EQ(QString::fromUtf8(typed), m->index(2, kCaricoVert).data().toString());
    travi().cursoreTravi().moveFirst();
    EXPECT_EQ(before, snapshot());
  }
  // A number shows at once as it is stored; an emptied cell is a load of 0, as in the frames window.
  ASSERT_TRUE(m->setData(m->index(2, kCaricoVert), "1e3", Qt::EditRole));
  // 1e3 is taken as a number and shown straight away as 1000.
  EXPECT_EQ("1000", m->index(2, kCaricoVert).data().toString());
  // An emptied cell is stored and shown as 0.
  ASSERT_TRUE(m->setData(m->index(1, kCaricoVert), "", Qt::EditRole));
  EXPECT_EQ("0", m->index(1, kCaricoVert).data().toString());
  travi().cursoreTravi().moveFirst();
  EXPECT_EQ(db::Value(0.0), stored("Trave", "ID", beam, "CaricoVert"));
}

TEST_F(FrmTraveTest, LoadForEveryBeamOfTheStorey) {
  const auto before = snapshot();
  const struct {
    const char* name;
    std::optional<QString> answer;
    bool refusedAnswer;
  } unchanged[] = {
      {"blank", QStringLiteral("   "), false},        {"Annulla", std::nullopt, false},
      {"not a number", QStringLiteral("abc"), true},  {"injection", QStringLiteral("1; DROP TABLE Trave"), true},
      {"quote", QStringLiteral("' OR 1=1 --"), true}, {"thousands", QStringLiteral("5.500"), true}};
  // Each answer, from blank to refused, must leave the database exactly as it was before the loop.
  for (const auto& c : unchanged) {
    SCOPED_TRACE(c.name);
    dialogs.expectInput(kDomanda, c.answer, kCarico);
    if (c.refusedAnswer) {
      // The notice quotes the answer after trimming.
      dialogs.expectInfo(refused("CarVert", QString::fromStdString(db::notANumber(c.answer->trimmed().toStdString()))));
      // After a refusal the box is shown again and cancelled this time.
      dialogs.expectInput(kDomanda, std::nullopt, kCarico);  // asked again with it, given up
    }
    menuItem(travi(), "mnuImpostaCaricoVertAtutteLeTRavi")->trigger();
    dialogs.verifyAllUsed();
    EXPECT_EQ(before, snapshot());
    if (c.refusedAnswer) {
      // The second box offers the refused answer as its default text.
      EXPECT_EQ(*c.answer, dialogs.prompts().back().defaultText);
    }
  }
  // The first box of the test, from the blank case, offered no default text.
  const auto& prompt = dialogs.prompts().front();
  EXPECT_EQ(QString(), prompt.defaultText);
  EXPECT_FALSE(prompt.pos);  // centred on the beam editor, not placed apart

  // Leading blanks are trimmed, so the answer counts as 5.
  dialogs.expectInput(kDomanda, QStringLiteral("  5"), kCarico);
  // The command writes only the storey bound when it runs, here storey 2.
  travi().bindStorey(scuola, 2);
  menuItem(travi(), "mnuImpostaCaricoVertAtutteLeTRavi")->trigger();
  const std::vector<db::Value> stored = loads();
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const bool storey2 = i % 3 == 1;  // the builder writes the beams storey by storey within each frame
    EXPECT_EQ(storey2 ? db::Value(5.0) : db::Value(0.0), stored[i]) << i;
  }
  // The other job's eight beams keep a load of 0.
  EXPECT_EQ(std::vector<db::Value>(8, db::Value(0.0)), loads(altro));
  // The grid shows the new load straight away.
  EXPECT_EQ("5", grid()->model()->index(0, kCaricoVert).data().toString());
  // Changing loads does not redraw the plan.
  EXPECT_EQ(0, view.redraws);
}

}  // namespace
