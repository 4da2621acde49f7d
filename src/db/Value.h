#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace db {

// One stored value: NULL, INTEGER, REAL or TEXT (UTF-8).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// A number as a double (INTEGER or REAL); none for NULL and text.
inline std::optional<double> asDouble(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
  return std::nullopt;
}

}  // namespace db
