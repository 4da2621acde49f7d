#pragma once

#include <string>

namespace numeric {

// The digits of a number as the engine's texts show them: at most 15
// significant digits, trailing zeros dropped, exponent form ("1E-05",
// "1E+15") below 1E-4 or from 1E15 in magnitude, with the given decimal mark.
// A negative value starts with '-'; -0 reads as 0.
std::string CifreNumero(double x, char separatoreDecimale);

// Free number format of the report and the trace: a blank (or '-' for a
// negative value), the digits with the decimal mark ',', then one blank:
// 30 -> " 30 ", -7 -> "-7 ", 2.5 -> " 2,5 ".
std::string FormatoLibero(double x);

// Sign-place form of the readers' abort messages: a blank (or '-' for a
// negative value), then the digits with the decimal mark '.': 7 -> " 7",
// -2.5 -> "-2.5".
std::string TestoConSegno(double x);

}  // namespace numeric
