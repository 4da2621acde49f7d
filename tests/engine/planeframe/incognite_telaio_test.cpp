// A plane frame's zero pivot named by the node it stops at, beside the
// routine's own text.
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/NumericError.h"
#include "engine/planeframe/IncogniteTelaio.h"

namespace {

using numeric::NumericError;

// The routine's own text first, then the name; an error with no unknown as it was.
TEST(IncogniteTelaio, TheNameFollowsTheRoutinesText) {
  NumericError e("ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT", NumericError::Kind::Data);
  e.setIncognita(12);
  try {
    engine::rilanciaNominando(e, "impalcato 4 (rotazione)");
  } catch (const NumericError& n) {
    EXPECT_STREQ("ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT - labile: impalcato 4 (rotazione)",
                 n.what());
    EXPECT_EQ("TriangK2", n.routine());
    EXPECT_EQ(6, n.numero());
  }
  const NumericError altro("ERRORE 3 in InversaMat - matrice singolare", NumericError::Kind::Data);
  try {
    engine::rilanciaNominando(altro, "impalcato 4 (rotazione)");
  } catch (const NumericError& n) {
    EXPECT_STREQ("ERRORE 3 in InversaMat - matrice singolare", n.what());
  }
}

// A portal of four nodes: feet 1 and 4 fixed, 2 and 3 on floor link 1
// (unknown 1), node 2's rotation unknown 2, node 3's vertical motion 3.
TEST(IncogniteTelaio, AGenericFramesUnknownByItsLinkAndNode) {
  elements::ModelloTelaio m;
  m.NumNodi = 4;
  m.NumGdlT = 2;
  m.TabellaGdl = numeric::IntTable::matrix(4, 3);
  m.TabellaGdl(2, 1) = m.TabellaGdl(3, 1) = 1;
  m.TabellaGdl(2, 3) = 3;
  m.TabellaGdl(3, 2) = 4;
  const struct {
    int gdl;
    const char* nome;
  } casi[] = {{1, "traverso 1, nodo 2 (spostamento orizzontale)"},
              {2, "traverso 2"},  // a link of fixed nodes alone
              {3, "nodo 2 (rotazione)"},
              {4, "nodo 3 (spostamento verticale)"},
              {5, ""}};
  for (const auto& c : casi) EXPECT_EQ(c.nome, engine::nomeIncognitaTelaioPiano(m, c.gdl)) << c.gdl;
}

}  // namespace
