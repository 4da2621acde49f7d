#pragma once

#include <QMetaObject>
#include <QString>
#include <string>
#include <string_view>

#include "app/ui/Bindings.h"

class QLineEdit;

namespace ui {

// A text box bound to a field of the current row: it shows the field's box
// text on every change of the current row; what the user types (not what code
// sets) becomes the field's pending edit. The box takes the field's maximum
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

  QLineEdit* box_;
  Bindings& bindings_;
  std::string field_;
  int listener_;
  QMetaObject::Connection typing_;
};

}  // namespace ui
