#pragma once

#include <cstddef>

namespace base {

// Room TestoBreve needs at its start: the longest text (24 characters) and the
// whole pieces of digits it copies past the text's end.
inline constexpr std::size_t kSpazioTestoBreve = 48;

// The shortest text that reads back to x, character for character what
// std::to_chars(p, q, x) writes: the fewest digits that read back to x, of
// those the nearest to x (a tie to an even last digit), in fixed form or in
// exponent form ("1.5e-07", two exponent digits at least), whichever is
// shorter, fixed on a tie. Writes at p, which has room for kSpazioTestoBreve
// characters, and returns the text's end.
char* TestoBreve(char* p, double x);

}  // namespace base
