/*
 * Tests of the matrix library's shape rules and arithmetic. Operations write into bordered outputs
 * whose row 0, column 0 or element 0 holds a marker, so a passing case shows the 1-based workers
 * left index 0 alone. Accepted shape pairs, vector and n by 1 mixes included, give fixed results;
 * refused pairs give numbered Misuse errors; outputs may alias inputs; InversaMat is checked on a
 * permutation, singular inputs, pivot choice and random diagonally dominant matrices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/numeric/Matrix.h"
#include "support/ErroreNumerico.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using numeric::NumericError;
using testsupport::matrice;
using testsupport::testoErrore;
using testsupport::vettore;

constexpr double kBordo = -777.0;

// Index 0 (element 0, row 0, column 0) set to a marker the library must never
// touch: results compare equal to the expected values only with it intact.
EngineMatrix conBordo(EngineMatrix m) {
  // A vector's border is element 0 alone.
  if (m.isVector()) {
    m(0) = kBordo;
    return m;
  }
  // Row 0 and column 0 both, cell (0, 0) included.
  for (int j = 0; j <= m.cols(); ++j) m(0, j) = kBordo;
  for (int i = 0; i <= m.rows(); ++i) m(i, 0) = kBordo;
  return m;
}

struct CasoAccettato {
  const char* nome;
  std::function<EngineMatrix()> esegui;  // returns the operation's output
  EngineMatrix atteso;
};

TEST(MatrixLibrary, AcceptedShapesGiveTheWorkersResults) {
  const EngineMatrix m23 = matrice({{1, 2, 3}, {4, 5, 6}});
  const EngineMatrix col2 = matrice({{1}, {2}});
  const EngineMatrix v2 = vettore({1, 2});

  // Each call writes into a copy of the bordered output captured in the case, so running a case
  // again starts from the same state; mutable lets f write into that copy.
  auto op1 = [](auto f, EngineMatrix out) {
    return [f, out]() mutable {
      f(out);
      return out;
    };
  };
  // The cases show which mixes each operation takes: DuplicaMat and ProdottoCostMat move a vector
  // into an n by 1 column and back, InserMat into a vector ignores the start column, ProdottoMat
  // of a vector of 3 by a vector of 1 scales it, and TrasponeMat turns a vector into 1 by n and 1
  // by n into a vector.
  const std::vector<CasoAccettato> casi = {
      {"AzzeraMat vector", op1([](EngineMatrix& o) { numeric::AzzeraMat(o); },
                               conBordo(vettore({1, 2, 3}))),
       vettore({0, 0, 0})},
      {"AzzeraMat matrix", op1([](EngineMatrix& o) { numeric::AzzeraMat(o); },
                               conBordo(matrice({{1, 2}, {3, 4}}))),
       matrice({{0, 0}, {0, 0}})},
      {"DuplicaMat11", op1([&](EngineMatrix& o) { numeric::DuplicaMat(v2, o); },
                           conBordo(EngineMatrix::vector(2))),
       v2},
      {"DuplicaMat12 fills column 1",
       op1([&](EngineMatrix& o) { numeric::DuplicaMat(v2, o); },
           conBordo(EngineMatrix::matrix(2, 1))),
       col2},
      {"DuplicaMat21", op1([&](EngineMatrix& o) { numeric::DuplicaMat(col2, o); },
                           conBordo(EngineMatrix::vector(2))),
       v2},
      {"DuplicaMat22", op1([&](EngineMatrix& o) { numeric::DuplicaMat(m23, o); },
                           conBordo(EngineMatrix::matrix(2, 3))),
       m23},
      {"InserMat11 ignores the start column",
       op1([](EngineMatrix& o) { numeric::InserMat(vettore({7, 8}), o, 2, -5); },
           conBordo(vettore({1, 2, 3, 4}))),
       vettore({1, 7, 8, 4})},
      {"InserMat12 into a column",
       op1([](EngineMatrix& o) { numeric::InserMat(vettore({7, 8}), o, 2, 3); },
           conBordo(EngineMatrix::matrix(3, 3))),
       matrice({{0, 0, 0}, {0, 0, 7}, {0, 0, 8}})},
      {"InserMat22 at the far corner",
       op1([](EngineMatrix& o) { numeric::InserMat(matrice({{1, 2}, {3, 4}}), o, 2, 2); },
           conBordo(EngineMatrix::matrix(3, 3))),
       matrice({{0, 0, 0}, {0, 1, 2}, {0, 3, 4}})},
      {"ProdottoCostMat1", op1([&](EngineMatrix& o) { numeric::ProdottoCostMat(3, v2, o); },
                               conBordo(EngineMatrix::vector(2))),
       vettore({3, 6})},
      {"ProdottoCostMat n x 1 to vector",
       op1([&](EngineMatrix& o) { numeric::ProdottoCostMat(3, col2, o); },
           conBordo(EngineMatrix::vector(2))),
       vettore({3, 6})},
      {"ProdottoCostMat vector to n x 1",
       op1([&](EngineMatrix& o) { numeric::ProdottoCostMat(3, v2, o); },
           conBordo(EngineMatrix::matrix(2, 1))),
       matrice({{3}, {6}})},
      {"ProdottoCostMat2", op1([&](EngineMatrix& o) { numeric::ProdottoCostMat(-1, m23, o); },
                               conBordo(EngineMatrix::matrix(2, 3))),
       matrice({{-1, -2, -3}, {-4, -5, -6}})},
      {"ProdottoMat22",
       op1([&](EngineMatrix& o) {
             // Row 1: 1 + 3 and 2 + 3; row 2: 4 + 6 and 5 + 6.
             numeric::ProdottoMat(m23, matrice({{1, 0}, {0, 1}, {1, 1}}), o);
           },
           conBordo(EngineMatrix::matrix(2, 2))),
       matrice({{4, 5}, {10, 11}})},
      {"ProdottoMat22 into a vector",
       op1([&](EngineMatrix& o) { numeric::ProdottoMat(m23, matrice({{1}, {1}, {1}}), o); },
           conBordo(EngineMatrix::vector(2))),
       vettore({6, 15})},
      {"ProdottoMat12 outer product",
       op1([&](EngineMatrix& o) { numeric::ProdottoMat(v2, matrice({{3, 4, 5}}), o); },
           conBordo(EngineMatrix::matrix(2, 3))),
       matrice({{3, 4, 5}, {6, 8, 10}})},
      {"ProdottoMat21 into a vector",
       op1([&](EngineMatrix& o) { numeric::ProdottoMat(m23, vettore({1, 0, 2}), o); },
           conBordo(EngineMatrix::vector(2))),
       vettore({7, 16})},
      {"ProdottoMat21 into an r x 1 matrix",
       op1([&](EngineMatrix& o) { numeric::ProdottoMat(m23, vettore({1, 0, 2}), o); },
           conBordo(EngineMatrix::matrix(2, 1))),
       matrice({{7}, {16}})},
      {"ProdottoMat of two vectors",
       op1([&](EngineMatrix& o) { numeric::ProdottoMat(vettore({1, 2, 3}), vettore({2}), o); },
           conBordo(EngineMatrix::vector(3))),
       vettore({2, 4, 6})},
      {"SommaMat1", op1([&](EngineMatrix& o) { numeric::SommaMat(v2, vettore({10, 20}), o); },
                        conBordo(EngineMatrix::vector(2))),
       vettore({11, 22})},
      {"SommaMat vector and n x 1 into n x 1",
       op1([&](EngineMatrix& o) { numeric::SommaMat(v2, col2, o); },
           conBordo(EngineMatrix::matrix(2, 1))),
       matrice({{2}, {4}})},
      {"SommaMat n x 1 and vector into vector",
       op1([&](EngineMatrix& o) { numeric::SommaMat(col2, v2, o); },
           conBordo(EngineMatrix::vector(2))),
       vettore({2, 4})},
      {"SommaMat two n x 1 into a vector",
       op1([&](EngineMatrix& o) { numeric::SommaMat(col2, col2, o); },
           conBordo(EngineMatrix::vector(2))),
       vettore({2, 4})},
      {"SommaMat2", op1([&](EngineMatrix& o) { numeric::SommaMat(m23, m23, o); },
                        conBordo(EngineMatrix::matrix(2, 3))),
       matrice({{2, 4, 6}, {8, 10, 12}})},
      {"TrasponeMat1 vector to 1 x n",
       op1([](EngineMatrix& o) { numeric::TrasponeMat(vettore({1, 2, 3}), o); },
           conBordo(EngineMatrix::matrix(1, 3))),
       matrice({{1, 2, 3}})},
      {"TrasponeMat1 vector of 1 to vector of 1",
       op1([](EngineMatrix& o) { numeric::TrasponeMat(vettore({5}), o); },
           conBordo(EngineMatrix::vector(1))),
       vettore({5})},
      {"TrasponeMat2", op1([&](EngineMatrix& o) { numeric::TrasponeMat(m23, o); },
                           conBordo(EngineMatrix::matrix(3, 2))),
       matrice({{1, 4}, {2, 5}, {3, 6}})},
      {"TrasponeMat2 1 x n to vector",
       op1([](EngineMatrix& o) { numeric::TrasponeMat(matrice({{1, 2, 3}}), o); },
           conBordo(EngineMatrix::vector(3))),
       vettore({1, 2, 3})},
  };
  for (const auto& caso : casi) {
    // The expected value gets the same border, so equality also shows index 0 was left alone.
    EXPECT_EQ(conBordo(caso.atteso), caso.esegui()) << caso.nome;
  }
}

struct CasoRifiutato {
  const char* nome;
  std::function<void()> chiamata;
  const char* testo;
};

// Every refusal here is Misuse, unlike singular input to InversaMat, which is Data.
TEST(MatrixLibrary, RefusedShapesGiveTheNumberedMessage) {
  auto m = [](int r, int c) { return EngineMatrix::matrix(r, c); };
  auto v = [](int n) { return EngineMatrix::vector(n); };
  const char* duplica =
      "ERRORE 2 in DuplicaMat - numero di righe e colonne di A e B non compatibili tra loro";
  const char* inser2 = "ERRORE 2 in InserMat - array di dimensioni incompatibili";
  const char* inser3 = "ERRORE 3 in InserMat - sottoarray non inseribile";
  const char* inser4 = "ERRORE 4 in InserMat - riga o colonna iniziale minore di 1";
  const char* costante =
      "ERRORE 2 in ProdottoCostMat - numero di righe e colonne di A e B non compatibili tra loro";
  const char* prodotto =
      "ERRORE 2 in ProdottoMat - numero di righe e colonne di A, B e C non compatibili tra loro";
  const char* somma =
      "ERRORE 2 in SommaMat - numero di righe e colonne di A, B e C non compatibili tra loro";
  const char* trasposta =
      "ERRORE 2 in TrasponeMat - numero di righe e colonne di A e B non compatibili tra loro";
  const char* quadrata = "ERRORE 2 in InversaMat - matrice A non quadrata";

  // In the case testing fit before start row, a 5 by 1 block cannot fit a 3 by 3 target, and error
  // 3 comes ahead of the error 4 that start row 0 would give.
  const std::vector<CasoRifiutato> casi = {
      {"vector of n into 1 x n", [&] { auto b = m(1, 3); numeric::DuplicaMat(v(3), b); }, duplica},
      {"2 x 3 into 3 x 2", [&] { auto b = m(3, 2); numeric::DuplicaMat(m(2, 3), b); }, duplica},
      {"vector of 3 into vector of 2", [&] { auto b = v(2); numeric::DuplicaMat(v(3), b); },
       duplica},
      {"matrix into vector", [&] { auto b = v(9); numeric::InserMat(m(1, 1), b, 1, 1); }, inser2},
      {"too many rows", [&] { auto b = m(6, 6); numeric::InserMat(m(4, 4), b, 4, 1); }, inser3},
      {"too many columns", [&] { auto b = m(6, 6); numeric::InserMat(m(4, 4), b, 1, 4); }, inser3},
      {"column past the end", [&] { auto b = m(3, 3); numeric::InserMat(v(2), b, 1, 4); }, inser3},
      {"vector past the end", [&] { auto b = v(5); numeric::InserMat(v(3), b, 4, 1); }, inser3},
      {"fit tested before start row", [&] { auto b = m(3, 3); numeric::InserMat(m(5, 1), b, 0, 1); },
       inser3},
      {"start row 0", [&] { auto b = m(6, 6); numeric::InserMat(m(4, 4), b, 0, 1); }, inser4},
      {"start column 0", [&] { auto b = m(6, 6); numeric::InserMat(m(4, 4), b, 1, 0); }, inser4},
      {"vector start row 0", [&] { auto b = v(5); numeric::InserMat(v(3), b, 0, 1); }, inser4},
      {"2 x 3 times 2 x 3", [&] { auto c = m(2, 3); numeric::ProdottoMat(m(2, 3), m(2, 3), c); },
       prodotto},
      {"C with wrong rows", [&] { auto c = m(3, 2); numeric::ProdottoMat(m(2, 3), m(3, 2), c); },
       prodotto},
      {"C with wrong columns", [&] { auto c = m(2, 3); numeric::ProdottoMat(m(2, 3), m(3, 2), c); },
       prodotto},
      {"vector times vector of 2", [&] { auto c = v(3); numeric::ProdottoMat(v(3), v(2), c); },
       prodotto},
      {"cost 2 x 3 into 3 x 2", [&] { auto b = m(3, 2); numeric::ProdottoCostMat(2, m(2, 3), b); },
       costante},
      {"cost vector into 1 x n", [&] { auto b = m(1, 3); numeric::ProdottoCostMat(2, v(3), b); },
       costante},
      {"sum of different shapes", [&] { auto c = m(2, 3); numeric::SommaMat(m(2, 3), m(3, 2), c); },
       somma},
      {"sum into a different C", [&] { auto c = v(2); numeric::SommaMat(v(3), v(3), c); }, somma},
      {"transpose into the same shape",
       [&] { auto b = m(2, 3); numeric::TrasponeMat(m(2, 3), b); }, trasposta},
      {"transpose vector of 3 into vector", [&] { auto b = v(3); numeric::TrasponeMat(v(3), b); },
       trasposta},
      {"inverse of 2 x 3", [&] { auto a = m(2, 3); numeric::InversaMat(a); }, quadrata},
      {"inverse of a vector of 3", [&] { auto a = v(3); numeric::InversaMat(a); }, quadrata},
  };
  for (const auto& caso : casi) {
    auto e = testsupport::erroreDi(caso.chiamata);
    ASSERT_TRUE(e.has_value()) << caso.nome;
    EXPECT_STREQ(caso.testo, e->what()) << caso.nome;
    EXPECT_EQ(NumericError::Kind::Misuse, e->kind()) << caso.nome;
  }
}

// An output that is also an input must still get the result of the inputs' old values.
TEST(MatrixLibrary, OutputMayBeAnInput) {
  const EngineMatrix A = matrice({{1, 2}, {3, 4}});
  const EngineMatrix B = matrice({{5, 6}, {7, 8}});

  EngineMatrix C = A;
  // C is both left input and output, yet the result is A times B: 1*5 + 2*7 = 19, 1*6 + 2*8 = 22,
  // 3*5 + 4*7 = 43, 3*6 + 4*8 = 50.
  numeric::ProdottoMat(C, B, C);
  EXPECT_EQ(matrice({{19, 22}, {43, 50}}), C);
  C = B;
  // The right input as output gives the same product.
  numeric::ProdottoMat(A, C, C);
  EXPECT_EQ(matrice({{19, 22}, {43, 50}}), C);

  C = A;
  numeric::SommaMat(C, B, C);
  EXPECT_EQ(matrice({{6, 8}, {10, 12}}), C);
  EngineMatrix v = vettore({1, 2});
  // The output aliases a vector input while the other input is 2 by 1.
  numeric::SommaMat(v, matrice({{10}, {20}}), v);
  EXPECT_EQ(vettore({11, 22}), v);

  C = matrice({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // A square matrix transposed into itself.
  numeric::TrasponeMat(C, C);
  EXPECT_EQ(matrice({{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}), C);

  // An output apart from the inputs: what it held plays no part, index 0 stays.
  EngineMatrix P = EngineMatrix::matrix(2, 2);
  // Every cell, index 0 included, holds 9 before the call.
  P.fill(9);
  numeric::ProdottoMat(A, B, P);
  EXPECT_EQ(9, P(0, 0));
  // Both sides are bordered because P's index 0 still holds 9, not the marker.
  EXPECT_EQ(conBordo(matrice({{19, 22}, {43, 50}})), conBordo(P));
  P.fill(9);
  numeric::TrasponeMat(A, P);
  EXPECT_EQ(9, P(0, 0));
  EXPECT_EQ(conBordo(matrice({{1, 3}, {2, 4}})), conBordo(P));
}

TEST(MatrixLibrary, InserMatOverwritesOnlyTheBlock) {
  EngineMatrix A = EngineMatrix::matrix(4, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) A(i, j) = 10 * i + j;
  EngineMatrix B = EngineMatrix::matrix(6, 6);
  // 9 everywhere, row and column 0 included, so any stray write shows.
  B.fill(9);
  // The 4 by 4 block lands in rows and columns 1 to 4; rows 5 and 6, columns 5 and 6 and index 0
  // keep 9.
  numeric::InserMat(A, B, 1, 1);
  for (int i = 0; i <= 6; ++i) {
    for (int j = 0; j <= 6; ++j) {
      const bool blocco = i >= 1 && i <= 4 && j >= 1 && j <= 4;
      EXPECT_EQ(blocco ? 10 * i + j : 9, B(i, j)) << i << "," << j;
    }
  }
}

TEST(InversaMat, PermutationGivesItsTranspose) {
  // A cyclic shift: its inverse is its transpose, matched exactly since only 0 and 1 occur.
  EngineMatrix P = matrice({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
  numeric::InversaMat(P);
  EXPECT_EQ(matrice({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}), P);
}

TEST(InversaMat, SingularMatricesGiveError3) {
  // A zero row, a diagonal of 1E-31 under the absolute limit of 1E-30, and an all-zero matrix.
  const std::vector<EngineMatrix> singolari = {
      matrice({{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}),
      matrice({{1E-31, 0}, {0, 1E-31}}),
      EngineMatrix::matrix(2, 2),
  };
  // Each matrix is taken by copy, since InversaMat overwrites its argument.
  for (EngineMatrix A : singolari) {
    auto e = testsupport::erroreDi([&] { numeric::InversaMat(A); });
    ASSERT_TRUE(e.has_value());
    EXPECT_STREQ("ERRORE 3 in InversaMat - matrice singolare", e->what());
    // Singular input is Data, not Misuse.
    EXPECT_EQ(NumericError::Kind::Data, e->kind());
  }
  EngineMatrix limite = matrice({{1E-30}});  // exactly 1E-30 passes: the test is absolute
  numeric::InversaMat(limite);
  EXPECT_EQ(1 / 1E-30, limite(1, 1));
}

// With |A(1,2)| = |A(2,1)| the first met row by row, (1,2), is the first pivot.
// Pivoting on 3 first, the second pivot is p = c - (a / b) d and the inverse
// comes out of these operations. The transpose's inverse, transposed back,
// pivots on c first and rounds differently.
TEST(InversaMat, EqualCandidatesTakeTheFirstRowByRow) {
  // |b| = |c| = 3 are the largest entries; b, at (1, 2), is met first.
  const double a = 0.1, b = 3, c = -3, d = 0.3;
  EngineMatrix A = matrice({{a, b}, {c, d}});
  EngineMatrix altraVia = matrice({{a, c}, {b, d}});
  numeric::InversaMat(A);
  numeric::InversaMat(altraVia);
  numeric::TrasponeMat(altraVia, altraVia);

  // Eliminating with pivot b leaves p = c - (a / b) d, about -3.01; each expected entry repeats
  // the same operations, so the match is exact.
  const double p = c - (a / b) * d;
  const double x21 = (-d / b) / p;
  EXPECT_EQ(matrice({{x21, 1 / p}, {1 / b - x21 * (a / b), -(a / b) / p}}), A);
  // Pivoting on c first rounds differently, so the two results differ.
  EXPECT_NE(altraVia, A);
}

TEST(InversaMat, RandomMatricesTimesTheirInverseGiveIdentity) {
  // A fixed seed gives the same matrices on every run.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 1; n <= 7; ++n) {
    EngineMatrix A = EngineMatrix::matrix(n, n);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) A(i, j) = u(gen);
      // Adding n to each diagonal makes every row diagonally dominant: its off-diagonal entries
      // sum to at most n - 1 in size, its diagonal is at least n - 1.
      A(i, i) += n;
    }
    // InversaMat works in place, so A is kept by inverting a copy.
    EngineMatrix inversa = A;
    numeric::InversaMat(inversa);
    EngineMatrix prodotto = EngineMatrix::matrix(n, n);
    numeric::ProdottoMat(A, inversa, prodotto);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) EXPECT_NEAR(i == j ? 1.0 : 0.0, prodotto(i, j), 1E-12);
  }
}

}  // namespace
