#include "app/structure/Obliqua.h"

#include <gtest/gtest.h>

#include <QString>

#include "app/structure/AreaBaricentro.h"
#include "app/structure/Vista3D.h"
#include "app/ui/Drawing.h"
#include "support/qt/QtPrinters.h"

namespace {

using structure::Linee12;

void expectSegment(const Linee12& lines, int number, QPointF a, QPointF b) {
  SCOPED_TRACE(number);
  const structure::Segmento& s = lines.at(std::size_t(number - 1));
  EXPECT_NEAR(a.x(), s.p1.x(), 1e-9);
  EXPECT_NEAR(a.y(), s.p1.y(), 1e-9);
  EXPECT_NEAR(b.x(), s.p2.x(), 1e-9);
  EXPECT_NEAR(b.y(), s.p2.y(), 1e-9);
}

TEST(Obliqua, ProjectionAndColumnPrism) {
  EXPECT_EQ(QPointF(3, 9), structure::proietta(1, 2, 7));

  const Linee12 a = structure::prismaPilastro(0, 0, 0.30, 0.50, 3, 0);
  expectSegment(a, 2, {-0.15, -0.25}, {0.15, -0.25});
  expectSegment(a, 1, {0.35, 0.25}, {0.65, 0.25});
  expectSegment(a, 5, {0.35, 3.25}, {0.65, 3.25});
  expectSegment(a, 6, {-0.15, 2.75}, {0.15, 2.75});
  expectSegment(a, 3, {0.15, -0.25}, {0.65, 0.25});
  expectSegment(a, 4, {-0.15, -0.25}, {0.35, 0.25});
  expectSegment(a, 12, {0.15, -0.25}, {0.15, 2.75});

  const Linee12 b = structure::prismaPilastro(4, 4, 0.30, 0.50, 3.5, 3);
  expectSegment(b, 2, {7.85, 6.75}, {8.15, 6.75});
  expectSegment(b, 1, {8.35, 7.25}, {8.65, 7.25});
  expectSegment(b, 9, {8.35, 7.25}, {8.35, 10.75});
  expectSegment(b, 10, {8.65, 7.25}, {8.65, 10.75});
  expectSegment(b, 11, {7.85, 6.75}, {7.85, 10.25});
}

TEST(Obliqua, BeamBoxes) {
  // X-X from column (1,1) to (5,1), both 3 high, at elevation 0: the views pass finished points.
  const Linee12 x = structure::rettangolo3DX(1 + 1, 1 + 3 + 0, 5 + 1, 1 + 3 + 0, 0.30, 0.50, 0.50);
  expectSegment(x, 1, {1.85, 3.85}, {5.85, 3.85});   // P1P2
  expectSegment(x, 9, {2.15, 4.15}, {6.15, 4.15});   // Q1Q2
  expectSegment(x, 3, {1.85, 3.35}, {5.85, 3.35});   // P3P4
  expectSegment(x, 11, {2.15, 3.65}, {6.15, 3.65});  // Q3Q4
  expectSegment(x, 5, {1.85, 3.85}, {2.15, 4.15});   // P1Q1

  // Y-Y at elevation 3 from (1,1) to (1,5), 3.5 high: (BarX - e, BarY + e).
  const Linee12 y = structure::rettangolo3DY(1 - 3, 1 + 3, 1 - 3, 5 + 3, 0.30, 0.50, 0.50, 3.5, 3.5);
  expectSegment(y, 1, {5.85, 11.5}, {6.15, 11.5});  // L2R2
  expectSegment(y, 4, {1.85, 7.5}, {2.15, 7.5});    // L1R1
  expectSegment(y, 11, {5.85, 11.0}, {1.85, 7.0});  // L2'L1'
  expectSegment(y, 2, {5.85, 11.5}, {1.85, 7.5});   // L2L1

  // Each end at its own column's height.
  const Linee12 z = structure::rettangolo3DY(0, 0, 0, 4, 0.2, 0.4, 0.4, 3, 3.5);
  expectSegment(z, 2, {3.9, 7.5}, {-0.1, 3});
}

TEST(Obliqua, PresenceStyleAndTheAbsentMemberRule) {
  const ui::Pen solid{};
  const ui::Pen redDotted{Qt::red, ui::LineStyle::Dot};
  const ui::Pen inForce{QColor(0, 128, 0), ui::LineStyle::DashDotDot};
  struct Case {
    const char* presente;
    ui::Pen pen;
    bool drawnWithoutAbsent;
  };
  // Read as the engine input reads it: "SI" and "NO" in any case, blanks
  // and tabs around them; anything else is absent.
  const Case cases[] = {{"SI", solid, true},       {"  SI ", solid, true},     {"si\t", solid, true},
                        {" NO ", redDotted, false}, {"NO", redDotted, false},   {"no", redDotted, false},
                        {"No", redDotted, false},   {"", redDotted, false},     {"S I", redDotted, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presente);
    ui::Pen pen = inForce;
    structure::applicaPresenza(pen, c.presente);
    EXPECT_EQ(c.pen, pen);
    EXPECT_TRUE(structure::daDisegnare(c.presente, true));
    EXPECT_EQ(c.drawnWithoutAbsent, structure::daDisegnare(c.presente, false));

    // A beam box records its 12 lines with the pen the presence leaves, then solid window text.
    ui::Drawing drawing;
    pen = inForce;
    structure::registraTrave3DX(drawing, pen, c.presente, 0, 0, 4, 0, 0.3, 0.5, 0.5);
    ASSERT_EQ(12u, drawing.current().size());
    for (const auto& p : drawing.current()) EXPECT_EQ(c.pen, std::get<ui::Drawing::Line>(p).pen);
    EXPECT_EQ(solid, pen);
  }
}

}  // namespace
