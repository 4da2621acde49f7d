/*
 * Hands each number form to its base formatter. Only the plain form is built here, with to_chars.
 */
#include "engine/shell/FormeNumeri.h"

#include <array>
#include <charconv>

#include "base/CifreNumero.h"
#include "base/FormatoNumeri.h"

namespace engine {

std::string formaGenerale(double x) { return base::CifreNumero(x, ','); }

std::string formaConSegno(double x) { return base::TestoConSegno(x); }

std::string formaStampa(double x) { return base::FormatoLibero(x); }

std::string formaPiana(long long n) {
  std::array<char, 24> buf{};
  // 24 chars hold a 64-bit value's digits and sign, e.g. -9223372036854775808 takes 20.
  auto [fine, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  return std::string(buf.data(), fine);
}

}  // namespace engine
