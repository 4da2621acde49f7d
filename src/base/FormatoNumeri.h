#pragma once

#include <string>

namespace base {

// Free number format of the report and the trace: a blank (or '-' for a
// negative value), the digits with the decimal mark ',', then one blank:
// 30 -> " 30 ", -7 -> "-7 ", 2.5 -> " 2,5 ".
std::string FormatoLibero(double x);

// Sign-place form of the readers' abort messages: a blank (or '-' for a
// negative value), then the digits with the decimal mark '.': 7 -> " 7",
// -2.5 -> "-2.5".
std::string TestoConSegno(double x);

}  // namespace base
