#include "base/TestoMostrabile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kSostituto = "\xEF\xBF\xBD";

TEST(TestoMostrabile, EachHiddenOrTurningCharacterBecomesOneReplacementAndTheRestStays) {
  const struct {
    std::string testo;
    std::string mostrato;
  } casi[] = {
      {"Scuola media", "Scuola media"},
      {std::string("a\0b", 3), "a" + kSostituto + "b"},
      {"a\r\nb\tc\x7F", "a" + kSostituto + kSostituto + "b" + kSostituto + "c" + kSostituto},
      {"\xC2\x85"  // U+0085, the next-line control
       "\xC2\xA0",  // U+00A0, a blank that is no control
       kSostituto + "\xC2\xA0"},
      {"\xE2\x80\xAE" "aidem" "\xE2\x80\xAC", kSostituto + "aidem" + kSostituto},     // U+202E .. U+202C
      {"\xE2\x81\xA6" "x" "\xE2\x81\xA9", kSostituto + "x" + kSostituto},             // U+2066 .. U+2069
      {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", kSostituto + kSostituto + kSostituto},     // U+200E U+200F U+061C
      {"\xE2\x80\x8D\xE2\x80\xAF" "cant" "\xC3\xA8", "\xE2\x80\x8D\xE2\x80\xAF" "cant" "\xC3\xA8"},  // their neighbours
      {"\xF0\x9F\x8F\x97", "\xF0\x9F\x8F\x97"},  // beyond U+FFFF
      {"\xE2\x80" "a\xFF\n", "\xE2\x80" "a\xFF" + kSostituto},  // a cut sequence and a stray byte kept
  };
  for (const auto& c : casi) EXPECT_EQ(c.mostrato, base::testoMostrabile(c.testo)) << c.testo;
}

// A value is quoted exactly and on one line: what would not show as itself
// is escaped as C writes it, every other character stays.
TEST(TestoCitato, AValueIsQuotedWithItsControlAndStrayBytesEscaped) {
  const struct {
    std::string valore;
    std::string citato;
  } casi[] = {
      {"12,5", "12,5"},
      {"12\n5", "12\\n5"},
      {"X\t", "X\\t"},
      {"\r", "\\r"},
      {std::string("\0\x1B\x7F", 3), "\\x00\\x1b\\x7f"},
      {"a\\b \"c\"", "a\\\\b \\\"c\\\""},  // the escapes' own characters, so that none is ambiguous
      {"\xC2\x85\xC2\xA0", "\\u0085\xC2\xA0"},       // the next-line control; a blank that is none
      {"\xE2\x80\xAE" "aidem", "\\u202e" "aidem"},  // a mark that turns the direction
      {"X\xE2\x80\xA8Y\xE2\x80\xA9", "X\\u2028Y\\u2029"},  // line and paragraph separators: a label breaks at the first
      {"cant\xC3\xA8 \xF0\x9F\x8F\x97", "cant\xC3\xA8 \xF0\x9F\x8F\x97"},
      // A blob's bytes, a cut sequence, an overlong form and a surrogate: bytes of no character.
      {"\xFF\xFE" "a", "\\xff\\xfe" "a"},
      {"\xE2\x80", "\\xe2\\x80"},
      {"\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
  };
  for (const auto& c : casi) EXPECT_EQ(c.citato, base::testoCitato(c.valore)) << c.valore;
}

TEST(TestoCitato, AValueIsCutPastItsLimitAtACharacterStart) {
  const std::string lungo(base::kPiuCaratteriCitati, 'a');
  EXPECT_EQ(lungo, base::testoCitato(lungo));
  EXPECT_EQ(lungo + "\u2026", base::testoCitato(lungo + "b"));
  // Two-byte characters are never split: the cut falls after the last whole one.
  std::string accentate;
  for (std::size_t i = 0; i < base::kPiuCaratteriCitati + 1; ++i) accentate += "\xC3\xA8";
  EXPECT_EQ(accentate.substr(0, 2 * base::kPiuCaratteriCitati) + "\u2026", base::testoCitato(accentate));
  // A value of megabytes gives a line of the limit's length, also of bytes of no character.
  EXPECT_EQ(lungo + "\u2026", base::testoCitato(std::string(2'000'000, 'a')));
  std::string escapes;
  for (std::size_t i = 0; i < base::kPiuCaratteriCitati; ++i) escapes += "\\x80";
  EXPECT_EQ(escapes + "\u2026", base::testoCitato(std::string(2'000'000, '\x80')));
}

TEST(NomeSuUnaRiga, ANameWithAControlByteIsQuotedAndEscapedAnyOtherStaysAsItIs) {
  const struct {
    std::string nome;
    std::string riga;
  } casi[] = {
      {"/dati/edif.inp", "/dati/edif.inp"},
      {"", ""},
      // Quotes, backslashes, blanks and bytes of other encodings need no quoting on their own.
      {"a \"b\"\\c lat\xE0 cant\xC3\xA8.inp", "a \"b\"\\c lat\xE0 cant\xC3\xA8.inp"},
      {"a\nb.inp", "\"a\\nb.inp\""},
      {"\r\t\"\\.inp", "\"\\r\\t\\\"\\\\.inp\""},
      {std::string("\0\x1B\x1F\x7F" "f", 5), "\"\\x00\\x1b\\x1f\\x7ff\""},
      {"\xC2\x85" "\n", "\"\xC2\x85\\n\""},  // a byte above 0x7F stays as it is
      // Starting with a quote, a name could be read as the quoted form of another: it is quoted too.
      {"\"a\\nb.inp\"", "\"\\\"a\\\\nb.inp\\\"\""},
      {"\"", "\"\\\"\""},
  };
  for (const auto& c : casi) EXPECT_EQ(c.riga, base::nomeSuUnaRiga(c.nome)) << c.nome;
}

}  // namespace
