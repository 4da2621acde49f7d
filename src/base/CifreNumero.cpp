/*
 * Prints a double with std::to_chars in general form at 15 significant digits, then rewrites '.'
 * and 'e'.
 */
#include "base/CifreNumero.h"

#include <array>
#include <charconv>

namespace base {

std::string CifreNumero(double x, char separatoreDecimale) {
  if (x == 0.0) x = 0.0;  // -0 prints as 0
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x,
                                 std::chars_format::general, 15);
  // On a failed conversion the string is empty.
  std::string s(buf.data(), ec == std::errc() ? end : buf.data());
  for (char& c : s) {
    if (c == '.') c = separatoreDecimale;
    else if (c == 'e') c = 'E';
  }
  return s;
}

}  // namespace base
