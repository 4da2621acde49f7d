#pragma once

#include <string>

#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Fixed-end forces of a uniform member load: the six end actions, in local
// axes, that fixed end nodes exert on the loaded member. F is a 6 x 1 matrix:
// force along local x, force along local y, moment (counterclockwise) at the
// first end, then the same at the second. q is the load across the member
// (local y), p the load along it (local x), both per unit length over the
// whole L; a = sl / L and b = tl / L. Shear deformation plays no part.

// Projects px, py (global) onto the member and fills F by kind; returns false,
// with F untouched, for a kind without fixed-end forces ("Q8") or unknown.
// L, sin, cos, T and K are those of RigidezzaAsta for the same member (note
// the order B; k here, k; B there), TT the transpose of T; T, TT, K, k and B
// are read only for "W" and "WR", sl and tl only for "TR" and "WR".
bool SlIncAsta(double px, double py, const std::string& tipo, double B, double k, double sl, double tl,
               double L, double seno, double coseno, const numeric::EngineMatrix& T,
               const numeric::EngineMatrix& TT, const numeric::EngineMatrix& K, numeric::EngineMatrix& F);

void SlIncQunif(double q, double p, double L, numeric::EngineMatrix& F);
// Hinge code 1 ("C1"), 2 ("C2") or 3 ("P").
void SlIncQunifCerniera(int codice, double q, double p, double L, numeric::EngineMatrix& F);
// The load on each rigid zone goes straight to its own node; the flexible
// part's forces are carried to the nodes through the zones.
void SlIncQunifTrattiRigidi(double q, double p, double L, double a, double b, numeric::EngineMatrix& F);
// The ends brought back from the free translation q / (k B) of the beam on
// the soil, through the local stiffness Kl; the axial load split as for
// rigid end zones (a = b = 0 for "W").
void SlIncQunifWinkler(double q, double p, double L, double a, double b, double k, double B,
                       const numeric::EngineMatrix& Kl, numeric::EngineMatrix& F);

}  // namespace elements
