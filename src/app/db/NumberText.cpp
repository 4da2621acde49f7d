#include "app/db/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/CifreNumero.h"
#include "base/TestoMostrabile.h"

namespace db {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
  return s;
}

std::size_t digitRun(std::string_view s, std::size_t i) {
  std::size_t j = i;
  while (j < s.size() && isDigit(s[j])) ++j;
  return j - i;
}

// The sign, digits, decimal separator and exponent of a number at the start
// of `s`, in the point form std::from_chars reads ("-,5E3" -> "-0.5e3" for
// the comma): the one scan of both readers, each with its own separator and
// exponent letters. An exponent letter not followed by digits is no part of
// the number (`end` stops before it).
struct NumberScan {
  std::string pointForm;
  std::size_t end = 0;  // past the last character read
  std::size_t intDigits = 0, fracDigits = 0;
  bool bareExponent = false;  // an exponent letter with no digits after it
  bool hasDigits() const { return intDigits > 0 || fracDigits > 0; }
};

NumberScan scanNumber(std::string_view s, char separator, std::string_view exponentLetters) {
  NumberScan n;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') n.pointForm += '-';
    ++i;
  }
  n.intDigits = digitRun(s, i);
  n.pointForm.append(s.substr(i, n.intDigits));
  i += n.intDigits;
  if (i < s.size() && s[i] == separator) {
    ++i;
    n.fracDigits = digitRun(s, i);
    if (n.intDigits == 0) n.pointForm += '0';
    n.pointForm += '.';
    n.pointForm.append(s.substr(i, n.fracDigits));
    i += n.fracDigits;
  }
  if (n.hasDigits() && i < s.size() && exponentLetters.find(s[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      if (s[j] == '-') exponent += '-';
      ++j;
    }
    const std::size_t expDigits = digitRun(s, j);
    if (expDigits > 0) {
      n.pointForm += exponent;
      n.pointForm.append(s.substr(j, expDigits));
      i = j + expDigits;
    } else {
      n.bareExponent = true;
    }
  }
  n.end = i;
  return n;
}

// Plain-C-locale conversion of a text already in "[-]digits.digitsE[-]digits" form.
std::optional<double> toDouble(const std::string& pointForm) {
  double x = 0;
  auto [end, ec] = std::from_chars(pointForm.data(), pointForm.data() + pointForm.size(), x);
  if (ec != std::errc() || end != pointForm.data() + pointForm.size()) return std::nullopt;
  return x;
}

// |x| rounded half away from zero to `decimals` places, as the digits of
// round(|x| * 10^decimals). The value is first taken to 15 significant digits,
// so 2.675 rounds as the 2,675 the user sees.
std::string roundedDigits(double x, int decimals) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                 std::chars_format::scientific, 14);
  std::string_view s(buf.data(), std::size_t(end - buf.data()));
  std::string digits;
  digits += s[0];
  digits += s.substr(2, 14);
  int exponent = std::atoi(std::string(s.substr(s.find('e') + 1)).c_str());
  int shift = exponent - 14 + decimals;  // value * 10^decimals = digits * 10^shift
  if (shift >= 0) return digits + std::string(std::size_t(shift), '0');
  std::size_t cut = std::size_t(-shift);
  if (cut > digits.size()) return "0";
  bool roundUp = digits[digits.size() - cut] >= '5';
  std::string kept = digits.substr(0, digits.size() - cut);
  if (roundUp) {
    int k = int(kept.size()) - 1;
    while (k >= 0 && kept[std::size_t(k)] == '9') kept[std::size_t(k--)] = '0';
    if (k < 0) kept.insert(kept.begin(), '1');
    else ++kept[std::size_t(k)];
  }
  std::size_t first = kept.find_first_not_of('0');
  return first == std::string::npos ? "0" : kept.substr(first);
}

}  // namespace

std::string boxText(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return base::CifreNumero(*d, ',');
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

bool isBlank(std::string_view text) { return trimBlanks(text).empty(); }

std::optional<double> parseLocale(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  const NumberScan n = scanNumber(s, ',', "Ee");
  // "3," reads 3; a lone ",", "1E" and anything after the number do not read.
  if (!n.hasDigits() || n.bareExponent || n.end != s.size()) return std::nullopt;
  return toDouble(n.pointForm);
}

std::optional<double> parseTyped(std::string_view text) {
  std::optional<double> x = parseLocale(text);
  if (!x) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos ||
        text.find(',') != std::string_view::npos || digitRun(text, point + 1) == 3) {
      return std::nullopt;
    }
    std::string comma(text);
    comma[point] = ',';
    x = parseLocale(comma);
  }
  // SQLite keeps no sign of a zero: "-0" is stored, and shown again, as 0.
  if (x && *x == 0) x = 0.0;
  return x;
}

namespace {

// The text with its points taken as thousands separators: every group after
// a point of exactly three digits, the first of one to three ("1.250,5" ->
// "1250,5", "-12.000.000" -> "-12000000"); none when the points cannot group.
std::optional<double> asThousands(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  if (s.find('.') == std::string_view::npos) return std::nullopt;
  const std::size_t sign = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  const std::string_view whole = s.substr(0, s.find_first_of(",eE"));
  std::size_t i = sign;
  const std::size_t first = digitRun(whole, i);
  if (first == 0 || first > 3) return std::nullopt;
  i += first;
  while (i < whole.size()) {
    if (whole[i] != '.' || digitRun(whole, i + 1) != 3) return std::nullopt;
    i += 4;
  }
  std::string ungrouped(s);
  std::erase(ungrouped, '.');
  return parseLocale(ungrouped);
}

// The text with its one point taken as the decimal comma (and no comma beside it).
std::optional<double> asDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos ||
      text.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string comma(text);
  comma[point] = ',';
  return parseLocale(comma);
}

}  // namespace

std::string notANumber(std::string_view text) {
  std::string why = "\"" + base::testoCitato(text) + "\" non è un numero";
  const std::optional<double> thousands = asThousands(text);
  const std::optional<double> decimal = asDecimal(text);
  if (thousands) why += ": scrivere " + boxText(*thousands) + " se sono migliaia";
  if (decimal) why += std::string(thousands ? ", " : ": scrivere ") + boxText(*decimal) + " se è un decimale";
  return why;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
  std::string_view s = trimBlanks(text);
  std::string_view digits = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? s.substr(1) : s;
  if (!digits.empty() && digitRun(digits, 0) == digits.size()) {
    // Plain digits: exact, beyond the 53 bits a double holds.
    std::int64_t n = 0;
    std::string signedDigits = (s[0] == '-' ? "-" : "") + std::string(digits);
    auto [end, ec] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), n);
    if (ec != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return n;
  }
  const std::optional<double> x = parseTyped(s);
  return x ? exactWhole(*x) : std::nullopt;
}

double valPointOnly(std::string_view text) {
  // Blanks anywhere are no part of the reading: "1 000" is 1000.
  std::string s;
  for (char c : text) {
    if (!isBlankChar(c) && c != '\n') s += c;
  }
  if (s.size() >= 2 && s[0] == '&') {
    const char base = s[1];
    const int radix = (base == 'H' || base == 'h') ? 16 : (base == 'O' || base == 'o') ? 8 : 0;
    if (radix == 0) return 0;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), n, radix);
    if (ec == std::errc::result_out_of_range) return 0;
    return double(n);
  }
  // Its leading number only: "2.5x" is 2.5, "1E" is 1, and no number is 0.
  NumberScan n = scanNumber(s, '.', "EeDd");
  if (!n.hasDigits()) return 0;
  if (n.pointForm.back() == '.') n.pointForm.pop_back();
  return toDouble(n.pointForm).value_or(0);
}

std::string formatMask(double x, std::string_view mask) {
  if (!std::isfinite(x)) return base::CifreNumero(x, ',');
  const std::size_t point = mask.find('.');
  const bool hasPoint = point != std::string_view::npos;
  std::string_view intMask = mask.substr(0, point);
  std::string_view decMask = hasPoint ? mask.substr(point + 1) : std::string_view{};

  int minInt = 0;
  for (char c : intMask) minInt += c == '0';
  int maxDec = 0, minDec = 0;
  for (char c : decMask) {
    if (c == '0' || c == '#') ++maxDec;
    if (c == '0') minDec = maxDec;
  }

  std::string digits = roundedDigits(x, maxDec);
  const bool isZero = digits == "0";
  if (digits.size() <= std::size_t(maxDec)) digits.insert(0, std::size_t(maxDec) + 1 - digits.size(), '0');
  std::string intPart = digits.substr(0, digits.size() - std::size_t(maxDec));
  std::string decPart = digits.substr(digits.size() - std::size_t(maxDec));

  while (decPart.size() > std::size_t(minDec) && decPart.back() == '0') decPart.pop_back();
  intPart.erase(0, intPart.find_first_not_of('0'));
  if (intPart.size() < std::size_t(minInt)) intPart.insert(0, std::size_t(minInt) - intPart.size(), '0');

  std::string out = (x < 0 && !isZero) ? "-" : "";
  out += intPart;
  if (hasPoint) out += ',' + decPart;
  return out;
}

std::string pointForm(double x) {
  std::string s = base::CifreNumero(x, '.');
  const std::size_t zero = s.front() == '-' ? 1 : 0;
  if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  return s;
}

std::string strForm(double x) {
  std::string s = pointForm(x);
  return s.front() == '-' ? s : " " + s;
}

std::string printFieldText(std::optional<double> v) { return v ? strForm(*v) + " " : std::string(); }

std::string formatReportMask(std::optional<double> v, std::string_view mask) {
  const std::size_t first = mask.find('#');
  if (first == std::string_view::npos) return std::string(mask);
  const std::size_t last = mask.rfind('#');
  const std::string_view field = mask.substr(first, last - first + 1);
  std::string text;
  if (v && std::isfinite(*v)) {
    const std::size_t point = field.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : field.size() - point - 1;
    std::string digits = roundedDigits(*v, int(decimals));
    const bool isZero = digits == "0";
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    text = (*v < 0 && !isZero) ? "-" : "";
    text += digits.substr(0, digits.size() - decimals);
    if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
  } else if (v) {
    text = base::CifreNumero(*v, '.');
  }
  std::string out(mask.substr(0, first));
  if (text.size() < field.size()) out.append(field.size() - text.size(), ' ');
  out += text;
  out += mask.substr(last + 1);
  return out;
}

}  // namespace db
