#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileMotore.h"
#include "base/ListaMessaggi.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using base::FileMotore;
using testsupport::leggiFile;

void scrivi(const fs::path& p, const std::string& testo) {
  std::ofstream(p, std::ios::binary) << testo;
}

// A new file `p` open for writing, for the table.
base::Descrittore nuovo(const fs::path& p) {
  return base::Descrittore(::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
}

class ScriviRigheEChiudiTest : public ::testing::Test {
 protected:
  // Input, report, the three temporary files and a per-mode file, all open.
  void apriTutti(FileMotore& file) {
    scrivi(cartella / "dati.inp", "DASKEL\n");
    file.apriLettura(1, cartella / "dati.inp");
    file.apriScrittura(2, nuovo(cartella / "report.txt"), cartella / "report.txt");
    file.out(2) << "Intestazione\n";
    for (int n = 3; n <= 5; ++n) {
      const fs::path tmp = cartella / ("tmp" + std::to_string(n));
      file.apriScrittura(n, nuovo(tmp), tmp);
    }
    file.apriScrittura(7, nuovo(cartella / "modo1.tmp"), cartella / "modo1.tmp");
  }

  testsupport::CartellaProva cartella;
};

TEST_F(ScriviRigheEChiudiTest, AppendsTheLogAndClosesFilesOneToFive) {
  {
    FileMotore file;
    apriTutti(file);
    base::ListaMessaggi log;
    base::AggiungiRiga(log, "DASKEL");
    base::AggiungiRiga(log, "Unità di misura: 1");
    base::ScriviRigheEChiudi(file, 2, log);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(file.aperto(n)) << n;
    EXPECT_EQ("Intestazione\nDASKEL\nUnità di misura: 1\n", leggiFile(cartella / "report.txt"));

    // The per-mode file stays open until the table goes.
    ASSERT_TRUE(file.aperto(7));
    file.out(7) << "modo";
  }
  EXPECT_EQ("modo", leggiFile(cartella / "modo1.tmp"));
}

TEST_F(ScriviRigheEChiudiTest, EmptyLogWritesNothingAndStillCloses) {
  FileMotore file;
  apriTutti(file);
  file.chiudi(4);  // a number that is not open is skipped
  base::ScriviRigheEChiudi(file, 2, {});
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(file.aperto(n)) << n;
  EXPECT_EQ("Intestazione\n", leggiFile(cartella / "report.txt"));
}

}  // namespace
