#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/numeric/SolSist.h"
#include "support/ErroreNumerico.h"
#include "support/IstruzioniProva.h"
#include "support/MatriciProva.h"
#include "support/SistemiBandati.h"

namespace {

using numeric::EngineMatrix;
using numeric::IntTable;
using numeric::NumericError;
using testsupport::erroreDi;
using testsupport::matrice;
using testsupport::testoErrore;
using testsupport::vettore;

const char* const kTriang4 = "ERRORE 4 in Triang - matrice dei coefficienti A singolare";
const char* const kTriangK2_5 = "ERRORE 5 in TriangK2 - valore 0 nella diagonale principale di KAA";
const char* const kTriangK2_6 = "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT";

// Factors A and solves for b with Triang and Risolve.
EngineMatrix risolviDenso(EngineMatrix A, EngineMatrix b) {
  IntTable ipvt = IntTable::vector(std::max(A.rows() - 1, 0));
  numeric::Triang(A, ipvt);
  numeric::Risolve(A, b, ipvt);
  return b;
}

void attendiErroreDati(const std::function<void()>& chiamata, const char* testo) {
  auto e = erroreDi(chiamata);
  ASSERT_TRUE(e.has_value()) << testo;
  EXPECT_STREQ(testo, e->what());
  EXPECT_EQ(NumericError::Kind::Data, e->kind());
}

TEST(TriangRisolve, SmallCases) {
  EXPECT_EQ(vettore({2}), risolviDenso(matrice({{4}}), vettore({8})));  // no IPVT element needed

  EngineMatrix A = matrice({{0, 1}, {1, 0}});
  IntTable ipvt = IntTable::vector(1);
  numeric::Triang(A, ipvt);
  EXPECT_EQ(2, ipvt(1));
  EngineMatrix b = vettore({3, 5});
  numeric::Risolve(A, b, ipvt);
  EXPECT_EQ(vettore({5, 3}), b);

  // Equal magnitudes of opposite sign: the first row below wins.
  EngineMatrix C = matrice({{1, 1, 0}, {2, 0, 1}, {-2, 1, 1}});
  IntTable ipvtC = IntTable::vector(2);
  numeric::Triang(C, ipvtC);
  EXPECT_EQ(2, ipvtC(1));
}

TEST(TriangRisolve, LongerArraysKeepTheirTail) {
  EngineMatrix A = matrice({{2, 1}, {1, 3}});
  IntTable ipvt = IntTable::vector(4);
  ipvt.fill(-9);
  numeric::Triang(A, ipvt);
  EXPECT_EQ(-9, ipvt(2));
  EXPECT_EQ(-9, ipvt(4));

  EngineMatrix b = vettore({3, 4, 77});
  numeric::Risolve(A, b, ipvt);
  EXPECT_DOUBLE_EQ(1, b(1));
  EXPECT_DOUBLE_EQ(1, b(2));
  EXPECT_EQ(77, b(3));

  // The same factors serve a second right-hand side exactly as a fresh run.
  EngineMatrix c = vettore({1, -2, 0});
  numeric::Risolve(A, c, ipvt);
  EngineMatrix atteso = risolviDenso(matrice({{2, 1}, {1, 3}}), vettore({1, -2}));
  EXPECT_EQ(atteso(1), c(1));
  EXPECT_EQ(atteso(2), c(2));
}

TEST(TriangRisolve, SingularMatricesGiveError4) {
  const std::vector<EngineMatrix> singolari = {
      matrice({{0}}),
      matrice({{2, 4, 1}, {1, 2, 3}, {4, 8, 5}}),  // column 2 exactly 0 from row 2 at step 2
      matrice({{1, 2}, {2, 4}}),                   // only the last pivot is 0
      // Rank 2: the last pivot is a rounding residue (about 1E-16), not 0.
      matrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
  };
  for (EngineMatrix A : singolari) {
    IntTable ipvt = IntTable::vector(A.rows());
    attendiErroreDati([&] { numeric::Triang(A, ipvt); }, kTriang4);
  }
}

TEST(TriangRisolve, SingularityTestIsRelative) {
  const EngineMatrix A = matrice({{4, -2, 1}, {3, 6, -4}, {2, 1, 8}});
  const EngineMatrix b = vettore({12, -25, 32});
  EngineMatrix piccola = A;
  EngineMatrix bPiccolo = b;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) piccola(i, j) *= 1E-20;
    bPiccolo(i) *= 1E-20;
  }
  const EngineMatrix x = risolviDenso(A, b);
  const EngineMatrix y = risolviDenso(piccola, bPiccolo);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(x(i), y(i), 1E-12);
}

TEST(TriangRisolve, ShapeErrors) {
  auto m = [](int r, int c) { return EngineMatrix::matrix(r, c); };
  EXPECT_EQ("ERRORE 2 in Triang - matrice dei coefficienti A non quadrata", testoErrore([&] {
              auto A = m(2, 3);
              auto p = IntTable::vector(2);
              numeric::Triang(A, p);
            }));
  EXPECT_EQ("ERRORE 3 in Triang - array IPVT insufficiente", testoErrore([&] {
              auto A = m(3, 3);
              auto p = IntTable::vector(1);
              numeric::Triang(A, p);
            }));
  EXPECT_EQ("ERRORE 2 in Risolve - matrice dei coefficienti A non quadrata", testoErrore([&] {
              auto b = EngineMatrix::vector(3);
              numeric::Risolve(m(3, 2), b, IntTable::vector(2));
            }));
  EXPECT_EQ("ERRORE 3 in Risolve - array B o IPVT insufficiente", testoErrore([&] {
              auto b = EngineMatrix::vector(2);
              numeric::Risolve(m(3, 3), b, IntTable::vector(2));
            }));
  EXPECT_EQ("ERRORE 3 in Risolve - array B o IPVT insufficiente", testoErrore([&] {
              auto b = EngineMatrix::vector(3);
              numeric::Risolve(m(3, 3), b, IntTable::vector(1));
            }));
}

// ---------------------------------------------------------------------------
// Static condensation onto a banded block

struct Blocchi {
  EngineMatrix KTT, KTA, KAA;
  int SemiBanda;
  std::vector<double> diagonale;
  std::optional<numeric::Istruzioni> istruzioni;  // none: the one TriangK2 picks

  explicit Blocchi(const testsupport::SistemaBandato& s, std::optional<numeric::Istruzioni> insieme = std::nullopt)
      : KTT(s.KTT), KTA(s.KTA), KAA(s.KAA), SemiBanda(s.SemiBanda), istruzioni(insieme) {}
  void triang(int modo) {
    if (istruzioni)
      numeric::TriangK2(*istruzioni, KTT, KTA, KAA, SemiBanda, modo, diagonale);
    else
      numeric::TriangK2(KTT, KTA, KAA, SemiBanda, modo, diagonale);
  }
  EngineMatrix risolvi(int modo, EngineMatrix B) const {
    numeric::RisolveK2(KTT, KTA, KAA, SemiBanda, modo, B);
    return B;
  }
};

struct Forma {
  int NT, NA, SemiBanda;
  double densita;
};

const std::vector<Forma> kForme = {
    {0, 30, 1, 1.0}, {0, 30, 5, 1.0},  {0, 12, 12, 1.0}, {3, 25, 4, 1.0},  {4, 10, 10, 1.0},
    {2, 20, 1, 1.0}, {4, 30, 6, 0.5}, {5, 0, 1, 1.0},    {9, 70, 23, 0.8}, {40, 50, 8, 0.9},
};

// The instruction set TriangK2 picks, then every one this processor has.
std::vector<std::pair<std::string, std::optional<numeric::Istruzioni>>> insiemi() {
  std::vector<std::pair<std::string, std::optional<numeric::Istruzioni>>> tutti = {{"", std::nullopt}};
  for (const auto& [nome, istruzioni] : testsupport::IstruzioniDisponibili())
    tutti.emplace_back(" (" + nome + ")", istruzioni);
  return tutti;
}

std::string nome(const Forma& f) {
  return "NT=" + std::to_string(f.NT) + " NA=" + std::to_string(f.NA) +
         " SemiBanda=" + std::to_string(f.SemiBanda) + " densita=" + std::to_string(f.densita);
}

TEST(TriangK2, SolutionAgreesWithADenseSolve) {
  for (const Forma& f : kForme) {
    const auto s = testsupport::GeneraSistemaBandato(f.NT, f.NA, f.SemiBanda, 11, f.densita);
    Blocchi b(s);
    b.triang(0);
    const EngineMatrix x = b.risolvi(0, s.Carichi);
    const EngineMatrix atteso = risolviDenso(testsupport::MatriceDensa(s), s.Carichi);
    for (int i = 1; i <= f.NT + f.NA; ++i) EXPECT_NEAR(atteso(i), x(i), 1E-12) << nome(f);
  }
}

// The eliminations written loop for loop as documented, coupling by
// coupling: the library's row-by-row loops must give the same bits.
void triangLetterale(EngineMatrix& A, IntTable& ipvt) {
  const int N = A.rows();
  for (int k = 1; k <= N - 1; ++k) {
    int p = k;
    for (int i = k + 1; i <= N; ++i)
      if (std::fabs(A(i, k)) > std::fabs(A(p, k))) p = i;
    ipvt(k) = p;
    std::swap(A(p, k), A(k, k));
    for (int i = k + 1; i <= N; ++i) A(i, k) = A(i, k) / A(k, k);
    for (int j = k + 1; j <= N; ++j) {
      std::swap(A(k, j), A(p, j));
      if (A(k, j) != 0)
        for (int i = k + 1; i <= N; ++i) A(i, j) = A(i, j) - A(i, k) * A(k, j);
    }
  }
}

void triangK2Letterale(EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA, int SB, int modo = 0) {
  const int NT = KTT.rows(), NA = KTA.cols();
  for (int k = modo != 2 ? NA : 0; k >= 1; --k) {
    const int s = k - std::min(k, SB) + 1;
    for (int i = k - 1; i >= s; --i) {
      if (KAA(i, k - i + 1) == 0) continue;
      const double r = KAA(i, k - i + 1) / KAA(k, 1);
      for (int j = 1; j <= NT; ++j) KTA(j, i) = KTA(j, i) - r * KTA(j, k);
      for (int j = s; j <= i; ++j) KAA(j, i - j + 1) = KAA(j, i - j + 1) - r * KAA(j, k - j + 1);
      KAA(i, k - i + 1) = r;
    }
    for (int i = NT; i >= 1; --i) {
      if (KTA(i, k) == 0) continue;
      const double r = KTA(i, k) / KAA(k, 1);
      for (int j = 1; j <= i; ++j) KTT(j, i) = KTT(j, i) - r * KTA(j, k);
      KTA(i, k) = r;
    }
  }
  for (int k = modo != 1 ? NT : 0; k >= 1; --k) {
    for (int i = k - 1; i >= 1; --i) {
      if (KTT(i, k) == 0) continue;
      const double r = KTT(i, k) / KTT(k, k);
      for (int j = 1; j <= i; ++j) KTT(j, i) = KTT(j, i) - r * KTT(j, k);
      KTT(i, k) = r;
    }
  }
}

TEST(TriangK2, SameBitsAsTheEliminationCouplingByCoupling) {
  for (const auto& [insieme, istruzioni] : insiemi()) {
    for (const Forma& f : kForme) {
      for (double densita : {f.densita, 0.3}) {
        const auto s = testsupport::GeneraSistemaBandato(f.NT, f.NA, f.SemiBanda, 17, densita);
        Blocchi b(s, istruzioni);
        b.triang(0);
        EngineMatrix KTT = s.KTT, KTA = s.KTA, KAA = s.KAA;
        triangK2Letterale(KTT, KTA, KAA, f.SemiBanda);
        EXPECT_TRUE(testsupport::stessiBit(KTT, b.KTT)) << nome(f) << insieme;
        EXPECT_TRUE(testsupport::stessiBit(KTA, b.KTA)) << nome(f) << insieme;
        EXPECT_TRUE(testsupport::stessiBit(KAA, b.KAA)) << nome(f) << insieme;
      }
    }
  }
  // Triang too, on a dense matrix with zeros in it.
  const auto s = testsupport::GeneraSistemaBandato(3, 9, 4, 29, 0.6);
  EngineMatrix A = testsupport::MatriceDensa(s);
  for (int i = 1; i <= 12; ++i) A(i, 13 - i) += 3.0 * i;  // not symmetric: rows get exchanged
  EngineMatrix atteso = A;
  IntTable ipvt = IntTable::vector(11), ipvtAtteso = IntTable::vector(11);
  numeric::Triang(A, ipvt);
  triangLetterale(atteso, ipvtAtteso);
  EXPECT_EQ(atteso, A);
  EXPECT_EQ(ipvtAtteso, ipvt);
}

// Rows whose multiplier is 0 are passed by only where that leaves the same
// bits: x - r 0 turns a -0 into 0, and an infinite r makes it NaN.
TEST(TriangK2, SameBitsWithNegativeZerosAndExtremeMultipliers) {
  auto zeriNegativi = [](EngineMatrix& A, int ogni) {
    int n = 0;
    for (int i = 1; i <= A.rows(); ++i)
      for (int j = 1; j <= A.cols(); ++j)
        if (A(i, j) == 0 && ++n % ogni == 0) A(i, j) = -0.0;
  };
  auto confronta = [](const testsupport::SistemaBandato& sistema, const std::string& caso) {
    for (const auto& [insieme, istruzioni] : insiemi()) {
      testsupport::SistemaBandato s = sistema;
      Blocchi b(s, istruzioni);
      b.triang(1);
      triangK2Letterale(s.KTT, s.KTA, s.KAA, s.SemiBanda, 1);
      EXPECT_TRUE(testsupport::stessiBit(s.KTT, b.KTT)) << caso << insieme << ", condensed";
      b.triang(2);
      triangK2Letterale(s.KTT, s.KTA, s.KAA, s.SemiBanda, 2);
      EXPECT_TRUE(testsupport::stessiBit(s.KTT, b.KTT)) << caso << insieme;
      EXPECT_TRUE(testsupport::stessiBit(s.KTA, b.KTA)) << caso << insieme;
      EXPECT_TRUE(testsupport::stessiBit(s.KAA, b.KAA)) << caso << insieme;
    }
  };
  for (const char* blocco : {"KTT", "KTA", "KAA"}) {
    // Few A DOFs, so that many zeros of KTT keep their sign to the end.
    auto s = testsupport::GeneraSistemaBandato(30, blocco == std::string("KTT") ? 3 : 30, 6, 31, 0.2);
    zeriNegativi(blocco == std::string("KTT") ? s.KTT : blocco == std::string("KTA") ? s.KTA : s.KAA, 2);
    confronta(s, std::string("-0 in ") + blocco);
  }
  // The last A DOF's coupling with T DOF 2 over a tiny pivot: an infinite
  // multiplier, while T DOF 1 has no coupling with it.
  auto s = testsupport::GeneraSistemaBandato(4, 20, 5, 37, 0.3);
  s.KTA(1, 20) = 0;
  s.KTA(2, 20) = 1E308;
  s.KAA(20, 1) = 1E-10;
  confronta(s, "infinite multiplier");
}

// After Modo 1 the upper triangle of KTT is K_TT - K_TA K_AA^-1 K_AT and the
// reduced loads are b_T - K_TA K_AA^-1 b_A.
TEST(TriangK2, CondensationGivesTheSchurComplement) {
  for (const Forma& f : kForme) {
    if (f.NT == 0 || f.NA == 0) continue;
    const auto s = testsupport::GeneraSistemaBandato(f.NT, f.NA, f.SemiBanda, 23, f.densita);
    Blocchi b(s);
    b.triang(1);
    const EngineMatrix ridotti = b.risolvi(1, s.Carichi);

    // Dense K_AA and the columns K_AA^-1 K_AT, K_AA^-1 b_A.
    const EngineMatrix K = testsupport::MatriceDensa(s);
    EngineMatrix KAA = EngineMatrix::matrix(f.NA, f.NA);
    for (int i = 1; i <= f.NA; ++i)
      for (int j = 1; j <= f.NA; ++j) KAA(i, j) = K(f.NT + i, f.NT + j);
    auto applicaInversa = [&](const std::function<double(int)>& colonna) {
      EngineMatrix v = EngineMatrix::vector(f.NA);
      for (int k = 1; k <= f.NA; ++k) v(k) = colonna(k);
      return risolviDenso(KAA, v);
    };
    const EngineMatrix yb = applicaInversa([&](int k) { return s.Carichi(f.NT + k); });
    for (int j = 1; j <= f.NT; ++j) {
      const EngineMatrix y = applicaInversa([&](int k) { return K(f.NT + k, j); });
      for (int i = 1; i <= j; ++i) {
        double schur = K(i, j);
        for (int k = 1; k <= f.NA; ++k) schur -= K(i, f.NT + k) * y(k);
        EXPECT_NEAR(schur, b.KTT(i, j), 1E-12) << nome(f);
      }
      double carico = s.Carichi(j);
      for (int k = 1; k <= f.NA; ++k) carico -= K(j, f.NT + k) * yb(k);
      EXPECT_NEAR(carico, ridotti(j), 1E-12) << nome(f);
    }
  }
}

TEST(TriangK2, PhasesInTurnEqualOneCallBitForBit) {
  for (const Forma& f : kForme) {
    const auto s = testsupport::GeneraSistemaBandato(f.NT, f.NA, f.SemiBanda, 5, f.densita);
    Blocchi intero(s);
    intero.triang(0);
    Blocchi fasi(s);
    fasi.triang(1);
    fasi.triang(2);
    EXPECT_EQ(intero.KTT, fasi.KTT) << nome(f);
    EXPECT_EQ(intero.KTA, fasi.KTA) << nome(f);
    EXPECT_EQ(intero.KAA, fasi.KAA) << nome(f);

    // Loads reduced by Modo 1, T part replaced by the displacements of a
    // full solve, then Modo 2: the A displacements of the full solve.
    const EngineMatrix x = intero.risolvi(0, s.Carichi);
    EngineMatrix B = intero.risolvi(1, s.Carichi);
    for (int i = 1; i <= f.NT; ++i) B(i) = x(i);
    EXPECT_EQ(x, intero.risolvi(2, B)) << nome(f);
  }
}

TEST(TriangK2, LowerTriangleOfKTTIsNeverRead) {
  const auto s = testsupport::GeneraSistemaBandato(4, 12, 3, 9);
  Blocchi pulito(s);
  Blocchi sporco(s);
  for (int i = 2; i <= 4; ++i)
    for (int j = 1; j < i; ++j) sporco.KTT(i, j) = std::numeric_limits<double>::quiet_NaN();
  pulito.triang(0);
  sporco.triang(0);
  for (int i = 1; i <= 4; ++i)
    for (int j = i; j <= 4; ++j) EXPECT_EQ(pulito.KTT(i, j), sporco.KTT(i, j));
  EXPECT_EQ(pulito.KTA, sporco.KTA);
  EXPECT_EQ(pulito.risolvi(0, s.Carichi), sporco.risolvi(0, s.Carichi));
}

// The A block of u u' + w w' (rank 2) and the T block v v' (rank 1): their
// last pivots are rounding residues, not exact zeros.
testsupport::SistemaBandato rangoDifettivo(int NT, int NA) {
  testsupport::SistemaBandato s;
  s.NT = NT;
  s.NA = NA;
  s.SemiBanda = std::max(NA, 1);
  s.KTT = EngineMatrix::matrix(NT, NT);
  s.KTA = EngineMatrix::matrix(NT, NA);
  s.KAA = EngineMatrix::matrix(NA, s.SemiBanda);
  const double u[] = {0.1, 0.3, 0.7}, w[] = {0.2, -0.5, 0.9};
  for (int i = 1; i <= NA; ++i)
    for (int j = i; j <= NA; ++j) s.KAA(i, j - i + 1) = u[i - 1] * u[j - 1] + w[i - 1] * w[j - 1];
  for (int i = 1; i <= NT; ++i)
    for (int j = i; j <= NT; ++j) s.KTT(i, j) = u[i - 1] * u[j - 1];
  return s;
}

TEST(TriangK2, ZeroAndResiduePivotsGiveErrors5And6) {
  {
    Blocchi b(rangoDifettivo(0, 3));
    attendiErroreDati([&] { b.triang(0); }, kTriangK2_5);
  }
  {
    Blocchi b(rangoDifettivo(2, 0));
    attendiErroreDati([&] { b.triang(0); }, kTriangK2_6);
  }
  {
    Blocchi b(rangoDifettivo(1, 0));
    b.KTT(1, 1) = 0;
    attendiErroreDati([&] { b.triang(2); }, kTriangK2_6);
  }
  // A zero diagonal whose coupling with the A DOF above it makes the reduced
  // pivot non-zero passes; one without such a coupling stops the condensation
  // when reached, after the higher DOF was eliminated.
  auto s = testsupport::GeneraSistemaBandato(1, 3, 2, 3);
  s.KAA(2, 1) = 0;
  Blocchi accoppiato(s);
  EXPECT_FALSE(erroreDi([&] { accoppiato.triang(0); }).has_value());
  s.KAA(2, 2) = 0;
  Blocchi isolato(s);
  attendiErroreDati([&] { isolato.triang(0); }, kTriangK2_5);
  EXPECT_NE(s.KTA(1, 3), isolato.KTA(1, 3));  // DOF 3 was eliminated first
}

// The unknown of a zero pivot comes with the error, in the blocks' own
// numbering (KTT's first, then KAA's), for the program to name it; the
// text stays the routine's.
TEST(TriangK2, AZeroPivotCarriesItsUnknown) {
  auto unknownOf = [](auto&& chiamata, const char* testo) {
    const std::optional<NumericError> e = erroreDi(chiamata);
    EXPECT_TRUE(e.has_value());
    if (!e) return -1;
    EXPECT_STREQ(testo, e->what());
    return e->incognita();
  };
  for (const auto& [A, incognita] : {std::pair{matrice({{2, 4, 1}, {1, 2, 3}, {4, 8, 5}}), 2},
                                     std::pair{matrice({{1, 2}, {2, 4}}), 2}, std::pair{matrice({{0}}), 1}}) {
    EngineMatrix a = A;
    IntTable ipvt = IntTable::vector(a.rows());
    EXPECT_EQ(incognita, unknownOf([&] { numeric::Triang(a, ipvt); }, kTriang4));
  }
  // A DOF 2 of a system with one T DOF: unknown 1 + 2.
  auto s = testsupport::GeneraSistemaBandato(1, 3, 2, 3);
  s.KAA(2, 1) = 0;
  s.KAA(2, 2) = 0;
  Blocchi isolato(s);
  EXPECT_EQ(3, unknownOf([&] { isolato.triang(0); }, kTriangK2_5));
  Blocchi soloT(rangoDifettivo(1, 0));
  soloT.KTT(1, 1) = 0;
  EXPECT_EQ(1, unknownOf([&] { soloT.triang(2); }, kTriangK2_6));
  // Any other failure names none.
  Blocchi storto(rangoDifettivo(1, 0));
  EXPECT_EQ(0, erroreDi([&] { numeric::TriangK2(storto.KTT, storto.KTA, storto.KAA, 0, 0, storto.diagonale); })
                   .value_or(NumericError("", NumericError::Kind::Misuse))
                   .incognita());
}

// A chain of A DOFs tied by unit members to each other and to the T DOF, with
// no support but a spring on the T DOF: the whole condensed stiffness is the
// spring, while the original diagonal is about 1.
testsupport::SistemaBandato appesoAllaMolla(double molla) {
  const int NA = 6;
  testsupport::SistemaBandato s;
  s.NT = 1;
  s.NA = NA;
  s.SemiBanda = 2;
  s.KTT = matrice({{1 + molla}});
  s.KTA = EngineMatrix::matrix(1, NA);
  s.KTA(1, 1) = -1;
  s.KAA = EngineMatrix::matrix(NA, 2);
  for (int k = 1; k <= NA; ++k) {
    s.KAA(k, 1) = k < NA ? 2 : 1;
    if (k < NA) s.KAA(k, 2) = -1;
  }
  s.Carichi = EngineMatrix::vector(1 + NA);
  s.Carichi(1) = 1;
  return s;
}

TEST(TriangK2, DofHeldOnlyByASoftSpringSolves) {
  const double molla = 1E-8;
  const auto s = appesoAllaMolla(molla);
  Blocchi b(s);
  b.triang(0);
  const EngineMatrix x = b.risolvi(0, s.Carichi);
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(1 / molla, x(i), 1E-6 / molla);
}

TEST(TriangK2, FactorisationJudgesAgainstTheDiagonalKeptByTheCondensation) {
  const auto s = appesoAllaMolla(1E-12);  // condensed pivot 1E-12 of the original 1
  Blocchi intero(s);
  attendiErroreDati([&] { intero.triang(0); }, kTriangK2_6);
  Blocchi fasi(s);
  fasi.triang(1);
  EXPECT_EQ((std::vector<double>{0, 1 + 1E-12, 2, 2, 2, 2, 2, 1}), fasi.diagonale);
  Blocchi senzaDiagonale = fasi;
  attendiErroreDati([&] { fasi.triang(2); }, kTriangK2_6);
  senzaDiagonale.diagonale.clear();  // only the condensed diagonal to compare with
  EXPECT_FALSE(erroreDi([&] { senzaDiagonale.triang(2); }).has_value());
}

TEST(TriangK2, ShapeErrorsAndModoOutsideTheThree) {
  auto m = [](int r, int c) { return EngineMatrix::matrix(r, c); };
  struct Caso {
    EngineMatrix KTT, KTA, KAA;
    int SemiBanda;
    int numero;
  };
  const std::vector<Caso> casi = {
      {m(2, 3), m(2, 4), m(4, 2), 2, 2}, {m(2, 2), m(2, 4), m(3, 2), 2, 3},
      {m(2, 2), m(2, 4), m(4, 3), 2, 3}, {m(2, 2), m(2, 4), m(4, 0), 0, 3},
      {m(2, 2), m(3, 4), m(4, 2), 2, 4},
  };
  const char* motivi[] = {"", "", "matrice KTT non quadrata", "dimensioni di KAA non corrette",
                          "dimensioni di KTA non corrette"};
  for (Caso c : casi) {
    std::vector<double> d;
    EngineMatrix B = EngineMatrix::vector(6);
    const std::string motivo = std::string(" - ") + motivi[c.numero];
    EXPECT_EQ("ERRORE " + std::to_string(c.numero) + " in TriangK2" + motivo,
              testoErrore([&] { numeric::TriangK2(c.KTT, c.KTA, c.KAA, c.SemiBanda, 0, d); }));
    EXPECT_EQ("ERRORE " + std::to_string(c.numero) + " in RisolveK2" + motivo,
              testoErrore([&] { numeric::RisolveK2(c.KTT, c.KTA, c.KAA, c.SemiBanda, 7, B); }));
  }

  const auto s = testsupport::GeneraSistemaBandato(2, 4, 2, 1);
  Blocchi b(s);
  b.triang(0);
  EngineMatrix corto = EngineMatrix::vector(5);
  EXPECT_EQ("ERRORE 6 in RisolveK2 - array B insufficiente",
            testoErrore([&] { numeric::RisolveK2(b.KTT, b.KTA, b.KAA, 2, 0, corto); }));
  EXPECT_EQ(s.Carichi, b.risolvi(3, s.Carichi));
  EXPECT_EQ(s.Carichi, b.risolvi(-1, s.Carichi));
}

}  // namespace
