/*
 * Turns a list of field names into one INSERT for a table, then writes rows through it. The
 * constructor resolves each name against the schema's TableDef, keeps its position in
 * `positions_`, and builds `sql_` once. Each `insert` checks its values against those positions'
 * field definitions, runs a Statement made from `sql_`, and returns either the new row's rowid or
 * a Status. When the database refuses a value, the Status names the field by the same positions.
 */
#include "app/db/RowWriter.h"

#include <sqlite3.h>

#include <stdexcept>

#include "app/db/FieldValue.h"
#include "app/db/Statement.h"

namespace db {

RowWriter::RowWriter(Database& db, std::string_view table, const std::vector<std::string>& fields)
    : db_(db), def_(db::table(table)) {
  std::string names;
  std::string places;
  for (const std::string& field : fields) {
    const int p = def_.position(field);
    if (p < 0) throw std::invalid_argument("unknown field " + field + " of " + def_.name);
    positions_.push_back(p);
    names += (names.empty() ? "" : ", ") + def_.fields[std::size_t(p)].name;
    places += places.empty() ? "?" : ", ?";
  }
  // With no fields, DEFAULT VALUES lets every column take its schema default, such as Scala 200 or
  // the 0 measures, or NULL.
  sql_ = positions_.empty() ? "INSERT INTO " + def_.name + " DEFAULT VALUES"
                            : "INSERT INTO " + def_.name + " (" + names + ") VALUES (" + places + ")";
}

Result<std::int64_t> RowWriter::insert(std::vector<Value> values) {
  if (values.size() != positions_.size()) {
    throw std::invalid_argument("RowWriter: " + std::to_string(values.size()) + " values for " +
                                std::to_string(positions_.size()) + " fields of " + def_.name);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Every value is checked before the statement is built, so a refused value returns with
    // nothing bound or written.
    Status status = toFieldValue(def_.fields[std::size_t(positions_[i])], values[i]);
    if (!status.isOk()) return {std::move(status), 0};
  }
  try {
    Statement statement(db_, sql_);
    statement.bindAll(values);
    statement.step();
  } catch (const Error& e) {
    Status status = e.status();
    // `positions_` lets refusedField pick the offending field from among this writer's columns
    // only.
    if (status.refusedValue()) status.field = refusedField(def_, status.message, positions_);
    return {std::move(status), 0};
  }
  // The rowid that this connection inserted last, which is the row just written.
  return {Status::ok(), sqlite3_last_insert_rowid(db_.handle())};
}

}  // namespace db
