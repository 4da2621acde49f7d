#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/db/Value.h"

// Numbers as the boxes, grids and masks show and take them: decimal comma, no
// grouping, whatever the process locale says.
namespace db {

// What a bound box shows: NULL -> "", an integer as its digits, a real with up
// to 15 significant digits and ',' (0.25 -> "0,25", 200 -> "200", 1e-5 ->
// "1E-05"), a text as it is.
std::string boxText(const Value& v);

// True for a text of blanks only (a box emptied by the user: NULL).
bool isBlank(std::string_view text);

// A number as the program writes it (boxText, formatMask), read back: blanks
// around it, then [+-]digits[,[digits]][E[+-]digits] or [+-],digits[E[+-]digits].
// A '.' anywhere, grouping ("30.000") and a blank text give nullopt. What a
// user typed is read by parseTyped, which reads these too.
std::optional<double> parseLocale(std::string_view text);

// A number typed into any box or cell of the program: what parseLocale
// reads, and also a point used as the decimal separator where it cannot
// group thousands, that is a single '.', no ',' and not exactly three digits
// after it ("12.5" -> 12.5, ".5" -> 0.5); "1.250", "1.250,5" and "1.2.3"
// give nullopt. A zero is 0 whatever its sign ("-0"), as it is stored.
std::optional<double> parseTyped(std::string_view text);

// Why a typed text that parseTyped refuses is no number, in the user's words,
// the text quoted as a message quotes a value (base::testoCitato), and with
// what the user may have meant by its points: "\"1.250\" non è un numero:
// scrivere 1250 se sono migliaia, 1,25 se è un decimale"; "\"abc\" non è un numero".
std::string notANumber(std::string_view text);

// A whole number typed in a box for an INTEGER field: "3", "3,0" and "3.0"
// give 3, "2,5" gives nullopt, as does anything parseTyped refuses.
std::optional<std::int64_t> parseWhole(std::string_view text);

// The point-only reading of a text: blanks anywhere are skipped, then its
// leading number is taken: sign, digits with '.' as decimal point, exponent
// E or D ("3,5" -> 3, "2.5x" -> 2.5, "1 000" -> 1000, "1D2" -> 100), or a
// whole number in hexadecimal "&H10" -> 16 or octal "&O17" -> 15; a text that
// does not begin with a number reads as 0.
double valPointOnly(std::string_view text);

// A value written through a mask of '0', '#' and at most one '.': rounded half
// away from zero to the mask's decimals, at least as many decimals as the mask
// has '0's after its point (further trailing zeros dropped, the comma kept),
// at least as many integer digits as '0's before the point (none: a zero
// integer part is left out), decimal comma, '-' in front of a negative value.
// "0.00": 1 -> "1,00"; "####.0#": 0.456 -> ",46"; "####.##": 1 -> "1,".
std::string formatMask(double x, std::string_view mask);

// The point form of a number: the general form's digits and exponent with
// '.' as decimal point and no '0' before the point: 0.5 -> ".5", -0.5 ->
// "-.5", 1.25 -> "1.25", 0.00001 -> "1E-05".
std::string pointForm(double x);

// The point form after a blank for a value that is not negative (the sign
// place): 0.5 -> " .5", -0.5 -> "-.5", 2 -> " 2".
std::string strForm(double x);

// The print form of a value: strForm and one blank (5 -> " 5 ", -1 -> "-1 ");
// an empty value prints as nothing.
std::string printFieldText(std::optional<double> v);

// A value written through a report mask of blanks, '#' and at most one '.':
// the blanks stay, the value is rounded half away from zero to the '#'s after
// the point and written with all of them ('.' as point, "0" for a zero integer
// part, '-' in a position of its own), right-aligned in the positions from the
// first to the last '#'. A value too wide widens that field to the left; an
// empty value leaves it blank. "   ####.# ": 250 -> "    250.0 ".
std::string formatReportMask(std::optional<double> v, std::string_view mask);

}  // namespace db
