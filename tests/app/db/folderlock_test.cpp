// The data folder held by one program at a time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/db/FolderLock.h"
#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "support/CartellaProva.h"
#include "support/Processo.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using db::FolderLock;
using db::LockRefusal;
using testsupport::CartellaProva;

constexpr uid_t kUtente = 61000;  // an ordinary user running the program
constexpr uid_t kAltro = 65534;   // another user who may write in the same folder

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
  // The child shares the program's descriptors for an instant, until its
  // program has replaced the parent's: the lock is free once it has.
  EXPECT_TRUE(testsupport::entroBreve([&] { return presa(paths).has_value(); }));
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
  const std::string collegamento = base::collegamentoNonSeguito(::geteuid());
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;
    std::string motivo;
  } casi[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(0, ::mkfifo(f.c_str(), 0600)); }, "il file non è un file regolare"},
      {"cartella", [](const fs::path& f) { fs::create_directory(f); }, "il file non è un file regolare"},
      {"collegamento a un file mancante", [&](const fs::path& f) { fs::create_symlink(fuori / "mancante", f); },
       collegamento},
      {"collegamento a un file esistente", [&](const fs::path& f) { fs::create_symlink(fuori / "esistente", f); },
       collegamento},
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
    EXPECT_EQ(prima.type(), fs::symlink_status(file).type());
    EXPECT_EQ(std::vector<fs::path>{file}, std::vector<fs::path>(fs::directory_iterator(cartella), {}));
  }
  EXPECT_FALSE(fs::exists(fuori / "mancante"));
  EXPECT_EQ("dati altrui", testsupport::leggiFile(fuori / "esistente"));
}

// A data folder that cannot be made (a file stands on its way) refuses the
// folder, naming it and why: the program never goes on without the lock.
TEST(FolderLock, AFolderThatCannotBeMadeIsRefusedByName) {
  CartellaProva base;
  std::ofstream(base.percorso() / "file") << "x";
  const fs::path cartella = base.percorso() / "file" / "dati";
  const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
  const auto* refusal = std::get_if<LockRefusal>(&attempt);
  ASSERT_NE(nullptr, refusal);
  EXPECT_FALSE(refusal->heldElsewhere);
  EXPECT_EQ(cartella / "brelvox.lock", refusal->file);
  EXPECT_EQ("la cartella dei dati non si può usare: " + cartella.string() + ": " + "non è una cartella",
            refusal->reason);
}

// Whether the folder itself is locked by another opening (flock).
bool cartellaBloccata(const fs::path& cartella) {
  const base::Descrittore fd(::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.valido() && ::flock(fd.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// However few descriptors are left (none, then one more each time), the
// folder is held or refused with the reason: a walk that runs out of them
// never gives a lock that holds nothing, so a second program is always kept
// out. In a folder the group may write (2775) the lock file's second name is
// held too: running out before it is refuses the folder. The folder itself
// is never locked.
TEST(FolderLock, DescriptorsRunningShortRefuseTheFolderAndNeverGiveALockThatHoldsNothing) {
  for (const mode_t modo : {mode_t(0700), mode_t(02775)}) {
    SCOPED_TRACE(modo);
    CartellaProva base;
    const db::AppPaths paths(base.percorso() / "a" / "b" / "dati");
    ASSERT_EQ(0, ::chmod(paths.dataFolder().c_str(), modo));
    rlimit limite{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limite));
    int alto = 0;
    for (int fd = 0; fd < 1024; ++fd)
      if (::fcntl(fd, F_GETFD) >= 0) alto = fd;
    std::vector<base::Descrittore> tappi;  // every free descriptor below the highest taken
    for (int fd = 0; fd < alto; ++fd)
      if (::fcntl(fd, F_GETFD) < 0) tappi.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int rifiutati = 0;
    for (int liberi = 0; liberi <= 12; ++liberi) {
      SCOPED_TRACE(liberi);
      rlimit stretto = limite;
      stretto.rlim_cur = rlim_t(alto + 1 + liberi);
      ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &stretto));
      db::FolderLockAttempt attempt = FolderLock::acquire(paths);
      ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &limite));
      if (const auto* lock = std::get_if<FolderLock>(&attempt)) {
        EXPECT_TRUE(lock->holds());
        EXPECT_TRUE(inUsoAltrove(paths));
        EXPECT_FALSE(cartellaBloccata(paths.dataFolder()));
        EXPECT_EQ(modo != 0700, fs::exists(paths.dataFolder() / ".brelvox.lock"));
        continue;
      }
      const LockRefusal& refusal = std::get<LockRefusal>(attempt);
      EXPECT_FALSE(refusal.heldElsewhere);
      EXPECT_NE(std::string::npos, refusal.reason.find("troppi file aperti")) << refusal.reason;
      ++rifiutati;
    }
    EXPECT_GT(rifiutati, 0);
  }
}

// A data folder "dati" in `base` that every user may write in, with `modo`
// (0777, or sticky 1777 as the system's temporary folder), reached by all.
fs::path apertaATutti(const CartellaProva& base, mode_t modo) {
  EXPECT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
  const fs::path cartella = base / "dati";
  fs::create_directory(cartella);
  EXPECT_EQ(0, ::chmod(cartella.c_str(), modo));
  return cartella;
}

// Another user's lock file, in a data folder open to everyone (0777, or
// sticky 1777 as the system's temporary folder), refuses the folder by name
// for root as for an ordinary user: anyone could hold it, or take it away,
// meanwhile. It is left as it was. So is one the user may not even open
// (0600, as the program makes its own): the owner is named, not the
// permission the open met.
TEST(FolderLock, AnotherUsersLockFileRefusesTheFolderByName) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  for (const mode_t modo : {mode_t{0777}, mode_t{01777}}) {
    for (const uid_t utente : {uid_t{0}, kUtente}) {
      for (const mode_t modoFile : {mode_t{0666}, mode_t{0600}}) {
        SCOPED_TRACE(std::to_string(modo) + " " + std::to_string(utente) + " " + std::to_string(modoFile));
        CartellaProva base;
        const fs::path cartella = apertaATutti(base, modo);
        const fs::path file = cartella / "brelvox.lock";
        std::ofstream(file).close();
        ASSERT_EQ(0, ::chmod(file.c_str(), modoFile));
        ASSERT_EQ(0, ::chown(file.c_str(), kAltro, kAltro));
        const auto esito = testsupport::eseguiComeUtente(utente, [&] {
          const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
          const auto* refusal = std::get_if<LockRefusal>(&attempt);
          ASSERT_NE(nullptr, refusal);
          EXPECT_FALSE(refusal->heldElsewhere);
          EXPECT_EQ(file, refusal->file);
          EXPECT_EQ("il file appartiene a un altro utente: rimuoverlo o chiedere al suo proprietario", refusal->reason);
        });
        EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
        struct stat info {};
        ASSERT_EQ(0, ::stat(file.c_str(), &info));
        EXPECT_EQ(kAltro, info.st_uid);
        EXPECT_EQ(0, info.st_size);
      }
    }
  }
}

// A process of user `utente` that runs `fai` once a byte comes through the
// pipe `via` (its end for reading), then ends: 0 when `fai` said it did it.
pid_t altroUtenteQuando(uid_t utente, int via, const std::function<bool()>& fai) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  char c = 0;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(utente, utente, utente) != 0 ||
      ::setresuid(utente, utente, utente) != 0 || ::read(via, &c, 1) != 1)
    ::_exit(1);
  ::_exit(fai() ? 0 : 1);
}

// A process of user `utente` that runs `passo` over and over until the pipe
// `fermo` closes (`fermo[1]`, the write end, is this process's to close).
pid_t altroUtenteInCiclo(uid_t utente, const int fermo[2], const std::function<void()>& passo) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(fermo[0]);
    return pid;
  }
  ::close(fermo[1]);
  if (::setgroups(0, nullptr) != 0 || ::setresgid(utente, utente, utente) != 0 ||
      ::setresuid(utente, utente, utente) != 0)
    ::_exit(1);
  ::fcntl(fermo[0], F_SETFL, O_NONBLOCK);
  char c = 0;
  while (::read(fermo[0], &c, 1) < 0) passo();
  ::_exit(0);
}

// The program's data folder "dati" in `base`, the user's, of the other
// user's group, below a folder both may search.
fs::path cartellaDelGruppo(const CartellaProva& base) {
  const fs::path cartella = base / "dati";
  EXPECT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
  fs::create_directory(cartella);
  EXPECT_EQ(0, ::chown(cartella.c_str(), kUtente, kAltro));
  return cartella;
}

// In a data folder shared with a group (2775, as a team's), another member
// removes brelvox.lock while the program holds the folder, as he may: a
// second program on the folder is refused all the same, as held by another.
TEST(FolderLock, ALockFileRemovedByAnotherMemberOfTheGroupLetsNoSecondProgramIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to be made";
  CartellaProva base;
  const fs::path cartella = cartellaDelGruppo(base);
  ASSERT_EQ(0, ::chmod(cartella.c_str(), 02775));
  const fs::path file = cartella / "brelvox.lock";
  int via[2];
  ASSERT_EQ(0, ::pipe(via));
  const pid_t membro = altroUtenteQuando(kAltro, via[0], [&] { return ::unlink(file.c_str()) == 0; });
  ::close(via[0]);
  const auto esito = testsupport::eseguiComeUtente(kUtente, [&] {
    const std::optional<FolderLock> primo = presa(db::AppPaths(cartella));
    ASSERT_TRUE(primo);
    ASSERT_TRUE(primo->holds());
    EXPECT_EQ(1, ::write(via[1], "x", 1));
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::exists(file) && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
    EXPECT_FALSE(fs::exists(file)) << "the other member did not remove the lock file";
    EXPECT_TRUE(inUsoAltrove(db::AppPaths(cartella)));
  });
  ::close(via[1]);
  int stato = 0;
  while (::waitpid(membro, &stato, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the other member did not remove the lock file";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

// Anyone who may read a folder may lock it: another user who may read the
// program's folder (0755, 2755), or write it too (2775), and holds a lock on
// it keeps no program out of it, nor is it said as another program's.
TEST(FolderLock, AReaderOfTheFolderWhoLocksItKeepsNoProgramOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to be made";
  CartellaProva base;
  const fs::path cartella = cartellaDelGruppo(base);
  for (const mode_t modo : {mode_t{0755}, mode_t{02755}, mode_t{02775}}) {
    SCOPED_TRACE(modo);
    ASSERT_EQ(0, ::chmod(cartella.c_str(), modo));
    int via[2];
    ASSERT_EQ(0, ::pipe(via));
    int preso[2];
    ASSERT_EQ(0, ::pipe(preso));
    // The reader locks the folder, says so, and holds it until the pipe closes.
    const pid_t lettore = altroUtenteQuando(kAltro, via[0], [&] {
      ::close(via[1]);  // its own copy: the end of the pipe is the test's closing it
      const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::write(preso[1], "x", 1) != 1) return false;
      char fine = 0;
      return ::read(via[0], &fine, 1) == 0;
    });
    ::close(via[0]);
    ::close(preso[1]);
    ASSERT_EQ(1, ::write(via[1], "x", 1));
    char c0 = 0;
    ASSERT_EQ(1, ::read(preso[0], &c0, 1)) << "the reader could not lock the folder";
    const auto esito = testsupport::eseguiComeUtente(kUtente, [&] {
      const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
      ASSERT_TRUE(std::holds_alternative<FolderLock>(attempt));
      EXPECT_TRUE(std::get<FolderLock>(attempt).holds());
    });
    ::close(via[1]);
    ::close(preso[0]);
    int stato = 0;
    while (::waitpid(lettore, &stato, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the reader did not hold the folder";
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    fs::remove(cartella / "brelvox.lock");
    fs::remove(cartella / ".brelvox.lock");
  }
}

// Another user's link that comes and goes at brelvox.lock, as fast as the
// system allows, in a sticky folder open to all (root's, as the system's
// temporary folder): each start holds the folder or is refused, and every
// refusal of the link names its owner and the folder, however soon the link
// went.
TEST(FolderLock, ALinkThatComesAndGoesIsNamedWithItsOwnerEachTime) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's links need root to be made";
  CartellaProva base;
  const fs::path cartella = apertaATutti(base, 01777);
  const fs::path file = cartella / "brelvox.lock";
  const std::string collegamento = base::collegamentoNonSeguito(kAltro, uid_t{0});
  int fermo[2];
  ASSERT_EQ(0, ::pipe(fermo));
  const pid_t altro = altroUtenteInCiclo(kAltro, fermo, [&] {
    [[maybe_unused]] const int fatto = ::symlink((base / "altrove").c_str(), file.c_str());
    ::unlink(file.c_str());
  });
  ASSERT_GE(altro, 0);
  const auto esito = testsupport::eseguiComeUtente(kUtente, [&] {
    int collegamenti = 0;
    for (int i = 0; i < 300; ++i) {
      const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
      if (std::holds_alternative<FolderLock>(attempt)) {
        ::unlink(file.c_str());  // the user's own, made by the start: the link may come again
        continue;
      }
      const std::string& motivo = std::get<LockRefusal>(attempt).reason;
      if (motivo.find("collegamento") == std::string::npos) continue;  // the name kept changing under the opens
      EXPECT_EQ(collegamento, motivo);
      ++collegamenti;
    }
    EXPECT_GT(collegamenti, 0);
  });
  ::close(fermo[1]);
  int stato = 0;
  while (::waitpid(altro, &stato, 0) < 0 && errno == EINTR) {
  }
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

// Another user makes a brelvox.lock of their own and removes it, in a loop,
// in a data folder open to everyone, while an ordinary user starts on it
// again and again: each start holds the folder or is refused, never goes on
// with a lock that holds nothing (which let a second program in beside it).
TEST(FolderLock, ALockFileOfAnotherUserThatComesAndGoesNeverLetsTheStartGoOnWithoutTheLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  for (const mode_t modo : {mode_t{0777}, mode_t{01777}}) {
    SCOPED_TRACE(modo);
    CartellaProva base;
    const fs::path cartella = apertaATutti(base, modo);
    const fs::path file = cartella / "brelvox.lock";
    int fermo[2];
    ASSERT_EQ(0, ::pipe(fermo));
    // Another user's loop, in a process of its own until the pipe closes.
    const pid_t altro = altroUtenteInCiclo(kAltro, fermo, [&] {
      const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) ::close(fd);
      ::unlink(file.c_str());
    });
    ASSERT_GE(altro, 0);
    const auto esito = testsupport::eseguiComeUtente(kUtente, [&] {
      for (int i = 0; i < 300; ++i) {
        const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
        if (const auto* lock = std::get_if<FolderLock>(&attempt)) {
          ASSERT_TRUE(lock->holds()) << "started without the lock";
        }
      }
    });
    ::close(fermo[1]);
    int stato = 0;
    while (::waitpid(altro, &stato, 0) < 0 && errno == EINTR) {
    }
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    // How many of those starts held depends on the other's pace alone (in a
    // folder without the sticky bit he removes the user's lock file too);
    // with him gone, the start holds the folder.
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
                const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
                const auto* lock = std::get_if<FolderLock>(&attempt);
                ASSERT_NE(nullptr, lock);
                EXPECT_TRUE(lock->holds());
              }));
  }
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
      EXPECT_EQ("accesso negato", refusal->reason);
    });
    fs::permissions(cartella, fs::perms::owner_all);
    if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    EXPECT_EQ(caso.modoFile.has_value(), fs::exists(file));  // nothing made in a folder that cannot be written
  }
}

}  // namespace
