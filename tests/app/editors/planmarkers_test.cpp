#include "app/editors/PlanMarkers.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanMarkers, BeamMarkerStandsAtTheMidpointWhicheverWayTheBeamRuns) {
  const struct {
    double x1, y1, x2, y2;
    QPointF corner;
  } cases[] = {
      {4, 1, 8, 1, {6, 1}},   // column 6 at 4,00, column 7 at 8,00
      {10, 1, 8, 1, {9, 1}},  // column 6 moved to 10,00: still between the two
      {1, 5, 1, 1, {1, 3}},   // along Y, downwards
      {-2, -1, 2, 3, {0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.corner, editors::beamMarkerPoint(c.x1, c.y1, c.x2, c.y2));
}

}  // namespace
