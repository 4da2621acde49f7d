/*
 * Checks that base::kVersione holds exactly two dots, so three dot-separated parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "base/Versione.h"

TEST(Versione, HasThreeParts) {
  std::string_view v = base::kVersione;
  // Only dots are counted, so empty parts such as "1..2" still pass.
  EXPECT_EQ(2, std::count(v.begin(), v.end(), '.'));
}
