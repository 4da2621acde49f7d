// The modal combination of frame results: CQC coefficients, SRSS and CQC of
// one quantity, the negligibility test, and the per-mode files written and
// combined in lock step.
#include "engine/spaceframe/CombinazioneModale.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "support/CartellaProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using spaceframe::CoeffCQC;
using spaceframe::CombinaValoriModali;
using testsupport::matrice;
using testsupport::vettore;

TEST(CoeffCQC, ValoriDiRiferimento) {
  const struct {
    double rapporto;
    double coefficiente;
  } casi[] = {{1, 1}, {0.95, 0.7914}, {0.9, 0.4730}, {1 / 0.9, 0.4730}, {0.8, 0.1656}, {0.5, 0.0185}};
  for (const auto& c : casi) {
    const EngineMatrix C = CoeffCQC(2, vettore({10 * c.rapporto, 10}), 0.05);
    EXPECT_NEAR(C(1, 2), c.coefficiente, 5e-5) << c.rapporto;
    EXPECT_NEAR(C(2, 1), c.coefficiente, 5e-5) << c.rapporto;
    EXPECT_EQ(C(1, 1), 1);
    EXPECT_EQ(C(2, 2), 1);
  }
  // Equal frequencies: exactly 1.
  EXPECT_EQ(CoeffCQC(2, vettore({7.5, 7.5}), 0.05)(1, 2), 1);
}

TEST(CombinaValoriModali, SrssECqc) {
  const EngineMatrix vicini = CoeffCQC(2, vettore({10, 10.001}), 0.05);
  ASSERT_GT(vicini(1, 2), 0.999);
  // Equal and opposite values of two nearly equal modes cancel under CQC
  // only.
  EXPECT_LT(CombinaValoriModali(true, 2, vicini, vettore({3, -3})), 0.2);
  EXPECT_DOUBLE_EQ(CombinaValoriModali(false, 2, vicini, vettore({3, -3})), 3 * std::sqrt(2.0));
  // Well separated modes: CQC is nearly SRSS.
  EXPECT_NEAR(CombinaValoriModali(true, 2, CoeffCQC(2, vettore({5, 20}), 0.05), vettore({3, -4})), 5, 0.01);
  // Zero in every mode: 0 by both rules.
  EXPECT_EQ(CombinaValoriModali(false, 2, vicini, vettore({0, 0})), 0);
  EXPECT_EQ(CombinaValoriModali(true, 2, vicini, vettore({0, 0})), 0);
  // A sum that rounding leaves below 0 is taken as 0.
  const EngineMatrix quasi = matrice({{1, -1 - 1e-12}, {-1 - 1e-12, 1}});
  EXPECT_EQ(CombinaValoriModali(true, 2, quasi, vettore({2, 2})), 0);
  // Under SRSS the coefficients are never read: a table of no size serves.
  EXPECT_DOUBLE_EQ(CombinaValoriModali(false, 3, EngineMatrix::matrix(0, 0), vettore({1, -2, 2})), 3);
  // The envelope has no sign.
  EXPECT_EQ(CombinaValoriModali(false, 1, EngineMatrix::matrix(0, 0), vettore({-4})), 4);
}

TEST(VerificaTrascurabili, SogliaNeiDueSistemi) {
  // Each of the six end forces, at the tolerance (negligible) and just above.
  const struct {
    bool SistInt;
    double soglia;
  } sistemi[] = {{true, 0.005}, {false, 0.05}};
  for (const auto& s : sistemi) {
    for (int f = 0; f < 6; ++f) {
      for (const double segno : {1.0, -1.0}) {
        EngineMatrix forze[6];
        for (EngineMatrix& a : forze) a = vettore({0.001, 0});
        forze[f](2) = segno * s.soglia;
        EXPECT_TRUE(spaceframe::VerificaTrascurabili(s.SistInt, 2, forze[0], forze[1], forze[2], forze[3], forze[4],
                                                     forze[5]))
            << s.SistInt << f;
        forze[f](2) = segno * s.soglia * (1 + 1e-9);
        EXPECT_FALSE(spaceframe::VerificaTrascurabili(s.SistInt, 2, forze[0], forze[1], forze[2], forze[3], forze[4],
                                                      forze[5]))
            << s.SistInt << f;
      }
    }
  }
  // A technical-units value is negligible where an international one is not.
  const EngineMatrix v = vettore({0.02});
  EXPECT_FALSE(spaceframe::VerificaTrascurabili(true, 1, v, v, v, v, v, v));
  EXPECT_TRUE(spaceframe::VerificaTrascurabili(false, 1, v, v, v, v, v, v));
  // No members: negligible.
  const EngineMatrix vuoto = EngineMatrix::vector(0);
  EXPECT_TRUE(spaceframe::VerificaTrascurabili(true, 0, vuoto, vuoto, vuoto, vuoto, vuoto, vuoto));
}

class FileModali : public ::testing::Test {
 protected:
  FileModali() { prova.run.apriCartellaTemporanea(cartella.percorso()); }

  testsupport::CartellaProva cartella;
  enginetest::EsecuzioneDiProva prova{""};
  spaceframe::FileModi file{prova.run};
};

// A small mesh of 3 column lines and 2 storeys with a foundation beam.
engine::TelaioRet maglia() {
  engine::TelaioRet t = engine::dimensionaTelaioRet(3, 2);
  t.TraveFondazione = 1;
  return t;
}

// Its 13 tables filled with distinct values from `base`, with sign `segno`.
engine::RisultatiRet risultati(const engine::TelaioRet& t, double base, double segno) {
  engine::RisultatiRet r = engine::dimensionaRisultatiRet(t, 2);
  double x = base;
  for (int k = 1; k <= 2; ++k) r.SpostamentiAssoluti(k) = segno * (x += 1);
  for (EngineMatrix* a : {&r.M1Travi, &r.M2Travi, &r.V1Travi, &r.V2Travi, &r.M1Pilastri, &r.M2Pilastri,
                          &r.V1Pilastri, &r.NPilastri})
    for (int j = 1; j <= a->rows(); ++j)
      for (int s = 1; s <= a->cols(); ++s) (*a)(j, s) = segno * (x += 1);
  for (EngineMatrix* a : {&r.M1Fondazione, &r.M2Fondazione, &r.V1Fondazione, &r.V2Fondazione})
    for (int p = 0; p <= 3; ++p) (*a)(p) = segno * (x += 1);
  return r;
}

TEST_F(FileModali, RecordScrittiERiletti) {
  // Two modes of a generic frame and of a mesh, written in the file order,
  // combined value by value: every quantity meets its own values.
  const engine::TelaioRet t = maglia();
  const EngineMatrix spostamenti[2] = {vettore({0.01, -0.02}), vettore({0.03, 0.04})};
  const EngineMatrix soluzione[2] = {vettore({1, 2, 3}), vettore({-2, 0.5, 4})};
  file.dimensiona(2);
  for (int k = 1; k <= 2; ++k) {
    spaceframe::FileTemporaneo& f = file.file(k);
    f.apriScrittura();
    spaceframe::ScriviSpostamentiTraversi(f, 2, spostamenti[k - 1], spostamenti[k - 1]);
    const EngineMatrix forze = vettore({10.0 * k, 20.0 * k});
    spaceframe::ScriviTelaioGenerico(f, 3, 2, soluzione[k - 1], forze, forze, forze, forze, forze, forze);
    spaceframe::ScriviTelaioRettangolare(f, 2, t, risultati(t, 100 * k, k == 1 ? 1 : -1));
    f.chiudi();
  }
  EXPECT_EQ(file.file(2).percorso(), "file temporaneo dei risultati del modo 2 (OutMod2), senza nome nella cartella " +
                                         prova.run.cartellaTemporanea().string());
  EXPECT_EQ(file.file(2).numero(), 12);
  // Kept one after the other in one file without a name: nothing in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(prova.run.cartellaTemporanea()));
  file.file(1).apriLettura();
  std::string_view riga;
  ASSERT_TRUE(prova.run.file.lettore(11).riga(riga));
  EXPECT_EQ(riga, "0.01,0.01");
  file.file(1).chiudi();

  file.rileggi();
  EngineMatrix assoluti = EngineMatrix::vector(2), relativi = EngineMatrix::vector(2);
  spaceframe::CombinaSpostamentiTraversi(false, 2, EngineMatrix::matrix(0, 0), 2, assoluti, relativi, file);
  EXPECT_DOUBLE_EQ(assoluti(1), std::hypot(0.01, 0.03));
  EXPECT_DOUBLE_EQ(relativi(2), std::hypot(0.02, 0.04));
  EngineMatrix v = EngineMatrix::vector(3), M1 = EngineMatrix::vector(2), M2 = M1, V1 = M1, V2 = M1, N1 = M1, N2 = M1;
  spaceframe::CombinaTelaioGenerico(false, 2, EngineMatrix::matrix(0, 0), 3, 2, v, M1, M2, V1, V2, N1, N2, file);
  EXPECT_DOUBLE_EQ(v(1), std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(v(2), std::hypot(2, 0.5));
  EXPECT_DOUBLE_EQ(N2(2), std::hypot(20, 40));
  engine::RisultatiRet r = engine::dimensionaRisultatiRet(t, 2);
  spaceframe::CombinaTelaioRettangolare(false, 2, EngineMatrix::matrix(0, 0), 2, t, r, file);
  const engine::RisultatiRet a = risultati(t, 100, 1), b = risultati(t, 200, 1);
  EXPECT_DOUBLE_EQ(r.SpostamentiAssoluti(2), std::hypot(a.SpostamentiAssoluti(2), b.SpostamentiAssoluti(2)));
  EXPECT_DOUBLE_EQ(r.M1Travi(2, 1), std::hypot(a.M1Travi(2, 1), b.M1Travi(2, 1)));
  EXPECT_DOUBLE_EQ(r.M2Pilastri(3, 2), std::hypot(a.M2Pilastri(3, 2), b.M2Pilastri(3, 2)));
  EXPECT_DOUBLE_EQ(r.NPilastri(1, 1), std::hypot(a.NPilastri(1, 1), b.NPilastri(1, 1)));
  EXPECT_DOUBLE_EQ(r.M1Fondazione(0), std::hypot(a.M1Fondazione(0), b.M1Fondazione(0)));
  EXPECT_DOUBLE_EQ(r.V2Fondazione(3), std::hypot(a.V2Fondazione(3), b.V2Fondazione(3)));
  // Every value was taken: one more is a short file.
  double resto = 0;
  EXPECT_EQ(enginetest::interruzione([&] { spaceframe::CombinaModi(false, 2, EngineMatrix::matrix(0, 0), resto, file); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo OutMod1");

  file.elimina();
  EXPECT_TRUE(std::filesystem::is_empty(prova.run.cartellaTemporanea()));
}

// The text of per-mode file k written whole.
void scriviGrezzo(spaceframe::FileModi& file, engine::Esecuzione& run, int k, const char* testo) {
  spaceframe::FileTemporaneo& f = file.file(k);
  f.apriScrittura();
  run.file.out(f.numero()) << testo;
  f.chiudi();
}

TEST_F(FileModali, LineeNonContanoEValoriMancanti) {
  // The values are taken one at a time whatever the lines; an empty field is
  // 0; a file that runs out first stops the run with its own name.
  file.dimensiona(2);
  scriviGrezzo(file, prova.run, 1, "3,,4\n5\n");
  scriviGrezzo(file, prova.run, 2, "4\n1,2\n");
  file.rileggi();
  EngineMatrix x = EngineMatrix::vector(2);
  file.prossimi(x);
  EXPECT_EQ(x, vettore({3, 4}));
  file.prossimi(x);
  EXPECT_EQ(x, vettore({0, 1}));
  file.prossimi(x);
  EXPECT_EQ(x, vettore({4, 2}));
  EXPECT_EQ(enginetest::interruzione([&] { file.prossimi(x); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo OutMod2");
  // A file not written again since the last reading is no file of this
  // frame: a failed read, never another file's values.
  scriviGrezzo(file, prova.run, 2, "7\n");
  EXPECT_EQ(enginetest::interruzione([&] { file.rileggi(); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo OutMod1");
  // A text among the values, or a deleted file, is a failed read.
  scriviGrezzo(file, prova.run, 1, "1\n");
  scriviGrezzo(file, prova.run, 2, "1,\"T\"\n");
  EXPECT_EQ(enginetest::interruzione([&] { file.rileggi(); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo OutMod2");
  file.elimina();
  EXPECT_EQ(enginetest::interruzione([&] { file.rileggi(); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo OutMod1");
}

}  // namespace
