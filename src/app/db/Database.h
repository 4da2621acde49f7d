#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/db/AutoriScritture.h"
#include "app/db/Status.h"
#include "app/db/Value.h"
#include "app/db/VerifiedStamp.h"
#include "base/ErroreFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// An SQL text fixed in the source code. The constructor runs at compile time,
// so no text assembled from data can reach exec() or query().
class LiteralSql {
 public:
  consteval LiteralSql(const char* text) : text_(text) {}  // NOLINT: implicit on purpose
  const char* text() const { return text_; }

 private:
  const char* text_;
};

class Transaction;
class WalkedFile;

// The one connection of the process to Dati.db, shared by every record set:
// every cursor sees the others' writes and one transaction covers them all.
class Database {
 public:
  // Opens the file, creating it only where nothing stands at its name: a
  // link that leads to no file (a disk not mounted, a folder missing) is
  // refused (Reason::BrokenLink, naming its target), nothing made; the name
  // is walked as base::cammina walks a path, so that a link of someone
  // else's at it or on the way to it is refused (naming it, Permission
  // denied) rather than followed; a name that is a descriptor the program
  // was started with (/dev/fd/N) is refused (Reason::OpenDescriptor): its
  // file has no folder to keep a journal beside it. A file
  // without tables receives schema 1 and the section catalogue in one
  // transaction (then schema 2, Schema.h); a file with
  // user_version 1 or 2 is used when PRAGMA quick_check passes and every table and
  // column of its version is there with its declared type, a file of
  // version 1 then taking what schema 2 adds in one transaction (unless it
  // can only be read: it stays of version 1); anything else
  // (damaged, a table or column missing or of another type, another version,
  // tables without a version, not a database) is refused with the file
  // untouched. Throws Error on refusal or failure; its status gives the
  // reason and the file, its text the detail ("schema non riconosciuto:
  // manca la colonna Cantiere.Nome"). A trigger or a view in the file is
  // someone else's (the schema has none) and refuses it by name, as does a
  // function the schema never computes that the program's statements would
  // (an index on an expression, a CHECK constraint, a default or a generated
  // column of someone else's); indexes of anyone's on columns may stay. The
  // check of the file comes after these. The connection runs no trigger and
  // no view, nor any SQL function of the schema that is not harmless
  // (SQLite's defensive settings), and a statement that runs longer than any of the program's
  // can (limitStatementTime) is interrupted: it fails with
  // Reason::Interrupted, as its read or write. A lock held by another
  // program is waited for 2 s, at the open as at every later statement (the
  // statements of one action share that wait: setLockWait).
  // A file, or a folder, that can only be read is opened read-only (see
  // readOnly()); it cannot receive the schema. So is any file opened with
  // Access::ReadOnly (a data folder nobody can write in, held by no lock).
  // The journal is the rollback journal, set at the open: nothing found
  // beside the file puts it in WAL mode, and a file from elsewhere in WAL
  // mode is put back.
  // quick_check reads every page of the file, most of the time of an open,
  // so it is skipped when the verified stamp beside the file (VerifiedStamp.h)
  // names its exact size and digest: those bytes are what this program left
  // after a check that passed. The schema is checked on every open.
  enum class Access { ReadWrite, ReadOnly };
  static std::unique_ptr<Database> open(const std::filesystem::path& path, Access access = Access::ReadWrite);

  // Closes the connection. One whose open check passed (or that created the
  // schema) checks the file again as the open does (quick_check and schema):
  // when it passes the file is stamped as verified, unless a journal is left
  // beside it or the file can only be read; when it does not, any stamp is
  // removed, so that a file damaged while open is checked, and refused, at
  // the next open. A stamp that cannot be written only means a full check
  // next time.
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // BEGIN IMMEDIATE at the outer level, a SAVEPOINT when nested. The returned
  // object rolls back unless commit() is called; nested ones end first.
  [[nodiscard]] Transaction begin();
  // The same for a write to the rows of one job, whose Cantiere row must be
  // there inside the transaction: a job deleted meanwhile (by another
  // program) throws Error with Reason::JobGone, nothing written.
  [[nodiscard]] Transaction begin(std::int64_t job);
  // For several reads that must see one state of the file: a deferred BEGIN
  // at the outer level, whose first read takes the file's read lock and keeps
  // it to the end, so that another program's write waits for the end (a file
  // in WAL mode is read as it stood at that first read); it runs on a file
  // that can only be read. A SAVEPOINT when nested: the enclosing
  // transaction's state. Its own statements fail as reads.
  [[nodiscard]] Transaction beginRead();

  // A fixed statement with bound parameters; returns the rows it changed.
  std::int64_t exec(LiteralSql sql, const std::vector<Value>& params = {});
  // A fixed query with bound parameters: every row, columns in select order.
  std::vector<std::vector<Value>> query(LiteralSql sql, const std::vector<Value>& params = {});
  // The same, each row handed to `row` as it is read, in one buffer the next
  // row overwrites: a job's thousands of rows are never all held twice.
  void query(LiteralSql sql, const std::vector<Value>& params,
             const std::function<void(const std::vector<Value>&)>& row);
  // First column of the first row; NULL when there is no row.
  Value queryValue(LiteralSql sql, const std::vector<Value>& params = {});

  // How the waits for another program's lock are shared and shown. The
  // statements of one action (as `action` numbers it: the application counts
  // the passes of its event loop) wait 2 s in all, so that an action of many
  // statements ends in its box as soon as one of one statement; `waiting` is
  // told each time an action starts waiting (the busy pointer). Without
  // them, each statement waits 2 s of its own.
  struct LockWait {
    std::function<std::uint64_t()> action;
    std::function<void()> waiting;
  };
  void setLockWait(LockWait hooks) { lockWait_ = std::move(hooks); }
  // The length of that wait: 2 s by default. Test seam: the tests shorten
  // it, so that they go through the same waits without spending seconds on each.
  void limitLockWait(std::chrono::milliseconds limit) { lockWaitLimit_ = limit; }

  // The longest a statement may run before it is interrupted: 10 s by
  // default, a hundred times the longest of the program's own, of the
  // processor's time, since a statement that a busy machine or a slow disk
  // keeps waiting is not running. Test seam: the tests shorten it.
  void limitStatementTime(std::chrono::milliseconds limit) { statementTimeLimit_ = limit; }
  // Whether a statement is timed against that limit at all (it is, from the
  // open on). Only the benchmark that measures what the limit costs turns it
  // off; SQLite then calls no progress handler.
  void timeStatements(bool timed) noexcept;

  const std::filesystem::path& path() const { return path_; }
  // Why the file can only be read (Reason::ReadOnlyFile or ReadOnlyFolder);
  // nothing when it can be written. Every write then fails with that reason.
  std::optional<Reason> readOnly() const { return readOnly_; }
  sqlite3* handle() const { return connection_; }  // for this layer's own statements
  // Which window wrote each field that updateRow wrote, for its refusals to name.
  AutoriScritture& autori() { return autori_; }

 private:
  friend class Transaction;
  friend class Statement;
  Database(sqlite3* connection, std::filesystem::path path, std::unique_ptr<WalkedFile> file);

  // The rest of open() on the connection made: its settings, the check of
  // the file and its schema (`name`: SQLite's name of the file).
  void preparaAperto(const std::string& name);
  bool matchesVerifiedStamp();
  // Of the file as SQLite's handle reads it; none when it is not of `onlyOfSize` bytes.
  std::optional<FileDigest> contentDigest(std::optional<std::uint64_t> onlyOfSize = std::nullopt) noexcept;
  // The digest of the file when it passes the open's check as it now is.
  std::optional<FileDigest> verifiedContent() noexcept;
  // Whether the file the connection has open is still the one its path
  // names: not renamed or removed, its folder not moved, removed or mounted
  // over. A stamp is only written, or removed, beside the database itself.
  // A path that cannot be walked for another reason than leading to nothing
  // (no descriptor left, a folder on the way closed to the user) is no
  // answer: false, with the walk's failure in `unwalked`.
  bool stillAtItsPath(std::optional<base::ErroreFile>* unwalked = nullptr) noexcept;
  // Before a write takes the file's write lock (a write transaction, or a
  // write statement outside one): a file no longer at its path takes no
  // more writes, which would go where the user no longer sees them (throws
  // Error, Reason::Moved; a path that cannot be walked now, its reason).
  void refuseWriteWhenMoved();
  // A failure met while the file is no longer at its path, told as that
  // (databaseSpostato), whatever it was; any other as it is.
  Status spostatoOppure(Status failure) noexcept;
  void finalizePrepared() noexcept;
  // SQLite's progress and busy handlers of the connection.
  static int interruptsSlowStatement(void* self) noexcept;
  // Around each step of a statement of this layer (Statement::step).
  void stepBegins() noexcept;
  void stepEnds() noexcept { step_.reset(); }
  static int waitsForLock(void* self, int count) noexcept;

  // A statement in use is taken out of the map, so a nested use of the same
  // text prepares its own.
  sqlite3_stmt* takePrepared(const std::string& sql);
  void keepPrepared(std::string sql, sqlite3_stmt* statement);

  std::unique_ptr<WalkedFile> file_;  // none for an in-memory database; outlives the connection
  sqlite3* connection_;
  std::filesystem::path path_;
  int transactionDepth_ = 0;
  bool checked_ = false;  // the open check passed: the file may be stamped on close
  std::optional<Reason> readOnly_;
  std::unordered_map<std::string, sqlite3_stmt*> prepared_;
  AutoriScritture autori_;
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds statementTimeLimit_;
  // While a statement of this layer runs: from its first progress call on
  // (none in most steps), the processor time of its thread then, and when the
  // wall clock lets that time have passed the limit.
  struct Step {
    bool looked = false;
    std::chrono::nanoseconds processorAtStart{};
    Clock::time_point nextLook{};
  };
  std::optional<Step> step_;
  LockWait lockWait_;
  std::chrono::milliseconds lockWaitLimit_;
  std::optional<Clock::time_point> lockWaitEnds_;  // of the wait under way, or spent, of lockWaitAction_
  std::uint64_t lockWaitAction_ = 0;
};

class Transaction {
 public:
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  ~Transaction();

  // Makes the work durable (outer level) or part of the enclosing transaction
  // (nested). Throws Error when SQLite refuses; the destructor then rolls back.
  void commit();
  // Undoes the work now; the destructor does the same for an uncommitted transaction.
  void rollback() noexcept;

 private:
  friend class Database;
  Transaction(Database& db, bool read);
  // BEGIN, COMMIT and the like; a read transaction's failure is told as a read.
  void run(const char* sql);

  Database* db_;
  bool nested_;
  bool read_;
  bool active_ = true;
};

}  // namespace db
