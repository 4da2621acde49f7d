// The structure window shows whole what it draws at every scale, keeps no mark
// of a closed tool, of another storey or of another job, and is never blank
// when the user comes back to it.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <optional>
#include <variant>

#include "CentroFixture.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Pianta2D.h"

namespace {

using structure::Centro;
using structure::kEtichettePilastri;

class InquadraTest : public structuretest::CentroTest {
 protected:
  const ui::Overlay::Label& column(int k) { return *centro().areaDisegno().overlay().label(kEtichettePilastri, k); }
  static QPointF inside(const ui::Overlay::Label& l) { return l.rect.topLeft() + QPointF(0.05, -0.05); }

  // The scale picked from the box, then each view: what it draws (the plan's
  // column labels too) lies in the world window of that scale with a margin;
  // `vuota`: the storey has nothing to draw in plan.
  void tutteLeViste(const QString& scala, bool vuota = false) {
    Centro& c = centro();
    c.setScaleText(scala);
    c.scala().impostaScalaDisegno();
    EXPECT_EQ("Scala 1/" + scala, label("SSPanel23"));
    for (int vista : {0, 1, 2}) {
      SCOPED_TRACE((scala + " " + QString::number(vista)).toStdString());
      c.selectView(vista);
      std::optional<QRectF> e = ui::estensione(c.areaDisegno().drawing().current());
      if (vista == 0) {
        for (int k : c.areaDisegno().etichettePilastri()) {
          const QRectF r = c.areaDisegno().overlay().label(kEtichettePilastri, k)->rect;
          const QRectF etichetta(r.left(), r.top() - r.height(), r.width(), r.height());
          e = e ? e->united(etichetta) : etichetta;
        }
      }
      const ui::World w = c.areaDisegno().drawing().world();
      const double W = w.width, H = std::fabs(w.height), m = structure::margineInquadratura(W);
      EXPECT_NEAR(std::stod(scala.toStdString()) / 6.06, W, 1e-4 * W);  // the scale drawn
      if (vuota && vista < 2) {
        EXPECT_FALSE(e);
        continue;
      }
      ASSERT_TRUE(e);
      const double left = w.left, bottom = w.top + w.height, eps = 1e-4 * W;
      // A 3D view larger than its window shows its middle, where the building stands.
      const bool largo = e->width() + 2 * m > W, alto = e->height() + 2 * m > H;
      if (vista > 0 && largo) {
        EXPECT_NEAR(e->center().x(), left + W / 2, eps);
      } else {
        EXPECT_GE(e->left(), left + m - eps);
      }
      if (!largo) {
        EXPECT_LE(e->right(), left + W - m + eps);
      }
      EXPECT_LE(e->bottom(), bottom + H - m + eps);  // the top, y growing upward
      if (!alto) {
        EXPECT_GE(e->top(), bottom + m - eps);
      }
    }
  }
};

// At every scale of the box and in every view the drawing lies in its window
// with a margin; a plan larger than the window at that scale keeps its left
// and its top in sight, a 3D view its top and its middle. The panel says the
// scale drawn.
TEST_F(InquadraTest, EveryViewLiesInItsWindowAtEveryScaleTheBoxOffers) {
  apri(job("Torre", 8, 4, 3));
  for (const QString& scala : structure::scaleItems()) tutteLeViste(scala);
}

// At 1/50 the 3D view of a building wider than the window opens on the
// building: many of its lines cross the window, not an empty corner.
TEST_F(InquadraTest, TheThreeDViewAtFiftyOpensOnTheBuilding) {
  apri(job("Torre", 8, 4, 3));
  Centro& c = centro();
  c.setScaleText(QStringLiteral("50"));
  c.scala().impostaScalaDisegno();
  c.selectView(2);
  const ui::World w = c.areaDisegno().drawing().world();
  const QRectF finestra(w.left, w.top + w.height, w.width, std::fabs(w.height));
  int linee = 0, dentro = 0;
  for (const ui::Drawing::Primitive& p : c.areaDisegno().drawing().current()) {
    const auto* l = std::get_if<ui::Drawing::Line>(&p);
    if (l == nullptr) continue;
    ++linee;
    dentro += QRectF(l->p1, l->p2).normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(finestra);
  }
  ASSERT_GT(linee, 0);
  EXPECT_GE(dentro, 20) << dentro << " of " << linee;
}

// The same at the box's smallest and largest scale for the jobs at the edges:
// one column, a thousand, a tall building, a storey with no columns and a
// plan far from the origin, on its first and its last storey.
TEST_F(InquadraTest, TheJobsAtTheEdgesLieInTheirWindowAtTheBoxsEnds) {
  const struct {
    const char* nome;
    int piani, nX, nY;
    std::function<void()> modifica;
    bool ultimoVuoto;  // the last storey has nothing to draw in plan
  } casi[] = {
      {"Uno", 1, 1, 1, {}, false},
      {"Mille", 1, 40, 25, {}, false},
      {"Alta", 40, 2, 1, {}, false},
      {"Senza pilastri", 2, 2, 2, [&] { db().exec("DELETE FROM Pilastro WHERE Piano = 2"); }, true},
      {"Lontano", 2, 3, 2, [&] { db().exec("UPDATE Pilastro SET BarX = BarX - 250, BarY = BarY + 700"); }, false},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::int64_t j = job(caso.nome, caso.piani, caso.nX, caso.nY);
    if (caso.modifica) caso.modifica();
    apri(j);
    for (const int piano : {0, caso.piani - 1}) {
      centro().scegliRigaPiano(piano);
      for (const QString& scala : {structure::scaleItems().front(), structure::scaleItems().back()}) {
        tutteLeViste(scala, caso.ultimoVuoto && piano == caso.piani - 1);
      }
    }
  }
}

// The hover label, the popup list, the crosshair and the frame of one storey
// go when another storey, another job or the clear button comes; the area
// tool's outline, crosses and click mode go with its "Chiudi".
TEST_F(InquadraTest, NoMarkOfAClosedToolAnotherStoreyOrAnotherJobStays) {
  const std::int64_t primo = job("Primo", 2, 2, 2);
  const std::int64_t secondo = job("Secondo", 2, 2, 2);
  apri(primo);
  Centro& c = centro();
  const auto segni = [&] {
    QStringList s;
    const ui::Overlay& o = c.areaDisegno().overlay();
    if (o.hoverVisible()) s << o.hoverText();
    if (o.textListVisible()) s << o.textLines().value(1);
    if (o.frameVisible()) s << "frame";
    for (int line : {structure::kLineH, structure::kLineV, structure::kLineMisura}) {
      if (o.line(line) != nullptr && o.line(line)->visible) s << "line " + QString::number(line);
    }
    return s;
  };
  const auto mostraSegni = [&] {
    clickAt(inside(column(1)));
    hoverAt({30, 15});  // the bare drawing: the crosshair
    hoverAt(inside(column(4)));
    ASSERT_EQ(QStringList({"Pil N° 4", "Piano n° 1", "frame", "line 0", "line 1"}), segni());
  };
  const std::function<void()> cambi[] = {
      [&] { c.scegliRigaPiano(1); },
      [&] { c.selectView(1); },
      [&] { control<QPushButton>("SSCommand1")->click(); },
      [&] { apri(secondo); },
  };
  for (const auto& cambio : cambi) {
    c.selectView(0);
    c.scegliRigaPiano(0);
    mostraSegni();
    cambio();
    EXPECT_EQ(QStringList(), segni());
  }

  // The area tool: "Chiudi" takes its outline, its picks and its mode with it.
  apri(primo);
  dialogs.expectInfo(
      QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                     "interessati della carpenteria in esame"));
  c.baricentro().avviaCalcoloBaricentro();
  const std::size_t pianta = c.areaDisegno().drawing().current().size();
  for (int k : {1, 2, 4, 3}) {
    mouse(QEvent::MouseButtonPress, inside(column(k)));
    mouse(QEvent::MouseButtonRelease, inside(column(k)));
  }
  control<QPushButton>("Command14")->click();
  hoverAt(inside(column(4)));
  control<QPushButton>("Command13")->click();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(c.baricentro().pannello()->isHidden());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  EXPECT_EQ(pianta, c.areaDisegno().drawing().current().size());  // the plan, without the outline and the cross
  EXPECT_EQ(QStringList(), segni());
}

// Back from the job list, the structure window draws its view again; "Telai"
// leaves the plan drawn.
TEST_F(InquadraTest, TheViewIsDrawnAgainOnEveryReturnToTheWindow) {
  apri(job("Ritorno", 2, 3, 2));
  Centro& c = centro();
  c.show();
  const std::size_t pianta = c.areaDisegno().drawing().current().size();
  ASSERT_GT(pianta, 0u);
  item("MnuGestCantieri")->trigger();
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
  EXPECT_TRUE(lista().isVisible());
  c.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
  EXPECT_EQ(pianta, c.areaDisegno().drawing().current().size());
  EXPECT_EQ(6u, c.areaDisegno().etichettePilastri().size());
}

}  // namespace
