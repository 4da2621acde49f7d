#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/numeric/EngineMatrix.h"

namespace testsupport {

// Engine matrices written as literals: vettore({1, 2}) is a vector of 2,
// matrice({{1, 2}, {3, 4}}) a 2 x 2 matrix (element 1 is the first value).
inline numeric::EngineMatrix vettore(std::initializer_list<double> valori) {
  numeric::EngineMatrix v = numeric::EngineMatrix::vector(static_cast<int>(valori.size()));
  int i = 0;
  for (double x : valori) v(++i) = x;
  return v;
}

inline numeric::EngineMatrix matrice(std::initializer_list<std::initializer_list<double>> righe) {
  const int r = static_cast<int>(righe.size());
  const int c = r == 0 ? 0 : static_cast<int>(righe.begin()->size());
  numeric::EngineMatrix m = numeric::EngineMatrix::matrix(r, c);
  int i = 0;
  for (const auto& riga : righe) {
    ++i;
    int j = 0;
    for (double x : riga) m(i, ++j) = x;  // a row longer than the first throws
  }
  return m;
}

// Same shape and the same bits in every element, index 0 included: unlike ==,
// tells -0 from 0 and a NaN from another.
inline bool stessiBit(const numeric::EngineMatrix& a, const numeric::EngineMatrix& b) {
  if (a.isVector() != b.isVector() || a.rows() != b.rows() || a.cols() != b.cols()) return false;
  const std::size_t elementi = a.isVector() ? static_cast<std::size_t>(a.rows()) + 1
                                            : (static_cast<std::size_t>(a.rows()) + 1) * (a.cols() + 1);
  return std::memcmp(a.data(), b.data(), elementi * sizeof(double)) == 0;
}

}  // namespace testsupport
