#pragma once

#include <stdexcept>
#include <string>

#include "engine/numeric/EngineMatrix.h"

namespace numeric {

// Kind checks for routines that index an argument only one way. A 1-element
// vector passes every square-shape test, yet a routine that reads it as a
// table would read outside it: that is the same programming error the checked
// accessors report, so it is reported the same way.
template <class Tabella>
void richiediMatrice(const Tabella& A, const char* routine, const char* nome) {
  if (A.isVector())
    throw std::out_of_range(std::string(routine) + ": " + nome + " must be a matrix");
}

template <class Tabella>
void richiediVettore(const Tabella& A, const char* routine, const char* nome) {
  if (!A.isVector())
    throw std::out_of_range(std::string(routine) + ": " + nome + " must be a vector");
}

}  // namespace numeric
