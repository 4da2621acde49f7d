/*
 * Gives each coefficient's letter by its position in the enum, and the five coefficients as plain
 * numbers only when none is missing.
 */
#include "app/job/Coefficients.h"

namespace job {

const char* letterOf(Coefficient c) {
  static const char* const kLetters[] = {"S", "R", "E", "B", "I"};
  // The table follows the enum's order S, R, E, B, I, so the cast picks the matching letter.
  return kLetters[std::size_t(c)];
}

std::optional<std::array<double, 5>> Coefficients::numbers() const {
  std::array<double, 5> n{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // One missing coefficient, such as an emptied R box, makes the whole result none instead of a
    // partly filled array.
    if (!values[i]) return std::nullopt;
    n[i] = *values[i];
  }
  return n;
}

}  // namespace job
