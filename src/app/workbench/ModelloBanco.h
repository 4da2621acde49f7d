#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The workbench frame as its files hold it: kilograms, centimetres, radians.
// Node i is row i of the nodes grid, member j row j of the members grid.
namespace workbench {

// A refusal of the workbench: a file that cannot be read or written, or data
// the analysis cannot take. what() is the description shown after
// "Dati strutturali sbagliati" and a tab.
class RifiutoBanco : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AstaBanco {
  double nodo1 = 0;  // first-end node, as read (checked by verificaTelaio)
  double nodo2 = 0;  // second-end node
  double base = 0;   // B, cm
  double altezza = 0;  // H, cm
};

// A restraint value: kVincoloRigido rigid, 0 free, a value above 0 a spring
// (any other is refused by verificaTelaio).
inline constexpr double kVincoloRigido = -1;

struct VincoloBanco {
  double nodo = 0;
  double ku = 0;  // horizontal, kg/cm
  double kv = 0;  // vertical, kg/cm
  double kt = 0;  // rotation, kgcm/rad
};

// The frame of `Data`.
struct DatiTelaio {
  double numCondCarico = 0;  // as written: may be negative or not whole
  std::vector<double> x, y;  // node coordinates, cm
  std::vector<AstaBanco> aste;
  std::vector<VincoloBanco> vincoli;

  std::int64_t numNodi() const { return std::int64_t(x.size()); }
  std::int64_t numAste() const { return std::int64_t(aste.size()); }
  std::int64_t numVincoli() const { return std::int64_t(vincoli.size()); }
  std::int64_t numCondizioni() const;
};

// The load conditions 1..n of a count: the whole numbers up to it (none below 1).
std::int64_t numeroCondizioni(double numCondCarico);

// One `Carico` file: per node Fo, Fv (kg) and M (kgcm), per member q (kg/cm).
struct CaricoTelaio {
  std::vector<double> fo, fv, m;
  std::vector<double> q;
};

// End forces of a member, as `Momento` holds them: moments in kgcm, shears and
// axial forces in kg, at the first and the second end.
struct ForzeAsta {
  double m1 = 0, m2 = 0, t1 = 0, t2 = 0, n1 = 0, n2 = 0;
};

}  // namespace workbench
