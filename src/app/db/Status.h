#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace db {

// Why a write failed or a database file cannot be used, as far as the user
// can act on it.
enum class Reason {
  Unknown,
  ReadOnlyFile,    // the file can only be read
  ReadOnlyFolder,  // its folder can only be read: no journal can be made beside it
  ReadOnlyMount,   // the file system it is on is mounted read-only
  Moved,           // the file open was renamed or removed, or its folder moved, since the open
  Busy,            // another program held its lock longer than the connection waits
  Damaged,
  NotADatabase,    // another format, an older version, or tables without a version
  NewerVersion,    // a version of the schema newer than the program's
  UnknownSchema,   // version 1 with a table or column missing or of another type
  JobGone,         // the job the write is for was deleted meanwhile
  RowGone,         // the row being written was deleted meanwhile
  NoCurrentRow,    // something was typed where no row stands to take it
  DiskFull,
  FileTooLarge,    // the file would pass the size the system lets the program write (RLIMIT_FSIZE)
  AccessDenied,
  CannotOpen,
  DiskError,
  NotARegularFile,  // a FIFO, a folder, a device where a file is expected
  SymbolicLink,     // a link where a file of its own is expected
  Interrupted,        // a statement ran longer than any of the program's can
  HardLink,           // a file beside the database that has other names too
  OtherOwner,         // a file beside the database, or the lock, of another user
  BrokenLink,         // the database's name is a link that leads to no file
  OpenDescriptor,     // the database's name is a descriptor the program was started with (/dev/fd/N)
  InadmissibleValue,  // a stored value outside the range the program can serve (the message names it)
  ChangedElsewhere,   // a value typed over one another window changed since it was read (the message names the row)
};

// Outcome of a write. The layer shows nothing: callers report a refused value
// (naming the field) or a write failure through the dialog layer.
struct [[nodiscard]] Status {
  enum class Kind {
    Ok,
    RefusedValue,  // conversion, CHECK, UNIQUE, NOT NULL, STRICT type
    WriteFailure,  // any other SQLite error (foreign key, trigger, I/O, ...)
  };

  Kind kind = Kind::Ok;
  std::string field;    // refused value: the field it was meant for ("" when unknown)
  std::string message;  // SQLite's text, or why the value was refused
  int code = 0;         // SQLite's (extended) result code; 0 when SQLite was not asked
  Reason reason = Reason::Unknown;
  std::string file;     // the file at fault: the database, or a file beside it ("" when not known)
  bool read = false;    // it failed while reading (a SELECT), not while writing
  int systemError = 0;  // the system's error number behind a failure to open, read or write; 0 when none
  // A refused value: why, in the user's words ("\"abc\" non è un numero");
  // "" when there is nothing to say beyond the field. A failure whose cause
  // says more than its reason (another user's link, not followed, named with
  // its owner): that text, which reasonText gives.
  std::string why;

  static Status ok() { return {}; }
  static Status refused(std::string field, std::string message) {
    return {Kind::RefusedValue, std::move(field), std::move(message), 0, Reason::Unknown, {}, false, 0, {}};
  }
  // A value refused with the user's words for it.
  static Status refusedBecause(std::string field, std::string why) {
    Status refused = Status::refused(std::move(field), why);
    refused.why = std::move(why);
    return refused;
  }
  static Status failure(std::string message) { return failure(Reason::Unknown, std::move(message), {}); }
  static Status failure(Reason reason, std::string message, std::string file) {
    return {Kind::WriteFailure, {}, std::move(message), 0, reason, std::move(file), false, 0, {}};
  }

  bool isOk() const { return kind == Kind::Ok; }
  bool refusedValue() const { return kind == Kind::RefusedValue; }
  bool writeFailure() const { return kind == Kind::WriteFailure; }
  explicit operator bool() const { return isOk(); }

  // The same outcome reported as a write failure (a refusal with no box
  // field to name); reason, file and text kept.
  Status asFailure() const {
    Status failed = *this;
    failed.kind = Kind::WriteFailure;
    if (failed.message.empty()) failed.message = "write failed";
    return failed;
  }
};

// The reason in a few Italian words a user can act on ("il file è di sola
// lettura"); a reason of the system's errors in the words base::motivoDiSistema
// gives its error ("accesso negato", "disco pieno"), one text whichever
// program or file meets it; a schema fault, or a link leading nowhere, is
// the status's own text (naming the table or the link's target); a file that
// could not be opened, or a failure of no known reason, is followed by the
// system's cause when one is known ("il file non si può aprire: troppi file
// aperti"); "" for an unknown reason.
std::string reasonText(const Status& status);
std::string reasonText(Reason reason);
// The database moved, said without the advice to restart that ends its
// reason: for a box that first tells how to keep what was typed.
inline constexpr const char* kDatabaseSpostato = "il database è stato spostato o rimosso";

// Why the system refused a file, from its error number (EACCES, ELOOP,
// EISDIR, ENOSPC, EFBIG, EROFS, EIO); `otherwise` for an error with no
// reason of its own.
Reason reasonOfSystemError(int error, Reason otherwise);

template <class T>
struct [[nodiscard]] Result {
  Status status;
  T value{};

  bool isOk() const { return status.isOk(); }
  explicit operator bool() const { return isOk(); }
};

// Thrown by the statement-level calls (Database::exec, query, Transaction::commit,
// deleteWhere), which have no status to return.
class Error : public std::runtime_error {
 public:
  explicit Error(Status status)
      : std::runtime_error(status.message), status_(std::move(status)) {}
  const Status& status() const { return status_; }

 private:
  Status status_;
};

// For a caller whose command reports what it throws: a failure thrown as Error.
inline void throwIfFailed(const Status& status) {
  if (!status.isOk()) throw Error(status);
}

}  // namespace db
