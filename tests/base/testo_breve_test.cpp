// The shortest text of a number against the library's own std::to_chars, byte
// for byte: chosen values where the layout changes, then large samples of
// every kind of double.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "base/TestoBreve.h"

namespace {

std::string libreria(double x) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

std::string breve(double x) {
  char buf[base::kSpazioTestoBreve];
  return std::string(buf, base::TestoBreve(buf, x));
}

// Both signs of x; the count of texts that differ, the first few reported.
int confronta(double x, int& segnalati) {
  int diversi = 0;
  for (const double v : {x, -x}) {
    const std::string attesa = libreria(v);
    const std::string ottenuta = breve(v);
    if (attesa != ottenuta) {
      ++diversi;
      if (segnalati++ < 10) ADD_FAILURE() << "bits " << std::bit_cast<std::uint64_t>(v) << ": " << ottenuta
                                          << " instead of " << attesa;
    }
  }
  return diversi;
}

TEST(TestoBreve, LayoutsAndTheirBoundaries) {
  const struct {
    double x;
    const char* testo;
  } casi[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.001, "0.001"},         // fixed and exponent of one length: fixed
      {0.0001, "1e-04"},
      {0.00012, "0.00012"},
      {1.5e-7, "1.5e-07"},
      {123456.0, "123456"},
      {1200000.0, "1200000"},   // a tie again
      {12000000.0, "1.2e+07"},
      {1e15, "1e+15"},
      {123456789012345.0, "123456789012345"},
      {3590135.2896981435, "3590135.2896981435"},
      {-2.1070658335396494e-08, "-2.1070658335396494e-08"},
      {0.01188426373526359, "0.01188426373526359"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {5e-324, "5e-324"},
      {9007199254740991.0, "9007199254740991"},  // 2^53 - 1: the last done here
      {9007199254740992.0, "9007199254740992"},
      {1e22, "1e+22"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(breve(c.x), c.testo) << c.testo;
    EXPECT_EQ(breve(c.x), libreria(c.x)) << c.testo;
  }
  EXPECT_EQ(breve(std::numeric_limits<double>::quiet_NaN()), libreria(std::numeric_limits<double>::quiet_NaN()));
}

// Every power of two and of ten and their neighbours, small integers, and
// short decimals of every magnitude (where the fixed and the exponent form
// compete).
TEST(TestoBreve, RegularValuesAsTheLibraryWritesThem) {
  int segnalati = 0;
  int diversi = 0;
  for (int e = -1074; e <= 1023; ++e) {
    const double x = std::ldexp(1.0, e);
    diversi += confronta(x, segnalati);
    diversi += confronta(std::nextafter(x, 0.0), segnalati);
    diversi += confronta(std::nextafter(x, HUGE_VAL), segnalati);
  }
  for (int e = -323; e <= 308; ++e) {
    const double x = std::pow(10.0, e);
    diversi += confronta(x, segnalati);
    diversi += confronta(std::nextafter(x, 0.0), segnalati);
    diversi += confronta(std::nextafter(x, HUGE_VAL), segnalati);
  }
  for (int i = 1; i <= 100000; ++i) diversi += confronta(i, segnalati);
  for (int cifre = 1; cifre <= 9999; cifre += 7)
    for (int e = -30; e <= 30; ++e) diversi += confronta(cifre * std::pow(10.0, e), segnalati);
  EXPECT_EQ(diversi, 0);
}

// Random bit patterns (every exponent, subnormals included) and random
// values of the magnitudes an analysis writes.
TEST(TestoBreve, RandomValuesAsTheLibraryWritesThem) {
  std::mt19937_64 caso(20240601);
  int segnalati = 0;
  int diversi = 0;
  for (int i = 0; i < 500000; ++i) {
    const double x = std::bit_cast<double>(caso());
    if (std::isfinite(x)) diversi += confronta(x, segnalati);
    const double y = std::ldexp(static_cast<double>(caso() >> 11), static_cast<int>(caso() % 120) - 100);
    diversi += confronta(y, segnalati);
  }
  EXPECT_EQ(diversi, 0);
}

}  // namespace
