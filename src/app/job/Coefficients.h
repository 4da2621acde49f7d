#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace job {

// The five seismic coefficients of the floor editor (S, R, E, B, I), kept as
// typed (any text) for the open job: opening a job sets them to 6, 1, 1, 1, 1,
// and they stay as typed until a job is opened again; nothing stores them.
enum class Coefficient { S, R, E, B, I };

struct Coefficients {
  std::array<std::string, 5> texts{"6", "1", "1", "1", "1"};

  std::string& operator[](Coefficient c) { return texts[std::size_t(c)]; }
  const std::string& operator[](Coefficient c) const { return texts[std::size_t(c)]; }

  // Each text read as the boxes take it ("6,5" is 6.5); none where it is not a number.
  std::array<std::optional<double>, 5> values() const;
  // The five numbers; none when one is not a number.
  std::optional<std::array<double, 5>> numbers() const;
};

}  // namespace job
