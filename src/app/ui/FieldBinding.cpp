#include "app/ui/FieldBinding.h"

#include <QLineEdit>

namespace ui {

FieldBinding::FieldBinding(QLineEdit* box, Bindings& bindings, std::string_view field, const QString& caption)
    : box_(box), bindings_(bindings), field_(field) {
  db::RecordSet& records = bindings_.records();
  const db::FieldDef& def = records.tableDef().field(field_);
  if (def.type == db::FieldType::Text && def.maxLength > 0) box_->setMaxLength(def.maxLength);
  bindings_.setCaption(field_, caption);
  listener_ = records.onCurrentChanged([this] { show(); });
  typing_ = QObject::connect(box_, &QLineEdit::textEdited, [this](const QString& text) {
    bindings_.records().setPending(field_, text.toStdString());
  });
  show();
}

FieldBinding::~FieldBinding() {
  QObject::disconnect(typing_);
  bindings_.records().removeListener(listener_);
}

void FieldBinding::show() { box_->setText(QString::fromStdString(bindings_.records().text(field_))); }

}  // namespace ui
