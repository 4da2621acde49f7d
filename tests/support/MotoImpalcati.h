#pragma once

// The storey motions of a space-frame report: the table "COMPONENTI DI
// MOVIMENTO DEGLI IMPALCATI" that each static load scheme prints after
// "RISULTATI".

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "support/SforziPilastri.h"

namespace testsupport {

// One floor's motion as the report prints it: Vx and Vy in mm, the rotation
// in thousandths of a radian.
struct MotoPiano {
  double vx = 0;
  double vy = 0;
  double rot = 0;
};

// The floors' motions of load scheme `schema`, storey 1 first; empty when the
// report has no such table for it (a run that stopped before it).
inline std::vector<MotoPiano> motoImpalcati(const std::vector<std::string>& r, int schema) {
  const std::string titolo = "SCHEMA DI CARICO N. " + std::to_string(schema) + " ";
  std::size_t i = r.size();
  for (std::size_t k = 0; k < r.size() && i == r.size(); ++k) {
    if (r[k].rfind(titolo, 0) == 0) i = k;
  }
  i = cercaRiga(r, "RISULTATI", i);
  i = cercaRiga(r, "COMPONENTI DI MOVIMENTO DEGLI IMPALCATI", i);
  i = cercaRiga(r, "Impalcato     Vx (mm)      Vy (mm)    rotaz.x1000", i);
  // A blank line, then one row per storey from the top.
  std::vector<MotoPiano> moti;
  for (i += 2; i < r.size() && !r[i].empty(); ++i) {
    std::istringstream riga(r[i]);
    int piano = 0;
    MotoPiano m;
    if (!(riga >> piano >> m.vx >> m.vy >> m.rot)) return {};
    moti.insert(moti.begin(), m);
  }
  return moti;
}

}  // namespace testsupport
