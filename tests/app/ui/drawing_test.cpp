/*
 * Tests ui::Drawing and ui::DrawingSurface. A Drawing keeps a world rectangle and two layers of
 * primitives, kept and current, and maps world points onto a pixel rectangle. A DrawingSurface is
 * a widget that paints a Drawing into the largest centred rectangle of fixed aspect, or over the
 * whole widget when stretched. The tests trace the mapping with worked numbers, check how far and
 * NaN points are clamped, and check how keep, drop and empty move lines between the layers. They
 * also check pen colours, line styles and text placement in images from Drawing::render,
 * testsupport::salvaPng or a widget grab, and check that DrawingSurface::Batch defers repaints
 * until the outermost batch ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <string>

#include "app/ui/DrawingSurface.h"
#include "support/qt/Controlli.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/TestArtifacts.h"

using ui::Drawing;
using ui::Pen;

namespace {

// The drawing area of the structure window, 11775 x 7125 twips.
const QRect kArea(0, 0, 785, 475);

// Primitives drawn with the default Pen take this palette colour, so it is the expected colour of
// the rectangle outline below.
QColor windowText() { return QGuiApplication::palette().color(QPalette::WindowText); }

}  // namespace

TEST(Drawing, WorldPointsMapOntoPixels) {
  // exact is the unrounded pixel from toPixel, and pixel is the rounded one from pixel().
  struct Case {
    double left, top, width, height;
    QPointF world;
    QRect target;
    QPointF exact;
    QPoint pixel;
  };
  // This target is shifted by its top-left corner (100, 50), so world (8, 4) lands on (492.5,
  // 287.5).
  const QRect offset(100, 50, 785, 475);
  // In the 16 x 8 world on 785 x 475, x scales by 785 / 16 = 49.0625 and y by 475 / -8 = -59.375,
  // counted from top 8. So (1, 7) maps to (49.0625, 59.375) and rounds to (49, 59), and (8, 4)
  // maps to (392.5, 237.5) and rounds to (393, 238).
  const Case cases[] = {
      // The initial 16 x 8 window.
      {0, 8, 16, -8, {0, 8}, kArea, {0, 0}, {0, 0}},
      {0, 8, 16, -8, {16, 0}, kArea, {785, 475}, {785, 475}},
      {0, 8, 16, -8, {8, 4}, kArea, {392.5, 237.5}, {393, 238}},
      {0, 8, 16, -8, {1, 7}, kArea, {49.0625, 59.375}, {49, 59}},
      {0, 8, 16, -8, {8, 4}, offset, {492.5, 287.5}, {493, 288}},
      // Scale 200 rounded: 33 m wide, y from 0 to 20.
      {0, 20, 33, -20, {0, 20}, kArea, {0, 0}, {0, 0}},
      {0, 20, 33, -20, {33, 0}, kArea, {785, 475}, {785, 475}},
      {0, 20, 33, -20, {10, 5}, kArea, {10.0 / 33 * 785, 356.25}, {238, 356}},
      {0, 20, 33, -20, {-1, 21}, kArea, {-1.0 / 33 * 785, -23.75}, {-24, -24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x() << "," << c.world.y() << " in " << c.width);
    Drawing drawing;
    // The default world is the 16 x 8 one, so setWorld is called only for other widths; world() is
    // compared in float.
    if (c.width != 16) drawing.setWorld(c.left, c.top, c.width, c.height);
    EXPECT_EQ((ui::World{float(c.left), float(c.top), float(c.width), float(c.height)}), drawing.world());
    const QPointF exact = drawing.toPixel(c.world, c.target);
    EXPECT_NEAR(c.exact.x(), exact.x(), 1e-4);
    EXPECT_NEAR(c.exact.y(), exact.y(), 1e-4);
    EXPECT_EQ(c.pixel, drawing.pixel(c.world, c.target));
  }
}

// A point no surface reaches (a stored coordinate, a scale near 0) is a pixel
// 2^30 away, and one of no number is 0: painting them ends at once.
TEST(Drawing, FarPointsStopAtAFarPixelAndAreStillPainted) {
  Drawing drawing;
  drawing.setWorld(0, 20, 33, -20);
  // 2^30 is the pixel at which out-of-reach coordinates stop.
  constexpr int kFar = 1 << 30;
  // A world height below 0 makes y run down the surface, so -1e308 in y gives +kFar.
  EXPECT_EQ(QPoint(kFar, kFar), drawing.pixel({1e308, -1e308}, kArea));  // y runs down the surface
  EXPECT_EQ(QPoint(-kFar, -kFar), drawing.pixel({-1e12, 1e12}, kArea));
  EXPECT_EQ(QPoint(0, 0), drawing.pixel({std::nan(""), std::nan("")}, kArea));
  // Primitives reaching such points must still render, and the visible parts of the red ones must
  // leave at least one red pixel.
  drawing.line({1, 1}, {1e308, 1e308}, Pen{Qt::red, ui::LineStyle::Dot});
  drawing.rect({-1e308, 1e308}, {1e308, -1e308}, Pen{Qt::red, ui::LineStyle::DashDotDot});
  drawing.circle({5, 5}, 1e300, Pen{});
  QImage image(kArea.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  drawing.render(painter, kArea);
  painter.end();
  int rossi = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) rossi += image.pixelColor(x, y) == QColor(Qt::red);
  }
  EXPECT_GT(rossi, 0);
}

// 'L' draws line n (n counting the lines drawn), 'K' keeps, 'D' drops, 'E' empties;
// the layers are listed by line numbers.
TEST(Drawing, EmptyDropKeepMoveBetweenLayers) {
  // kept and current list the line numbers in each layer, read back from the x of each line's
  // first point.
  struct Case {
    std::string ops;
    std::string kept, current;
    int empties, drops, keeps;
  };
  const Case cases[] = {
      {"LL", "", "01", 0, 0, 0},     {"LLK", "01", "", 0, 0, 1},   {"LKLD", "0", "", 0, 1, 1},
      {"LKLE", "", "", 1, 0, 1},     {"LKLKL", "01", "2", 0, 0, 2}, {"LLDLK", "2", "", 0, 1, 1},
      {"D", "", "", 0, 1, 0},        {"ELLKLE", "", "", 2, 0, 1},  {"LKKLD", "0", "", 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ops);
    Drawing drawing;
    int changes = 0;
    // The callback runs once per operation, even a drop or empty on empty layers, because changes
    // must equal the length of ops.
    drawing.onChanged([&] { ++changes; });
    int lines = 0;
    for (char op : c.ops) {
      switch (op) {
        case 'L': drawing.line({double(lines), 0}, {double(lines), 1}, Pen{}); ++lines; break;
        case 'K': drawing.keep(); break;
        case 'D': drawing.drop(); break;
        case 'E': drawing.empty(); break;
      }
    }
    auto numbers = [](const std::vector<Drawing::Primitive>& layer) {
      std::string s;
      // Every primitive here is a Line; std::get would throw on any other.
      for (const auto& p : layer) s += char('0' + int(std::get<Drawing::Line>(p).p1.x()));
      return s;
    };
    EXPECT_EQ(c.kept, numbers(drawing.kept()));
    EXPECT_EQ(c.current, numbers(drawing.current()));
    EXPECT_EQ(c.empties, drawing.emptyCount());
    EXPECT_EQ(c.drops, drawing.dropCount());
    EXPECT_EQ(c.keeps, drawing.keepCount());
    EXPECT_EQ(int(c.ops.size()), changes);
  }
}

TEST(Drawing, PngShowsPenColoursAtTheMappedPixels) {
  Drawing drawing;  // initial 16 x 8 world
  drawing.line({1, 1}, {15, 1}, Pen{Qt::red});
  drawing.keep();
  // In pixels the corners are (98.125, 118.75) and (294.375, 296.875), which round to the box
  // checked below, whatever the order of the corners.
  drawing.rect({6, 3}, {2, 6}, Pen{});  // corners given bottom-right first
  const QString path = testsupport::testArtifactPath("drawing.png");
  // The image is saved at kArea size and read back, so the probes check the file that was written.
  ASSERT_TRUE(testsupport::salvaPng(drawing, path, kArea.size()));

  const QImage image(path);
  ASSERT_EQ(kArea.size(), image.size());
  const QRect box(drawing.pixel({2, 6}, kArea), drawing.pixel({6, 3}, kArea));
  EXPECT_EQ(QRect(QPoint(98, 119), QPoint(294, 297)), box);
  struct Probe {
    QPoint at;
    QColor colour;
  };
  // Line y 1 maps to pixel row 415.625, which rounds to 416; rows 415 and 417 stay white, so the
  // line is one pixel thick.
  const Probe probes[] = {
      {drawing.pixel({8, 1}, kArea), Qt::red},  // middle of the line, (393, 416)
      {drawing.pixel({1.2, 1}, kArea), Qt::red},
      {box.topLeft(), windowText()},
      {box.bottomRight(), windowText()},
      {box.topRight(), windowText()},
      {box.bottomLeft(), windowText()},
      {{196, box.top()}, windowText()},
      {{box.left(), 200}, windowText()},
      {{196, 200}, Qt::white},  // unfilled
      {{box.right() + 1, 200}, Qt::white},
      {{box.left() - 1, 200}, Qt::white},
      {{700, 50}, Qt::white},
      {{392, 415}, Qt::white},  // 1 pixel wide
      {{392, 417}, Qt::white},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.at.x() << "," << p.at.y());
    EXPECT_EQ(p.colour.rgb(), image.pixelColor(p.at).rgb());
  }

  // The symbolic colour follows the palette it is painted with.
  QPalette palette;
  // The outline takes the WindowText of the palette passed to render, while the explicitly red
  // line stays red.
  palette.setColor(QPalette::WindowText, QColor(0, 0, 200));
  QImage custom(kArea.size(), QImage::Format_RGB32);
  {
    QPainter painter(&custom);
    drawing.render(painter, kArea, palette);
  }
  EXPECT_EQ(QColor(0, 0, 200).rgb(), custom.pixelColor(box.topLeft()).rgb());
  EXPECT_EQ(QColor(Qt::red).rgb(), custom.pixelColor(393, 416).rgb());
}

TEST(Drawing, LineStylesAndHangingText) {
  // Longest run of painted pixels along row y from x0 to x1, and whether any gap shows.
  auto runs = [](const QImage& image, int y, int x0, int x1) {
    int longest = 0, run = 0;
    bool gap = false;
    for (int x = x0; x <= x1; ++x) {
      // Any colour but pure white counts as painted.
      if (image.pixelColor(x, y) == Qt::white) {
        gap = true;
        run = 0;
      } else {
        longest = std::max(longest, ++run);
      }
    }
    return std::pair(longest, gap);
  };
  Drawing drawing;
  // With this world, y 400, 350 and 300 fall on pixel rows 75, 125 and 175, which the runs below
  // scan.
  drawing.setWorld(0, 475, 785, -475);  // one world unit a pixel, y upward
  drawing.line({100, 400}, {300, 400}, Pen{Qt::blue, ui::LineStyle::Solid});
  drawing.line({100, 350}, {300, 350}, Pen{Qt::blue, ui::LineStyle::Dot});
  drawing.line({100, 300}, {300, 300}, Pen{Qt::blue, ui::LineStyle::DashDotDot});
  drawing.text({400, 200}, " 12 ", 7, ui::Colour::windowText());
  QImage image(kArea.size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    drawing.render(painter, kArea);
  }
  // The solid line fills every pixel from x 101 to 299, a run of 199 with no gap.
  EXPECT_EQ(std::pair(199, false), runs(image, 75, 101, 299));
  auto [dotRun, dotGap] = runs(image, 125, 101, 299);
  EXPECT_TRUE(dotGap);
  // Dots leave runs of at most 2 pixels, while dash-dot-dot has dashes of at least 3.
  EXPECT_LE(dotRun, 2);
  auto [dashRun, dashGap] = runs(image, 175, 101, 299);
  EXPECT_TRUE(dashGap);
  EXPECT_GE(dashRun, 3);

  // The text hangs down and to the right of its point (400, 275 in pixels).
  int above = 0, below = 0;
  // Any painted pixel near the anchor must lie at or right of x 400 and at or below y 275.
  for (int x = 390; x < 440; ++x) {
    for (int y = 255; y < 295; ++y) {
      if (image.pixelColor(x, y) == Qt::white) continue;
      (y >= 275 && x >= 400 ? below : above) += 1;
    }
  }
  EXPECT_GT(below, 0);
  EXPECT_EQ(0, above);
}

TEST(DrawingSurface, PaintsIntoTheLargestCentredRectangle) {
  // At 1000 x 475 the height limits the rectangle to 785 x 475, centred at x (1000 - 785) / 2 =
  // 107.5, truncated to 107. At 785 x 1000 it is centred at y 262, and an empty area gives an
  // empty rectangle.
  const std::pair<QSize, QRect> cases[] = {
      {{785, 475}, {0, 0, 785, 475}},
      {{1000, 475}, {107, 0, 785, 475}},
      {{785, 1000}, {0, 262, 785, 475}},
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& [area, rect] : cases) EXPECT_EQ(rect, ui::largestCentredRect(area, ui::kDrawingAspect));

  ui::DrawingSurface surface;
  surface.resize(1000, 475);
  // World y 4 falls on pixel row 238 of the drawing rectangle, and its x 393 is shifted by 107 in
  // the widget.
  surface.drawing().line({0, 4}, {16, 4}, Pen{Qt::red});
  EXPECT_EQ(QRect(107, 0, 785, 475), surface.drawingRect());
  const QImage image = surface.grab().toImage();
  EXPECT_EQ(QColor(Qt::red).rgb(), image.pixelColor(107 + 393, 238).rgb());
  EXPECT_EQ(QColor(Qt::white).rgb(), image.pixelColor(107 + 393, 100).rgb());
  // Outside the drawing rectangle the widget shows its Window colour, and inside the background is
  // white.
  EXPECT_EQ(surface.palette().color(QPalette::Window).rgb(), image.pixelColor(50, 100).rgb());
}

TEST(Drawing, CirclesAreRecordedAndTakeTheirRadiusFromTheXAxis) {
  Drawing drawing;
  drawing.setWorld(0, 10, 20, -10);  // 785 x 475: x 39.25 px a unit, y 47.5 px a unit
  drawing.circle({10, 5}, 2, Pen{Qt::blue});
  ASSERT_EQ(1u, drawing.current().size());
  const auto& c = std::get<Drawing::Circle>(drawing.current()[0]);
  EXPECT_EQ(QPointF(10, 5), c.centre);
  // The radius is stored in world units, not pixels.
  EXPECT_EQ(2, c.radius);
  EXPECT_EQ(Pen{Qt::blue}, c.pen);

  QImage image(kArea.size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    drawing.render(painter, kArea);
  }
  const QPoint centre = drawing.pixel({10, 5}, kArea);
  auto blu = [&](int dx, int dy) { return image.pixelColor(centre + QPoint(dx, dy)) == QColor(Qt::blue); };
  EXPECT_TRUE(blu(79, 0) || blu(78, 0));   // 2 x 39.25 across
  EXPECT_TRUE(blu(0, 95) || blu(0, 94));   // 2 x 47.5 down: an ellipse in pixels
  // 79 pixels down is still inside the curve, so the y radius differs from the x one.
  EXPECT_FALSE(blu(0, 79));
  EXPECT_FALSE(blu(0, 0));
}

TEST(Drawing, PointsAreOnePixel) {
  Drawing drawing;
  // With one unit a pixel and y upward, (100, 375) lands on pixel (100, 475 - 375) = (100, 100).
  drawing.setWorld(0, 475, 785, -475);
  drawing.point({100, 375}, Pen{Qt::black});
  ASSERT_EQ(1u, drawing.current().size());
  EXPECT_EQ(QPointF(100, 375), std::get<Drawing::Point>(drawing.current()[0]).p);
  QImage image(kArea.size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    drawing.render(painter, kArea);
  }
  int black = 0;
  for (int x = 0; x < kArea.width(); ++x) {
    for (int y = 0; y < kArea.height(); ++y) black += image.pixelColor(x, y) == Qt::black;
  }
  // Exactly one black pixel in the whole image.
  EXPECT_EQ(1, black);
  EXPECT_EQ(QColor(Qt::black), image.pixelColor(100, 100));
}

TEST(DrawingSurface, AStretchedSurfaceMapsTheWorldOntoItsWholeRectangle) {
  ui::DrawingSurface surface;
  surface.resize(193, 209);
  // Stretched, the aspect ratio is ignored and the whole widget is the drawing rectangle, so world
  // (1, 1) maps to (193, 0) and x 0.5 maps to column 96.5, painted at 97.
  surface.setStretched(true);
  EXPECT_EQ(QRect(0, 0, 193, 209), surface.drawingRect());
  surface.drawing().setWorld(0, 1, 1, -1);
  EXPECT_EQ(QPointF(193, 0), surface.toPixel({1, 1}));
  EXPECT_EQ(QPointF(0, 209), surface.toPixel({0, 0}));
  surface.drawing().line({0.5, 0}, {0.5, 1}, Pen{Qt::red});
  const QImage image = surface.grab().toImage();
  EXPECT_EQ(QColor(Qt::red).rgb(), image.pixelColor(97, 3).rgb());
  EXPECT_EQ(QColor(Qt::red).rgb(), image.pixelColor(97, 205).rgb());
}

TEST(DrawingSurface, ABatchOfChangesIsPaintedOnceWhenTheLastBatchEnds) {
  QWidget window;
  window.resize(785, 500);
  // The window owns both child widgets and deletes them.
  auto* surface = new ui::DrawingSurface(&window);
  surface->setGeometry(0, 25, 785, 475);
  auto* neighbour = new QWidget(&window);  // as the window's progress bar
  neighbour->setGeometry(0, 0, 100, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  testsupport::PaintCounter paints(*surface);

  // A repaint elsewhere in the window paints a pending change of the surface
  // at once: per change, that is what a batch spares.
  surface->drawing().line({0, 4}, {16, 4}, Pen{});
  // Repainting a sibling paints the pending change of the surface at once, so one change costs one
  // paint.
  neighbour->repaint();
  EXPECT_EQ(1, paints.count);

  {
    // Nested batches: the inner one ending paints nothing, and the 100 lines, overlay additions
    // and sibling repaints cause no paint while a batch is open.
    const ui::DrawingSurface::Batch outer(*surface);
    {
      const ui::DrawingSurface::Batch inner(*surface);
      for (int i = 0; i < 100; ++i) {
        surface->drawing().line({0, 4}, {16, double(i) / 10}, Pen{});
        surface->overlay().add(0, i + 1, {});
        neighbour->repaint();
      }
    }
    neighbour->repaint();
    QApplication::processEvents();
    EXPECT_EQ(1, paints.count);
  }
  // When the outermost batch ends, the paint is only scheduled, and it happens on the next turn of
  // the event loop.
  EXPECT_EQ(1, paints.count);  // the event loop paints it, once
  QApplication::processEvents();
  EXPECT_EQ(2, paints.count);

  // A batch without a change paints nothing.
  { const ui::DrawingSurface::Batch idle(*surface); }
  QApplication::processEvents();
  EXPECT_EQ(2, paints.count);
}
