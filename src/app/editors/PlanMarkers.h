#pragma once

#include <QPointF>

namespace editors {

// Top-left corner of a beam's marker and of its label on the plan: the
// midpoint of its end columns (x1, y1) and (x2, y2), in plan metres, whichever
// way the beam runs.
inline QPointF beamMarkerPoint(double x1, double y1, double x2, double y2) { return {(x1 + x2) / 2, (y1 + y2) / 2}; }

}  // namespace editors
