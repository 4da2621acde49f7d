/*
 * SuperficieLista keeps its operations in registro only after avviaRegistro; both before and
 * after, what is printed shows in righe and lines in segmenti. "due" is printed with false, so
 * "tre" joins the same line and gives "duetre".
 */
#include <gtest/gtest.h>

#include "app/legacy/SuperficieLista.h"

namespace {

using Tipo = legacy::SuperficieLista::Operazione::Tipo;

TEST(SuperficieLista, KeepsItsOperationsOnlyOnceAskedAndShowsTheSameEitherWay) {
  legacy::SuperficieLista s;
  s.stampa("uno");
  s.linea({0, 0}, {10, 10});
  s.scritta({5, 5}, "N1");
  s.pulisci();
  s.stampa("due", false);
  EXPECT_TRUE(s.registro().empty());
  EXPECT_EQ(QStringList{"due"}, s.righe());

  s.avviaRegistro();
  s.stampa("tre");
  s.linea({1, 2}, {3, 4});
  EXPECT_EQ(QStringList{"duetre"}, s.righe());
  ASSERT_EQ(1u, s.segmenti().size());
  ASSERT_EQ(2u, s.registro().size());
  EXPECT_EQ(Tipo::Stampa, s.registro()[0].tipo);
  EXPECT_EQ("tre", s.registro()[0].testo);
  EXPECT_EQ(Tipo::Segmento, s.registro()[1].tipo);
  EXPECT_EQ(QPointF(3, 4), s.registro()[1].a);
}

}  // namespace
