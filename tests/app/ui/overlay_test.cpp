#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <string>

#include "app/ui/DrawingSurface.h"
#include "app/ui/Overlay.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/TestArtifacts.h"

using ui::Drawing;
using ui::Overlay;

namespace {

const QRect kArea(0, 0, 785, 475);
constexpr int kColumns = 0;
constexpr int kBeams = 1;

// A drawing with one world unit a pixel, y upward from 0 to 475.
void pixelWorld(Drawing& drawing) { drawing.setWorld(0, 475, 785, -475); }

Overlay::Label label(double left, double top, double w, double h, QColor fill = QColor(255, 192, 128)) {
  Overlay::Label l;
  l.rect = QRectF(left, top, w, h);
  l.fill = fill;
  return l;
}

QImage rendered(const Drawing& drawing) {
  QImage image(kArea.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  drawing.render(painter, kArea);
  return image;
}

using Kind = Overlay::Hit::Kind;

}  // namespace

TEST(Overlay, LabelsAreAddressedBySetAndIndexAndStackInOrderOfMaking) {
  Drawing drawing;
  pixelWorld(drawing);
  Overlay overlay(drawing);
  int changes = 0;
  overlay.onChanged([&] { ++changes; });

  overlay.add(kColumns, 1, label(100, 400, 50, 50));
  overlay.add(kBeams, 1, label(130, 370, 50, 50));  // over column 1's lower right corner
  overlay.add(kColumns, 2, label(300, 400, 20, 20));
  EXPECT_EQ((std::vector<int>{1, 2}), overlay.indices(kColumns));
  EXPECT_EQ((std::vector<int>{1}), overlay.indices(kBeams));

  struct Probe {
    QPointF at;
    Overlay::Hit hit;
  };
  auto check = [&](std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << p.at.x() << "," << p.at.y());
      EXPECT_EQ(p.hit, overlay.hitTest(p.at));
    }
  };
  check({{{110, 390}, {Kind::Label, kColumns, 1}},
         {{140, 360}, {Kind::Label, kBeams, 1}},  // the later one lies above
         {{170, 330}, {Kind::Label, kBeams, 1}},
         {{310, 390}, {Kind::Label, kColumns, 2}},
         {{500, 100}, {}}});

  // Re-made, column 1 now lies above the beam marker.
  overlay.add(kColumns, 1, label(100, 400, 50, 50));
  check({{{140, 360}, {Kind::Label, kColumns, 1}}});

  overlay.setLabelVisible(kColumns, 1, false);
  check({{{110, 390}, {}}, {{140, 360}, {Kind::Label, kBeams, 1}}});

  overlay.move(kColumns, 2, 600, 100);
  overlay.resize(kColumns, 2, 10, 40);
  EXPECT_EQ(QRectF(600, 100, 10, 40), overlay.label(kColumns, 2)->rect);
  check({{{310, 390}, {}}, {{605, 65}, {Kind::Label, kColumns, 2}}, {{605, 55}, {}}});

  const int before = changes;
  overlay.remove(kColumns, 7);  // missing: nothing
  overlay.move(kBeams, 9, 0, 0);
  EXPECT_EQ(before, changes);
  overlay.clear(kColumns);
  EXPECT_TRUE(overlay.indices(kColumns).empty());
  EXPECT_EQ(nullptr, overlay.label(kColumns, 2));
  EXPECT_EQ((std::vector<int>{1}), overlay.indices(kBeams));

  // The text list lies above every label.
  overlay.setTextLines({"Pilasto n° 1", "Piano n° 1"});
  overlay.setTextListVisible(true);
  const QRect list = overlay.textListRect(kArea);
  EXPECT_EQ(kArea.right() - 8, list.right());
  EXPECT_EQ(8, list.top());
  overlay.add(kBeams, 2, label(list.left() + 1, 475 - list.top() - 1, 40, 10));
  check({{{list.left() + 5.0, 475.0 - list.top() - 5}, {Kind::TextList, 0, 0}},
         {{list.left() - 5.0, 475.0 - list.top() - 5}, {}}});
  overlay.setTextListVisible(false);
  check({{{list.left() + 5.0, 475.0 - list.top() - 5}, {Kind::Label, kBeams, 2}}});
}

TEST(Overlay, PaintsOverBothLayersAndOutlivesEmptyDropKeep) {
  Drawing drawing;
  pixelWorld(drawing);
  Overlay overlay(drawing);
  drawing.line({0, 400}, {785, 400}, ui::Pen{Qt::red});
  drawing.keep();
  overlay.add(kColumns, 1, label(100, 420, 60, 40));  // over the kept line
  overlay.setFrame(QRectF(300, 300, 40, 40));
  overlay.setFrameVisible(true);
  overlay.setLine(1, {{0, 100}, {785, 100}, ui::Pen{QColor(0, 128, 0)}, true});
  overlay.setHover({500, 200}, "Pil N° 4");
  overlay.setHoverVisible(true);

  for (const char* op : {"empty", "drop", "keep"}) {
    SCOPED_TRACE(op);
    if (std::string(op) == "empty") drawing.empty();
    if (std::string(op) == "drop") drawing.drop();
    if (std::string(op) == "keep") drawing.keep();
    const QImage image = rendered(drawing);
    EXPECT_EQ(QColor(255, 192, 128).rgb(), image.pixelColor(130, 75).rgb());  // label over the line's row
    EXPECT_EQ(QColor(Qt::black).rgb(), image.pixelColor(100, 80).rgb());     // its 1 px border
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixelColor(300, 190).rgb());      // frame, 3 px inside
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixelColor(302, 190).rgb());
    EXPECT_EQ(QColor(Qt::white).rgb(), image.pixelColor(303, 190).rgb());
    EXPECT_EQ(QColor(Qt::white).rgb(), image.pixelColor(320, 195).rgb());    // transparent inside
    EXPECT_EQ(QColor(0, 128, 0).rgb(), image.pixelColor(700, 375).rgb());
    EXPECT_EQ(QColor(255, 255, 192).rgb(), image.pixelColor(501, 276).rgb());  // hover label
  }
  EXPECT_EQ(QColor(Qt::white).rgb(), rendered(drawing).pixelColor(50, 75).rgb());  // the line is gone

  // The saved picture shows the overlay too.
  const QString path = testsupport::testArtifactPath("overlay.png");
  ASSERT_TRUE(testsupport::salvaPng(drawing, path, kArea.size()));
  EXPECT_EQ(QColor(255, 192, 128).rgb(), QImage(path).pixelColor(130, 75).rgb());

  // The hover label's height, in world units, is its pixel height on the target.
  drawing.setWorld(0, 20, 33, -20);
  const double pixels = overlay.hoverHeight() * 475 / 20;
  EXPECT_GT(pixels, 10);
  EXPECT_LT(pixels, 30);
  EXPECT_NEAR(pixels, std::round(pixels), 1e-9);

}

// A caption with least digit pixels is drawn in the smallest font, from its
// point size's own up, whose digits stand that high, its label grown to hold
// it; the model steps through the sizes one pixel at a time, each measured in
// the font of that size.
TEST(Overlay, ACaptionsLeastDigitsTakeTheSmallestFontThatHoldsThem) {
  const QString digits = QStringLiteral("0123456789");
  const auto modello = [&](double pointSize, int least) {
    QFont font = ui::drawingFont(pointSize);
    int pixels = QFontInfo(font).pixelSize();
    while (QFontMetrics(font).tightBoundingRect(digits).height() < least && pixels < 4 * least) {
      font.setPixelSize(++pixels);
    }
    return font;
  };
  struct Caso {
    double pointSize;
    int least;
  };
  // The plan's numbers; larger digits; a font whose own digits suffice; the
  // cap of 4 * least; fonts of a pixel or two, whose hinted digits stand
  // higher than those of the sizes just above; a font of less than a pixel,
  // set up as boxes, not as its family.
  for (const Caso c : {Caso{3.75, 8}, Caso{3.75, 13}, Caso{5, 21}, Caso{12, 6}, Caso{1, 1}, Caso{20, 3}, Caso{1, 4},
                       Caso{1, 5}, Caso{2, 5}, Caso{0.25, 8}}) {
    SCOPED_TRACE(testing::Message() << c.pointSize << " pt, " << c.least << " px");
    Drawing drawing;
    pixelWorld(drawing);
    Overlay overlay(drawing);
    Overlay::Label l = label(100, 400, 2, 2);
    l.caption = QStringLiteral("1234567890");
    l.pointSize = c.pointSize;
    l.pixelMinimiCifra = c.least;
    overlay.add(kColumns, 1, l);
    const QFontMetrics atteso(modello(c.pointSize, c.least));
    const std::vector<Overlay::Posata> posate = overlay.etichettePosate(kArea);
    ASSERT_EQ(1u, posate.size());
    EXPECT_EQ(QSize(atteso.horizontalAdvance(l.caption) + 6, atteso.height() + 2), posate[0].rect.size());
  }
}

TEST(Overlay, LoadStripAndMarkerStretchOverTheirBoxes) {
  Drawing drawing;
  pixelWorld(drawing);
  Overlay overlay(drawing);
  overlay.setStrip(QRectF(100, 300, 200, 12));  // pixels 100..300 across, rows 175..187
  overlay.setMarker({500, 300}, QSizeF(30, 10));
  EXPECT_EQ(QRectF(500, 300, 30, 10), overlay.marker());
  EXPECT_EQ(QColor(Qt::white).rgb(), rendered(drawing).pixelColor(100, 175).rgb());  // both hidden
  overlay.setStripVisible(true);
  overlay.setMarkerVisible(true);
  const QImage image = rendered(drawing);
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) n += image.pixelColor(x, y) != Qt::white;
    }
    return n;
  };
  EXPECT_EQ(201, inked(100, 175, 300, 175));  // the line along its top
  EXPECT_GT(inked(100, 176, 300, 187), 25 * 12);  // arrows every 8 pixels down to the bottom
  EXPECT_EQ(0, inked(0, 0, 784, 170) - inked(500, 0, 530, 170));
  EXPECT_EQ(0, inked(100, 189, 300, 474));
  EXPECT_GT(inked(500, 175, 530, 185), 0);  // the marker's arrow in its 30 x 10 box
  EXPECT_EQ(0, inked(535, 170, 784, 190));
}

namespace {

void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}
void press(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, at, b, b); }
void release(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
  send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}
void moveTo(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  send(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

// Every signal of a surface, as one line each.
struct Recorder {
  explicit Recorder(ui::DrawingSurface& s) {
    auto pt = [](QPointF p) { return QString("%1;%2").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2); };
    QObject::connect(&s, &ui::DrawingSurface::drawingPressed, [=, this](Qt::MouseButton b, QPointF p) {
      log << QString("press %1 %2").arg(int(b)).arg(pt(p));
    });
    QObject::connect(&s, &ui::DrawingSurface::drawingMoved,
                     [=, this](Qt::MouseButtons b, QPointF p) { log << QString("move %1 %2").arg(int(b)).arg(pt(p)); });
    QObject::connect(&s, &ui::DrawingSurface::drawingReleased, [=, this](Qt::MouseButton b, QPointF p) {
      log << QString("release %1 %2").arg(int(b)).arg(pt(p));
    });
    QObject::connect(&s, &ui::DrawingSurface::labelPressed, [=, this](int set, int i, Qt::MouseButton b, QPointF) {
      log << QString("label press %1/%2 %3").arg(set).arg(i).arg(int(b));
    });
    QObject::connect(&s, &ui::DrawingSurface::labelClicked, [=, this](int set, int i, Qt::MouseButton b, QPointF) {
      log << QString("label click %1/%2 %3").arg(set).arg(i).arg(int(b));
    });
    QObject::connect(&s, &ui::DrawingSurface::labelMoved, [=, this](int set, int i, Qt::MouseButtons, QPointF) {
      log << QString("label move %1/%2").arg(set).arg(i);
    });
    QObject::connect(&s, &ui::DrawingSurface::textListClicked, [this] { log << "list click"; });
    QObject::connect(&s, &ui::DrawingSurface::marginMoved, [this] { log << "margin"; });
  }
  QStringList take() { return std::exchange(log, {}); }
  QStringList log;
};

}  // namespace

TEST(DrawingSurface, PointerEventsGoToWhatLiesUnderThePressWithWorldPoints) {
  ui::DrawingSurface surface;
  surface.resize(1000, 475);  // letterboxed: the drawing from x 107 to 892
  ASSERT_EQ(QRect(107, 0, 785, 475), surface.drawingRect());
  ASSERT_EQ(surface.drawingRect(), surface.overlay().target());
  surface.drawing().setWorld(0, 20, 33, -20);

  // Pixel <-> world of the letterboxed drawing.
  EXPECT_EQ(QPointF(0, 20), surface.toWorld({107, 0}));
  EXPECT_EQ(QPointF(33, 0), surface.toWorld({892, 475}));
  EXPECT_EQ(QPointF(107 + 785 / 3.3, 475 / 4.0), surface.toPixel({10, 15}));

  // Column label 1 from world (10, 15), 2 x 2 m.
  surface.overlay().add(kColumns, 1, label(10, 15, 2, 2));
  const QPoint onLabel = surface.toPixel({11, 14}).toPoint();
  const QPoint bare = surface.toPixel({20, 5}).toPoint();
  Recorder rec(surface);

  // A click is a press and a release on the same label.
  press(surface, onLabel);
  release(surface, onLabel);
  EXPECT_EQ((QStringList{"label press 0/1 1", "label click 0/1 1"}), rec.take());

  // Pressed on the label, released on the bare drawing: the label keeps the
  // pointer (its moves), and neither a click nor a release of the drawing follows.
  press(surface, onLabel, Qt::RightButton);
  moveTo(surface, bare, Qt::RightButton);
  release(surface, bare, Qt::RightButton);
  EXPECT_EQ((QStringList{"label press 0/1 2", "label move 0/1"}), rec.take());

  // Pressed on the bare drawing: moves over the label and the release stay with the drawing.
  const QPointF w = surface.toWorld(bare);
  const QString at = QString("%1;%2").arg(w.x(), 0, 'f', 2).arg(w.y(), 0, 'f', 2);
  press(surface, bare);
  moveTo(surface, onLabel, Qt::LeftButton);
  release(surface, onLabel);
  const QPointF l = surface.toWorld(onLabel);
  const QString lat = QString("%1;%2").arg(l.x(), 0, 'f', 2).arg(l.y(), 0, 'f', 2);
  EXPECT_EQ((QStringList{"press 1 " + at, "move 1 " + lat, "release 1 " + lat}), rec.take());

  // Hovering: the label, the drawing, the margin.
  moveTo(surface, onLabel);
  moveTo(surface, bare);
  moveTo(surface, {50, 200});
  EXPECT_EQ((QStringList{"label move 0/1", "move 0 " + at, "margin"}), rec.take());
  press(surface, {50, 200});  // a press in the margin reaches nothing
  release(surface, {50, 200});
  EXPECT_TRUE(rec.take().isEmpty());

  // The text list answers a click only.
  surface.overlay().setTextLines({"Trave 1-2"});
  surface.overlay().setTextListVisible(true);
  const QPoint onList = surface.overlay().textListRect(surface.drawingRect()).center();
  moveTo(surface, onList);
  press(surface, onList);
  release(surface, onList);
  EXPECT_EQ((QStringList{"list click"}), rec.take());
}
