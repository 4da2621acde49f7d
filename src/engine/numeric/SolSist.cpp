#include "engine/numeric/SolSist.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/numeric/Accesso.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Ausiliari.h"
#include "engine/numeric/NumericError.h"

namespace numeric {

namespace {

[[noreturn]] void errore(const char* routine, int numero, const char* motivo,
                         NumericError::Kind kind = NumericError::Kind::Misuse) {
  throw NumericError("ERRORE " + std::to_string(numero) + " in " + routine + " - " + motivo, kind);
}

[[noreturn]] void pivotNullo(const char* routine, int numero, const char* motivo, int incognita) {
  NumericError e("ERRORE " + std::to_string(numero) + " in " + routine + " - " + motivo, NumericError::Kind::Data);
  e.setIncognita(incognita);
  throw e;
}

// A pivot is singular when exactly 0 or, relative to the degree of freedom's
// diagonal before any elimination, a rounding residue: a mechanism must not
// pass as a solution with huge displacements. An original diagonal of 0
// leaves only the exact-zero test.
bool pivotSingolare(double pivot, double diagonaleOriginale) {
  return pivot == 0.0 || std::fabs(pivot) <= 1E-10 * std::fabs(diagonaleOriginale);
}

// Maximal runs [inizio, fine] of consecutive non-zero couplings c[i]: the
// elimination skips exactly-zero couplings, and inside a run the update of a
// row is one contiguous loop.
using Tratti = std::vector<std::pair<int, int>>;

void trovaTratti(const double* c, int primo, int ultimo, Tratti& tratti) {
  tratti.clear();
  int i = primo;
  while (i <= ultimo) {
    while (i <= ultimo && c[i] == 0.0) ++i;
    const int inizio = i;
    while (i <= ultimo && c[i] != 0.0) ++i;
    if (inizio < i) tratti.emplace_back(inizio, i - 1);
  }
}

// dst[i] = dst[i] - r[i] q for every i >= da inside the runs: one row of the
// rank-1 update that eliminating one degree of freedom makes.
[[gnu::always_inline]] inline void aggiornaRiga(double* dst, const double* r, double q, int da, const Tratti& tratti) {
  for (auto [inizio, fine] : tratti) {
    for (int i = std::max(inizio, da); i <= fine; ++i) dst[i] = dst[i] - r[i] * q;
  }
}

// A row whose multiplier q is exactly 0 changes nothing: x - r 0 is x itself,
// bit for bit, when r is finite and x is not -0. About half the rows of a
// condensed frame are such rows. A difference of two values is -0 only when
// the first one is, and a multiplier, once stored, is never updated again; so
// when the blocks start with finite values and no -0, such rows are passed by
// as long as every multiplier is finite. From the first step with one that is
// not, every row is updated again.
bool neutroPerZero(double x) { return std::isfinite(x) && !(x == 0.0 && std::signbit(x)); }

bool righeNeutre(const EngineMatrix& A, int righe, int primaColonna, int ultimaColonna, bool triangolo) {
  for (int i = 1; i <= righe; ++i) {
    const double* a = A.row(i);
    for (int j = triangolo ? i : primaColonna; j <= ultimaColonna; ++j)
      if (!neutroPerZero(a[j])) return false;
  }
  return true;
}

bool moltiplicatoriFiniti(const std::vector<double>& r, const Tratti& tratti) {
  for (auto [inizio, fine] : tratti)
    for (int i = inizio; i <= fine; ++i)
      if (!std::isfinite(r[i])) return false;
  return true;
}

// Calls aggiorna(j) for the rows j of [primo, ultimo] in ascending order; with
// soloTratti, only for those inside the runs (a multiplier that is not 0).
template <class Aggiorna>
[[gnu::always_inline]] inline void perRighe(bool soloTratti, const Tratti& tratti, int primo, int ultimo, Aggiorna aggiorna) {
  if (!soloTratti) {
    for (int j = primo; j <= ultimo; ++j) aggiorna(j);
    return;
  }
  for (auto [inizio, fine] : tratti)
    for (int j = std::max(inizio, primo); j <= std::min(fine, ultimo); ++j) aggiorna(j);
}

struct DimensioniK2 {
  int NT;
  int NA;
};

DimensioniK2 controllaBlocchi(const char* routine, const EngineMatrix& KTT, const EngineMatrix& KTA,
                              const EngineMatrix& KAA, int SemiBanda) {
  const int NT = KTT.rows();
  const int NA = KTA.cols();
  if (KTT.cols() != NT) errore(routine, 2, "matrice KTT non quadrata");
  // A band without its diagonal column cannot hold any A degree of freedom.
  if (KAA.rows() != NA || KAA.cols() != SemiBanda || (NA > 0 && SemiBanda < 1))
    errore(routine, 3, "dimensioni di KAA non corrette");
  if (KTA.rows() != NT) errore(routine, 4, "dimensioni di KTA non corrette");
  richiediMatrice(KTT, routine, "KTT");
  richiediMatrice(KTA, routine, "KTA");
  richiediMatrice(KAA, routine, "KAA");
  return {NT, NA};
}

// Eliminates the A degrees of freedom from the last to the first. For one k
// the work is a rank-1 update of the band rows s..k-1, of KTA and of the
// upper triangle of KTT; it runs row by row, and every element receives the
// same operations in the same order as when eliminating coupling by coupling.
[[gnu::always_inline]] inline void condensa(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA,
                                            int SemiBanda, int NT, int NA, std::vector<double>& diagonale) {
  diagonale.assign(static_cast<std::size_t>(NT) + NA + 1, 0.0);
  for (int i = 1; i <= NT; ++i) diagonale[i] = KTT.row(i)[i];
  for (int k = 1; k <= NA; ++k) diagonale[NT + k] = KAA.row(k)[1];

  const std::size_t dim = static_cast<std::size_t>(std::max(NT, NA)) + 1;
  std::vector<double> c(dim), r(dim), t(dim), rt(dim);
  Tratti tratti, trattiT;
  bool saltaNulli = righeNeutre(KTT, NT, 1, NT, true) && righeNeutre(KTA, NT, 1, NA, false) &&
                    righeNeutre(KAA, NA, 1, SemiBanda, false);

  for (int k = NA; k >= 1; --k) {
    verificaAnnullamento();
    const double d = KAA.row(k)[1];
    if (pivotSingolare(d, diagonale[NT + k]))
      pivotNullo("TriangK2", 5, "valore 0 nella diagonale principale di KAA", NT + k);
    const int m = std::min(k, SemiBanda);
    const int s = k - m + 1;

    // Couplings of k with the A degrees of freedom s..k-1 and with the T
    // degrees of freedom, and their multipliers. The updates below leave
    // column k of KTA and row k of KAA as they are.
    for (int i = s; i <= k - 1; ++i) c[i] = KAA.row(i)[k - i + 1];
    trovaTratti(c.data(), s, k - 1, tratti);
    for (auto [inizio, fine] : tratti)
      for (int i = inizio; i <= fine; ++i) r[i] = c[i] / d;
    for (int i = 1; i <= NT; ++i) t[i] = KTA.row(i)[k];
    trovaTratti(t.data(), 1, NT, trattiT);
    for (auto [inizio, fine] : trattiT)
      for (int i = inizio; i <= fine; ++i) rt[i] = t[i] / d;
    saltaNulli = saltaNulli && moltiplicatoriFiniti(r, tratti) && moltiplicatoriFiniti(rt, trattiT);

    perRighe(saltaNulli, trattiT, 1, NT,
             [&](int j) { aggiornaRiga(KTA.row(j), r.data(), t[j], s, tratti); });
    // Element (j, i) of the band is KAA(j, i - j + 1).
    perRighe(saltaNulli, tratti, s, k - 1,
             [&](int j) { aggiornaRiga(KAA.row(j) + 1 - j, r.data(), c[j], j, tratti); });
    for (auto [inizio, fine] : tratti)
      for (int i = inizio; i <= fine; ++i) KAA.row(i)[k - i + 1] = r[i];

    perRighe(saltaNulli, trattiT, 1, NT,
             [&](int j) { aggiornaRiga(KTT.row(j), rt.data(), t[j], j, trattiT); });
    for (auto [inizio, fine] : trattiT)
      for (int i = inizio; i <= fine; ++i) KTA.row(i)[k] = rt[i];
  }
}

// Factors the upper triangle of the (condensed) KTT by the same elimination.
[[gnu::always_inline]] inline void fattorizza(EngineMatrix& KTT, int NT, const std::vector<double>& diagonale) {
  std::vector<double> c(static_cast<std::size_t>(NT) + 1), r(static_cast<std::size_t>(NT) + 1);
  Tratti tratti;
  bool saltaNulli = righeNeutre(KTT, NT, 1, NT, true);
  for (int k = NT; k >= 1; --k) {
    verificaAnnullamento();
    const double d = KTT.row(k)[k];
    if (pivotSingolare(d, diagonale[k]))
      pivotNullo("TriangK2", 6, "valore 0 nella diagonale principale di KTT", k);
    for (int i = 1; i <= k - 1; ++i) c[i] = KTT.row(i)[k];
    trovaTratti(c.data(), 1, k - 1, tratti);
    for (auto [inizio, fine] : tratti)
      for (int i = inizio; i <= fine; ++i) r[i] = c[i] / d;
    saltaNulli = saltaNulli && moltiplicatoriFiniti(r, tratti);
    perRighe(saltaNulli, tratti, 1, k - 1,
             [&](int j) { aggiornaRiga(KTT.row(j), r.data(), c[j], j, tratti); });
    for (auto [inizio, fine] : tratti)
      for (int i = inizio; i <= fine; ++i) KTT.row(i)[k] = r[i];
  }
}

// The condensation and the factorisation as TriangK2 asks for them.
[[gnu::always_inline]] inline void elimina(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda,
                                           int Modo, int NT, int NA, std::vector<double>& DiagonaleOriginale) {
  if (Modo != 2) condensa(KTT, KTA, KAA, SemiBanda, NT, NA, DiagonaleOriginale);
  if (Modo != 1) {
    if (DiagonaleOriginale.size() < static_cast<std::size_t>(NT) + 1) {
      // No diagonal kept from the condensation: compare with the condensed one.
      DiagonaleOriginale.assign(static_cast<std::size_t>(NT) + 1, 0.0);
      for (int i = 1; i <= NT; ++i) DiagonaleOriginale[i] = KTT.row(i)[i];
    }
    fattorizza(KTT, NT, DiagonaleOriginale);
  }
}

// The same eliminations compiled for each instruction set: the rows' updates
// are element by element, so wider vectors give every element the same
// operations.
void eliminaBase(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda, int Modo, int NT, int NA,
                 std::vector<double>& DiagonaleOriginale) {
  elimina(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
}
[[gnu::target("avx2")]] void eliminaAvx2(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda,
                                         int Modo, int NT, int NA, std::vector<double>& DiagonaleOriginale) {
  elimina(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
}
[[gnu::target("avx512f")]] void eliminaAvx512(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda,
                                              int Modo, int NT, int NA, std::vector<double>& DiagonaleOriginale) {
  elimina(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
}

}  // namespace

void Triang(EngineMatrix& A, IntTable& IPVT) {
  const int N = A.rows();
  if (A.cols() != N) errore("Triang", 2, "matrice dei coefficienti A non quadrata");
  if (IPVT.size() < N - 1) errore("Triang", 3, "array IPVT insufficiente");
  richiediMatrice(A, "Triang", "A");
  richiediVettore(IPVT, "Triang", "IPVT");

  std::vector<double> diagonale(static_cast<std::size_t>(N) + 1);
  for (int k = 1; k <= N; ++k) diagonale[k] = A.row(k)[k];
  Tratti tratti;
  auto controllaPivot = [&](int k) {
    if (pivotSingolare(A.row(k)[k], diagonale[k]))
      pivotNullo("Triang", 4, "matrice dei coefficienti A singolare", k);
  };

  for (int k = 1; k <= N - 1; ++k) {
    verificaAnnullamento();
    int p = k;
    for (int i = k + 1; i <= N; ++i) {
      if (std::fabs(A.row(i)[k]) > std::fabs(A.row(p)[k])) p = i;
    }
    IPVT(k) = p;
    double* ak = A.row(k);
    double* ap = A.row(p);
    Scambia(ap[k], ak[k]);
    controllaPivot(k);
    for (int i = k + 1; i <= N; ++i) A.row(i)[k] = A.row(i)[k] / ak[k];
    // The exchanges of row k and row p come first and the updates then run
    // row by row over the runs of columns whose element in row k is not 0
    // (a column with 0 there is not updated); each element still gets the
    // same operation.
    for (int j = k + 1; j <= N; ++j) Scambia(ak[j], ap[j]);
    trovaTratti(ak, k + 1, N, tratti);
    for (int i = k + 1; i <= N; ++i) {
      double* ai = A.row(i);
      const double l = ai[k];
      for (auto [inizio, fine] : tratti)
        for (int j = inizio; j <= fine; ++j) ai[j] = ai[j] - l * ak[j];
    }
  }
  if (N >= 1) controllaPivot(N);
}

void Risolve(const EngineMatrix& A, EngineMatrix& B, const IntTable& IPVT) {
  const int N = A.rows();
  if (A.cols() != N) errore("Risolve", 2, "matrice dei coefficienti A non quadrata");
  if (IPVT.size() < N - 1 || B.rows() < N) errore("Risolve", 3, "array B o IPVT insufficiente");
  richiediMatrice(A, "Risolve", "A");
  richiediVettore(B, "Risolve", "B");
  richiediVettore(IPVT, "Risolve", "IPVT");

  double* b = B.data();
  for (int k = 1; k <= N - 1; ++k) {
    Scambia(B(IPVT(k)), b[k]);  // checked: the pivot rows come from the caller
    for (int j = k + 1; j <= N; ++j) b[j] = b[j] - A.row(j)[k] * b[k];
  }
  for (int k = N; k >= 1; --k) {
    b[k] = b[k] / A.row(k)[k];
    for (int j = 1; j <= k - 1; ++j) b[j] = b[j] - A.row(j)[k] * b[k];
  }
}

void TriangK2(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda, int Modo,
              std::vector<double>& DiagonaleOriginale) {
  TriangK2(IstruzioniMigliori(), KTT, KTA, KAA, SemiBanda, Modo, DiagonaleOriginale);
}

void TriangK2(Istruzioni istruzioni, EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SemiBanda,
              int Modo, std::vector<double>& DiagonaleOriginale) {
  const auto [NT, NA] = controllaBlocchi("TriangK2", KTT, KTA, KAA, SemiBanda);
  switch (istruzioni) {
    case Istruzioni::Avx512:
      eliminaAvx512(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
      return;
    case Istruzioni::Avx2:
      eliminaAvx2(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
      return;
    case Istruzioni::Base:
      break;
  }
  eliminaBase(KTT, KTA, KAA, SemiBanda, Modo, NT, NA, DiagonaleOriginale);
}

void RisolveK2(const EngineMatrix& KTT, const EngineMatrix& KTA, const EngineMatrix& KAA,
               int SemiBanda, int Modo, EngineMatrix& B) {
  const auto [NT, NA] = controllaBlocchi("RisolveK2", KTT, KTA, KAA, SemiBanda);
  if (B.rows() < NT + NA) errore("RisolveK2", 6, "array B insufficiente");
  richiediVettore(B, "RisolveK2", "B");
  if (Modo != 0 && Modo != 1 && Modo != 2) return;

  double* b = B.data();
  double* bA = b + NT;  // bA[k] is A degree of freedom k

  if (Modo == 0 || Modo == 1) {
    // The A loads q take nothing from the T loads: they are reduced first,
    // then each T load takes its terms q KTA(j, k) for k = NA..1, in that
    // order, along its row of KTA.
    std::vector<double> q(static_cast<std::size_t>(NA) + 1);
    for (int k = NA; k >= 1; --k) {
      q[k] = bA[k];
      bA[k] = q[k] / KAA.row(k)[1];
      const int m = std::min(k, SemiBanda);
      for (int i = k - 1; i >= k - m + 1; --i) bA[i] = bA[i] - q[k] * KAA.row(i)[k - i + 1];
    }
    for (int j = 1; j <= NT; ++j) {
      const double* ta = KTA.row(j);
      for (int k = NA; k >= 1; --k) b[j] = b[j] - q[k] * ta[k];
    }
  }
  if (Modo == 0) {
    for (int k = NT; k >= 1; --k) {
      const double q = b[k];
      b[k] = q / KTT.row(k)[k];
      for (int i = 1; i <= k - 1; ++i) b[i] = b[i] - q * KTT.row(i)[k];
    }
    for (int k = 1; k <= NT; ++k) {
      const double* tt = KTT.row(k);
      for (int j = k + 1; j <= NT; ++j) b[j] = b[j] - b[k] * tt[j];
    }
  }
  if (Modo == 0 || Modo == 2) {
    for (int j = 1; j <= NT; ++j) {
      const double* ta = KTA.row(j);
      for (int k = 1; k <= NA; ++k) bA[k] = bA[k] - b[j] * ta[k];
    }
    for (int k = 1; k <= NA; ++k) {
      const double* aa = KAA.row(k);
      const int h = std::min(SemiBanda, NA - k + 1);
      for (int j = k + 1; j <= k + h - 1; ++j) bA[j] = bA[j] - bA[k] * aa[j - k + 1];
    }
  }
}

}  // namespace numeric
