#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/Status.h"
#include "app/db/Value.h"
#include "app/db/Vfs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

// One statement of this layer, reset when it goes out of scope (no statement
// stays open between calls). The connection keeps the prepared form of each
// text for the next use. Every failure throws Error.
class Statement {
 public:
  Statement(Database& db, std::string sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, const Value& v);  // 1-based, as SQLite counts
  void bindAll(const std::vector<Value>& values);
  bool step();  // true while a row is ready
  Value column(int i) const;
  int columnCount() const;

 private:
  // The status of a failure of this statement, told as a read's for a SELECT.
  Status failureOfThis(int resultCode) const;

  Database& db_;
  sqlite3* connection_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The one failure of a database no longer at its path (renamed, removed, its
// folder moved), whatever SQLite met of it: Reason::Moved, the database
// named.
Status databaseSpostato(const std::filesystem::path& database, bool read = false);

// Whether a read of the database open on `connection` has failed with a
// disk's I/O error (EIO), as the unix VFS keeps the file's last error: SQLite
// says it as a damaged file (SQLITE_CORRUPT), and its integrity check as a
// page it could not get.
bool readFailed(sqlite3* connection);
// The failure of a read of the database `file` the disk could not make:
// Reason::DiskError, EIO, with SQLite's `message`.
Status diskReadError(const std::string& message, const std::filesystem::path& file);

// Refused value (conversion, CHECK, UNIQUE, NOT NULL, STRICT type) or write
// failure (anything else, with its reason and the database file) for an
// SQLite result code, with SQLite's text and the code; a file that could not
// be opened, read or written as addFileFault() tells it; a damaged file
// whose read failed (readFailed) as a disk's error; SQLite's refusal of a
// database moved since its open as databaseSpostato().
Status statusFromSqlite(sqlite3* connection, int resultCode, const std::filesystem::path& file);

// For a failure to open, read or write a file (SQLITE_CANTOPEN, SQLITE_IOERR):
// the file the VFS could not use (a journal beside the database rather than
// the database) and the system's error (sqlite3_system_errno) as the status's
// file, reason and system error, with both added to its text ("unable to
// open database file (/x/Dati.db-journal: accesso negato)").
void addFileFault(Status& status, sqlite3* connection);
// The same for the fault `met`.
void addFileFault(Status& status, const FileFault& met);

// The reason for an SQLite result code (extended or primary) on the database
// SQLite names `sqliteName` (sqlite3_db_filename).
Reason reasonOf(int resultCode, const char* sqliteName);

// Why the database SQLite names `sqliteName` cannot be written: the file
// system mounted read-only, else its own mode, else its folder's.
Reason readOnlyReason(const char* sqliteName);

}  // namespace db
