/*
 * Tests how a drawing scale becomes a world window in metres, the grid drawn for that window, and
 * how the scale box's text is parsed. `worldWindowOfScale` gives the window's width, height,
 * readout and label side. `disegnaGriglia` takes only that width and fills the drawing's kept
 * primitives, one line then its number for each metre. The expected values below pin down how
 * these outputs depend on one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "app/structure/FinestraDisegno.h"
#include "app/ui/Drawing.h"
#include "support/qt/QtPrinters.h"

using structure::WorldWindow;
using ui::Drawing;

TEST(FinestraDisegno, ScaleGivesWorldWindowReadoutLabelSideAndGrid) {
  struct Case {
    double scale;
    double width;
    const char* readout;
    double labelSide;
    int vertical, horizontal;
  };
  // Width is scale / 6.06 and the label side scale / 500. Verticals number floor(width) + 1 and
  // horizontals floor(width / 1.651) + 1: at 500, 82.508 gives 83 and 82.508 / 1.651 = 49.97 gives
  // 50.
  const Case cases[] = {
      {10, 1.650165, "1,7 * 1,0 m", 0.02, 2, 1},        {50, 8.250825, "8,3 * 5,0 m", 0.10, 9, 5},
      {200, 33.003300, "33,0 * 20,0 m", 0.40, 34, 20},  {500, 82.508251, "82,5 * 49,9 m", 1.00, 83, 50},
      {1000, 165.016502, "165,0 * 99,9 m", 2.00, 166, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const WorldWindow w = structure::worldWindowOfScale(c.scale);
    EXPECT_NEAR(c.width, w.width, 1e-6 * c.width);
    EXPECT_NEAR(c.width / 1.652, w.height, 1e-6 * c.width);
    EXPECT_EQ(c.readout, w.readout);
    EXPECT_NEAR(c.labelSide, w.labelSide, 1e-12);

    Drawing drawing;
    // This line goes to current, not kept, so the empty current afterwards shows the grid call
    // clears the plan layer.
    drawing.line({0, 0}, {1, 1}, ui::Pen{});  // an unkept plan line goes
    structure::disegnaGriglia(drawing, w.width);
    EXPECT_TRUE(drawing.current().empty());
    int vertical = 0, horizontal = 0, texts = 0;
    for (const Drawing::Primitive& p : drawing.kept()) {
      if (const auto* t = std::get_if<Drawing::Text>(&p)) {
        ++texts;
        EXPECT_EQ(7, t->pointSize);
        EXPECT_EQ(ui::Colour(QColor(128, 128, 0)), t->colour);
        continue;
      }
      const auto& l = std::get<Drawing::Line>(p);
      EXPECT_EQ((ui::Pen{QColor(128, 128, 0), ui::LineStyle::Solid}), l.pen);
      // Each line is either vertical (equal x) or horizontal, so one loop counts both kinds and
      // checks their order from 0.
      if (l.p1.x() == l.p2.x()) {
        EXPECT_EQ(QPointF(vertical, 0), l.p1);
        EXPECT_DOUBLE_EQ(w.width / 1.651, l.p2.y());
        ++vertical;
      } else {
        EXPECT_EQ(QPointF(0, horizontal), l.p1);
        EXPECT_EQ(QPointF(w.width, horizontal), l.p2);
        ++horizontal;
      }
    }
    EXPECT_EQ(c.vertical, vertical);
    EXPECT_EQ(c.horizontal, horizontal);
    EXPECT_EQ(c.vertical + c.horizontal, texts);
  }
}

// A width no scale gives (a loop per metre) draws the grid of the largest scale's world.
TEST(FinestraDisegno, TheGridIsNeverWiderThanTheLargestScalesWorld) {
  // Widths of 1e9 and above are accepted, yet the kept list must match the one drawn for scale
  // 10000.
  const double widest = structure::worldWindowOfScale(10000).width;
  for (const double width : {1e9, 3e9, 1e308}) {
    Drawing drawing;
    structure::disegnaGriglia(drawing, width);
    const auto& last = std::get<Drawing::Line>(drawing.kept().end()[-2]);  // then its number
    EXPECT_EQ(QPointF(widest, std::floor(widest / 1.651)), last.p2) << width;
    // Two primitives, a line and its number, for each vertical and each horizontal.
    EXPECT_EQ(2 * (std::size_t(widest) + 1 + std::size_t(widest / 1.651) + 1), drawing.kept().size()) << width;
  }
}

TEST(FinestraDisegno, GridNumbersHaveABlankEachSide) {
  Drawing drawing;
  structure::disegnaGriglia(drawing, 1.650165);
  ASSERT_EQ(6u, drawing.kept().size());
  // For width 1.650165 the kept order is vertical 0, vertical 1, then horizontal 0, each followed
  // by its number, so texts sit at odd indices.
  const auto& first = std::get<Drawing::Text>(drawing.kept()[1]);
  EXPECT_EQ(" 0 ", first.text);
  EXPECT_EQ(QPointF(0, 0.5), first.topLeft);
  const auto& second = std::get<Drawing::Text>(drawing.kept()[3]);
  EXPECT_EQ(" 1 ", second.text);
  EXPECT_EQ(QPointF(1, 0.5), second.topLeft);
  const auto& row = std::get<Drawing::Text>(drawing.kept()[5]);
  EXPECT_EQ(" 0 ", row.text);
  EXPECT_EQ(QPointF(0, 0), row.topLeft);
}

TEST(FinestraDisegno, ScaleTextMustBeAPositiveNumber) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"200", 200}, {"150,5", 150.5}, {" 75 ", 75}, {"", std::nullopt}, {"abc", std::nullopt},
      {"0", std::nullopt}, {"-5", std::nullopt}, {"1.5", 1.5}, {"1.500", std::nullopt},
  };
  // A decimal comma is accepted and surrounding blanks are trimmed; empty, non-numeric, zero and
  // negative text give no scale.
  for (const auto& [text, scale] : cases) EXPECT_EQ(scale, structure::scaleOfText(text)) << text;
  EXPECT_EQ(20, structure::scaleItems().size());
  EXPECT_EQ("10", structure::scaleItems().front());
  EXPECT_EQ("1000", structure::scaleItems().back());
}
