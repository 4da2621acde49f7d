/*
 * Tries fast_float first and keeps its value only when it is normal; otherwise std::from_chars
 * reads the same text into x.
 */
#include "base/LeggiNumero.h"

#include <cmath>
#include <system_error>

#include <fast_float/fast_float.h>

namespace base {

std::from_chars_result LeggiNumero(const char* p, const char* f, double& x) {
  double y = 0.0;
  const fast_float::from_chars_result r = fast_float::from_chars(p, f, y);
  if (r.ec == std::errc() && std::isnormal(y)) {
    x = y;
    return {r.ptr, r.ec};
  }
  return std::from_chars(p, f, x);
}

}  // namespace base
