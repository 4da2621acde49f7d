#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/db/Database.h"
#include "support/MotoImpalcati.h"

// A model of a job as typed, built from its rows alone (storeys, columns,
// beams, the section catalogue, the modulus), never from its frames or
// spans: the judge of the engine input that the frames window writes and
// of the report. It is the building in space on the plane frames' own
// assumptions for each member, so that a faithful input of a job whose
// members all rest on columns gives the report's floor motions to its
// printed digits, and where a member rests with no column under it, every
// load reaches the ground through the columns' feet:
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
// - Every node moves vertically once where no column stands under it (a
//   column standing on beams, a beam ending on a beam of the other
//   direction or where its column is absent): the beams of both directions
//   and the column over it share that motion, and what one brings down
//   there the others carry. Nothing holds a node but the columns' feet on
//   the ground, fixed.
// - Without "Deformabilità estensionale" the columns do not shorten: a node
//   on a chain of columns down to the ground does not move vertically, one
//   on a chain that stands on such a node moves with it.
// - With "Deformabilità estensionale" a node with a column under it moves
//   vertically once in each plane, as each frame holds its columns: each
//   plane's columns shorten under E A / h with that plane's motions.
// - With OpzioniModello::spaziale as well, every node moves vertically once,
//   the beams of both directions and the column under it sharing that
//   motion, and each column shortens once under E A / h, carrying what both
//   directions bring it: the building in space at every node.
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
  // With deformabilitaEstensionale, one vertical motion per node where a
  // column stands under it too, instead of one per plane: what the frames
  // give when every node common to two of them shares its vertical motion.
  bool spaziale = false;
};

// A node: a column's number and the level it stands at (the top of storey k
// is level k, the ground level 0).
struct NodoModello {
  std::int64_t pilastro = 0;
  std::int64_t livello = 0;
  auto operator<=>(const NodoModello&) const = default;
};

// A member's internal forces at its ends under one load scheme, in the
// plane it bends in, looked at with that plane's axis (+X or +Y) to the
// right and the vertical up, as the report prints them. End 1 of a beam is
// the end nearer the plane's origin, of a column its foot.
struct ForzeAsta {
  // The bending moment M(x) along the member from end 1 (kNm): minus the
  // anticlockwise moment on it at end 1, the anticlockwise moment at end 2;
  // a beam sagging positive, so that a beam fixed at both ends under a
  // downward load has - at both.
  double momento1 = 0;
  double momento2 = 0;
  // The shear dM/dx at each end (kN): of a beam, the upward force on it at
  // end 1, and at end 2 the same less its load; of a column, the same all
  // along, the force on its foot against the plane's axis.
  double taglio1 = 0;
  double taglio2 = 0;
  // A column's axial force, tension positive (kN), the whole column's (both
  // planes', as the report's frames sum to); none for a beam, which the
  // rigid floor holds along its axis.
  std::optional<double> assiale;
};

// A member bending in plane `verso` ('X' or 'Y'): a beam of storey `piano`
// from column pil1 (end 1) to pil2, or the column pil1 = pil2 of storey
// `piano`, once for each plane.
struct AstaModello {
  bool trave = false;
  char verso = 'X';
  std::int64_t piano = 0;
  std::int64_t pil1 = 0;
  std::int64_t pil2 = 0;
  std::array<ForzeAsta, 3> schemi;  // load schemes 1, 2 and 3
};

// What the ground gives a column's foot under one load scheme: forces along
// X, Y and upward (kN), and the moments in the planes X and Y,
// anticlockwise in each as it is looked at (kNm).
struct ReazioneModello {
  std::int64_t pilastro = 0;
  double fx = 0;
  double fy = 0;
  double fz = 0;
  double momentoPianoX = 0;
  double momentoPianoY = 0;
};

// A node where a present member rests and no column stands under it, and
// its vertical displacement under each load scheme (mm, upward positive).
struct NodoSenzaPilastro {
  NodoModello nodo;
  std::array<double, 3> spostamentoVerticale{};
};

struct ModelloEdificio {
  // Whether the building stands; when not, why: a floor no column is tied
  // to, a column with nothing under it (no column, no beam), a stiffness
  // with no single solution (the suite's LU finds a null pivot) or one
  // whose conditioning below is under 1e-9.
  bool sta = false;
  std::string labile;
  // A present member that rests on a node with no column under it, named
  // (empty: none): the frames as they stand alone hold it on a support in
  // the air, or stop there with inextensible columns.
  std::string inestensibile;
  // The least, over the floors' unknowns, of 1 / (K_ii (K^-1)_ii): the part
  // of a floor's own stiffness left when every other unknown is free (1 for
  // a floor on its own columns, about 1e-16 at a mechanism).
  double condizionamento = 0;
  // The floors' flexibility: the motion of the floors' unknowns (u, v and
  // rotation by storey, storey 1 first, as the engine orders them) under a
  // unit force on one of them, every other unknown free; row i, column j at
  // 3n (i - 1) + j - 1. The inverse of their condensed stiffness, for the
  // building's modes; empty when it does not stand.
  std::vector<double> flessibilita;
  // The floors' motions of load schemes 1, 2 and 3, storey 1 first, as the
  // report prints them; empty when it does not stand.
  std::array<std::vector<MotoPiano>, 3> moti;
  // Every node where a present member rests and no column stands under it;
  // empty when it does not stand.
  std::vector<NodoSenzaPilastro> nodiSenzaPilastro;
  // The present members' end forces (beams in their plane, each column in
  // both); empty when it does not stand.
  std::vector<AstaModello> aste;
  // The ground's reactions on the feet of the columns of storey 1, per load
  // scheme; empty when it does not stand.
  std::array<std::vector<ReazioneModello>, 3> reazioni;
  // The storeys' static seismic forces of load schemes 1 (along X) and 2
  // (along Y), storey 1 first (kN).
  std::vector<double> forzePiani;
  // Where each floor's forces act, storey 1 first: its centre of masses
  // (Xm, Ym, m), through which its floor force passes in schemes 1 and 2.
  std::vector<std::pair<double, double>> puntiForze;
  // What the present beams carry under load scheme 3: their loads times
  // their lengths in plan, summed (kN, downward).
  double caricoTravi = 0;
  // Half the diagonal of the plan the columns cover (m): the arm that turns
  // a floor's rotation into a displacement at its edge.
  double raggio = 0;

  // The beam of storey `piano` between columns a and b (either order), the
  // column `pilastro` of storey `piano` in plane `verso`; null when none.
  const AstaModello* trave(std::int64_t piano, std::int64_t a, std::int64_t b) const;
  const AstaModello* pilastro(std::int64_t pilastro, std::int64_t piano, char verso) const;
};

// The model of job `job` solved for its three load schemes;
// `coefficienteSismico` is C R E B I of the floor forces (0.04 for the
// coefficients 6, 1, 1, 1, 1 a job opens with).
ModelloEdificio modelloEdificio(db::Database& db, std::int64_t job, const OpzioniModello& opzioni,
                                double coefficienteSismico = 0.04);

}  // namespace testsupport
