/*
 * Pads CifreNumero's digits with a leading blank where no minus sign stands; FormatoLibero also
 * adds a trailing blank.
 */
#include "base/FormatoNumeri.h"

#include "base/CifreNumero.h"

namespace base {

std::string FormatoLibero(double x) {
  std::string s = base::CifreNumero(x, ',');
  if (s.empty() || s.front() != '-') s.insert(s.begin(), ' ');
  s.push_back(' ');
  return s;
}

std::string TestoConSegno(double x) {
  std::string s = base::CifreNumero(x, '.');
  if (s.empty() || s.front() != '-') s.insert(s.begin(), ' ');
  return s;
}

}  // namespace base
