#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/numeric/Istruzioni.h"

namespace testsupport {

// Every instruction set of the numerical kernels that this processor has,
// each with its name for the failure messages.
inline std::vector<std::pair<std::string, numeric::Istruzioni>> IstruzioniDisponibili() {
  std::vector<std::pair<std::string, numeric::Istruzioni>> insiemi;
  for (const auto& [nome, istruzioni] : {std::pair{"SSE2", numeric::Istruzioni::Base},
                                         std::pair{"AVX2", numeric::Istruzioni::Avx2},
                                         std::pair{"AVX-512", numeric::Istruzioni::Avx512}})
    if (numeric::Disponibili(istruzioni)) insiemi.emplace_back(nome, istruzioni);
  return insiemi;
}

}  // namespace testsupport
