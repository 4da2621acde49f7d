#include "app/ui/RecordSetModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include "app/db/NumberText.h"
#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

// The cell editor holds no more characters than the field, and opens on no
// hidden column (a row's key): keys typed while the current cell is one
// would go into a cell nobody sees.
class FieldLengthDelegate : public QStyledItemDelegate {
 public:
  FieldLengthDelegate(const db::RecordSet& records, QTableView* view)
      : QStyledItemDelegate(view), records_(records), view_(*view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (view_.isColumnHidden(index.column())) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto& fields = records_.tableDef().fields;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() < int(fields.size())) {
      const db::FieldDef& def = fields[std::size_t(index.column())];
      if (def.type == db::FieldType::Text && def.maxLength > 0) line->setMaxLength(def.maxLength);
    }
    return editor;
  }

 private:
  const db::RecordSet& records_;
  const QTableView& view_;
};

}  // namespace

RecordSetModel::RecordSetModel(Bindings& bindings, QObject* parent)
    : QAbstractTableModel(parent), bindings_(bindings) {
  // The record set has changed already when it tells: a reset is all there is to do.
  resetListener_ = records().onReset([this] {
    refused_.reset();
    beginResetModel();
    endResetModel();
    applyColumns();
  });
  currentListener_ = records().onCurrentChanged([this] { cursorMoved(); });
}

RecordSetModel::~RecordSetModel() {
  records().removeListener(resetListener_);
  records().removeListener(currentListener_);
}

void RecordSetModel::attach(QTableView* view) {
  view_ = view;
  view->setModel(this);
  view->setItemDelegate(new FieldLengthDelegate(records(), view));
  // Connected after the view's own handler, which first stores an open cell editor into the row it leaves.
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { viewMoved(current); });
  if (twoLineHeaders_) {
    QHeaderView* header = view->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setTextElideMode(Qt::ElideNone);
    header->setFixedHeight(2 * header->fontMetrics().lineSpacing() + 6);
  }
  applyColumns();
  cursorMoved();
}

void RecordSetModel::setColumnCaption(int column, const QString& caption) {
  columns_[column].caption = caption;
  if (column >= 0 && column < columnCount()) {
    bindings_.setCaption(records().tableDef().fields[std::size_t(column)].name, caption);
  }
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordSetModel::setColumnLocked(int column, bool locked) { columns_[column].locked = locked; }

void RecordSetModel::setColumnMask(int column, const QString& mask) {
  columns_[column].mask = mask;
  if (rowCount() > 0 && column >= 0 && column < columnCount()) {
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
  }
}

void RecordSetModel::setColumnHidden(int column, bool hidden) {
  columns_[column].hidden = hidden;
  applyColumns();
}

void RecordSetModel::setColumnWidth(int column, int width) {
  columns_[column].width = width;
  applyColumns();
}

void RecordSetModel::applyColumns() {
  if (!view_) return;
  for (const auto& [column, settings] : columns_) {
    if (column >= columnCount()) continue;
    view_->setColumnHidden(column, settings.hidden);
    if (settings.width >= 0) view_->setColumnWidth(column, settings.width);
  }
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : records().rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(records().tableDef().fields.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (refused_ && refused_->index == index && index.row() == records().absolutePosition()) {
    return role == Qt::EditRole ? refused_->text : testoMostrabile(refused_->text);
  }
  const std::string text = records().textAt(index.row(), index.column());
  auto column = columns_.find(index.column());
  if (role == Qt::DisplayRole && column != columns_.end() && !column->second.mask.isEmpty()) {
    const db::Value v = records().valueAt(index.row(), index.column());
    const bool typed = text != db::boxText(v);  // a pending edit shows as typed
    if (!typed) {
      if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return QString::fromStdString(db::formatMask(double(*i), column->second.mask.toStdString()));
      }
      if (const auto* d = std::get_if<double>(&v)) {
        return QString::fromStdString(db::formatMask(*d, column->second.mask.toStdString()));
      }
    }
  }
  // A cell shows no more than a screen line's worth: laying out a text of a
  // million characters at every painting would hold the window.
  constexpr qsizetype kMostShown = 1000;
  const QString stored = QString::fromStdString(text);
  if (role == Qt::EditRole) return stored;  // an editor starts from the text as stored
  return testoMostrabile(stored.size() > kMostShown ? stored.left(kMostShown) : stored);
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  auto it = columns_.find(section);
  if (it != columns_.end() && !it->second.caption.isNull()) return it->second.caption;
  return QString::fromStdString(records().tableDef().fields[std::size_t(section)].name);
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  auto it = columns_.find(index.column());
  if (index.isValid() && (it == columns_.end() || !it->second.locked)) f |= Qt::ItemIsEditable;
  return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  std::string text = value.toString().toStdString();
  refused_.reset();
  if (text == records().textAt(index.row(), index.column())) return true;  // left unchanged
  // Read where it is typed: a refused text stays in its cell, the editor open
  // on it again, and a number shows at once as it will be stored.
  const db::Result<db::Value> read = records().typedValue(index.column(), text);
  if (!read.isOk()) {
    // Its row stays the current one: the text is put right there.
    if (records().absolutePosition() != index.row()) records().setAbsolutePosition(index.row());
    records().dropPending(index.column());  // typed over: what the cell held before is no edit now
    refused_ = Refused{index, value.toString()};
    bindings_.report(read.status);
    if (view_) QMetaObject::invokeMethod(this, &RecordSetModel::reopenRefused, Qt::QueuedConnection);
    emit dataChanged(index, index);
    return false;
  }
  if (records().tableDef().fields[std::size_t(index.column())].type != db::FieldType::Text) {
    text = db::boxText(read.value);
  }
  if (text == records().textAt(index.row(), index.column())) return true;
  if (records().absolutePosition() != index.row() && !records().setAbsolutePosition(index.row())) return false;
  records().setPending(index.column(), text);
  emit dataChanged(index, index);
  return true;
}

void RecordSetModel::reopenRefused() {
  if (!refused_ || !view_ || !refused_->index.isValid()) return;
  const QModelIndex cell = refused_->index;
  view_->setCurrentIndex(cell);
  if (records().absolutePosition() == cell.row()) view_->edit(cell);
  refused_.reset();  // the editor holds it now
}

void RecordSetModel::cursorMoved() {
  // Values are re-read on every move and a refused edit shows the stored value again.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  const int row = records().absolutePosition();
  if (!view_ || row < 0 || syncing_ || view_->currentIndex().row() == row) return;
  syncing_ = true;
  int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
  while (column < columnCount() - 1 && view_->isColumnHidden(column)) ++column;
  view_->setCurrentIndex(index(row, column));
  syncing_ = false;
}

void RecordSetModel::viewMoved(const QModelIndex& current) {
  if (syncing_ || !current.isValid() || current.row() == records().absolutePosition()) return;
  syncing_ = true;
  records().setAbsolutePosition(current.row());
  syncing_ = false;
  // A row deleted elsewhere drops out on the move: the cursor stands elsewhere.
  if (records().absolutePosition() != view_->currentIndex().row()) cursorMoved();
}

}  // namespace ui
