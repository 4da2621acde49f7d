#include "app/ui/RecordSetModel.h"

#include <QBrush>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/db/NumberText.h"
#include "app/db/Schema.h"
#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

// The cell editor holds no more characters than the field.
class FieldLengthDelegate : public QStyledItemDelegate {
 public:
  FieldLengthDelegate(const db::RecordSet& records, QTableView* view, std::function<void(const QModelIndex&)> opened)
      : QStyledItemDelegate(view), records_(records), opened_(std::move(opened)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    opened_(index);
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
  std::function<void(const QModelIndex&)> opened_;
};

}  // namespace

RecordSetModel::RecordSetModel(Bindings& bindings, QObject* parent)
    : QAbstractTableModel(parent), bindings_(bindings) {
  keys_ = rowKeys();
  resetListener_ = records().onReset([this] { rowsChanged(); });
  currentListener_ = records().onCurrentChanged([this] { cursorMoved(); });
}

RecordSetModel::~RecordSetModel() {
  records().removeListener(resetListener_);
  records().removeListener(currentListener_);
}

void RecordSetModel::attach(QTableView* view) {
  view_ = view;
  keys_ = rowKeys();
  view->setModel(this);
  view->setItemDelegate(
      new FieldLengthDelegate(records(), view, [this](const QModelIndex& index) { editorOpened(index); }));
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  tabEsceDallaGriglia(*view);
  // Esc drops what is typed in the cell, a refused text included.
  connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::RevertModelCache) scartaRifiutati();
          });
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

void RecordSetModel::rowsChanged() {
  // The record set has changed already when it tells. A cell being typed
  // keeps its editor on its own row, wherever the rows read again put it; a
  // reset would drop the editor and what is typed in it.
  if (editedCell().isValid()) {
    followRows();
  } else {
    beginResetModel();
    keys_ = rowKeys();
    endResetModel();
    // Their rows gone, or rows of another storey or job.
    std::erase_if(refused_, [this](const Refused& r) { return !cellaDi(r).isValid(); });
  }
  applyColumns();
}

QModelIndex RecordSetModel::editedCell() const {
  if (!view_) return {};
  const QModelIndex current = view_->currentIndex();
  return view_->indexWidget(current) != nullptr ? current : QModelIndex();
}

QModelIndex RecordSetModel::typedCell() const { return handedOver_ ? QModelIndex() : editedCell(); }

void RecordSetModel::showValues() {
  if (rowCount() == 0 || columnCount() == 0) return;
  const int lastRow = rowCount() - 1;
  const int lastColumn = columnCount() - 1;
  const QModelIndex typed = typedCell();
  if (!typed.isValid()) {
    emit dataChanged(index(0, 0), index(lastRow, lastColumn));
    return;
  }
  // Every cell but the one being typed: the view would put the value read
  // into its editor over what the user typed there.
  const int r = typed.row();
  const int c = typed.column();
  if (r > 0) emit dataChanged(index(0, 0), index(r - 1, lastColumn));
  if (c > 0) emit dataChanged(index(r, 0), index(r, c - 1));
  if (c < lastColumn) emit dataChanged(index(r, c + 1), index(r, lastColumn));
  if (r < lastRow) emit dataChanged(index(r + 1, 0), index(lastRow, lastColumn));
}

std::vector<std::int64_t> RecordSetModel::rowKeys() const {
  std::vector<std::int64_t> keys(static_cast<std::size_t>(rowCount()));
  for (int r = 0; r < rowCount(); ++r) keys[std::size_t(r)] = records().keyAt(r);
  return keys;
}

void RecordSetModel::followRows() {
  emit layoutAboutToBeChanged();
  std::map<std::int64_t, int> now;
  for (int r = 0; r < rowCount(); ++r) now.emplace(records().keyAt(r), r);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& cell : before) {
    // A row gone takes its cells, and an editor on them, along.
    const auto row = cell.row() < int(keys_.size()) ? now.find(keys_[std::size_t(cell.row())]) : now.end();
    after.append(row != now.end() ? index(row->second, cell.column()) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  keys_ = rowKeys();
  emit layoutChanged();
}

void RecordSetModel::setColumnCaption(int column, const QString& caption) {
  columns_[column].caption = caption;
  columns_[column].fitted = -1;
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
  Column& settings = columns_[column];
  settings.hidden = hidden;
  if (!view_ || column >= columnCount()) return;
  seguiLayoutIntestazioni();
  applyColumn(column, settings);
  mostraCellaCorrente();
}

void RecordSetModel::setColumnWidth(int column, int width) {
  Column& settings = columns_[column];
  if (settings.width != width) settings.fitted = -1;
  settings.width = width;
  if (!view_ || column >= columnCount()) return;
  seguiLayoutIntestazioni();
  applyColumn(column, settings);
}

void RecordSetModel::seguiLayoutIntestazioni() {
  const QHeaderView& header = *view_->horizontalHeader();
  if (header.font() == fontIntestazioni_ && header.height() == altezzaIntestazioni_) return;
  fontIntestazioni_ = header.font();
  altezzaIntestazioni_ = header.height();
  for (auto& [column, settings] : columns_) settings.fitted = -1;
}

void RecordSetModel::applyColumn(int column, Column& settings) {
  view_->setColumnHidden(column, settings.hidden);
  if (settings.width < 0) return;
  // Never narrower than its caption.
  if (settings.fitted < 0) {
    const QString caption = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    settings.fitted = larghezzaConIntestazione(*view_->horizontalHeader(), caption, settings.width);
  }
  view_->setColumnWidth(column, settings.fitted);
}

void RecordSetModel::applyColumns() {
  if (!view_) return;
  seguiLayoutIntestazioni();
  for (auto& [column, settings] : columns_) {
    if (column < columnCount()) applyColumn(column, settings);
  }
  mostraCellaCorrente();
}

void RecordSetModel::mostraCellaCorrente() {
  // A current cell whose column was hidden goes to one that shows.
  const QModelIndex current = view_->currentIndex();
  if (current.isValid() && view_->isColumnHidden(current.column())) {
    view_->setCurrentIndex(index(current.row(), shownColumn(current.column())));
  }
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : records().rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(records().tableDef().fields.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (const int r = rifiutoIn(index); r >= 0) {
    // Marked, its refusal at hand: a click elsewhere no longer tells it.
    const Refused& rifiuto = refused_[std::size_t(r)];
    if (role == Qt::ForegroundRole) return QBrush(Qt::red);
    if (role == Qt::ToolTipRole) return bindings_.testoRifiuto(rifiuto.why);
    if (role == Qt::EditRole) return rifiuto.text;
    if (role == Qt::DisplayRole) return testoMostrabile(rifiuto.text);
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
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
  if (!index.isValid() || isRowKey(index.column())) return f;
  auto it = columns_.find(index.column());
  if (it == columns_.end() || (!it->second.locked && !it->second.hidden)) f |= Qt::ItemIsEditable;
  return f;
}

bool RecordSetModel::isRowKey(int column) const {
  const auto& fields = records().tableDef().fields;
  if (column < 0 || column >= int(fields.size())) return false;
  const std::string& name = fields[std::size_t(column)].name;
  return db::equalsIgnoringCase(name, "ID") || db::equalsIgnoringCase(name, "NumCantiere");
}

void RecordSetModel::editorOpened(const QModelIndex& index) {
  handedOver_ = false;
  // The user opens the refused cell again: what they hand over then is told.
  if (const int r = rifiutoIn(index); r >= 0 && !reopening_) refused_[std::size_t(r)].told = false;
  open_ = OpenCell{records().keyAt(index.row()), index.column(), records().valueAt(index.row(), index.column()),
                   records().textAt(index.row(), index.column())};
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  handedOver_ = true;
  std::string text = value.toString().toStdString();
  // What this cell held refused, if anything: a text typed in another cell
  // leaves a refused one where it stands, marked.
  std::optional<Refused> before;
  if (const int r = rifiutoIn(index); r >= 0) {
    before = refused_[std::size_t(r)];
    refused_.erase(refused_.begin() + r);
  }
  // From the cell's own editor: typed over what the cell showed as it
  // opened, whatever the rows read again since hold.
  const bool fromEditor = view_ && view_->indexWidget(index) != nullptr && open_ &&
                          open_->key == records().keyAt(index.row()) && open_->column == index.column();
  // Left as the cell showed it, or as the row holds it now: nothing to write.
  const std::string asShown = fromEditor ? open_->text : records().textAt(index.row(), index.column());
  const auto unchanged = [&] { return text == asShown || text == records().textAt(index.row(), index.column()); };
  if (unchanged()) return true;
  // Read where it is typed: a refused text stays in its cell, the editor open
  // on it again, and a number shows at once as it will be stored.
  const db::Result<db::Value> read = records().typedValue(index.column(), text);
  if (!read.isOk()) {
    // Its row stays the current one: the text is put right there.
    if (records().absolutePosition() != index.row()) records().setAbsolutePosition(index.row());
    records().scartaSospesi(index.column());  // typed over: what the cell held before is no edit now
    refused_.push_back(
        Refused{records().keyAt(index.row()), index.column(), value.toString(), read.status, true});
    // The same text handed over again untouched (the cell left once more): told already, it
    // stays marked in its cell, its editor closing, rather than told at every click elsewhere.
    const bool toldAlready = before && before->told && before->text == refused_.back().text;
    if (toldAlready) {
      RifiutiDetti::annota(bindings_.testoRifiuto(read.status));
    } else {
      bindings_.report(read.status);
      if (view_) QMetaObject::invokeMethod(this, &RecordSetModel::reopenRefused, Qt::QueuedConnection);
    }
    emit dataChanged(index, index);
    return false;
  }
  if (records().tableDef().fields[std::size_t(index.column())].type != db::FieldType::Text) {
    text = db::boxText(read.value);
  }
  if (unchanged()) return true;
  if (records().absolutePosition() != index.row() && !records().setAbsolutePosition(index.row())) return false;
  if (fromEditor) {
    records().setPending(index.column(), text, open_->base);
  } else {
    records().setPending(index.column(), text);
  }
  emit dataChanged(index, index);
  return true;
}

void RecordSetModel::scartaRifiutati() {
  std::vector<QModelIndex> celle;
  for (const Refused& r : refused_) celle.push_back(cellaDi(r));
  refused_.clear();
  for (const QModelIndex& cell : celle) {
    if (cell.isValid()) emit dataChanged(cell, cell);
  }
}

bool RecordSetModel::memorizzaCella() {
  // A save tells each refusal again, as the user's opening of its cell does.
  for (Refused& r : refused_) r.told = false;
  const QModelIndex edited = editedCell();
  bool handed = true;  // a refusal there is told as it is handed over
  if (auto* editor = edited.isValid() ? qobject_cast<QLineEdit*>(view_->indexWidget(edited)) : nullptr) {
    handed = setData(edited, editor->text(), Qt::EditRole);
  }
  if (refused_.empty()) return handed;
  bool reopen = false;
  for (Refused& r : refused_) {
    if (r.told) continue;
    r.told = true;
    bindings_.report(r.why);
    reopen = true;
  }
  if (view_ && reopen) QMetaObject::invokeMethod(this, &RecordSetModel::reopenRefused, Qt::QueuedConnection);
  return false;
}

QModelIndex RecordSetModel::cellaRifiutata() const {
  return refused_.empty() ? QModelIndex() : cellaDi(refused_.back());
}

QModelIndex RecordSetModel::cellaDi(const Refused& rifiuto) const {
  const auto row = std::find(keys_.begin(), keys_.end(), rifiuto.key);
  return row != keys_.end() ? index(int(row - keys_.begin()), rifiuto.column) : QModelIndex();
}

int RecordSetModel::rifiutoIn(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= int(keys_.size())) return -1;
  const std::int64_t key = keys_[std::size_t(index.row())];
  for (std::size_t r = 0; r < refused_.size(); ++r) {
    if (refused_[r].key == key && refused_[r].column == index.column()) return int(r);
  }
  return -1;
}

void RecordSetModel::reopenRefused() {
  const QModelIndex cell = cellaRifiutata();
  if (!view_ || !cell.isValid()) return;
  if (editedCell() == cell) {
    view_->indexWidget(cell)->setFocus();  // still open on it: the user goes on there
    return;
  }
  view_->setCurrentIndex(cell);
  if (records().absolutePosition() != cell.row()) return;
  const bool reopening = std::exchange(reopening_, true);
  view_->edit(cell);
  reopening_ = reopening;
}

void RecordSetModel::cursorMoved() {
  // Values are re-read on every move and a refused edit shows the stored value again.
  showValues();
  const int row = records().absolutePosition();
  if (!view_ || row < 0 || syncing_ || view_->currentIndex().row() == row) return;
  // The rows read again leave the view without a current cell: its column is the one it stood in.
  mostraRigaCursore(shownColumn(view_->currentIndex().isValid() ? view_->currentIndex().column() : column_));
}

void RecordSetModel::mostraRigaCursore(int column) {
  const bool syncing = std::exchange(syncing_, true);
  view_->setCurrentIndex(index(records().absolutePosition(), column));
  syncing_ = syncing;
  QMetaObject::invokeMethod(this, &RecordSetModel::selezionaCellaCorrente, Qt::QueuedConnection);
}

void RecordSetModel::selezionaCellaCorrente() {
  if (!view_ || editedCell().isValid()) return;
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid() || current.row() != records().absolutePosition()) return;
  if (view_->selectionModel()->isSelected(current)) return;
  const bool syncing = std::exchange(syncing_, true);
  view_->setCurrentIndex(current);  // current already: selected as the view selects its current cell
  syncing_ = syncing;
}

int RecordSetModel::shownColumn(int column) const {
  const int shown = nearestShownColumn(*view_, column, 0, columnCount());
  return shown >= 0 ? shown : column;
}

void RecordSetModel::viewMoved(const QModelIndex& current) {
  if (current.isValid()) column_ = current.column();
  if (syncing_ || !current.isValid() || current.row() == records().absolutePosition()) return;
  syncing_ = true;
  if (records().hasCurrent() && !puoLasciareRiga()) {
    mostraRigaCursore(current.column());
    syncing_ = false;
    return;
  }
  records().setAbsolutePosition(current.row());
  syncing_ = false;
  // A row deleted elsewhere drops out on the move: the cursor stands elsewhere.
  if (records().absolutePosition() != view_->currentIndex().row()) cursorMoved();
}

bool RecordSetModel::puoLasciareRiga() { return !records().hasPending() || bindings_.memorizzaSospesi(); }

// ---- keys ----

bool RecordSetModel::eventFilter(QObject* watched, QEvent* event) {
  if (!view_ || editedCell().isValid()) return false;  // an open editor takes its own keys and clicks
  if (watched == view_ && event->type() == QEvent::KeyPress) return keyOnCell(*static_cast<QKeyEvent*>(event));
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // A double click opens the cell as F2 does: its text to be added to, not replaced.
    const QModelIndex cell = editableCell();
    if (!cell.isValid() || view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != cell) return false;
    openWith(data(cell, Qt::EditRole).toString());
    return true;
  }
  return false;
}

QModelIndex RecordSetModel::editableCell() const {
  const QModelIndex current = view_->currentIndex();
  const bool editable = current.isValid() && (flags(current) & Qt::ItemIsEditable) &&
                        view_->editTriggers() != QAbstractItemView::NoEditTriggers;
  return editable ? current : QModelIndex();
}

void RecordSetModel::openWith(const QString& text) {
  const QModelIndex cell = editableCell();
  if (!cell.isValid()) return;
  view_->edit(cell);
  if (auto* line = qobject_cast<QLineEdit*>(view_->indexWidget(cell))) {
    line->setText(text);
    line->setCursorPosition(int(line->text().size()));
  }
}

bool RecordSetModel::keyOnCell(const QKeyEvent& key) {
  const QModelIndex current = view_->currentIndex();
  if (key.matches(QKeySequence::Copy)) {
    if (current.isValid()) QGuiApplication::clipboard()->setText(data(current, Qt::EditRole).toString());
    return true;
  }
  if (key.matches(QKeySequence::Paste)) {
    const std::optional<QString> copiato = primaCellaCopiata();
    if (const QModelIndex cell = editableCell(); cell.isValid() && copiato) setData(cell, *copiato, Qt::EditRole);
    return true;
  }
  switch (key.key()) {
    case Qt::Key_Escape:
      return true;
    case Qt::Key_F2:
      if (const QModelIndex cell = editableCell(); cell.isValid()) openWith(data(cell, Qt::EditRole).toString());
      return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      openWith(QString());
      return true;
    default:
      break;
  }
  const bool modified = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString text = key.text();
  if (modified || text.isEmpty() || text.at(0) < QLatin1Char(' ')) return false;  // moves and commands
  if (editableCell().isValid()) {
    openWith(text);
    return true;
  }
  // A list where nothing is typed finds the row the key starts (a storey by
  // its number); in a grid where values are typed, a key on a cell that
  // takes none would move the row the user is typing on.
  return takesTyping();
}

bool RecordSetModel::takesTyping() const {
  if (view_->editTriggers() == QAbstractItemView::NoEditTriggers || rowCount() == 0) return false;
  for (int c = 0; c < columnCount(); ++c) {
    if (!view_->isColumnHidden(c) && (flags(index(0, c)) & Qt::ItemIsEditable)) return true;
  }
  return false;
}

}  // namespace ui
