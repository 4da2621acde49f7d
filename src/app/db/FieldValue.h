#pragma once

#include <string>
#include <vector>

#include "app/db/Schema.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

namespace db {

// The value a field stores for v, converted in place: a text is read as box
// text ("" and blanks are NULL, numbers with the decimal comma, INTEGER fields
// take whole numbers only), a number goes to the field's type, a text field
// takes at most its length. Refused: the field and why.
Status toFieldValue(const FieldDef& field, Value& v);

// SQLite names the constraint, not the value: the refused field is the first
// written field (positions) the message names, else the first field of the
// table it names; "" when it names none.
std::string refusedField(const TableDef& def, const std::string& message, const std::vector<int>& written);

}  // namespace db
