/*
 * Swaps two values of any copyable type through a temporary copy.
 */
#pragma once

#include "engine/numeric/EngineMatrix.h"

namespace numeric {

template <class T>
void Scambia(T& x, T& y) {
  T copia = x;
  x = y;
  y = copia;
}

}  // namespace numeric
