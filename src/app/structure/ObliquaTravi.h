#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/structure/Obliqua.h"

// The geometry of the earlier beam drawings of the structure window: the
// oblique beam boxes of a floor, the beam rectangles of the plan layouts, the
// box of one "Y-Y" beam with its marker, and the hatch between two beams.
namespace structure {

// One beam of a floor as the earlier drawings read it: plan ends (x1, y1),
// (x2, y2), depth h, the floor's height H. The box hangs from z = H down to
// z = H - h; with DX = x2 - x1, DY = y1 - y2 and the corner abscissa A, the
// twelve edges in the drawing order: lower far, lower near, lower slant,
// the same three at the top, the verticals at A + DY, B + DY, A, B, then the
// top and the lower run from B to B + DY.
// "Y-Y": A = (x1 + x2) / 2 + y2; "X-X": A = x1 + (y1 + y2) / 2.
Linee12 traveObliquaYY(double x1, double y1, double x2, double y2, double h, double piano);
Linee12 traveObliquaXX(double x1, double y1, double x2, double y2, double h, double piano);

// The plan outline of a beam of width b by its exact direction text: "X-X"
// from (x1, y1 + b/2) to (x2, y2 - b/2), "Y-Y" from (x1 - b/2, y1) to
// (x2 + b/2, y2); any other text has none.
struct RettangoloTrave {
  double left = 0, upper = 0, right = 0, lower = 0;
  double across = 0;  // upper - lower for "X-X", right - left for "Y-Y"
};
std::optional<RettangoloTrave> rettangoloTrave(const QString& dir, double x1, double y1, double x2, double y2,
                                               double b);

// The box of a beam rectangle between the heights H - d and H, every corner
// (X, Y, Z) drawn at (X + Y + across / 2, Y + Z): the lower face, the upper
// face (each from (left, upper) clockwise, 1-2, 2-3, 3-4, 4-1), then the four
// verticals at corners 1 to 4.
Linee12 scatolaTrave(const RettangoloTrave& r, double d, double piano);

// One "Y-Y" beam box from x1, x2 already shifted by y1, y2: the second end
// raised by z1, the first by z2, width b, depths d1 and d2. The top face (the
// end edges at end 2 and end 1, the long left and right edges), the four
// verticals (end 2 left and right, end 1 left and right), the bottom face likewise.
Linee12 traveYY(double x1, double y1, double x2, double y2, double b, double d1, double d2, double z1, double z2);

// The hatch between two picked beams: "Y-Y" a line from (xA, y) to (xB, y)
// for y from y1 down to y2 by repeated addition of -0.25; "X-X" a line from
// (x, yA) to (x, yB) for x from x1 up to x2 by repeated addition of 0.3. A
// reversed extent gives no line.
std::vector<Segmento> tratteggioYY(double xA, double xB, double y1, double y2);
std::vector<Segmento> tratteggioXX(double yA, double yB, double x1, double x2);

}  // namespace structure
