/*
 * Checked 1-based dense storage for doubles and ints. Each factory sizes a flat array with a spare
 * row and column for index 0. The call operators check the shape kind and the bounds before
 * indexing row-major, and the const overloads reuse those checks. A bad index throws
 * std::out_of_range; a negative size throws std::invalid_argument.
 */
#include "numeric/EngineMatrix.h"

#include <stdexcept>
#include <string>

namespace numeric {

namespace {

[[noreturn]] void fuoriLimiti(const char* what, int i, int j) {
  // The message names the failure and the indices, as "EngineMatrix: index out of range (5, 0)".
  throw std::out_of_range(std::string("EngineMatrix: ") + what + " (" + std::to_string(i) + ", " +
                          std::to_string(j) + ")");
}

void checkSize(int rows, int cols) {
  if (rows < 0 || cols < 0) throw std::invalid_argument("EngineMatrix: negative size");
}

}  // namespace

EngineMatrix EngineMatrix::vector(int n) {
  checkSize(n, 0);
  EngineMatrix m;
  m.vector_ = true;
  m.rows_ = n;
  m.cols_ = 0;
  // Holds n + 1 slots, element 0 plus 1..n; vector(0) keeps one slot, like the default object.
  m.data_.assign(static_cast<std::size_t>(n) + 1, 0.0);
  return m;
}

EngineMatrix EngineMatrix::matrix(int rows, int cols) {
  checkSize(rows, cols);
  EngineMatrix m;
  m.vector_ = false;
  m.rows_ = rows;
  m.cols_ = cols;
  // One spare row and column: matrix(2, 3) holds 3 x 4 = 12 doubles.
  m.data_.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(cols) + 1), 0.0);
  return m;
}

double& EngineMatrix::operator()(int i) {
  if (!vector_) fuoriLimiti("vector access to a matrix", i, 0);
  if (i < 0 || i > rows_) fuoriLimiti("index out of range", i, 0);
  return data_[static_cast<std::size_t>(i)];
}

// Shares the checks of the non-const overload and returns the element by value.
double EngineMatrix::operator()(int i) const { return const_cast<EngineMatrix&>(*this)(i); }

double& EngineMatrix::operator()(int i, int j) {
  if (vector_) fuoriLimiti("matrix access to a vector", i, j);
  if (i < 0 || i > rows_ || j < 0 || j > cols_) fuoriLimiti("index out of range", i, j);
  // Row-major with stride cols + 1: in matrix(2, 3), element (2, 3) sits at 2 * 4 + 3 = 11, the
  // last slot.
  return data_[static_cast<std::size_t>(i) * stride() + static_cast<std::size_t>(j)];
}

double EngineMatrix::operator()(int i, int j) const { return const_cast<EngineMatrix&>(*this)(i, j); }

// The size, index 0 included, is kept; only the values change.
void EngineMatrix::fill(double value) { data_.assign(data_.size(), value); }

// Same layout, factories and checks as EngineMatrix, over int.
IntTable IntTable::vector(int n) {
  checkSize(n, 0);
  IntTable t;
  t.vector_ = true;
  t.rows_ = n;
  t.cols_ = 0;
  t.data_.assign(static_cast<std::size_t>(n) + 1, 0);
  return t;
}

IntTable IntTable::matrix(int rows, int cols) {
  checkSize(rows, cols);
  IntTable t;
  t.vector_ = false;
  t.rows_ = rows;
  t.cols_ = cols;
  t.data_.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(cols) + 1), 0);
  return t;
}

int& IntTable::operator()(int i) {
  if (!vector_) fuoriLimiti("vector access to a table", i, 0);
  if (i < 0 || i > rows_) fuoriLimiti("index out of range", i, 0);
  return data_[static_cast<std::size_t>(i)];
}

int IntTable::operator()(int i) const { return const_cast<IntTable&>(*this)(i); }

int& IntTable::operator()(int i, int j) {
  if (vector_) fuoriLimiti("table access to a vector", i, j);
  if (i < 0 || i > rows_ || j < 0 || j > cols_) fuoriLimiti("index out of range", i, j);
  return data_[static_cast<std::size_t>(i) * stride() + static_cast<std::size_t>(j)];
}

int IntTable::operator()(int i, int j) const { return const_cast<IntTable&>(*this)(i, j); }

void IntTable::fill(int value) { data_.assign(data_.size(), value); }

}  // namespace numeric
