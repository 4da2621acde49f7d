#pragma once

#include <string>

namespace engine {

// The four texts in which the engine joins a number to its own words. All of
// them take their digits from base::CifreNumero (at most 15 significant
// digits, trailing zeros dropped, exponent form "1E-05" / "1E+15" below 1E-4
// or from 1E15 in magnitude); none depends on the machine's locale.

// General form, for the echo lines of the message log: the digits with the
// decimal comma and nothing in front. 2.5 -> "2,5", 0.00001 -> "1E-05".
std::string formaGenerale(double x);

// Signed form, for the texts of the messages that stop a run: a blank before a
// value that is not negative, '-' otherwise, decimal point. 7 -> " 7", -7 -> "-7".
// Same as base::TestoConSegno, which the element library's checks use.
std::string formaConSegno(double x);

// Print form, for report numbers without a mask (the case number after
// "SCHEMA DI CARICO N."): the signed form with the decimal comma and one
// blank after it. 30 -> " 30 ", -7 -> "-7 ". Same as base::FormatoLibero.
std::string formaStampa(double x);

// Plain form: a whole number in digits, '-' when negative. 7 -> "7", -7 -> "-7".
std::string formaPiana(long long n);

}  // namespace engine
