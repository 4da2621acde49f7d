// The space-frame examples through the command-line program, and two runs of
// one of them in the same process.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "support/CartellaProva.h"
#include "support/EsempiGolden.h"

namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

// One example run through the command-line program; its switches come first, followed by the
// report path, the temporary folder and the input name.
struct Esempio {
  const char* input;
  std::vector<std::string> interruttori;
  const char* rigaGraticcio;  // nullptr: no grid line
};

// Only lines equal to riga in full are counted, so a line with trailing spaces or extra text does
// not match.
int conta(const Righe& r, const std::string& riga) { return static_cast<int>(std::count(r.begin(), r.end(), riga)); }

TEST(EsempiZolmir, DatiESchemiFinoAllaFine) {
  const Esempio esempi[] = {
      {"quattro_telai.inp", {}, nullptr},
      {"graticcio.inp", {"/DE"}, "E' presente un graticcio di travi di fondazione che consta di 4 nodi"},
  };
  // Each example gets a fresh folder, so the emptiness check on "tem" at the end sees only what
  // this run left there.
  for (const Esempio& e : esempi) {
    testsupport::CartellaProva cartella;
    fs::create_directories(cartella / "tem");
    std::vector<std::string> argomenti = e.interruttori;
    argomenti.push_back("/OUT=" + (cartella / "report.out").string());
    argomenti.push_back("/TEM=" + (cartella / "tem").string());
    argomenti.push_back(e.input);
    const enginetest::UscitaQuenzar u =
        enginetest::eseguiQuenzar(enginetest::cartellaEsempi("zolmir"), argomenti);
    EXPECT_EQ(u.codice, 0) << e.input << ": " << u.err;
    EXPECT_EQ(u.err, "") << e.input;
    const Righe r = enginetest::righeTesto(enginetest::leggiFile(cartella / "report.out"));
    ASSERT_FALSE(r.empty()) << e.input;
    EXPECT_TRUE(r[0].starts_with("Programma: ZOLMIR 3.0")) << e.input;
    // The frame list is found by its header. elenco + 2 skips the line after the header, and the
    // next five lines must be the four frames and a blank line, so both examples must list the
    // same four frames.
    const auto elenco = std::find(r.begin(), r.end(), "telaio   tipo    x (m)     y (m)   angolo (gradi)");
    ASSERT_NE(elenco, r.end()) << e.input;
    EXPECT_EQ(Righe(elenco + 2, elenco + 7),
              (Righe{"   1       R     0.00       0.00          0.00", "   2       R     0.00       6.00          0.00",
                     "   3       R     0.00       0.00         90.00", "   4       R     5.00       0.00         90.00", ""}))
        << e.input;
    // With no grid line expected, both sides are 0 and the check passes. Otherwise the grid line
    // must appear exactly once.
    EXPECT_EQ(e.rigaGraticcio != nullptr ? conta(r, e.rigaGraticcio) : 0, e.rigaGraticcio != nullptr ? 1 : 0);
    EXPECT_EQ(conta(r, "TABELLA DEI TIPI DI SEZIONE"), 1) << e.input;
    EXPECT_EQ(conta(r, "Modulo di elasticita' normale =      30000  N/mm2"), 1) << e.input;
    // The frame's data, then its static results.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(conta(r, "TELAIO N. " + std::to_string(k) + " "), 2) << e.input << k;
    EXPECT_EQ(conta(r, "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI"), 4) << e.input;
    EXPECT_EQ(conta(r, "SCHEMA DI CARICO N. 1 "), 1) << e.input;
    EXPECT_EQ(conta(r, "SCHEMA DI CARICO N. 2 - ANALISI MODALE"), 1) << e.input;
    // Every temporary file the run opened in "tem" must be gone by the end.
    EXPECT_TRUE(fs::is_empty(cartella / "tem")) << e.input;
  }
}

// The same data run twice on one object must give an identical report, so nothing left from the
// first run may change the second.
TEST(EsempiZolmir, DueEsecuzioniUguali) {
  const std::string dati =
      enginetest::leggiFile(enginetest::cartellaEsempi("zolmir") / "graticcio.inp");
  zolmirtest::CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(dati), engine::EsitoCalcolo::Completato);
  const std::string prima = c.report();
  ASSERT_EQ(c.esegui(dati), engine::EsitoCalcolo::Completato);
  EXPECT_EQ(c.report(), prima);
  EXPECT_NE(prima.find("TELAIO N. 4 - schema di carico n. 1 "), std::string::npos);
  EXPECT_TRUE(c.porta.chiamate.empty());
}

}  // namespace
