/*
 * Tests the numeric helpers: closing the engine's files after appending a message log, the largest
 * element of a vector, regular-file detection, the temporary and program folders, and free-format
 * numbers. The helpers read and write files in binary so that the exact bytes are compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileMotore.h"
#include "base/FormatoNumeri.h"
#include "numeric/Ausiliari.h"
#include "support/CartellaProva.h"
#include "support/MatriciProva.h"

namespace {

namespace fs = std::filesystem;
using numeric::FileMotore;

std::string contenuto(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void scrivi(const fs::path& p, const std::string& testo) {
  std::ofstream(p, std::ios::binary) << testo;
}

class ScriviRigheEChiudiTest : public ::testing::Test {
 protected:
  // Input, report, the three temporary files and a per-mode file, all open.
  void apriTutti(FileMotore& file) {
    // Numbers 1 to 5 and 7 are opened; 7 lies outside the range that ScriviRigheEChiudi closes.
    scrivi(cartella / "dati.inp", "DASKEL\n");
    file.apriLettura(1, cartella / "dati.inp");
    file.apriScrittura(2, cartella / "report.txt");
    file.out(2) << "Intestazione\n";
    for (int n = 3; n <= 5; ++n) file.apriScrittura(n, cartella / ("tmp" + std::to_string(n)));
    file.apriScrittura(7, cartella / "modo1.tmp");
  }

  testsupport::CartellaProva cartella;
};

TEST_F(ScriviRigheEChiudiTest, AppendsTheLogAndClosesFilesOneToFive) {
  {
    FileMotore file;
    apriTutti(file);
    numeric::ListaMessaggi log;
    numeric::AggiungiRiga(log, "DASKEL");
    numeric::AggiungiRiga(log, "Unità di misura: 1");
    // Appends each log line after the header already written to file 2, then closes numbers 1 to
    // 5.
    numeric::ScriviRigheEChiudi(file, 2, log);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(file.aperto(n)) << n;
    EXPECT_EQ("Intestazione\nDASKEL\nUnità di misura: 1\n", contenuto(cartella / "report.txt"));

    // The per-mode file stays open until the table goes.
    ASSERT_TRUE(file.aperto(7));
    file.out(7) << "modo";
  }
  // The content is checked only after the FileMotore is destroyed, which closes and flushes file
  // 7.
  EXPECT_EQ("modo", contenuto(cartella / "modo1.tmp"));
}

TEST_F(ScriviRigheEChiudiTest, EmptyLogWritesNothingAndStillCloses) {
  FileMotore file;
  apriTutti(file);
  // Closing number 4 first shows that an already closed number is passed over without error.
  file.chiudi(4);  // a number that is not open is skipped
  numeric::ScriviRigheEChiudi(file, 2, {});
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(file.aperto(n)) << n;
  EXPECT_EQ("Intestazione\n", contenuto(cartella / "report.txt"));
}

TEST(MassimoVettore, FirstOfEqualLargestFromElementZero) {
  numeric::EngineMatrix v = testsupport::vettore({3, 7, 7, 2});
  // With 7 appearing twice, the value 7 is returned.
  EXPECT_EQ(7, numeric::MassimoVettore(v));
  // Element 0, never set, counts as 0.
  EXPECT_EQ(0, numeric::MassimoVettore(testsupport::vettore({-3, -1})));
  v(0) = 9;
  EXPECT_EQ(9, numeric::MassimoVettore(v));
}

TEST(EsisteFile, RegularFilesOnly) {
  testsupport::CartellaProva cartella;
  scrivi(cartella / "telaio.inp", "x");
  scrivi(cartella / ".nascosto", "x");
  fs::create_directory(cartella / "sotto");
  fs::create_symlink(cartella / "telaio.inp", cartella / "collegamento");
  fs::create_symlink(cartella / "manca.inp", cartella / "rotto");

  const struct {
    std::string percorso;
    bool esiste;
  } casi[] = {
      {(cartella / "telaio.inp").string(), true},
      {(cartella / "sotto").string(), false},
      {"", false},
      {(cartella / "*.inp").string(), false},  // no wildcard expansion
      {(cartella / "collegamento").string(), true},
      {(cartella / "rotto").string(), false},
      {(cartella / ".nascosto").string(), true},
      {(cartella / "manca.inp").string(), false},
  };
  // A symlink counts when its target is a regular file; a broken one, a folder, an empty path or a
  // pattern does not.
  for (const auto& c : casi) EXPECT_EQ(c.esiste, numeric::EsisteFile(c.percorso)) << c.percorso;
}

TEST(Cartelle, TemporaryFolderAndProgramFolder) {
  testsupport::CartellaProva cartella;
  const char* prima = std::getenv("TMPDIR");
  const std::string salvato = prima ? prima : "";
  // The trailing slash is given to show that CartellaWindows drops it; the variable is restored
  // afterwards.
  setenv("TMPDIR", (cartella.percorso().string() + "/").c_str(), 1);
  EXPECT_EQ(cartella.percorso().string(), numeric::CartellaWindows());
  if (prima) setenv("TMPDIR", salvato.c_str(), 1);
  else unsetenv("TMPDIR");

  const std::string app = numeric::PercorsoApp();
  // PercorsoApp is the executable's own folder, without a trailing slash.
  EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), app);
  EXPECT_NE('/', app.back());
}

TEST(FormatoLibero, SignDigitsAndOneBlank) {
  const struct {
    double valore;
    const char* testo;
  } casi[] = {
      {2.5, " 2,5 "},
      {-7, "-7 "},
      {1.0 / 3.0, " 0,333333333333333 "},
      {0.00001, " 1E-05 "},
      {0.0001, " 0,0001 "},
      {1E15, " 1E+15 "},
      {123456789012345, " 123456789012345 "},
      {-0.0, " 0 "},
  };
  // Positives get a leading blank and negatives a sign, each followed by one blank; the decimal
  // separator is a comma; 1E-05 and 1E+15 switch to exponent form while 0.0001 and 15 digits do
  // not; -0 prints as 0.
  for (const auto& c : casi) EXPECT_EQ(c.testo, numeric::FormatoLibero(c.valore)) << c.valore;
}

}  // namespace
