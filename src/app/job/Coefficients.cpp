#include "app/job/Coefficients.h"

#include "app/db/NumberText.h"

namespace job {

std::array<std::optional<double>, 5> Coefficients::values() const {
  std::array<std::optional<double>, 5> v;
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = db::parseLocale(texts[i]);
  return v;
}

std::optional<std::array<double, 5>> Coefficients::numbers() const {
  std::array<double, 5> n{};
  const auto v = values();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i]) return std::nullopt;
    n[i] = *v[i];
  }
  return n;
}

}  // namespace job
