#pragma once

#include "engine/numeric/EngineMatrix.h"

namespace numeric {

// Shape of an engine matrix: lower bounds are always 0 here; a vector reports
// two dimensions' worth of bounds with upper bound 2 = 1.
void DimensioniMat(const EngineMatrix& A, int& numDimensioni, int& limInf1, int& limInf2,
                   int& limSup1, int& limSup2);

template <class T>
void Scambia(T& x, T& y) {
  T copia = x;
  x = y;
  y = copia;
}

// Largest element of V scanned from element 0 with a strict greater-than, so
// the first of equal largest elements wins.
double MassimoVettore(const EngineMatrix& V);

}  // namespace numeric
