/*
 * Reads stored values as numbers, whatever type SQLite holds. asDouble and asInteger pass text
 * through commaForm, so a '.' reads as the decimal comma before parseLocale or parseWhole sees it.
 * exactWhole keeps REALs only where a double still tells whole numbers apart.
 */
#include "app/db/Value.h"

#include <algorithm>
#include <cmath>

#include "app/db/NumberText.h"

namespace db {

namespace {

// The text with a lone '.' read as the decimal comma; both in one text
// (a grouping) read as nothing.
std::optional<std::string> commaForm(std::string text) {
  const bool point = text.find('.') != std::string::npos;
  // A text such as "1.234,5" holds both marks, so it reads as no number at all rather than
  // guessing which one groups digits.
  if (point && text.find(',') != std::string::npos) return std::nullopt;
  // For example, "12.5" becomes "12,5", while "12,5" passes unchanged.
  if (point) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

}  // namespace

std::optional<double> asDouble(const Value& v) {
  std::optional<double> x;
  if (const auto* d = std::get_if<double>(&v)) x = *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) x = double(*i);
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (const auto text = commaForm(*s)) x = parseLocale(*text);
  }
  // A REAL or parsed text that is NaN or infinite counts as a missing value.
  if (x && !std::isfinite(*x)) return std::nullopt;
  return x;
}

std::optional<std::int64_t> asInteger(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* s = std::get_if<std::string>(&v)) {
    const auto text = commaForm(*s);
    return text ? parseWhole(*text) : std::nullopt;
  }
  // For example, 3.0 gives 3, while 3.5 gives none.
  if (const auto* d = std::get_if<double>(&v)) return exactWhole(*d);
  return std::nullopt;
}

std::optional<std::int64_t> exactWhole(double x) {
  constexpr double kExactLimit = 9007199254740992.0;  // 2^53
  if (std::trunc(x) != x || std::fabs(x) > kExactLimit) return std::nullopt;  // NaN fails the first test
  return static_cast<std::int64_t>(x);
}

}  // namespace db
