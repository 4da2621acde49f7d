#pragma once

#include <string_view>

#include "app/db/Schema.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

// The one reading of a number typed into any box or cell of the program, for
// the field that stores it: db::parseTyped's rule (the user's format with
// the decimal comma, a point where it cannot group thousands), the field's
// range (Ranges.h) and its rule for an emptied box. A refusal names the
// field and says why in the user's words (Status::why): what the text would
// be read as ("\"1.250\" non è un numero: scrivere 1250 se sono migliaia,
// 1,25 se è un decimale"), or the range it is outside of.
namespace job {

// A value already in the field's type (db::toFieldValue) checked as the
// field takes it: NULL becomes 0 where an empty box is 0 (emptyIsZero); a
// number outside the field's range is refused. The bound boxes' record sets
// check every value with it (ui::Bindings).
db::Status checkValue(const db::TableDef& table, const db::FieldDef& field, db::Value& v);

// The value a text typed for table.field stores (NULL for an empty text, but
// see checkValue), or its refusal.
db::Result<db::Value> readTyped(std::string_view table, std::string_view field, std::string_view text);

}  // namespace job
