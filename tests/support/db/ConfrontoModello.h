#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/MotoImpalcati.h"
#include "support/db/ModelloEdificio.h"

namespace testsupport {

// `x` with `decimali` decimals, as the messages show numbers.
std::string testoFisso(double x, int decimali = 3);

// The floors' motions of load schemes 1, 2 and 3, storey 1 first.
using Moti = std::array<std::vector<MotoPiano>, 3>;

// Where the report's floor motions leave the model's: per load scheme, a
// floor of 3 micrometres and 0.2 % of the scheme's largest motion (so that
// motions near zero do not weigh), plus 2 % of the model's value; a
// rotation is weighed as the displacement it gives at the plan's edge.
struct Confronto {
  std::vector<std::string> scarti;  // "schema s, piano k: ..."
  double peggiore = 0;              // the largest beyond it of the sway along the floor forces, relative
  std::string dove;                 // where it is
  // Within it or not, the largest deviation of a floor's sway along the
  // floor forces beyond the report's rounding, relative to the model's
  // (sways of at least 0.1 mm): what the documents quote of the sweep.
  double scostamento = 0;
  std::string doveScostamento;
};
Confronto confronta(const ModelloEdificio& m, const Moti& report);

}  // namespace testsupport
