#pragma once

#include <QMetaObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/Bindings.h"

class QLineEdit;

namespace ui {

// A text box bound to a field of the current row: it shows the field's box
// text on every change of the current row; what the user types (not what code
// sets) becomes the field's pending edit. A number typed is shown as it will
// be stored once the box is left ("12.5" -> "12,5", "1e3" -> "1000"); a text
// that is no number, or outside the field's range, stays as typed until the
// save refuses it. The box takes the field's maximum
// length. `caption` is the label shown beside the box, used to report a
// refused value.
class FieldBinding {
 public:
  FieldBinding(QLineEdit* box, Bindings& bindings, std::string_view field, const QString& caption);
  ~FieldBinding();
  FieldBinding(const FieldBinding&) = delete;
  FieldBinding& operator=(const FieldBinding&) = delete;

  QLineEdit* box() const { return box_; }

 private:
  void show();
  // The pending number typed here, shown and kept as it will be stored.
  void showAsStored();

  QLineEdit* box_;
  Bindings& bindings_;
  std::string field_;
  int listener_;
  QMetaObject::Connection typing_;
  QMetaObject::Connection finished_;
};

// An unbound box where a number for table.field is typed: once left, a
// number shows as it will be stored (job::readTyped: "1.5" -> "1,5"); a
// refused text stays as typed, for the save to say why.
void showTypedAsStored(QLineEdit* box, std::string_view table, std::string_view field);

// A number in a box, a list or a cell that stores nowhere, read as every
// typed number is (db::parseTyped: "2,5" and "2.5" alike); none for any
// other text. A stored field's box reads through job::readTyped.
std::optional<double> typedNumber(const QString& text);

}  // namespace ui
