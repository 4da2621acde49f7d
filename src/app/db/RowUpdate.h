#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Schema.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

namespace db {

// A field a window writes, with the value it showed there when it read the
// row (none: a value of its own, written whatever the row holds).
struct FieldWrite {
  std::string field;
  Value value;  // as the field stores it
  std::optional<Value> asRead;
};

// One row written by the identity it was read with.
struct RowUpdate {
  std::string table;
  std::int64_t key = 0;             // the rowid: ID, NumCantiere, or the rowid of Piano and Sezioni
  std::optional<std::int64_t> job;  // the row is written only while it is this job's
  std::vector<FieldWrite> fields;
};

// The one write of a row over what a window read of it. A field with a value
// as read is written only while the row still holds that value there: another
// window's change of it since refuses the whole row (Reason::ChangedElsewhere,
// the message naming the row by the numbers the user knows it by, "i dati del
// piano 2 sono stati modificati da un'altra finestra"), while its change of a
// field not written here stays. A row that is no longer there (or no longer
// the job's) is Reason::RowGone (JobGone for a Cantiere row); a value the
// database refuses names its field. Nothing is written unless the status is
// ok. The caller holds the transaction.
Status updateRow(Database& db, const RowUpdate& update);

// The refusal of a write over the row as `values` (every field of `def`, in
// position order) hold it, which another window changed since it was read.
Status changedElsewhere(const Database& db, const TableDef& def, const std::vector<Value>& values);

}  // namespace db
