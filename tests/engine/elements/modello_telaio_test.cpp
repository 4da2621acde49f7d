// Sizing of the frame model's tables.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/elements/ModelloTelaio.h"

namespace {

using elements::ModelloTelaio;

// Growing a table keeps the entries it already holds and fills new rows with defaults, such as the
// empty code of node 5. ListaTraversi is sized NumTraversi + NumNodi, so adding nodes resizes it
// as well. TabellaGdl keeps one row of three DOF numbers per node.
TEST(ModelloTelaio, TablesGrowKeepingWhatTheyHold) {
  ModelloTelaio m;
  m.dimensionaNodi(2);
  m.dimensionaTraversi(1);
  m.CoordX(2) = 4;
  m.CodiceVincolo(2) = "111";
  m.CostantiMolle(2, 3) = 7;
  m.ListaTraversi(1) = 1;
  m.ListaTraversi(2) = 2;
  m.dimensionaNodi(5);
  EXPECT_EQ(m.NumNodi, 5);
  EXPECT_EQ(m.CoordX(2), 4);
  EXPECT_EQ(m.CodiceVincolo(2), "111");
  EXPECT_EQ(m.CodiceVincolo(5), "");
  EXPECT_EQ(m.CostantiMolle(2, 3), 7);
  EXPECT_EQ(m.TabellaGdl.rows(), 5);
  EXPECT_EQ(m.TabellaGdl.cols(), 3);
  EXPECT_EQ(m.ListaTraversi.size(), 1 + 5);  // NumTraversi + NumNodi
  EXPECT_EQ(m.ListaTraversi(2), 2);

  m.dimensionaAste(3);
  m.EstremiAsta(3, 8) = 5;
  m.TrattiRigidi(3, 2) = 0.5;
  m.dimensionaAste(4);
  EXPECT_EQ(m.EstremiAsta(3, 8), 5);
  EXPECT_EQ(m.TrattiRigidi(3, 2), 0.5);
  EXPECT_EQ(m.N1.size(), 4);
  EXPECT_EQ(m.CarichiAste.cols(), 2);

  // Indices beyond the tables fail loudly.
  EXPECT_THROW(m.CoordX(6), std::out_of_range);
  EXPECT_THROW(m.TipoAsta(5), std::out_of_range);
  EXPECT_THROW(m.EstremiAsta(5, 1), std::out_of_range);
}

// dimensiona sets all four counts at once and clears earlier contents: CoordY(3) and ConMolle go
// back to 0 even though node 3 still exists. ListaTraversi ends with 1 + 4 = 5 entries.
TEST(ModelloTelaio, DimensionaStartsANewModel) {
  ModelloTelaio m;
  m.dimensionaNodi(3);
  m.CoordY(3) = 9;
  m.ConMolle = 1;
  m.dimensiona(4, 2, 1, 3);
  EXPECT_EQ(m.NumNodi, 4);
  EXPECT_EQ(m.NumAste, 2);
  EXPECT_EQ(m.NumTraversi, 1);
  EXPECT_EQ(m.NumTipiSezione, 3);
  EXPECT_EQ(m.CoordY(3), 0);
  EXPECT_EQ(m.ConMolle, 0);
  EXPECT_EQ(m.ListaTraversi.size(), 5);
  EXPECT_EQ(m.AreaSezione.size(), 3);
  EXPECT_EQ(m.MasseTraversi.size(), 1);
}

}  // namespace
