// The data folder held by one program at a time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <variant>

#include "app/db/FolderLock.h"
#include "support/CartellaProva.h"
#include "support/Processo.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using db::FolderLock;
using db::LockRefusal;
using testsupport::CartellaProva;

// The lock when acquire() gave one.
std::optional<FolderLock> presa(const db::AppPaths& paths) {
  db::FolderLockAttempt attempt = FolderLock::acquire(paths);
  if (auto* lock = std::get_if<FolderLock>(&attempt)) return std::move(*lock);
  return std::nullopt;
}

bool inUsoAltrove(const db::AppPaths& paths) {
  const db::FolderLockAttempt attempt = FolderLock::acquire(paths);
  const auto* refusal = std::get_if<LockRefusal>(&attempt);
  return refusal != nullptr && refusal->heldElsewhere;
}

// flock locks belong to each opening of the file, so two openings in this one
// process stand for two programs.
TEST(FolderLock, OneHolderAtATimeUntilItLetsGo) {
  CartellaProva base;
  const db::AppPaths paths(base.percorso() / "dati");
  std::optional<FolderLock> primo = presa(paths);
  ASSERT_TRUE(primo);
  EXPECT_TRUE(primo->holds());
  EXPECT_TRUE(fs::is_regular_file(base.percorso() / "dati" / "brelvox.lock"));
  EXPECT_TRUE(inUsoAltrove(paths));
  std::optional<FolderLock> altra = presa(db::AppPaths(base.percorso() / "altra"));
  ASSERT_TRUE(altra);  // another folder is free

  FolderLock spostato = std::move(*primo);
  primo.reset();
  EXPECT_TRUE(inUsoAltrove(paths));  // the moved lock still holds
  spostato = std::move(*altra);      // and lets go when it takes another
  EXPECT_TRUE(presa(paths));
}

// The engine and other programs started while the folder is held must not
// keep holding it once the program has let go (or was killed).
TEST(FolderLock, AChildProgramDoesNotInheritTheLock) {
  CartellaProva base;
  const db::AppPaths paths(base.percorso());
  std::optional<FolderLock> lock = presa(paths);
  ASSERT_TRUE(lock);
  testsupport::ProcessoInCorso figlio({"/bin/sleep", "60"});
  ASSERT_TRUE(figlio.inCorso());
  lock.reset();
  EXPECT_TRUE(presa(paths));
  EXPECT_TRUE(figlio.inCorso());
}

// A lock file that is not a plain file of the folder refuses the folder at
// once (a FIFO used to block the open for ever), names itself and why, and
// is left as it was: a link is never followed, so nothing is made or changed
// where it points.
TEST(FolderLock, ALockFileThatIsNotAPlainFileRefusesTheFolderAndIsLeftAsItWas) {
  CartellaProva base;
  const fs::path fuori = base / "fuori";
  fs::create_directory(fuori);
  std::ofstream(fuori / "esistente") << "dati altrui";
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;
    const char* motivo;
    bool dettaglio;  // the system's text follows
  } casi[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(0, ::mkfifo(f.c_str(), 0600)); }, "il file non è un file regolare",
       false},
      {"cartella", [](const fs::path& f) { fs::create_directory(f); }, "il file non è un file regolare", true},
      {"collegamento a un file mancante", [&](const fs::path& f) { fs::create_symlink(fuori / "mancante", f); },
       "il file è un collegamento simbolico", true},
      {"collegamento a un file esistente", [&](const fs::path& f) { fs::create_symlink(fuori / "esistente", f); },
       "il file è un collegamento simbolico", true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path cartella = base / caso.nome;
    fs::create_directory(cartella);
    const fs::path file = cartella / "brelvox.lock";
    caso.prepara(file);
    const fs::file_status prima = fs::symlink_status(file);

    const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
    const auto* refusal = std::get_if<LockRefusal>(&attempt);
    ASSERT_NE(nullptr, refusal);
    EXPECT_FALSE(refusal->heldElsewhere);
    EXPECT_EQ(file, refusal->file);
    EXPECT_EQ(caso.motivo, refusal->reason);
    EXPECT_EQ(caso.dettaglio, !refusal->detail.empty()) << refusal->detail;
    EXPECT_EQ(prima.type(), fs::symlink_status(file).type());
    EXPECT_EQ(std::vector<fs::path>{file}, std::vector<fs::path>(fs::directory_iterator(cartella), {}));
  }
  EXPECT_FALSE(fs::exists(fuori / "mancante"));
  EXPECT_EQ("dati altrui", testsupport::leggiFile(fuori / "esistente"));
}

// A folder where no lock file can be made never stops the program here: the
// database opening reports the folder.
TEST(FolderLock, AFolderThatCannotBeMadeGivesWay) {
  CartellaProva base;
  std::ofstream(base.percorso() / "file") << "x";
  const std::optional<FolderLock> lock = presa(db::AppPaths(base.percorso() / "file" / "dati"));
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->holds());
}

// The descriptor of the lock's own open of `file`, found among this process's.
int descrittoreDi(const fs::path& file) {
  for (const fs::directory_entry& voce : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(voce.path(), ec) == file) return std::stoi(voce.path().filename().string());
  }
  return -1;
}

// On NFS flock is carried out with a byte-range write lock, which only a
// descriptor open for writing can take: the lock's descriptor takes one.
TEST(FolderLock, TheLockFileIsOpenForWritingAsFlockOnNfsNeeds) {
  CartellaProva base;
  std::optional<FolderLock> lock = presa(db::AppPaths(base.percorso()));
  ASSERT_TRUE(lock);
  const int fd = descrittoreDi(base / "brelvox.lock");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(O_RDWR, ::fcntl(fd, F_GETFL) & O_ACCMODE);
  EXPECT_EQ(FD_CLOEXEC, ::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  struct flock scrittura {};
  scrittura.l_type = F_WRLCK;
  scrittura.l_whence = SEEK_SET;
  EXPECT_EQ(0, ::fcntl(fd, F_SETLK, &scrittura)) << std::strerror(errno);
  scrittura.l_type = F_UNLCK;
  ::fcntl(fd, F_SETLK, &scrittura);
}

// As a user the files refuse. A folder nobody can write in cannot be
// overwritten by two programs: it goes on without a lock (the database then
// opens read-only), and a second program goes on too. A lock file that is
// there but cannot be opened refuses the folder, writable or not; one that
// can only be read locks as any other, keeping a second program out.
TEST(FolderLock, WithoutPermissionsOnlyAFolderThatCannotBeWrittenGoesOnWithoutALock) {
  CartellaProva base;
  const fs::perms leggibile = fs::perms::owner_read | fs::perms::owner_exec;
  enum class Esito { Tiene, NonTiene, Rifiutato };
  const struct Caso {
    const char* nome;
    std::optional<fs::perms> modoFile;  // nullopt: no lock file
    fs::perms modoCartella;
    Esito esito;
  } casi[] = {
      {"cartella di sola lettura", std::nullopt, leggibile, Esito::NonTiene},
      {"file di sola lettura", fs::perms::owner_read, fs::perms::owner_all, Esito::Tiene},
      {"file di sola lettura in una cartella di sola lettura", fs::perms::owner_read, leggibile, Esito::Tiene},
      {"file inaccessibile", fs::perms::none, fs::perms::owner_all, Esito::Rifiutato},
      {"file inaccessibile in una cartella di sola lettura", fs::perms::none, leggibile, Esito::Rifiutato},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const fs::path cartella = base / caso.nome;
    fs::create_directory(cartella);
    const fs::path file = cartella / "brelvox.lock";
    if (caso.modoFile) {
      std::ofstream(file).close();
      fs::permissions(file, *caso.modoFile);
    }
    fs::permissions(cartella, caso.modoCartella);
    const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
      const db::AppPaths paths(cartella);
      const std::optional<FolderLock> primo = presa(paths);
      ASSERT_EQ(caso.esito != Esito::Rifiutato, primo.has_value());
      if (primo) {
        EXPECT_EQ(caso.esito == Esito::Tiene, primo->holds());
        // What a second program meets: kept out by a lock that holds, let in beside one that does not.
        EXPECT_EQ(caso.esito == Esito::Tiene, inUsoAltrove(paths));
        return;
      }
      const db::FolderLockAttempt attempt = FolderLock::acquire(paths);
      const auto* refusal = std::get_if<LockRefusal>(&attempt);
      ASSERT_NE(nullptr, refusal);
      EXPECT_FALSE(refusal->heldElsewhere);
      EXPECT_EQ(file, refusal->file);
      EXPECT_EQ("accesso al file negato", refusal->reason);
      EXPECT_EQ("Permission denied", refusal->detail);
    });
    fs::permissions(cartella, fs::perms::owner_all);
    if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    EXPECT_EQ(caso.modoFile.has_value(), fs::exists(file));  // nothing made in a folder that cannot be written
  }
}

}  // namespace
