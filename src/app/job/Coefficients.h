#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace job {

// The five seismic coefficients of the floor editor (S, R, E, B, I). They
// belong to the job and are stored with it (CoefficientiStruttura): opening
// a job gives its own, and a job without stored ones has 6, 1, 1, 1, 1. A
// coefficient whose box was emptied is missing (none): the pre-check lists it.
enum class Coefficient { S, R, E, B, I };

// The letter that names a coefficient: its box's label, its field, the pre-check's "S omesso".
const char* letterOf(Coefficient c);

struct Coefficients {
  std::array<std::optional<double>, 5> values{6.0, 1.0, 1.0, 1.0, 1.0};

  std::optional<double>& operator[](Coefficient c) { return values[std::size_t(c)]; }
  const std::optional<double>& operator[](Coefficient c) const { return values[std::size_t(c)]; }
  bool operator==(const Coefficients&) const = default;

  // The five numbers; none when one is missing.
  std::optional<std::array<double, 5>> numbers() const;
};

}  // namespace job
