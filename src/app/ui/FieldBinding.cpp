/*
 * Keeps a QLineEdit in step with one field of the bound record set: the constructor refills the
 * box on each current-row change, turns each user edit into the field's pending text, and rewrites
 * a pending non-text value in its stored form once the box is left. The destructor drops all three
 * hookups, and the Bindings must outlive the binding.
 */
#include "app/ui/FieldBinding.h"

#include <QLineEdit>

#include "app/db/NumberText.h"
#include "app/job/Typed.h"

namespace ui {

FieldBinding::FieldBinding(QLineEdit* box, Bindings& bindings, std::string_view field, const QString& caption)
    : box_(box), bindings_(bindings), field_(field) {
  db::RecordSet& records = bindings_.records();
  const db::FieldDef& def = records.tableDef().field(field_);
  if (def.type == db::FieldType::Text && def.maxLength > 0) box_->setMaxLength(def.maxLength);
  bindings_.setCaption(field_, caption);
  listener_ = records.onCurrentChanged([this] { show(); });
  // textEdited fires only for the user's typing, not for setText, so show() and showAsStored()
  // never make a pending edit of their own.
  typing_ = QObject::connect(box_, &QLineEdit::textEdited, [this](const QString& text) {
    bindings_.records().setPending(field_, text.toStdString());
  });
  finished_ = QObject::connect(box_, &QLineEdit::editingFinished, [this] { showAsStored(); });
  show();
}

FieldBinding::~FieldBinding() {
  QObject::disconnect(typing_);
  QObject::disconnect(finished_);
  bindings_.records().removeListener(listener_);
}

void FieldBinding::showAsStored() {
  db::RecordSet& records = bindings_.records();
  const db::TableDef& def = records.tableDef();
  const int position = def.position(field_);
  // Text fields keep what was typed exactly.
  if (def.fields[std::size_t(position)].type == db::FieldType::Text) return;
  const auto typed = records.pending().find(position);
  if (typed == records.pending().end()) return;
  // A refused text stays as typed: its save says why.
  const db::Result<db::Value> read = records.typedValue(field_, typed->second.text);
  if (!read.isOk()) return;
  const std::string stored = db::boxText(read.value);
  // Already in its stored form: pending text and box stay untouched.
  if (stored == typed->second.text) return;
  records.setPending(field_, stored);
  box_->setText(QString::fromStdString(stored));
}

void FieldBinding::show() { box_->setText(QString::fromStdString(bindings_.records().text(field_))); }

std::optional<double> typedNumber(const QString& text) { return db::parseTyped(text.toStdString()); }

void showTypedAsStored(QLineEdit* box, std::string_view table, std::string_view field) {
  // Table and field are copied because the views may not outlive the connection.
  const auto shown = [box, table = std::string(table), field = std::string(field)] {
    const db::Result<db::Value> read = job::readTyped(table, field, box->text().toStdString());
    if (read.isOk()) box->setText(QString::fromStdString(db::boxText(read.value)));
  };
  QObject::connect(box, &QLineEdit::editingFinished, box, shown);
}

}  // namespace ui
