#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/numeric/NumericError.h"

namespace testsupport {

// The NumericError a call throws, if any.
template <class F>
std::optional<numeric::NumericError> erroreDi(F&& chiamata) {
  try {
    std::forward<F>(chiamata)();
  } catch (const numeric::NumericError& e) {
    return e;
  }
  return std::nullopt;
}

// The text of the NumericError a call throws, or "(nessun errore)".
template <class F>
std::string testoErrore(F&& chiamata) {
  auto e = erroreDi(std::forward<F>(chiamata));
  return e ? std::string(e->what()) : std::string("(nessun errore)");
}

}  // namespace testsupport
