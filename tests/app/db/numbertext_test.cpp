/*
 * Checks how numbers are turned into text and read back, for the boxes, cells, stored columns and
 * reports, using a decimal comma or a point as each form needs. It also checks the name-pattern
 * wildcards. Each test is a table of inputs with the exact result expected, looped over with a
 * trace, so any new case is one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/db/NamePattern.h"
#include "app/db/NumberText.h"

namespace {

using db::Value;

// An empty value gives empty text, and text comes back unchanged. Numbers use a decimal comma and
// switch to E notation for very small or very large values. 0.1 + 0.2 shows as 0,3, not as its
// full binary expansion.
TEST(NumberText, BoxText) {
  const std::vector<std::pair<Value, std::string>> cases = {
      {std::monostate{}, ""},   {std::int64_t{-42}, "-42"}, {0.25, "0,25"},   {200.0, "200"},
      {-0.5, "-0,5"},           {1e-5, "1E-05"},           {1e15, "1E+15"},  {0.1 + 0.2, "0,3"},
      {std::string("3,5"), "3,5"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(db::boxText(v), text);
}

// Only the comma is taken as the decimal mark: "30.000" and "5.5" are refused. A bare comma or
// exponent has no digits, "1E999" overflows, and text inside the number is refused. A trailing
// comma like "3," still counts.
TEST(NumberText, ParseLocaleTakesTheDecimalCommaOnly) {
  const std::vector<std::pair<const char*, std::optional<double>>> cases = {
      {"3", 3.0},          {" 3,5 ", 3.5},      {"-0,25", -0.25},   {"+,5", 0.5},
      {"1E-05", 1e-5},     {"2,5e+3", 2500.0},  {"-,5E1", -5.0},    {"30.000", std::nullopt},
      {"5.5", std::nullopt}, {"3,", 3.0},         {"-1,", -1.0},      {",", std::nullopt}, {"1E", std::nullopt},
      {"abc", std::nullopt}, {"3 5", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {"1,2,3", std::nullopt}, {"1E999", std::nullopt}, {"--1", std::nullopt}, {"1E+", std::nullopt},
      {"3,e2", 300.0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(db::parseLocale(text), expected);
  }
}

// A cell also takes a point where it cannot be a thousands separator.
TEST(NumberText, ParseTypedTakesAPointThatCannotGroupThousands) {
  // A point is taken as decimal unless exactly three digits follow it. In that case it could be
  // grouping thousands ("1.250", "30.000"), so the text is refused. A point mixed with a comma is
  // refused too.
  const std::vector<std::pair<const char*, std::optional<double>>> cases = {
      {"12,5", 12.5},          {"1e3", 1000.0},        {"12.5", 12.5},          {" -.5 ", -0.5},
      {"1.25E1", 12.5},        {"7.", 7.0},            {"1.2345", 1.2345},      {"1.250", std::nullopt},
      {"30.000", std::nullopt}, {"1.250,5", std::nullopt}, {"1.2.3", std::nullopt}, {"12.5 kN", std::nullopt},
      {"abc", std::nullopt},   {".", std::nullopt},    {"", std::nullopt},          {".5", 0.5},
      {"0,4", 0.4},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(db::parseTyped(text), expected);
  }
  // A zero has no sign, as SQLite stores it.
  for (const char* zero : {"-0", "-0,0", "-.0", "-0e5"}) EXPECT_FALSE(std::signbit(*db::parseTyped(zero))) << zero;
}

// What the user is told of a text that is no number: the readings its points may have meant.
TEST(NumberText, NotANumberSaysWhatThePointsWouldMean) {
  // The thousands reading is offered when every group after a point has three digits. The decimal
  // reading is offered only when there is one point and no comma. "1234.567,8" gets neither, since
  // its first group has four digits.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"1.250", "\"1.250\" non è un numero: scrivere 1250 se sono migliaia, 1,25 se è un decimale"},
      {"-12.000.000", "\"-12.000.000\" non è un numero: scrivere -12000000 se sono migliaia"},
      {"1.250,5", "\"1.250,5\" non è un numero: scrivere 1250,5 se sono migliaia"},
      {"1.250e3", "\"1.250e3\" non è un numero: scrivere 1250000 se sono migliaia, 1250 se è un decimale"},
      {"1.2.3", "\"1.2.3\" non è un numero"},
      {"1234.567,8", "\"1234.567,8\" non è un numero"},
      {"abc", "\"abc\" non è un numero"},
      {"12\n5", "\"12\\n5\" non è un numero"},
  };
  // The newline in "12\n5" is quoted escaped, as \n.
  for (const auto& c : cases) EXPECT_EQ(c.why, db::notANumber(c.text)) << c.text;
  // A text of megabytes is quoted cut, at once.
  EXPECT_LT(db::notANumber(std::string(2'000'000, 'x')).size(), 300u);
}

// A fractional value is refused, and so is "3.000", which could mean three thousand. INT64_MAX is
// read exactly, and one more is refused.
TEST(NumberText, WholeNumbers) {
  const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
      {"3", 3},           {"3,0", 3},         {" -12 ", -12},     {"+7", 7},
      {"1E2", 100},       {"2,5", std::nullopt}, {"", std::nullopt}, {"3.0", 3},  {"3.000", std::nullopt},
      {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(db::parseWhole(text), expected);
  }
}

// What another program may leave in a number column: a number in any of
// SQLite's forms, or a text that reads as one with either separator; anything
// else is a missing value.
TEST(StoredNumber, WhateverSQLiteHoldsReadsAsANumberOrAsMissing) {
  // Infinity, NaN and overflowing text read as missing. 1e300 is a double but has no int64 value.
  // The 17-digit text keeps its exact value as an integer, beyond the 2^53 that a double holds
  // exactly.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    Value stored;
    std::optional<double> number;
    std::optional<std::int64_t> whole;
  } cases[] = {
      {std::int64_t{-42}, -42.0, -42},
      {3.0, 3.0, 3},
      {3.5, 3.5, std::nullopt},
      {std::string("3,5"), 3.5, std::nullopt},
      {std::string(" 12.5 "), 12.5, std::nullopt},
      {std::string("\t4,0"), 4.0, 4},
      {std::string("4.0"), 4.0, 4},
      {std::string("-1E2"), -100.0, -100},
      {std::string("9007199254740993"), 9007199254740993.0, 9007199254740993},
      {std::string("abc"), std::nullopt, std::nullopt},
      {std::string("1.000,5"), std::nullopt, std::nullopt},
      {std::string("3,5 m"), std::nullopt, std::nullopt},
      {std::string(""), std::nullopt, std::nullopt},
      {std::string("nan"), std::nullopt, std::nullopt},
      {std::string("1E999"), std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {std::nan(""), std::nullopt, std::nullopt},
      {1e300, 1e300, std::nullopt},
      {std::monostate{}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(db::boxText(c.stored));
    EXPECT_EQ(db::asDouble(c.stored), c.number);
    EXPECT_EQ(db::asInteger(c.stored), c.whole);
  }
}

// Reads only the leading number, with a point as the decimal mark: a comma ends it, so "2,5e3"
// gives 2. Blanks inside are skipped ("1 000" gives 1000), D works as an exponent mark, and &H and
// &O read hex and octal. A bad digit, or no number at all, gives 0.
TEST(NumberText, PointOnlyReadsTheLeadingNumber) {
  const std::vector<std::pair<const char*, double>> cases = {
      {"3,5", 3},  {"2.5", 2.5}, {" 12abc", 12}, {"-.5", -0.5}, {"abc", 0},
      {"", 0},     {"7.", 7},    {"1e3", 1000},  {"1e", 1},     {"-", 0},
      {"12,5", 12}, {" 7", 7},   {"1 000", 1000}, {"1D2", 100}, {"- 1 .5", -1.5},
      {"&H10", 16}, {"&hff", 255}, {"&O17", 15},  {"&O9", 0},    {"&X1", 0}, {"\t2 e 1", 20},
      {"1e+", 1},   {"5.e3", 5000}, {".", 0},     {"+.5e-1", 0.05}, {"2,5e3", 2},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(db::valPointOnly(text), expected);
  }
}

// The mask is written with a point and the result with a comma. # is an optional digit and 0 a
// required one. Halves round away from zero: 2.675 gives 2,68, although the nearest double lies
// just below it. A negative that rounds to zero loses its sign, and "#" with 0.4 gives nothing at
// all.
TEST(NumberText, FormatMask) {
  struct Case {
    double x;
    const char* mask;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1, "0.00", "1,00"},        {0.456, "####.0#", ",46"},  {12, "####.0#", "12,0"},
      {0.456, "####0.0#", "0,46"}, {0, "###0.0#", "0,0"},     {1, "####.##", "1,"},
      {-1, "####.##", "-1,"},     {2.675, "0.00", "2,68"},    {-0.125, "0.00", "-0,13"},
      {-0.001, "0.00", "0,00"},   {1234.5, "0", "1235"},      {9.999, "##0.0#", "10,0"},
      {12.3456, "###0.0##", "12,346"}, {0.5, "#", "1"},       {0.4, "#", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.x));
    EXPECT_EQ(db::formatMask(c.x, c.mask), c.text);
  }
}

// pointForm drops the leading zero before the point. strForm also puts a blank where the sign
// would be for a value that is not negative. -0 prints as 0.
TEST(NumberText, PointAndStrForms) {
  const struct {
    double x;
    const char* point;
    const char* str;
  } cases[] = {
      {0.5, ".5", " .5"},     {-0.5, "-.5", "-.5"},       {2, "2", " 2"},          {1.25, "1.25", " 1.25"},
      {1e-5, "1E-05", " 1E-05"}, {0, "0", " 0"},         {-0.0, "0", " 0"},       {-12.75, "-12.75", "-12.75"},
      {0.1 + 0.2, ".3", " .3"}, {1e15, "1E+15", " 1E+15"}, {10.05, "10.05", " 10.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    EXPECT_EQ(c.point, db::pointForm(c.x));
    EXPECT_EQ(c.str, db::strForm(c.x));
  }
}

// The text is the strForm followed by one blank. An empty value gives an empty text.
TEST(NumberText, PrintFieldTextIsTheStrFormAndABlank) {
  const std::vector<std::pair<std::optional<double>, const char*>> cases = {
      {5.0, " 5 "}, {-1.0, "-1 "}, {0.5, " .5 "}, {-0.25, "-.25 "}, {1e16, " 1E+16 "}, {std::nullopt, ""},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(text, db::printFieldText(v));
}

// The number is right-aligned in the width of the # run, with a point as the decimal mark. Blanks
// around it in the mask are kept. A number too wide for the mask widens it: 123456 in "###" prints
// in full. A mask with no # comes back as it is. An empty value gives blanks as wide as the mask.
TEST(NumberText, FormatReportMask) {
  struct Case {
    std::optional<double> v;
    const char* mask;
    const char* text;
  };
  const std::vector<Case> cases = {
      {250, "   ####.# ", "    250.0 "}, {0, "##", " 0"},            {0.5, "####.#", "   0.5"},
      {-0.25, "##.##", "-0.25"},        {12.4, "########", "      12"}, {12.5, "###", " 13"},
      {-12.5, "###", "-13"},            {-500, "#######   ", "   -500   "}, {123456, "###", "123456"},
      {-0.04, "##.#", " 0.0"},          {std::nullopt, "   ####.# ", "          "}, {7, "ab", "ab"},
      {2.675, "#.##", "2.68"},          {1e20, "#", "100000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + (c.v ? std::to_string(*c.v) : "empty"));
    EXPECT_EQ(c.text, db::formatReportMask(c.v, c.mask));
  }
}

// * matches any run, ? any one character, # one digit, and [..] or [!..] a set or its complement.
// A lone [ is literal. % and _ are plain characters. Matching ignores case, accented letters
// included, but ÷ does not match ×.
TEST(NamePattern, Wildcards) {
  struct Case {
    const char* text;
    const char* pattern;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"Scuola", "Sc*", true},          {"Scuola", "*ola", true},        {"Scuola", "S*a*", true},
      {"Scuola", "Sc", false},          {"Scuola", "S?uola", true},      {"Suola", "S?uola", false},
      {"Lotto 3", "Lotto #", true},     {"Lotto x", "Lotto #", false},   {"b1", "[a-c]#", true},
      {"d1", "[a-c]#", false},          {"B1", "[a-c]#", true},          {"x", "[!a]", true},
      {"a", "[!a]", false},             {"A", "[!a]", false},            {"[ab", "[ab*", true},
      {"a", "[ab*", false},             {"-", "[a-]", true},             {"k", "[xk]", true},
      {"\"x\"", "\"x\"*", true},        {"l'aula", "l'a*", true},        {"50%", "50%", true},
      {"500", "50%", false},            {"a_b", "a_b", true},            {"axb", "a_b", false},
      {"c:\\x;", "c:\\x;", true},       {"", "*", true},                 {"", "?", false},
      {"SCUOLA", "scuola", true},       {"\xC3\x88 qui", "\xC3\xA8*", true},  // È / è
      {"citt\xC3\xA0", "CITT\xC3\x80", true}, {"\xC3\xB7", "\xC3\x97", false},  // ÷ is not × folded
      {"aaab", "*a*b", true},           {"abcabd", "*abd", true},        {"ab", "a**b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
    EXPECT_EQ(db::matchesNamePattern(c.text, c.pattern), c.matches);
  }
}

}  // namespace
