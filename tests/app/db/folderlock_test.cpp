// The data folder held by one program at a time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/db/FolderLock.h"
#include "support/CartellaProva.h"
#include "support/Processo.h"
#include "support/db/TempDatabase.h"

namespace {

using db::FolderLock;
using testsupport::CartellaProva;

// flock locks belong to each opening of the file, so two openings in this one
// process stand for two programs.
TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
  CartellaProva base;
  const db::AppPaths paths(base.percorso() / "dati");
  std::optional<FolderLock> primo = FolderLock::acquire(paths);
  ASSERT_TRUE(primo);
  EXPECT_TRUE(std::filesystem::exists(base.percorso() / "dati" / "brelvox.lock"));
  EXPECT_FALSE(FolderLock::acquire(paths));
  std::optional<FolderLock> altra = FolderLock::acquire(db::AppPaths(base.percorso() / "altra"));
  ASSERT_TRUE(altra);  // another folder is free

  FolderLock spostato = std::move(*primo);
  primo.reset();
  EXPECT_FALSE(FolderLock::acquire(paths));  // the moved lock still holds
  spostato = std::move(*altra);              // and lets go when it takes another
  EXPECT_TRUE(FolderLock::acquire(paths));
}

// The engine and other programs started while the folder is held must not
// keep holding it once the program has let go (or was killed).
TEST(FolderLock, AChildProgramDoesNotInheritTheLock) {
  CartellaProva base;
  const db::AppPaths paths(base.percorso());
  std::optional<FolderLock> lock = FolderLock::acquire(paths);
  ASSERT_TRUE(lock);
  testsupport::ProcessoInCorso figlio({"/bin/sleep", "60"});
  ASSERT_TRUE(figlio.inCorso());
  lock.reset();
  EXPECT_TRUE(FolderLock::acquire(paths));
  EXPECT_TRUE(figlio.inCorso());
}

// A folder where no lock file can be made never stops the program here: the
// database opening reports the folder, and a folder that cannot be written
// cannot be overwritten by two programs either.
TEST(FolderLock, AFolderThatCannotBeMadeGivesWay) {
  CartellaProva base;
  std::ofstream(base.percorso() / "file") << "x";
  EXPECT_TRUE(FolderLock::acquire(db::AppPaths(base.percorso() / "file" / "dati")));
}

TEST(FolderLock, AReadOnlyFolderGivesWayAndIsLeftAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  CartellaProva base;
  const std::filesystem::path soloLettura = base.percorso() / "sola-lettura";
  std::filesystem::create_directory(soloLettura);
  std::filesystem::permissions(soloLettura, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_TRUE(FolderLock::acquire(db::AppPaths(soloLettura)));
  EXPECT_TRUE(std::filesystem::is_empty(soloLettura));
  std::filesystem::permissions(soloLettura, std::filesystem::perms::owner_all);
}

}  // namespace
