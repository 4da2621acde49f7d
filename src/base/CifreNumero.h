#pragma once

#include <string>

namespace base {

// The digits of a number as the program's texts show them (the engine's
// reports and the boxes alike): at most 15 significant digits, trailing zeros
// dropped, exponent form ("1E-05", "1E+15") below 1E-4 or from 1E15 in
// magnitude, with the given decimal mark. A negative value starts with '-';
// -0 reads as 0.
std::string CifreNumero(double x, char separatoreDecimale);

}  // namespace base
