// A data folder others may write in: nothing of another user's standing
// beside the database is ever played into it, and what was kept of a save is
// said to be kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/FolderLock.h"
#include "app/db/VerifiedStamp.h"
#include "app/db/Vfs.h"
#include "base/Cammino.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/FailureOf.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"

namespace {

namespace fs = std::filesystem;
using db::Reason;
using testsupport::CartellaProva;
using testsupport::failureOf;
using testsupport::fileBytes;
using testsupport::jobCount;

constexpr uid_t kUtente = 61000;  // an ordinary user running the program
constexpr uid_t kAltro = 65534;   // another user who may write in the same folder

fs::path beside(const fs::path& database, const char* suffix) {
  fs::path file = database;
  file += suffix;
  return file;
}

// What another program leaves beside a copy of `database` from which it
// deleted the job: the journal of a write it has under way ("-journal"), in
// which the job is gone, or its WAL holding the deletion ("-wal"). Either,
// played into `database`, takes its job away.
std::string takesTheJobAway(const fs::path& database, const char* suffix) {
  CartellaProva elsewhere;
  const fs::path copy = elsewhere / "Dati.db";
  fs::copy_file(database, copy);
  const bool wal = std::string(suffix) == "-wal";
  sqlite3* other = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(copy.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr));
  // A cache of one page: the journal's header is written, and the pages go
  // to the file, before the commit.
  const char* sql = wal ? "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; DELETE FROM Cantiere"
                        : "DELETE FROM Cantiere; PRAGMA cache_size = 1; BEGIN; "
                          "INSERT INTO Cantiere (Nome) VALUES ('Altro'); UPDATE Pilastro SET BarX = BarX + 1";
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, sql, nullptr, nullptr, nullptr));
  const std::string bytes = fileBytes(beside(copy, suffix));
  EXPECT_NE(std::string(1, '\0'), bytes.substr(0, 1)) << "no header: nothing to play back";
  sqlite3_close_v2(other);
  return bytes;
}

// A database of the user `owner` with one job in `folder`, and no stamp
// (each open checks it whole).
fs::path databaseOf(const fs::path& folder, uid_t owner) {
  const fs::path database = folder / "Dati.db";
  testsupport::JobBuilder(*db::Database::open(database)).name("Scuola").storeys(2).grid(3, 3).build();
  fs::remove(db::verifiedStampPath(database));
  EXPECT_EQ(0, ::chown(database.c_str(), owner, owner));
  return database;
}

void place(const fs::path& file, const std::string& bytes, uid_t owner) {
  testsupport::scriviTesto(file, bytes);
  EXPECT_EQ(0, ::chown(file.c_str(), owner, owner));
}

// Another user's process that puts `bytes` at `file`, whole and at once,
// when a byte comes through the pipe `go`. A process rather than a thread:
// a fork taken while a thread of this one allocates can leave the child
// locked out of the allocator for good.
pid_t anotherUserPlaces(const fs::path& file, const std::string& bytes, int go) {
  fs::path made = file;
  made += ".nuovo";
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  char c = 0;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kAltro, kAltro, kAltro) != 0 ||
      ::setresuid(kAltro, kAltro, kAltro) != 0 || ::read(go, &c, 1) != 1)
    ::_exit(1);
  const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const bool placed = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                      ::close(fd) == 0 && ::rename(made.c_str(), file.c_str()) == 0;
  ::_exit(placed ? 0 : 1);
}

// The journal and the WAL as made above are played into the database when
// they are the user's own: what the tests below refuse would change it.
TEST(OtherUsersFiles, TheJournalAndTheWalMadeHereArePlayedWhenTheUsersOwn) {
  for (const char* suffix : {"-journal", "-wal"}) {
    SCOPED_TRACE(suffix);
    CartellaProva folder;
    const fs::path database = databaseOf(folder.percorso(), ::geteuid());
    place(beside(database, suffix), takesTheJobAway(database, suffix), ::geteuid());
    EXPECT_EQ(0, jobCount(*db::Database::open(database)));
  }
}

// Another user's journal or WAL beside the database of root or of an
// ordinary user, in a folder open to everyone (0777, or sticky 1777 as the
// system's temporary folder), is refused by name, at the start or at the
// save that meets it while the database is open: nothing of it is played,
// the database keeps every byte, and the file is left as it was.
TEST(OtherUsersFiles, AnotherUsersJournalOrWalIsRefusedByNameAndNothingOfItIsPlayed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  for (const mode_t mode : {mode_t{0777}, mode_t{01777}}) {
    for (const uid_t user : {uid_t{0}, kUtente}) {
      for (const char* suffix : {"-journal", "-wal"}) {
        for (const bool whileOpen : {false, true}) {
          SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(user) + " " + suffix + (whileOpen ? " open" : ""));
          CartellaProva base;
          ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
          const fs::path folder = base / "dati";
          fs::create_directory(folder);
          ASSERT_EQ(0, ::chmod(folder.c_str(), mode));
          const fs::path database = databaseOf(folder, user);
          const fs::path file = beside(database, suffix);
          const std::string bytes = takesTheJobAway(database, suffix);
          const std::string before = fileBytes(database);
          if (!whileOpen) place(file, bytes, kAltro);
          // The other user's file comes while the program runs, between its open and its save.
          int placed[2];
          ASSERT_EQ(0, ::pipe(placed));
          const pid_t other = whileOpen ? anotherUserPlaces(file, bytes, placed[0]) : 0;
          ::close(placed[0]);
          ASSERT_GE(other, 0);
          const auto esito = testsupport::eseguiComeUtente(user, [&] {
            db::Status status;
            if (whileOpen) {
              const std::unique_ptr<db::Database> open = db::Database::open(database);
              EXPECT_EQ(1, ::write(placed[1], "x", 1));
              ::close(placed[1]);
              const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (!fs::exists(file) && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
              status = failureOf([&] { open->exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
            } else {
              status = failureOf([&] { db::Database::open(database); });
            }
            EXPECT_EQ(Reason::OtherOwner, status.reason) << status.message;
            EXPECT_EQ(file.string(), status.file);
            EXPECT_EQ("il file appartiene a un altro utente: rimuoverlo o chiedere al suo proprietario",
                      db::reasonText(status));
          });
          ::close(placed[1]);
          if (other > 0) {
            int status = 0;
            while (::waitpid(other, &status, 0) < 0 && errno == EINTR) {
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's file was not placed";
          }
          EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
          EXPECT_TRUE(before == fileBytes(database)) << "the database was changed";
          EXPECT_TRUE(bytes == fileBytes(file));
          EXPECT_FALSE(fs::exists(beside(database, "-shm")));
          fs::remove(file);
          EXPECT_EQ(1, jobCount(*db::Database::open(database)));
        }
      }
    }
  }
}

// User B's links in a sticky folder of his own, open to all, where the
// system's rule for such folders would follow them: at Dati.db (to A's own
// database elsewhere), at the stamp, at the lock and at the journal (to a
// private file of A's). A's program follows none of them: the open, the
// close's stamp or the lock is refused naming the link, its owner and the
// folder, and every file of A's stays as it was.
TEST(OtherUsersFiles, AnotherUsersLinksInHisOwnStickyFolderAreNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's links need root to be made";
  CartellaProva base;
  ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
  const fs::path his = base / "sua";
  const fs::path own = base / "privata";
  for (const auto& [folder, owner, mode] :
       {std::tuple{his, kAltro, mode_t{01777}}, std::tuple{own, kUtente, mode_t{0700}}}) {
    fs::create_directory(folder);
    ASSERT_EQ(0, ::chown(folder.c_str(), owner, owner));
    ASSERT_EQ(0, ::chmod(folder.c_str(), mode));
  }
  const fs::path database = databaseOf(own, kUtente);
  const fs::path secret = own / "segreto.txt";
  place(secret, "di A", kUtente);
  const std::string refused = "collegamento simbolico dell'utente " + base::nomeUtente(kAltro) +
                              ", non seguito (la cartella è di " + base::nomeUtente(kAltro) +
                              " e altri utenti possono scrivervi)";
  const auto collegamentoDiB = [](const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    EXPECT_EQ(0, ::lchown(link.c_str(), kAltro, kAltro));
  };
  const std::string before = fileBytes(database);

  // At Dati.db, to A's own database: not opened, nor saved into.
  collegamentoDiB(database, his / "Dati.db");
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
              const db::Status status = failureOf([&] { db::Database::open(his / "Dati.db"); });
              EXPECT_EQ(Reason::AccessDenied, status.reason) << status.message;
              EXPECT_EQ((his / "Dati.db").string(), status.file);
              EXPECT_EQ((his / "Dati.db").string() + ": " + refused, status.message);
            }));
  fs::remove(his / "Dati.db");

  // At the stamp and at the journal, beside a database of A's own in that folder.
  const fs::path there = databaseOf(his, kUtente);
  collegamentoDiB(secret, db::verifiedStampPath(there));
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
              testing::internal::CaptureStderr();
              EXPECT_EQ(1, jobCount(*db::Database::open(there)));
              EXPECT_EQ("brelvox: impossibile scrivere il file " + db::verifiedStampPath(there).string() + ": " +
                            refused + "\n",
                        testing::internal::GetCapturedStderr());
            }));
  fs::remove(db::verifiedStampPath(there));
  const db::AppPaths paths(his);
  collegamentoDiB(secret, paths.lockFile());
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
              const db::FolderLockAttempt attempt = db::FolderLock::acquire(paths);
              const db::LockRefusal* refusal = std::get_if<db::LockRefusal>(&attempt);
              ASSERT_NE(nullptr, refusal);
              EXPECT_EQ(paths.lockFile(), refusal->file);
              EXPECT_EQ(refused, refusal->reason);
            }));
  fs::remove(paths.lockFile());
  collegamentoDiB(secret, beside(there, "-journal"));
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
              const db::Status status = failureOf([&] { db::Database::open(there); });
              EXPECT_EQ(Reason::SymbolicLink, status.reason) << status.message;
              EXPECT_EQ(beside(there, "-journal").string(), status.file);
              EXPECT_EQ(refused, db::reasonText(status));
            }));
  EXPECT_EQ("di A", fileBytes(secret));
  EXPECT_TRUE(before == fileBytes(database));
  EXPECT_TRUE(fs::is_symlink(beside(there, "-journal")));
}

// A link that comes and goes at Dati.db-wal, as fast as the system allows,
// while the program opens the database and saves in a loop: the WAL is never
// entered (the link is refused by name, or not there), every save that is
// said done is kept in the database itself, and no failure calls the file
// damaged.
TEST(OtherUsersFiles, ALinkFlickeringAtTheWalNeverPutsTheDatabaseInWalMode) {
  CartellaProva folder;
  const fs::path database = folder / "Dati.db";
  testsupport::JobBuilder(*db::Database::open(database)).name("Scuola").storeys(1).grid(1, 1).build();
  const fs::path wal = beside(database, "-wal");
  std::atomic<bool> done{false};
  std::thread flicker([&] {
    const fs::path link = folder / "scambio";
    fs::create_symlink(folder / "altrove", link);
    for (unsigned turn = 0; !done; ++turn) {
      ::rename(link.c_str(), wal.c_str());
      // A failed step only changes which way the name is met.
      [[maybe_unused]] const int made = ::symlink((folder / "altrove").c_str(), link.c_str());
      ::unlink(wal.c_str());
      // Now there, now not: the program meets the name both ways, and in between.
      std::this_thread::sleep_for(std::chrono::microseconds(turn % 500));
    }
  });
  int kept = 0, refused = 0;
  for (int i = 1; i <= 300; ++i) {
    std::unique_ptr<db::Database> open;
    const db::Status opened = failureOf([&] { open = db::Database::open(database); });
    const db::Status saved =
        open ? failureOf([&] { open->exec("UPDATE Cantiere SET Scala = ?", {std::int64_t{i}}); }) : db::Status::ok();
    for (const db::Status& status : {opened, saved}) {
      if (status.isOk()) continue;
      ++refused;
      EXPECT_EQ(Reason::SymbolicLink, status.reason) << status.message;
      EXPECT_EQ(wal.string(), status.file);
      // Named with its owner, however soon it went.
      EXPECT_EQ(base::collegamentoNonSeguito(::geteuid()), db::reasonText(status));
    }
    if (open) {
      EXPECT_EQ(db::Value(std::string("delete")), open->queryValue("PRAGMA journal_mode"));
    }
    if (open && saved.isOk()) kept = i;
  }
  done = true;
  flicker.join();
  fs::remove(wal);
  EXPECT_GT(kept, 0);
  EXPECT_GT(refused, 0);
  EXPECT_FALSE(fs::exists(beside(database, "-shm")));
  sqlite3* reader = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(database.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* scale = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(reader, "SELECT Scala FROM Cantiere", -1, &scale, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(scale));
  EXPECT_EQ(kept, sqlite3_column_int(scale, 0)) << "the last save said done is not in the file";
  sqlite3_finalize(scale);
  sqlite3_close_v2(reader);
}

// A save whose journal someone takes away before its end, leaving a FIFO or
// a link in its place, is kept in the database and said done: it cannot be
// undone any more, the journal being gone from its name. What was put there
// stays, and is refused by name at the next start.
TEST(OtherUsersFiles, ASaveWhoseJournalWasTakenAwayIsKeptAndSaidDone) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    CartellaProva folder;
    const fs::path database = folder / "Dati.db";
    const fs::path journal = beside(database, "-journal");
    {
      const std::unique_ptr<db::Database> open = db::Database::open(database);
      testsupport::JobBuilder(*open).name("Scuola").storeys(1).grid(1, 1).build();
      db::Transaction save = open->begin();
      open->exec("UPDATE Cantiere SET Nome = 'Asilo'");
      ASSERT_TRUE(fs::exists(journal));
      fs::rename(journal, folder / "preso");
      if (fifo) {
        ASSERT_EQ(0, ::mkfifo(journal.c_str(), 0600));
      } else {
        fs::create_symlink(folder / "preso", journal);
      }
      EXPECT_TRUE(failureOf([&] { save.commit(); }).isOk());
    }
    EXPECT_EQ(fifo ? fs::file_type::fifo : fs::file_type::symlink, fs::symlink_status(journal).type());
    const db::Status next = failureOf([&] { db::Database::open(database); });
    EXPECT_EQ(fifo ? Reason::NotARegularFile : Reason::SymbolicLink, next.reason) << next.message;
    EXPECT_EQ(journal.string(), next.file);
    fs::remove(journal);
    EXPECT_EQ(db::Value(std::string("Asilo")), db::Database::open(database)->queryValue("SELECT Nome FROM Cantiere"));
  }
}

// Who takes the journal away in the test below: 0 for a program of the
// user's own (this process), else that user's process; and whether that user
// puts a file of his own in its place.
uid_t takenBy = 0;
bool sostituitoDa = false;

// At the end of a save, just before SQLite deletes its journal: the journal
// removed by `takenBy`, or replaced by a file of his.
void journalTakenAway(const char* sqliteName) {
  const fs::path journal = db::shownFileName(sqliteName);
  if (!journal.string().ends_with("-journal")) return;
  if (takenBy == 0) {
    EXPECT_TRUE(fs::remove(journal));
    return;
  }
  fs::path his = journal;
  his += ".suo";
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool taken = ::setgroups(0, nullptr) == 0 && ::setresgid(takenBy, takenBy, takenBy) == 0 &&
                 ::setresuid(takenBy, takenBy, takenBy) == 0;
    if (taken && sostituitoDa) {
      const int fd = ::open(his.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      taken = fd >= 0 && ::write(fd, "suo", 3) == 3 && ::close(fd) == 0 && ::rename(his.c_str(), journal.c_str()) == 0;
    } else if (taken) {
      taken = ::unlink(journal.c_str()) == 0;
    }
    ::_exit(taken ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the journal was not taken away";
}

// The journal taken away just before SQLite removes it at the end of a save,
// by another program of the user's or by another user of a folder shared
// with a group (2775, as a team's): the save is whole in the database and
// said done; stderr names the journal and who could have taken it.
TEST(OtherUsersFiles, AJournalTakenAwayAtTheEndOfASaveIsNamedAndTheSaveKept) {
  struct Case {
    uid_t by;
    mode_t mode;
    std::string said;  // after the journal's name
    bool replaced = false;
  };
  const std::string kept = ", quando la scrittura nel database era già completa\n";
  std::vector<Case> cases = {{0, 0700, " è stato tolto da un altro programma" + kept}};
  if (::geteuid() == 0) {
    const std::string group = base::nomeGruppo(kAltro);
    const std::string perGruppo = " è stato tolto da un altro utente del gruppo " + group;
    cases.push_back({kAltro, 02775, perGruppo + ", che può scrivere nella cartella" + kept});
    // Replaced rather than removed: said as replaced, whose file it is, and that file stays.
    const std::string his = base::nomeUtente(kAltro);
    cases.push_back({kAltro, 02775, " è stato sostituito da un file dell'utente " + his + " (lasciato com'è)" + kept,
                     true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    CartellaProva base;
    ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
    const fs::path folder = base / "dati";
    fs::create_directory(folder);
    ASSERT_EQ(0, ::chown(folder.c_str(), ::geteuid(), c.by == 0 ? ::getegid() : c.by));
    ASSERT_EQ(0, ::chmod(folder.c_str(), c.mode));
    const fs::path database = folder / "Dati.db";
    const fs::path journal = beside(database, "-journal");
    const std::unique_ptr<db::Database> open = db::Database::open(database);
    testsupport::JobBuilder(*open).name("Scuola").storeys(1).grid(1, 1).build();
    takenBy = c.by;
    sostituitoDa = c.replaced;
    db::testBeforeDelete = journalTakenAway;
    testing::internal::CaptureStderr();
    const db::Status status = failureOf([&] { open->exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
    const std::string said = testing::internal::GetCapturedStderr();
    db::testBeforeDelete = nullptr;
    EXPECT_TRUE(status.isOk()) << status.message;
    EXPECT_EQ("brelvox: il file " + journal.string() + c.said, said);
    if (c.replaced) {
      EXPECT_EQ("suo", fileBytes(journal));
      fs::remove(journal);
    }
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(db::Value(std::string("Asilo")), open->queryValue("SELECT Nome FROM Cantiere"));
    sqlite3* reader = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(database.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* name = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(reader, "SELECT Nome FROM Cantiere", -1, &name, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(name));
    EXPECT_STREQ("Asilo", reinterpret_cast<const char*>(sqlite3_column_text(name, 0))) << "not in the file";
    sqlite3_finalize(name);
    sqlite3_close_v2(reader);
  }
}

// A database found damaged at the close (here a view someone else added
// while it was open), in a folder shared with a group (2775, as a team's):
// the close removes the user's own stamp, which no longer vouches for the
// file, and leaves another member's file at the stamp's name as it is.
TEST(OtherUsersFiles, TheCloseOfADamagedDatabaseRemovesOnlyTheUsersOwnStamp) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  for (const uid_t stampOwner : {kUtente, kAltro}) {
    SCOPED_TRACE(stampOwner);
    CartellaProva base;
    ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
    const fs::path folder = base / "dati";
    fs::create_directory(folder);
    ASSERT_EQ(0, ::chown(folder.c_str(), kUtente, kAltro));
    ASSERT_EQ(0, ::chmod(folder.c_str(), 02775));
    const fs::path database = databaseOf(folder, kUtente);
    const fs::path stamp = db::verifiedStampPath(database);
    place(stamp, "1 0000000000000000\n", stampOwner);
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
                const std::unique_ptr<db::Database> open = db::Database::open(database);
                sqlite3* other = nullptr;
                ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(database.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr));
                EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, "CREATE VIEW Elenco AS SELECT Nome FROM Cantiere", nullptr,
                                                  nullptr, nullptr));
                sqlite3_close_v2(other);
              }));
    EXPECT_EQ(stampOwner == kAltro, fs::exists(stamp));
    if (stampOwner == kAltro) {
      EXPECT_EQ("1 0000000000000000\n", fileBytes(stamp));
    }
  }
}

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The user's stamp removed at the close, in a folder shared with a group
// (2775, as a team's): a file a member puts at the stamp's name once the
// stamp was judged the user's is not the stamp, and stays there as it was
// put, whoever's it is; the stamp itself goes, and no name of the program's
// is left behind. Without root the user's own file stands in for another's.
TEST(OtherUsersFiles, AFilePutAtTheStampsNameWhileItIsRemovedStays) {
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? kUtente : ::geteuid();
  enum class Meanwhile { Nothing, Removed, UsersOwnFile, AnotherMembersFile };
  for (const Meanwhile meanwhile :
       {Meanwhile::Nothing, Meanwhile::Removed, Meanwhile::UsersOwnFile, Meanwhile::AnotherMembersFile}) {
    SCOPED_TRACE(int(meanwhile));
    if (meanwhile == Meanwhile::AnotherMembersFile && !root) continue;  // another user's file needs root to be made
    CartellaProva base;
    ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
    const fs::path folder = base / "dati";
    fs::create_directory(folder);
    ASSERT_EQ(0, ::chown(folder.c_str(), user, root ? kAltro : ::getegid()));
    ASSERT_EQ(0, ::chmod(folder.c_str(), 02775));
    const fs::path database = folder / "Dati.db";
    const fs::path stamp = db::verifiedStampPath(database);
    const fs::path theirs = folder / "suo";
    const uid_t theirOwner = meanwhile == Meanwhile::AnotherMembersFile ? kAltro : user;
    if (meanwhile == Meanwhile::UsersOwnFile || meanwhile == Meanwhile::AnotherMembersFile)
      place(theirs, "suo\n", theirOwner);
    const auto removal = [&] {
      ASSERT_TRUE(db::writeVerifiedStamp(database, db::FileDigest{1, 2}));
      db::primaDiTogliereIlTimbro([&] {
        if (meanwhile == Meanwhile::Removed) fs::remove(stamp);
        if (fs::exists(theirs)) fs::rename(theirs, stamp);
      });
      db::removeVerifiedStamp(database);
      db::primaDiTogliereIlTimbro({});
    };
    if (root)
      EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, removal));
    else
      removal();
    if (meanwhile == Meanwhile::Nothing || meanwhile == Meanwhile::Removed) {
      EXPECT_EQ(std::vector<std::string>{}, namesIn(folder));
    } else {
      EXPECT_EQ(std::vector<std::string>{stamp.filename()}, namesIn(folder));
      EXPECT_EQ("suo\n", fileBytes(stamp));
      struct stat info {};
      ASSERT_EQ(0, ::lstat(stamp.c_str(), &info));
      EXPECT_EQ(theirOwner, info.st_uid);
    }
  }
}

}  // namespace
