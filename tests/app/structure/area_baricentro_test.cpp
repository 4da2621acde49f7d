/*
 * Checks calcolaAreaBaricentro on a table of polygons, the texts made from its result, the
 * rounding done by valoreMascherato, and how valoriDaSalvare reads the area and centroid box texts
 * into stored numbers. The area is signed, and degenerate outlines are invalid with area 0.
 * Formatted numbers use a comma and drop a leading zero.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "app/structure/AreaBaricentro.h"
#include "support/qt/QtPrinters.h"

namespace {

using structure::AreaBaricentro;
using structure::Vertice;

TEST(AreaBaricentro, SignedAreaCentroidAndValidity) {
  struct Case {
    const char* name;
    std::vector<Vertice> vertici;
    bool valido;
    double area, xc, yc;
  };
  // The shoelace terms of the bow-tie are 0, -4, 4 and 0, so they cancel to area 0 and it is
  // invalid. The tiny triangle's area of 1e-4·1e-4/2 = 5e-9 still counts as valid.
  const Case cases[] = {
      {"anticlockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 1, 0.5, 0.5},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, -1, 0.5, 0.5},
      {"far from the origin", {{1000, 2000}, {1004, 2000}, {1004, 2003}, {1000, 2003}}, true, 12, 1002, 2001.5},
      {"small but real", {{0, 0}, {1e-4, 0}, {0, 1e-4}}, true, 5e-9, 1e-4 / 3, 1e-4 / 3},
      {"none", {}, false, 0, 0, 0},
      {"two vertices", {{0, 0}, {3, 4}}, false, 0, 0, 0},
      {"one point thrice", {{2, 2}, {2, 2}, {2, 2}}, false, 0, 0, 0},
      {"collinear", {{1.1, 2.3}, {3.7, 4.9}, {6.3, 7.5}}, false, 0, 0, 0},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaBaricentro r = structure::calcolaAreaBaricentro(c.vertici);
    EXPECT_EQ(c.valido, r.valido);
    // The tolerance grows with the area: 1e-9 for |area| up to 1, and 12e-9 for the area of 12.
    EXPECT_NEAR(c.area, r.area, 1e-9 * std::max(1.0, std::abs(c.area)));
    if (c.valido) {
      EXPECT_NEAR(c.xc, r.xc, 1e-9);
      EXPECT_NEAR(c.yc, r.yc, 1e-9);
    } else {
      EXPECT_EQ("", structure::testoBaricentro(r));
      EXPECT_EQ("Area = ,0 m2", structure::testoArea(r));
    }
  }
}

TEST(AreaBaricentro, TextsAndStoredValues) {
  const AreaBaricentro r{-0.456, 1234.5678, -0.004, true};
  // An area of -0.456 shows as ",46", without sign or leading zero; Ym -0.004 rounds to "0,0".
  EXPECT_EQ("Area = ,46 m2", structure::testoArea(r));
  EXPECT_EQ("Coordinate del baricentro: Xm = 1234,57 m   Ym = 0,0 m", structure::testoBaricentro(r));

  EXPECT_DOUBLE_EQ(0.33, structure::valoreMascherato(1.0 / 3, "###0.0#"));
  EXPECT_DOUBLE_EQ(13, structure::valoreMascherato(12.6, "0"));
  // -12.5 with the mask "0" gives -13.
  EXPECT_DOUBLE_EQ(-13, structure::valoreMascherato(-12.5, "0"));  // half away from zero
  EXPECT_DOUBLE_EQ(0, structure::valoreMascherato(0.4, "0"));

  struct Case {
    const char *area, *xm, *ym;
    structure::ValoriPiano stored;
  };
  // Stored values: "0,333333333333333" gives area 0.33 and "12,005" gives 12.01. "1.5" reads as
  // 1.5, and the placeholder texts "Text4" and the rest, as well as "", give 0.
  const Case cases[] = {
      {"0,333333333333333", "3", "2,5", {0.33, 3, 2.5}},
      {"Text4", "Text5", "Text7", {0, 0, 0}},  // never computed
      {"0", "", "", {0, 0, 0}},                // after a zero area
      {"12,005", "1.5", "-0,004", {12.01, 1.5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    const structure::ValoriPiano v = structure::valoriDaSalvare(c.area, c.xm, c.ym);
    EXPECT_DOUBLE_EQ(c.stored.area, v.area);
    EXPECT_DOUBLE_EQ(c.stored.xm, v.xm);
    EXPECT_DOUBLE_EQ(c.stored.ym, v.ym);
  }
}

}  // namespace
