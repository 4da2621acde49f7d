#pragma once

#include <charconv>

namespace base {

// What std::from_chars(p, f, x) gives for a double (the same value, end and
// error), faster: a normal number comes from fast_float's reading, which like
// the library's gives the double nearest to the text; anything else (an
// error, a zero, a subnormal, inf, nan, a value out of range) is read by the
// library.
std::from_chars_result LeggiNumero(const char* p, const char* f, double& x);

}  // namespace base
