#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/db/Database.h"

// Buildings made by hand where a member rests with no column under it: a
// column standing on beams, a beam ending on a beam or where its column is
// absent. Each is a building of the wizard (support/db/ProgettoEdificio.h)
// on a grid of 4 m bays, storeys of 3 m, columns 0.40 x 0.40, beams
// 0.30 x 0.50, 20 kN/m on every beam, the floors' masses at the centre,
// then the editors' writes; columns numbered from the front row (y = 0),
// left to right: on 3 x 3, 1 2 3 at y = 0, 4 5 6 at y = 4, 7 8 9 at y = 8.
namespace testsupport {

// The grid of nX by nY columns, `piani` storeys, before any write: its job.
std::int64_t grigliaAMano(db::Database& d, int nX, int nY, int piani);

struct LavoroAMano {
  const char* nome;
  std::function<std::int64_t(db::Database&)> crea;  // saves the job, returns its number
};

// A corner column absent on storey 1 (2 x 2, 3 storeys; the masses at the
// centre, then 10 % of the sides off it), a column on the Y beams alone
// (3 x 3, 3 storeys, column 5 absent on storey 1 and the X beams 4-5, 5-6
// of floor 1 absent), the same on the tip of a Y cantilever, two beams
// meeting at a corner with no column, a beam carried by a beam at mid-span;
// the corner column absent on storeys 1 and 2, a column on the beams of both
// directions, a node with no column under the top floor, two adjacent
// columns absent, a column on the tip of a beam that rests on beams, a
// column of a set-back storey on the beams, a column absent under the end of
// a frame's run.
const std::vector<LavoroAMano>& lavoriAMano();

}  // namespace testsupport
