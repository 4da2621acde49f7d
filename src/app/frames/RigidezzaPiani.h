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
// Beside them, each frame's own share: its line (the y of a frame along X,
// the x of one along Y) and its stiffness there, from which the floor's
// stiffness in torsion about the centre of stiffness follows.
struct RigidezzaTelaio {
  bool lungoX = true;
  double linea = 0;
  double k = 0;
};
struct RigidezzaPiano {
  double x = 0;
  double y = 0;
  std::string ruotaX;  // MeshTelaio::nome() of a frame along X left out as turning; empty: none
  std::string ruotaY;
  std::vector<RigidezzaTelaio> telai;  // those with some stiffness there
  // The stiffness in torsion about the centre of stiffness, sum of k d^2 over
  // the frames, d the distance of a frame's line from the centre; and the
  // same of the frames' lines with the storey's stiffness shared evenly among
  // those of each direction (what a floor whose frames are alike has).
  double torsione() const;
  double torsioneRipartita() const;
};
std::vector<RigidezzaPiano> rigidezzePiani(const TelaiComposti& telai);

// A floor is nearly free to sway in a direction when its storey's stiffness
// there is below this fraction of the stiffest storey's.
inline constexpr double kQuasiLabile = 0.01;

// "Il piano <p> è quasi labile in direzione <d>: ..." for each storey and
// direction whose stiffness is below kQuasiLabile of the stiffest storey's,
// naming a frame left out as turning when there is one (a floor nothing holds
// at all is refused by the check of what keeps the building from standing);
// then "Il piano <p> è quasi labile a torsione: ..." for a storey held both
// ways whose torsion is below kQuasiLabile of torsioneRipartita (its frames'
// stiffness gathered near one point), or "... è labile a torsione: ..." when
// its frames are one per direction, crossing at one point (a building on one
// ground column); from the top storey down.
std::vector<Avviso> pianiQuasiLabili(const TelaiComposti& telai);

// What the pre-check tells of a building that may leave the engine with
// motions past any print, or stop it on a zero pivot: the members hanging
// from one node (membriPendenti), then pianiQuasiLabili.
std::vector<Avviso> quasiLabili(const TelaiComposti& telai);

}  // namespace frames
