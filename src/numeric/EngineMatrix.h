#pragma once

#include <cstddef>
#include <vector>

namespace numeric {

// Dense array of doubles used from index 1. Index 0 (element 0, row 0, column 0)
// exists and is never touched by the library. A vector of n counts as an n x 1
// column wherever shapes are compared; the flag is kept explicitly because the
// mixed vector/matrix cases of the library choose their worker by it.
class EngineMatrix {
 public:
  EngineMatrix() = default;  // a vector of 0 elements

  static EngineMatrix vector(int n);
  static EngineMatrix matrix(int rows, int cols);

  bool isVector() const { return vector_; }
  // Upper bounds: r and c of the shape rules (a vector reports c = 1).
  int rows() const { return rows_; }
  int cols() const { return vector_ ? 1 : cols_; }
  // Number of used elements of a vector (same as rows()).
  int size() const { return rows_; }

  // Checked element access; an index outside 0..bound, or vector access to a
  // matrix (and the reverse), throws std::out_of_range.
  double& operator()(int i);
  double operator()(int i) const;
  double& operator()(int i, int j);
  double operator()(int i, int j) const;

  // Unchecked access for loops that have passed their own shape checks:
  // row(i)[j] is element (i, j) of a matrix; data()[i] element i of a vector.
  double* row(int i) { return data_.data() + static_cast<std::size_t>(i) * stride(); }
  const double* row(int i) const { return data_.data() + static_cast<std::size_t>(i) * stride(); }
  double* data() { return data_.data(); }
  const double* data() const { return data_.data(); }

  // Sets every element, index 0 included, to 0.
  void fill(double value);

  friend bool operator==(const EngineMatrix&, const EngineMatrix&) = default;

 private:
  std::size_t stride() const { return static_cast<std::size_t>(cols_) + 1; }

  bool vector_ = true;
  int rows_ = 0;
  int cols_ = 0;  // matrix columns (0 for a vector)
  std::vector<double> data_ = std::vector<double>(1, 0.0);
};

// 1-based table of integers with the same checked access (index 0 present).
class IntTable {
 public:
  IntTable() = default;
  static IntTable vector(int n);
  static IntTable matrix(int rows, int cols);

  bool isVector() const { return vector_; }
  int rows() const { return rows_; }
  int cols() const { return vector_ ? 1 : cols_; }
  int size() const { return rows_; }

  int& operator()(int i);
  int operator()(int i) const;
  int& operator()(int i, int j);
  int operator()(int i, int j) const;

  void fill(int value);

  friend bool operator==(const IntTable&, const IntTable&) = default;

 private:
  std::size_t stride() const { return static_cast<std::size_t>(cols_) + 1; }

  bool vector_ = true;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<int> data_ = std::vector<int>(1, 0);
};

}  // namespace numeric
