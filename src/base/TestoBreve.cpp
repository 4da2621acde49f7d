#include "base/TestoBreve.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <dragonbox/dragonbox.h>

namespace base {

namespace {

// The 8 digits of v < 10^8, zeros in front, as the 8 bytes of a word, the
// first digit lowest (the text's order in memory): every pair and every digit
// of the four groups at once, by multiplications that stand for divisions by
// 100 and by 10 in each group.
std::uint64_t ottoCifre(std::uint32_t v) {
  const std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  const std::uint64_t centinaia = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t y = ((x - 100 * centinaia) << 16) | centinaia;
  const std::uint64_t decine = ((y * 103) >> 10) & 0x000F000F000F000FULL;
  return (((y - 10 * decine) << 8) | decine) | 0x3030303030303030ULL;
}

void scrivi(char* p, std::uint64_t parola) { std::memcpy(p, &parola, sizeof parola); }

// A double's shortest digits are 17 at most.
constexpr int kCifre = 17;

constexpr auto kPotenze = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The number of digits of v > 0: the bit width times log10(2) is the count
// or one less.
int numeroCifre(std::uint64_t v) {
  const int stima = (std::bit_width(v) * 1233) >> 12;
  return stima + (v >= kPotenze[stima] ? 1 : 0);
}

}  // namespace

// The digits come from Dragonbox, whose default rules are those of
// std::to_chars: the interval that reads back to x under round-to-nearest-
// even, the fewest digits in it, the nearest of those, a tie to even. The
// layout follows the standard's choice between the fixed and the exponent
// form. The digits are made in registers and stored in whole words, up to
// 24 bytes past the text's end (the room asked of the caller): stores of a
// few bytes read back at once would stall.
char* TestoBreve(char* p, double x) {
  // Zero, inf and NaN; and magnitudes from 2^53, whose fixed form (which
  // std::to_chars may choose up to 10^22) is left to the library.
  if (!(x != 0 && std::fabs(x) < 0x1p53)) return std::to_chars(p, p + kSpazioTestoBreve, x).ptr;

  const auto d = jkj::dragonbox::to_decimal(x, jkj::dragonbox::policy::trailing_zero::remove);
  const int n = numeroCifre(d.significand);
  const int e = d.exponent;  // |x| = significand * 10^e
  const int k = n + e;       // |x| = 0.(digits) * 10^k
  // The fixed form is the shorter or as short: for an integer, up to 4
  // zeros after one digit and 5 after more; with the point among the digits,
  // always; before them, up to 2 zeros after it for one digit and 3 for more.
  const int piuDiUna = n > 1 ? 1 : 0;
  const bool fissa = e >= 0 ? e <= 4 + piuDiUna : k >= -2 - piuDiUna;

  // The digits left-aligned in 17 places ('0' after the n-th): the first
  // one, then the other 16 as two words.
  const std::uint64_t allineato = d.significand * kPotenze[kCifre - n];
  const auto prima = static_cast<char>('0' + allineato / kPotenze[16]);
  const std::uint64_t resto = allineato % kPotenze[16];
  const std::uint64_t alte = ottoCifre(static_cast<std::uint32_t>(resto / kPotenze[8]));
  const std::uint64_t basse = ottoCifre(static_cast<std::uint32_t>(resto % kPotenze[8]));
  // The 17 digits at q.
  const auto cifre = [&](char* q) {
    q[0] = prima;
    scrivi(q + 1, alte);
    scrivi(q + 9, basse);
  };

  // The sign always written and kept only for a negative value.
  *p = '-';
  p += d.is_negative ? 1 : 0;
  if (fissa) {
    if (e >= 0) {
      // An integer: the digits, then its zeros.
      cifre(p);
      scrivi(p + kCifre, 0x3030303030303030ULL);
      return p + n + e;
    }
    if (k > 0) {
      // The point after the k-th digit: the digits from the k-th on are the
      // words shifted by k - 1 bytes.
      cifre(p);
      p[k] = '.';
      const unsigned __int128 coda = ((static_cast<unsigned __int128>(basse) << 64) | alte) >> (8 * (k - 1));
      scrivi(p + k + 1, static_cast<std::uint64_t>(coda));
      scrivi(p + k + 9, static_cast<std::uint64_t>(coda >> 64));
      return p + n + 1;
    }
    // "0." and the zeros before the digits.
    scrivi(p, 0x303030303030'2e30ULL);
    p += 2 - k;
    cifre(p);
    return p + n;
  }

  // The exponent form: the point only after more than one digit, and at
  // least two exponent digits.
  p[0] = prima;
  p[1] = '.';
  scrivi(p + 2, alte);
  scrivi(p + 10, basse);
  p += n + piuDiUna;
  const int esponente = k - 1;
  p[0] = 'e';
  p[1] = esponente < 0 ? '-' : '+';
  auto a = static_cast<std::uint32_t>(esponente < 0 ? -esponente : esponente);
  if (a >= 100) {
    p[2] = static_cast<char>('0' + a / 100);
    a %= 100;
    ++p;
  }
  p[2] = static_cast<char>('0' + a / 10);
  p[3] = static_cast<char>('0' + a % 10);
  return p + 4;
}

}  // namespace base
