/*
 * Drives the drawing window's scale tools through the legacy hooks. These are the measuring tool
 * worked by pointer press and release, scale calibration from a measured and a typed length, and
 * the zoom with its scroll bars. Storing the scale, taking the pen colour from Label8 and
 * filtering keys for numeric boxes are tested too. Controls are found by name in the centre
 * window, and each expected dialog is declared before the action that shows it. Numbers are read
 * and shown with a decimal comma.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "DisegnoProva.h"
#include "app/ui/DrawingSurface.h"

namespace legacytest {
namespace {

class ScalaTest : public DisegnoTest {
 protected:
  QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
  QString panel(const char* name) { return control<QLabel>(name)->text(); }
  // A press and a release on the drawing as the window gets them.
  void misura(QPointF from, QPointF to) {
    centro().puntatore().puntatorePiantaPremuto(Qt::LeftButton, from);
    centro().puntatore().puntatorePiantaRilasciato(Qt::LeftButton, to);
  }
  // Title that every calibration input box must carry.
  const QString titolo = QStringLiteral("Introdurre misura espressa in metri. (es. 12,34)");
};

TEST_F(ScalaTest, TheMeasuringToolWritesDrawsAndKeepsTheLength) {
  apriPiano(1, 2, 2);
  // All measuring boxes start empty and hidden.
  for (const char* name : {"Text6", "Text20", "Text29", "Text40", "T9"}) {
    EXPECT_EQ("", box(name)->text()) << name;
    EXPECT_TRUE(box(name)->isHidden()) << name;
  }
  EXPECT_EQ("1", box("Text70")->text());

  // With Text6 at "3d" a press and release measures; at "11", further down, it does not.
  box("Text6")->setText("3d");
  centro().areaDisegno().setPenna(ui::Pen{QColor(0, 0, 255)});
  // From (1, 1) to (4, 5) is a 3-4-5 triangle, so the length 5.0 goes to T9 and Text40.
  misura({1, 1}, {4, 5});
  EXPECT_EQ("5,0", box("T9")->text());
  EXPECT_EQ("5,0", box("Text40")->text());
  // The dotted line and its label go to the kept layer, not the current one.
  EXPECT_TRUE(drawing().current().empty());
  const auto linee = primitive<ui::Drawing::Line>(drawing().kept());
  ASSERT_FALSE(linee.empty());
  expectLine(linee.back(), 1, 1, 4, 5);
  EXPECT_EQ(ui::LineStyle::Dot, linee.back().pen.style);
  const auto testi = primitive<ui::Drawing::Text>(drawing().kept());
  ASSERT_EQ(1u, testi.size());
  EXPECT_EQ("5,0 m", testi[0].text);
  // The label is placed at the release point.
  EXPECT_EQ(QPointF(4, 5), testi[0].topLeft);

  // Text20 at 120: the calibration asks, then Text20 is emptied.
  box("Text20")->setText("120");
  dialogs.expectInput("", std::nullopt, titolo);
  misura({0, 0}, {0, 2});
  dialogs.verifyAllUsed();
  ASSERT_TRUE(dialogs.prompts().back().pos);
  EXPECT_EQ(0, dialogs.prompts().back().pos->x());  // at the left edge of the screen
  EXPECT_EQ("", box("Text20")->text());
  // From (0, 0) to (0, 2) the length is 2.0.
  EXPECT_EQ("2,0", box("T9")->text());

  // Another tool measures nothing.
  box("Text6")->setText("11");
  const std::size_t kept = drawing().kept().size();
  misura({0, 0}, {3, 4});
  EXPECT_EQ("2,0", box("T9")->text());
  EXPECT_EQ(kept, drawing().kept().size());
}

TEST_F(ScalaTest, TheCalibrationSetsTheScaleFromTheMeasuredLength) {
  const std::int64_t j = apriPiano(1, 2, 2);
  const db::Value scala = db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j});
  const struct {
    const char* answer;
    const char* misurata;
    double larghezza;
    const char* box;
    const char* panel;
  } cases[] = {{"12,34", "4,0", 16, "301,", "Scala 1:301,"},
               {"1000", "1", 2, "12200", "Scala 1:12200,"},
               {"0,01", "1", 10, "0,61", "Scala 1:0,61"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    box("T9")->setText(c.misurata);
    centro().areaDisegno().setLarghezzaVista(c.larghezza);
    dialogs.expectInput("", QString::fromLatin1(c.answer), titolo);
    legacy().calibraScala();
    dialogs.verifyAllUsed();
    EXPECT_EQ(c.box, centro().scala().scaleText());
    EXPECT_EQ(c.panel, panel("SSPanel23"));
  }
  // The world width follows the last scale: 0.61 / 6.06.
  EXPECT_NEAR(float(0.61 / 6.06), drawing().world().width, 1e-6);
  // Calibration changes the shown scale only, not the job's stored Scala.
  EXPECT_EQ(scala, db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));

  // Cancel, a text that is no number and a zero length change nothing.
  const ui::World world = drawing().world();
  const struct {
    std::optional<QString> answer;
    const char* misurata;
    bool message;
  } nulli[] = {{std::nullopt, "4", false}, {QString(), "4", false}, {"abc", "4", true}, {"12", "0", true},
               {"12", "x", true}};
  for (const auto& c : nulli) {
    box("T9")->setText(c.misurata);
    dialogs.expectInput("", c.answer, titolo);
    if (c.message) dialogs.expectInfo("Misura non valida: la scala non è stata modificata.");
    legacy().calibraScala();
    dialogs.verifyAllUsed();
    EXPECT_EQ("0,61", centro().scala().scaleText());
    EXPECT_EQ(world, drawing().world());
  }

  // The clipboard's picture becomes the background; the next scale removes it.
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  box("T9")->setText("4");
  centro().areaDisegno().setLarghezzaVista(16);
  dialogs.expectInput("", QStringLiteral("12,34"), titolo);
  legacy().calibraScala();
  ASSERT_FALSE(drawing().background().isNull());
  EXPECT_EQ(picture.size(), drawing().background().size());
  QImage shown(100, 50, QImage::Format_RGB32);
  {
    QPainter painter(&shown);
    drawing().render(painter, shown.rect());
  }
  // The red background fills the rendered picture at its centre.
  EXPECT_EQ(QColor(Qt::red), shown.pixelColor(50, 25));
  centro().subScala();
  EXPECT_TRUE(drawing().background().isNull());
}

TEST_F(ScalaTest, TheZoomEnlargesThePictureAndShowsItsLowerLeftPart) {
  apriPiano(1, 2, 2);
  QLineEdit* livello = box("Text29");
  QScrollBar* h = control<QScrollBar>("HScroll1");
  QScrollBar* v = control<QScrollBar>("VScroll1");
  QWidget* dummy = control<QWidget>("cmdDummy1");
  EXPECT_FALSE(dummy->isEnabled());
  ui::DrawingSurface& picture1 = centro().areaDisegno().drawingSurface();
  const struct {
    const char* text;
    QSize size;
    int vMax, hMax;
    bool bars;
  } cases[] = {{"1", {1250, 624}, 329, 642, true},   {"0", {625, 312}, 329, 642, false},
               {"4", {3125, 1560}, 1265, 2517, true}, {"5", {3125, 1560}, 1265, 2517, true},
               {"-1", {3125, 1560}, 1265, 2517, true}, {"2.5", {3125, 1560}, 1265, 2517, true},
               {"3", {2500, 1248}, 953, 1892, true},  {"x", {625, 312}, 953, 1892, false},
               {"2", {1875, 936}, 641, 1267, true},   {"", {625, 312}, 641, 1267, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    livello->setText(c.text);
    legacy().zoom();
    EXPECT_EQ(c.size, picture1.size());
    EXPECT_EQ(c.vMax, v->maximum());
    EXPECT_EQ(c.hMax, h->maximum());
    EXPECT_EQ(c.bars, !v->isHidden());
    EXPECT_EQ(c.bars, !h->isHidden());
    EXPECT_EQ(c.bars, !dummy->isHidden());
    // The lower left is shown: the vertical bar sits at its maximum, the horizontal bar at 0, and
    // the picture is moved up by vMax.
    if (c.bars) {
      EXPECT_EQ(c.vMax, v->value());
      EXPECT_EQ(0, h->value());
      EXPECT_EQ(QPoint(0, -c.vMax), picture1.pos());
    }
  }

  // The scroll bars move the picture.
  legacy().zoom();
  // The bars need a zoomed picture, so level 1 is set again before moving them.
  livello->setText("1");
  legacy().zoom();
  h->setValue(300);
  EXPECT_EQ(-300, picture1.x());
  v->setValue(100);
  EXPECT_EQ(-100, picture1.y());
  picture1.move(-300, 7);
  // scorrimentoOrfano puts the picture back where the bars say, undoing the manual move.
  legacy().scorrimentoOrfano();
  EXPECT_EQ(QPoint(-300, -100), picture1.pos());
}

TEST_F(ScalaTest, ZoomOrfanoStoresTheScaleAndRedraws) {
  const std::int64_t j = apriPiano(1, 2, 2);
  centro().setScaleText("150");
  // Writes the level into Text29, zooms, stores the scale box in the job and redraws at that
  // scale.
  legacy().zoomOrfano(2);
  EXPECT_EQ("2", box("Text29")->text());
  EXPECT_EQ(QSize(1875, 936), centro().areaDisegno().drawingSurface().size());
  EXPECT_EQ(db::Value(150.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  EXPECT_NEAR(150 / 6.06, drawing().world().width, 1e-5);

  centro().setScaleText("100");
  // Level 5 still goes into Text29, but the stored Scala stays 150 although the box says 100.
  legacy().zoomOrfano(5);
  EXPECT_EQ("5", box("Text29")->text());
  EXPECT_EQ(db::Value(150.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
}

TEST_F(ScalaTest, Label8GivesThePenItsColour) {
  QLabel* label8 = control<QLabel>("Label8");
  // Label8 starts black.
  EXPECT_EQ(QColor(0, 0, 0), label8->palette().color(QPalette::Window));
  QPalette p = label8->palette();
  p.setColor(QPalette::Window, QColor(10, 20, 30));
  label8->setPalette(p);
  legacy().label8Change();
  EXPECT_EQ(ui::Colour(QColor(10, 20, 30)), centro().areaDisegno().penna().colour);
}

TEST_F(ScalaTest, TheKeyFilterDropsLettersAccentsAndSignsWithABeep) {
  int beeps = 0;
  context.setBeep([&] { ++beeps; });
  const struct {
    int code;
    bool passes;
  } cases[] = {{'0', true},  {'9', true},  {',', true},  {8, true},    {13, true},  {' ', true},  {236, true},
               {233, true},  {'(', true},  {'a', false}, {'z', false}, {'A', false}, {'Z', false}, {'e', false},
               {224, false}, {232, false}, {242, false}, {249, false}, {'+', false}, {'*', false}, {'.', false},
               {'-', false}, {'<', false}, {'/', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    int key = c.code;
    const int before = beeps;
    legacy().verificatext(key);
    // A refused key is set to 0 in place, and a key that passes is left unchanged.
    EXPECT_EQ(c.passes ? c.code : 0, key);
    EXPECT_EQ(c.passes ? 0 : 1, beeps - before);
  }
}

}  // namespace
}  // namespace legacytest
