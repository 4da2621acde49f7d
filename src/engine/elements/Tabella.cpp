/*
 * Builds resized copies of the engine's double and integer tables by copying the overlap of the
 * old and new shapes into a fresh table whose other elements are zero.
 */
#include "engine/elements/Tabella.h"

#include <algorithm>

namespace elements {

using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

template <class Tab>
Tab copiaRidimensionata(const Tab& a, int righe, int colonne) {
  Tab b = a.isVector() ? Tab::vector(righe) : Tab::matrix(righe, colonne);
  const int r = std::min(a.rows(), righe);
  if (a.isVector()) {
    for (int i = 1; i <= r; ++i) b(i) = a(i);
  } else {
    const int c = std::min(a.cols(), colonne);
    for (int i = 1; i <= r; ++i)
      for (int j = 1; j <= c; ++j) b(i, j) = a(i, j);
  }
  return b;
}

}  // namespace

EngineMatrix ridimensionata(const EngineMatrix& a, int righe, int colonne) {
  // A vector passes 0 columns, which the vector branch ignores; for a 3 x 4 matrix with righe 5
  // and colonne 0, the result is 5 x 4 with rows 1..3 copied.
  return copiaRidimensionata(a, righe, a.isVector() ? 0 : (colonne > 0 ? colonne : a.cols()));
}

IntTable ridimensionata(const IntTable& a, int righe, int colonne) {
  return copiaRidimensionata(a, righe, a.isVector() ? 0 : (colonne > 0 ? colonne : a.cols()));
}

}  // namespace elements
