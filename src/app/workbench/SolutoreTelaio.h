#pragma once

#include <cstdint>
#include <vector>

#include "app/workbench/ModelloBanco.h"

namespace workbench {

// The stiffness of the workbench frame: symmetric, only the upper triangle
// within the band kept, diagonal after diagonal in one vector of N·b values.
// Entry (I, J), 1 ≤ I ≤ J < I + b, lies at position p(I, J) = J + d·(N − (d + 1)/2),
// d = J − I, counted from 1. After fattorizza() the same places hold U of K = UᵀU.
class BandaRigidezza {
 public:
  BandaRigidezza(std::int64_t n, std::int64_t b);

  std::int64_t ordine() const { return n_; }
  std::int64_t larghezza() const { return b_; }
  std::int64_t posizione(std::int64_t i, std::int64_t j) const { return j + (j - i) * n_ - (j - i) * (j - i + 1) / 2; }
  double& operator()(std::int64_t i, std::int64_t j) { return valori_[std::size_t(posizione(i, j) - 1)]; }
  double operator()(std::int64_t i, std::int64_t j) const { return valori_[std::size_t(posizione(i, j) - 1)]; }
  std::size_t valori() const { return valori_.size(); }

  // Cholesky row by row. A pivot K(I,I) − S ≤ 1E-10·K(I,I), or one that is not
  // finite, throws RifiutoBanco naming node (I + 2) div 3.
  void fattorizza();
  // The solution of UᵀU·D = rhs: forward, then back substitution.
  std::vector<double> risolvi(std::vector<double> rhs) const;

 private:
  std::int64_t n_;
  std::int64_t b_;
  std::vector<double> valori_;
};

struct ReazioneVincolo {
  double momento = 0;      // θ·kθ, kgcm
  double orizzontale = 0;  // u·ku, kg
  double verticale = 0;    // v·kv, kg
};

struct RisultatoCondizione {
  std::vector<double> d;  // D(1..N) from index 0: θ(i) = D(3i − 2), v(i) = D(3i − 1), u(i) = D(3i)
  std::vector<ForzeAsta> forze;
  std::vector<ReazioneVincolo> reazioni;

  double rotazione(std::int64_t i) const { return d[std::size_t(3 * i - 3)]; }
  double verticale(std::int64_t i) const { return d[std::size_t(3 * i - 2)]; }
  double orizzontale(std::int64_t i) const { return d[std::size_t(3 * i - 1)]; }
};

// Refuses what the analysis cannot take, in this order: an end node that is
// not a whole number in 1..NumNodi, a support node likewise, then member by
// member one of no length (both ends on one node or at one point) or with a
// side (B, H) not above 0, then support by support a rigidity below 0 that is
// not kVincoloRigido (rotation, vertical, horizontal). Throws RifiutoBanco.
void verificaTelaio(const DatiTelaio& dati);

// The stiffness method on a checked frame (verificaTelaio), three degrees of
// freedom per node (θ, v, u). The stiffness is assembled, its supports
// imposed (a rigid one as 10000 times its diagonal as it then stands) and
// factorised once; each condition then costs two substitutions of K·D = −P.
class SolutoreTelaio {
 public:
  // Throws RifiutoBanco when the stiffness is not positive definite.
  SolutoreTelaio(const DatiTelaio& dati, double moduloElastico);

  RisultatoCondizione risolvi(const CaricoTelaio& carico) const;
  // The factor U.
  const BandaRigidezza& banda() const { return banda_; }

  // The stiffness with its supports imposed, not yet factorised.
  static BandaRigidezza rigidezza(const DatiTelaio& dati, double moduloElastico);

 private:
  struct NonFattorizzata {};
  SolutoreTelaio(const DatiTelaio& dati, double moduloElastico, NonFattorizzata);

  struct Geometria {
    std::int64_t n1, n2;  // end nodes, 1-based
    double l, c, s, ea, ei;
  };
  void assembla();
  void imponiVincoli();

  std::int64_t numNodi_;
  std::vector<Geometria> aste_;
  std::vector<VincoloBanco> vincoli_;  // the values with the penalties in place of -1
  BandaRigidezza banda_;
};

}  // namespace workbench
