#pragma once

#include <string>

#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Plane-frame member ("asta"): geometry, rotation and 6 x 6 global stiffness
// by member kind. End quantities are ordered u, v, rotation of the first end
// node, then of the second; global = T * local. Every member kind but the
// rigid-jointed one without shear builds K = (T C) k (T C)^T from a natural
// stiffness k and a congruence C. The caller sizes T and K 6 x 6 and each
// natural stiffness or congruence output to its documented shape.
// a = sl / L and b = tl / L are the rigid end zones as fractions of L; chi is
// A / (A/chi); k (where it is a scalar) is the subgrade modulus in kN/m3 (t/m3).

// Distance of the end nodes, as Geometria computes it.
double LunghezzaAsta(double x1, double x2, double y1, double y2);

// Length, sine, cosine and rotation. L is written first; a member of zero
// length then throws NumericError (Data) "ERRORE 1 in Geometria - asta di
// lunghezza nulla".
void Geometria(double x1, double x2, double y1, double y2, double& L, double& seno, double& coseno,
               numeric::EngineMatrix& T);

// Rigid-jointed member without shear deformation, in closed form.
void RigidezzaTraveGlobale(double x1, double x2, double y1, double y2, double E, double A, double I,
                           double& L, double& seno, double& coseno, numeric::EngineMatrix& T,
                           numeric::EngineMatrix& K);

void AstaTaglio(double E, double G, double chi, double A, double I, double L,
                const numeric::EngineMatrix& T, numeric::EngineMatrix& K);
// Hinge code 1: hinge at the first end ("C1"), 2 at the second ("C2"), 3 at both ("P").
void AstaCerniera(int codice, double E, double A, double I, double L, const numeric::EngineMatrix& T,
                  numeric::EngineMatrix& K);
void AstaCernieraTaglio(int codice, double E, double G, double chi, double A, double I, double L,
                        const numeric::EngineMatrix& T, numeric::EngineMatrix& K);
void AstaTrattiRigidi(double E, double A, double I, double L, double a, double b,
                      const numeric::EngineMatrix& T, numeric::EngineMatrix& K);
void AstaTrattiRigidiTaglio(double E, double G, double chi, double A, double I, double L, double a,
                            double b, const numeric::EngineMatrix& T, numeric::EngineMatrix& K);
void AstaWinkler(double k, double B, double E, double A, double I, double L,
                 const numeric::EngineMatrix& T, numeric::EngineMatrix& K);
void AstaWinklerTrattiRigidi(double k, double B, double E, double A, double I, double L, double a,
                             double b, const numeric::EngineMatrix& T, numeric::EngineMatrix& K);

// Natural stiffness matrices (outputs cleared, then filled).
void RigidezzaTaglio(double E, double G, double chi, double A, double I, double L,
                     numeric::EngineMatrix& kNat);  // 3 x 3: phi1, phi2, e
void RigidezzaCerniera(int codice, double E, double A, double I, double L,
                       numeric::EngineMatrix& kNat);  // 2 x 2 (codes 1, 2) or 1 x 1 (code 3)
void RigidezzaCernieraTaglio(int codice, double E, double G, double chi, double A, double I, double L,
                             numeric::EngineMatrix& kNat);
void RigidezzaTrattiRigidi(double E, double A, double I, double L, double a, double b,
                           numeric::EngineMatrix& kNat);  // 3 x 3
void RigidezzaTrattiRigidiTaglio(double E, double G, double chi, double A, double I, double L,
                                 double a, double b, numeric::EngineMatrix& kNat);  // 3 x 3
void RigidezzaWinkler(double k, double B, double E, double A, double I, double L,
                      numeric::EngineMatrix& kNat);  // 5 x 5: w1, theta1, w2, theta2, e
void RigidezzaWinklerTrattiRigidi(double k, double B, double E, double A, double I, double L, double a,
                                  double b, numeric::EngineMatrix& kNat);  // 5 x 5

// Congruence matrices: 6 local end displacements x natural coordinates.
void CongruenzaTrave(double L, numeric::EngineMatrix& C);                // 6 x 3
void CongruenzaCerniera(int codice, double L, numeric::EngineMatrix& C);  // 6 x 2 or 6 x 1
void CongruenzaWinkler(numeric::EngineMatrix& C);                        // 6 x 5

// K = (T C) k (T C)^T.
void TrasformaRigidezza(const numeric::EngineMatrix& T, const numeric::EngineMatrix& C,
                        const numeric::EngineMatrix& kNat, numeric::EngineMatrix& K);

// Geometry and global stiffness by member kind, compared exactly ("t" is no
// kind). Returns false, with L, sin, cos, T and K untouched, for a kind that
// has no stiffness ("Q8") or is unknown. k is the subgrade modulus already
// multiplied by 1000; A/chi and G are read only with the shear flag on.
bool RigidezzaAsta(const std::string& tipo, bool DefTag, double x1, double x2, double y1, double y2,
                   double A, double AChi, double I, double k, double B, double sl, double tl, double E,
                   double G, double& L, double& seno, double& coseno, numeric::EngineMatrix& T,
                   numeric::EngineMatrix& K);

}  // namespace elements
