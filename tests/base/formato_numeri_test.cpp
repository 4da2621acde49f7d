/*
 * FormatoLibero writes a sign or a blank, then digits with a decimal comma, then one trailing
 * blank; -0.0 prints as " 0 ".
 */
#include <gtest/gtest.h>

#include "base/FormatoNumeri.h"

namespace {

TEST(FormatoLibero, SignDigitsAndOneBlank) {
  const struct {
    double valore;
    const char* testo;
  } casi[] = {
      {2.5, " 2,5 "},
      {-7, "-7 "},
      {1.0 / 3.0, " 0,333333333333333 "},
      {0.00001, " 1E-05 "},
      {0.0001, " 0,0001 "},
      {1E15, " 1E+15 "},
      {123456789012345, " 123456789012345 "},
      {-0.0, " 0 "},
  };
  for (const auto& c : casi) EXPECT_EQ(c.testo, base::FormatoLibero(c.valore)) << c.valore;
}

}  // namespace
