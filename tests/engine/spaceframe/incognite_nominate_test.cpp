// The names a zero pivot's unknown is given in the job's words.
#include <gtest/gtest.h>

#include <string>

#include "engine/spaceframe/IncogniteNominate.h"

namespace {

using spaceframe::nomeIncognitaImpalcati;
using spaceframe::nomeIncognitaTelaio;

// 4 storeys and 2 shared nodes: u of the storeys at 1..4, v at 5..8, the
// rotations at 9..12, the shared nodes at 13, 14, the grid after them.
TEST(IncogniteNominate, TheStoreySystemsUnknownsByFloorAndMotion) {
  const struct {
    int posizione;
    const char* nome;
  } casi[] = {{1, "impalcato 1 (spostamento in direzione X)"},  {4, "impalcato 4 (spostamento in direzione X)"},
              {5, "impalcato 1 (spostamento in direzione Y)"},  {10, "impalcato 2 (rotazione)"},
              {12, "impalcato 4 (rotazione)"},                   {13, "nodo comune 1 (spostamento verticale)"},
              {15, "graticcio di fondazione, grado di libertà 1"}};
  for (const auto& c : casi) EXPECT_EQ(c.nome, nomeIncognitaImpalcati(4, 2, c.posizione)) << c.posizione;
}

// A frame of two levels: a column from node 1 (ground) to 2, a beam from 2
// to 3 (a traverse at 3 m tied to storey 5), a column from 3 up to 4 (a
// traverse at 6 m, storey 6), and node 5 at 4.5 m between them.
TEST(IncogniteNominate, AFramesUnknownByItsStoreyNodeAndComponent) {
  elements::ModelloTelaio m;
  m.NumNodi = 5;
  m.NumTraversi = 2;
  m.CoordY = numeric::EngineMatrix::vector(5);
  const double quote[] = {0, 3, 3, 6, 4.5};
  for (int n = 1; n <= 5; ++n) m.CoordY(n) = quote[n - 1];
  m.ListaTraversi = numeric::IntTable::vector(5);
  const int lista[] = {2, 3, 0, 4, 0};
  for (int k = 1; k <= 5; ++k) m.ListaTraversi(k) = lista[k - 1];
  m.TabellaGdl = numeric::IntTable::matrix(5, 3);
  m.TabellaGdl(2, 1) = m.TabellaGdl(3, 1) = 1;
  m.TabellaGdl(4, 1) = 2;
  m.TabellaGdl(2, 2) = 3;
  m.TabellaGdl(3, 3) = 4;
  m.TabellaGdl(5, 3) = 5;
  numeric::IntTable impalcati = numeric::IntTable::vector(2);
  impalcati(1) = 5;
  impalcati(2) = 6;
  EXPECT_EQ("telaio 7, impalcato 5, nodo 2 (spostamento orizzontale)", nomeIncognitaTelaio(7, m, impalcati, 1));
  EXPECT_EQ("telaio 7, impalcato 6, nodo 4 (spostamento orizzontale)", nomeIncognitaTelaio(7, m, impalcati, 2));
  EXPECT_EQ("telaio 7, impalcato 5, nodo 2 (spostamento verticale)", nomeIncognitaTelaio(7, m, impalcati, 3));
  EXPECT_EQ("telaio 7, impalcato 5, nodo 3 (rotazione)", nomeIncognitaTelaio(7, m, impalcati, 4));
  EXPECT_EQ("telaio 7, sotto l'impalcato 6, nodo 5 (rotazione)", nomeIncognitaTelaio(7, m, impalcati, 5));
  EXPECT_EQ("telaio 7", nomeIncognitaTelaio(7, m, impalcati, 9));
}

}  // namespace
