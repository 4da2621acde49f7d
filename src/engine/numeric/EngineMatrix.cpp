/*
 * Out-of-line error paths of the engine tables: a bounds report that gives both indices, and a
 * check that refuses negative sizes.
 */
#include "engine/numeric/EngineMatrix.h"

namespace numeric::detail {

void fuoriLimiti(const char* what, int i, int j) {
  throw std::out_of_range(std::string("engine table: ") + what + " (" + std::to_string(i) + ", " +
                          std::to_string(j) + ")");
}

void verificaDimensioni(int rows, int cols) {
  if (rows < 0 || cols < 0) throw std::invalid_argument("engine table: negative size");
}

}  // namespace numeric::detail
