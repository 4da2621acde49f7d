// The structure window as a 1366 x 768 screen shows it: every view whole or
// reachable by its scroll bars at every scale, a scale typed in the box
// applied or refused, the column numbers readable, the area tool's panel
// beside the information box.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "CentroFixture.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Pianta2D.h"
#include "support/qt/Controlli.h"
#include "support/qt/TestArtifacts.h"

namespace {

using structure::Centro;
using structure::kEtichettePilastri;


class SchermoTest : public structuretest::CentroTest {
 protected:
  // The window maximised on a 1366 x 768 screen: as wide, and as high less
  // its title bar.
  void aSchermo() {
    Centro& c = centro();
    c.showNormal();
    c.setGeometry(0, 30, 1366, 738);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
  }

  QLineEdit* casella() { return centro().scala().casella()->lineEdit(); }
  // A scale typed over the box's text, then `conferma` (Enter, or Tab out of the box).
  void digita(const QString& scala, Qt::Key conferma = Qt::Key_Return) {
    casella()->setFocus();
    casella()->selectAll();
    QTest::keyClicks(casella(), scala);
    QTest::keyClick(casella(), conferma);
  }
  db::Value scalaSalvata(std::int64_t j) {
    return db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j});
  }

  // The picture of the drawing area as the screen shows it.
  QImage disegno() {
    QApplication::processEvents();
    return centro().areaDisegno().drawingSurface().grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

// Something drawn on the picture's row (or column) `at`, give or take a pixel.
bool segnata(const QImage& img, Qt::Orientation riga, int at) {
  const int lunghezza = riga == Qt::Horizontal ? img.width() : img.height();
  const int limite = riga == Qt::Horizontal ? img.height() : img.width();
  for (int k = std::max(0, at - 1); k <= std::min(limite - 1, at + 1); ++k) {
    for (int i = 0; i < lunghezza; ++i) {
      const QRgb p = riga == Qt::Horizontal ? img.pixel(i, k) : img.pixel(k, i);
      if (p != QColor(Qt::white).rgb()) return true;
    }
  }
  return false;
}

// The extent of the view drawn, the plan's column labels with it (world units, y upward).
QRectF estensione(Centro& c) {
  std::optional<QRectF> e = ui::estensione(c.areaDisegno().drawing().current());
  for (int k : c.areaDisegno().etichettePilastri()) {
    const QRectF r = c.areaDisegno().overlay().label(kEtichettePilastri, k)->rect;
    const QRectF etichetta(r.left(), r.top() - r.height(), r.width(), r.height());
    e = e ? e->united(etichetta) : etichetta;
  }
  return e.value_or(QRectF());
}

// Something drawn on the picture's row (or column) `at` with the other
// scroll bar, where it shows, at one of its pages.
bool segnataInUnaPagina(QScrollBar* altra, Qt::Orientation riga, int at, const std::function<QImage()>& foto) {
  if (altra->isHidden()) return segnata(foto(), riga, at);
  for (int v = altra->minimum();; v = std::min(v + altra->pageStep(), altra->maximum())) {
    altra->setValue(v);
    if (segnata(foto(), riga, at)) return true;
    if (v == altra->maximum()) return false;
  }
}

// Along one axis the view is whole in the drawing, its scroll bar hidden; or
// the bar shows in the window and, moved to its ends, brings either edge of
// the view into the picture, drawn there.
void interaORaggiungibile(Centro& c, Qt::Orientation asse, const std::function<QImage()>& foto) {
  SCOPED_TRACE(asse == Qt::Horizontal ? "across" : "down");
  ui::DrawingSurface& s = c.areaDisegno().drawingSurface();
  const bool orizzontale = asse == Qt::Horizontal;
  QScrollBar* attraverso = testsupport::control<QScrollBar>(c, "ScorrimentoOrizzontale");
  QScrollBar* giu = testsupport::control<QScrollBar>(c, "ScorrimentoVerticale");
  QScrollBar* barra = orizzontale ? attraverso : giu;
  QScrollBar* altra = orizzontale ? giu : attraverso;
  const QRectF e = estensione(c);
  // The view's first and last pixel along the axis: left and right, or top (the greatest y) and bottom.
  const auto bordi = [&] {
    const QPointF a = s.toPixel({e.left(), e.bottom()}), b = s.toPixel({e.right(), e.top()});
    return orizzontale ? std::pair(a.x(), b.x()) : std::pair(a.y(), b.y());
  };
  const int lato = orizzontale ? s.width() : s.height();
  const Qt::Orientation riga = orizzontale ? Qt::Vertical : Qt::Horizontal;
  if (barra->isHidden()) {
    const auto [primo, ultimo] = bordi();
    EXPECT_GE(primo, 1);
    EXPECT_LE(ultimo, lato - 2);
    EXPECT_TRUE(segnataInUnaPagina(altra, riga, int(std::lround(primo)), foto));
    EXPECT_TRUE(segnataInUnaPagina(altra, riga, int(std::lround(ultimo)), foto));
    altra->triggerAction(QAbstractSlider::SliderToMinimum);
    return;
  }
  EXPECT_TRUE(barra->isVisible());
  EXPECT_TRUE(c.rect().contains(QRect(barra->mapTo(&c, QPoint(0, 0)), barra->size())));
  barra->triggerAction(QAbstractSlider::SliderToMinimum);
  const double primo = bordi().first;
  EXPECT_GE(primo, 0);
  EXPECT_TRUE(segnataInUnaPagina(altra, riga, int(std::lround(primo)), foto));
  barra->triggerAction(QAbstractSlider::SliderToMaximum);
  const double ultimo = bordi().second;
  EXPECT_LE(ultimo, lato - 1);
  EXPECT_TRUE(segnataInUnaPagina(altra, riga, int(std::lround(ultimo)), foto));
  barra->triggerAction(QAbstractSlider::SliderToMinimum);
  altra->triggerAction(QAbstractSlider::SliderToMinimum);
}

// At every scale of the box, each view of a four-storey job (the building's
// first storey feet, its top and its sides) lies whole in the drawing or its
// scroll bars reach every part of it; "Scala 1/N" and the view list say what
// is drawn.
TEST_F(SchermoTest, EveryViewAtEveryScaleIsWholeOrItsScrollBarsReachEveryPart) {
  apri(job("Quattro", 4, 4, 3));
  aSchermo();
  Centro& c = centro();
  for (const QString& scala : structure::scaleItems()) {
    digita(scala);
    EXPECT_EQ("Scala 1/" + scala, label("SSPanel23"));
    EXPECT_NEAR(scala.toDouble() / 6.06, c.areaDisegno().drawing().world().width, 1e-4 * scala.toDouble());
    for (int vista : {0, 1, 2}) {
      SCOPED_TRACE((scala + " " + QString::number(vista)).toStdString());
      c.selectView(vista);
      EXPECT_EQ(vista, c.listaViste()->currentRow());
      for (Qt::Orientation asse : {Qt::Horizontal, Qt::Vertical}) {
        interaORaggiungibile(c, asse, [&] { return disegno(); });
      }
    }
  }
  disegno().save(testsupport::testArtifactPath("centro-1366x768.png"));
}

// A scale typed in the box and confirmed, with Enter or by leaving the box,
// is stored and drawn as a picked one, the plan with it, and the list says so;
// one outside the range is refused with its reason and the box shows the
// scale drawn again. What is typed is never completed, and the box holds the
// largest scale whole.
TEST_F(SchermoTest, TheScaleBoxAppliesATypedScaleAndRefusesOneOutsideItsRange) {
  const std::int64_t j = job("Scala", 2, 3, 2);
  apri(j);
  aSchermo();
  Centro& c = centro();
  const struct {
    const char* typed;
    Qt::Key conferma;
    double scala;
  } applied[] = {{"5000", Qt::Key_Return, 5000}, {"10000", Qt::Key_Return, 10000}, {"0,5", Qt::Key_Return, 0.5},
                 {"2,5", Qt::Key_Tab, 2.5},      {"1", Qt::Key_Return, 1},          {"300", Qt::Key_Tab, 300}};
  for (const auto& a : applied) {
    SCOPED_TRACE(a.typed);
    c.selectView(2);
    const int vuotati = c.areaDisegno().drawing().emptyCount();
    digita(a.typed, a.conferma);
    EXPECT_EQ(db::Value(a.scala), scalaSalvata(j));
    EXPECT_EQ(a.typed, c.scala().scaleText());
    EXPECT_EQ(QStringLiteral("Scala 1/") + a.typed, label("SSPanel23"));
    EXPECT_NEAR(a.scala / 6.06, c.areaDisegno().drawing().world().width, 1e-4 * a.scala);
    EXPECT_EQ(vuotati + 1, c.areaDisegno().drawing().emptyCount());  // drawn once
    EXPECT_EQ(0, c.listaViste()->currentRow());
    EXPECT_EQ(6u, c.areaDisegno().etichettePilastri().size());
  }
  // An item of the list typed is drawn once too.
  const int vuotati = c.areaDisegno().drawing().emptyCount();
  digita("500");
  EXPECT_EQ(db::Value(500.0), scalaSalvata(j));
  EXPECT_EQ(vuotati + 1, c.areaDisegno().drawing().emptyCount());

  const struct {
    const char* typed;
    const char* why;
  } refused[] = {{"0", "0 è fuori dai limiti ammessi (maggiore di 0 e al più 10000)"},
                 {"10001", "10001 è fuori dai limiti ammessi (maggiore di 0 e al più 10000)"},
                 {"-5", "-5 è fuori dai limiti ammessi (maggiore di 0 e al più 10000)"},
                 {"abc", "\"abc\" non è un numero"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    dialogs.expectInfo(QStringLiteral("Valore non valido per il campo Scala: ") + QString::fromUtf8(r.why) +
                       QStringLiteral(". Dato non salvato."));
    digita(r.typed);
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(500.0), scalaSalvata(j));
    EXPECT_EQ("500", c.scala().scaleText());
    EXPECT_EQ("Scala 1/500", label("SSPanel23"));
    EXPECT_NEAR(500 / 6.06, c.areaDisegno().drawing().world().width, 1e-3);
  }

  // "10000" shows whole in the box, beside the storey list and before the view list.
  digita("10000");
  const int testo = casella()->fontMetrics().horizontalAdvance(QStringLiteral("10000"));
  EXPECT_LE(testo, casella()->contentsRect().width() - 4);  // the box's own margins
  const QRect box = c.scala().casella()->geometry();
  EXPECT_GT(box.left(), c.listaPiani()->geometry().right());
  EXPECT_LT(box.right(), c.listaViste()->geometry().left());
}

// A scale typed and not confirmed is applied, or refused, as the plan is
// clicked: the click made on the plan drawn before goes no further (no
// column of it is picked), and a second click on the plan acts as usual.
TEST_F(SchermoTest, AClickOnThePlanAppliesOrRefusesTheTypedScale) {
  const std::int64_t j = job("Clic", 2, 3, 2);
  apri(j);
  aSchermo();
  Centro& c = centro();
  QWidget& piano = c.areaDisegno().drawingSurface();
  const auto scrivi = [&](const char* scala) {
    casella()->setFocus();
    casella()->selectAll();
    QTest::keyClicks(casella(), QString::fromUtf8(scala));
  };
  const db::Value prima = scalaSalvata(j);
  scrivi("100");
  // A click in the box itself only moves its cursor: nothing is applied yet.
  QTest::mouseClick(casella(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(prima, scalaSalvata(j));
  EXPECT_EQ("100", c.scala().scaleText());
  const int vuotati = c.areaDisegno().drawing().emptyCount();
  QTest::mouseClick(&piano, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(db::Value(100.0), scalaSalvata(j));
  EXPECT_EQ("Scala 1/100", label("SSPanel23"));
  EXPECT_EQ(vuotati + 1, c.areaDisegno().drawing().emptyCount());
  // Confirmed already: leaving the box later stores nothing more.
  c.listaViste()->setFocus();
  EXPECT_EQ(db::Value(100.0), scalaSalvata(j));

  scrivi("abc");
  dialogs.expectInfo(QStringLiteral("Valore non valido per il campo Scala: \"abc\" non è un numero. Dato non salvato."));
  QTest::mouseClick(&piano, Qt::LeftButton, {}, QPoint(5, 5));
  dialogs.verifyAllUsed();
  EXPECT_EQ("100", c.scala().scaleText());
  EXPECT_EQ(db::Value(100.0), scalaSalvata(j));
  c.listaViste()->setFocus();  // nothing waits: no second refusal
  dialogs.verifyAllUsed();
}

// A scale typed near 0 makes the world window a speck of the plan: its
// scroll bars still show and, moved to their ends, bring the window to
// either edge of the plan.
TEST_F(SchermoTest, AScaleNearZeroKeepsTheScrollBarsReachingThePlansEdges) {
  apri(job("Minima", 1, 10, 10));
  aSchermo();
  Centro& c = centro();
  for (const char* scala : {"0,001", "0,0001"}) {
    SCOPED_TRACE(scala);
    digita(QString::fromLatin1(scala));
    ASSERT_EQ(QStringLiteral("Scala 1/") + QString::fromLatin1(scala), label("SSPanel23"));
    const QRectF e = estensione(c);
    const ui::World& w = c.areaDisegno().drawing().world();
    // The world window is kept in floats: an edge counts as reached within half the window.
    const double mezza = w.width / 2;
    QScrollBar* orizzontale = testsupport::control<QScrollBar>(c, "ScorrimentoOrizzontale");
    QScrollBar* verticale = testsupport::control<QScrollBar>(c, "ScorrimentoVerticale");
    ASSERT_TRUE(orizzontale->isVisible());
    ASSERT_TRUE(verticale->isVisible());
    orizzontale->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_GE(w.left + w.width, e.right() - mezza);
    verticale->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_LE(w.top + w.height, e.top() + mezza);  // the window's bottom at the plan's lowest point
    orizzontale->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_LE(w.left, e.left() + mezza);
    verticale->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_GE(w.top, e.bottom() - mezza);
  }
}

// The column numbers of the plan: at every scale of the box their digits
// stand at least 8 pixels high in the picture, and no two numbers run
// together: where the scale packs the columns, fewer of them are numbered,
// the others' boxes below the numbers, never over their digits.
TEST_F(SchermoTest, ColumnNumbersAreReadableAndDistinctAtEveryScale) {
  apri(job("Numeri", 1, 4, 3));
  aSchermo();
  Centro& c = centro();
  const ui::Overlay& o = c.areaDisegno().overlay();
  // The box's scales, and those typed up to the largest a job stores.
  QStringList scale = structure::scaleItems();
  scale << QStringLiteral("2000") << QStringLiteral("5000") << QStringLiteral("10000");
  for (const QString& scala : scale) {
    SCOPED_TRACE(scala.toStdString());
    digita(scala);
    ASSERT_EQ(scala, casella()->text());
    const QImage img = disegno();
    std::vector<QRect> numeri;
    std::size_t senza = 0;
    for (const ui::Overlay::Posata& p : o.etichettePosate(o.target())) {
      if (p.set != kEtichettePilastri) continue;
      if (!p.caption) {
        ++senza;
        continue;
      }
      for (const QRect& altro : numeri) EXPECT_FALSE(altro.intersects(p.rect)) << "column " << p.index;
      numeri.push_back(p.rect);
      if (!img.rect().adjusted(1, 1, -1, -1).contains(p.rect)) continue;  // not in sight whole
      // The rows of its caption inside its fill.
      int prima = -1, ultima = -1;
      for (int y = p.rect.top() + 1; y < p.rect.bottom(); ++y) {
        for (int x = p.rect.left() + 1; x < p.rect.right(); ++x) {
          if (QColor(img.pixel(x, y)).lightness() < 100) {
            if (prima < 0) prima = y;
            ultima = y;
          }
        }
      }
      EXPECT_GE(ultima - prima + 1, 8) << "column " << p.index;
    }
    ASSERT_FALSE(numeri.empty());
    EXPECT_EQ(12u, numeri.size() + senza);
    // Numbered all at the scales that leave them room.
    if (scala.toInt() <= 200) {
      EXPECT_EQ(12u, numeri.size());
    }
  }
}

// The area tool's panel and the information box of a column clicked while
// picking stand side by side: the box is read whole, inside the drawing.
TEST_F(SchermoTest, TheAreaToolsPanelStandsBesideTheColumnInformation) {
  apri(job("Area", 1, 4, 3));
  aSchermo();
  Centro& c = centro();
  dialogs.expectInfo(
      QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                     "interessati della carpenteria in esame"));
  c.CalcolaAreaBaric();
  dialogs.verifyAllUsed();
  const ui::Overlay::Label& colonna = *c.areaDisegno().overlay().label(kEtichettePilastri, 12);
  clickAt(colonna.rect.topLeft() + QPointF(0.05, -0.05));
  ASSERT_TRUE(c.areaDisegno().overlay().textListVisible());
  ui::DrawingSurface& s = c.areaDisegno().drawingSurface();
  const ui::Overlay& o = c.areaDisegno().overlay();
  const QRect info = o.textListRect(o.target());
  const QRect nellaFinestra(s.mapTo(&c, info.topLeft()), info.size());
  QWidget* pannello = c.baricentro().pannello();
  ASSERT_TRUE(pannello->isVisible());
  EXPECT_FALSE(nellaFinestra.intersects(QRect(pannello->mapTo(&c, QPoint(0, 0)), pannello->size())));
  EXPECT_TRUE(s.rect().contains(info));
  c.grab().save(testsupport::testArtifactPath("centro-area-info.png"));
}

}  // namespace
