#pragma once

#include <cstdint>
#include <vector>

#include "app/frames/ComposizioneTelai.h"
#include "app/frames/ControlloDati.h"

// A rough measure, before the run, of how stiffly each storey's columns hold
// its floor sideways: enough to name a floor that stands only just, whose
// motions the engine would compute past any print (fields of '+').
namespace frames {

// Per storey (index storey - 1) the lateral stiffness of the frames along X
// and along Y, in units of E: the sum of 12 I / h^3 of the columns under the
// floor that stiffen it (held from turning at one end at least), I of the
// column's section in the frame's plane, h the height of its level.
struct RigidezzaPiano {
  double x = 0;
  double y = 0;
};
std::vector<RigidezzaPiano> rigidezzePiani(const TelaiComposti& telai);

// A floor is nearly free to sway in a direction when its storey's stiffness
// there is below this fraction of the stiffest storey's.
inline constexpr double kQuasiLabile = 0.01;

// "Il piano <p> è quasi labile in direzione <d>: ..." for each storey and
// direction whose stiffness is above 0 (a floor nothing holds is refused
// by the check of what keeps the building from standing) and below
// kQuasiLabile of the stiffest storey's, from the top storey down.
std::vector<Avviso> pianiQuasiLabili(const TelaiComposti& telai);

}  // namespace frames
