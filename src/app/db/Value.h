#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace db {

// One stored value: NULL, INTEGER, REAL or TEXT (UTF-8).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// A stored number as a double, whatever SQLite holds: INTEGER, a finite REAL,
// or a text that reads as a number with ',' or '.' as decimal separator,
// blanks around it ("3,5", " 12.5"; a file written by another program may put
// a text in a number column). None for NULL, any other text and NaN or
// infinity: the value is missing.
std::optional<double> asDouble(const Value& v);

// A stored whole number in the same way: INTEGER, a REAL or a text of a whole
// value ("3", "3,0", 3.0); none for anything else.
std::optional<std::int64_t> asInteger(const Value& v);

// The whole number a double holds exactly: none for a fraction, NaN, infinity
// or a magnitude beyond 2^53, where a double no longer tells whole numbers apart.
std::optional<std::int64_t> exactWhole(double x);

}  // namespace db
