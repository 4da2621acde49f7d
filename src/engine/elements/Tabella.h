#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/numeric/EngineMatrix.h"

namespace elements {

// 1-based table of values of any type (texts, records) with index 0 present
// and unused, the companion of EngineMatrix and IntTable for what is not a
// number. Access is checked: an index outside 0..size() throws.
template <class T>
class Tabella {
 public:
  Tabella() = default;

  int size() const { return static_cast<int>(valori_.size()) - 1; }

  T& operator()(int i) { return valori_.at(indice(i)); }
  const T& operator()(int i) const { return valori_.at(indice(i)); }

  // New size n; elements 1..min(old, n) keep their values, new ones are T{}.
  void ridimensiona(int n) {
    if (n < 0) throw std::invalid_argument("Tabella: negative size");
    valori_.resize(static_cast<std::size_t>(n) + 1);
  }

  friend bool operator==(const Tabella&, const Tabella&) = default;

 private:
  static std::size_t indice(int i) {
    if (i < 0) throw std::out_of_range("Tabella: index out of range (" + std::to_string(i) + ")");
    return static_cast<std::size_t>(i);
  }

  std::vector<T> valori_ = std::vector<T>(1);
};

// Resizes an engine table keeping the overlapping elements (the rest zero):
// the model grows its tables as its records are read. A vector stays a
// vector; colonne 0 keeps a matrix's number of columns.
numeric::EngineMatrix ridimensionata(const numeric::EngineMatrix& a, int righe, int colonne = 0);
numeric::IntTable ridimensionata(const numeric::IntTable& a, int righe, int colonne = 0);

}  // namespace elements
