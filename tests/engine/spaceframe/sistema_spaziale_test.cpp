// Assembly of the frames on the rigid floors and the grid (FormaMatSpa), the
// storey system's condensation and its solutions.
#include <atomic>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/SolSist.h"
#include "support/ErroreNumerico.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using numeric::IntTable;

constexpr double kPi = 3.14159265358979;

// The storey system of two storeys and, with `graticcio` > 0, a grid of that
// many records; the frames are placed by the tests.
struct Sistema {
  explicit Sistema(int graticcio = 0) : Graticcio(graticcio) {}

  // A frame at (x, y, angle) with the given condensed stiffness KTT: traverse
  // t on storey impalcati[t-1], then the feet (node, column) in DOF order,
  // settlement and rotation DOFs as given (0: none), their columns registered
  // on the grid and the grid blocks grown to them; T its transformation rows.
  void telaio(double x, double y, double angolo, const EngineMatrix& K, std::vector<int> impalcati,
              std::vector<elements::Piede> piedi = {}) {
    const int nt = static_cast<int>(impalcati.size());
    IntTable ImpalcatoTraverso = IntTable::vector(nt);
    for (int t = 1; t <= nt; ++t) ImpalcatoTraverso(t) = impalcati[t - 1];
    elements::Tabella<elements::Piede> TabellaPiedi;
    TabellaPiedi.ridimensiona(static_cast<int>(piedi.size()));
    for (int j = 1; j <= static_cast<int>(piedi.size()); ++j) {
      TabellaPiedi(j) = piedi[j - 1];
      spaceframe::RegistraNodoGraticcio(piedi[j - 1].NumeroRitto, Graticcio);
    }
    sistema.dimensionaGraticcio(Graticcio);
    T = spaceframe::trasformazioneTelaio(angolo, x, y, 2, nt, ImpalcatoTraverso, K.rows(), TabellaPiedi, Graticcio);
    KTT = K;
  }

  void FormaMatSpa() { sistema.FormaMatSpa(T, KTT, Graticcio); }
  // A storey-and-grid vector of the system's size, zero.
  EngineMatrix vettore() const { return EngineMatrix::vector(sistema.NumGdl()); }

  spaceframe::TabellaGraticcio Graticcio;
  spaceframe::SistemaSpaziale sistema{2};
  spaceframe::TrasformazioneTelaio T;
  EngineMatrix KTT;
};

elements::Piede piede(int ritto, int abbassamento, int rotazione) { return {ritto, 1, abbassamento, rotazione}; }

// Every entry of A equal to the entry of B, apart from those listed.
void soloQuesti(const EngineMatrix& A, std::vector<std::tuple<int, int, double>> attesi) {
  EngineMatrix B = EngineMatrix::matrix(A.rows(), A.cols());
  for (auto [i, j, x] : attesi) B(i, j) = x;
  for (int i = 1; i <= A.rows(); ++i)
    for (int j = 1; j <= A.cols(); ++j) EXPECT_EQ(A(i, j), B(i, j)) << i << "," << j;
}

TEST(FormaMatSpa, TelaioLungoXAdYCinque) {
  Sistema s;
  s.telaio(0, 5, 0, testsupport::matrice({{7}}), {2});
  s.FormaMatSpa();
  // n = 2, storey 2: u at 2, rotation at 6.
  soloQuesti(s.sistema.MatriceSpaziale(), {{2, 2, 7}, {2, 6, -35}, {6, 2, -35}, {6, 6, 175}});
}

TEST(FormaMatSpa, TelaioLungoYAdXTre) {
  Sistema s;
  s.telaio(3, 0, 90, testsupport::matrice({{7}}), {1});
  s.FormaMatSpa();
  const EngineMatrix& M = s.sistema.MatriceSpaziale();
  EXPECT_EQ(M(3, 3), 7);
  EXPECT_NEAR(M(3, 5), 21, 1e-12);
  EXPECT_NEAR(M(5, 3), 21, 1e-12);
  EXPECT_NEAR(M(5, 5), 63, 1e-12);
  // The cosine of 90 degrees is a tiny residue, added like any other term.
  const double c = std::cos(90 * kPi / 180);
  EXPECT_EQ(M(1, 1), c * c * 7);
  EXPECT_EQ(M(1, 3), c * 1 * 7);
  EXPECT_NE(M(1, 5), 0);
  EXPECT_EQ(M(2, 2), 0);
}

TEST(FormaMatSpa, DueTraversiSulloStessoImpalcato) {
  Sistema s;
  s.telaio(0, 0, 0, testsupport::matrice({{5, -2}, {-2, 3}}), {1, 1});
  s.FormaMatSpa();
  soloQuesti(s.sistema.MatriceSpaziale(), {{1, 1, 5 - 2 - 2 + 3}});
}

TEST(FormaMatSpa, AccoppiamentoConIlGraticcio) {
  // Along X at y = 2: traverse on storey 1, a foot settlement (DOF 2) and a
  // foot rotation (DOF 3) on column 9, the grid's first record.
  Sistema s(2);
  s.telaio(0, 2, 0, testsupport::matrice({{10, 4, 6}, {4, 8, 1}, {6, 1, 5}}), {1}, {piede(9, 2, 3)});
  s.FormaMatSpa();
  // KTT(d, t) adds nothing: the coupling is stored once, storey rows only.
  soloQuesti(s.sistema.MatriceAccoppiamento(), {{1, 1, 4}, {5, 1, -8}, {1, 3, -6}, {5, 3, 12}});
  // Rotation about y only (factor -1), settlement with itself, and their couplings.
  soloQuesti(s.sistema.MatriceGraticcio(), {{1, 1, 8}, {1, 3, -1}, {3, 1, -1}, {3, 3, 5}});
  soloQuesti(s.sistema.MatriceSpaziale(), {{1, 1, 10}, {1, 5, -20}, {5, 1, -20}, {5, 5, 40}});
}

TEST(FormaMatSpa, RotazioneDelPiedeDiUnTelaioLungoY) {
  Sistema s(1);
  s.telaio(4, 0, 90, testsupport::matrice({{2, 3}, {3, 5}}), {2}, {piede(9, 0, 2)});
  s.FormaMatSpa();
  const double c = std::cos(90 * kPi / 180);
  const EngineMatrix& A = s.sistema.MatriceAccoppiamento();
  const EngineMatrix& G = s.sistema.MatriceGraticcio();
  // Rotation about x with factor 1; about y with the tiny -cos 90.
  EXPECT_EQ(G(2, 2), 5);
  EXPECT_EQ(G(3, 3), (-c * -c) * 5);
  EXPECT_EQ(G(2, 3), (1 * -c) * 5);
  EXPECT_EQ(G(1, 1), 0);
  EXPECT_EQ(A(4, 2), 3);       // v of storey 2 with rotation about x
  EXPECT_EQ(A(6, 2), 4 * 3.0);  // rotation of storey 2: r = 4
  EXPECT_EQ(A(2, 2), c * 3);
}

TEST(FormaMatSpa, TelaioATrentaGradiUgualeAlProdottoDenso) {
  Sistema s(2);
  // Traverses on storeys 1 and 2, a foot of column 5 (settlement 3, rotation
  // 4), a foot of column 8 with its rotation only (5).
  const EngineMatrix K = testsupport::matrice({{9, 2, 1, -1, 0.5},
                                               {2, 8, 0.3, 2, -1},
                                               {1, 0.3, 7, 1.5, 0.2},
                                               {-1, 2, 1.5, 6, 0.7},
                                               {0.5, -1, 0.2, 0.7, 5}});
  s.telaio(2.5, -1.5, 30, K, {1, 2}, {piede(5, 3, 4), piede(8, 0, 5)});
  s.FormaMatSpa();

  const double a = 30 * kPi / 180, c = std::cos(a), sn = std::sin(a), r = 2.5 * sn + 1.5 * c;
  // T: 5 condensed DOFs x 12 space DOFs (6 storey, 6 grid; column 5 is grid
  // record 1, column 8 record 2).
  EngineMatrix T = EngineMatrix::matrix(5, 12);
  for (int t = 1; t <= 2; ++t) {
    T(t, t) = c;
    T(t, 2 + t) = sn;
    T(t, 4 + t) = r;
  }
  T(3, 6 + 1) = 1;
  T(4, 6 + 2) = sn;
  T(4, 6 + 3) = -c;
  T(5, 6 + 5) = sn;
  T(5, 6 + 6) = -c;
  EngineMatrix TT = EngineMatrix::matrix(12, 5), KT = EngineMatrix::matrix(5, 12), D = EngineMatrix::matrix(12, 12);
  numeric::TrasponeMat(T, TT);
  numeric::ProdottoMat(K, T, KT);
  numeric::ProdottoMat(TT, KT, D);
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) {
      double atteso = D(i, j), ottenuto = 0;
      if (i <= 6 && j <= 6)
        ottenuto = s.sistema.MatriceSpaziale()(i, j);
      else if (i <= 6)
        ottenuto = s.sistema.MatriceAccoppiamento()(i, j - 6);
      else if (j > 6)
        ottenuto = s.sistema.MatriceGraticcio()(i - 6, j - 6);
      else
        atteso = 0;  // grid rows with storey columns: the transpose, not kept
      EXPECT_NEAR(ottenuto, atteso, 1e-13 * 20) << i << "," << j;
    }
  }
}

// A random symmetric positive-definite matrix of order n, well conditioned.
EngineMatrix spd(int n, unsigned seme) {
  std::mt19937 gen(seme);
  std::uniform_real_distribution<double> u(-1, 1);
  EngineMatrix B = EngineMatrix::matrix(n, n), A = EngineMatrix::matrix(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) B(i, j) = u(gen);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double x = i == j ? n : 0;
      for (int k = 1; k <= n; ++k) x += B(i, k) * B(j, k);
      A(i, j) = x;
    }
  return A;
}

// The assembled blocks of the storey-and-grid system from a whole matrix
// (the grid part over the records filled), through the assembly with rows
// that place each DOF on itself.
void caricaBlocchi(Sistema& s, const EngineMatrix& K) {
  s.sistema.dimensionaGraticcio(s.Graticcio);
  spaceframe::TrasformazioneTelaio identita;
  identita.righe.ridimensiona(s.sistema.NumGdl());
  for (int d = 1; d <= identita.NumGdlCondensati(); ++d) identita.righe(d).aggiungi(d, 1);
  s.sistema.FormaMatSpa(identita, K, s.Graticcio);
}

// x = K^-1 b by the LU solver of the library, as a reference.
EngineMatrix risolviDenso(EngineMatrix K, EngineMatrix b) {
  IntTable ipvt = IntTable::vector(K.rows());
  numeric::Triang(K, ipvt);
  numeric::Risolve(K, b, ipvt);
  return b;
}

TEST(CondensaSpaziale, ConGraticcioComplementoDiSchurESoluzioni) {
  Sistema s(2);  // 6 storey DOFs, 6 grid DOFs
  for (int c : {5, 8}) spaceframe::RegistraNodoGraticcio(c, s.Graticcio);
  const EngineMatrix K = spd(12, 7);
  caricaBlocchi(s, K);
  s.sistema.CondensaSpaziale();
  EXPECT_EQ(s.sistema.GdlGraticcioAttivi(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  const EngineMatrix S = zolmirtest::complementoDiSchur(K, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(s.sistema.MatriceSpazialeCondensata()(i, j), S(i, j), 1e-12 * 12) << i << "," << j;
      EXPECT_EQ(s.sistema.MatriceSpazialeCondensata()(i, j), s.sistema.MatriceSpazialeCondensata()(j, i));
    }

  // Full solution against the dense one.
  EngineMatrix b = EngineMatrix::vector(12);
  for (int i = 1; i <= 12; ++i) b(i) = i % 3 - 1 + 0.25 * i;
  EngineMatrix x = b;
  s.sistema.Risolvi(x);
  const EngineMatrix atteso = risolviDenso(K, b);
  for (int i = 1; i <= 12; ++i) EXPECT_NEAR(x(i), atteso(i), 1e-12) << i;

  // Grid DOFs from storey motion alone: -Kgg^-1 Kgs u, whatever the grid held.
  EngineMatrix v = EngineMatrix::vector(12);
  for (int i = 1; i <= 6; ++i) v(i) = 0.1 * i - 0.3;
  for (int i = 7; i <= 12; ++i) v(i) = 99;
  s.sistema.CompletaGraticcio(v);
  EngineMatrix Kgg = EngineMatrix::matrix(6, 6), rhs = EngineMatrix::vector(6);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      Kgg(i, j) = K(6 + i, 6 + j);
      rhs(i) -= K(6 + i, j) * v(j);
    }
  }
  const EngineMatrix g = risolviDenso(Kgg, rhs);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(v(6 + i), g(i), 1e-12) << i;
}

TEST(CondensaSpaziale, SenzaGraticcioLaMatriceAssemblata) {
  Sistema s;
  const EngineMatrix K = spd(6, 3);
  caricaBlocchi(s, K);
  s.sistema.CondensaSpaziale();
  EXPECT_EQ(s.sistema.MatriceSpazialeCondensata(), K);
  EXPECT_NE(s.sistema.MatriceSpaziale(), K);  // replaced by its LU factors
  EngineMatrix b = testsupport::vettore({1, -2, 3, 0.5, 0, 7});
  EngineMatrix x = b;
  s.sistema.Risolvi(x);
  const EngineMatrix atteso = risolviDenso(K, b);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(x(i), atteso(i), 1e-13) << i;
}

TEST(CondensaSpaziale, GdlDelGraticcioSenzaRigidezzaEsclusi) {
  // Grid of 3 records: column 5 under frames along Y only (its rotation about
  // y gets only the cos 90 residue), column 6 reached by no frame stiffness
  // at all, record 3 never filled.
  Sistema s(3);
  const EngineMatrix K = testsupport::matrice({{8, 1, 2}, {1, 6, 1}, {2, 1, 5}});
  s.telaio(4, 0, 90, K, {1}, {piede(5, 2, 3), piede(6, 0, 0)});
  s.FormaMatSpa();
  // Enough frames for every storey to stand: two along X, one more along Y.
  const EngineMatrix due = testsupport::matrice({{9, -3}, {-3, 9}});
  s.telaio(0, 0, 0, due, {1, 2});
  s.FormaMatSpa();
  s.telaio(0, 6, 0, due, {1, 2});
  s.FormaMatSpa();
  s.telaio(7, 0, 90, due, {1, 2});
  s.FormaMatSpa();
  ASSERT_GT(s.sistema.MatriceGraticcio()(3, 3), 0);  // the residue c^2 K

  const EngineMatrix Kss = s.sistema.MatriceSpaziale(), Ksg = s.sistema.MatriceAccoppiamento(),
                     Kgg = s.sistema.MatriceGraticcio();
  s.sistema.CondensaSpaziale();
  EXPECT_EQ(s.sistema.GdlGraticcioAttivi(), (std::vector<int>{1, 2}));

  // Reference: the system of the storeys and the two active DOFs.
  EngineMatrix R = EngineMatrix::matrix(8, 8);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) {
      if (i <= 6 && j <= 6) R(i, j) = Kss(i, j);
      else if (i <= 6) R(i, j) = Ksg(i, j - 6);
      else if (j <= 6) R(i, j) = Ksg(j, i - 6);
      else R(i, j) = Kgg(i - 6, j - 6);
    }
  EngineMatrix b = EngineMatrix::vector(15), br = EngineMatrix::vector(8);
  for (int i = 1; i <= 8; ++i) br(i) = b(i) = 0.5 * i - 1;
  for (int i = 9; i <= 15; ++i) b(i) = 1000;  // discarded: no DOF takes it
  s.sistema.Risolvi(b);
  const EngineMatrix atteso = risolviDenso(R, br);
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(b(i), atteso(i), 1e-12 * std::fabs(atteso(i)) + 1e-15) << i;
  for (int i = 9; i <= 15; ++i) EXPECT_EQ(b(i), 0) << i;
  const EngineMatrix S = zolmirtest::complementoDiSchur(R, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(s.sistema.MatriceSpazialeCondensata()(i, j), S(i, j), 1e-12 * 10) << i << "," << j;

  EngineMatrix v = EngineMatrix::vector(15);
  v(1) = 0.01;
  v(12) = 5;
  s.sistema.CompletaGraticcio(v);
  for (int i = 9; i <= 15; ++i) EXPECT_EQ(v(i), 0) << i;
  EXPECT_NE(v(7), 0);
}

TEST(CondensaSpaziale, NessunGdlAttivoComeSenzaGraticcio) {
  Sistema s(2);
  const EngineMatrix K = spd(6, 11);
  EngineMatrix tutto = EngineMatrix::matrix(12, 12);  // the grid block all zero
  numeric::InserMat(K, tutto, 1, 1);
  caricaBlocchi(s, tutto);
  s.sistema.CondensaSpaziale();
  EXPECT_TRUE(s.sistema.GdlGraticcioAttivi().empty());
  EXPECT_EQ(s.sistema.MatriceSpazialeCondensata(), K);
  EngineMatrix b = EngineMatrix::vector(12);
  b(1) = 1;
  b(8) = 3;
  s.sistema.Risolvi(b);
  EXPECT_EQ(b(8), 0);
}

TEST(CondensaSpaziale, GraticcioLabile) {
  Sistema s(2);
  for (int c : {5, 8}) spaceframe::RegistraNodoGraticcio(c, s.Graticcio);
  EngineMatrix K = spd(12, 5);
  // Settlements of the two records (grid DOFs 1 and 4) tied with equal
  // stiffness and nothing else.
  for (int i : {7, 10}) {
    for (int j = 1; j <= 12; ++j) K(i, j) = K(j, i) = 0;
  }
  K(7, 7) = K(10, 10) = 2;
  K(7, 10) = K(10, 7) = -2;
  caricaBlocchi(s, K);
  EXPECT_EQ(enginetest::interruzione([&] { s.sistema.CondensaSpaziale(); }),
            "Esecuzione interrotta: il graticcio di travi di fondazione è labile");
}

TEST(CondensaSpaziale, ImpalcatiSingolariRestanoErroreDellaLibreria) {
  Sistema s(1);
  spaceframe::RegistraNodoGraticcio(5, s.Graticcio);
  EngineMatrix K = spd(9, 2);
  for (int j = 1; j <= 9; ++j) K(2, j) = K(j, 2) = 0;  // storey DOF 2 without stiffness
  caricaBlocchi(s, K);
  EXPECT_EQ(testsupport::testoErrore([&] { s.sistema.CondensaSpaziale(); }),
            "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT");
  Sistema t;
  caricaBlocchi(t, K);
  EXPECT_EQ(testsupport::testoErrore([&] { t.sistema.CondensaSpaziale(); }),
            "ERRORE 4 in Triang - matrice dei coefficienti A singolare");
}

// With shared nodes the building is solved as one sparse system of the
// frames as assembled: the same storey stiffness and motion as the frames
// condensed first into the dense block, a mechanism there (two shared
// nodes tied to each other alone) named by its node and frame, and a stop
// asked for heard.
TEST(CondensaSpaziale, NodiComuniNelSistemaSparso) {
  // One storey; a frame whose condensed DOFs are the storey's u, v and
  // rotation and shared nodes 1 and 2 (positions 4, 5), with one internal DOF
  // (node 9) coupled to both and to the rotation.
  spaceframe::TrasformazioneTelaio T;
  T.righe.ridimensiona(5);
  for (int d = 1; d <= 5; ++d) T.righe(d).aggiungi(d, 1);
  const EngineMatrix KTT = testsupport::matrice(
      {{9, 1, 0, 1, 0}, {1, 8, 1, 0, 0}, {0, 1, 7, 0, 1}, {1, 0, 0, 6, -2}, {0, 0, 1, -2, 5}});
  const EngineMatrix KTA = testsupport::matrice({{0}, {0}, {1}, {2}, {-1}});
  const EngineMatrix KAA = testsupport::matrice({{4}});
  spaceframe::TabellaGraticcio senzaGraticcio;
  const auto assemblata = [&](const EngineMatrix& K) {
    return spaceframe::RigidezzaAssemblata{2, K, KTA, KAA, 1, {9}, {{4, 5, 4}, {5, 6, 5}}};
  };
  // The reference: the frame condensed onto its five DOFs, then the shared
  // nodes out of the storey's.
  EngineMatrix tutto = EngineMatrix::matrix(6, 6);
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 5; ++j) tutto(i, j) = KTT(i, j);
    tutto(i, 6) = tutto(6, i) = KTA(i, 1);
  }
  tutto(6, 6) = KAA(1, 1);
  const EngineMatrix condensata = zolmirtest::complementoDiSchur(tutto, 5);
  const EngineMatrix S = zolmirtest::complementoDiSchur(condensata, 3);

  spaceframe::SistemaSpaziale sistema(1, 2);
  sistema.FormaMatSpa(T, condensata, senzaGraticcio, assemblata(KTT));
  sistema.CondensaSpaziale();
  EXPECT_EQ(sistema.GdlGraticcioAttivi(), (std::vector<int>{1, 2}));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(sistema.MatriceSpazialeCondensata()(i, j), S(i, j), 1e-13) << i << "," << j;
  EngineMatrix b = testsupport::vettore({1, -2, 0.5, 3, -1});
  const EngineMatrix atteso = risolviDenso(condensata, b);
  sistema.Risolvi(b);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(b(i), atteso(i), 1e-13) << i;

  // The two shared nodes tied to each other alone, and to nothing else.
  EngineMatrix legati = KTT;
  for (int i = 1; i <= 3; ++i)
    for (int j = 4; j <= 5; ++j) legati(i, j) = legati(j, i) = 0;
  legati(4, 4) = legati(5, 5) = 2;
  legati(4, 5) = legati(5, 4) = -2;
  spaceframe::SistemaSpaziale labile(1, 2);
  EngineMatrix zeroTA = EngineMatrix::matrix(5, 1);
  spaceframe::RigidezzaAssemblata a{2, legati, zeroTA, KAA, 1, {9}, {{4, 5, 4}, {5, 6, 5}}};
  labile.FormaMatSpa(T, legati, senzaGraticcio, a);
  const std::string testo = enginetest::interruzione([&] { labile.CondensaSpaziale(); });
  const std::string labili =
      "Esecuzione interrotta: il graticcio di travi di fondazione o i telai nei nodi comuni sono labili";
  EXPECT_TRUE(testo == labili + " (nodo comune 1: nodo 5 del telaio 2)" ||
              testo == labili + " (nodo comune 2: nodo 6 del telaio 2)")
      << testo;

  // The library does not look for a stop its user asked for: the system does,
  // around the factorization, before a mechanism is named.
  spaceframe::SistemaSpaziale fermato(1, 2);
  fermato.FormaMatSpa(T, legati, senzaGraticcio, a);
  const std::atomic<bool> ferma{true};
  const numeric::RichiestaAnnullamento richiesta(&ferma);
  EXPECT_THROW(fermato.CondensaSpaziale(), numeric::CalcoloAnnullato);
}

TEST(CarichiImpalcati, ForzeDiPianoEMomentoRispettoAllOrigine) {
  // Two storeys, a grid of one record filled; the vector held values of an
  // earlier case.
  const struct {
    double Xm, Ym, Fx, Fy, Mz, momento;
  } casi[] = {
      {0, 2, 10, 0, 0, -20},   // Fx at y0 = 2
      {3, 0, 0, 10, 0, 30},    // Fy at x0 = 3
      {3, 2, 10, 10, 5, 15},   // both, and the storey's own torque
  };
  using zolmirtest::numeroEsatto;
  for (const auto& c : casi) {
    // A case of kind 1: storey 2 as given, storey 1 without forces.
    enginetest::EsecuzioneDiProva prova("1,0\n" + numeroEsatto(c.Xm) + "," + numeroEsatto(c.Ym) + "," +
                                        numeroEsatto(c.Fx) + "," + numeroEsatto(c.Fy) + "," + numeroEsatto(c.Mz) +
                                        "\n0,0,0,0,0\n");
    spaceframe::SchemaDiCarico schema(2);
    schema.leggiTipoSchema(prova.run);
    schema.LeggiImpalcati(prova.run);
    EngineMatrix V = EngineMatrix::vector(9);
    V.fill(7);
    schema.CarichiImpalcati(V);
    EXPECT_EQ(V, testsupport::vettore({0, c.Fx, 0, c.Fy, 0, c.momento, 0, 0, 0})) << c.momento;
  }
  // A case of kind 0 or a modal case (frame loads only) starts from zeros,
  // whatever storey forces an earlier case left.
  for (int tipo : {0, 3}) {
    enginetest::EsecuzioneDiProva prova("1,0\n0,0,0,0,0\n0,0,50,0,0\n" + std::to_string(tipo) + ",0\n");
    spaceframe::SchemaDiCarico schema(2);
    schema.leggiTipoSchema(prova.run);
    schema.LeggiImpalcati(prova.run);
    ASSERT_EQ(schema.FxImpalcato()(1), 50);
    schema.leggiTipoSchema(prova.run);
    EngineMatrix V = EngineMatrix::vector(9);
    V.fill(7);
    schema.CarichiImpalcati(V);
    EXPECT_EQ(V, EngineMatrix::vector(9)) << tipo;
  }
}

TEST(CarichiTelaioSpaziali, RigheDellaTrasformazione) {
  // The reduced loads of a frame's condensed DOFs go to the storeys and the
  // grid by the rows of its transformation: two storeys, grid of 2 records
  // (filled only by the feet of the last frame).
  using spaceframe::CarichiTelaioSpaziali;
  const double c90 = std::cos(90 * kPi / 180);
  {  // along X at y = 2: u and the rotation only (r = -2)
    Sistema s(2);
    s.telaio(0, 2, 0, testsupport::matrice({{1}}), {2});
    EngineMatrix V = s.vettore();
    CarichiTelaioSpaziali(s.T, testsupport::vettore({5}), V);
    EXPECT_EQ(V, testsupport::vettore({0, 5, 0, 0, 0, -10}));
  }
  {  // along Y at x = 3: v and the rotation (r = 3), u by the cosine of 90
    Sistema s(2);
    s.telaio(3, 0, 90, testsupport::matrice({{1}}), {1});
    EngineMatrix V = s.vettore();
    CarichiTelaioSpaziali(s.T, testsupport::vettore({5}), V);
    EXPECT_EQ(V(1), c90 * 5);
    EXPECT_EQ(V(3), 5);
    EXPECT_NEAR(V(5), 15, 1e-14);
  }
  {  // two traverses on storey 1 both add to it
    Sistema s(2);
    s.telaio(0, -1, 0, EngineMatrix::matrix(2, 2), {1, 1});
    EngineMatrix V = s.vettore();
    CarichiTelaioSpaziali(s.T, testsupport::vettore({5, -2}), V);
    EXPECT_EQ(V, testsupport::vettore({3, 0, 0, 0, 3, 0}));
  }
  {  // feet: a settlement to its record's settlement; a rotation to the grid
     // rotations with s and -c; a foot of column 9 with no rotation DOF
    Sistema s(2);
    s.telaio(0, 0, 30, EngineMatrix::matrix(4, 4), {1}, {piede(9, 2, 0), piede(4, 3, 4)});
    EngineMatrix V = s.vettore();
    V.fill(1);
    CarichiTelaioSpaziali(s.T, testsupport::vettore({0, 10, 20, 8}), V);
    const double a = 30 * kPi / 180;
    EXPECT_EQ(V(6 + 1), 1 + 10);  // column 9, record 1
    EXPECT_EQ(V(6 + 2), 1);
    EXPECT_EQ(V(6 + 3), 1);
    EXPECT_EQ(V(6 + 4), 1 + 20);  // column 4, record 2
    EXPECT_EQ(V(6 + 5), 1 + std::sin(a) * 8);
    EXPECT_EQ(V(6 + 6), 1 - std::cos(a) * 8);
  }
}

}  // namespace
