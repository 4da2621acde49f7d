#include "app/editors/CoordPil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>

#include "EditorFixture.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPil.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using editors::CoordPil;

const QString kBarx = QStringLiteral("Coordinata Barx non valida");
const QString kBary = QStringLiteral("Coordinata Bary non valida");
// The question before the coordinates typed for column 2 of the open job are dropped.
const QString kSalvare = ui::domandaSalvare("Modifica Coord. Pilastro N. 2", "Scuola");
const QString kCliccare = QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY");

class CoordPilTest : public modeltest::EditorTest {
 protected:
  CoordPil& coord() { return context.windows().get<CoordPil>(); }
  QLineEdit* box(const char* name) { return control<QLineEdit>(coord(), name); }
  QComboBox* step() { return control<QComboBox>(coord(), "Combo1"); }
  // Column 2 of the open job picked on the plan: label 5, at (5, 1).
  void pickColumn2() {
    coord().start();
    coord().pickColumn(5, 1234, 2, "5", "1");
  }
  std::vector<db::Value> line(const char* name, std::int64_t number) {
    return {pilastro(1, number, name), pilastro(2, number, name), pilastro(3, number, name)};
  }
};

TEST_F(CoordPilTest, LoadsOnTopAtTheCornerWithOneHundredSteps) {
  CoordPil& window = coord();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ("Modifica Coordinate Pilastri", window.windowTitle());
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  ASSERT_EQ(100, step()->count());
  EXPECT_EQ("0,01", step()->itemText(0));
  EXPECT_EQ("0,25", step()->itemText(24));
  EXPECT_EQ("1,00", step()->itemText(99));
  EXPECT_EQ("0,01", step()->currentText());
  EXPECT_EQ("Salva Modifiche", control<QAbstractButton>(window, "SSCommand1")->text());
  EXPECT_EQ("Chiudi", control<QAbstractButton>(window, "SSCommand2")->text());
  EXPECT_EQ(QKeySequence(Qt::Key_F1), menuItem(window, "mnuChiudi")->shortcut());

  window.start();
  EXPECT_TRUE(window.isVisible());
  // The design's client area below the menu, as wide as the title needs.
  EXPECT_EQ(QSize(std::max(326, ui::larghezzaTitolo(window.windowTitle())), 113), window.centralWidget()->size());
  EXPECT_EQ("0,00", box("Text1")->text());
  EXPECT_EQ("0,00", box("Text2")->text());
  EXPECT_FALSE(window.pick());

  coord().pickColumn(7, 99, 4, "5", "5");
  EXPECT_EQ("Modifica Coord. Pilastro N. 4", window.windowTitle());
  EXPECT_EQ("5", box("Text1")->text());
  ASSERT_TRUE(window.pick());
  EXPECT_EQ(7, window.pick()->labelIndex);
  EXPECT_EQ(99, window.pick()->id);
  EXPECT_EQ(4, window.pick()->numPilastro);

  box("Text2")->setFocus();
  step()->setCurrentIndex(9);
  emit step()->activated(9);  // choosing a step puts the focus back in BarX
  EXPECT_EQ(box("Text1"), window.focusWidget());
}

TEST_F(CoordPilTest, ArrowsMoveTheBoxAndTheLabelByTheStepAndOnlyEnterSaves) {
  view.labelSizes.insert(5, QSizeF(0.3, 0.5));
  pickColumn2();
  box("Text1")->setText("4,00");
  step()->setEditText("0,25");
  const auto before = snapshot();
  for (const char* expected : {"4,25", "4,50", "4,75", "5,00"}) {
    QTest::keyClick(box("Text1"), Qt::Key_Right);
    EXPECT_EQ(expected, box("Text1")->text());
    const double x = db::parseLocale(expected).value();
    EXPECT_EQ(QPointF(x - 0.15, 1.25), view.labelPlaces.value(5)) << expected;
  }
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(4, view.pointerLabelHides);

  // Up and Down change y, Left x; in either box.
  QTest::keyClick(box("Text2"), Qt::Key_Up);
  EXPECT_EQ("1,25", box("Text2")->text());
  QTest::keyClick(box("Text1"), Qt::Key_Down);
  QTest::keyClick(box("Text2"), Qt::Key_Left);
  EXPECT_EQ("1,00", box("Text2")->text());
  EXPECT_EQ("4,75", box("Text1")->text());

  // A step that is no number moves by 0,01.
  step()->setEditText("xx");
  QTest::keyClick(box("Text1"), Qt::Key_Right);
  EXPECT_EQ("4,76", box("Text1")->text());

  // Every key hides the frame and the hover label, and the label follows what a typed key leaves in the box.
  view.markerShown = true;
  box("Text1")->setText("4,7");
  QTest::keyClick(box("Text1"), Qt::Key_5);
  EXPECT_FALSE(view.markerShown);
  EXPECT_EQ("4,75", box("Text1")->text());
  EXPECT_EQ(QPointF(4.6, 1.25), view.labelPlaces.value(5));
  QTest::keyClick(box("Text2"), Qt::Key_0);
  EXPECT_EQ("1,000", box("Text2")->text());
  EXPECT_EQ(QPointF(4.6, 1.25), view.labelPlaces.value(5));

  // With a box that is no number the label stays where it is, and nothing is said or written.
  box("Text2")->setText("abc");
  QTest::keyClick(box("Text1"), Qt::Key_1);
  QTest::keyClick(box("Text2"), Qt::Key_Up);
  QTest::keyClick(box("Text1"), Qt::Key_Right);
  EXPECT_EQ("4,76", box("Text1")->text());
  EXPECT_EQ("abc", box("Text2")->text());
  EXPECT_EQ(QPointF(4.6, 1.25), view.labelPlaces.value(5));
  EXPECT_EQ(before, snapshot());
  box("Text2")->setText("1,00");

  QTest::keyClick(box("Text2"), Qt::Key_Return);
  EXPECT_EQ(std::vector<db::Value>(3, db::Value(4.76)), line("BarX", 2));
  EXPECT_EQ(1, view.redraws);
}

TEST_F(CoordPilTest, SaveMovesTheColumnOnEveryStoreyClosesTheColumnEditorAndStaysOpen) {
  context.windows().get<editors::FrmPil>().bindStorey(scuola, 1);
  pickColumn2();
  box("Text1")->setText("6,5");
  box("Text2")->setText("-0,75");
  const auto otherColumns = line("BarX", 1);
  click(coord(), "SSCommand1");
  EXPECT_EQ(std::vector<db::Value>(3, db::Value(6.5)), line("BarX", 2));
  EXPECT_EQ(std::vector<db::Value>(3, db::Value(-0.75)), line("BarY", 2));
  EXPECT_EQ(otherColumns, line("BarX", 1));
  EXPECT_EQ((std::vector<db::Value>{1.0, 5.0, 1.0, 5.0, 1.0, 5.0, 1.0, 5.0}), field("Pilastro", "BarX", altro));
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPil>());
  EXPECT_EQ(1, view.redraws);
  EXPECT_TRUE(coord().isVisible());
  EXPECT_TRUE(coord().pick());
}

TEST_F(CoordPilTest, SaveWritesOnlyTheCoordinateChangedHereAndRefusesOneChangedMeanwhile) {
  const db::Value id = pilastro(1, 2, "ID");
  coord().start();
  coord().pickColumn(5, std::get<std::int64_t>(id), 2, "5", "1");
  // Another window moves the line up meanwhile; here only BarX changes.
  db().exec("UPDATE Pilastro SET BarY = 2 WHERE NumCantiere = ?1 AND NumPilastro = 2", {scuola});
  box("Text1")->setText("6,5");
  click(coord(), "SSCommand1");
  EXPECT_EQ(std::vector<db::Value>(3, db::Value(6.5)), line("BarX", 2));
  EXPECT_EQ(std::vector<db::Value>(3, db::Value(2.0)), line("BarY", 2));

  // BarX changed there after this save and here again: refused by name, nothing written.
  db().exec("UPDATE Pilastro SET BarX = 7 WHERE NumCantiere = ?1 AND NumPilastro = 2", {scuola});
  box("Text1")->setText("8");
  const auto before = snapshot();
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del pilastro 2 del piano 1", true));
  click(coord(), "SSCommand1");
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ("8", box("Text1")->text());  // kept, for the next save
}

// The coordinates editor and the column editor on one column. The column
// editor takes no typed value (every cell of its grid is locked: a column's
// section is set by a command on its row, stored at once), so a value typed
// and not saved is only ever in this window, and the two windows never write
// the same field: coordinates typed here, the column's section changed
// there meanwhile, the save here stores the coordinates and the section stays.
TEST_F(CoordPilTest, CoordinatesTypedHereAndTheColumnEditorsSectionBothStay) {
  const db::Value id = pilastro(1, 2, "ID");
  coord().start();
  coord().pickColumn(5, std::get<std::int64_t>(id), 2, "5", "1");
  box("Text1")->setText("6,5");
  editors::FrmPil& pil = context.windows().get<editors::FrmPil>();
  ASSERT_TRUE(pil.bindStorey(scuola, 1));
  ASSERT_TRUE(pil.data1().findFirst("NumPilastro", std::int64_t(2)));
  ASSERT_TRUE(pil.data2().findFirst("Sez", std::int64_t(2)));
  pil.cambiaSezione();
  QCoreApplication::processEvents();  // the notice of its save read here
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(std::int64_t(2)), pilastro(1, 2, "Sezione"));
  EXPECT_EQ("6,5", box("Text1")->text());

  click(coord(), "SSCommand1");
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(6.5), pilastro(1, 2, "BarX"));
  EXPECT_EQ(db::Value(std::int64_t(2)), pilastro(1, 2, "Sezione"));
}

TEST_F(CoordPilTest, InvalidBoxesOrNoPickWriteNothing) {
  const auto before = snapshot();
  const struct {
    const char* x;
    const char* y;
    QString message;
  } cases[] = {
      {"abc", "1", kBarx + ": \"abc\" non è un numero"},
      {"", "1", kBarx + ": la casella è vuota"},
      {"1.500", "1", kBarx + ": \"1.500\" non è un numero: scrivere 1500 se sono migliaia, 1,5 se è un decimale"},
      {"1", "x", kBary + ": \"x\" non è un numero"},
      {"1", "", kBary + ": la casella è vuota"},
      {"1; DROP TABLE Pilastro", "1", kBarx + ": \"1; DROP TABLE Pilastro\" non è un numero"},
      {"1", "' OR 1=1 --", kBary + ": \"' OR 1=1 --\" non è un numero"},
      {"10000,5", "1", kBarx + ": 10000,5 è fuori dai limiti ammessi (da -10000 a 10000)"},
      {"1", "-20000", kBary + ": -20000 è fuori dai limiti ammessi (da -10000 a 10000)"}};
  pickColumn2();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x + std::string(" ") + c.y);
    box("Text1")->setText(c.x);
    box("Text2")->setText(c.y);
    dialogs.expectInfo(c.message);
    click(coord(), "SSCommand1");
    dialogs.verifyAllUsed();
    EXPECT_EQ(c.x, box("Text1")->text());  // a refused text stays in its box
    EXPECT_EQ(c.y, box("Text2")->text());
  }
  // The menu again: the last pick is forgotten (what is typed for it dropped), so a save moves nothing to (0, 0).
  dialogs.expectYesNoCancel(
      ui::domandaSalvare("Modifica Coord. Pilastro N. 2", "Scuola",
                         {kBary + ": -20000 è fuori dai limiti ammessi (da -10000 a 10000)"}),
      ui::Answer::No);
  coord().start();
  dialogs.expectInfo(kCliccare);
  click(coord(), "SSCommand1");
  QTest::keyClick(box("Text1"), Qt::Key_Right);
  EXPECT_TRUE(view.labelPlaces.isEmpty());
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(0, view.redraws);

  context.setOpenJob(std::nullopt);
  dialogs.expectInfo(modeltest::kNessunCantiereAperto);
  click(coord(), "SSCommand1");
  menuItem(coord(), "mnuChiudi")->trigger();
  EXPECT_FALSE(context.windows().isLoaded<CoordPil>());
}

// A pick and the values typed for it belong to the job they were made in:
// after another job is opened, Enter moves none of its columns.
TEST_F(CoordPilTest, AnotherJobsOpeningForgetsThePickAndTheTypedValues) {
  pickColumn2();
  box("Text1")->setText("7");
  dialogs.expectYesNoCancel(kSalvare, ui::Answer::No);
  ASSERT_TRUE(context.setOpenJob(context::OpenJob{altro, "Altro", "200"}));
  EXPECT_FALSE(coord().pick());
  EXPECT_EQ("0,00", box("Text1")->text());
  EXPECT_EQ("0,00", box("Text2")->text());
  EXPECT_EQ("Modifica Coordinate Pilastri", coord().windowTitle());

  const auto before = snapshot();
  dialogs.expectInfo(kCliccare);
  QTest::keyClick(box("Text1"), Qt::Key_Return);
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, snapshot());
}

// Coordinates typed and not saved are asked about wherever they would be
// dropped: Sì saves them, No drops them and the label goes back where they
// are stored, Annulla keeps the window, the pick and what is typed.
TEST_F(CoordPilTest, TypedCoordinatesAreAskedAboutBeforeTheyAreDropped) {
  const struct {
    const char* come;
    std::function<void()> lascia;
    std::function<bool()> lasciato;
  } modi[] = {
      {"Chiudi", [&] { click(coord(), "SSCommand2"); }, [&] { return !context.windows().isLoaded<CoordPil>(); }},
      {"F1", [&] { menuItem(coord(), "mnuChiudi")->trigger(); },
       [&] { return !context.windows().isLoaded<CoordPil>(); }},
      {"the close box", [&] { coord().close(); }, [&] { return !context.windows().isLoaded<CoordPil>(); }},
      {"another job", [&] { context.setOpenJob(context::OpenJob{altro, "Altro", "200"}); },
       [&] { return context.openJobId() == altro; }},
      {"another column", [&] { coord().pickColumn(6, 99, 3, "1", "5"); },
       [&] { return coord().pick() && coord().pick()->numPilastro == 3; }},
      {"the menu again", [&] { coord().start(); }, [&] { return !coord().pick(); }},
  };
  const std::vector<db::Value> stored = line("BarX", 2);
  view.labelSizes.insert(5, QSizeF(0.4, 0.5));  // placed by its top left corner
  for (const auto& m : modi) {
    for (const ui::Answer risposta : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
      SCOPED_TRACE(testing::Message() << m.come << " " << int(risposta));
      db().exec("UPDATE Pilastro SET BarX = ?1 WHERE NumCantiere = ?2 AND NumPilastro = 2",
                {stored.front(), scuola});
      if (context.openJobId() != scuola) {
        ASSERT_TRUE(context.setOpenJob(context::OpenJob{scuola, "Scuola", "200"}));
      }
      pickColumn2();
      view.labelPlaces.clear();
      box("Text1")->selectAll();
      QTest::keyClicks(box("Text1"), "7");
      EXPECT_EQ(QPointF(6.8, 1.25), view.labelPlaces.value(5));  // the label follows what is typed

      dialogs.expectYesNoCancel(kSalvare, risposta);
      m.lascia();
      dialogs.verifyAllUsed();
      EXPECT_EQ(risposta != ui::Answer::Cancel, m.lasciato());
      EXPECT_EQ(risposta == ui::Answer::Yes ? std::vector<db::Value>(3, db::Value(7.0)) : stored, line("BarX", 2));
      if (risposta == ui::Answer::Cancel) {
        EXPECT_EQ("7", box("Text1")->text());
        EXPECT_EQ(2, coord().pick()->numPilastro);
        dialogs.expectYesNoCancel(kSalvare, ui::Answer::No);
        coord().start();
        dialogs.verifyAllUsed();
      }
      if (risposta == ui::Answer::No) {
        EXPECT_EQ(QPointF(4.8, 1.25), view.labelPlaces.value(5));  // back where stored
      }
      // Nothing typed: nothing asked.
      if (context.windows().isLoaded<CoordPil>()) coord().start();
    }
  }
}

}  // namespace
