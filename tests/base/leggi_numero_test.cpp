// A number read from its text against the library's own std::from_chars: the
// same value bit for bit, the same end, the same error, for the texts the
// engine writes and for every odd form around them.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "base/LeggiNumero.h"

namespace {

// The count of texts read differently, the first few reported.
int confronta(const std::string& testo, int& segnalati) {
  const char* p = testo.data();
  const char* f = p + testo.size();
  double atteso = 1.5;  // an error leaves x as it was
  double ottenuto = 1.5;
  const auto a = std::from_chars(p, f, atteso);
  const auto o = base::LeggiNumero(p, f, ottenuto);
  if (a.ec == o.ec && a.ptr == o.ptr &&
      std::bit_cast<std::uint64_t>(atteso) == std::bit_cast<std::uint64_t>(ottenuto))
    return 0;
  if (segnalati++ < 10) ADD_FAILURE() << "'" << testo << "'";
  return 1;
}

TEST(LeggiNumero, OddFormsAsTheLibraryReadsThem) {
  int segnalati = 0;
  int diversi = 0;
  for (const char* testo :
       {"", "1", "-2.5", "1.", ".5", "-.5", ".", "-", "-x", "1e", "1e+", "1e-", "1E5", "1e5x", "1.e5", ".e5",
        "0x1p3", "+1", " 1", "1 ", "1,2", "1.2.3", "--1", "inf", "-inf", "infinity", "nan", "nan(123)", "0",
        "-0", "0.0", "-0.0e5", "00001.5", "1.5e0001", "1.5e99999", "1e-400", "1e400", "1.7976931348623159e308",
        "5e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "9007199254740993",
        "12345678901234567890123", "0.10000000000000000555111512312578270211815834045410156250000001",
        "3590135.2896981435", "-2.1070658335396494e-08"})
    diversi += confronta(testo, segnalati);
  EXPECT_EQ(diversi, 0);
}

// The shortest texts the engine writes, and texts of every precision in the
// fixed and exponent forms, of random doubles of every magnitude.
TEST(LeggiNumero, RandomTextsAsTheLibraryReadsThem) {
  std::mt19937_64 caso(20240607);
  int segnalati = 0;
  int diversi = 0;
  char buf[400];
  for (int i = 0; i < 300000; ++i) {
    double x = std::bit_cast<double>(caso());
    if (i % 2 == 1) x = std::ldexp(static_cast<double>(caso() >> 11), static_cast<int>(caso() % 200) - 120);
    if (!std::isfinite(x)) continue;
    const int precisione = static_cast<int>(caso() % 25);
    std::to_chars_result r;
    switch (i % 4) {
      case 0:
        r = std::to_chars(buf, buf + sizeof buf, x);
        break;
      case 1:
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precisione);
        break;
      case 2:
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, precisione);
        break;
      default:
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precisione);
        break;
    }
    if (r.ec == std::errc()) diversi += confronta(std::string(buf, r.ptr), segnalati);
  }
  EXPECT_EQ(diversi, 0);
}

}  // namespace
