/*
 * Reads typed text in two steps, db::toFieldValue and then checkValue; checkValue stands alone so
 * that values written by the job's writers are held to the same range.
 */
#include "app/job/Typed.h"

#include <string>

#include "app/db/FieldValue.h"
#include "app/job/Ranges.h"

namespace job {

db::Status checkValue(const db::TableDef& table, const db::FieldDef& field, db::Value& v) {
  if (db::isNull(v) && emptyIsZero(table.name, field.name)) v = 0.0;
  const std::optional<double> number = db::asDouble(v);
  const std::optional<Range> range = rangeOf(table.name, field.name);
  // A value still held as text is left out of the range check; only one stored as a number is held
  // to the field's range.
  if (number && range && !std::holds_alternative<std::string>(v) && !range->holds(*number)) {
    return db::Status::refusedBecause(field.name, outOfRange(*range, *number));
  }
  return db::Status::ok();
}

db::Result<db::Value> readTyped(std::string_view table, std::string_view field, std::string_view text) {
  const db::TableDef& def = db::table(table);
  const db::FieldDef& f = def.field(field);
  db::Value v = std::string(text);
  db::Status status = db::toFieldValue(f, v);
  if (status.isOk()) status = checkValue(def, f, v);
  if (!status.isOk()) return {std::move(status), {}};
  return {db::Status::ok(), std::move(v)};
}

}  // namespace job
