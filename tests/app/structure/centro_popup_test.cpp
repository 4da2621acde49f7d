#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <optional>

#include "CentroFixture.h"
#include "PiantaDiProva.h"
#include "app/application/Collegamento.h"
#include "app/editors/CoordPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/frmTrave.h"
#include "app/structure/Pianta2D.h"
#include "support/db/DiscoPieno.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Controlli.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/Fotografia.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using structure::Centro;
using structure::kEtichettePilastri;
using structure::kEtichetteTravi;

// The plan of the hand-seeded storey, opened from the job list, with the beam markers.
class PopupTest : public structuretest::CentroTest {
 protected:
  PopupTest() {
    apri(p.job);
    centro().areaDisegno().setTravi(true);
  }
  const ui::Overlay::Label& column(int k) { return *centro().areaDisegno().overlay().label(kEtichettePilastri, k); }
  const ui::Overlay::Label& marker(int k) { return *centro().areaDisegno().overlay().label(kEtichetteTravi, k); }
  static QPointF inside(const ui::Overlay::Label& l) { return l.rect.topLeft() + QPointF(0.1, -0.1); }

  structuretest::PiantaDiProva p = structuretest::seedPianta(db());
};

TEST_F(PopupTest, AColumnClickListsItsRowAndFramesItsLabel) {
  Centro& c = centro();
  ASSERT_EQ((std::vector<int>{1, 2, 3, 4}), c.areaDisegno().etichettePilastri());
  clickAt(inside(column(1)));
  EXPECT_EQ(
      (QStringList{"Pilasto n° 1", "Piano n° 1", "Base = 0,3", "Alt =  0,5", "BarX = 1", "BarY = 1", "H Piano =  3"}),
      c.areaDisegno().overlay().textLines());
  EXPECT_TRUE(c.areaDisegno().overlay().textListVisible());
  EXPECT_EQ(QRectF(0.75, 1.15, 0.5, 0.3), c.markerRect());
  EXPECT_TRUE(c.markerVisible());

  // A row deleted after the drawing: the bare texts.
  db().exec("DELETE FROM Pilastro WHERE ID = ?", {p.column.at(2)});
  clickAt(inside(column(2)));
  EXPECT_EQ((QStringList{"Pilasto n° ", "Piano n° ", "Base = ", "Alt =  ", "BarX = ", "BarY = ", "H Piano =  "}),
            c.areaDisegno().overlay().textLines());
  EXPECT_EQ(QRectF(4.75, 1.15, 0.5, 0.3), c.markerRect());

  // A press on the label released on the bare drawing is no click.
  mouse(QEvent::MouseButtonPress, inside(column(3)));
  mouse(QEvent::MouseButtonRelease, {3, 4});
  EXPECT_EQ("Pilasto n° ", c.areaDisegno().overlay().textLines().value(0));
  // The right button presses but does not click.
  mouse(QEvent::MouseButtonPress, inside(column(3)), Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, inside(column(3)), Qt::RightButton);
  EXPECT_EQ("Pilasto n° ", c.areaDisegno().overlay().textLines().value(0));

  // A redraw (an editor's save) drops the list with the drawing it spoke of;
  // shown again, a click on it hides it.
  c.disegnaStrutturaSelezionata();
  EXPECT_FALSE(c.areaDisegno().overlay().textListVisible());
  EXPECT_FALSE(c.markerVisible());
  clickAt(inside(column(1)));
  EXPECT_TRUE(c.areaDisegno().overlay().textListVisible());
  const QRect list = c.areaDisegno().overlay().textListRect(c.areaDisegno().drawingSurface().drawingRect());
  clickAt(c.areaDisegno().drawingSurface().toWorld(list.center()));
  EXPECT_FALSE(c.areaDisegno().overlay().textListVisible());
}

// A load typed in the beam editor, then a click on another beam in the plan
// while the disk is full: the save of the row left fails,
// told; the editor stays on its beam, the load still typed there, and its
// next save stores it. The plan's click moves no cursor off what it cannot store.
TEST_F(PopupTest, ABeamClickAfterAFailedSaveLeavesTheBeamWindowOnItsRowWithTheLoadTyped) {
  editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
  db::RecordSet& travi = editor.cursoreTravi();
  clickAt(inside(marker(3)));
  ASSERT_EQ(p.beam.at("4-2"), travi.key());
  QTableView* griglia = testsupport::control<QTableView>(editor, "DBGrid1");
  const int carico = 10;  // Trave.CaricoVert
  const QModelIndex cella = griglia->model()->index(travi.absolutePosition(), carico);
  griglia->setCurrentIndex(cella);
  ASSERT_TRUE(griglia->model()->setData(cella, QStringLiteral("4,5"), Qt::EditRole));

  std::optional<testsupport::DiscoPieno> disco(std::in_place);
  dialogs.expectInfo(testsupport::digitatiConservati(db(), "disco pieno"));
  testsupport::azioneUtente([&] { clickAt(inside(marker(1))); });
  disco.reset();
  dialogs.verifyAllUsed();
  EXPECT_EQ(p.beam.at("4-2"), travi.key());
  EXPECT_EQ("4,5", griglia->model()->index(travi.absolutePosition(), carico).data().toString());
  EXPECT_EQ(db::Value(12.5), db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?", {p.beam.at("4-2")}));

  testsupport::azioneUtente([&] { clickAt(inside(marker(1))); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(4.5), db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?", {p.beam.at("4-2")}));
  EXPECT_EQ(p.beam.at("1-2"), travi.key());
}

TEST_F(PopupTest, AColumnClickFeedsTheDeletionListAndTheCoordinatesWindow) {
  Centro& c = centro();
  // "SelPil": every click appends the number, twice for two clicks; the list loads hidden.
  context.modiClick().avvia(context::ModoClick::SelPil);
  clickAt(inside(column(1)));
  clickAt(inside(column(1)));
  EXPECT_FALSE(context.windows().get<editors::SelPil>().isVisible());
  auto listed = [&] {
    const QListWidget* list = testsupport::control<QListWidget>(context.windows().get<editors::SelPil>(), "List1");
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  };
  EXPECT_EQ(QStringList({"1", "1"}), listed());
  // Closed from its menu, its mode ends with it: a click lists nothing more.
  context.windows().unload<editors::SelPil>();
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  clickAt(inside(column(3)));
  EXPECT_FALSE(context.windows().isLoaded<editors::SelPil>());

  // The coordinates window takes the column only while it is visible.
  editors::CoordPil& coord = context.windows().get<editors::CoordPil>();
  clickAt(inside(column(2)));
  EXPECT_FALSE(coord.pick());
  coord.start();
  clickAt(inside(column(2)));
  ASSERT_TRUE(coord.pick());
  EXPECT_EQ(2, coord.pick()->labelIndex);
  EXPECT_EQ(p.column.at(2), coord.pick()->id);
  EXPECT_EQ(2, coord.pick()->numPilastro);
  EXPECT_EQ("5", coord.findChild<QLineEdit*>("Text1")->text());
  EXPECT_EQ("1", coord.findChild<QLineEdit*>("Text2")->text());
  EXPECT_EQ("Modifica Coord. Pilastro N. 2", coord.windowTitle());
  EXPECT_EQ("Pilasto n° 2", c.areaDisegno().overlay().textLines().value(0));
}

TEST_F(PopupTest, ABeamClickListsItsRowFramesItsMarkerAndFindsItInTheBeamWindow) {
  Centro& c = centro();
  ASSERT_EQ((std::vector<int>{1, 2, 3}), c.areaDisegno().etichetteTravi());
  ASSERT_EQ(p.beam.at("4-2"), marker(3).tag);
  c.areaDisegno().overlay().resize(kEtichetteTravi, 3, 1, 1);  // a marker made at another size takes the template's
  clickAt(inside(marker(3)));
  EXPECT_EQ((QStringList{"Trave 4-2", "Piano n.1", "Base = 0,3", "Alt. =  0,6", "Carico Vert. =  12,5"}),
            c.areaDisegno().overlay().textLines());
  EXPECT_TRUE(c.areaDisegno().overlay().textListVisible());
  EXPECT_EQ(QRectF(5, 3, 0.4, 0.4), marker(3).rect);
  EXPECT_EQ(QRectF(5, 3, 0.4, 0.4), c.markerRect());
  EXPECT_TRUE(c.markerVisible());
  db::RecordSet& travi = context.windows().get<editors::frmTrave>().cursoreTravi();
  EXPECT_EQ(p.beam.at("4-2"), travi.key());

  // The first line comes from the end columns, not from the stored name.
  db().exec("UPDATE Trave SET Trave = 'X' WHERE ID = ?", {p.beam.at("1-2")});
  clickAt(inside(marker(1)));
  EXPECT_EQ("Trave 1-2", c.areaDisegno().overlay().textLines().value(0));
  EXPECT_EQ(p.beam.at("1-2"), travi.key());
  db().exec("DELETE FROM Trave WHERE ID = ?", {p.beam.at("1-3")});
  clickAt(inside(marker(2)));
  EXPECT_EQ((QStringList{"Trave -", "Piano n.", "Base = ", "Alt. =  ", "Carico Vert. =  "}),
            c.areaDisegno().overlay().textLines());
}

TEST_F(PopupTest, HoverLabelsNameTheElementBesideIt) {
  Centro& c = centro();
  const ui::Overlay& o = c.areaDisegno().overlay();
  hoverAt(inside(column(3)));
  EXPECT_TRUE(o.hoverVisible());
  EXPECT_EQ("Pil N° 3", o.hoverText());
  EXPECT_EQ(QPointF(1.25, 4.85), o.hoverTopLeft());  // (L + W, T - H)

  hoverAt(inside(marker(3)));
  EXPECT_EQ("Trave 4-2", o.hoverText());
  EXPECT_EQ(QPointF(5.4, 2.6), o.hoverTopLeft());
  EXPECT_EQ("3", c.suggerimenti().testo());

  // The bare drawing hides it and clears the hint.
  hoverAt({3, 4});
  EXPECT_FALSE(o.hoverVisible());
  EXPECT_EQ("", c.suggerimenti().testo());

  db().exec("DELETE FROM Pilastro WHERE ID = ?", {p.column.at(1)});
  hoverAt(inside(column(1)));
  EXPECT_EQ("Pil N° ", o.hoverText());
}

TEST_F(PopupTest, HintsFollowThePointerOverTheWindow) {
  Centro& c = centro();
  c.showInFront();
  const std::pair<const char*, const char*> hints[] = {
      {"SSCommand1", "Pulisce disegno a tutto schermo"}, {"SSCommand32", "Attiva grid di riferimento."},
      {"SSPanel17", "Scala di rappresentazione"},       {"SSPanel8", "Area di lavoro"},
      {"Check3", "Visualizza posizione di X e Y"},
  };
  for (const auto& [name, hint] : hints) {
    QWidget* w = control(name);
    QEnterEvent enter(QPointF(2, 2), w->mapTo(&c, QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &enter);
    EXPECT_EQ(hint, c.suggerimenti().testo()) << name;
  }
  // Onto the bare surface of the window: cleared, the default pointer.
  c.setCursor(Qt::CrossCursor);
  QWidget* surface = c.centralWidget();
  const QPointF bare(4700.0 / 15, 30);  // between the toolbar and Label6
  ASSERT_EQ(nullptr, surface->childAt(bare.toPoint()));
  QMouseEvent move(QEvent::MouseMove, bare, surface->mapToGlobal(bare), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &move);
  EXPECT_EQ("", c.suggerimenti().testo());
  EXPECT_EQ(Qt::ArrowCursor, c.cursor().shape());
}

TEST(CentroPictures, PlanOverTheGridAndTheWindow) {
  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  application::collegaFinestre(context);
  const std::int64_t j = testsupport::JobBuilder(tdb.db()).storeys(2).grid(4, 4).build();
  application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
  ASSERT_TRUE(lista.archive().gotoKey(j));
  lista.apriCantiere();
  Centro& c = context.windows().get<Centro>();
  ASSERT_EQ("200", c.scala().scaleText());
  c.findChild<QPushButton*>("SSCommand32")->click();
  c.findChild<QCheckBox*>("Check4")->click();

  const QString plan = testsupport::testArtifactPath("pianta2d.png");
  const QSize size(1570, 950);
  ASSERT_TRUE(testsupport::salvaPng(c.areaDisegno().drawing(), plan, size));
  const QImage image(plan);
  ASSERT_EQ(size, image.size());
  const QRect area(QPoint(0, 0), size);
  const ui::Overlay::Label& column1 = *c.areaDisegno().overlay().label(kEtichettePilastri, 1);
  ASSERT_EQ("1", column1.caption);
  const QPoint insideColumn1 = c.areaDisegno().drawing().pixel(column1.rect.topLeft() + QPointF(0.05, -0.05), area);
  EXPECT_EQ(QColor(255, 192, 128).rgb(), image.pixel(insideColumn1));
  const ui::Overlay::Label& marker1 = *c.areaDisegno().overlay().label(kEtichetteTravi, 1);
  EXPECT_EQ(QColor(0, 255, 0).rgb(),
            image.pixel(c.areaDisegno().drawing().pixel(marker1.rect.topLeft() + QPointF(0.2, -0.2), area)));
  // The grid is under it: a grid line away from the plan.
  EXPECT_EQ(QColor(128, 128, 0).rgb(), image.pixel(c.areaDisegno().drawing().pixel({30, 10.5}, area)));

  // The window's picture shows its captions, and the plan where the drawing area is; the storey
  // count grows over the "1" of Label10 beside it.
  const QImage foto = testsupport::fotografa(c, "centro.png");
  testsupport::expectTestiMostrati(foto, c, {QStringLiteral("Label10")});
  EXPECT_GT(testsupport::pixelDi(testsupport::parte(foto, c, c.areaDisegno().drawingSurface()), QColor(255, 192, 128)),
            0);
}

}  // namespace
