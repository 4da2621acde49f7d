#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/frames/ComposizioneTelai.h"
#include "app/frames/ControlloDati.h"

// A rough measure, before the run, of how stiffly each storey's columns hold
// its floor sideways: enough to name a floor that stands only just, whose
// motions the engine would compute past any print (fields of '+').
namespace frames {

// Per storey (index storey - 1) the lateral stiffness of the frames along X
// and along Y, in units of E: the sum over the columns under the floor that
// a floor holds at their top of 12 I / h^3 where a beam of their frame (or
// the ground) holds both ends from turning, else 3 I / L^3 over the length
// L they bend over as cantilevers (nothing for a column free to turn at
// both ends), I of the column's section in the frame's plane, h the height
// of its level. A frame with two columns or more that stands, there or
// lower, on fewer than two reaching the ground through its own columns
// turns as a whole about them: its columns there count nothing, and the
// first such frame is named.
struct RigidezzaPiano {
  double x = 0;
  double y = 0;
  std::string ruotaX;  // MeshTelaio::nome() of a frame along X left out as turning; empty: none
  std::string ruotaY;
};
std::vector<RigidezzaPiano> rigidezzePiani(const TelaiComposti& telai);

// A floor is nearly free to sway in a direction when its storey's stiffness
// there is below this fraction of the stiffest storey's.
inline constexpr double kQuasiLabile = 0.01;

// "Il piano <p> è quasi labile in direzione <d>: ..." for each storey and
// direction whose stiffness is below kQuasiLabile of the stiffest storey's,
// from the top storey down, naming a frame left out as turning when there
// is one (a floor nothing holds at all is refused by the check of what
// keeps the building from standing).
std::vector<Avviso> pianiQuasiLabili(const TelaiComposti& telai);

}  // namespace frames
