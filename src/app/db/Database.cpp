#include "app/db/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/db/NamePattern.h"
#include "app/db/NumberText.h"
#include "app/db/Schema.h"
#include "app/db/Statement.h"
#include "app/db/Vfs.h"
#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"

namespace db {

namespace {

// The program's statements take milliseconds (the integrity check of a large
// file a second or so); one that runs this long is someone else's doing.
constexpr std::chrono::seconds kStatementTimeLimit{10};
// How often, in virtual machine steps, a running statement looks at the clock.
constexpr int kStepsBetweenLooks = 10000;
// How often, once the limit may have passed, it looks at the processor time it has had.
constexpr std::chrono::milliseconds kBetweenLooks{50};
// The brief wait for another program's lock, before the box.
constexpr std::chrono::milliseconds kLockWait{2000};

void runScript(sqlite3* connection, const std::filesystem::path& file, const char* sql) {
  forgetFileFault();
  // SQLite's text of the failure is the connection's error message.
  if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw Error(statusFromSqlite(connection, sqlite3_extended_errcode(connection), file));
}

void runStatement(Database& db, const char* sql) {
  Statement statement(db, sql);
  while (statement.step()) {
  }
}

std::chrono::nanoseconds threadProcessorTime() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::int64_t integerOf(const Value& v) {
  const auto* i = std::get_if<std::int64_t>(&v);
  return i ? *i : -1;
}

// A NULL name (emptied in the grid) matches as the empty name, so the empty
// search ("*") still lists that job.
void namePatternFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  std::size_t textBytes = std::size_t(sqlite3_value_bytes(argv[0]));
  const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  std::size_t patternBytes = std::size_t(sqlite3_value_bytes(argv[1]));
  sqlite3_result_int(context, matchesNamePattern({text ? text : "", textBytes},
                                                 {pattern ? pattern : "", patternBytes}));
}

// A file may come from anyone: no schema object of someone else's runs
// here (triggers and views are not run, and SQL functions in the schema are
// only the harmless ones), and the file's own structure is written only
// through SQL.
bool openDefensively(sqlite3* connection) {
  const struct {
    int option;
    int value;
  } settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                  {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                  {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                  {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
  for (const auto& setting : settings) {
    int now = -1;
    if (sqlite3_db_config(connection, setting.option, setting.value, &now) != SQLITE_OK || now != setting.value)
      return false;
  }
  return true;
}

const char* declaredType(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "INTEGER";
    case FieldType::Real: return "REAL";
    case FieldType::Text: return "TEXT";
  }
  return "";
}

// What the program's statements compute from the file's schema: its own
// check of the file, and a row written to, or deleted from, each table of
// the file's version (with the foreign keys' actions on the tables that
// refer to it). The table names are the program's own.
std::vector<std::string> statementsOnTheSchema(int version) {
  std::vector<std::string> statements{"PRAGMA quick_check(1)"};
  for (const TableDef* table : tablesOf(version)) {
    statements.push_back("INSERT INTO " + table->name + " DEFAULT VALUES");
    statements.push_back("DELETE FROM " + table->name);
  }
  return statements;
}

// A function those statements would compute that the schema never does (in an
// index on an expression, a CHECK constraint, a default or a generated
// column of someone else's), as SQLite's listing of their programs names it.
// Schema 1's CHECK constraints compute length() alone. A built-in function
// given a long text can run for hours in one step of a statement, where no
// limit on a statement's time can stop it: it must not run at all.
std::optional<std::string> foreignFunction(Database& db, int version) {
  for (const std::string& sql : statementsOnTheSchema(version)) {
    Statement listing(db, "EXPLAIN " + sql);
    while (listing.step()) {
      const Value opcode = listing.column(1);
      const auto* name = std::get_if<std::string>(&opcode);
      if (name == nullptr || !(name->starts_with("Function") || name->starts_with("PureFunc"))) continue;
      const Value called = listing.column(5);  // "length(1)": the name and the number of arguments
      const auto* call = std::get_if<std::string>(&called);
      const std::string function = call != nullptr ? call->substr(0, call->find('(')) : std::string("?");
      if (!equalsIgnoringCase(function, "length")) return function;
    }
  }
  return std::nullopt;
}

// What the file says of the tables of its version, read by one query of each
// pragma for all of them (an open runs them every time), each table asked
// for by the program's own name as a query of its own would ask.
struct TabelleViste {
  // Per table: its columns' name, type and place in the primary key (0: none).
  std::map<std::string, std::vector<std::vector<Value>>> columns;
  std::set<std::string> senzaRowid;
  std::set<std::string> indiceChiavePropria;  // an index made for the primary key

  TabelleViste(Database& db, const std::vector<const TableDef*>& tables) {
    std::string ours = "WITH ours(name) AS (VALUES ";
    for (std::size_t i = 0; i < tables.size(); ++i) ours += (i ? ", ('" : "('") + tables[i]->name + "')";
    ours += ") ";
    Statement info(db, ours + "SELECT ours.name, c.name, c.type, c.pk FROM ours, pragma_table_info(ours.name) AS c");
    while (info.step()) {
      columns[std::get<std::string>(info.column(0))].push_back({info.column(1), info.column(2), info.column(3)});
    }
    Statement list(db, ours + "SELECT ours.name FROM ours, pragma_table_list AS t "
                              "WHERE t.name = ours.name AND t.schema = 'main' AND t.wr");
    while (list.step()) senzaRowid.insert(std::get<std::string>(list.column(0)));
    Statement keys(db, ours + "SELECT DISTINCT ours.name FROM ours, pragma_index_list(ours.name) AS i "
                              "WHERE i.origin = 'pk'");
    while (keys.step()) indiceChiavePropria.insert(std::get<std::string>(keys.column(0)));
  }
};

// The row keys the program finds rows by: a job's number and the members'
// IDs are the tables' rowids (INTEGER PRIMARY KEY), which no insert repeats
// and the wizard takes back from its own insert; "" when the table keys its
// rows so, else what is missing.
std::string rowKeyFault(const TabelleViste& seen, const std::string& table, const char* key) {
  if (seen.senzaRowid.count(table) != 0) return "la tabella " + table + " è senza rowid (WITHOUT ROWID)";
  if (key == nullptr) return {};
  std::vector<std::string> names;
  bool integer = false;
  const auto columns = seen.columns.find(table);
  for (const auto& column : columns == seen.columns.end() ? std::vector<std::vector<Value>>{} : columns->second) {
    if (integerOf(column[2]) <= 0) continue;
    const Value& name = column[0];
    const Value& type = column[1];
    names.push_back(std::get_if<std::string>(&name) ? std::get<std::string>(name) : std::string());
    integer = std::get_if<std::string>(&type) && equalsIgnoringCase(std::get<std::string>(type), "INTEGER");
  }
  // An INTEGER key declared DESC is an ordinary column beside the rowid,
  // kept unique by an index of its own (an insert leaves it NULL); the
  // rowid's own key has no such index.
  const bool ownIndex = seen.indiceChiavePropria.count(table) != 0;
  if (names.size() == 1 && equalsIgnoringCase(names.front(), key) && integer && !ownIndex) return {};
  return notTheRowKey(table, key);
}

// The section numbers are unique, by an index on Sez alone as the program
// makes it: a section would otherwise be found by whichever row came first.
std::string sectionKeyFault(Database& db) {
  bool unique = false;
  for (const auto& index : db.query("SELECT name FROM pragma_index_list('Sezioni') WHERE \"unique\" AND NOT partial")) {
    const auto columns = db.query("SELECT name FROM pragma_index_info(?1)", {index.front()});
    const auto* name = columns.size() == 1 ? std::get_if<std::string>(&columns.front().front()) : nullptr;
    unique = unique || (name != nullptr && equalsIgnoringCase(*name, "Sez"));
  }
  if (unique) return {};
  const Value repeated = db.queryValue("SELECT Sez FROM Sezioni GROUP BY Sez HAVING count(*) > 1 ORDER BY Sez LIMIT 1");
  if (!isNull(repeated)) return "la sezione " + boxText(repeated) + " compare più volte nella tabella Sezioni";
  return "manca l'indice unico su Sezioni.Sez";
}

// An index of the file sorted by a collation SQLite does not know: every
// statement that touches its table would fail.
// One query of every index's key columns, not one per index: it runs at every open.
std::string collationFault(Database& db) {
  for (const auto& column :
       db.query("SELECT i.name, x.coll FROM sqlite_schema AS i, pragma_index_xinfo(i.name) AS x "
                "WHERE i.type = 'index' AND x.key ORDER BY i.name, x.seqno")) {
    const auto* name = std::get_if<std::string>(&column[1]);
    if (name == nullptr || equalsIgnoringCase(*name, "BINARY") || equalsIgnoringCase(*name, "NOCASE") ||
        equalsIgnoringCase(*name, "RTRIM")) {
      continue;
    }
    return "l'indice " + boxText(column[0]) + " usa la collazione sconosciuta " + *name;
  }
  return {};
}

// A file SQLite finds corrupt, or not a database at all, with what it found.
Status damaged(const std::string& problem, const std::string& file) {
  return Status::failure(Reason::Damaged, "database danneggiato: " + problem, file);
}

// Whether SQLite said the file is damaged: only then is it called so.
bool saysDamaged(const Error& e) {
  const int primary = e.status().code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a database of version 1 or 2 cannot be used (ok when it can): a table or
// column of its version missing or declared with another type, a schema object
// of someone else's that would run (a trigger, a view, a function), or a
// damaged file (quick_check, unless the file is known sound, or SQLite
// failing to read its schema). The check comes last, since it runs the
// file's CHECK constraints. A damaged or foreign file must not pass for an
// empty job list.
Status schemaFault(Database& db, bool knownSound) {
  const std::string file = db.path().string();
  auto unknown = [&](std::string why) {
    return Status::failure(Reason::UnknownSchema, "schema non riconosciuto: " + std::move(why), file);
  };
  try {
    const int version = int(integerOf(db.queryValue("PRAGMA user_version")));
    const TabelleViste seen(db, tablesOf(version));
    for (const TableDef* held : tablesOf(version)) {
      const TableDef& table = *held;
      const auto found = seen.columns.find(table.name);
      const std::vector<std::vector<Value>> columns =
          found == seen.columns.end() ? std::vector<std::vector<Value>>{} : found->second;
      if (columns.empty()) return unknown("manca la tabella " + table.name);
      for (const FieldDef& field : table.fields) {
        const std::string where = table.name + "." + field.name;
        auto column = std::find_if(columns.begin(), columns.end(), [&](const std::vector<Value>& c) {
          const auto* name = std::get_if<std::string>(&c[0]);
          return name != nullptr && equalsIgnoringCase(*name, field.name);
        });
        if (column == columns.end()) return unknown("manca la colonna " + where);
        const auto* type = std::get_if<std::string>(&(*column)[1]);
        if (type == nullptr || !equalsIgnoringCase(*type, declaredType(field.type)))
          return unknown("la colonna " + where + " ha il tipo " + (type ? *type : std::string()) + " invece di " +
                         declaredType(field.type));
      }
    }
    for (const TableDef* table : tablesOf(version)) {
      // A job's own rows (its Cantiere row, its coefficients) are keyed by its number.
      const bool ofTheJob = table->name == "Cantiere" || table->name == "CoefficientiStruttura";
      const char* key = table->position("ID") >= 0 ? "ID" : ofTheJob ? "NumCantiere" : nullptr;
      if (std::string fault = rowKeyFault(seen, table->name, key); !fault.empty()) return unknown(std::move(fault));
    }
    if (std::string fault = sectionKeyFault(db); !fault.empty()) return unknown(std::move(fault));
    if (std::string fault = collationFault(db); !fault.empty()) return unknown(std::move(fault));
    // Schema 1 has neither: one in the file is someone else's, made to run on the program's writes or reads.
    const std::vector<std::vector<Value>> foreign = db.query(
        "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') ORDER BY type, name LIMIT 1");
    if (!foreign.empty()) {
      const auto* type = std::get_if<std::string>(&foreign.front()[0]);
      const auto* name = std::get_if<std::string>(&foreign.front()[1]);
      return unknown((type != nullptr && *type == "view" ? "la vista " : "il trigger ") + (name ? *name : std::string()) +
                     " non fa parte dello schema");
    }
    if (const std::optional<std::string> function = foreignFunction(db, version))
      return unknown("la funzione " + *function + " non fa parte dello schema");
    if (!knownSound) {
      const std::vector<std::vector<Value>> check = db.query("PRAGMA quick_check(1)");
      const auto* first = check.empty() ? nullptr : std::get_if<std::string>(&check.front().front());
      if (first == nullptr || *first != "ok") {
        std::string problem = first ? *first : std::string("?");
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        // A page the check could not read is the disk's fault, as any read's.
        if (readFailed(db.handle())) return diskReadError(problem, file);
        return damaged(problem, file);
      }
    }
  } catch (const Error& e) {
    // Only SQLite's own word makes the file damaged; a lock held too long, a
    // statement interrupted, a file that cannot be opened or read, memory
    // run short, are said as what they are.
    if (!saysDamaged(e)) return e.status();
    return damaged(e.what(), file);
  }
  return Status::ok();
}

// A file of its own: not an in-memory or temporary database.
bool stampable(const std::filesystem::path& path) { return !path.empty() && path != ":memory:"; }

// Whether anything stands at `name` in the folder open as `folder` (unknown counts as there).
bool besideDatabase(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// Whether a rollback journal beside the database may still take its bytes
// back: one with a header (another program's write that has begun changing
// the file, or a rollback that failed). SQLite writes the header only then,
// zeroes it in a journal it is done with, or keeps an empty one, and never
// plays back a journal without one.
bool liveJournal(int folder, const std::string& journal) {
  // Anything but a regular file at the name, a link included (neither opened nor followed), counts as live.
  const base::FileAperto file = base::apriNellaCartella(folder, journal.c_str(), O_RDONLY);
  if (!file.valido()) return file.nonRegolare || file.errore != ENOENT;  // unknown counts as live
  char first = 0;
  const ssize_t got = ::pread(file.fd.fd(), &first, 1, 0);
  return got != 0 && (got != 1 || first != 0);  // empty: no header
}

// A path the walk could not follow, with the walk's reason: the system's,
// or its own where it says more (another user's link, named with its owner).
Status walkFailure(const base::ErroreFile& errore) {
  Status status = Status::failure(reasonOfSystemError(errore.numero, Reason::CannotOpen),
                                  errore.file.string() + ": " + errore.motivo, errore.file.string());
  status.systemError = errore.numero;
  if (errore.motivo != base::motivoDiSistema(errore.numero)) status.why = errore.motivo;
  return status;
}

// Whether nothing can be made beside the database SQLite names `sqliteName`.
bool noJournalBeside(const char* sqliteName) {
  const Reason why = readOnlyReason(sqliteName);
  return why == Reason::ReadOnlyFolder || why == Reason::ReadOnlyMount;
}

// The failure to open `file`, told as SQLite tells a file it could not open.
Error cannotOpen(const std::filesystem::path& file, int error, bool notRegular) {
  Status status = Status::failure(Reason::CannotOpen, sqlite3_errstr(SQLITE_CANTOPEN), file.string());
  status.code = SQLITE_CANTOPEN;
  addFileFault(status, FileFault{file.string(), error, notRegular});
  return Error(std::move(status));
}

// Whether an open's failure `status` came of the database's name changing
// since its walk (`file`): the file walked gone from its name, or a file
// come where there was none, as SQLite met the name or as it stands now.
bool spostatoDopoVisita(const WalkedFile& file, const Status& status) {
  if (status.file != shownFileName(file.sqliteName().c_str()).string()) return false;
  if (status.systemError == (file.toMake() ? EEXIST : ENOENT)) return true;
  struct stat info {};
  const bool there = ::fstatat(file.folder(), file.name().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  return (there || errno == ENOENT) && there == file.toMake();
}

// The database's path walked as every file of the program is (base::cammina):
// a link of someone else's on the way, the name's own included, is refused
// and never followed, dangling or not; what stands at the end must be a
// regular file, looked at and never opened otherwise, or nothing (a new
// database, made where nothing stands then). SQLite then opens the file in
// the folder the walk reached, whatever its path comes to name.
std::unique_ptr<WalkedFile> walkToDatabase(const std::filesystem::path& path) {
  base::Cammino cammino;
  if (const std::optional<base::ErroreFile> errore = base::cammina(path, cammino)) {
    // A link at the name that leads nowhere (a disk not mounted) is named
    // with its target: SQLite would make the file there.
    Status status = errore->collegamentoInterrotto
                        ? Status::failure(Reason::BrokenLink, base::motivoConCollegamento(*errore), path.string())
                        : walkFailure(*errore);
    status.systemError = errore->numero;
    throw Error(std::move(status));
  }
  // A descriptor the program was started with holds a file but no folder,
  // where the journal and the stamp go beside it.
  if (cammino.ereditato >= 0)
    throw Error(Status::failure(Reason::OpenDescriptor, "a database cannot be an open descriptor", path.string()));
  if (cammino.esiste()) {
    if (const std::optional<base::ErroreFile> notRegular =
            base::erroreNonRegolare(cammino.testoCartella / cammino.nome, cammino.info.st_mode))
      throw cannotOpen(notRegular->file, notRegular->numero, notRegular->numero == 0);
  }
  return std::make_unique<WalkedFile>(std::move(cammino.cartella), cammino.nome, cammino.testoCartella,
                                      !cammino.esiste());
}

}  // namespace

Database::Database(sqlite3* connection, std::filesystem::path path, std::unique_ptr<WalkedFile> file)
    : file_(std::move(file)), connection_(connection), path_(std::move(path)), statementTimeLimit_(kStatementTimeLimit),
      lockWaitLimit_(kLockWait) {}

// Nothing is read at a step's start: most steps end before SQLite's first
// progress call, which takes the step's baseline (the few thousand steps of
// the machine before it count for nothing against a limit of seconds). A
// statement has had no more of the processor than the time since, so its
// processor time, a system call, is read again only once the wall clock has
// passed the limit, then every kBetweenLooks.
void Database::stepBegins() noexcept { step_ = Step{}; }

int Database::interruptsSlowStatement(void* self) noexcept {
  auto* db = static_cast<Database*>(self);
  if (!db->step_) return 0;
  Step& step = *db->step_;
  const Clock::time_point now = Clock::now();
  if (!step.looked) {
    step = Step{true, threadProcessorTime(), now + db->statementTimeLimit_};
    return 0;
  }
  if (now < step.nextLook) return 0;
  step.nextLook = now + kBetweenLooks;
  return threadProcessorTime() - step.processorAtStart > db->statementTimeLimit_;
}

void Database::timeStatements(bool timed) noexcept {
  if (timed) {
    sqlite3_progress_handler(connection_, kStepsBetweenLooks, &Database::interruptsSlowStatement, this);
  } else {
    sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
  }
}

int Database::waitsForLock(void* self, int count) noexcept {
  auto* db = static_cast<Database*>(self);
  const Clock::time_point now = Clock::now();
  try {
    // count 0: a statement meets the lock. It waits afresh, unless an earlier
    // statement of its action has waited already.
    const std::uint64_t action = db->lockWait_.action ? db->lockWait_.action() : 0;
    if (count == 0 && (!db->lockWait_.action || !db->lockWaitEnds_ || action != db->lockWaitAction_)) {
      db->lockWaitAction_ = action;
      db->lockWaitEnds_ = now + db->lockWaitLimit_;
      if (db->lockWait_.waiting) db->lockWait_.waiting();
    }
  } catch (...) {
    return 0;
  }
  if (!db->lockWaitEnds_ || now >= *db->lockWaitEnds_) return 0;
  // SQLite's own steps: short while a lock is let go of quickly, then longer.
  static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  const std::chrono::milliseconds pause{kPauses[std::min<std::size_t>(std::size_t(count), std::size(kPauses) - 1)]};
  std::this_thread::sleep_for(std::min<Clock::duration>(pause, *db->lockWaitEnds_ - now));
  return 1;
}

Database::~Database() {
  finalizePrepared();
  // Only an idle connection leaves the file as it is on closing.
  const bool stamps = checked_ && file_ && sqlite3_get_autocommit(connection_) &&
                      sqlite3_next_stmt(connection_, nullptr) == nullptr && stillAtItsPath();
  const std::optional<FileDigest> content = stamps ? verifiedContent() : std::nullopt;
  finalizePrepared();
  sqlite3_close_v2(connection_);
  if (!stamps) return;
  if (!content) {
    // Not vouched for as it now is: the next open checks it whole.
    removeVerifiedStamp(path_, file_->owner());
  } else if (!liveJournal(file_->folder(), file_->name() + "-journal") &&
             !besideDatabase(file_->folder(), file_->name() + "-wal")) {
    // A journal with a header beside the file (another connection's, or a
    // failed rollback) means its bytes may still change back; so may a WAL
    // file's pages, which are no part of the file.
    writeVerifiedStamp(path_, *content);
  }
}

bool Database::stillAtItsPath(std::optional<base::ErroreFile>* unwalked) noexcept {
  // SQLite compares the name in the walked folder with the file it opened.
  int moved = 1;
  if (sqlite3_file_control(connection_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0)
    return false;
  // The path may lead elsewhere while that folder stays as it was.
  struct stat inFolder {};
  base::Cammino walked;
  if (std::optional<base::ErroreFile> errore = base::cammina(path_, walked)) {
    // Only a path that leads to nothing tells the file gone from it.
    const bool leadsNowhere = errore->numero == ENOENT || errore->numero == ENOTDIR || errore->numero == ELOOP;
    if (unwalked != nullptr && !leadsNowhere) *unwalked = std::move(errore);
    return false;
  }
  return walked.esiste() && ::fstatat(file_->folder(), file_->name().c_str(), &inFolder, AT_SYMLINK_NOFOLLOW) == 0 &&
         base::stessoFile(walked.info, inFolder);
}

void Database::refuseWriteWhenMoved() {
  std::optional<base::ErroreFile> unwalked;
  if (!file_ || stillAtItsPath(&unwalked)) return;
  // A path that cannot be walked now (no descriptor left, a folder on the
  // way closed to the user) is refused for that reason: the file may well
  // be where it was, and a restart would not mend it.
  if (unwalked) throw Error(walkFailure(*unwalked));
  throw Error(databaseSpostato(path_));
}

Status Database::spostatoOppure(Status failure) noexcept {
  if (!failure.writeFailure() || failure.reason == Reason::Moved || !file_) return failure;
  // The database's own name found empty during the statement: it was away
  // then, even when it has come back by now.
  const bool sparitoNelFrattempo = failure.systemError == ENOENT &&
                             failure.file == shownFileName(file_->sqliteName().c_str()).string();
  std::optional<base::ErroreFile> unwalked;
  if (!sparitoNelFrattempo && (stillAtItsPath(&unwalked) || unwalked)) return failure;
  try {
    return databaseSpostato(path_, failure.read);
  } catch (...) {
    return failure;
  }
}

void Database::finalizePrepared() noexcept {
  for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
  prepared_.clear();
}

// The file may have changed under the program (another program, a disk
// fault), so it is checked again as the open checks it. The check and the
// digest run under one read lock: the bytes digested are the bytes checked.
std::optional<FileDigest> Database::verifiedContent() noexcept {
  try {
    // Another program's lock means no stamp, not a wait.
    sqlite3_busy_timeout(connection_, 0);
    // Pages read earlier may be kept in the cache while the file's change
    // counter is the same, as it stays when something else writes the file.
    sqlite3_db_release_memory(connection_);
    runStatement(*this, "BEGIN");
    std::optional<FileDigest> content;
    if (schemaFault(*this, false).isOk()) content = contentDigest();
    runStatement(*this, "COMMIT");
    return content;
  } catch (...) {
    return std::nullopt;  // the close rolls back
  }
}

bool Database::matchesVerifiedStamp() {
  if (!file_) return false;
  const std::optional<FileDigest> stamp = readVerifiedStamp(path_, file_->owner());
  return stamp && contentDigest(stamp->size) == stamp;
}

// Read through SQLite's own handle of the file, in large chunks: opening and
// closing a second descriptor of it would drop every lock this process holds
// on it (POSIX locks belong to the process and the file, not the descriptor).
std::optional<FileDigest> Database::contentDigest(std::optional<std::uint64_t> onlyOfSize) noexcept {
  try {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
      return std::nullopt;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return std::nullopt;
    if (onlyOfSize && *onlyOfSize != std::uint64_t(size)) return std::nullopt;
    constexpr sqlite3_int64 kChunk = 1 << 20;
    std::vector<std::byte> buffer(std::size_t(std::min(size, kChunk)));
    ContentDigest digest;
    for (sqlite3_int64 offset = 0; offset < size; offset += kChunk) {
      const int amount = int(std::min(size - offset, kChunk));
      if (file->pMethods->xRead(file, buffer.data(), amount, offset) != SQLITE_OK) return std::nullopt;
      digest.add(std::span(buffer.data(), std::size_t(amount)));
    }
    return FileDigest{std::uint64_t(size), digest.value()};
  } catch (...) {
    return std::nullopt;
  }
}

sqlite3_stmt* Database::takePrepared(const std::string& sql) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) return nullptr;
  sqlite3_stmt* statement = it->second;
  prepared_.erase(it);
  return statement;
}

void Database::keepPrepared(std::string sql, sqlite3_stmt* statement) {
  auto [it, added] = prepared_.try_emplace(std::move(sql), statement);
  if (!added) sqlite3_finalize(statement);
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& path, Access access) {
  const char* vfs = vfsName();
  if (vfs == nullptr) throw Error(Status::failure(Reason::CannotOpen, "SQLite has no unix VFS", path.string()));
  // An in-memory database is SQLite's alone; a file is reached by the walk of its path.
  std::unique_ptr<WalkedFile> file = stampable(path) ? walkToDatabase(path) : nullptr;
  const std::string name = file ? file->sqliteName() : path.string();
  // A file in a folder, or on a disk, that can only be read gets no journal:
  // it is opened read-only at once rather than failing at its first write.
  // SQLite itself falls back to read-only for a file that can only be read.
  const bool toMake = !file || file->toMake();
  if (toMake && file && access == Access::ReadOnly) {
    // Its folder, or its disk mounted read-only, as the folder says.
    const Reason why =
        readOnlyReason(name.c_str()) == Reason::ReadOnlyMount ? Reason::ReadOnlyMount : Reason::ReadOnlyFolder;
    throw Error(Status::failure(why, "no database can be made read-only", path.string()));
  }
  const bool readOnly = access == Access::ReadOnly || (!toMake && noJournalBeside(name.c_str()));
  const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (toMake ? SQLITE_OPEN_CREATE : 0);
  sqlite3* connection = nullptr;
  forgetFileFault();
  int rc = sqlite3_open_v2(name.c_str(), &connection, mode | SQLITE_OPEN_EXRESCODE, vfs);
  if (rc != SQLITE_OK) {
    std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
    Reason reason = reasonOf(rc, name.c_str());
    // A file that cannot be made because its folder, or its disk, can only be read.
    if (reason == Reason::CannotOpen && file && !besideDatabase(file->folder(), file->name()) &&
        noJournalBeside(name.c_str()))
      reason = readOnlyReason(name.c_str());
    Status status = Status::failure(reason, std::move(message), path.string());
    status.code = rc;
    addFileFault(status, connection);
    sqlite3_close_v2(connection);
    if (file && spostatoDopoVisita(*file, status)) status = databaseSpostato(path);
    throw Error(std::move(status));
  }
  std::unique_ptr<Database> db(new Database(connection, path, std::move(file)));
  try {
    db->preparaAperto(name);
  } catch (const Error& e) {
    // Renamed or removed while it was being opened: said as a database moved, whatever SQLite met.
    throw Error(db->spostatoOppure(e.status()));
  }
  return db;
}

void Database::preparaAperto(const std::string& name) {
  if (sqlite3_db_readonly(connection_, "main") == 1) readOnly_ = readOnlyReason(name.c_str());
  sqlite3_extended_result_codes(connection_, 1);
  if (!openDefensively(connection_))
    throw Error(Status::failure(Reason::CannotOpen, "SQLite cannot open the file defensively", path_.string()));
  timeStatements(true);
  sqlite3_busy_handler(connection_, &Database::waitsForLock, this);
  runScript(connection_, path_, "PRAGMA foreign_keys=ON;");
  // The rollback journal, always: a file met beside the database never puts
  // it in WAL mode, and a database from elsewhere in WAL mode is put back.
  // SQLite reads the file's schema for it, the first read of the file.
  try {
    runScript(connection_, path_, "PRAGMA journal_mode=DELETE;");
  } catch (const Error& e) {
    if (e.status().reason == Reason::Damaged) throw Error(damaged(e.what(), path_.string()));
    throw;
  }
  const int rc = sqlite3_create_function_v2(connection_, "name_pattern", 2,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                            namePatternFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw Error(statusFromSqlite(connection_, rc, path_));

  auto version = [&] { return integerOf(queryValue("PRAGMA user_version")); };
  auto objects = [&] { return integerOf(queryValue("SELECT count(*) FROM sqlite_master")); };
  if (version() >= 1 && version() <= kSchemaVersion) {
    // After that first read SQLite has rolled back any hot journal: the bytes
    // digested are the ones in use.
    const bool knownSound = matchesVerifiedStamp();
    if (Status fault = schemaFault(*this, knownSound); !fault.isOk()) throw Error(std::move(fault));
    // An older file takes what this version adds, unless it can only be
    // read: it is then used as it is (what it lacks reads as its defaults).
    if (version() < kSchemaVersion && !readOnly_) {
      Transaction migration = begin();
      // Checked again under the write lock: another process may have been quicker.
      if (version() == 1) runScript(connection_, path_, migrationTo2Sql());
      migration.commit();
    }
    // A file that can only be read is checked each time: no stamp can vouch for it.
    checked_ = !readOnly_;
    return;
  }
  if (version() > kSchemaVersion) {
    throw Error(Status::failure(Reason::NewerVersion, "database of user_version " + std::to_string(version()) +
                                                          ", newer than the program's " +
                                                          std::to_string(kSchemaVersion),
                                path_.string()));
  }
  if (version() == 0 && objects() == 0 && readOnly_) {
    throw Error(Status::failure(*readOnly_, "no schema can be written to a read-only file", path_.string()));
  }
  if (version() == 0 && objects() == 0) {
    Transaction creation = begin();
    // Checked again under the write lock: another process may have been quicker.
    if (version() == 0 && objects() == 0) {
      runScript(connection_, path_, schema1Sql());
      runScript(connection_, path_, migrationTo2Sql());
    }
    creation.commit();
    if (version() == kSchemaVersion) {
      checked_ = true;
      return;
    }
  }
  throw Error(Status::failure(Reason::NotADatabase,
                              "not a Brelvox database of version 1 or 2 (user_version " + std::to_string(version()) +
                                  ")",
                              path_.string()));
}

Transaction Database::begin() { return Transaction(*this, false); }

Transaction Database::beginRead() { return Transaction(*this, true); }

Transaction Database::begin(std::int64_t job) {
  Transaction transaction(*this, false);
  if (isNull(queryValue("SELECT 1 FROM Cantiere WHERE NumCantiere = ?", {job}))) {
    throw Error(Status::failure(Reason::JobGone, "job " + std::to_string(job) + " no longer exists", path_.string()));
  }
  return transaction;
}

std::int64_t Database::exec(LiteralSql sql, const std::vector<Value>& params) {
  Statement statement(*this, sql.text());
  statement.bindAll(params);
  const sqlite3_int64 before = sqlite3_total_changes64(connection_);
  while (statement.step()) {
  }
  // changes() keeps the count of an earlier statement when this one changes no row.
  return sqlite3_total_changes64(connection_) == before ? 0 : sqlite3_changes64(connection_);
}

std::vector<std::vector<Value>> Database::query(LiteralSql sql, const std::vector<Value>& params) {
  Statement statement(*this, sql.text());
  statement.bindAll(params);
  std::vector<std::vector<Value>> rows;
  while (statement.step()) {
    std::vector<Value>& row = rows.emplace_back();
    row.reserve(std::size_t(statement.columnCount()));
    for (int i = 0; i < statement.columnCount(); ++i) row.push_back(statement.column(i));
  }
  return rows;
}

void Database::query(LiteralSql sql, const std::vector<Value>& params,
                     const std::function<void(const std::vector<Value>&)>& row) {
  Statement statement(*this, sql.text());
  statement.bindAll(params);
  std::vector<Value> valori(std::size_t(statement.columnCount()));
  while (statement.step()) {
    for (int i = 0; i < statement.columnCount(); ++i) valori[std::size_t(i)] = statement.column(i);
    row(valori);
  }
}

Value Database::queryValue(LiteralSql sql, const std::vector<Value>& params) {
  Statement statement(*this, sql.text());
  statement.bindAll(params);
  return statement.step() ? statement.column(0) : Value{};
}

Transaction::Transaction(Database& db, bool read)
    : db_(&db), nested_(db.transactionDepth_ > 0), read_(read) {
  // A deferred BEGIN takes no lock before the first read, and asks for no
  // write lock at all; BEGIN IMMEDIATE, which takes it, is a write statement
  // outside a transaction, refused by its step when the file has moved.
  run(nested_ ? "SAVEPOINT brelvox_nested" : read_ ? "BEGIN" : "BEGIN IMMEDIATE");
  ++db_->transactionDepth_;
}

Transaction::Transaction(Transaction&& other) noexcept
    : db_(other.db_), nested_(other.nested_), read_(other.read_), active_(std::exchange(other.active_, false)) {}

Transaction::~Transaction() { rollback(); }

void Transaction::run(const char* sql) {
  try {
    runStatement(*db_, sql);
  } catch (const Error& e) {
    if (!read_) throw;
    Status status = e.status();
    status.read = true;
    throw Error(std::move(status));
  }
}

void Transaction::commit() {
  if (!active_) throw Error(Status::failure("transaction already ended"));
  run(nested_ ? "RELEASE brelvox_nested" : "COMMIT");
  active_ = false;
  --db_->transactionDepth_;
}

void Transaction::rollback() noexcept {
  if (!active_) return;
  active_ = false;
  --db_->transactionDepth_;
  // SQLite itself ends the whole transaction after some errors (disk full, ...).
  if (sqlite3_get_autocommit(db_->connection_)) return;
  const char* sql = nested_ ? "ROLLBACK TO brelvox_nested; RELEASE brelvox_nested" : "ROLLBACK";
  sqlite3_exec(db_->connection_, sql, nullptr, nullptr, nullptr);
}

}  // namespace db
