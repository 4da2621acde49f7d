#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace db {

// One stored value: NULL, INTEGER, REAL or TEXT (UTF-8).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace db
