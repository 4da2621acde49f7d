#include "app/db/Statement.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "app/db/Database.h"
#include "app/db/Vfs.h"
#include "base/Cammino.h"
#include "base/ErroreFile.h"

namespace db {

Reason readOnlyReason(const char* sqliteName) {
  // A file system mounted read-only answers so before any mode is looked at.
  const auto readOnly = [](Reason otherwise) { return errno == EROFS ? Reason::ReadOnlyMount : otherwise; };
  const std::string file = sqliteName != nullptr ? sqliteName : "";
  if (accessFile(file.c_str(), W_OK) != 0 && errno != ENOENT) return readOnly(Reason::ReadOnlyFile);
  const std::size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  return accessFile(folder.c_str(), W_OK) != 0 ? readOnly(Reason::ReadOnlyFolder) : Reason::ReadOnlyFile;
}

Reason reasonOf(int resultCode, const char* sqliteName) {
  switch (resultCode & 0xFF) {
    case SQLITE_READONLY:
      // SQLite refuses every write to a file no longer at its name: only a
      // new open reaches the database where it now is.
      if (resultCode == SQLITE_READONLY_DBMOVED) return Reason::Moved;
      return resultCode == SQLITE_READONLY_DIRECTORY ? Reason::ReadOnlyFolder : readOnlyReason(sqliteName);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Reason::Busy;
    case SQLITE_CORRUPT: return Reason::Damaged;
    case SQLITE_NOTADB: return Reason::NotADatabase;
    case SQLITE_FULL: return Reason::DiskFull;
    case SQLITE_PERM:
    case SQLITE_AUTH: return Reason::AccessDenied;
    case SQLITE_CANTOPEN: return Reason::CannotOpen;
    case SQLITE_IOERR: return Reason::DiskError;
    case SQLITE_INTERRUPT: return Reason::Interrupted;
    // Only the job tables refer to another row, and only to their Cantiere row.
    case SQLITE_CONSTRAINT:
      return resultCode == SQLITE_CONSTRAINT_FOREIGNKEY ? Reason::JobGone : Reason::Unknown;
    default: return Reason::Unknown;
  }
}

Status databaseSpostato(const std::filesystem::path& database, bool read) {
  Status status = Status::failure(Reason::Moved, "the database is no longer at its path", database.string());
  status.read = read;
  return status;
}

bool readFailed(sqlite3* connection) {
  int error = 0;
  return connection != nullptr &&
         sqlite3_file_control(connection, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error == EIO;
}

Status diskReadError(const std::string& message, const std::filesystem::path& file) {
  Status status = Status::failure(Reason::DiskError, message, file.string());
  status.code = SQLITE_IOERR_READ;
  status.systemError = EIO;
  status.read = true;
  return status;
}

Status statusFromSqlite(sqlite3* connection, int resultCode, const std::filesystem::path& file) {
  if (resultCode == SQLITE_READONLY_DBMOVED) {
    Status status = databaseSpostato(file);
    status.code = resultCode;
    return status;
  }
  std::string message = sqlite3_errmsg(connection);
  // SQLite says a disk's I/O error on a read of the database as a damaged
  // file: the same cause is said with the same words, whichever read met it.
  if ((resultCode & 0xFF) == SQLITE_CORRUPT && readFailed(connection)) return diskReadError(message, file);
  Status status;
  switch (resultCode) {
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_NOTNULL:
    case SQLITE_CONSTRAINT_DATATYPE:
    case SQLITE_MISMATCH:
      status = Status::refused({}, std::move(message));
      break;
    default:
      status = Status::failure(reasonOf(resultCode, sqlite3_db_filename(connection, "main")), std::move(message),
                               file.string());
  }
  status.code = resultCode;
  addFileFault(status, connection);
  // A journal left by a write that did not end must be rolled back before
  // any read; in a folder that can only be read it cannot be, and it is the
  // file that then stands in the way. Nor can it be in a database the user
  // may only read (another user's, left by that user's crash): the database
  // is the file to name, the journal said beside it.
  if (resultCode == SQLITE_READONLY_ROLLBACK) {
    const char* journal = sqlite3_filename_journal(sqlite3_db_filename(connection, "main"));
    if (journal != nullptr && *journal != '\0') {
      const std::string shown = shownFileName(journal).string();
      if (status.reason == Reason::ReadOnlyFolder) status.file = shown;
      status.message += " (" + shown + ": a write to roll back)";
      // Where the database is the file named, the journal is said beside it.
      if (status.reason != Reason::ReadOnlyFolder)
        status.why = reasonText(status.reason) + ": resta da annullare la scrittura interrotta nel file " +
                     base::testoPercorso(shown);
    }
  }
  return status;
}

void addFileFault(Status& status, sqlite3* connection) {
  const int primary = status.code & 0xFF;
  if (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR) return;
  FileFault met = fileFault().value_or(FileFault{{}, connection ? sqlite3_system_errno(connection) : 0});
  if (met.file.empty()) met.file = status.file;
  addFileFault(status, met);
}

void addFileFault(Status& status, const FileFault& met) {
  if (met.error == 0 && !met.notRegular && !met.otherNames && !met.otherOwner) return;
  status.file = met.file;
  status.systemError = met.error;
  status.reason = met.notRegular   ? Reason::NotARegularFile
                  : met.otherNames ? Reason::HardLink
                  : met.otherOwner ? Reason::OtherOwner
                                   : reasonOfSystemError(met.error, status.reason);
  if (met.padroneCollegamento)
    status.why = base::collegamentoNonSeguito(*met.padroneCollegamento, met.cartellaCollegamento);
  status.message += " (" + met.file + ": " +
                    (met.notRegular            ? std::string(base::kNonFileRegolare)
                     : met.otherNames          ? std::string("has other names (hard links)")
                     : met.otherOwner          ? std::string("belongs to another user")
                     : met.padroneCollegamento ? status.why
                                               : base::motivoDiSistema(met.error)) +
                    ")";
}

namespace {

bool isSelect(std::string_view sql) {
  const std::size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string_view word = sql.substr(start, 6);
  return word.size() == 6 && sqlite3_strnicmp(word.data(), "SELECT", 6) == 0;
}

}  // namespace

Status Statement::failureOfThis(int resultCode) const {
  Status status = statusFromSqlite(connection_, resultCode, db_.path());
  status.read = isSelect(sql_);
  return db_.spostatoOppure(std::move(status));
}

Statement::Statement(Database& db, std::string sql)
    : db_(db), connection_(db.handle()), sql_(std::move(sql)), stmt_(db.takePrepared(sql_)) {
  if (stmt_ != nullptr) return;
  forgetFileFault();
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(connection_, sql_.data(), int(sql_.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                              &tail);
  if (rc == SQLITE_OK && tail != nullptr &&
      std::string_view(tail, std::size_t(sql_.data() + sql_.size() - tail)).find_first_not_of(" \t\r\n;") !=
          std::string_view::npos) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw Error(Status::failure("one statement expected: " + sql_));
  }
  if (rc != SQLITE_OK) {
    Status status = failureOfThis(rc);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw Error(std::move(status));
  }
}

Statement::~Statement() {
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  db_.keepPrepared(std::move(sql_), stmt_);
}

void Statement::bind(int index, const Value& v) {
  int rc = SQLITE_OK;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    rc = sqlite3_bind_int64(stmt_, index, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    rc = sqlite3_bind_double(stmt_, index, *d);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    rc = sqlite3_bind_text(stmt_, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
  } else {
    rc = sqlite3_bind_null(stmt_, index);
  }
  if (rc != SQLITE_OK) throw Error(statusFromSqlite(connection_, rc, db_.path()));
}

void Statement::bindAll(const std::vector<Value>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) bind(int(i) + 1, values[i]);
}

bool Statement::step() {
  // A write outside a transaction takes the file's write lock of its own.
  if (!sqlite3_stmt_busy(stmt_) && !sqlite3_stmt_readonly(stmt_) && sqlite3_get_autocommit(connection_))
    db_.refuseWriteWhenMoved();
  forgetFileFault();
  db_.stepBegins();  // for the bound of its time
  const int rc = sqlite3_step(stmt_);
  db_.stepEnds();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Status status = failureOfThis(sqlite3_extended_errcode(connection_));
  sqlite3_reset(stmt_);
  throw Error(std::move(status));
}

Value Statement::column(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(stmt_, i)};
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
    case SQLITE_NULL: return std::monostate{};
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
      return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(stmt_, i)));
    }
  }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

}  // namespace db
