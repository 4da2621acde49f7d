// Why a write fails or a file cannot be used, as the status tells it: the
// reason and the file that the messages name (the database, or a file SQLite
// keeps beside it: nothing standing in their place holds the program in an
// open, and a failure to use one names it with the system's reason).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/db/Database.h"
#include "app/db/RecordSet.h"
#include "app/db/RowWriter.h"
#include "base/Descrittore.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"
#include "support/FifoTenuta.h"
#include "support/LimiteDimensioneFile.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/AltroProgramma.h"
#include "support/db/FailureOf.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using db::Reason;
using testsupport::JobBuilder;
using testsupport::TempDatabase;
using testsupport::CartellaProva;
using testsupport::failureOf;
using testsupport::jobCount;
using testsupport::FifoTenuta;
using testsupport::LockOfAnotherProgram;

void expectFailure(const db::Status& status, Reason reason, const fs::path& file) {
  EXPECT_TRUE(status.writeFailure()) << status.message;
  EXPECT_EQ(int(status.reason), int(reason)) << status.message;
  EXPECT_EQ(status.file, file.string());
}

std::int64_t storeyCount(db::Database& d) { return *db::asInteger(d.queryValue("SELECT count(*) FROM Piano")); }

TEST(Reasons, ALockHeldByAnotherProgramIsWaitedForThenSaidToBeInUse) {
  TempDatabase t;
  const fs::path file = t.paths().database();
  const std::int64_t job = JobBuilder(t.db()).storeys(1).grid(1, 1).build();
  auto write = [&] {
    db::Transaction transaction = t.db().begin(job);
    t.db().exec("UPDATE Piano SET Alt = 4 WHERE NumCantiere = ?", {job});
    transaction.commit();
  };
  db::RecordSet storeys(t.db(), db::RecordSource::whole("Piano"));
  ASSERT_TRUE(storeys.refresh().isOk());
  t.db().limitLockWait(std::chrono::milliseconds(100));  // each statement waits it out through the busy handler
  {
    LockOfAnotherProgram lock(file);
    const db::Status written = failureOf(write);
    expectFailure(written, Reason::Busy, file);
    EXPECT_FALSE(written.read);
    const db::Status read = failureOf([&] { storeyCount(t.db()); });  // a read is told as a read
    expectFailure(read, Reason::Busy, file);
    EXPECT_TRUE(read.read);
    const db::Status refreshed = storeys.refresh();  // a record set's too, and it shows no row as read
    expectFailure(refreshed, Reason::Busy, file);
    EXPECT_TRUE(refreshed.read);
    EXPECT_EQ(storeys.rowCount(), 0);
    expectFailure(failureOf([&] { db::Database::open(file); }), Reason::Busy, file);
  }
  ASSERT_TRUE(storeys.refresh().isOk());  // let go: read again
  EXPECT_EQ(storeys.rowCount(), 1);
  {
    // Let go of within the wait: the write goes through.
    t.db().limitLockWait(std::chrono::seconds(2));
    LockOfAnotherProgram lock(file);
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lock.release();
    });
    EXPECT_TRUE(failureOf(write).isOk());
    releaser.join();
  }
  EXPECT_EQ(db::asDouble(t.db().queryValue("SELECT Alt FROM Piano")), 4.0);
}

// The program's own wait, which every other test shortens: a statement met
// by another program's lock waits 2 s for it before it is said to be in use.
TEST(Reasons, TheProgramWaitsTwoSecondsForAnotherProgramsLock) {
  TempDatabase t;
  JobBuilder(t.db()).build();
  LockOfAnotherProgram lock(t.paths().database());
  const auto start = std::chrono::steady_clock::now();
  expectFailure(failureOf([&] { jobCount(t.db()); }), Reason::Busy, t.paths().database());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(2000));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

// A statement that runs longer than any of the program's can (here one
// crafted to run for ever) is interrupted and fails as the read or write it
// is; the connection goes on.
TEST(Reasons, AStatementThatRunsTooLongIsInterrupted) {
  TempDatabase t;
  db::Database& d = t.db();
  JobBuilder(d).name("Scuola").storeys(1).grid(1, 1).build();
  d.limitStatementTime(std::chrono::milliseconds(200));
  // Turned off and on again (as the benchmark of its cost does), it is the open's.
  d.timeStatements(false);
  d.timeStatements(true);
  const db::Status read = failureOf([&] {
    d.query("SELECT (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n)");
  });
  expectFailure(read, Reason::Interrupted, t.paths().database());
  EXPECT_TRUE(read.read);
  const db::Status written = failureOf([&] {
    d.exec("UPDATE Cantiere SET Nome = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
           "SELECT max(i) FROM n)");
  });
  expectFailure(written, Reason::Interrupted, t.paths().database());
  EXPECT_FALSE(written.read);
  EXPECT_EQ(d.queryValue("SELECT Nome FROM Cantiere"), db::Value(std::string("Scuola")));
}

// A busy machine, or a slow disk, keeps a statement of the program waiting
// while it does nothing (here its first row is held half a second, as by a
// processor given to other programs): only the processor time it has had
// counts, so that the check of a large file on a loaded machine is not taken
// for a statement of someone else's.
TEST(Reasons, AStatementKeptWaitingIsNotInterrupted) {
  TempDatabase t;
  db::Database& d = t.db();
  d.limitStatementTime(std::chrono::milliseconds(200));
  const auto trattieni = [](sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_int(argv[0]) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sqlite3_result_int(context, 0);
  };
  ASSERT_EQ(SQLITE_OK, sqlite3_create_function_v2(d.handle(), "trattieni", 1, SQLITE_UTF8, nullptr, trattieni,
                                                  nullptr, nullptr, nullptr));
  EXPECT_EQ(d.queryValue("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                         "SELECT count(*) + sum(trattieni(i)) FROM n"),
            db::Value(std::int64_t{100000}));
}

TEST(Reasons, AJobDeletedMeanwhileByAnotherProgramTakesNoWrite) {
  TempDatabase t;
  db::Database& d = t.db();
  const fs::path file = t.paths().database();
  const std::int64_t orphaned = JobBuilder(d).name("Orfano").storeys(2).grid(2, 2).build();
  const std::int64_t cascaded = JobBuilder(d).name("Cancellato").storeys(2).grid(2, 2).build();
  const std::int64_t kept = JobBuilder(d).name("Rimasto").storeys(2).grid(2, 2).build();
  auto storeys = [&](std::int64_t job) {
    auto rows = std::make_unique<db::RecordSet>(
        d, db::RecordSource{"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", false}}});
    EXPECT_TRUE(rows->refresh().isOk());
    return rows;
  };
  auto orphanedRows = storeys(orphaned), cascadedRows = storeys(cascaded), keptRows = storeys(kept);
  // The shell leaves the job's rows behind; a program with foreign keys on takes them along.
  testsupport::altroProgramma(file, "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(orphaned));
  testsupport::altroProgramma(
      file, "PRAGMA foreign_keys = ON; DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(cascaded));
  testsupport::altroProgramma(file, "DELETE FROM Piano WHERE NumCantiere = " + std::to_string(kept));
  const std::int64_t before = storeyCount(d);

  auto edit = [](db::RecordSet& rows, const char* typed) {
    rows.setPending("Alt", typed);
    const std::vector<db::Status> problems = rows.memorizzaSospesi();
    return problems.size() == 1 ? problems[0] : db::Status::ok();
  };
  {
    SCOPED_TRACE("orphaned rows");
    expectFailure(edit(*orphanedRows, "5"), Reason::JobGone, file);
    EXPECT_EQ(orphanedRows->value("Alt"), db::Value(3.0));
    expectFailure(failureOf([&] { (void)d.begin(orphaned); }), Reason::JobGone, file);
    db::RowWriter columns(d, "Pilastro", {"NumCantiere", "Piano", "NumPilastro"});
    expectFailure(columns.insert({orphaned, std::int64_t{1}, std::int64_t{9}}).status, Reason::JobGone, file);
  }
  {
    SCOPED_TRACE("rows deleted with the job");
    expectFailure(edit(*cascadedRows, "5"), Reason::JobGone, file);
  }
  {
    SCOPED_TRACE("rows deleted, the job kept");
    expectFailure(edit(*keptRows, "5"), Reason::RowGone, file);
  }
  EXPECT_EQ(storeyCount(d), before);
}

TEST(Reasons, AFullDiskAndAFileOfAnotherKindAreSaidSo) {
  TempDatabase t;
  const fs::path file = t.paths().database();
  t.db().exec("PRAGMA max_page_count = 1");  // as small as the file already is: nothing more fits
  expectFailure(failureOf([&] {
                  db::Transaction transaction = t.db().begin();
                  t.db().exec(
                      "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                      "INSERT INTO Sezioni (Sez) SELECT i FROM n");
                  transaction.commit();
                }),
                Reason::DiskFull, file);

  CartellaProva folder;
  const fs::path text = folder.percorso() / "Dati.db";
  std::ofstream(text) << "Cantiere;Nome\r\n1;Scuola\r\n";
  expectFailure(failureOf([&] { db::Database::open(text); }), Reason::NotADatabase, text);
}

// A save that would make the file longer than the system lets the program
// write fails by that reason, not as a fault of the disk, with nothing of it
// written.
TEST(Reasons, AFileSizeLimitIsSaidSo) {
  TempDatabase t;
  const fs::path file = t.paths().database();
  JobBuilder(t.db()).name("Scuola").storeys(1).grid(1, 1).build();
  const std::string bytes = testsupport::fileBytes(file);
  db::Status written;
  {
    const testsupport::LimiteDimensioneFile limit(bytes.size());
    written = failureOf([&] {
      db::Transaction transaction = t.db().begin();
      t.db().exec(
          "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
          "INSERT INTO Sezioni (Sez) SELECT i FROM n");
      transaction.commit();
    });
  }
  expectFailure(written, Reason::FileTooLarge, file);
  EXPECT_EQ(EFBIG, written.systemError);
  EXPECT_EQ("file troppo grande", db::reasonText(written));
  EXPECT_TRUE(bytes == testsupport::fileBytes(file));
  EXPECT_EQ(1, t.db().exec("UPDATE Cantiere SET Nome = 'Asilo'"));
}

// A database on a disk mounted read-only opens read-only and every write is
// refused by that reason, as is the making of a new one there, and the first
// write of one whose folder's disk became read-only while it was open (the
// file on a mount of its own that stays writable, as a disk cannot be made
// read-only under a file open to write); in a mount namespace of the test's
// own.
TEST(Reasons, ADiskMountedReadOnlyIsSaidSo) {
  CartellaProva folder;
  const fs::path file = folder / "Dati.db";
  fs::path journal = file;
  journal += "-journal";
  testsupport::JobBuilder(*db::Database::open(file)).name("Scuola").storeys(1).grid(1, 1).build();
  const std::string bytes = testsupport::fileBytes(file);
  const auto rename = [](db::Database& d) { d.exec("UPDATE Cantiere SET Nome = 'Asilo'"); };
  std::string why;
  const auto outcome = testsupport::eseguiInSpazioDeiMount(
      [&] {
        ASSERT_TRUE(testsupport::montaSuSeStessa(folder.percorso())) << std::strerror(errno);
        ASSERT_TRUE(testsupport::montaSuSeStessa(file)) << std::strerror(errno);
        {
          auto before = db::Database::open(file);
          ASSERT_TRUE(testsupport::rimontaInSolaLettura(folder.percorso())) << std::strerror(errno);
          const db::Status first = failureOf([&] { rename(*before); });
          expectFailure(first, Reason::ReadOnlyMount, journal);
          EXPECT_EQ(EROFS, first.systemError);
          EXPECT_EQ("il disco è montato in sola lettura", db::reasonText(first));
        }
        ASSERT_TRUE(testsupport::smonta(file)) << std::strerror(errno);
        auto after = db::Database::open(file);
        EXPECT_EQ(after->readOnly(), Reason::ReadOnlyMount);
        EXPECT_EQ(1, jobCount(*after));
        expectFailure(failureOf([&] { rename(*after); }), Reason::ReadOnlyMount, file);
        expectFailure(failureOf([&] { db::Database::open(folder / "Nuovo.db"); }), Reason::ReadOnlyMount,
                      folder / "Nuovo.db");
      },
      &why);
  if (outcome == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no mount namespace: " << why;
  EXPECT_EQ(outcome, testsupport::EsitoSenzaPrivilegi::Riuscito);
  EXPECT_TRUE(bytes == testsupport::fileBytes(file));
  EXPECT_FALSE(fs::exists(folder / "Nuovo.db"));
}

// A file or a folder that can only be read (the checks run in a process on
// which file modes bind, even when the tests run as root).
TEST(Reasons, AFileOrFolderThatCanOnlyBeReadOpensReadOnlyAndRefusesEveryWrite) {
  CartellaProva folder;
  const fs::path file = folder.percorso() / "Dati.db";
  const fs::path stamp = folder.percorso() / "Dati.db.verificato";
  std::int64_t job = 0;
  {
    auto d = db::Database::open(file);
    job = JobBuilder(*d).name("Scuola").storeys(2).grid(2, 2).build();
  }
  fs::remove(stamp);
  std::ofstream{folder.percorso() / "Vuoto.db"};
  const std::string bytes = testsupport::fileBytes(file);

  auto writes = [&](Reason reason) {
    std::unique_ptr<db::Database> d = db::Database::open(file);
    EXPECT_EQ(d->readOnly(), reason);
    EXPECT_EQ(d->queryValue("SELECT Nome FROM Cantiere"), db::Value(std::string("Scuola")));
    {
      db::Transaction read = d->beginRead();  // several reads of one state need no write lock
      EXPECT_EQ(d->queryValue("SELECT count(*) FROM Piano"), db::Value(std::int64_t{2}));
      read.commit();
    }
    expectFailure(failureOf([&] {
                    db::Transaction transaction = d->begin(job);
                    d->exec("UPDATE Piano SET Alt = 4 WHERE NumCantiere = ?", {job});
                    transaction.commit();
                  }),
                  reason, file);
    db::RecordSet rows(*d, {"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
    EXPECT_TRUE(rows.refresh().isOk());
    rows.setPending("Alt", "4");
    const std::vector<db::Status> problems = rows.memorizzaSospesi();
    ASSERT_EQ(problems.size(), 1u);
    expectFailure(problems[0], reason, file);
    expectFailure(failureOf([&] { db::Database::open(folder.percorso() / "Vuoto.db"); }), reason,
                  folder.percorso() / "Vuoto.db");
  };
  struct Case {
    const char* what;
    fs::perms fileMode, folderMode;
    Reason reason;
  } cases[] = {
      {"file", fs::perms::owner_read, fs::perms::owner_all, Reason::ReadOnlyFile},
      {"folder", fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_read | fs::perms::owner_exec,
       Reason::ReadOnlyFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(file, c.fileMode);
    fs::permissions(folder.percorso() / "Vuoto.db", c.fileMode);
    fs::permissions(folder.percorso(), c.folderMode);
    const auto outcome = testsupport::eseguiSenzaPrivilegi([&] {
      writes(c.reason);
      if (c.reason == Reason::ReadOnlyFolder) {
        expectFailure(failureOf([&] { db::Database::open(folder.percorso() / "Nuovo.db"); }), c.reason,
                      folder.percorso() / "Nuovo.db");
      }
    });
    fs::permissions(folder.percorso(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    if (outcome == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
    EXPECT_EQ(outcome, testsupport::EsitoSenzaPrivilegi::Riuscito);
    EXPECT_EQ(testsupport::fileBytes(file), bytes);
    EXPECT_FALSE(fs::exists(stamp));  // no stamp vouches for a file that was only read
  }
}

// A failure naming `file` (a file beside the database, say), for `reason`,
// with the system's error and its text.
void expectNamed(const db::Status& status, const fs::path& file, Reason reason, int systemError,
                 const std::string& detail) {
  expectFailure(status, reason, file);
  EXPECT_EQ(systemError, status.systemError) << status.message;
  const std::string ending = " (" + file.string() + ": " + detail + ")";
  EXPECT_TRUE(status.message.ends_with(ending)) << status.message;
}


using Path = const fs::path&;

struct Case {
  const char* what;
  const char* suffix;  // of the file at fault beside Dati.db ("" for Dati.db itself)
  // Puts it in place (`outside` holds a link's targets) once the database has a job.
  std::function<void(Path database, Path file, Path outside)> prepare;
  bool fifo;  // then a FIFO is made there
  Reason reason;
  int systemError;
  std::string detail;
  bool asUser = false;  // file modes must bind
};

// Each case on a database with a job: the open refuses it, naming the file
// and why, and leaves every file as it was (a link's target unmade or
// untouched, a FIFO unread); once the file is gone, the database opens with
// its job.
TEST(Reasons, WhatCannotServeBesideTheDatabaseRefusesTheOpenByName) {
  const auto nothing = [](Path, Path, Path) {};
  // A link is never followed there, the user's own included: named with its owner.
  const std::string link = "collegamento simbolico dell'utente " + base::nomeUtente(::geteuid()) + ", non seguito";
  const Case cases[] = {
      {"journal FIFO", "-journal", nothing, true, Reason::NotARegularFile, 0, "non è un file regolare"},
      {"journal folder", "-journal", [](Path, Path f, Path) { fs::create_directory(f); }, false,
       Reason::NotARegularFile, EISDIR, "è una cartella"},
      {"journal linked to a file", "-journal",
       [](Path, Path f, Path outside) { fs::create_symlink(outside / "existing", f); }, false, Reason::SymbolicLink,
       ELOOP, link},
      {"journal linked to nothing", "-journal",
       [](Path, Path f, Path outside) { fs::create_symlink(outside / "missing", f); }, false, Reason::SymbolicLink,
       ELOOP, link},
      {"journal without permissions", "-journal",
       [](Path, Path f, Path) {
         std::ofstream(f) << "journal";
         fs::permissions(f, fs::perms::none);
       },
       false, Reason::AccessDenied, EACCES, "accesso negato", true},
      {"WAL FIFO", "-wal", nothing, true, Reason::NotARegularFile, 0, "non è un file regolare"},
      {"shared memory FIFO of a database in WAL mode", "-shm",
       [](Path database, Path, Path) { testsupport::altroProgramma(database, "PRAGMA journal_mode = WAL"); }, true,
       Reason::NotARegularFile, 0, "non è un file regolare"},
      {"journal hard-linked to a file", "-journal",
       [](Path, Path f, Path outside) { fs::create_hard_link(outside / "existing", f); }, false, Reason::HardLink, 0,
       "has other names (hard links)"},
      {"WAL hard-linked to a file", "-wal",
       [](Path, Path f, Path outside) { fs::create_hard_link(outside / "existing", f); }, false, Reason::HardLink, 0,
       "has other names (hard links)"},
      {"shared memory hard-linked to a file, of a database in WAL mode", "-shm",
       [](Path database, Path f, Path outside) {
         testsupport::altroProgramma(database, "PRAGMA journal_mode = WAL");
         fs::create_hard_link(outside / "existing", f);
       },
       false, Reason::HardLink, 0, "has other names (hard links)"},
      {"database without permissions", "", [](Path, Path f, Path) { fs::permissions(f, fs::perms::none); }, false,
       Reason::AccessDenied, EACCES, "accesso negato", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CartellaProva folder;
    const fs::path database = folder / "Dati.db";
    const fs::path outside = folder / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "existing") << "someone else's";
    testsupport::JobBuilder(*db::Database::open(database)).name("Scuola").storeys(1).grid(1, 1).build();
    fs::path file = database;
    file += c.suffix;
    c.prepare(database, file, outside);
    std::optional<FifoTenuta> fifo;
    if (c.fifo) fifo.emplace(file);
    const fs::file_type type = fs::symlink_status(file).type();
    const std::uintmax_t size = fs::file_size(database);

    const auto tried = [&] {
      expectNamed(failureOf([&] { db::Database::open(database); }), file, c.reason, c.systemError, c.detail);
    };
    if (c.asUser) {
      const auto esito = testsupport::eseguiSenzaPrivilegi(tried);
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
      if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) continue;  // as root the modes do not bind
      EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
    } else {
      tried();
    }
    EXPECT_EQ(type, fs::symlink_status(file).type());
    EXPECT_EQ(size, fs::file_size(database));
    EXPECT_FALSE(fifo && fifo->letta());
    EXPECT_FALSE(fs::exists(outside / "missing"));
    EXPECT_EQ("someone else's", testsupport::leggiFile(outside / "existing"));

    fifo.reset();
    if (file != database) fs::remove(file);
    EXPECT_EQ(1, jobCount(*db::Database::open(database)));
  }
}

// A hard link made at the journal's name while the database is open (to a
// file whose first byte is 0, which SQLite would take for a journal of its
// own to write over) refuses the next write by name; the file keeps its
// bytes, and once the link is gone the write goes through.
TEST(Reasons, AHardLinkAtTheJournalsNameIsNeverWrittenThrough) {
  testsupport::TempDatabase t;
  db::Database& d = t.db();
  testsupport::JobBuilder(d).name("Scuola").storeys(1).grid(1, 1).build();
  const fs::path other = t.folder() / "altrui.bin";
  const std::string bytes("\0someone else's bytes", 22);
  std::ofstream(other, std::ios::binary) << bytes;
  fs::path journal = t.paths().database();
  journal += "-journal";
  fs::create_hard_link(other, journal);
  expectNamed(failureOf([&] { d.exec("UPDATE Cantiere SET Nome = 'Asilo'"); }), journal, Reason::HardLink, 0,
              "has other names (hard links)");
  EXPECT_EQ(bytes, testsupport::leggiFile(other));
  fs::remove(journal);
  EXPECT_EQ(1, d.exec("UPDATE Cantiere SET Nome = 'Asilo'"));
  EXPECT_EQ(bytes, testsupport::leggiFile(other));
}

// A FIFO that comes beside the database while it is open is met by the next
// read or write, which fails naming it (as a read for the read), and the
// program goes on once it is gone.
TEST(Reasons, AFifoMadeBesideAnOpenDatabaseIsNamedByTheNextReadAndWrite) {
  for (const char* suffix : {"-journal", "-wal"}) {
    SCOPED_TRACE(suffix);
    testsupport::TempDatabase t;
    db::Database& d = t.db();
    testsupport::JobBuilder(d).name("Scuola").storeys(1).grid(1, 1).build();
    fs::path file = t.paths().database();
    file += suffix;
    {
      const FifoTenuta fifo(file);
      const db::Status read = failureOf([&] { jobCount(d); });
      expectNamed(read, file, Reason::NotARegularFile, 0, "non è un file regolare");
      EXPECT_TRUE(read.read);
      const db::Status written = failureOf([&] { d.exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
      expectNamed(written, file, Reason::NotARegularFile, 0, "non è un file regolare");
      EXPECT_FALSE(written.read);
      EXPECT_FALSE(fifo.letta());
    }
    fs::remove(file);
    EXPECT_EQ(1, jobCount(d));
    EXPECT_EQ(1, d.exec("UPDATE Cantiere SET Nome = 'Asilo'"));
  }
}

// A database renamed or removed while open, or whose folder is moved
// (another made at its path or not), takes no more writes, in a transaction
// or not, and is said to be so; the file where it went keeps its bytes, and
// the close stamps nothing where its path now leads, nor beside the file
// where it went.
TEST(Reasons, ADatabaseMovedOrRemovedWhileOpenIsSaidSoAndLeavesNoStamp) {
  struct Case {
    const char* what;
    std::function<void(Path folder, Path elsewhere)> move;
    const char* movedTo;  // the file's path once moved, under `elsewhere` or the folder ("" for none)
  };
  const Case cases[] = {
      {"file renamed", [](Path folder, Path) { fs::rename(folder / "Dati.db", folder / "Vecchio.db"); },
       "dati/Vecchio.db"},
      {"file removed", [](Path folder, Path) { fs::remove(folder / "Dati.db"); }, ""},
      {"folder moved", [](Path folder, Path elsewhere) { fs::rename(folder, elsewhere); }, "altrove/Dati.db"},
      {"folder moved, another made at its path",
       [](Path folder, Path elsewhere) {
         fs::rename(folder, elsewhere);
         fs::create_directory(folder);
       },
       "altrove/Dati.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CartellaProva base;
    const fs::path folder = base / "dati";
    const fs::path elsewhere = base / "altrove";
    fs::create_directory(folder);
    const fs::path file = folder / "Dati.db";
    std::string bytes;
    {
      auto d = db::Database::open(file);
      const std::int64_t job = JobBuilder(*d).name("Scuola").build();
      bytes = testsupport::fileBytes(file);
      c.move(folder, elsewhere);
      const db::Status written = failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
      expectFailure(written, Reason::Moved, file);
      EXPECT_EQ("il database è stato spostato o rimosso: riavviare il programma", db::reasonText(written));
      expectFailure(failureOf([&] {
                      db::Transaction transaction = d->begin(job);
                      d->exec("UPDATE Piano SET Alt = 4 WHERE NumCantiere = ?", {job});
                      transaction.commit();
                    }),
                    Reason::Moved, file);
      EXPECT_EQ(1, jobCount(*d));  // it is still read
    }
    if (*c.movedTo != '\0') {
      EXPECT_TRUE(bytes == testsupport::fileBytes(base / c.movedTo));
    }
    EXPECT_FALSE(fs::exists(db::verifiedStampPath(file)));
    EXPECT_FALSE(fs::exists(db::verifiedStampPath(folder / "Vecchio.db")));
    EXPECT_FALSE(fs::exists(db::verifiedStampPath(elsewhere / "Dati.db")));
  }
}

// A database renamed away and back, as fast as the system allows, while the
// program opens it and saves into it: whatever SQLite meets (its name gone
// when it opens the file, a file come back to a name that was free, a write
// to a file no longer at its name), every failure is the one of a database
// moved, naming it with one text, and the jobs are all there at the end.
TEST(Reasons, ADatabaseRenamedDuringAnOpenOrASaveIsSaidMovedWhateverSQLiteMet) {
  CartellaProva folder;
  const fs::path file = folder / "Dati.db";
  const fs::path away = folder / "Via.db";
  JobBuilder(*db::Database::open(file)).name("Scuola").storeys(1).grid(1, 1).build();
  std::atomic<bool> done{false};
  std::thread flicker([&] {
    for (unsigned turn = 0; !done; ++turn) {
      // Each step only moves the one database, so that it is never lost.
      if (::rename(file.c_str(), away.c_str()) != 0) continue;
      std::this_thread::sleep_for(std::chrono::microseconds(turn % 300));
      while (::rename(away.c_str(), file.c_str()) != 0) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(turn % 700));
    }
  });
  int spostatoAllApertura = 0, spostatoAlSalvataggio = 0;
  const auto attendiSpostato = [&](const db::Status& status, int& count) {
    if (status.isOk()) return;
    ++count;
    EXPECT_EQ(int(Reason::Moved), int(status.reason)) << status.message;
    EXPECT_EQ(file.string(), status.file);
    EXPECT_EQ("the database is no longer at its path", status.message);
  };
  for (int i = 1; i <= 400; ++i) {
    std::unique_ptr<db::Database> open;
    attendiSpostato(failureOf([&] { open = db::Database::open(file); }), spostatoAllApertura);
    if (!open) continue;
    attendiSpostato(failureOf([&] { open->exec("UPDATE Cantiere SET Scala = ?", {std::int64_t{i}}); }), spostatoAlSalvataggio);
  }
  done = true;
  flicker.join();
  EXPECT_GT(spostatoAllApertura, 0);
  EXPECT_GT(spostatoAlSalvataggio, 0);
  EXPECT_EQ(1, jobCount(*db::Database::open(file)));
}

// A path that leads to the open file again, or still does by another way
// (the folder moved back; the user's own link to the folder pointed at it
// where it went), takes saves: only a path that leads elsewhere is refused.
TEST(Reasons, ADatabaseReachedAgainAtItsPathTakesSaves) {
  struct Case {
    const char* what;
    std::function<void(Path base)> move;  // the folder "vera", reached through the link "dati"
    bool refused;
  };
  const Case cases[] = {
      {"folder moved and back",
       [](Path base) {
         fs::rename(base / "vera", base / "altrove");
         fs::rename(base / "altrove", base / "vera");
       },
       false},
      {"folder moved, the link pointed at it",
       [](Path base) {
         fs::rename(base / "vera", base / "altrove");
         fs::remove(base / "dati");
         fs::create_directory_symlink("altrove", base / "dati");
       },
       false},
      {"the link pointed at a copy",
       [](Path base) {
         fs::create_directory(base / "copia");
         fs::copy_file(base / "vera" / "Dati.db", base / "copia" / "Dati.db");
         fs::remove(base / "dati");
         fs::create_directory_symlink("copia", base / "dati");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CartellaProva base;
    fs::create_directory(base / "vera");
    fs::create_directory_symlink("vera", base / "dati");
    const fs::path file = base / "dati" / "Dati.db";
    auto d = db::Database::open(file);
    JobBuilder(*d).name("Scuola").build();
    fs::rename(base / "vera", base / "via");  // meanwhile, no save
    expectFailure(failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); }), Reason::Moved, file);
    fs::rename(base / "via", base / "vera");
    c.move(base.percorso());
    const db::Status written = failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
    if (c.refused)
      expectFailure(written, Reason::Moved, file);
    else
      EXPECT_TRUE(written.isOk()) << written.message;
  }
}

// A save met by a brief shortage of descriptors, when the path cannot be
// walked to tell where the file is: refused for that reason, not as the
// database moved (which asks for a restart), and the next save goes through.
TEST(Reasons, ASaveWithNoDescriptorLeftIsNotTheDatabaseMoved) {
  CartellaProva base;
  const fs::path folder = base / "dati";
  fs::create_directory(folder);
  const fs::path file = folder / "Dati.db";
  auto d = db::Database::open(file);
  JobBuilder(*d).name("Scuola").build();
  db::Status written;
  {
    std::vector<base::Descrittore> taken;
    for (base::Descrittore fd(::open("/dev/null", O_RDONLY | O_CLOEXEC)); fd.valido();
         fd = base::Descrittore(::open("/dev/null", O_RDONLY | O_CLOEXEC)))
      taken.push_back(std::move(fd));
    written = failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); });
  }
  EXPECT_TRUE(written.writeFailure()) << written.message;
  EXPECT_NE(int(written.reason), int(Reason::Moved)) << written.message;
  EXPECT_NE(written.message.find("troppi file aperti"), std::string::npos) << written.message;
  EXPECT_TRUE(failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); }).isOk());
}

// Another file system mounted over the data folder while the database is
// open is the folder moved: no write, no stamp on either (in a mount
// namespace of the test's own).
TEST(Reasons, AFolderMountedOverAnOpenDatabaseTakesNoWriteAndNoStamp) {
  CartellaProva folder;
  const fs::path file = folder / "Dati.db";
  std::string bytes;
  std::string why;
  const auto outcome = testsupport::eseguiInSpazioDeiMount(
      [&] {
        {
          auto d = db::Database::open(file);
          JobBuilder(*d).name("Scuola").build();
          bytes = testsupport::fileBytes(file);
          ASSERT_TRUE(testsupport::montaSopra(folder.percorso())) << std::strerror(errno);
          expectFailure(failureOf([&] { d->exec("UPDATE Cantiere SET Nome = 'Asilo'"); }), Reason::Moved, file);
        }
        EXPECT_TRUE(testsupport::contenuto(folder.percorso()).empty());
        ASSERT_TRUE(testsupport::smonta(folder.percorso())) << std::strerror(errno);
        EXPECT_TRUE(bytes == testsupport::fileBytes(file));
        EXPECT_FALSE(fs::exists(db::verifiedStampPath(file)));
      },
      &why);
  if (outcome == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no mount namespace: " << why;
  EXPECT_EQ(outcome, testsupport::EsitoSenzaPrivilegi::Riuscito);
}

}  // namespace
