// The storey system's smallest pivot beside its own stiffness, and the
// report's notice of floors nearly free to move.
#include <gtest/gtest.h>

#include <string>

#include "engine/numeric/EngineMatrix.h"
#include "engine/spaceframe/ImpalcatiQuasiLabili.h"

namespace {

using numeric::EngineMatrix;
using spaceframe::avvisoImpalcatiQuasiLabili;

// One floor (u, v, rotation at the plan's origin) held by a frame along X
// on the line y = 4 and one along Y on x = 4, each of stiffness 1, which
// cross at (4, 4): the floor turns about that point against `torsione`
// alone, while its own stiffness in rotation about the origin is 32 + it.
EngineMatrix unPiano(double torsione) {
  EngineMatrix K = EngineMatrix::matrix(3, 3);
  K(1, 1) = 1;
  K(1, 3) = K(3, 1) = -4;
  K(2, 2) = 1;
  K(2, 3) = K(3, 2) = 4;
  K(3, 3) = 32 + torsione;
  return K;
}

TEST(ImpalcatiQuasiLabili, TheFloorAndMotionBelowTheBoundAreNamed) {
  const char* const avviso =
      "Avviso: il sistema degli impalcati è quasi labile: impalcato 1 (rotazione); il calcolo può darne "
      "spostamenti fuori scala";
  const struct {
    double rapporto;  // of the rotation's pivot, torsione over 32 + torsione
    const char* avviso;
  } casi[] = {{1e-6, avviso}, {0.9e-3, avviso}, {1.1e-3, ""}, {0.5, ""}};
  for (const auto& c : casi) {
    const double torsione = 32 * c.rapporto / (1 - c.rapporto);
    const spaceframe::PivotRelativo p = spaceframe::pivotRelativoMinimo(unPiano(torsione));
    EXPECT_EQ(3, p.incognita) << c.rapporto;
    EXPECT_NEAR(c.rapporto, p.rapporto, 1e-6 * c.rapporto);
    EXPECT_EQ(c.avviso, avvisoImpalcatiQuasiLabili(unPiano(torsione), 1, 0)) << c.rapporto;
  }
}

// A floor held by nothing in rotation: the exact zero is the smallest, and
// the name is the storey system's (three storeys: the rotation of storey 1
// is unknown 7).
TEST(ImpalcatiQuasiLabili, AnExactZeroIsTheSmallest) {
  EngineMatrix K = EngineMatrix::matrix(9, 9);
  for (int k = 1; k <= 9; ++k) K(k, k) = k == 7 ? 0 : 1;
  const spaceframe::PivotRelativo p = spaceframe::pivotRelativoMinimo(K);
  EXPECT_EQ(0, p.rapporto);
  EXPECT_EQ(7, p.incognita);
  EXPECT_EQ(
      "Avviso: il sistema degli impalcati è quasi labile: impalcato 1 (rotazione); il calcolo può darne "
      "spostamenti fuori scala",
      avvisoImpalcatiQuasiLabili(K, 3, 0));
}

}  // namespace
