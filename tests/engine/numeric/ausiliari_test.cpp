/*
 * Checks MassimoVettore's largest value over a vector, element 0 included: left unset it counts as
 * 0, so all-negative entries give 0.
 */
#include <gtest/gtest.h>

#include "engine/numeric/Ausiliari.h"
#include "support/MatriciProva.h"

namespace {

TEST(MassimoVettore, FirstOfEqualLargestFromElementZero) {
  numeric::EngineMatrix v = testsupport::vettore({3, 7, 7, 2});
  EXPECT_EQ(7, numeric::MassimoVettore(v));
  // Element 0, never set, counts as 0.
  EXPECT_EQ(0, numeric::MassimoVettore(testsupport::vettore({-3, -1})));
  v(0) = 9;
  EXPECT_EQ(9, numeric::MassimoVettore(v));
}

}  // namespace
