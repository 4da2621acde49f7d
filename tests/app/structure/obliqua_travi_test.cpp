/*
 * Checks the beam-geometry helpers. rettangoloTrave turns a beam's two ends and a width into a
 * box, and only for "X-X" or "Y-Y". traveYY returns the segments of a Y-Y beam box. The hatch
 * functions return lines whose count follows their bounds and step.
 */
#include <gtest/gtest.h>

#include "app/structure/ObliquaTravi.h"

namespace {

using structure::Segmento;

// Compares both ends of a segment within 1e-9, so coordinates built from floating sums still
// match.
void expectSegment(const Segmento& s, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(x1, s.p1.x(), 1e-9);
  EXPECT_NEAR(y1, s.p1.y(), 1e-9);
  EXPECT_NEAR(x2, s.p2.x(), 1e-9);
  EXPECT_NEAR(y2, s.p2.y(), 1e-9);
}

TEST(ObliquaTravi, TheRectanglesOfABeamFollowItsExactDirection) {
  const auto xx = structure::rettangoloTrave("X-X", 1, 1, 5, 1, 0.3);
  ASSERT_TRUE(xx);
  // Worked case: the X-X beam runs along y = 1 with width 0.3, so upper is 1 + 0.15 = 1.15 and
  // lower is 1 - 0.15 = 0.85.
  EXPECT_DOUBLE_EQ(1.15, xx->upper);
  EXPECT_DOUBLE_EQ(0.85, xx->lower);
  EXPECT_NEAR(0.3, xx->across, 1e-12);
  const auto yy = structure::rettangoloTrave("Y-Y", 1, 5, 1, 1, 0.4);
  ASSERT_TRUE(yy);
  EXPECT_DOUBLE_EQ(0.8, yy->left);
  EXPECT_DOUBLE_EQ(5, yy->upper);
  EXPECT_DOUBLE_EQ(1.2, yy->right);
  EXPECT_DOUBLE_EQ(1, yy->lower);
  // The direction must match exactly: lower case, a leading blank, an empty string and a bare "Y"
  // all give no rectangle.
  for (const char* other : {"x-x", " X-X", "", "Y"}) EXPECT_FALSE(structure::rettangoloTrave(other, 0, 0, 1, 1, 1));
}

TEST(ObliquaTravi, TheYYBeamBoxRaisesEachEndByTheOtherEndsHeight) {
  const auto l = structure::traveYY(5, 3, 9, 7, 0.4, 0.5, 0.6, 3, 3.5);
  expectSegment(l[0], 8.8, 10, 9.2, 10);
  expectSegment(l[1], 4.8, 6.5, 5.2, 6.5);
  expectSegment(l[2], 8.8, 10, 4.8, 6.5);
  expectSegment(l[7], 5.2, 6.5, 5.2, 6);
  expectSegment(l[8], 8.8, 9.4, 9.2, 9.4);
}

TEST(ObliquaTravi, TheHatchStepsByRepeatedAddition) {
  EXPECT_EQ(9u, structure::tratteggioYY(1, 5, 4, 2).size());
  EXPECT_EQ(11u, structure::tratteggioXX(1, 5, 0, 3).size());
  // Reversing the last two arguments (2, 4 here and 3, 0 below) gives no lines at all.
  EXPECT_TRUE(structure::tratteggioYY(1, 5, 2, 4).empty());
  EXPECT_TRUE(structure::tratteggioXX(1, 5, 3, 0).empty());
  // A value too large for the step to change it draws nothing, and ends.
  EXPECT_TRUE(structure::tratteggioXX(0, 1, 1e300, 2e300).empty());
}

}  // namespace
