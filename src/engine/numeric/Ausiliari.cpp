/*
 * Shape and scanning helpers for engine tables: the bounds of a table as two-dimensional limits,
 * and the largest element of a vector.
 */
#include "engine/numeric/Ausiliari.h"

namespace numeric {

void DimensioniMat(const EngineMatrix& A, int& numDimensioni, int& limInf1, int& limInf2,
                   int& limSup1, int& limSup2) {
  limInf1 = 0;
  limSup1 = A.rows();
  // A vector reports a single column, bounds 0..1.
  if (A.isVector()) {
    numDimensioni = 1;
    limInf2 = 0;
    limSup2 = 1;
  } else {
    numDimensioni = 2;
    limInf2 = 0;
    limSup2 = A.cols();
  }
}

double MassimoVettore(const EngineMatrix& V) {
  double massimo = V(0);
  for (int i = 1; i <= V.size(); ++i) {
    if (V(i) > massimo) massimo = V(i);
  }
  return massimo;
}

}  // namespace numeric
