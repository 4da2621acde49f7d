#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "support/MotoImpalcati.h"

// A model of a job as typed, built from its rows alone (storeys, columns,
// beams, the section catalogue, the modulus), never from its frames or
// spans: the judge of the engine input that the frames window writes. It
// stands on the plane frames' own assumptions, so that a faithful input
// gives the report's floor motions to its printed digits:
//
// - Every floor is rigid in its plane: u and v along X and Y and the
//   rotation about the vertical axis through the origin.
// - A column node is tied to the floor of its storey where a present beam
//   of either direction ends on it; it then moves with the floor in both
//   directions: along X by u - y rot, along Y by v + x rot. A column with no
//   beam at a floor spans through it untied (a double-height void); the top
//   of a column with no beam there is free.
// - Each plane frame stands on one line: the columns that beams along X
//   join (present or not, on any storey) make a row, whose y is that of its
//   first column along X (least x); lines along Y likewise, at the x of
//   their column of least y. A column off its row's line acts on the line;
//   a column in no row acts where it stands.
// - Members twist not at all: each bends in one vertical plane. A beam bends
//   in the plane of its direction (Dir "X..." or "Y...", else the longer of
//   its plan projections), over its ends' distance in plan, and is rigid
//   along its axis as the floor is. A column bends in both planes with its
//   own unknowns in each, as it stands in a frame of each direction: along X
//   with I = Base Altezza^3 / 12, along Y with its section turned,
//   I = Altezza Base^3 / 12; its feet on the ground are fixed.
// - With "Deformabilità estensionale" each plane's columns shorten under
//   E A / h with their own vertical unknowns in that plane (as each frame
//   holds its columns); a column standing only on beams of the other
//   direction stands, in this plane, where it stands, and so does a part of
//   a plane that reaches the ground through none of its own members, where
//   beams of the other direction frame it. Without it no node moves
//   vertically.
// - With OpzioniModello::spaziale as well, the building is one model in
//   space: each node moves vertically once, the beams of both directions
//   and the column under it sharing that motion, and each column shortens
//   once under E A / h, carrying what both directions bring it. The plane
//   frames cannot: the judge of what their method leaves out.
// - With "Deformabilità a taglio" the members deform in shear too, with
//   A / 1.2 and G = 0.45 E; the beams' loads give the same fixed-end forces.
// - Loads: scheme 1 the storeys' static seismic forces along X, scheme 2
//   along Y (F_k = C gamma_k W_k from the storeys' heights and weights,
//   rounded to hundredths, at Xm, Ym, with the typed moments), scheme 3 the
//   present beams' vertical loads, downward.
// - A member is present when its Presente reads "SI" (blanks and case
//   aside); E is Cantiere.ModuloElast in N/mm2, lengths in m, forces in kN.
namespace testsupport {

// The engine window's options that change the model.
struct OpzioniModello {
  bool deformabilitaEstensionale = false;
  bool deformabilitaTaglio = false;
  // Not an option of the window: with deformabilitaEstensionale, one
  // vertical motion per node instead of one per plane.
  bool spaziale = false;
};

struct ModelloEdificio {
  // Whether the building stands; when not, why: a floor no column is tied
  // to, a column with nothing under it (no column, no beam), a stiffness
  // with no single solution (the suite's LU finds a null pivot) or one
  // whose conditioning below is under 1e-9.
  bool sta = false;
  std::string labile;
  // A present member that rests on a node with no column under it: with
  // inextensible columns nothing carries it down, and the engine stops.
  std::string inestensibile;
  // The least, over the floors' unknowns, of 1 / (K_ii (K^-1)_ii): the part
  // of a floor's own stiffness left when every other unknown is free (1 for
  // a floor on its own columns, about 1e-16 at a mechanism).
  double condizionamento = 0;
  // The floors' motions of load schemes 1, 2 and 3, storey 1 first, as the
  // report prints them; empty when it does not stand.
  std::array<std::vector<MotoPiano>, 3> moti;
  // What the present beams carry under load scheme 3: their loads times
  // their lengths in plan, summed (kN, downward).
  double caricoTravi = 0;
  // Half the diagonal of the plan the columns cover (m): the arm that turns
  // a floor's rotation into a displacement at its edge.
  double raggio = 0;
};

// The model of job `job` solved for its three load schemes;
// `coefficienteSismico` is C R E B I of the floor forces (0.04 for the
// coefficients 6, 1, 1, 1, 1 a job opens with).
ModelloEdificio modelloEdificio(db::Database& db, std::int64_t job, const OpzioniModello& opzioni,
                                double coefficienteSismico = 0.04);

}  // namespace testsupport
