/*
 * Tests the pointer handling of the plan in Centro, driven through puntatore(). A press starts a
 * measurement. A move then shows a dotted line from the press point, a hover caption giving the
 * distance, and a green crosshair. The release hides the measurement and keeps the drawing.
 * Further tests check that a move without a press only shows the crosshair and coordinates, that a
 * scale change ends a measurement, that the clear-last-action button drops only unkept lines, and
 * that a press clears the beam markers.
 */
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>

#include "CentroFixture.h"
#include "app/structure/Pianta2D.h"

namespace {

using structure::Centro;

// A job of two storeys opened on its plan; no dialog expected.
class PuntatoreTest : public structuretest::CentroTest {
 protected:
  PuntatoreTest() { apri(job("Puntatore", 2)); }
  const ui::Overlay& o() { return centro().areaDisegno().overlay(); }
  // Checks that the overlay line exists and is visible, then checks its end points and pen. The
  // ASSERT_NE only leaves this helper, so the calling test goes on after a missing line.
  void expectLine(int id, QPointF p1, QPointF p2, const ui::Pen& pen) {
    const ui::Overlay::Line* l = o().line(id);
    ASSERT_NE(nullptr, l);
    EXPECT_TRUE(l->visible);
    EXPECT_EQ(p1, l->p1);
    EXPECT_EQ(p2, l->p2);
    EXPECT_EQ(pen, l->pen);
  }
};

// Pens for comparing the overlay lines: black is the drawing pen while pressed, green is the
// crosshair, and the dotted window-text pen is the measuring line.
const ui::Pen kNera{QColor(0, 0, 0)};
const ui::Pen kVerde{QColor(0, 128, 0)};
const ui::Pen kTratteggio{ui::Colour::windowText(), ui::LineStyle::Dot};

TEST_F(PuntatoreTest, ADragMeasuresWithAnyButtonAndTheReleaseKeeps) {
  Centro& c = centro();
  // The world size sets the extents of the crosshair lines.
  const ui::World w = c.areaDisegno().drawing().world();  // 33 x 20 at scale 200
  struct Case {
    QPointF from, to;
    Qt::MouseButton button;
    const char* misura;
  };
  // Worked distances: the 3-4 legs give 5, shown as "5,0 m.". 3.146 rounds to "3,15 m.", and a 0.5
  // vertical drop shows "0,5 m.".
  const Case cases[] = {
      {{1, 1}, {4, 5}, Qt::LeftButton, "5,0 m."},
      {{2, 3}, {2 + 3.146, 3}, Qt::RightButton, "3,15 m."},
      {{7.5, 2}, {7.5, 1.5}, Qt::MiddleButton, "0,5 m."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.misura);
    // A visible marker is set before each press, so the release can be seen to hide it.
    c.placeMarker(1, 1, 1, 1);
    c.setMarkerVisible(true);
    c.puntatore().puntatorePiantaPremuto(k.button, k.from);
    EXPECT_TRUE(c.puntatore().pulsantePremuto());
    EXPECT_EQ(kNera, c.areaDisegno().penna());
    c.puntatore().puntatorePiantaMovimento(k.button, k.to);
    EXPECT_TRUE(o().hoverVisible());
    EXPECT_EQ(k.misura, o().hoverText());
    const double h = o().hoverHeight();
    EXPECT_GT(h, 0);
    // The caption sits half its height right of and above the pointer, for example (4 + h/2, 5 -
    // h/2) in the first case.
    EXPECT_EQ(QPointF(k.to.x() + h / 2, k.to.y() - h / 2), o().hoverTopLeft());
    expectLine(structure::kLineMisura, k.from, k.to, kTratteggio);
    expectLine(structure::kLineH, {0, k.to.y()}, {w.width, k.to.y()}, kVerde);
    // The vertical crosshair runs from +height to -height, past both edges of the world.
    expectLine(structure::kLineV, {k.to.x(), w.height}, {k.to.x(), -w.height}, kVerde);
    EXPECT_EQ(Qt::CrossCursor, c.cursor().shape());

    // The count is read before the release, so the release must add exactly one keep.
    const int keeps = c.areaDisegno().drawing().keepCount();
    c.puntatore().puntatorePiantaRilasciato(k.button, k.to);
    EXPECT_FALSE(o().hoverVisible());
    EXPECT_FALSE(o().line(structure::kLineMisura)->visible);
    EXPECT_TRUE(o().line(structure::kLineH)->visible);  // the crosshair stays
    EXPECT_FALSE(c.markerVisible());
    EXPECT_EQ(keeps + 1, c.areaDisegno().drawing().keepCount());
    EXPECT_FALSE(c.puntatore().pulsantePremuto());
  }
  // The release kept the plan: the clear-last-action button leaves it.
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
  EXPECT_FALSE(c.areaDisegno().drawing().kept().empty());
}

TEST_F(PuntatoreTest, AMoveWithoutPressShowsTheCrosshairAndTheCoordinatesOnly) {
  Centro& c = centro();
  c.suggerimenti().setTesto("qualcosa");
  c.puntatore().puntatorePiantaMovimento(Qt::NoButton, {12.346, 3.004});
  EXPECT_FALSE(o().hoverVisible());
  EXPECT_EQ(nullptr, o().line(structure::kLineMisura));
  expectLine(structure::kLineH, {0, 3.004}, {c.areaDisegno().drawing().world().width, 3.004}, kVerde);
  EXPECT_EQ("", c.suggerimenti().testo());
  // The coordinate labels stay empty until setCoord(true) turns them on.
  EXPECT_EQ("", label("Label1"));  // "Coord" clear

  c.puntatore().setCoord(true);
  c.puntatore().puntatorePiantaMovimento(Qt::NoButton, {12.346, 3.004});
  // The same point shows x with two decimals ("12,35") but y with one ("3,0").
  EXPECT_EQ("12,35", label("Label1"));
  EXPECT_EQ("3,0", label("Label2"));

  // A scale picked between the press and the move ends the measurement.
  c.puntatore().puntatorePiantaPremuto(Qt::LeftButton, {1, 1});
  // The scale is changed after the press, so the following move must draw no measurement.
  c.setScaleText("100");
  c.scala().impostaScalaDisegno();
  c.puntatore().puntatorePiantaMovimento(Qt::LeftButton, {2, 2});
  EXPECT_FALSE(o().hoverVisible());
  EXPECT_FALSE(o().line(structure::kLineMisura) != nullptr && o().line(structure::kLineMisura)->visible);

  // The panel and the bare window give the arrow back.
  QWidget* panel = control("Picture2");
  c.setCursor(Qt::CrossCursor);
  testsupport::mouse(*panel, QEvent::MouseMove, {5, 5});
  EXPECT_EQ(Qt::ArrowCursor, c.cursor().shape());
}

TEST_F(PuntatoreTest, ClearingTheLastActionDropsWhatWasNotKept) {
  Centro& c = centro();
  QPushButton* ssCommand5 = control<QPushButton>("SSCommand5");
  // The button's geometry is fixed, so the enter event lands on the expected control.
  EXPECT_EQ(QRect(392, 184, 25, 25), ssCommand5->geometry());
  QEnterEvent enter(QPointF(2, 2), ssCommand5->mapTo(&c, QPointF(2, 2)), ssCommand5->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(ssCommand5, &enter);
  EXPECT_EQ("Pulisce l'ultima azione non confermata", c.suggerimenti().testo());
  // After a storey change and no press: every line goes, the labels stay.
  ASSERT_FALSE(c.areaDisegno().drawing().current().empty());
  ssCommand5->click();
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
  EXPECT_TRUE(c.areaDisegno().drawing().kept().empty());
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());

  // A grid kept, a line drawn since: only the line goes.
  control<QPushButton>("SSCommand32")->click();
  // The grid's kept size is saved, so it can be shown to survive the clear of the later line.
  const std::size_t grid = c.areaDisegno().drawing().kept().size();
  c.areaDisegno().drawing().line({1, 1}, {2, 2}, ui::Pen{});
  ssCommand5->click();
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
  EXPECT_EQ(grid, c.areaDisegno().drawing().kept().size());

  // Pressed and released on a label: a label's click, nothing kept.
  const int keeps = c.areaDisegno().drawing().keepCount();
  const ui::Overlay::Label& l = *o().label(structure::kEtichettePilastri, 1);
  // The offset puts the click just inside the label's top-left corner, so it counts as a label
  // click and not a bare-drawing click.
  clickAt(l.rect.topLeft() + QPointF(0.05, -0.05));
  EXPECT_EQ(keeps, c.areaDisegno().drawing().keepCount());
  EXPECT_FALSE(c.puntatore().pulsantePremuto());  // not pressed (the opening's scale ended any measurement)
  // On the bare drawing: kept.
  clickAt({20, 15});
  EXPECT_EQ(keeps + 1, c.areaDisegno().drawing().keepCount());
}

TEST_F(PuntatoreTest, APressClearsTravi) {
  Centro& c = centro();
  // View 2 is included to show that a press over it still returns to the 2D plan, view 0.
  for (int view : {0, 2}) {
    SCOPED_TRACE(view);
    c.selectView(view);
    c.areaDisegno().setTravi(true);
    EXPECT_EQ(4u, c.areaDisegno().etichetteTravi().size());
    c.puntatore().puntatorePiantaPremuto(Qt::LeftButton, {20, 15});
    EXPECT_FALSE(c.areaDisegno().travi());
    EXPECT_FALSE(control<QCheckBox>("Check4")->isChecked());
    EXPECT_TRUE(c.areaDisegno().etichetteTravi().empty());
    EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());  // the 2D plan, also over a 3D view
    EXPECT_EQ(0, c.selectedView());
    // A later press leaves the plan alone.
    const int drops = c.areaDisegno().drawing().dropCount();
    c.puntatore().puntatorePiantaPremuto(Qt::LeftButton, {20, 15});
    EXPECT_EQ(drops, c.areaDisegno().drawing().dropCount());
    c.puntatore().puntatorePiantaRilasciato(Qt::LeftButton, {20, 15});
  }
}

}  // namespace
