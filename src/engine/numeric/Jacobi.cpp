#include "engine/numeric/Jacobi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/FormatoNumeri.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Ausiliari.h"
#include "engine/numeric/NumericError.h"

namespace numeric {

namespace {

[[noreturn]] void nonDefinitePositive() {
  throw NumericError("ERRORE - le matrici non sono definite positive", NumericError::Kind::Data);
}

constexpr std::size_t kZonaStampa = 14;

void tracciaIterazione(std::ostream& out, int s) {
  out << "Procedura Jacobi - iterazione" << base::FormatoLibero(s) << '\n';
}

// The current eigenvalues on one line, each padded to the next print zone.
void tracciaAutovalori(std::ostream& out, const std::vector<double>& L, int n) {
  std::string riga;
  for (int i = 1; i <= n; ++i) {
    riga += base::FormatoLibero(L[i]);
    riga.append((kZonaStampa - riga.size() % kZonaStampa) % kZonaStampa, ' ');
  }
  out << "I correnti autovalori sono:\n" << riga << "\n\n";
}

// The solver's working arrays, laid out for the rotations. Entry (i, j) of the
// upper triangles of A and B is one pair of doubles, A(i, j) then B(i, j):
// every rotation treats A and B at the same positions with the same factors,
// so one pass over memory serves both. Row i holds columns i..n only. X is
// kept by columns, so that a column of a block of its rows is contiguous.
class Lavoro {
 public:
  Lavoro(const EngineMatrix& A, const EngineMatrix& B, int n)
      : n_(n), inizioRiga_(static_cast<std::size_t>(n) + 1), x_((static_cast<std::size_t>(n) + 1) * (n + 1)) {
    // One unused pair first, so that riga(1) is within the array too.
    std::size_t coppie = 1;
    for (int i = 1; i <= n; ++i) {
      inizioRiga_[i] = 2 * coppie;
      coppie += static_cast<std::size_t>(n - i + 1);
    }
    coppie_.resize(2 * coppie);
    for (int i = 1; i <= n; ++i) {
      for (int j = i; j <= n; ++j) {
        coppia(i, j)[0] = A.row(i)[j];
        coppia(i, j)[1] = B.row(i)[j];
      }
      colonnaX(i)[i] = 1.0;
    }
  }

  // Entry (i, j) for i <= j.
  double* coppia(int i, int j) {
    return coppie_.data() + (inizioRiga_[i] + 2 * static_cast<std::size_t>(j - i));
  }
  // Row i such that riga(i) + 2 j is entry (i, j), for j >= i.
  double* riga(int i) { return coppie_.data() + (inizioRiga_[i] - 2 * static_cast<std::size_t>(i)); }
  double* colonnaX(int j) { return x_.data() + static_cast<std::size_t>(j) * (n_ + 1); }

 private:
  int n_;
  std::vector<std::size_t> inizioRiga_;  // where row i starts in coppie_
  std::vector<double> coppie_;
  std::vector<double> x_;
};

// The rotations of a sweep, in their order: the column k and the factors of
// each, those of row j from inizio[j] to inizio[j + 1] - 1.
struct Rotazioni {
  explicit Rotazioni(int n)
      : k(massimo(n)), alpha(massimo(n)), gamma(massimo(n)), inizio(static_cast<std::size_t>(n) + 1) {}
  static std::size_t massimo(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2; }

  std::vector<int> k;
  std::vector<double> alpha, gamma;
  std::vector<std::size_t> inizio;
};

// The rotations of one row j, or the part of them from a given one on.
struct Tratto {
  const int* k;
  const double* alpha;
  const double* gamma;
  std::size_t quante;
};

// Coupling ratio of a pair: the square divided by the product.
double rapporto(double xjk, double xjj, double xkk) { return (xjk * xjk) / (xjj * xkk); }

// Vectors of doubles in GCC's vector extension: each operation is the IEEE
// operation on each element, never contracted into a fused multiply-add, and
// a scalar operand stands for a vector of its value. The rotations are
// written once for a vector type V and compiled for each instruction set with
// its own width (2, 4 or 8 doubles): every element gets the same operations
// whatever the width. Vectors go in and out of functions by reference only,
// so that no call passes one as the instruction sets pass them differently.
using Doppio = double __attribute__((vector_size(16)));
using Quattro = double __attribute__((vector_size(32)));
using Otto = double __attribute__((vector_size(64)));

template <class V>
constexpr std::size_t kLarghezza = sizeof(V) / sizeof(double);

template <class V>
[[gnu::always_inline]] inline void carica(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V>
[[gnu::always_inline]] inline void salva(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// New values vj + gamma vk and vk + alpha vj, both from the old values, for
// `quanti` values side by side: each value gets exactly these two operations.
template <class V>
[[gnu::always_inline]] inline void ruota(double* __restrict vj, double* __restrict vk, std::size_t quanti,
                                         double alpha, double gamma) {
  std::size_t t = 0;
  for (; t + kLarghezza<V> <= quanti; t += kLarghezza<V>) {
    V j, k;
    carica(j, vj + t);
    carica(k, vk + t);
    salva(vj + t, j + gamma * k);
    salva(vk + t, k + alpha * j);
  }
  for (; t < quanti; ++t) {
    const double j = vj[t];
    const double k = vk[t];
    vj[t] = j + gamma * k;
    vk[t] = k + alpha * j;
  }
}

// The part of rotation (j, k) that the factors of the later rotations of row
// j read: rows j and k beyond column k, and the pair's own entries from the
// old diagonal values.
template <class V>
[[gnu::always_inline]] inline void ruotaSubito(Lavoro& w, int n, int j, int k, double alpha, double gamma) {
  if (k < n) ruota<V>(w.coppia(j, k + 1), w.coppia(k, k + 1), 2 * static_cast<std::size_t>(n - k), alpha, gamma);
  double* jj = w.coppia(j, j);
  double* kk = w.coppia(k, k);
  double* jk = w.coppia(j, k);
  for (int m = 0; m < 2; ++m) {
    const double xkk = kk[m];
    kk[m] = xkk + 2 * alpha * jk[m] + alpha * alpha * jj[m];
    jj[m] = jj[m] + 2 * gamma * jk[m] + gamma * gamma * xkk;
    jk[m] = 0.0;
  }
}

// One row's share of the rotations of row j: its column-j entry, its row
// (entry (i, k) at riga + 2 k) and its first rotation.
struct RigaDaRuotare {
  double* colonnaJ;
  double* riga;
  std::size_t primo;
};

// Rotations primo..fine-1 on one row, its column-j entry held in vj.
[[gnu::always_inline]] inline void ruotaTratto(const RigaDaRuotare& x, Doppio& vj, const Tratto& r,
                                               std::size_t primo, std::size_t fine) {
  for (std::size_t t = primo; t < fine; ++t) {
    double* vk = x.riga + 2 * static_cast<std::size_t>(r.k[t]);
    Doppio k;
    carica(k, vk);
    salva(vk, k + r.alpha[t] * vj);
    vj = vj + r.gamma[t] * k;
  }
}

// The pairs of kLarghezza<V> / 2 rows (one or two) as one vector, and back.
template <class V>
[[gnu::always_inline]] inline void raccogli(V& v, double* const* p) {
  static_assert(kLarghezza<V> <= 4);
  if constexpr (kLarghezza<V> == 2) {
    carica(v, p[0]);
  } else {
    Doppio a, b;
    carica(a, p[0]);
    carica(b, p[1]);
    v = __builtin_shufflevector(a, b, 0, 1, 2, 3);
  }
}
template <class V>
[[gnu::always_inline]] inline void spargi(double* const* p, const V& v) {
  static_assert(kLarghezza<V> <= 4);
  if constexpr (kLarghezza<V> == 2) {
    salva(p[0], v);
  } else {
    salva(p[0], Doppio(__builtin_shufflevector(v, v, 0, 1)));
    salva(p[1], Doppio(__builtin_shufflevector(v, v, 2, 3)));
  }
}

// Eight rows at once: each row's updates form one chain through its column-j
// entry, and rows side by side keep the processor busy while a chain waits.
constexpr int kGruppo = 8;

template <class V>
[[gnu::always_inline]] inline void ruotaGruppo(const RigaDaRuotare* righe, const Tratto& r) {
  constexpr int kRighe = static_cast<int>(kLarghezza<V> / 2);  // rows to a vector
  constexpr int kVettori = kGruppo / kRighe;
  std::size_t comune = 0;
  for (int g = 0; g < kGruppo; ++g) comune = std::max(comune, righe[g].primo);
  double* p[kGruppo];
  for (int g = 0; g < kGruppo; ++g) {
    Doppio vj;
    carica(vj, righe[g].colonnaJ);
    ruotaTratto(righe[g], vj, r, righe[g].primo, comune);
    salva(righe[g].colonnaJ, vj);
    p[g] = righe[g].colonnaJ;
  }
  V vj[kVettori];
  for (int q = 0; q < kVettori; ++q) raccogli(vj[q], p + q * kRighe);
  for (std::size_t t = comune; t < r.quante; ++t) {
    const std::size_t colonna = 2 * static_cast<std::size_t>(r.k[t]);
    const double alpha = r.alpha[t];
    const double gamma = r.gamma[t];
    for (int g = 0; g < kGruppo; ++g) p[g] = righe[g].riga + colonna;
    for (int q = 0; q < kVettori; ++q) {
      V k;
      raccogli(k, p + q * kRighe);
      spargi(p + q * kRighe, V(k + alpha * vj[q]));
      vj[q] = vj[q] + gamma * k;
    }
  }
  for (int g = 0; g < kGruppo; ++g) p[g] = righe[g].colonnaJ;
  for (int q = 0; q < kVettori; ++q) spargi(p + q * kRighe, vj[q]);
}

// The rest of the rotations of row j on A and B, which no factor of that row
// reads: in every row i other than j, the entry in column j (above the
// diagonal (i, j), below it (j, i)) with the entries (i, k) of the rotated
// columns k beyond both. Row by row, each entry gets the same operations in
// the same order as rotation after rotation would give it, and a row runs over
// contiguous memory with its column-j entry held in a register.
template <class V>
[[gnu::always_inline]] inline void ruotaRighe(Lavoro& w, int n, int j, const Tratto& r) {
  RigaDaRuotare righe[kGruppo];
  int inGruppo = 0;
  std::size_t primo = 0;  // the first rotation beyond both i and j
  for (int i = 1; i <= n - 1; ++i) {
    if (i == j) continue;
    if (i > j) {
      while (primo < r.quante && r.k[primo] <= i) ++primo;
      if (primo == r.quante) break;  // none for this row or the rows below
    }
    righe[inGruppo++] = {i < j ? w.coppia(i, j) : w.coppia(j, i), w.riga(i), primo};
    if (inGruppo == kGruppo) {
      // Two rows to a vector at the most: gathering the pairs of four rows
      // into one vector costs more shuffles than the wider operations save.
      ruotaGruppo<std::conditional_t<(kLarghezza<V> > 4), Quattro, V>>(righe, r);
      inGruppo = 0;
    }
  }
  for (int g = 0; g < inGruppo; ++g) {
    Doppio vj;
    carica(vj, righe[g].colonnaJ);
    ruotaTratto(righe[g], vj, r, righe[g].primo, r.quante);
    salva(righe[g].colonnaJ, vj);
  }
}

// The rotations of a sweep on X, which nothing in the sweep reads: columns j
// and k of each rotation in the sweep's order. X is taken a block of rows at
// a time, small enough to stay in the cache through all the rotations (a
// column of the block is contiguous), each rotation on the block as a few
// vectors; column j is held in registers through the rotations of row j.
template <class V>
[[gnu::always_inline]] inline void ruotaX(Lavoro& w, int n, const Rotazioni& r) {
  constexpr std::size_t kVettori = 4;
  constexpr std::size_t kBlocco = kVettori * kLarghezza<V>;
  const auto righe = static_cast<std::size_t>(n);
  std::size_t prima = 1;
  for (; prima + kBlocco <= righe + 1; prima += kBlocco) {
    for (int j = 1; j <= n - 1; ++j) {
      double* cj = w.colonnaX(j) + prima;
      V vj[kVettori];
      for (std::size_t q = 0; q < kVettori; ++q) carica(vj[q], cj + q * kLarghezza<V>);
      for (std::size_t t = r.inizio[j]; t < r.inizio[j + 1]; ++t) {
        double* ck = w.colonnaX(r.k[t]) + prima;
        for (std::size_t q = 0; q < kVettori; ++q) {
          V k;
          carica(k, ck + q * kLarghezza<V>);
          salva(ck + q * kLarghezza<V>, V(k + r.alpha[t] * vj[q]));
          vj[q] = vj[q] + r.gamma[t] * k;
        }
      }
      for (std::size_t q = 0; q < kVettori; ++q) salva(cj + q * kLarghezza<V>, vj[q]);
    }
  }
  // The last rows, one at a time.
  for (; prima <= righe; ++prima) {
    for (int j = 1; j <= n - 1; ++j) {
      double vj = w.colonnaX(j)[prima];
      for (std::size_t t = r.inizio[j]; t < r.inizio[j + 1]; ++t) {
        double& vk = w.colonnaX(r.k[t])[prima];
        const double k = vk;
        vk = k + r.alpha[t] * vj;
        vj = vj + r.gamma[t] * k;
      }
      w.colonnaX(j)[prima] = vj;
    }
  }
}

// The rotations of row j of a sweep: each pair (j, k) in turn, tested and,
// when coupled enough, rotated.
template <class V>
[[gnu::always_inline]] inline void ruotaRiga(Lavoro& w, int n, int j, double soglia, Rotazioni& r,
                                             std::vector<char>& ruotato) {
  std::size_t quante = r.inizio[j];
  for (int k = j + 1; k <= n; ++k) {
    const double* jj = w.coppia(j, j);
    const double* kk = w.coppia(k, k);
    const double* jk = w.coppia(j, k);
    const double ajj = jj[0], bjj = jj[1], akk = kk[0], bkk = kk[1], ajk = jk[0], bjk = jk[1];
    // Without positive diagonals the ratios and factors below would carry
    // inf or NaN into the results.
    if (!(ajj > 0 && akk > 0 && bjj > 0 && bkk > 0)) nonDefinitePositive();
    if (!(rapporto(ajk, ajj, akk) >= soglia || rapporto(bjk, bjj, bkk) >= soglia)) continue;

    const double Pk = akk * bjk - bkk * ajk;
    const double Pj = ajj * bjk - bjj * ajk;
    const double Q = ajj * bkk - akk * bjj;
    const double discriminante = Pj * Pk + Q * Q / 4;
    if (discriminante < 0) nonDefinitePositive();
    const double radice = std::sqrt(discriminante);
    const double d1 = Q / 2 + radice;
    const double d2 = Q / 2 - radice;
    const double denominatore = std::fabs(d2) > std::fabs(d1) ? d2 : d1;
    double alpha = 0.0;
    double gamma = 0.0;
    if (denominatore == 0) {
      gamma = -ajk / akk;
    } else {
      alpha = Pk / denominatore;
      gamma = -Pj / denominatore;
    }

    ruotaSubito<V>(w, n, j, k, alpha, gamma);
    r.k[quante] = k;
    r.alpha[quante] = alpha;
    r.gamma[quante] = gamma;
    ++quante;
    ruotato[j] = ruotato[k] = 1;
  }
  r.inizio[j + 1] = quante;
  const std::size_t primo = r.inizio[j];
  ruotaRighe<V>(w, n, j, Tratto{r.k.data() + primo, r.alpha.data() + primo, r.gamma.data() + primo, quante - primo});
}

// One sweep: the rows j in turn, then X.
template <class V>
[[gnu::always_inline]] inline void spazzataCorpo(Lavoro& w, int n, double soglia, Rotazioni& r,
                                                 std::vector<char>& ruotato) {
  r.inizio[1] = 0;
  for (int j = 1; j <= n - 1; ++j) {
    verificaAnnullamento();
    ruotaRiga<V>(w, n, j, soglia, r, ruotato);
  }
  ruotaX<V>(w, n, r);
}

// The same sweep compiled for each instruction set.
using Spazzata = void (*)(Lavoro&, int, double, Rotazioni&, std::vector<char>&);

void spazzataBase(Lavoro& w, int n, double soglia, Rotazioni& r, std::vector<char>& ruotato) {
  spazzataCorpo<Doppio>(w, n, soglia, r, ruotato);
}
[[gnu::target("avx2")]] void spazzataAvx2(Lavoro& w, int n, double soglia, Rotazioni& r,
                                          std::vector<char>& ruotato) {
  spazzataCorpo<Quattro>(w, n, soglia, r, ruotato);
}
[[gnu::target("avx512f")]] void spazzataAvx512(Lavoro& w, int n, double soglia, Rotazioni& r,
                                               std::vector<char>& ruotato) {
  spazzataCorpo<Otto>(w, n, soglia, r, ruotato);
}

Spazzata spazzata(Istruzioni istruzioni) {
  switch (istruzioni) {
    case Istruzioni::Avx512:
      return spazzataAvx512;
    case Istruzioni::Avx2:
      return spazzataAvx2;
    case Istruzioni::Base:
      break;
  }
  return spazzataBase;
}

// Whether every value written by the rotations of a sweep is finite: the
// entries of A and B in the rows and columns of the rotated degrees of
// freedom, and the columns of X of those. A value that is not finite never
// becomes finite again through a later rotation (x + g y is not finite when x
// or y is not, and a coupling set to 0 by its own rotation leaves that pair's
// diagonal not finite), so testing once after the sweep refuses exactly the
// runs that a test after each rotation would; no result is delivered either
// way and the trace stops at the same line. Entries that no rotation wrote are
// not the rotations' doing and are not tested.
bool scrittiFiniti(Lavoro& w, int n, const std::vector<char>& ruotato) {
  for (int p = 1; p <= n; ++p) {
    if (!ruotato[p]) continue;
    for (int i = 1; i <= n; ++i) {
      const double* c = i <= p ? w.coppia(i, p) : w.coppia(p, i);
      if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(w.colonnaX(p)[i])) return false;
    }
  }
  return true;
}

}  // namespace

void CopiaMasseDiagonale(const EngineMatrix& M, int n, EngineMatrix& B) {
  for (int i = 1; i <= n; ++i) B(i, i) = M(i);
}

void CopiaMatrice(const EngineMatrix& M, int n, EngineMatrix& B) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) B(i, j) = M(i, j);
}

void PreparaMatrici(const EngineMatrix& K, const EngineMatrix& M, int n, EngineMatrix& A,
                    EngineMatrix& B) {
  if (M.isVector()) CopiaMasseDiagonale(M, n, B);
  else CopiaMatrice(M, n, B);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = K(i, j);
    // An infinite diagonal is refused too: it would make inf/NaN results.
    const double a = A(i, i);
    const double b = B(i, i);
    if (!(a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b))) nonDefinitePositive();
  }
}

void Jacobi(const EngineMatrix& K, const EngineMatrix& M, int n, double& Tolleranza,
            int& MaxIterazioni, std::ostream* traccia, EngineMatrix& ModiPropri,
            EngineMatrix& Omega2) {
  Jacobi(IstruzioniMigliori(), K, M, n, Tolleranza, MaxIterazioni, traccia, ModiPropri, Omega2);
}

void Jacobi(Istruzioni istruzioni, const EngineMatrix& K, const EngineMatrix& M, int n,
            double& Tolleranza, int& MaxIterazioni, std::ostream* traccia, EngineMatrix& ModiPropri,
            EngineMatrix& Omega2) {
  if (MaxIterazioni == 0) MaxIterazioni = 15;
  if (Tolleranza == 0) Tolleranza = 1E-12;
  if (n < 1) return;

  std::vector<double> D(static_cast<std::size_t>(n) + 1), L(static_cast<std::size_t>(n) + 1);
  Lavoro w = [&] {
    EngineMatrix A = EngineMatrix::matrix(n, n);
    EngineMatrix B = EngineMatrix::matrix(n, n);
    PreparaMatrici(K, M, n, A, B);
    return Lavoro(A, B, n);
  }();
  for (int i = 1; i <= n; ++i) {
    const double* d = w.coppia(i, i);
    D[i] = d[0] / d[1];
    L[i] = D[i];
  }

  if (n == 1) {
    Omega2(1) = L[1];
    ModiPropri(1, 1) = 1.0;  // unscaled
    return;
  }

  const double tolleranza2 = Tolleranza * Tolleranza;
  std::vector<char> ruotato(static_cast<std::size_t>(n) + 1);
  Rotazioni rotazioni(n);
  const Spazzata spazza = spazzata(istruzioni);
  int s = 0;
  bool convergenza = false;
  do {
    ++s;
    if (traccia) tracciaIterazione(*traccia, s);
    const double soglia = std::pow(0.01, 2.0 * s);
    std::fill(ruotato.begin(), ruotato.end(), 0);

    spazza(w, n, soglia, rotazioni, ruotato);
    if (!scrittiFiniti(w, n, ruotato)) nonDefinitePositive();

    for (int i = 1; i <= n; ++i) {
      const double* d = w.coppia(i, i);
      if (!(d[0] > 0 && d[1] > 0)) nonDefinitePositive();
      L[i] = d[0] / d[1];
    }
    if (traccia) tracciaAutovalori(*traccia, L, n);

    convergenza = true;
    for (int i = 1; i <= n && convergenza; ++i) {
      if (std::fabs(L[i] - D[i]) > Tolleranza * D[i]) convergenza = false;
    }
    for (int j = 1; j <= n - 1 && convergenza; ++j) {
      for (int k = j + 1; k <= n && convergenza; ++k) {
        const double* jk = w.coppia(j, k);
        const double* jj = w.coppia(j, j);
        const double* kk = w.coppia(k, k);
        if (rapporto(jk[0], jj[0], kk[0]) >= tolleranza2 || rapporto(jk[1], jj[1], kk[1]) >= tolleranza2)
          convergenza = false;
      }
    }
    if (!convergenza) D = L;
  } while (!(s > MaxIterazioni || convergenza));

  // Unit generalized mass for each mode.
  for (int j = 1; j <= n; ++j) {
    const double radice = std::sqrt(w.coppia(j, j)[1]);
    const double* x = w.colonnaX(j);
    for (int i = 1; i <= n; ++i) ModiPropri(i, j) = x[i] / radice;
  }
  for (int i = 1; i <= n; ++i) Omega2(i) = L[i];

  // Selection by strict comparison: among equal values the first found wins,
  // and the exchange may move equal eigenvalues past each other.
  for (int i = 1; i <= n - 1; ++i) {
    double minimo = Omega2(i);
    int m = i;
    for (int k = i + 1; k <= n; ++k) {
      if (Omega2(k) < minimo) {
        minimo = Omega2(k);
        m = k;
      }
    }
    if (m != i) {
      Scambia(Omega2(i), Omega2(m));
      for (int r = 1; r <= n; ++r) Scambia(ModiPropri(r, i), ModiPropri(r, m));
    }
  }
}

}  // namespace numeric
