/*
 * Checks which paths EsisteFile accepts as files, and where the temporary and program folders are
 * found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Percorsi.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;

void scrivi(const fs::path& p, const std::string& testo) {
  std::ofstream(p, std::ios::binary) << testo;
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
  // Only a regular file counts, including one reached through a link; a folder, a broken link, an
  // empty path or a literal wildcard name does not.
  for (const auto& c : casi) EXPECT_EQ(c.esiste, base::EsisteFile(c.percorso)) << c.percorso;
}

TEST(Cartelle, TemporaryFolderAndProgramFolder) {
  testsupport::CartellaProva cartella;
  const char* prima = std::getenv("TMPDIR");
  const std::string salvato = prima ? prima : "";
  // TMPDIR is given with a trailing slash, and the folder is expected back without it.
  setenv("TMPDIR", (cartella.percorso().string() + "/").c_str(), 1);
  EXPECT_EQ(cartella.percorso().string(), base::CartellaWindows());
  // The old value, or its absence, is restored so later tests see the environment as it was.
  if (prima) setenv("TMPDIR", salvato.c_str(), 1);
  else unsetenv("TMPDIR");

  const std::string app = base::PercorsoApp();
  // The program folder is the parent of the running executable, resolved through /proc/self/exe.
  EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), app);
  EXPECT_NE('/', app.back());
}

}  // namespace
