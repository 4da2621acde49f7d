#include "base/SostituzioneFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;
using testsupport::leggiFile;

void scriviTesto(const fs::path& file, const std::string& testo) { std::ofstream(file, std::ios::binary) << testo; }

std::size_t fileNellaCartella(const fs::path& cartella) {
  return std::size_t(std::distance(fs::directory_iterator(cartella), fs::directory_iterator()));
}

mode_t permessi(const fs::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(SostituzioneFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.inp";
  scriviTesto(file, "vecchio contenuto, più lungo del nuovo\n");
  ::chmod(file.c_str(), 0640);

  EXPECT_FALSE(base::sostituisciFile(file, "nuovo\n"));
  EXPECT_EQ("nuovo\n", leggiFile(file));
  EXPECT_EQ(0640u, permessi(file));  // the replaced file's permissions are kept
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));

  const fs::path nuovo = cartella / "nuovo.out";
  EXPECT_FALSE(base::sostituisciFile(nuovo, "x", 0600));
  EXPECT_EQ(0600u, permessi(nuovo));
}

// Each writer's temporary is its own and locked: the second writer, which
// first clears what killed writers left, does not take the first's.
TEST(SostituzioneFile, TwoWritersOfOneFileHaveTemporariesOfTheirOwn) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.inp";
  base::FileSostitutivo primo(file);
  base::FileSostitutivo secondo(file);
  ASSERT_TRUE(primo.valido() && secondo.valido());
  EXPECT_NE(primo.temporaneo(), secondo.temporaneo());
  EXPECT_EQ(file.parent_path(), primo.temporaneo().parent_path());
  EXPECT_TRUE(base::nomeUnico(primo.temporaneo().filename().string(), "edif.inp.tmp-")) << primo.temporaneo();
  primo.scrivi("primo\n");
  secondo.scrivi("secondo\n");
  EXPECT_FALSE(primo.conferma());
  EXPECT_FALSE(secondo.conferma());
  EXPECT_EQ("secondo\n", leggiFile(file));
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));
}

TEST(SostituzioneFile, AnUnconfirmedFileLeavesTheOldOneAsItWas) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.out";
  scriviTesto(file, "rapporto precedente\n");
  {
    base::FileSostitutivo nuovo(file);
    nuovo.scrivi("a metà");
  }
  EXPECT_EQ("rapporto precedente\n", leggiFile(file));
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));
}

// Completed, the new content is whole on the disk beside the old file, which
// stays in place until the confirmation.
TEST(SostituzioneFile, ACompletedFileWaitsBesideTheOldOneUntilConfirmed) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.inp";
  scriviTesto(file, "precedente\n");
  base::FileSostitutivo nuovo(file);
  nuovo.scrivi("nuovo\n");
  EXPECT_FALSE(nuovo.completa());
  EXPECT_EQ("precedente\n", leggiFile(file));
  EXPECT_EQ("nuovo\n", leggiFile(nuovo.temporaneo()));
  EXPECT_FALSE(nuovo.completa());
  EXPECT_FALSE(nuovo.conferma());
  EXPECT_EQ("nuovo\n", leggiFile(file));
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));
}

// Through a symbolic link the link's final target is replaced, its
// temporary made (and a killed writer's removed) beside it; the link stays a
// link. A dangling link is refused: nothing is created.
TEST(SostituzioneFile, ALinkStaysALinkAndItsTargetIsReplaced) {
  CartellaProva cartella;
  fs::create_directory(cartella / "dati");
  const fs::path bersaglio = cartella / "dati" / "edif.out";
  scriviTesto(bersaglio, "precedente\n");
  scriviTesto(cartella / "dati" / "edif.out.tmp-Morto1", "lasciato da un programma ucciso");
  fs::create_symlink("dati/edif.out", cartella / "primo.out");
  fs::create_symlink("primo.out", cartella / "secondo.out");
  {
    base::FileSostitutivo nuovo(cartella / "secondo.out");
    ASSERT_TRUE(nuovo.valido());
    EXPECT_EQ(cartella / "dati", nuovo.temporaneo().parent_path());
    EXPECT_FALSE(fs::exists(cartella / "dati" / "edif.out.tmp-Morto1"));
    nuovo.scrivi("nuovo\n");
    EXPECT_FALSE(nuovo.conferma());
  }
  EXPECT_EQ("nuovo\n", leggiFile(bersaglio));
  EXPECT_EQ("primo.out", fs::read_symlink(cartella / "secondo.out"));
  EXPECT_EQ("dati/edif.out", fs::read_symlink(cartella / "primo.out"));
  EXPECT_EQ(1u, fileNellaCartella(cartella / "dati"));

  fs::create_symlink("manca.txt", cartella / "sospeso.out");
  const auto errore = base::sostituisciFile(cartella / "sospeso.out", "x");
  ASSERT_TRUE(errore);
  EXPECT_EQ(cartella / "sospeso.out", errore->file);
  EXPECT_EQ("No such file or directory", errore->motivo);
  EXPECT_FALSE(fs::exists(cartella / "manca.txt"));
  EXPECT_TRUE(fs::is_symlink(cartella / "sospeso.out"));
}

TEST(SostituzioneFile, AFailureNamesTheFileAndTheReason) {
  CartellaProva cartella;
  // A folder that does not exist: the temporary cannot be made.
  const auto senzaCartella = base::sostituisciFile(cartella / "manca" / "edif.inp", "x");
  ASSERT_TRUE(senzaCartella);
  EXPECT_EQ(cartella / "manca", senzaCartella->file.parent_path());
  EXPECT_EQ("No such file or directory", senzaCartella->motivo);

  // A folder in the destination's place: the rename fails, the temporary goes.
  fs::create_directory(cartella / "edif.inp");
  scriviTesto(cartella / "edif.inp" / "dentro", "x");
  const auto cartellaAlPosto = base::sostituisciFile(cartella / "edif.inp", "x");
  ASSERT_TRUE(cartellaAlPosto);
  EXPECT_EQ(cartella / "edif.inp", cartellaAlPosto->file);
  EXPECT_FALSE(cartellaAlPosto->motivo.empty());
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));
}

TEST(SostituzioneFile, AWriteBeyondTheFileSizeLimitKeepsTheOldFile) {
  CartellaProva cartella;
  const fs::path file = cartella / "edif.out";
  scriviTesto(file, "rapporto precedente\n");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit vecchio{};
  ::getrlimit(RLIMIT_FSIZE, &vecchio);
  rlimit limite = vecchio;
  limite.rlim_cur = 4096;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limite));
  const auto errore = base::sostituisciFile(file, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &vecchio);
  std::signal(SIGXFSZ, SIG_DFL);

  ASSERT_TRUE(errore);
  EXPECT_EQ("File too large", errore->motivo);
  EXPECT_EQ("rapporto precedente\n", leggiFile(file));
  EXPECT_EQ(1u, fileNellaCartella(cartella.percorso()));
}

}  // namespace
