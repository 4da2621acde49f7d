/*
 * Checks the legacy beam drawings and beam picking against beams written straight into the Trave
 * table. TraviTest's travi() replaces a job's beams. A legacy routine is then called, and the
 * lines, rectangles, circles, texts and overlay labels it leaves are compared with hand-worked
 * coordinates. TratteggioTest first draws layout 1 so each beam has a pickable label. It then
 * feeds picks through clickTrave and checks the hatch drawn between two picked beams and the
 * vertex buffers that get emptied. The database, the drawing, the overlay and the loaded windows
 * are shared between steps, so each test resets what it relies on.
 */
#include <QLineEdit>
#include <QListWidget>
#include <initializer_list>
#include <QPushButton>

#include "DisegnoProva.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmStato.h"
#include "app/editors/frmTrave.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"

namespace legacytest {
namespace {

using structure::kEtichetteTrave;
using structure::kEtichetteTravi;

class TraviTest : public DisegnoTest {
 protected:
  // The job's beams replaced by these, on storey `piano`: BarX1, BarY1, BarX2, BarY2, Base, Alt, Dir, NumPil1, NumPil2.
  struct T {
    double x1, y1, x2, y2, b, h;
    const char* dir;
    int p1, p2;
  };
  // Deletes every beam of job j before inserting, so each call replaces the beams rather than
  // adding to them. Each row is named "p1-p2", so a row with pillars 1 and 3 becomes "1-3". Each
  // row also gets both pillar heights set to 3 and Presente 'SI'; tests that need other heights
  // update them afterwards.
  void travi(std::int64_t j, std::initializer_list<T> rows, int piano = 1) {
    db().exec("DELETE FROM Trave WHERE NumCantiere = ?", {j});
    for (const T& t : rows) {
      db().exec(
          "INSERT INTO Trave (NumCantiere, Piano, Trave, BarX1, BarY1, BarX2, BarY2, Base, Alt, Dir, NumPil1, NumPil2, "
          "AltPil1, AltPil2, Presente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 3, 'SI')",
          {j, std::int64_t(piano), std::to_string(t.p1) + "-" + std::to_string(t.p2), t.x1, t.y1, t.x2, t.y2, t.b,
           t.h, std::string(t.dir), std::int64_t(t.p1), std::int64_t(t.p2)});
    }
  }
  // IDs of all beams in the table, in pillar order with ID as the tie-break, so entry k-1 is the
  // beam whose layout-1 label has index k.
  std::vector<db::Value> ids() {
    std::vector<db::Value> out;
    for (const auto& r : db().query("SELECT ID FROM Trave ORDER BY NumPil1, NumPil2, ID")) out.push_back(r[0]);
    return out;
  }
  QLineEdit* text70() { return control<QLineEdit>("Text70"); }
  QListWidget* list7() { return control<QListWidget>("List7"); }
  // Returns null when the beam-label group holds no label k, so callers assert before
  // dereferencing.
  const ui::Overlay::Label* etichetta(int k) { return centro().areaDisegno().overlay().label(kEtichetteTrave, k); }
};

// Each call below yields 12 lines, the edges of one box, so each procedure draws one beam of the
// three; the lowercase "y-y" beam is drawn by neither.
TEST_F(TraviTest, TheObliqueBeamsOfAFloorAreDrawnEachByItsOwnProcedure) {
  const std::int64_t j = apriPiano(1, 2, 2);
  travi(j, {{0, 4, 5, 4, 0.3, 0.5, "X-X", 1, 2}, {2, 0, 2, 4, 0.3, 0.5, "Y-Y", 1, 3}, {9, 9, 9, 1, 0.3, 0.5, "y-y", 2, 4}});
  const ui::Pen pen{QColor(0, 128, 0)};
  centro().areaDisegno().setPenna(pen);
  legacy().disegna3DTraviPiano();
  auto l = linee();
  ASSERT_EQ(12u, l.size());
  // The X-X beam from (0,4) to (5,4) comes out at x 4 to 9 and y 6.5, and its top edge sits 0.5
  // (its Alt) higher at 7, as l[4] shows.
  expectLine(l[0], 4, 6.5, 9, 6.5);
  expectLine(l[1], 4, 6.5, 9, 6.5);
  expectLine(l[2], 4, 6.5, 4, 6.5);  // zero length
  expectLine(l[4], 4, 7, 9, 7);
  expectLine(l[6], 4, 6.5, 4, 7);
  expectLine(l[7], 9, 6.5, 9, 7);
  // The pen set on the drawing area before the call is the one the lines carry.
  EXPECT_EQ(pen, l[0].pen);

  drawing().empty();
  // The Y-Y beam (2,0)-(2,4) is drawn obliquely: its end at y 4 lands at (6, 6.5) and its end at y
  // 0 at (2, 2.5), again with the top edges 0.5 higher.
  legacy().disegna3DTraviYY();
  l = linee();
  ASSERT_EQ(12u, l.size());
  expectLine(l[2], 6, 6.5, 2, 2.5);
  expectLine(l[5], 6, 7, 2, 3);
  expectLine(l[6], 2, 2.5, 2, 3);
  expectLine(l[8], 6, 6.5, 6, 7);

  // An empty floor draws nothing.
  drawing().empty();
  // Deletes the beams of every job, not just j, so both procedures see an empty table.
  db().exec("DELETE FROM Trave");
  legacy().disegna3DTraviYY();
  legacy().disegna3DTraviPiano();
  EXPECT_TRUE(drawing().current().empty());
}

// The popup replaces List7's content and opens with its first line selected, placed against the
// CmdTelaio button; hiding it must clear its anchor and selection so the window's own info lines
// are drawn in the corner again.
TEST_F(TraviTest, ThePopupOfFrameDiagramsAndTheRecordButtons) {
  apriPiano(1, 2, 2);
  list7()->addItem("vecchio");
  control<QPushButton>("CmdTelaio")->click();
  EXPECT_EQ(
      QStringList({"Diagramma momenti telaio", "Diagramma tagli telaio", "Diagramma sforzi normali telaio", "Chiudi"}),
      centro().areaDisegno().overlay().textLines());
  EXPECT_TRUE(centro().areaDisegno().overlay().textListVisible());
  EXPECT_EQ(0, list7()->count());
  ui::Overlay& o = centro().areaDisegno().overlay();
  EXPECT_EQ(0, o.textListSelection());
  const QRect button = control<QPushButton>("CmdTelaio")->geometry();
  const QRect list = o.textListRect(o.target());
  // The list's left edge is one pixel right of the button, and its bottom edge meets the button's
  // top.
  EXPECT_EQ(QPoint(button.right() + 1, button.top() - list.height()), list.topLeft());

  // A click on the list hides it.
  ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
  testsupport::clickAt(s, list.center());
  EXPECT_FALSE(centro().areaDisegno().overlay().textListVisible());
  // The window's own lines go back to the corner.
  centro().setInfoLines({"Trave 1-2"});
  EXPECT_FALSE(o.textListAnchor());
  EXPECT_EQ(-1, o.textListSelection());

  // Command1 leaves FrmStato unloaded, while Command2 loads it and shows it modeless.
  control<QPushButton>("Command1")->click();
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmStato>());
  control<QPushButton>("Command2")->click();
  editors::FrmStato& stato = context.windows().get<editors::FrmStato>();
  EXPECT_TRUE(stato.isVisible());
  EXPECT_FALSE(stato.isModal());
  EXPECT_EQ("frmstato", stato.windowTitle());
}

TEST_F(TraviTest, LayoutZeroOutlinesEveryBeamAndCirclesTheYYOnes) {
  const std::int64_t j = apriPiano(1, 2, 2);
  travi(j, {{1, 1, 5, 1, 0.3, 0.5, "X-X", 1, 2}, {1, 1, 1, 5, 0.4, 0.5, "Y-Y", 1, 3}, {5, 1, 5, 5, 0.3, 0.5, "Z", 2, 4}});
  legacy().disegnaTrave();
  const auto rects = primitive<ui::Drawing::Rect>(drawing().current());
  ASSERT_EQ(2u, rects.size());
  EXPECT_EQ(QPointF(1, 1.15), rects[0].c1);
  EXPECT_EQ(QPointF(5, 0.85), rects[0].c2);
  EXPECT_EQ(QPointF(0.8, 1), rects[1].c1);
  EXPECT_EQ(QPointF(1.2, 5), rects[1].c2);
  const auto cerchi = primitive<ui::Drawing::Circle>(drawing().current());
  ASSERT_EQ(1u, cerchi.size());
  EXPECT_EQ(QPointF(1, 5), cerchi[0].centre);
  EXPECT_EQ(0.08, cerchi[0].radius);
  // Names are written for the X-X and Y-Y beams only, the first one at (3,1), the midpoint of beam
  // 1-2.
  EXPECT_EQ(QStringList({"1-2", "1-3"}), testi());
  EXPECT_EQ(QPointF(3, 1), primitive<ui::Drawing::Text>(drawing().current())[0].topLeft);
  EXPECT_EQ("2", text70()->text());
}

TEST_F(TraviTest, LayoutOneLabelsTheBeamsWithTheirIdsAndRemovesEveryOldLabel) {
  const std::int64_t j = apriPiano(1, 2, 2);
  // 305 stale labels are planted so the call must clear all of them, not just the ones it redraws.
  for (int k = 1; k <= 305; ++k) centro().areaDisegno().overlay().add(kEtichetteTrave, k, {});
  // Beam 1-3 runs upward: its rectangle's height is negative.
  travi(j, {{1, 1, 5, 1, 0.3, 0.5, "X-X", 1, 2}, {1, 1, 1, 5, 0.4, 0.5, "Y-Y", 1, 3}, {5, 1, 5, 5, 0.3, 0.5, "", 2, 4},
            {1, 5, 5, 5, 0.3, 0.5, "X-X", 3, 4}});
  legacy().disegnaTrave(1);
  // Label indices follow the beams' pillar order. Beam 2-4, whose Dir is empty, gets no label, and
  // beam 3-4 keeps index 4 instead of moving up to 3.
  EXPECT_EQ((std::vector<int>{1, 2, 4}), centro().areaDisegno().overlay().indices(kEtichetteTrave));
  const auto id = ids();
  const struct {
    int k;
    QRectF rect;
    const char* caption;
  } cases[] = {{1, {1, 1.15, 4, 0.3}, "1-2"}, {2, {0.8, 5, 0.4, 4}, "1-3"}, {4, {1, 5.15, 4, 0.3}, "3-4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const ui::Overlay::Label* l = etichetta(c.k);
    ASSERT_NE(nullptr, l);
    EXPECT_NEAR(c.rect.left(), l->rect.left(), 1e-9);
    EXPECT_NEAR(c.rect.top(), l->rect.top(), 1e-9);
    EXPECT_NEAR(c.rect.width(), l->rect.width(), 1e-9);
    EXPECT_NEAR(c.rect.height(), l->rect.height(), 1e-9);
    EXPECT_EQ(c.caption, l->caption);
    EXPECT_EQ(id[c.k - 1], db::Value(l->tag));
    EXPECT_EQ(QColor(192, 192, 192), l->fill);
  }
  // Layout 1 puts everything into overlay labels and draws nothing.
  EXPECT_TRUE(drawing().current().empty());
  // The window's clear removes them too.
  centro().pulisciDisegno();
  EXPECT_TRUE(centro().areaDisegno().overlay().indices(kEtichetteTrave).empty());
}

TEST_F(TraviTest, LayoutTwoDrawsTheObliqueBoxOnTheSelectedFloorsHeight) {
  // Storey 2 of three, each of its own height: neither the first nor the last storey's height will do.
  const std::int64_t j = apriPiano(3, 2, 2, 2);
  db().exec("UPDATE Piano SET Alt = 4.5 WHERE NumPiano = 2");
  db().exec("UPDATE Piano SET Alt = 9 WHERE NumPiano = 3");
  travi(j, {{1, 1, 5, 1, 0.3, 0.5, "X-X", 1, 2}}, 2);
  // The 12 edges of one oblique box are expected. The lower face's near edge runs from (2.0, 4.85)
  // to (6.0, 4.85), its far edge is shifted by (0.3, 0.3) for the Base, and the upper face sits
  // 0.5 (the Alt) higher.
  legacy().disegnaTrave(2);
  const auto l = linee();
  ASSERT_EQ(12u, l.size());
  expectLine(l[0], 2.3, 5.15, 6.3, 5.15);
  expectLine(l[1], 6.3, 5.15, 6.0, 4.85);
  expectLine(l[2], 6.0, 4.85, 2.0, 4.85);
  expectLine(l[3], 2.0, 4.85, 2.3, 5.15);
  expectLine(l[4], 2.3, 5.65, 6.3, 5.65);
  expectLine(l[8], 2.3, 5.15, 2.3, 5.65);
  expectLine(l[11], 2.0, 4.85, 2.0, 5.35);

  // Any other layout only clears.
  legacy().disegnaTrave(3);
  EXPECT_TRUE(drawing().current().empty());
  EXPECT_EQ("2", text70()->text());
}

TEST_F(TraviTest, OneYYBeamBoxWithItsColouredMarker) {
  const std::int64_t j = apriPiano(1, 2, 2);
  travi(j, {{1, 1, 1, 5, 0.3, 0.5, "Y-Y", 1, 3}});
  // Pillar heights 3 and 3.5 differ so the test can tell which end takes which height.
  db().exec("UPDATE Trave SET AltPil1 = 3, AltPil2 = 3.5");
  seleziona(1);  // the editors on the new rows
  ASSERT_TRUE(context.windows().get<editors::frmTrave>().cursoreTravi().hasCurrent());

  double x1 = 2, y1 = 3, x2 = 2, y2 = 7, b = 0.4, d1 = 0.5, d2 = 0.6;
  int k = 7, flag = 0;
  QString presenza = "SI";
  // disegnaTraveYY shifts x1 and x2 in place by their own y: x1 = 2 + y1 3 = 5 and x2 = 2 + y2 7 =
  // 9.
  legacy().disegnaTraveYY(x1, y1, x2, y2, b, d1, d2, k, presenza, flag);
  EXPECT_EQ(5, x1);
  EXPECT_EQ(9, x2);
  const auto l = linee();
  ASSERT_EQ(12u, l.size());
  expectLine(l[0], 8.8, 10, 9.2, 10);     // end 2 raised by AltPil1
  expectLine(l[1], 4.8, 6.5, 5.2, 6.5);   // end 1 raised by AltPil2
  expectLine(l[4], 8.8, 10, 8.8, 9.4);
  expectLine(l[11], 9.2, 9.4, 5.2, 6);
  EXPECT_EQ(ui::Pen{QColor(0, 0, 0)}, l[0].pen);
  const ui::Overlay::Label* m = centro().areaDisegno().overlay().label(kEtichetteTravi, 7);
  ASSERT_NE(nullptr, m);
  // The marker's x is the midpoint (5 + 9) / 2 plus 0.2, giving 7.2. Its y is the mean of both
  // ends, each raised by its pillar height, plus 0.4, and the marker is 0.5 wide and high.
  EXPECT_NEAR(7.2, m->rect.left(), 1e-9);
  EXPECT_NEAR(((3 + 3.5) + (7 + 3)) / 2 + 0.4, m->rect.top(), 1e-9);
  EXPECT_EQ(QSizeF(0.5, 0.5), m->rect.size());
  EXPECT_EQ("1", m->caption);
  EXPECT_EQ(0, m->tag);

  const struct {
    const char* presenza;
    int flag;
    QColor fill;
  } colori[] = {{"SI", 1, QColor(0, 255, 0)}, {"NO", 0, QColor(255, 0, 0)}, {"no ", 1, QColor(0, 255, 255)},
                {"", 0, QColor(255, 0, 0)}};  // neither SI nor NO: absent, as the engine input has it
  for (const auto& c : colori) {
    // x1 and x2 are reset because every call overwrites them with the shifted values.
    x1 = 2, x2 = 2;
    presenza = c.presenza;
    flag = c.flag;
    legacy().disegnaTraveYY(x1, y1, x2, y2, b, d1, d2, k, presenza, flag);
    EXPECT_EQ(c.fill, centro().areaDisegno().overlay().label(kEtichetteTravi, 7)->fill) << c.presenza << c.flag;
  }
  // The same index moves its marker.
  y1 = 13;
  x1 = 2;
  legacy().disegnaTraveYY(x1, y1, x2, y2, b, d1, d2, k, presenza, flag);
  // Redrawing with index 7 moves the existing marker instead of adding one: the overlay still
  // holds only index 7, now placed for y1 13.
  EXPECT_EQ((std::vector<int>{7}), centro().areaDisegno().etichetteTravi());
  EXPECT_NEAR(((13 + 3.5) + (7 + 3)) / 2 + 0.4, centro().areaDisegno().overlay().label(kEtichetteTravi, 7)->rect.top(),
              1e-9);

  // No height: nothing drawn, no marker, the ends still shifted.
  drawing().empty();
  db().exec("UPDATE Trave SET AltPil2 = NULL");
  // seleziona reloads the editors so the next call sees the cleared AltPil2.
  seleziona(1);
  k = 8;
  x1 = 2;
  legacy().disegnaTraveYY(x1, y1, x2, y2, b, d1, d2, k, presenza, flag);
  // x1 is still shifted to 2 + 13 = 15 although nothing is drawn.
  EXPECT_EQ(15, x1);
  EXPECT_TRUE(drawing().current().empty());
  EXPECT_EQ(nullptr, centro().areaDisegno().overlay().label(kEtichetteTravi, 8));
}

// After etichette() the beams have layout-1 labels, Text70 reads "1" and the drawing is empty.
// clickTrave calls therefore record picks, and only hatch lines are counted afterwards.
class TratteggioTest : public TraviTest {
 protected:
  // Labels of the floor's beams, picks collected.
  void etichette(std::initializer_list<T> rows) {
    travi(j_, rows);
    seleziona(1);
    legacy().disegnaTrave(1);
    text70()->setText("1");
    drawing().empty();
  }
  void SetUp() override { j_ = apriPiano(1, 2, 2); }
  std::int64_t j_ = 0;
};

// A first pick only records: the label turns olive, each vertex list holds two entries, List7
// names the beam and nothing is drawn. The second pick hatches between the two beams with 9 lines
// from y 4 down to y 2, a step of 2 / 8 = 0.25, and then empties both buffers.
TEST_F(TratteggioTest, TwoPicksHatchTheStripBetweenTheBeams) {
  etichette({{1, 4, 1, 2, 0.3, 0.5, "Y-Y", 1, 3}, {5, 4, 5, 2, 0.3, 0.5, "Y-Y", 2, 4}});
  // A real click on the first label.
  ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
  testsupport::clickAt(s, s.toPixel({1, 3}));
  EXPECT_EQ(QColor(128, 128, 0), etichetta(1)->fill);
  EXPECT_EQ(2, centro().baricentro().verticiX()->count());
  EXPECT_EQ(2, centro().baricentro().verticiY()->count());
  ASSERT_EQ(1, list7()->count());
  EXPECT_EQ("Trave N.1-3", list7()->item(0)->text());
  EXPECT_TRUE(list7()->isVisibleTo(&centro()));
  EXPECT_TRUE(drawing().current().empty());

  legacy().clickTrave(2);
  const auto l = linee();
  ASSERT_EQ(9u, l.size());
  expectLine(l[0], 1, 4, 5, 4);
  expectLine(l[8], 1, 2, 5, 2);
  EXPECT_EQ(ui::Colour(QColor(0, 128, 128)), l[0].pen.colour);
  EXPECT_EQ(ui::Colour(QColor(0, 128, 128)), centro().areaDisegno().penna().colour);  // stays after a "Y-Y" hatch
  EXPECT_EQ(0, centro().baricentro().verticiX()->count());
  EXPECT_EQ(0, list7()->count());
}

// Between X-X beams at y 1 and y 5 the hatch lines are vertical: 11 of them from x 0 to x 3, a
// step of 0.3. The last x is compared with a tolerance because it is reached by adding the step
// over and over.
TEST_F(TratteggioTest, AnXXHatchByRepeatedAdditionEndsBlack) {
  etichette({{0, 1, 3, 1, 0.3, 0.5, "X-X", 1, 2}, {0, 5, 3, 5, 0.3, 0.5, "X-X", 3, 4}});
  legacy().clickTrave(1);
  legacy().clickTrave(2);
  const auto l = linee();
  ASSERT_EQ(11u, l.size());
  expectLine(l[0], 0, 1, 0, 5);
  EXPECT_NEAR(3, l[10].p1.x(), 1e-9);
  EXPECT_EQ(ui::Colour(QColor(0, 0, 0)), centro().areaDisegno().penna().colour);
}

// Here each beam's first end is below its second (y 2 to 4), which gives no hatch, yet the buffers
// are still emptied. A vertex text that cannot be read as a number has the same result.
TEST_F(TratteggioTest, ReversedExtentsAndUnreadablePicksDrawNothingAndEmptyTheBuffer) {
  etichette({{1, 2, 1, 4, 0.3, 0.5, "Y-Y", 1, 3}, {5, 2, 5, 4, 0.3, 0.5, "Y-Y", 2, 4}});
  legacy().clickTrave(1);
  legacy().clickTrave(2);
  EXPECT_TRUE(drawing().current().empty());
  EXPECT_EQ(0, centro().baricentro().verticiX()->count());

  legacy().clickTrave(1);
  centro().baricentro().verticiY()->item(0)->setText("abc");
  legacy().clickTrave(2);
  EXPECT_TRUE(drawing().current().empty());
  EXPECT_EQ(0, centro().baricentro().verticiY()->count());
}

// With the section selector on another section, the pick is not recorded, but the beam cursor
// still moves to the clicked beam and its label stays grey. With Text70 at "2", no pick is
// recorded either, the cursor is left on the first beam, and List7 stays visible.
TEST_F(TratteggioTest, NoPickOnAnotherSectionOrAfterTheLayout) {
  etichette({{1, 4, 1, 2, 0.3, 0.5, "Y-Y", 1, 3}, {5, 4, 5, 2, 0.3, 0.5, "Y-Y", 2, 4}});
  editors::frmTrave& finestra = context.windows().get<editors::frmTrave>();
  db::RecordSet& travi = finestra.cursoreTravi();
  ASSERT_TRUE(finestra.data2().findFirst("Sez", std::int64_t(2)));
  legacy().clickTrave(2);
  EXPECT_EQ(db::Value(ids()[1]), travi.value("ID"));  // the beam cursor is moved
  EXPECT_EQ(0, centro().baricentro().verticiX()->count());
  EXPECT_EQ(QColor(192, 192, 192), etichetta(2)->fill);

  ASSERT_TRUE(finestra.data2().findFirst("Sez", std::int64_t(1)));
  text70()->setText("2");
  travi.moveFirst();
  legacy().clickTrave(2);
  EXPECT_TRUE(list7()->isVisibleTo(&centro()));
  EXPECT_EQ(0, centro().baricentro().verticiX()->count());
  EXPECT_EQ(db::Value(ids()[0]), travi.value("ID"));
}

}  // namespace
}  // namespace legacytest
