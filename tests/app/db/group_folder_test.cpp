// A data folder shared by the members of a group: what the programs make
// there is the group's and nobody else's, it passes from one member to the
// next, and nobody outside the group can keep a member out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/FolderLock.h"
#include "app/db/VerifiedStamp.h"
#include "app/db/Vfs.h"
#include "base/SostituzioneFile.h"
#include "support/CartellaProva.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/JobBuilder.h"

namespace {

namespace fs = std::filesystem;
using db::FolderLock;
using db::LockRefusal;
using testsupport::CartellaProva;
using testsupport::EsitoSenzaPrivilegi;

constexpr uid_t kAlice = 61000;     // a member of the group
constexpr uid_t kBob = 61001;       // another member
constexpr uid_t kEstraneo = 65534;  // a user outside the group, who may read the folder
constexpr gid_t kGruppo = 61100;    // the group's

mode_t modoDi(const fs::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The group's folder "dati" in `base`, with `modo`, of root and of the group,
// below a folder every user may search.
fs::path cartellaDelGruppo(const CartellaProva& base, mode_t modo) {
  EXPECT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
  const fs::path cartella = base / "dati";
  fs::create_directory(cartella);
  EXPECT_EQ(0, ::chown(cartella.c_str(), 0, kGruppo));
  EXPECT_EQ(0, ::chmod(cartella.c_str(), modo));
  return cartella;
}

std::optional<FolderLock> presa(const db::AppPaths& paths) {
  db::FolderLockAttempt attempt = FolderLock::acquire(paths);
  if (auto* lock = std::get_if<FolderLock>(&attempt)) return std::move(*lock);
  ADD_FAILURE() << "refused: " << std::get<LockRefusal>(attempt).reason;
  return std::nullopt;
}

bool inUsoAltrove(const db::AppPaths& paths) {
  const db::FolderLockAttempt attempt = FolderLock::acquire(paths);
  const auto* refusal = std::get_if<LockRefusal>(&attempt);
  return refusal != nullptr && refusal->heldElsewhere;
}

// A member's program holding the folder `cartella`, in a process of its own
// under a team's umask (002): held once the constructor returns, until the
// object goes.
class MembroAlLavoro {
 public:
  MembroAlLavoro(uid_t membro, const fs::path& cartella) {
    int tenuta[2];
    EXPECT_EQ(0, ::pipe(via_));
    EXPECT_EQ(0, ::pipe(tenuta));
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(via_[1]);
      ::close(tenuta[0]);
      bool tiene = false;
      ::umask(002);
      if (::setgroups(1, &kGruppo) == 0 && ::setresgid(membro, membro, membro) == 0 &&
          ::setresuid(membro, membro, membro) == 0) {
        db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
        tiene = std::holds_alternative<FolderLock>(attempt) && std::get<FolderLock>(attempt).holds();
        const char detto = tiene ? 'x' : '-';
        char fine = 0;
        if (::write(tenuta[1], &detto, 1) == 1 && tiene && ::read(via_[0], &fine, 1) == 0) ::_exit(0);
      }
      ::_exit(1);
    }
    ::close(via_[0]);
    ::close(tenuta[1]);
    char detto = 0;
    EXPECT_EQ(1, ::read(tenuta[0], &detto, 1));
    EXPECT_EQ('x', detto) << "the member could not hold the folder";
    ::close(tenuta[0]);
  }
  ~MembroAlLavoro() {
    ::close(via_[1]);
    int stato = 0;
    while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  }
  MembroAlLavoro(const MembroAlLavoro&) = delete;
  MembroAlLavoro& operator=(const MembroAlLavoro&) = delete;

 private:
  int via_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// The journal's mode as the save that made it ends (0 before any).
mode_t modoGiornale = 0;
void guardaIlGiornale(const char* sqliteName) {
  struct stat info {};
  if (::stat(db::shownFileName(sqliteName).c_str(), &info) == 0) modoGiornale = info.st_mode & 07777;
}

// A start and a save as the programs make them in `cartella`: the folder
// held, the database made and a job saved (the stamp written as it closes),
// a file written whole, a folder made.
void avvioESalvataggio(const fs::path& cartella, const std::string& nome) {
  const db::AppPaths paths(cartella);
  const std::optional<FolderLock> lock = presa(paths);
  ASSERT_TRUE(lock && lock->holds());
  {
    const std::unique_ptr<db::Database> database = db::Database::open(paths.database());
    ASSERT_FALSE(database->readOnly()) << "read-only";
    testsupport::JobBuilder(*database).name(nome).storeys(1).grid(2, 2).build();
  }
  ASSERT_FALSE(base::sostituisciFile(paths.engineInput(), "input\n"));
  paths.telaio();
}

// What a start and a save make has the user's read and write, the group's
// too in a group's folder, as the umask allows, and nothing for others: in
// the user's own folder (0700, 0755), and in a folder of a group the user
// belongs to (2775), under the umasks of a private user (077), of one who
// keeps others to reading (022) and of a team (002).
TEST(GroupFolder, WhatAStartAndASaveMakeIsTheGroupsAtMostAsTheUmaskAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "a member's process needs root to be made";
  const struct {
    mode_t cartella;
    bool delGruppo;
  } cartelle[] = {{0700, false}, {0755, false}, {02775, true}, {02770, true}};
  for (const auto& c : cartelle) {
    for (const mode_t umask : {mode_t{077}, mode_t{022}, mode_t{002}}) {
      SCOPED_TRACE(std::to_string(c.cartella) + " umask " + std::to_string(umask));
      CartellaProva base;
      const fs::path cartella = cartellaDelGruppo(base, c.cartella);
      if (!c.delGruppo) {
        ASSERT_EQ(0, ::chown(cartella.c_str(), kAlice, kAlice));
      }
      const mode_t file = (c.delGruppo ? 0660 : 0600) & ~umask;
      const mode_t sottocartella = (c.delGruppo ? 02770 : 0700) & ~umask;
      const auto esito = testsupport::eseguiComeMembro(kAlice, kGruppo, umask, [&] {
        modoGiornale = 0;
        db::testBeforeDelete = guardaIlGiornale;
        avvioESalvataggio(cartella, "Scuola");
        db::testBeforeDelete = nullptr;
        EXPECT_EQ(file, modoGiornale) << "Dati.db-journal";
      });
      EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, esito);
      std::map<std::string, mode_t> attesi = {{"brelvox.lock", file},    {"Dati.db", file},
                                              {"Dati.db.verificato", file}, {"edif.inp", file},
                                              {"telaio", sottocartella}};
      // Where another may remove brelvox.lock, its second name holds the lock too.
      if (c.delGruppo) attesi[".brelvox.lock"] = file;
      std::map<std::string, mode_t> fatti;
      for (const fs::directory_entry& voce : fs::directory_iterator(cartella))
        fatti[voce.path().filename()] = modoDi(voce.path());
      EXPECT_EQ(attesi, fatti);
    }
  }
}

// Alice ends, Bob starts and saves, Alice starts and saves again, in a
// folder of their group (2775) under a team's umask (002): each finds what
// the other made open to him, the lock file of the other included, which
// nobody holds; and while one holds the folder the other's start is
// refused, leaving nothing behind.
TEST(GroupFolder, TheFolderPassesFromOneMemberToTheNext) {
  if (::geteuid() != 0) GTEST_SKIP() << "a member's process needs root to be made";
  CartellaProva base;
  const fs::path cartella = cartellaDelGruppo(base, 02775);
  const db::AppPaths paths(cartella);
  const struct {
    uid_t membro;
    const char* lavoro;
  } turni[] = {{kAlice, "Scuola"}, {kBob, "Asilo"}, {kAlice, "Ospedale"}};
  for (const auto& turno : turni) {
    SCOPED_TRACE(turno.lavoro);
    EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito,
              testsupport::eseguiComeMembro(turno.membro, kGruppo, 002, [&] { avvioESalvataggio(cartella, turno.lavoro); }));
  }
  EXPECT_EQ(3, testsupport::jobCount(*db::Database::open(paths.database(), db::Database::Access::ReadOnly)));

  // Bob's start while Alice holds the folder, the lock file's names both
  // there or brelvox.lock removed: refused, and nothing of his left.
  for (const bool tolto : {false, true}) {
    SCOPED_TRACE(tolto ? "brelvox.lock removed" : "both names there");
    const MembroAlLavoro alice(kAlice, cartella);
    if (tolto) {
      ASSERT_EQ(0, ::unlink((cartella / "brelvox.lock").c_str()));
    }
    const std::vector<std::string> prima = testsupport::contenuto(cartella);
    EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kBob, kGruppo, 002, [&] {
                EXPECT_TRUE(inUsoAltrove(paths));
              }));
    EXPECT_EQ(prima, testsupport::contenuto(cartella));
  }
}

// A member who removes the lock file while another holds the folder, or
// puts a file of his own in its place (as a member may in a 2775 folder),
// lets no second program in: its start meets the held lock at the lock
// file's second name.
TEST(GroupFolder, AMemberRemovingOrReplacingTheLockFileLetsNoSecondProgramIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "a member's process needs root to be made";
  const char* const azioni[] = {"rm", "mv"};
  for (const std::string azione : azioni) {
    SCOPED_TRACE(azione);
    CartellaProva base;
    const fs::path cartella = cartellaDelGruppo(base, 02775);
    const fs::path file = cartella / "brelvox.lock";
    {
      const MembroAlLavoro alice(kAlice, cartella);
      EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kBob, kGruppo, 002, [&] {
                  if (azione == "rm") {
                    ASSERT_EQ(0, ::unlink(file.c_str()));
                  } else {
                    const fs::path suo = cartella / "suo";
                    testsupport::scriviTesto(suo, "");
                    ASSERT_EQ(0, ::rename(suo.c_str(), file.c_str()));
                  }
                  EXPECT_TRUE(inUsoAltrove(db::AppPaths(cartella)));
                  EXPECT_TRUE(inUsoAltrove(db::AppPaths(cartella)));  // the first refused start left nothing in the way
                }));
    }
    // Alice gone, the folder is free again.
    EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito,
              testsupport::eseguiComeMembro(kBob, kGruppo, 002, [&] { EXPECT_TRUE(presa(db::AppPaths(cartella))); }));
  }
}

// A user outside the group, who may read the group's folder (2775), holds
// every lock he can: flock and a byte-range read lock on the folder, and on
// every file of it he can open. None keeps a member out, nor fails his save:
// he can open nothing the programs made there.
TEST(GroupFolder, AnOutsidersLocksKeepNoMemberOutAndFailNoSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to be made";
  CartellaProva base;
  const fs::path cartella = cartellaDelGruppo(base, 02775);
  ASSERT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kAlice, kGruppo, 002, [&] {
              avvioESalvataggio(cartella, "Scuola");
            }));
  int via[2];
  ASSERT_EQ(0, ::pipe(via));
  int tenuti[2];
  ASSERT_EQ(0, ::pipe(tenuti));
  const pid_t estraneo = ::fork();
  if (estraneo == 0) {
    ::close(via[1]);
    ::close(tenuti[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kEstraneo, kEstraneo, kEstraneo) != 0 ||
        ::setresuid(kEstraneo, kEstraneo, kEstraneo) != 0)
      ::_exit(1);
    // Each opened: flock, and a read lock over every byte (SQLite's own among them).
    std::vector<int> aperti;
    const auto tieni = [&](const fs::path& p) {
      const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return;
      struct flock lettura {};
      lettura.l_type = F_RDLCK;
      lettura.l_whence = SEEK_SET;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_SETLK, &lettura) == 0) aperti.push_back(fd);
    };
    tieni(cartella);
    for (const fs::directory_entry& voce : fs::directory_iterator(cartella)) tieni(voce.path());
    const char quanti = char(aperti.size());
    if (::write(tenuti[1], &quanti, 1) != 1) ::_exit(1);
    char fine = 0;
    ::_exit(::read(via[0], &fine, 1) == 0 ? 0 : 1);
  }
  ::close(via[0]);
  ::close(tenuti[1]);
  char quanti = 0;
  ASSERT_EQ(1, ::read(tenuti[0], &quanti, 1));
  EXPECT_EQ(1, quanti) << "the outsider holds locks on more than the folder";
  EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kBob, kGruppo, 002, [&] {
              avvioESalvataggio(cartella, "Asilo");
            }));
  ::close(via[1]);
  ::close(tenuti[0]);
  int stato = 0;
  while (::waitpid(estraneo, &stato, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  EXPECT_EQ(2, testsupport::jobCount(*db::Database::open(cartella / "Dati.db", db::Database::Access::ReadOnly)));
}

// Whoever can open the lock file can hold it: one others may open (made by
// hand, or by another program) is closed to them where it is the user's,
// and refused by name, left as it was, where it is another member's.
TEST(GroupFolder, ALockFileOthersMayOpenIsClosedToThemOrRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "a member's process needs root to be made";
  const std::string aperto =
      "il file è accessibile anche a chi non può scrivere nella cartella: togliergli i permessi degli altri utenti "
      "(chmod o=) o chiedere al suo proprietario";
  for (const uid_t proprietario : {kAlice, kBob}) {
    SCOPED_TRACE(proprietario);
    CartellaProva base;
    const fs::path cartella = cartellaDelGruppo(base, 02775);
    const fs::path file = cartella / "brelvox.lock";
    testsupport::scriviTesto(file, "");
    ASSERT_EQ(0, ::chown(file.c_str(), proprietario, kGruppo));
    ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
    EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kAlice, kGruppo, 002, [&] {
                const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
                if (proprietario == kAlice) {
                  EXPECT_TRUE(std::holds_alternative<FolderLock>(attempt));
                  return;
                }
                const auto* refusal = std::get_if<LockRefusal>(&attempt);
                ASSERT_NE(nullptr, refusal);
                EXPECT_FALSE(refusal->heldElsewhere);
                EXPECT_EQ(file, refusal->file);
                EXPECT_EQ(aperto, refusal->reason);
              }));
    EXPECT_EQ(proprietario == kAlice ? 0660u : 0664u, modoDi(file));
  }
}

// A file of the user's open to others, given the lock file's name (or its
// second name) by a link another made in a folder he may write (1777): the
// file is the user's elsewhere too, so the start changes nothing of it, and
// is refused by that name.
TEST(GroupFolder, AFileOfTheUsersLinkedAtALockFileNameIsLeftAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "a member's process needs root to be made";
  for (const char* nome : {"brelvox.lock", ".brelvox.lock"}) {
    SCOPED_TRACE(nome);
    CartellaProva base;
    const fs::path cartella = cartellaDelGruppo(base, 01777);
    const fs::path vittima = base / "condiviso";
    testsupport::scriviTesto(vittima, "di tutti\n");
    ASSERT_EQ(0, ::chown(vittima.c_str(), kAlice, kAlice));
    ASSERT_EQ(0, ::chmod(vittima.c_str(), 0666));
    ASSERT_EQ(0, ::link(vittima.c_str(), (cartella / nome).c_str()));
    EXPECT_EQ(EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeMembro(kAlice, kGruppo, 002, [&] {
                const db::FolderLockAttempt attempt = FolderLock::acquire(db::AppPaths(cartella));
                const auto* refusal = std::get_if<LockRefusal>(&attempt);
                ASSERT_NE(nullptr, refusal);
                EXPECT_FALSE(refusal->heldElsewhere);
                EXPECT_EQ(cartella / nome, refusal->file);
                EXPECT_EQ("il file ha altri nomi (collegamenti fisici)", refusal->reason);
              }));
    EXPECT_EQ(0666u, modoDi(vittima));
    EXPECT_EQ(std::vector<std::string>{nome}, testsupport::contenuto(cartella));
  }
}

}  // namespace
