/*
 * Keeps in memory the rowid and field values of every row a SELECT over one table returns, and
 * moves a cursor over those rows, reading again by rowid each row it lands on and erasing the ones
 * no longer stored. The SQL is built from the table definition's identifiers, with every value
 * bound through a placeholder. Values set through edit, addNew and setValue go into a per-field
 * buffer that writeEdit turns into an UPDATE through updateRow or into an INSERT. Text typed into
 * boxes waits in pending_ until commitPendingNow stores it, either as the cursor leaves the row or
 * on memorizzaSospesi. Helpers only raise resetDirty_, currentDirty_ and failures_; each public
 * operation ends by calling notify, which turns them into listener calls.
 */
#include "app/db/RecordSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/db/FieldValue.h"
#include "app/db/NumberText.h"
#include "app/db/RowUpdate.h"
#include "app/db/Statement.h"

namespace db {

namespace {

// ---- SQL made of the table's identifiers and placeholders only ----

std::string columnList(const TableDef& def) {
  // Field names in table order, e.g. "A, B". readValues relies on this order, since it stores
  // column i at field position i.
  std::string out;
  for (const FieldDef& f : def.fields) {
    if (!out.empty()) out += ", ";
    out += f.name;
  }
  return out;
}

// Each branch pushes its value in the same order as its placeholder appears in the text, so
// bindAll can bind by position.
std::string condition(const TableDef& def, const Cond& c, std::vector<Value>& params) {
  const std::string& name = def.field(c.field).name;
  switch (c.op) {
    case Op::Eq:
      params.push_back(c.v);
      return name + " = ?";
    case Op::Gt:
      params.push_back(c.v);
      return name + " > ?";
    case Op::NamePattern:
      // A doubled '*' matches as one, so a caller's own trailing '*' does no harm.
      params.emplace_back(boxText(c.v) + "*");
      return "name_pattern(" + name + ", ?)";
    case Op::ApproxEq:
      params.push_back(c.v);
      // E.g. a value of 2.5 also matches a stored 2.5000001.
      return "abs(" + name + " - ?) < 1e-6";
  }
  // Reached only for an Op outside the enumerators.
  throw std::invalid_argument("unknown condition");
}

// Each group goes in its own parentheses, and the groups are joined by AND. {{A=1, B=2},{C>3}}
// gives " WHERE (A = ? OR B = ?) AND (C > ?)" with params [1, 2, 3]. An empty where gives "".
std::string whereClause(const TableDef& def, const RecordSource& source, std::vector<Value>& params) {
  std::string out;
  for (const std::vector<Cond>& group : source.where) {
    out += out.empty() ? " WHERE (" : " AND (";
    if (group.empty()) out += "0";  // an OR of nothing selects nothing
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (i > 0) out += " OR ";
      out += condition(def, group[i], params);
    }
    out += ")";
  }
  return out;
}

std::string selectSql(const TableDef& def, const RecordSource& source, std::vector<Value>& params) {
  // rowid comes first so that runSource reads the key at column 0 and the fields from column 1.
  std::string sql = "SELECT rowid, " + columnList(def) + " FROM " + def.name;
  sql += whereClause(def, source, params);
  sql += " ORDER BY ";
  for (const auto& [field, descending] : source.orderBy) {
    sql += def.field(field).name + (descending ? " DESC, " : ", ");
  }
  // rowid closes every ORDER BY, which gives rows that tie on the other columns a fixed order.
  // With no orderBy the result is "ORDER BY rowid"; ("Nome", true) gives "ORDER BY Nome DESC,
  // rowid".
  return sql + "rowid";
}

std::string rowSql(const TableDef& def) {
  // No rowid in the select list, so reread reads the fields from column 0.
  return "SELECT " + columnList(def) + " FROM " + def.name + " WHERE rowid = ?";
}

std::vector<Value> readValues(const Statement& statement, int first, int count) {
  std::vector<Value> values;
  values.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) values.push_back(statement.column(first + i));
  return values;
}

template <class F>
void fire(const std::vector<std::pair<int, F>>& listeners, const auto&... args) {
  auto copy = listeners;  // a listener may add or remove listeners
  // Listeners run in the order they were registered, each with the same arguments.
  for (auto& entry : copy) entry.second(args...);
}

}  // namespace

// ---------------------------------------------------------------------------

RecordSource RecordSource::whole(std::string_view table) { return {std::string(table), {}, {}}; }

int FieldRef::resolve(const TableDef& def) const {
  // A position-built ref has a name_ with null data, and a name-built one has position_ -1.
  // FieldRef(-1) therefore takes this branch and throws "no field at position -1".
  if (position_ >= 0 || name_.data() == nullptr) {
    if (position_ < 0 || position_ >= int(def.fields.size()))
      throw std::invalid_argument("no field at position " + std::to_string(position_) + " of " + def.name);
    return position_;
  }
  int p = def.position(name_);
  if (p < 0) throw std::invalid_argument("unknown field " + std::string(name_) + " of " + def.name);
  return p;
}

// def_ is set before setRecordSource runs, so the first call sees the same table. That skips
// leaveRow, and the set starts empty at Eof.
RecordSet::RecordSet(Database& db, RecordSource source) : db_(db), def_(&table(source.table)) {
  setRecordSource(std::move(source));
}

void RecordSet::setRecordSource(RecordSource source) {
  const TableDef& def = table(source.table);
  // The throwaway params let the source be checked before any state changes, so a bad source
  // leaves the set as it was.
  std::vector<Value> unused;
  selectSql(def, source, unused);  // throws for an unknown field
  if (&def != def_) {
    // Rows of another table mean nothing here: empty until the refresh.
    leaveRow();
    rows_.clear();
    place_ = Place::Eof;
    resetDirty_ = currentDirty_ = true;
  }
  def_ = &def;
  source_ = std::move(source);
  notify();
}

// ---- reading and landing ----

bool RecordSet::reread(std::size_t i) {
  // Returns false only when no row has the key any more. A database error keeps the old values and
  // counts as found, so the cursor still lands on that row.
  try {
    Statement statement(db_, rowSql(*def_));
    statement.bind(1, rows_[i].key);
    if (!statement.step()) return false;
    rows_[i].values = readValues(statement, 0, int(def_->fields.size()));
  } catch (const Error&) {
    // The row cannot be read now: it stays with the values last read.
  }
  return true;
}

void RecordSet::dropRow(std::size_t i) {
  rows_.erase(rows_.begin() + std::ptrdiff_t(i));
  // Keeps index_ on the same row when an earlier row is erased: index_ 5, drop row 2, index_
  // becomes 4.
  if ((place_ == Place::OnRow || place_ == Place::Gap) && i < index_) --index_;
  resetDirty_ = true;
}

bool RecordSet::landForward(std::size_t from) {
  currentDirty_ = true;
  // i is not advanced after an erase, because the next row slides into place i. With rows [k1, k2,
  // k3], from 1 and k2 deleted elsewhere, k2 is erased and the cursor lands on k3 at index 1.
  // Running off the end leaves Eof, and currentDirty_ is set either way.
  for (std::size_t i = from; i < rows_.size();) {
    if (reread(i)) {
      place_ = Place::OnRow;
      index_ = i;
      return true;
    }
    rows_.erase(rows_.begin() + std::ptrdiff_t(i));
    resetDirty_ = true;
  }
  place_ = Place::Eof;
  return false;
}

bool RecordSet::landBackward(std::ptrdiff_t from) {
  currentDirty_ = true;
  // The start is clamped to the last row: from 5 with 3 rows starts at 2. Erasing row i does not
  // move the rows below it, so plain decrementing is enough. With no row left the cursor stands at
  // Bof.
  for (std::ptrdiff_t i = std::min(from, std::ptrdiff_t(rows_.size()) - 1); i >= 0; --i) {
    if (reread(std::size_t(i))) {
      place_ = Place::OnRow;
      index_ = std::size_t(i);
      return true;
    }
    rows_.erase(rows_.begin() + i);
    resetDirty_ = true;
  }
  place_ = Place::Bof;
  return false;
}

bool RecordSet::landOn(std::size_t i) {
  if (reread(i)) {
    place_ = Place::OnRow;
    index_ = i;
    currentDirty_ = true;
    return true;
  }
  // When the row is gone, place_ and index_ stay as before (with index_ shifted by dropRow), so
  // the caller's position is kept.
  dropRow(i);
  return false;
}

void RecordSet::leaveRow() {
  // Pending text is committed as on leaving, and every refusal is queued for notify to report
  // through onCommitFailed.
  if (!pending_.empty()) {
    for (Status& status : commitPendingNow(true)) failures_.push_back(std::move(status));
  }
  // A buffer from edit(), setValue or addNew that update() has not written is dropped here.
  if (mode_ != Mode::None) endEdit();
}

void RecordSet::notify() {
  // Failures and flags are taken before any listener runs. Whatever a listener changes raises them
  // again for the next notify, instead of being cleared with this one. Listeners are called in
  // this order: failures, then reset, then current.
  std::vector<Status> failures;
  failures.swap(failures_);
  bool reset = std::exchange(resetDirty_, false);
  bool current = std::exchange(currentDirty_, false);
  for (const Status& s : failures) fire(failureListeners_, s);
  if (reset) fire(resetListeners_);
  if (current) fire(currentListeners_);
}

std::vector<RecordSet::Row> RecordSet::runSource() const {
  std::vector<Row> rows;
  std::vector<Value> params;
  Statement statement(db_, selectSql(*def_, source_, params));
  statement.bindAll(params);
  while (statement.step()) {
    // rowid is stored as an integer, which is why std::get<std::int64_t> reads column 0.
    rows.push_back({std::get<std::int64_t>(statement.column(0)), readValues(statement, 1, int(def_->fields.size()))});
  }
  return rows;
}

Status RecordSet::refresh() {
  // Pending text goes in before the old rows are dropped. The set is made empty at Eof before the
  // read, so a failed read leaves it empty with both flags raised.
  leaveRow();
  rows_.clear();
  place_ = Place::Eof;
  resetDirty_ = currentDirty_ = true;
  Status status;
  try {
    rows_ = runSource();
    if (!rows_.empty()) {
      place_ = Place::OnRow;
      index_ = 0;
    }
  } catch (const Error& e) {
    rows_.clear();
    status = e.status();
  }
  notify();
  return status;
}

Status RecordSet::requery() {
  std::vector<Row> rows;
  // The query runs first, so a failed read leaves the rows, the edit and the pending text
  // untouched.
  try {
    rows = runSource();
  } catch (const Error& e) {
    return e.status();  // the rows stay as they were last read
  }
  // The edit buffer is dropped without writing, but pending_ is kept to be written over its asRead
  // values.
  if (mode_ != Mode::None) endEdit();
  const std::optional<std::int64_t> stood = hasCurrent() ? std::optional(rows_[index_].key) : std::nullopt;
  rows_ = std::move(rows);
  resetDirty_ = currentDirty_ = true;
  // stood is checked in the predicate, so with no current row nothing is found.
  const auto again = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return stood && r.key == *stood; });
  if (again != rows_.end()) {
    // The same row, found again, becomes current at its new index, and place_ stays OnRow.
    index_ = std::size_t(again - rows_.begin());
  } else if (stood) {
    // The row stood on is gone: what was typed into it has no row left to go into.
    pending_.clear();
    index_ = 0;
    place_ = rows_.empty() ? Place::Eof : Place::OnRow;
  } else if (place_ == Place::Gap) {
    // A gap's index means nothing in the new rows. Bof and Eof are kept.
    place_ = Place::Eof;
  }
  notify();
  return Status::ok();
}

// ---- position ----

bool RecordSet::bof() const { return place_ == Place::Bof || (rows_.empty() && place_ == Place::Eof); }
bool RecordSet::eof() const { return place_ == Place::Eof || (rows_.empty() && place_ == Place::Bof); }
bool RecordSet::hasCurrent() const { return place_ == Place::OnRow; }
// -1 at Bof, at Eof and at a Gap.
int RecordSet::absolutePosition() const { return hasCurrent() ? int(index_) : -1; }

bool RecordSet::moveFirst() {
  // On an empty set this returns before leaveRow, so pending text stays.
  if (rows_.empty()) return false;
  leaveRow();
  bool ok = landForward(0);
  notify();
  return ok;
}

bool RecordSet::moveLast() {
  if (rows_.empty()) return false;
  leaveRow();
  bool ok = landBackward(std::ptrdiff_t(rows_.size()) - 1);
  notify();
  return ok;
}

bool RecordSet::moveNext() {
  if (place_ == Place::Eof) return false;
  leaveRow();
  // At a Gap, index_ already names the row that followed the deleted one. Deleting row 2 of 5 and
  // then calling moveNext lands on what was row 3, now at index 2.
  std::size_t from = place_ == Place::Bof ? 0 : place_ == Place::OnRow ? index_ + 1 : index_;
  bool ok = landForward(from);
  notify();
  return ok;
}

bool RecordSet::movePrevious() {
  if (place_ == Place::Bof || (place_ == Place::Eof && rows_.empty())) return false;
  leaveRow();
  // From a Gap this starts at the row before the deleted one. OnRow at index 0 gives -1, so no row
  // is read and the cursor stands at Bof with false.
  std::ptrdiff_t from = place_ == Place::Eof ? std::ptrdiff_t(rows_.size()) - 1 : std::ptrdiff_t(index_) - 1;
  bool ok = landBackward(from);
  notify();
  return ok;
}

bool RecordSet::setAbsolutePosition(int k) {
  if (k < 0 || k >= rowCount()) return false;
  if (hasCurrent() && index_ == std::size_t(k)) return true;
  leaveRow();
  // If row k is gone, landForward stands on the next row still present and returns true.
  bool ok = landForward(std::size_t(k));
  notify();
  return ok;
}

bool RecordSet::findFirst(FieldRef field, const Value& v) {
  // resolve is not caught, so an unknown field throws even though a failed search returns false.
  const std::string& name = def_->fields[std::size_t(field.resolve(*def_))].name;
  // The database compares, so text fields match without regard to case; it is
  // asked only about the set's own rows, a batch of keys at a time in the
  // set's order (one statement text: a short batch repeats its last key).
  constexpr std::size_t kBatch = 64;
  std::string sql = "SELECT rowid FROM " + def_->name + " WHERE " + name + " = ? AND rowid IN (?";
  for (std::size_t i = 1; i < kBatch; ++i) sql += ", ?";
  sql += ")";
  // The same statement text is reused for every batch. With 70 rows the second batch binds the
  // keys of rows 64 to 69 and repeats row 69 for the 58 places left. Matches are then scanned in
  // the set's order, so the first match in that order wins, whatever order the database returned
  // them in.
  for (std::size_t from = 0; from < rows_.size(); from += kBatch) {
    std::set<std::int64_t> matches;
    try {
      Statement statement(db_, sql);
      statement.bind(1, v);
      for (std::size_t i = 0; i < kBatch; ++i) {
        statement.bind(int(i) + 2, rows_[std::min(from + i, rows_.size() - 1)].key);
      }
      while (statement.step()) matches.insert(std::get<std::int64_t>(statement.column(0)));
    } catch (const Error&) {
      return false;
    }
    for (std::size_t i = from; i < std::min(from + kBatch, rows_.size()); ++i) {
      if (matches.count(rows_[i].key) == 0) continue;
      if (hasCurrent() && index_ == i) return true;
      leaveRow();
      // A match deleted elsewhere is dropped by landOn, which then returns false.
      bool ok = landOn(i);
      notify();
      return ok;
    }
  }
  return false;
}

std::int64_t RecordSet::key() const {
  // 0 while adding, since the new row has no key yet.
  return hasCurrent() && mode_ != Mode::AddNew ? rows_[index_].key : 0;
}

std::int64_t RecordSet::keyAt(int row) const {
  return row >= 0 && row < rowCount() ? rows_[std::size_t(row)].key : 0;
}

bool RecordSet::gotoKey(std::int64_t key) {
  // Only the rows in memory are searched, never the database.
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.key == key; });
  if (it == rows_.end()) return false;
  std::size_t i = std::size_t(it - rows_.begin());
  if (hasCurrent() && index_ == i) return true;
  leaveRow();
  bool ok = landOn(i);
  notify();
  return ok;
}

void RecordSet::adopt(std::int64_t key) {
  if (gotoKey(key)) return;
  leaveRow();
  // A placeholder of NULLs is appended, and landOn fills it in by key. If no row has the key,
  // dropRow erases the placeholder again.
  rows_.push_back({key, std::vector<Value>(def_->fields.size())});
  resetDirty_ = true;
  if (!landOn(rows_.size() - 1)) resetDirty_ = false;  // no such row: nothing changed
  notify();
}

// ---- reading values ----

Value RecordSet::value(FieldRef field) const {
  std::size_t p = std::size_t(field.resolve(*def_));
  // Fields not set in a new row read as NULL. In Edit mode, valueAt gives the buffered value over
  // the stored one.
  if (mode_ == Mode::AddNew) return buffer_[p].value_or(Value{});
  return hasCurrent() ? valueAt(int(index_), int(p)) : Value{};
}

std::string RecordSet::text(FieldRef field) const {
  int p = field.resolve(*def_);
  auto typed = pending_.find(p);
  // Pending text is shown whether or not a row is current.
  return typed != pending_.end() ? typed->second.text : boxText(value(p));
}

Value RecordSet::valueAt(int row, FieldRef field) const {
  // The field is resolved before the range check, so an unknown field throws even for a row out of
  // range.
  std::size_t p = std::size_t(field.resolve(*def_));
  if (row < 0 || row >= rowCount()) return {};
  bool isCurrent = hasCurrent() && index_ == std::size_t(row);
  // Only the current row shows the edit buffer. During AddNew this returns the stored rows, while
  // value() shows the new one.
  if (isCurrent && mode_ == Mode::Edit && buffer_[p]) return *buffer_[p];
  return rows_[std::size_t(row)].values[p];
}

std::string RecordSet::textAt(int row, FieldRef field) const {
  int p = field.resolve(*def_);
  auto typed = pending_.find(p);
  // Pending text is shown only for the current row. A row out of range gives boxText of NULL.
  if (hasCurrent() && index_ == std::size_t(row) && typed != pending_.end()) return typed->second.text;
  return boxText(valueAt(row, p));
}

// ---- editing ----

void RecordSet::edit() {
  if (!hasCurrent()) return;
  mode_ = Mode::Edit;
  // nullopt marks a field as not set, so writeEdit writes only the fields set. Calling edit()
  // again clears what was set.
  buffer_.assign(def_->fields.size(), std::nullopt);
}

void RecordSet::addNew() {
  leaveRow();
  mode_ = Mode::AddNew;
  // The cursor's place and the rows are unchanged until the new row is written.
  buffer_.assign(def_->fields.size(), std::nullopt);
  notify();
}

void RecordSet::endEdit() {
  mode_ = Mode::None;
  buffer_.clear();
}

Status RecordSet::convert(std::size_t p, Value& v) const {
  Status status = toFieldValue(def_->fields[p], v);
  // check_ runs only on a value toFieldValue accepted, and it may change that value.
  if (status.isOk() && check_) status = check_(*def_, def_->fields[p], v);
  return status;
}

Status RecordSet::setValue(FieldRef field, Value v) {
  std::size_t p = std::size_t(field.resolve(*def_));
  // Starts an edit when none is open. The second check catches a set with no current row, where
  // edit() did nothing. A refused value leaves the buffer as it was.
  if (mode_ == Mode::None) edit();
  if (mode_ == Mode::None) return Status::failure("no current row");
  Status status = convert(p, v);
  if (status.isOk()) buffer_[p] = std::move(v);
  return status;
}

Status RecordSet::setText(FieldRef field, std::string_view text) {
  if (text.empty()) return setValue(field, std::monostate{});
  return setValue(field, std::string(text));
}

Result<Value> RecordSet::typedValue(FieldRef field, std::string_view text) const {
  // The same conversion as setText, done on a local copy, so the buffer is not touched.
  Value v = text.empty() ? Value{} : Value(std::string(text));
  Status status = convert(std::size_t(field.resolve(*def_)), v);
  return {std::move(status), std::move(v)};
}

// The INSERT of the fields at `written`.
std::string RecordSet::insertSql(const std::vector<int>& written) const {
  // E.g. written {0, 2} over fields ID, Nome, Note gives "INSERT INTO T (ID, Note) VALUES (?, ?)".
  if (written.empty()) return "INSERT INTO " + def_->name + " DEFAULT VALUES";
  std::string sql = "INSERT INTO " + def_->name + " (";
  for (std::size_t i = 0; i < written.size(); ++i) {
    sql += (i > 0 ? ", " : "") + def_->fields[std::size_t(written[i])].name;
  }
  sql += ") VALUES (";
  for (std::size_t i = 0; i < written.size(); ++i) sql += i > 0 ? ", ?" : "?";
  return sql + ")";
}

Status RecordSet::writeFields(const std::vector<std::optional<Value>>& buffer, const std::vector<int>& written,
                              bool insert, const std::map<int, Value>& asRead) {
  if (!insert) {
    RowUpdate update{def_->name, rows_[index_].key, std::nullopt, {}};
    for (const int p : written) {
      const auto read = asRead.find(p);
      // A field typed over a read value carries that value as the one the row must still hold;
      // other fields carry none.
      update.fields.push_back({def_->fields[std::size_t(p)].name, *buffer[std::size_t(p)],
                               read != asRead.end() ? std::optional<Value>(read->second) : std::nullopt});
    }
    return updateRow(db_, update);
  }
  try {
    std::vector<Value> params;
    for (const int p : written) params.push_back(*buffer[std::size_t(p)]);
    Statement statement(db_, insertSql(written));
    statement.bindAll(params);
    // An INSERT returns no row, so the result of step is ignored.
    statement.step();
    return Status::ok();
  } catch (const Error& e) {
    Status status = e.status();
    // The refused field is found from the database message among the fields written.
    if (status.refusedValue()) status.field = refusedField(*def_, status.message, written);
    return status;
  }
}

Result<std::int64_t> RecordSet::writeEdit(std::vector<Status>* refusals, const std::map<int, Value>& asRead) {
  std::vector<std::optional<Value>> buffer;
  // The buffer is taken and the edit ended first, so every return leaves the set out of edit mode.
  // A failure drops the buffered values; commitPendingNow keeps the typed text apart.
  buffer.swap(buffer_);
  const Mode mode = mode_;
  endEdit();
  if (mode == Mode::Edit && std::none_of(buffer.begin(), buffer.end(), [](const auto& v) { return v.has_value(); }))
    return {Status::ok(), key()};

  // A row of a job is changed only while the job is there: another program
  // may have deleted it (a new row of no job is refused by its foreign key).
  std::optional<Transaction> transaction;
  auto failed = [&](Status status) -> Result<std::int64_t> {
    if (transaction) transaction->rollback();
    // The current row is read again so it shows the values stored, not those that failed.
    if (mode == Mode::Edit) reread(index_);
    currentDirty_ = true;
    return {std::move(status), 0};
  };
  try {
    // Only a change to an existing row gets a transaction, over the job that jobOf finds.
    if (const std::optional<std::int64_t> job = mode == Mode::Edit ? jobOf(buffer) : std::nullopt)
      transaction.emplace(db_.begin(*job));
  } catch (const Error& e) {
    return failed(e.status());
  }

  for (;;) {
    std::vector<int> written;
    for (std::size_t p = 0; p < buffer.size(); ++p) {
      if (buffer[p]) written.push_back(int(p));
    }
    if (mode == Mode::Edit && written.empty()) return {Status::ok(), key()};
    Status status = writeFields(buffer, written, mode == Mode::AddNew, asRead);
    if (status.isOk()) break;
    // A typed value the database refuses stays out; the row's other values are written.
    const int refused = status.refusedValue() ? def_->position(status.field) : -1;
    // Each retry removes one set field, and at least one field always stays, so the loop ends.
    // E.g. with fields A, B and C, a refusal of B drops B, records the refusal and writes A and C.
    // Without refusals the first failure is final.
    if (refusals != nullptr && refused >= 0 && buffer[std::size_t(refused)] && written.size() > 1) {
      buffer[std::size_t(refused)].reset();
      refusals->push_back(std::move(status));
      continue;
    }
    return failed(std::move(status));
  }

  // The connection's last inserted rowid, used only on the AddNew path.
  const std::int64_t newKey = sqlite3_last_insert_rowid(db_.handle());
  try {
    if (transaction) transaction->commit();
  } catch (const Error& e) {
    return failed(e.status());
  }

  currentDirty_ = true;
  if (mode == Mode::Edit) {
    // The row is read again so rows_ holds what was stored after conversion.
    reread(index_);
    return {Status::ok(), rows_[index_].key};
  }
  // A new row waits at the end until the next refresh; the cursor stays where it was.
  rows_.push_back({newKey, std::vector<Value>(def_->fields.size())});
  // The current row is read again as well, so the cursor's place does not move.
  reread(rows_.size() - 1);
  resetDirty_ = true;
  if (hasCurrent()) reread(index_);
  return {Status::ok(), newKey};
}

std::optional<std::int64_t> RecordSet::jobOf(const std::vector<std::optional<Value>>& buffer) const {
  // The Cantiere table has no job of its own. Other tables use NumCantiere when they have it.
  const int field = equalsIgnoringCase(def_->name, "Cantiere") ? -1 : def_->position("NumCantiere");
  if (field < 0) return std::nullopt;
  const std::optional<Value>& set = buffer[std::size_t(field)];
  // The job the row will hold after the write: the buffered value if one is set, else the value
  // last read.
  return asInteger(set ? *set : rows_[index_].values[std::size_t(field)]);
}

Result<std::int64_t> RecordSet::update() {
  // Outside an edit nothing is written, and the current key is returned.
  if (mode_ == Mode::None) return {Status::ok(), key()};
  Result<std::int64_t> result = writeEdit();
  notify();
  return result;
}

void RecordSet::cancelUpdate() {
  endEdit();
  // Typed text is dropped too, so nothing from this row is written later.
  pending_.clear();
  currentDirty_ = true;
  notify();
}

Status RecordSet::deleteCurrent() {
  if (!hasCurrent()) return Status::failure("no current row");
  // The edit and the pending text are dropped before the DELETE. A failed DELETE changes nothing
  // else.
  endEdit();
  pending_.clear();
  try {
    Statement statement(db_, "DELETE FROM " + def_->name + " WHERE rowid = ?");
    statement.bind(1, rows_[index_].key);
    statement.step();
  } catch (const Error& e) {
    return e.status();
  }
  rows_.erase(rows_.begin() + std::ptrdiff_t(index_));
  // index_ is unchanged and now names the row after the deleted one.
  place_ = Place::Gap;
  resetDirty_ = currentDirty_ = true;
  notify();
  return Status::ok();
}

// ---- pending edits ----

void RecordSet::setPending(FieldRef field, std::string text) {
  const int p = field.resolve(*def_);
  auto typed = pending_.find(p);
  if (typed != pending_.end()) {
    typed->second.text = std::move(text);
    // Typing into the same field again keeps the asRead from the first typing and clears told, so
    // a refusal is reported again.
    typed->second.told = false;
    return;
  }
  // The value typed over: the write goes in only while the row still holds it.
  std::optional<Value> asRead;
  // No asRead is kept without a current row or while adding.
  if (hasCurrent() && mode_ != Mode::AddNew) asRead = rows_[index_].values[std::size_t(p)];
  pending_.emplace(p, Typed{std::move(text), std::move(asRead)});
}

void RecordSet::setPending(FieldRef field, std::string text, Value typedOver) {
  const int p = field.resolve(*def_);
  const bool typedBefore = pending_.contains(p);  // over what was read then
  setPending(p, std::move(text));
  Typed& typed = pending_.at(p);
  // typedOver replaces asRead only on the first typing, and only when a row stood there.
  if (!typedBefore && typed.asRead) typed.asRead = std::move(typedOver);
}

// A field with nothing pending is left as it is.
void RecordSet::scartaSospesi(FieldRef field) { pending_.erase(field.resolve(*def_)); }

void RecordSet::conservaDigitati(std::map<int, Typed> typed, const Status& why) {
  // Needs a current row, which both callers check first.
  reread(index_);
  // Told that another window changed the row, the user sees both and saves
  // again: what is typed then goes over what the row holds now.
  if (why.reason == Reason::ChangedElsewhere) {
    for (auto& [p, t] : typed) {
      if (t.asRead) t.asRead = rows_[index_].values[std::size_t(p)];
    }
  }
  pending_ = std::move(typed);
  currentDirty_ = true;
}

void RecordSet::restorePending(std::map<int, Typed> typed, const Status& why) {
  if (!hasCurrent()) return;
  conservaDigitati(std::move(typed), why);
  notify();
}

std::vector<Status> RecordSet::commitPendingNow(bool leaving) {
  std::map<int, Typed> pending;
  // pending_ is emptied first, so setText and writeEdit run with nothing pending, and only what is
  // put back below stays.
  pending.swap(pending_);
  // Told already and left as it was: what leaving the row drops.
  if (leaving) std::erase_if(pending, [](const auto& typed) { return typed.second.told; });
  std::vector<Status> problems;
  if (pending.empty()) return problems;
  if (!hasCurrent() && mode_ != Mode::AddNew) {
    // Typed with no row to take it (none read, or the row deleted): said, never dropped in silence.
    problems.push_back(Status::failure(Reason::NoCurrentRow, "no current row", db_.path().string()));
    currentDirty_ = true;  // the boxes show again that there is nothing
    return problems;
  }
  // Refused values of a new row are not kept, since it has no stored row for them to wait on.
  const bool dellaRigaCorrente = mode_ != Mode::AddNew;
  // An edit already open keeps its buffered values, and they are written along with the typed
  // text.
  if (mode_ == Mode::None) edit();
  // A refused text leaves its field out of the write; the others go in.
  std::map<int, Value> asRead;
  std::set<int> refused;
  for (auto& [p, typed] : pending) {
    // A refused text leaves its field unset in the buffer, so writeEdit writes only the rest.
    Status status = setText(p, typed.text);
    if (typed.asRead) asRead.emplace(p, *typed.asRead);
    if (!status.isOk()) {
      problems.push_back(std::move(status));
      refused.insert(p);
    }
  }
  // Refusals from the database are appended to problems by writeEdit.
  Status written = writeEdit(&problems, asRead).status;
  if (!written.isOk()) problems.push_back(written);
  // The values the database refused, besides those refused as they were read.
  for (const Status& problem : problems) {
    if (problem.refusedValue() && def_->position(problem.field) >= 0) refused.insert(def_->position(problem.field));
  }
  // When leaving, or for a new row, nothing stays pending.
  if (!leaving && dellaRigaCorrente && hasCurrent()) {
    // Nothing typed is lost: a write that failed keeps every typed value, a
    // refused one stays to be put right; each told once, here.
    std::map<int, Typed> kept;
    for (auto& [p, typed] : pending) {
      // E.g. with A and B typed, a successful write where A was refused keeps only A, with told
      // set. A failed write keeps both, and told is set only for the refused ones.
      if (!written.isOk() || refused.contains(p)) {
        typed.told = refused.contains(p);
        kept.emplace(p, std::move(typed));
      }
    }
    // After ChangedElsewhere, conservaDigitati sets each kept asRead to the value now stored.
    if (!kept.empty()) conservaDigitati(std::move(kept), written);
  }
  currentDirty_ = true;  // the boxes show what is stored, and what is kept as typed
  return problems;
}

std::vector<Status> RecordSet::memorizzaSospesi() {
  // The explicit commit: what was not stored stays pending, and its problems are returned instead
  // of reported.
  std::vector<Status> problems = commitPendingNow(false);
  notify();
  return problems;
}

// ---- listeners ----

int RecordSet::onCurrentChanged(std::function<void()> listener) {
  currentListeners_.emplace_back(nextListenerId_, std::move(listener));
  // One id counter is shared by the three lists, so removeListener needs only the id. Ids start at
  // 1.
  return nextListenerId_++;
}

int RecordSet::onReset(std::function<void()> listener) {
  resetListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

int RecordSet::onCommitFailed(std::function<void(const Status&)> listener) {
  failureListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void RecordSet::removeListener(int id) {
  auto drop = [id](auto& listeners) {
    // An unknown id removes nothing.
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
  };
  drop(currentListeners_);
  drop(resetListeners_);
  drop(failureListeners_);
}

}  // namespace db
