/*
 * Checks a frame read from the files and solves it by the stiffness method. verificaTelaio has to
 * run first, because the constructor indexes coordinates by the member end numbers without
 * checking them. The private constructor builds each member's geometry, assembles the banded
 * stiffness (assembla) and adds the supports (imponiVincoli). The public constructor then
 * factorises, while rigidezza returns the matrix before factorisation. risolvi builds the load
 * vector of one condition, solves it through the shared factor, then recovers the member end
 * forces and the support reactions.
 */
#include "app/workbench/SolutoreTelaio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace workbench {

namespace {

// The 1-based node a number read from the files names, or 0 when it names none.
std::int64_t nodoEsistente(double nodo, std::int64_t numNodi) {
  // The negated comparison also refuses NaN. For example, 2.5 or 0 gives 0, and 3.0 with 5 nodes
  // gives 3.
  if (!(nodo >= 1 && nodo <= double(numNodi)) || nodo != std::floor(nodo)) return 0;
  return std::int64_t(nodo);
}

}  // namespace

BandaRigidezza::BandaRigidezza(std::int64_t n, std::int64_t b)
    : n_(n), b_(b), valori_(std::size_t(n * b), 0.0) {}

void BandaRigidezza::fattorizza() {
  BandaRigidezza& k = *this;
  for (std::int64_t i = 1; i <= n_; ++i) {
    // Only columns inside the band of row i are computed; entries beyond i+b−1 are zero in K and
    // stay zero in U.
    const std::int64_t fine = std::min(i + b_ - 1, n_);
    for (std::int64_t j = i; j <= fine; ++j) {
      double s = 0;
      // S sums U(m,i)·U(m,j) over the earlier rows m whose band reaches column j, that is m ≥
      // j−b+1.
      for (std::int64_t m = std::max<std::int64_t>(1, j - b_ + 1); m <= i - 1; ++m) s += k(m, i) * k(m, j);
      if (j == i) {
        const double pivot = k(i, i) - s;
        // The remainder is measured against the unfactorised diagonal: with K(i,i)=1e6, any pivot
        // up to 1e−4 is refused. Degrees 4, 5 and 6 name node 2.
        if (!std::isfinite(pivot) || !std::isfinite(k(i, i)) || pivot <= 1e-10 * k(i, i)) {
          throw RifiutoBanco("rigidezza non positiva al nodo " + std::to_string((i + 2) / 3) +
                             ": struttura labile o vincoli insufficienti");
        }
        k(i, i) = std::sqrt(pivot);
      } else {
        k(i, j) = (k(i, j) - s) / k(i, i);
      }
    }
  }
}

std::vector<double> BandaRigidezza::risolvi(std::vector<double> y) const {
  const BandaRigidezza& u = *this;
  // Forward substitution with Uᵀ, reading the entries U(m,i) above the diagonal of column i.
  for (std::int64_t i = 1; i <= n_; ++i) {
    double s = 0;
    for (std::int64_t m = std::max<std::int64_t>(1, i - b_ + 1); m <= i - 1; ++m) s += u(m, i) * y[std::size_t(m - 1)];
    y[std::size_t(i - 1)] = (y[std::size_t(i - 1)] - s) / u(i, i);
  }
  // Back substitution with U, from the last row up.
  for (std::int64_t i = n_; i >= 1; --i) {
    double s = 0;
    const std::int64_t fine = std::min(i + b_ - 1, n_);
    for (std::int64_t j = i + 1; j <= fine; ++j) s += u(i, j) * y[std::size_t(j - 1)];
    y[std::size_t(i - 1)] = (y[std::size_t(i - 1)] - s) / u(i, i);
  }
  return y;
}

void verificaTelaio(const DatiTelaio& dati) {
  for (std::int64_t j = 1; j <= dati.numAste(); ++j) {
    const AstaBanco& a = dati.aste[std::size_t(j - 1)];
    if (nodoEsistente(a.nodo1, dati.numNodi()) == 0 || nodoEsistente(a.nodo2, dati.numNodi()) == 0) {
      throw RifiutoBanco("nodo inesistente per l'asta " + std::to_string(j));
    }
  }
  for (std::int64_t v = 1; v <= dati.numVincoli(); ++v) {
    if (nodoEsistente(dati.vincoli[std::size_t(v - 1)].nodo, dati.numNodi()) == 0) {
      throw RifiutoBanco("nodo inesistente per il vincolo " + std::to_string(v));
    }
  }
  for (std::int64_t j = 1; j <= dati.numAste(); ++j) {
    const AstaBanco& a = dati.aste[std::size_t(j - 1)];
    // The first loop has already proved both ends to be whole numbers in 1..numNodi, so here they
    // can index x and y.
    const auto n1 = std::size_t(a.nodo1 - 1), n2 = std::size_t(a.nodo2 - 1);
    if (n1 == n2 || (dati.x[n1] == dati.x[n2] && dati.y[n1] == dati.y[n2])) {
      throw RifiutoBanco("asta " + std::to_string(j) + " di lunghezza nulla");
    }
    // A side of no size makes a member of no stiffness, a negative one a
    // stiffness that pushes back the wrong way.
    if (!(a.base > 0)) throw RifiutoBanco("base dell'asta " + std::to_string(j) + " non ammissibile");
    if (!(a.altezza > 0)) throw RifiutoBanco("altezza dell'asta " + std::to_string(j) + " non ammissibile");
  }
  for (std::int64_t v = 1; v <= dati.numVincoli(); ++v) {
    const VincoloBanco& vincolo = dati.vincoli[std::size_t(v - 1)];
    const std::pair<double, const char*> rigidezze[] = {
        {vincolo.kt, "alla rotazione"}, {vincolo.kv, "alla traslazione verticale"},
        {vincolo.ku, "alla traslazione orizzontale"}};
    for (const auto& [k, verso] : rigidezze) {
      // kVincoloRigido passes although it is below zero; the negated test also refuses NaN.
      if (!(k >= 0 || k == kVincoloRigido)) {
        throw RifiutoBanco("rigidezza " + std::string(verso) + " del vincolo " + std::to_string(v) +
                           " non ammissibile");
      }
    }
  }
}

namespace {

std::int64_t larghezzaBanda(const DatiTelaio& dati) {
  std::int64_t dmax = 0;
  for (const AstaBanco& a : dati.aste) dmax = std::max<std::int64_t>(dmax, std::llabs(std::int64_t(a.nodo1) - std::int64_t(a.nodo2)));
  // The widest node gap over all members sets the band. Members joining nodes 2 and 5 give dmax=3
  // and b=12, which covers coupling entries up to 3·3+2=11 columns off the diagonal.
  return 3 * (dmax + 1);
}

}  // namespace

SolutoreTelaio::SolutoreTelaio(const DatiTelaio& dati, double moduloElastico)
    : SolutoreTelaio(dati, moduloElastico, NonFattorizzata{}) {
  // Factorisation overwrites the assembled stiffness in banda_, so from here on banda() returns U.
  banda_.fattorizza();
}

BandaRigidezza SolutoreTelaio::rigidezza(const DatiTelaio& dati, double moduloElastico) {
  // The tag constructor skips fattorizza, so the matrix comes back with its supports but
  // unfactorised, and no positive-definite check is made.
  return SolutoreTelaio(dati, moduloElastico, NonFattorizzata{}).banda_;
}

SolutoreTelaio::SolutoreTelaio(const DatiTelaio& dati, double moduloElastico, NonFattorizzata)
    : numNodi_(dati.numNodi()), vincoli_(dati.vincoli), banda_(3 * dati.numNodi(), larghezzaBanda(dati)) {
  for (const AstaBanco& a : dati.aste) {
    Geometria g;
    g.n1 = std::int64_t(a.nodo1);
    g.n2 = std::int64_t(a.nodo2);
    const double dx = dati.x[std::size_t(g.n2 - 1)] - dati.x[std::size_t(g.n1 - 1)];
    const double dy = dati.y[std::size_t(g.n2 - 1)] - dati.y[std::size_t(g.n1 - 1)];
    g.l = std::sqrt(dx * dx + dy * dy);
    // c and s are the direction cosines from n1 to n2. ea and ei come from the rectangle b·h and
    // from b·h³/12.
    g.c = dx / g.l;
    g.s = dy / g.l;
    g.ea = moduloElastico * a.base * a.altezza;
    g.ei = moduloElastico * a.base * a.altezza * a.altezza * a.altezza / 12;
    aste_.push_back(g);
  }
  assembla();
  imponiVincoli();
}

void SolutoreTelaio::assembla() {
  BandaRigidezza& k = banda_;
  for (const Geometria& g : aste_) {
    const double l = g.l, l2 = l * l, l3 = l2 * l;
    // Each end in turn is the current node, the direction reversed for the second end.
    for (int passo = 0; passo < 2; ++passo) {
      const std::int64_t corrente = passo == 0 ? g.n1 : g.n2;
      const std::int64_t altro = passo == 0 ? g.n2 : g.n1;
      // Negating c and s for the second end lets the same formulas serve both ends.
      const double c = passo == 0 ? g.c : -g.c;
      const double s = passo == 0 ? g.s : -g.s;
      // r and o are the zero-based offsets of each node's three degrees of freedom, stored as θ,
      // v, u in r+1, r+2, r+3.
      const std::int64_t r = 3 * (corrente - 1);
      const std::int64_t o = 3 * (altro - 1);
      // These are the axial and bending stiffnesses projected on v and u. A horizontal member
      // (c=1, s=0) gives assVert=12EI/l³, assOrizz=EA/l and misto=0.
      const double assVert = g.ea * s * s / l + 12 * g.ei * c * c / l3;
      const double assOrizz = g.ea * c * c / l + 12 * g.ei * s * s / l3;
      const double misto = (g.ea / l - 12 * g.ei / l3) * c * s;
      k(r + 1, r + 1) += 4 * g.ei / l;
      k(r + 2, r + 2) += assVert;
      k(r + 3, r + 3) += assOrizz;
      k(r + 1, r + 2) += -6 * g.ei * c / l2;
      k(r + 1, r + 3) += 6 * g.ei * s / l2;
      k(r + 2, r + 3) += misto;
      // The coupling block is stored once, in the rows of the lower-numbered
      // end; two members between the same nodes add up.
      if (altro > corrente) {
        k(r + 1, o + 1) += 2 * g.ei / l;
        k(r + 1, o + 2) += 6 * g.ei * c / l2;
        k(r + 1, o + 3) += -6 * g.ei * s / l2;
        k(r + 2, o + 1) += -6 * g.ei * c / l2;
        k(r + 2, o + 2) += -assVert;
        k(r + 2, o + 3) += -misto;
        k(r + 3, o + 1) += 6 * g.ei * s / l2;
        k(r + 3, o + 2) += -misto;
        k(r + 3, o + 3) += -assOrizz;
      }
    }
  }
}

void SolutoreTelaio::imponiVincoli() {
  BandaRigidezza& k = banda_;
  for (VincoloBanco& v : vincoli_) {
    const std::int64_t t = 3 * (std::int64_t(v.nodo) - 1);
    // A rigid support becomes 10000 times the diagonal as assembled so far, including any earlier
    // support at the same node. The value replaces the marker in the copy vincoli_, so the
    // reactions later use it.
    if (v.kt == kVincoloRigido) v.kt = 10000 * k(t + 1, t + 1);
    if (v.kv == kVincoloRigido) v.kv = 10000 * k(t + 2, t + 2);
    if (v.ku == kVincoloRigido) v.ku = 10000 * k(t + 3, t + 3);
    // Other stiffnesses, zero included, are added to the diagonal as they are.
    k(t + 1, t + 1) += v.kt;
    k(t + 2, t + 2) += v.kv;
    k(t + 3, t + 3) += v.ku;
  }
}

RisultatoCondizione SolutoreTelaio::risolvi(const CaricoTelaio& carico) const {
  const std::int64_t n = banda_.ordine();
  std::vector<double> p(std::size_t(n), 0.0);
  // Nodal loads follow the degree-of-freedom order: moment, vertical force, horizontal force.
  for (std::int64_t i = 1; i <= numNodi_; ++i) {
    p[std::size_t(3 * i - 3)] = carico.m[std::size_t(i - 1)];
    p[std::size_t(3 * i - 2)] = carico.fv[std::size_t(i - 1)];
    p[std::size_t(3 * i - 1)] = carico.fo[std::size_t(i - 1)];
  }
  for (std::size_t j = 0; j < aste_.size(); ++j) {
    const Geometria& g = aste_[j];
    const double q = carico.q[j];
    for (int passo = 0; passo < 2; ++passo) {
      const std::int64_t r = 3 * ((passo == 0 ? g.n1 : g.n2) - 1);
      const double c = passo == 0 ? g.c : -g.c;
      // A member load q adds fixed-end terms at both ends: a moment ∓c·q·l²/12, whose sign flips
      // through c at the second end, and a vertical force q·l/2.
      p[std::size_t(r)] -= c * q * g.l * g.l / 12;
      p[std::size_t(r + 1)] += q * g.l / 2;
    }
  }
  // The whole vector is negated because the system solved is K·D = −P.
  for (double& x : p) x = -x;

  RisultatoCondizione ris;
  ris.d = banda_.risolvi(std::move(p));
  for (std::size_t j = 0; j < aste_.size(); ++j) {
    const Geometria& g = aste_[j];
    const double q = carico.q[j];
    const double c = g.c, s = g.s, l = g.l;
    const double t1 = ris.rotazione(g.n1), t2 = ris.rotazione(g.n2);
    const double v1 = ris.verticale(g.n1), v2 = ris.verticale(g.n2);
    const double u1 = ris.orizzontale(g.n1), u2 = ris.orizzontale(g.n2);
    // w is the chord-rotation term from the end translations, and dax is EA/l times the axial
    // shortening; both enter every end force.
    const double w = 6 * g.ei / (l * l) * (c * (v1 - v2) - s * (u1 - u2));
    const double dax = g.ea / l * (c * (u1 - u2) + s * (v1 - v2));
    ForzeAsta f;
    f.m1 = -c * q * l * l / 12 + g.ei / l * (4 * t1 + 2 * t2) - w;
    f.m2 = c * q * l * l / 12 + g.ei / l * (2 * t1 + 4 * t2) - w;
    f.t1 = -c * q * l / 2 + 6 * g.ei / (l * l) * (t1 + t2) - 2 * w / l;
    f.t2 = c * q * l / 2 + 6 * g.ei / (l * l) * (t1 + t2) - 2 * w / l;
    f.n1 = -s * q * l / 2 - dax;
    f.n2 = s * q * l / 2 - dax;
    ris.forze.push_back(f);
  }
  for (const VincoloBanco& v : vincoli_) {
    const auto i = std::int64_t(v.nodo);
    // Each reaction is displacement times support stiffness, using the penalty value for rigid
    // supports.
    ris.reazioni.push_back({ris.rotazione(i) * v.kt, ris.orizzontale(i) * v.ku, ris.verticale(i) * v.kv});
  }
  return ris;
}

}  // namespace workbench
