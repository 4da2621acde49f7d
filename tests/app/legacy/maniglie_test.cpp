/*
 * Tests the handles punto1 to punto5 around the wall label com(0) on the drawing centre. A key on
 * punto3 or punto4 resizes the label by 5 pixels for "+" or "-". The key also writes the label's
 * mid-height to Text3 and, following the axis in Text1, the height into the Xm or Area box, and
 * moves the handles. A mouse press on a handle stores the handle and its reference values in
 * statoManiglia and in the boxes Text6, Text20 and Text26. Other tests cover a non-zero weight
 * box, which stops all of this, plus mode buttons, hints, pointer shapes and the design's hidden
 * controls.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "LegacyFixture.h"
#include "app/db/NumberText.h"
#include "app/legacy/CentroLegacy.h"
#include "app/ui/DrawingSurface.h"
#include "support/qt/Controlli.h"

namespace legacytest {
namespace {

class ManiglieTest : public LegacyTest {
 protected:
  // The wall label at (40, top), height h; Text8 names it, Text26 holds a reference top.
  void SetUp() override {
    // A weight of "0" lets the handles act; with a non-zero weight they do nothing.
    centro().baricentro().casellaPeso()->setText("0");
    setto()->setGeometry(40, 200, 33, 40);
    box("Text26")->setText("150");
    // Handles start at x = 10k, y = 0, so a y still 0 later means that handle was not placed.
    for (int k = 1; k <= 5; ++k) punto(k)->move(10 * k, 0);
  }
  QLabel* setto() { return control<QLabel>("com(0)"); }
  QPushButton* punto(int k) { return control<QPushButton>(("punto" + std::to_string(k)).c_str()); }
  QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
  legacy::CentroLegacy& legacy() { return legacy::CentroLegacy::of(centro()); }

  void tasto(QWidget* w, int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &event);
  }
  void mouse(QWidget* w, QEvent::Type type) { testsupport::mouse(*w, type, {2, 2}); }
  // Rounds through float first, so the expected text matches a single-precision value shown in a
  // box.
  static QString testo(double x) { return QString::fromStdString(db::boxText(db::Value(double(float(x))))); }
};

TEST_F(ManiglieTest, KeyPressesResizeTheLabelAndPlaceTheHandles) {
  const struct {
    int key;
    const char* text;
    int delta;
  } keys[] = {{Qt::Key_Plus, "+", 5}, {Qt::Key_Minus, "-", -5}, {Qt::Key_A, "a", 0}};
  const double meta = 3.5;  // half a handle's height
  for (const char* asse : {"x", "y", "1"}) {
    for (const auto& k : keys) {
      for (int maniglia : {3, 4}) {
        SCOPED_TRACE(testing::Message() << "axis " << asse << " key " << k.text << " punto" << maniglia);
        // SetUp runs again for each case, because the previous case resized the label.
        SetUp();
        box("Text1")->setText(asse);
        box("Text3")->setText("prima");
        centro().baricentro().casellaArea()->setText("4");
        centro().baricentro().casellaXm()->setText("5");
        const bool xy = std::string(asse) != "1";

        tasto(punto(maniglia), k.key, k.text);

        const int h = 40 + k.delta;
        // Worked case: punto3 with "+" gives h = 45 and top = 150 + 40 = 190, so Text3 is 167.5
        // and punto1/punto2 go to qRound(171.0) = 171. Any other key still moves the top.
        const int top = maniglia == 3 ? 150 + 40 : 200;  // punto3 first sets the top from Text26
        EXPECT_EQ(top, setto()->y());
        EXPECT_EQ(h, setto()->height());
        EXPECT_EQ(testo(top - h / 2.0), box("Text3")->text());
        EXPECT_EQ(std::string(asse) == "x" ? testo(h) : "5", centro().baricentro().casellaXm()->text());
        EXPECT_EQ(std::string(asse) == "y" ? testo(h) : "4", centro().baricentro().casellaArea()->text());
        const int m = qRound(top - h / 2.0 + meta);
        // With axis "1", punto3 resizes the label but leaves every handle at y = 0.
        const bool placed = xy || maniglia == 4;  // punto4 places its handles whatever the axis
        EXPECT_EQ(placed ? m : 0, punto(1)->y());
        EXPECT_EQ(placed ? m : 0, punto(2)->y());
        if (maniglia == 3) {
          EXPECT_EQ(placed ? qRound(top + meta) : 0, punto(3)->y());
        } else {
          // For punto4 with "+": qRound(200 - 45 + 3.5) = qRound(158.5) = 159.
          EXPECT_EQ(qRound(top - h + meta), punto(4)->y());
        }
      }
    }
  }
}

TEST_F(ManiglieTest, TheWeightBoxsDesignTextNamesNoLabelAndNothingMoves) {
  centro().baricentro().casellaPeso()->setText("2000");
  box("Text1")->setText("x");
  box("Text3")->setText("prima");
  tasto(punto(3), Qt::Key_Plus, "+");
  tasto(punto(4), Qt::Key_Plus, "+");
  // A click is ignored too; label, boxes and handles keep their SetUp values.
  punto(3)->click();
  EXPECT_EQ(QRect(40, 200, 33, 40), setto()->geometry());
  EXPECT_EQ("prima", box("Text3")->text());
  EXPECT_EQ("150", box("Text26")->text());
  EXPECT_EQ(10, punto(1)->x());
  EXPECT_EQ(0, punto(1)->y());
}

TEST_F(ManiglieTest, MousePressesKeepTheHandleAndItsReferences) {
  box("Text2")->setText("10");
  box("Text3")->setText("100");
  centro().baricentro().casellaArea()->setText("8");
  centro().baricentro().casellaXm()->setText("6");

  box("Text1")->setText("y");
  mouse(punto(3), QEvent::MouseButtonPress);
  EXPECT_EQ("11", box("Text6")->text());
  EXPECT_EQ(3, legacy().statoManiglia().maniglia);
  // Text26 becomes the label's top minus its height, 200 - 40 = 160.
  EXPECT_EQ(testo(200 - 40), box("Text26")->text());
  EXPECT_EQ("96", box("Text20")->text());           // 100 - 8 / 2
  EXPECT_EQ("96", legacy().statoManiglia().riferimentoY);
  EXPECT_EQ("", legacy().statoManiglia().riferimentoX);

  box("Text1")->setText("x");
  mouse(punto(3), QEvent::MouseButtonPress);
  EXPECT_EQ("97", legacy().statoManiglia().riferimentoY);  // 100 - 6 / 2
  EXPECT_EQ("96", box("Text20")->text());                  // only the "y" axis writes it

  mouse(punto(2), QEvent::MouseButtonPress);
  EXPECT_EQ(2, legacy().statoManiglia().maniglia);
  // The reference X is Text2 plus half the Area box: 10 + 8 / 2 = 14. The Y of the earlier press
  // is kept.
  EXPECT_EQ("14", legacy().statoManiglia().riferimentoX);  // 10 + 8 / 2
  EXPECT_EQ("97", legacy().statoManiglia().riferimentoY);

  const struct {
    const char* asse;
    const char* text20;
  } presses[] = {{"x", "103"}, {"y", "104"}, {"1", "100"}};
  for (const auto& p : presses) {
    box("Text6")->setText("");
    box("Text1")->setText(p.asse);
    box("Text2")->setText("20");
    mouse(punto(4), QEvent::MouseButtonPress);
    EXPECT_EQ("11", box("Text6")->text());
    EXPECT_EQ(4, legacy().statoManiglia().maniglia);
    EXPECT_EQ(p.text20, box("Text20")->text()) << p.asse;
    EXPECT_EQ("24", legacy().statoManiglia().riferimentoX);  // Text4 whatever the axis
  }

  // A box without a number: that statement only is passed over.
  box("Text2")->setText("abc");
  box("Text1")->setText("x");
  mouse(punto(4), QEvent::MouseButtonPress);
  // Text20 still gets its value; only the reference X fails to parse, so it keeps 24 from the
  // previous press.
  EXPECT_EQ("103", box("Text20")->text());
  EXPECT_EQ("24", legacy().statoManiglia().riferimentoX);
}

TEST_F(ManiglieTest, ModeButtonsHintsAndPointerShapes) {
  QLabel* panel = control<QLabel>("SSPanel1");
  EXPECT_EQ("Piano", panel->text());
  // The dynamic property dispid18 carries the mode as 0 or 1 next to the panel text.
  EXPECT_EQ(0, panel->property("dispid18").toInt());

  testsupport::click(centro(), "SSCommand17");
  EXPECT_EQ("3D", panel->text());
  EXPECT_EQ(1, panel->property("dispid18").toInt());
  EXPECT_EQ("3d", box("Text6")->text());
  testsupport::click(centro(), "SSCommand16");
  EXPECT_EQ("2D", panel->text());
  EXPECT_EQ(0, panel->property("dispid18").toInt());
  EXPECT_EQ("2d", box("Text6")->text());

  mouse(control("SSCommand16"), QEvent::MouseMove);
  EXPECT_EQ("Predispone il disegno dei setti in modalità 2D", centro().suggerimenti().testo());
  mouse(control("SSCommand17"), QEvent::MouseMove);
  EXPECT_EQ("Predispone il disegno dei setti in modalità 3D", centro().suggerimenti().testo());
  legacy().suggerimentoAnnullaOperazione(1, 0, 3, 4);
  EXPECT_EQ("Annulla operazione in corso", centro().suggerimenti().testo());

  ui::DrawingSurface& picture1 = centro().areaDisegno().drawingSurface();
  for (int k : {2, 3, 4}) {
    // Clicking punto5 sets the diagonal resize pointer on the drawing; moving over punto2, punto3
    // or punto4 puts the arrow back.
    punto(5)->click();
    EXPECT_EQ(Qt::SizeBDiagCursor, picture1.cursor().shape());
    mouse(punto(k), QEvent::MouseMove);
    EXPECT_EQ(Qt::ArrowCursor, picture1.cursor().shape()) << k;
  }
}

using CentroControlliTest = LegacyTest;

TEST_F(CentroControlliTest, HiddenControlsOfTheDesign) {
  // Every handle, mode button, the wall label, List9 and the four text boxes start hidden.
  for (const char* name : {"punto1", "punto2", "punto3", "punto4", "punto5", "SSCommand16", "SSCommand17", "com(0)",
                           "List9", "Text1", "Text2", "Text3", "Text26"}) {
    EXPECT_TRUE(control(name)->isHidden()) << name;
  }
  EXPECT_EQ(QSize(8, 7), control("punto1")->size());
  EXPECT_EQ(QSize(25, 25), control("SSCommand16")->size());
  EXPECT_EQ(QSize(193, 64), control("List9")->size());
  EXPECT_EQ(0, control<QListWidget>("List9")->count());
  EXPECT_EQ("com(0)", control<QLabel>("com(0)")->text());
  EXPECT_EQ(QSize(33, 17), control("com(0)")->size());
  EXPECT_EQ("1", control<QLineEdit>("Text1")->text());
  EXPECT_EQ("tx2  index pil/trave", control<QLineEdit>("Text2")->text());
  EXPECT_EQ("tx3 Pil/trave", control<QLineEdit>("Text3")->text());
  EXPECT_EQ("", control<QLineEdit>("Text26")->text());
  // Clearing the drawing resets Text2 to "0".
  centro().pulisciDisegno();
  EXPECT_EQ("0", control<QLineEdit>("Text2")->text());
}

}  // namespace
}  // namespace legacytest
