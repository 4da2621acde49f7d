#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace numeric {

namespace detail {
[[noreturn]] void fuoriLimiti(const char* what, int i, int j);
void verificaDimensioni(int rows, int cols);
}  // namespace detail

// Dense array used from index 1. Index 0 (element 0, row 0, column 0) exists
// and is never touched by the library. A vector of n counts as an n x 1
// column wherever shapes are compared; the flag is kept explicitly because the
// mixed vector/matrix cases of the library choose their worker by it.
template <class T>
class TabellaMotore {
 public:
  TabellaMotore() = default;  // a vector of 0 elements

  static TabellaMotore vector(int n) {
    detail::verificaDimensioni(n, 0);
    TabellaMotore m;
    m.rows_ = n;
    m.data_ = std::vector<T>(static_cast<std::size_t>(n) + 1, T{});
    return m;
  }

  static TabellaMotore matrix(int rows, int cols) {
    detail::verificaDimensioni(rows, cols);
    TabellaMotore m;
    m.vector_ = false;
    m.rows_ = rows;
    m.cols_ = cols;
    m.data_ = std::vector<T>((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(cols) + 1), T{});
    return m;
  }

  bool isVector() const { return vector_; }
  // Upper bounds: r and c of the shape rules (a vector reports c = 1).
  int rows() const { return rows_; }
  int cols() const { return vector_ ? 1 : cols_; }
  // Number of used elements of a vector (same as rows()).
  int size() const { return rows_; }

  // Checked element access; an index outside 0..bound, or vector access to a
  // matrix (and the reverse), throws std::out_of_range.
  T& operator()(int i) { return data_[indice(i)]; }
  T operator()(int i) const { return data_[indice(i)]; }
  T& operator()(int i, int j) { return data_[indice(i, j)]; }
  T operator()(int i, int j) const { return data_[indice(i, j)]; }

  // Unchecked access for loops that have passed their own shape checks:
  // row(i)[j] is element (i, j) of a matrix; data()[i] element i of a vector.
  T* row(int i) { return data_.data() + static_cast<std::size_t>(i) * stride(); }
  const T* row(int i) const { return data_.data() + static_cast<std::size_t>(i) * stride(); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

  // Sets every element, index 0 included.
  void fill(T value) { std::fill(data_.begin(), data_.end(), value); }

  friend bool operator==(const TabellaMotore&, const TabellaMotore&) = default;

 private:
  std::size_t stride() const { return static_cast<std::size_t>(cols_) + 1; }

  std::size_t indice(int i) const {
    if (!vector_) detail::fuoriLimiti("vector access to a matrix", i, 0);
    if (i < 0 || i > rows_) detail::fuoriLimiti("index out of range", i, 0);
    return static_cast<std::size_t>(i);
  }

  std::size_t indice(int i, int j) const {
    if (vector_) detail::fuoriLimiti("matrix access to a vector", i, j);
    if (i < 0 || i > rows_ || j < 0 || j > cols_) detail::fuoriLimiti("index out of range", i, j);
    return static_cast<std::size_t>(i) * stride() + static_cast<std::size_t>(j);
  }

  bool vector_ = true;
  int rows_ = 0;
  int cols_ = 0;  // matrix columns (0 for a vector)
  std::vector<T> data_ = std::vector<T>(1, T{});
};

// The engine's tables of doubles and of integers (no 16-bit fields anywhere).
using EngineMatrix = TabellaMotore<double>;
using IntTable = TabellaMotore<int>;

}  // namespace numeric
