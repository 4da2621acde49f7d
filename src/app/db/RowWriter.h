#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Schema.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

namespace db {

// Appends rows to one table through one prepared INSERT of the given fields,
// for bulk writes (wrap them in a transaction). The SQL is made of the
// table's own identifiers; values are bound.
class RowWriter {
 public:
  // Field names in any case; an unknown table or field throws std::invalid_argument.
  RowWriter(Database& db, std::string_view table, const std::vector<std::string>& fields);

  // One value per field, in the constructor's order, converted as a record
  // set converts what is set into a field (a text is box text). Returns the
  // new row's key; a refused value (naming its field) or a write failure
  // writes nothing.
  Result<std::int64_t> insert(std::vector<Value> values);

  const TableDef& tableDef() const { return def_; }

 private:
  Database& db_;
  const TableDef& def_;
  std::vector<int> positions_;
  std::string sql_;
};

}  // namespace db
