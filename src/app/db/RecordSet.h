#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Schema.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

namespace db {

enum class Op {
  Eq,           // field = value (text fields compare without regard to case)
  Gt,           // field > value
  NamePattern,  // field matches the value followed by '*' (see NamePattern.h)
  ApproxEq,     // abs(field - value) < 1e-6
};

struct Cond {
  std::string field;
  Op op;
  Value v;
};

// What a record set shows: rows of one table, filtered and ordered. Field
// names are taken in any case; the SQL is made of the table's own identifiers
// and bound values only.
struct RecordSource {
  std::string table;
  std::vector<std::vector<Cond>> where;               // AND of OR-groups
  std::vector<std::pair<std::string, bool>> orderBy;  // (field, descending); rowid always last

  // The whole table in table order, as a cursor designed on "Piano" starts.
  static RecordSource whole(std::string_view table);
};

// A field named (any case) or given by its position.
class FieldRef {
 public:
  FieldRef(int position) : position_(position) {}  // NOLINT: implicit on purpose
  FieldRef(const char* name) : name_(name) {}       // NOLINT
  FieldRef(std::string_view name) : name_(name) {}  // NOLINT
  FieldRef(const std::string& name) : name_(name) {}  // NOLINT

  // Position in the table; throws std::invalid_argument when unknown.
  int resolve(const TableDef& def) const;

 private:
  std::string_view name_;
  int position_ = -1;
};

// A record cursor over one record source (the data control of the windows).
//
// refresh() reads the keys and values of every row into memory; no statement
// stays open. Each move re-reads the row it lands on by key: rows changed
// elsewhere show their new values, rows deleted elsewhere drop out; only
// refresh() adds rows. A move never throws; on an empty set it returns false.
//
// Pending edits are what the user typed into a bound box or grid cell: they
// are written when the cursor leaves the row (any move, addNew, adopt,
// refresh) or by memorizzaSospesi(), each only into the field typed, and only
// while that field still holds the value the row showed when it was typed
// over (db::updateRow: another window's change of it meanwhile refuses the
// write, naming the row; its change of another field stays). A re-read of the
// rows (requery) keeps them pending over the values they were typed over. A
// typed value that the layer or the database refuses is not stored while the
// row's other typed values are. memorizzaSospesi() loses nothing typed: a value
// refused stays typed, so that its box keeps it to be put right (leaving the
// row drops it without telling it again), and a write that fails (another
// program's lock, a full disk, the database moved, another window's change of
// the row) keeps every typed value pending, the row read again, for the next
// save to store (over another window's change, once told). A text refused, or
// a write failed, as the cursor leaves the row is dropped, and its field
// shows its stored value again: a window that must not lose it commits first
// and stays on the row. What was typed while no row was current is no edit of
// any row: its commit is a failure (Reason::NoCurrentRow) and the boxes show
// again that there is nothing. An implicit commit reports each refusal and
// failure through onCommitFailed.
class RecordSet {
 public:
  RecordSet(Database& db, RecordSource source);  // no rows until refresh()
  RecordSet(const RecordSet&) = delete;
  RecordSet& operator=(const RecordSet&) = delete;

  // Validates the source (throws std::invalid_argument for an unknown table or
  // field); the rows change at the next refresh() (another table: none until then).
  void setRecordSource(RecordSource source);
  const TableDef& tableDef() const { return *def_; }

  // Commits pending edits, runs the source again and stands on the first row
  // (or at the end when there is none). On failure the set is empty and the
  // status says why (a read); the caller tells the user, and a later refresh
  // tries again.
  [[nodiscard]] Status refresh();
  // Another window has changed rows of the table: the source run again
  // without committing anything, standing again on the row it stood on, what
  // the user typed still pending over what it was typed over (dropped when
  // its row is gone: the cursor then stands on the first row). On failure
  // the rows stay as last read and the status says why.
  Status requery();

  // Test seam: bof(), moveLast() and movePrevious() are the tests' alone
  // (the windows move forward or to a row); the moves are one cursor's, so
  // that a test walks the rows as a user's grid could.
  bool bof() const;
  bool eof() const;
  bool hasCurrent() const;
  int rowCount() const { return int(rows_.size()); }

  bool moveFirst();
  bool moveLast();
  bool moveNext();
  bool movePrevious();  // from the end: the last row

  // 0-based row of the current row; -1 without one.
  int absolutePosition() const;
  // Out of range: false, position kept. The current row itself: true, nothing read.
  bool setAbsolutePosition(int k);
  // First row whose field equals v; no match: false, position kept.
  bool findFirst(FieldRef field, const Value& v);

  // The current row ("" / NULL without one). During edit() or addNew() the
  // values set so far; text() shows a pending edit as typed.
  Value value(FieldRef field) const;
  std::string text(FieldRef field) const;
  // Any row as last read (the current row as value()/text() give it).
  Value valueAt(int row, FieldRef field) const;
  std::string textAt(int row, FieldRef field) const;

  void edit();    // change the current row (nothing happens without one)
  void addNew();  // start a new row; pending edits of the current row are committed first
  bool adding() const { return mode_ == Mode::AddNew; }  // a new row started and not yet written
  // Value converted to the field's type: numbers for number fields (a text is
  // read as box text), text within the field's length. Refused: not set.
  Status setValue(FieldRef field, Value v);
  // Box text: "" is NULL; numbers as db::parseTyped reads them; INTEGER fields whole.
  Status setText(FieldRef field, std::string_view text);
  // What setText would set for `text`, or its refusal; nothing is set.
  Result<Value> typedValue(FieldRef field, std::string_view text) const;
  // A check of every value set into a field, after its conversion to the
  // field's type (setValue, setText, typedValue): it may change the value
  // or refuse it. The bound windows' record sets take the job's (ui::Bindings).
  using ValueCheck = std::function<Status(const TableDef& table, const FieldDef& field, Value& v)>;
  void setValueCheck(ValueCheck check) { check_ = std::move(check); }
  // Writes the edit. A changed row keeps its place even if it no longer
  // matches the source; a new row goes at the end until the next refresh and
  // the cursor returns to the row it stood on. Returns the row's key. A
  // failure ends the edit with nothing written.
  Result<std::int64_t> update();
  void cancelUpdate();  // drops the edit and the pending edits
  // Deletes the current row; nothing is current until the next move.
  Status deleteCurrent();

  // Key of the current row (ID, NumCantiere or rowid); 0 without one.
  std::int64_t key() const;
  // Key of any row as last read; 0 outside the rows.
  std::int64_t keyAt(int row) const;
  bool gotoKey(std::int64_t key);
  // Appends a row written elsewhere (when it is not in the set) and stands on it.
  void adopt(std::int64_t key);

  // What the user typed into a field's box, over the value the row showed there.
  struct Typed {
    std::string text;
    std::optional<Value> asRead;  // none: typed where no row stood
    bool told = false;            // refused by an explicit commit, and not typed again since
  };
  // What the user typed into the field's box; without a current row it is
  // kept only for its commit to say that there is none.
  void setPending(FieldRef field, std::string text);
  // The same for a cell whose editor opened on `typedOver`: the write goes
  // in only while the row still holds it, whatever the rows read since show.
  void setPending(FieldRef field, std::string text, Value typedOver);
  bool hasPending() const { return !pending_.empty(); }
  // What was typed into the field is no edit any more (typed over by a text refused as it was typed).
  void scartaSospesi(FieldRef field);
  // The pending edits by field position.
  const std::map<int, Typed>& pending() const { return pending_; }
  // After the enclosing transaction of a commit was rolled back: the current
  // row read again as stored, and `typed` pending again (what the user typed
  // is kept for the next save), as memorizzaSospesi keeps it after `why`.
  void restorePending(std::map<int, Typed> typed, const Status& why = Status::ok());
  // Stores the pending edits; returns what was refused or could not be
  // written (empty when every typed value is stored), what was not stored
  // still pending.
  [[nodiscard]] std::vector<Status> memorizzaSospesi();

  // Listeners (several may listen; remove them with the returned id).
  // currentChanged: the current row or its values changed. reset: the rows changed.
  int onCurrentChanged(std::function<void()> listener);
  int onReset(std::function<void()> listener);
  int onCommitFailed(std::function<void(const Status&)> listener);
  void removeListener(int id);

 private:
  enum class Place { Bof, OnRow, Gap, Eof };  // Gap: where a deleted row was
  enum class Mode { None, Edit, AddNew };
  struct Row {
    std::int64_t key;
    std::vector<Value> values;
  };

  std::vector<Row> runSource() const;
  bool reread(std::size_t i);
  bool landForward(std::size_t from);
  bool landBackward(std::ptrdiff_t from);
  bool landOn(std::size_t i);
  void dropRow(std::size_t i);
  void leaveRow();
  // `leaving`: the cursor leaves the row, which takes what it can: the texts
  // an explicit commit refused before are dropped untold, and nothing stays
  // pending. Otherwise (the explicit commit) what is not stored stays pending.
  std::vector<Status> commitPendingNow(bool leaving);
  // `typed` pending again over the current row read again; after `why`, a
  // change of the row by another window, typed over what the row holds now.
  void conservaDigitati(std::map<int, Typed> typed, const Status& why);
  // The value of `text` converted and checked for field p.
  Status convert(std::size_t p, Value& v) const;
  // Writes the edit. With `refusals`, a value the database refuses is left
  // out and added to them, and the others are written. A field of `asRead`
  // is written only while the row still holds the value given there:
  // otherwise nothing is written (Reason::ChangedElsewhere, naming the row).
  Result<std::int64_t> writeEdit(std::vector<Status>* refusals = nullptr, const std::map<int, Value>& asRead = {});
  // One attempt of that write: the UPDATE of the current row (db::updateRow) or the INSERT.
  Status writeFields(const std::vector<std::optional<Value>>& buffer, const std::vector<int>& written, bool insert,
                     const std::map<int, Value>& asRead);
  std::string insertSql(const std::vector<int>& written) const;
  // The job of the current row as the edit leaves it (NumCantiere); none for the tables without one.
  std::optional<std::int64_t> jobOf(const std::vector<std::optional<Value>>& buffer) const;
  void endEdit();
  void notify();

  Database& db_;
  RecordSource source_;
  const TableDef* def_;
  std::vector<Row> rows_;
  Place place_ = Place::Eof;
  std::size_t index_ = 0;  // OnRow: the current row; Gap: the row after the gap
  Mode mode_ = Mode::None;
  std::vector<std::optional<Value>> buffer_;
  std::map<int, Typed> pending_;
  ValueCheck check_;

  int nextListenerId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> currentListeners_;
  std::vector<std::pair<int, std::function<void()>>> resetListeners_;
  std::vector<std::pair<int, std::function<void(const Status&)>>> failureListeners_;
  bool currentDirty_ = false;
  bool resetDirty_ = false;
  std::vector<Status> failures_;
};

}  // namespace db
