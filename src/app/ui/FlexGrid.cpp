/*
 * Gives the engine's text tables a spreadsheet-like grid: FlexCells stores each cell's text in one
 * row-major array, with sparse background colours and refused marks keyed by cell, while FlexGrid
 * shows it through QTableView. FlexGrid keeps its own current cell (row_, col_) and selection end
 * (rowSel_, colSel_), and showCurrent copies them into the view's selection model after every
 * change. setRows, setCols, setFixedCols and setColWidthTwips all end by calling
 * keepCurrentWithin, so the current cell stays a data cell. Column widths live in widths_ and
 * reach the view only through applyWidth. Keys and mouse presses either move the current cell or
 * are passed on as signals.
 */
#include "app/ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QStyledItemDelegate>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "app/ui/WindowUtils.h"

namespace ui {

// The flat text array behind a FlexGrid.
class FlexCells : public QAbstractTableModel {
 public:
  // The grid makes this model its Qt child, so the grid always outlives it; isFixedCell and
  // palette are read from the grid at paint time.
  explicit FlexCells(const FlexGrid& grid) : grid_(grid) {}

  // A flat table: only the invisible root has rows. rows_ starts at 1, so the header row always
  // exists.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int r = index.row();
    const int c = index.column();
    const bool fixed = grid_.isFixedCell(r, c);
    switch (role) {
      case Qt::DisplayRole:
        // Row-major offset: with 4 columns, cell (2,1) is element 9. The qsizetype cast keeps
        // large products out of int.
        return text_[qsizetype(r) * cols_ + c];
      case Qt::BackgroundRole:
        if (fixed) return grid_.palette().color(QPalette::Button);
        if (auto it = back_.constFind(key(r, c)); it != back_.constEnd()) return *it;
        return {};
      case Qt::ForegroundRole:
        if (fixed) return grid_.palette().color(QPalette::ButtonText);
        if (refused_.contains(key(r, c))) return QColor(Qt::red);
        return {};
      default:
        return {};
    }
  }

  // Row 0 is the header.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Headings are row 0's texts; contains guards against a section beyond the table.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && contains(0, section)) return text(0, section);
    return {};
  }
  // Lets the header view repaint a heading after its row-0 text changes.
  void headingChanged(int c) { emit headerDataChanged(Qt::Horizontal, c, c); }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Only data cells are selectable, so a selection never covers the header row, a fixed column
    // or a hidden column.
    return grid_.isDataCell(index.row(), index.column()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                         : Qt::ItemIsEnabled;
  }

  bool contains(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
  const QString& text(int r, int c) const { return text_[qsizetype(r) * cols_ + c]; }
  void setText(int r, int c, const QString& s) {
    QString& text = text_[qsizetype(r) * cols_ + c];
    // Only a real change of text clears the red mark; writing the same text again keeps it. The
    // isEmpty test skips the hash lookup when nothing is marked.
    if (!refused_.isEmpty() && text != s) refused_.remove(key(r, c));
    text = s;
  }

  bool isRefused(int r, int c) const { return refused_.contains(key(r, c)); }
  void markRefused(int r, int c) {
    refused_.insert(key(r, c));
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i, {Qt::ForegroundRole});
  }

  // An unset cell gives an invalid QColor, which cellBackground reads as "use the grid's colour".
  QColor background(int r, int c) const { return back_.value(key(r, c)); }
  void setBackground(int r, int c, const QColor& color) {
    back_.insert(key(r, c), color);
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i, {Qt::BackgroundRole});
  }

  // Because each row keeps cols_ entries, adding or removing rows only extends or trims the
  // array's tail. The begin/end calls bracket the change for attached views.
  void resizeRows(int n) {
    if (n > rows_) {
      beginInsertRows({}, rows_, n - 1);
      text_.resize(qsizetype(n) * cols_);
      rows_ = n;
      endInsertRows();
    } else if (n < rows_) {
      beginRemoveRows({}, n, rows_ - 1);
      text_.resize(qsizetype(n) * cols_);
      // Colours and marks of removed rows go too, so a later regrowth starts clean.
      dropBackgrounds(n, cols_);
      rows_ = n;
      endRemoveRows();
    }
  }

  // Changing the column count changes the row stride, so every kept text moves to a new offset.
  // Example: 2 columns become 3, and cell (1,1) moves from element 3 to element 4.
  void resizeCols(int n) {
    if (n == cols_) return;
    if (n > cols_) {
      beginInsertColumns({}, cols_, n - 1);
    } else {
      beginRemoveColumns({}, n, cols_ - 1);
    }
    // Builds the new array, then swaps it in; kept texts are moved, not copied.
    QVector<QString> moved(qsizetype(rows_) * n);
    const int kept = std::min(n, cols_);
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < kept; ++c) moved[qsizetype(r) * n + c] = std::move(text_[qsizetype(r) * cols_ + c]);
    }
    text_.swap(moved);
    // Taken before cols_ changes, because it decides which end call pairs with the earlier begin
    // call.
    const bool growing = n > cols_;
    dropBackgrounds(rows_, n);
    cols_ = n;
    if (growing) {
      endInsertColumns();
    } else {
      endRemoveColumns();
    }
  }

 private:
  // Packs the row into the high 32 bits and the column into the low 32, so (2,5) becomes 2<<32 |
  // 5; distinct for any non-negative pair.
  static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
  static bool within(quint64 k, int rows, int cols) { return int(k >> 32) < rows && int(k & 0xFFFFFFFFu) < cols; }
  void dropBackgrounds(int rows, int cols) {
    // erase returns the next iterator, so entries are dropped while iterating.
    for (auto it = back_.begin(); it != back_.end();) it = within(it.key(), rows, cols) ? std::next(it) : back_.erase(it);
    for (auto it = refused_.begin(); it != refused_.end();) {
      it = within(*it, rows, cols) ? std::next(it) : refused_.erase(it);
    }
  }

  const FlexGrid& grid_;
  int rows_ = 1;
  int cols_ = 1;
  // One empty text, matching the starting 1×1 size.
  QVector<QString> text_{QString()};
  QHash<quint64, QColor> back_;
  QSet<quint64> refused_;  // cells whose text their check refused, painted red
};

namespace {

// The current cell keeps its own background: the focus shows as a dotted
// frame only, not as the style's tinted focus panel.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Paints a copy with the focus flag cleared, so the style draws the cell's own background; the
    // dotted frame is then added on top.
    QStyleOptionViewItem plain(option);
    const bool focus = plain.state & QStyle::State_HasFocus;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!focus) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
    // The rect is shrunk by one pixel on the right and bottom so the frame stays inside the cell.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};

}  // namespace

// cells_ is allocated with new and parented to the grid at 247, so Qt deletes it with the grid and
// the defaulted destructor needs no delete.
FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), cells_(new FlexCells(*this)) {
  cells_->setParent(this);
  setModel(cells_);
  setItemDelegate(new CellDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height of the font plus 4 px; keyPressEvent computes its page size from this same
  // value.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // Row 0 shows as the header, which stays above the rows as they scroll; a
  // heading may be widened, never clicked into a selection.
  setRowHidden(0, true);
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setDefaultSectionSize(64);
  header->setMinimumSectionSize(1);
  // The view itself opens no editor; edits only start from the signals.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  tabEsceDallaGriglia(*this);
  setWordWrap(false);
  // Disabling input methods keeps text arriving as key events, which keyPressEvent reports.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Per-column vectors sized to the model's single starting column; setCols resizes them together
  // with the model.
  widths_.assign(1, -1);
  locked_.assign(1, false);
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::rows() const { return cells_->rowCount(); }
int FlexGrid::cols() const { return cells_->columnCount(); }

bool FlexGrid::isDataCell(int row, int col) const {
  return row >= fixedRows() && col >= fixedCols_ && cells_->contains(row, col) && !isColumnHidden(col);
}

bool FlexGrid::isEditable(int row, int col) const { return isDataCell(row, col) && !isColLocked(col); }

void FlexGrid::setColLocked(int col, bool locked) {
  // A column out of range is ignored.
  if (col >= 0 && col < cols()) locked_[std::size_t(col)] = locked;
}

bool FlexGrid::isColLocked(int col) const { return col >= 0 && col < cols() && locked_[std::size_t(col)]; }

int FlexGrid::nextShownCol(int from, int step) const {
  // Example: with 5 columns and column 3 hidden, from 2 with step 1 gives 4. Stopping at
  // fixedCols_ keeps keys out of the fixed column.
  for (int c = from + step; c >= fixedCols_ && c < cols(); c += step) {
    if (!isColumnHidden(c)) return c;
  }
  return from;
}

int FlexGrid::nearestShownCol(int col, int cols) const { return nearestShownColumn(*this, col, fixedCols_, cols); }

void FlexGrid::setRows(int n) {
  // At least the header row.
  n = std::max(n, fixedRows());
  if (n == rows()) return;
  // When shrinking, the current cell moves before the rows go, so leaveCell names a cell that
  // still exists. When growing, the rows must exist before one can become current.
  if (n < rows()) {
    keepCurrentWithin(n, cols());  // leaves the cell while it still exists
    cells_->resizeRows(n);
  } else {
    cells_->resizeRows(n);
    keepCurrentWithin(n, cols());
  }
  showCurrent();
}

void FlexGrid::setCols(int n) {
  n = std::max(n, 1);
  if (n == cols()) return;
  const bool shrinking = n < cols();
  if (shrinking) keepCurrentWithin(rows(), n);  // leaves the cell while it still exists
  cells_->resizeCols(n);
  // New columns start at -1 (default width) and unlocked.
  widths_.resize(std::size_t(n), -1);
  locked_.resize(std::size_t(n), false);
  applyWidths();
  // When growing, this runs after applyWidths, because a new column's hidden state is only known
  // once its width is applied.
  if (!shrinking) keepCurrentWithin(rows(), n);
  showCurrent();
}

void FlexGrid::setFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, 1);
  // Clears the current cell without leaveCell; keepCurrentWithin then chooses the first data cell
  // and emits enterCell.
  row_ = col_ = rowSel_ = colSel_ = 0;
  keepCurrentWithin(rows(), cols());
  showCurrent();
  viewport()->update();
}

QString FlexGrid::text(int row, int col) const { return cells_->contains(row, col) ? cells_->text(row, col) : QString(); }

void FlexGrid::setText(int row, int col, const QString& text) {
  if (!cells_->contains(row, col)) return;
  cells_->setText(row, col, text);
  if (row == 0) {
    cells_->headingChanged(col);
    // A changed heading may need a wider column, since a column is never narrower than its
    // heading.
    applyWidth(col);
  } else {
    // Data cells send no dataChanged; repeated viewport updates merge into one repaint.
    viewport()->update();  // one repaint for a whole fill
  }
}

void FlexGrid::addItem(const QString& tabSeparated) {
  const int r = rows();
  setRows(r + 1);
  const QStringList texts = tabSeparated.split(QLatin1Char('\t'));
  // Writes straight to the model, with no per-cell update. Example: "a\tb\tc" on 2 columns stores
  // a and b.
  for (int c = 0; c < std::min(int(texts.size()), cols()); ++c) cells_->setText(r, c, texts[c]);
  viewport()->update();
}

void FlexGrid::setCurrentCell(int row, int col) {
  if (!isDataCell(row, col)) return;
  // Re-selecting the current cell only collapses the selection; no leaveCell or enterCell is
  // emitted.
  if (row == row_ && col == col_) {
    setSelectionEnd(row, col);
    return;
  }
  moveCurrent(row, col);
}

void FlexGrid::setSelectionEnd(int row, int col) {
  // The selection needs a current cell as its anchor.
  if (!isDataCell(row, col) || !hasCurrentCell()) return;
  rowSel_ = row;
  colSel_ = col;
  showCurrent();
}

void FlexGrid::moveCurrent(int row, int col) {
  // leaveCell fires before row_ and col_ change, so handlers still see the old cell.
  // moveCurrent(0,0) leaves no current cell and emits only leaveCell.
  if (hasCurrentCell()) emit leaveCell(row_, col_);
  row_ = rowSel_ = row;
  col_ = colSel_ = col;
  showCurrent();
  if (hasCurrentCell()) emit enterCell(row_, col_);
}

void FlexGrid::keepCurrentWithin(int rows, int cols) {
  // The target column is the shown column nearest the current one (or the first data column)
  // inside the new bound; it is -1 when no data column shows.
  const int shownCol = cols > fixedCols_ ? nearestShownCol(hasCurrentCell() ? col_ : fixedCols_, cols) : -1;
  const bool anyDataCell = rows > fixedRows() && shownCol >= 0;
  const auto fits = [&](int r, int c) {
    return r >= fixedRows() && r < rows && c >= fixedCols_ && c < cols && !isColumnHidden(c);
  };
  if (hasCurrentCell()) {
    if (!fits(row_, col_)) {
      if (anyDataCell) {
        // Example: 10 rows cut to 5 with the current cell at (8,2) moves it to (4, the shown
        // column nearest 2).
        moveCurrent(std::min(row_, rows - 1), shownCol);
      } else {
        // No data cell is left: (0,0) stands for no current cell.
        moveCurrent(0, 0);
      }
    }
  } else if (anyDataCell) {
    // The table has just gained a data cell and nothing was current: the first data row becomes
    // current.
    moveCurrent(fixedRows(), shownCol);
  }
  if (!fits(rowSel_, colSel_)) {
    // A selection end that fell outside the table collapses onto the current cell.
    rowSel_ = row_;
    colSel_ = col_;
  }
}

void FlexGrid::showCurrent() {
  QItemSelectionModel* selection = selectionModel();
  if (!hasCurrentCell()) {
    selection->clear();
    return;
  }
  // NoUpdate moves the current index without touching the selection. The range below is built from
  // min/max corners, so it works whichever way the selection was dragged.
  selection->setCurrentIndex(cells_->index(row_, col_), QItemSelectionModel::NoUpdate);
  if (rowSel_ == row_ && colSel_ == col_) {
    selection->clearSelection();
  } else {
    selection->select(QItemSelection(cells_->index(std::min(row_, rowSel_), std::min(col_, colSel_)),
                                     cells_->index(std::max(row_, rowSel_), std::max(col_, colSel_))),
                      QItemSelectionModel::ClearAndSelect);
  }
}

QRect FlexGrid::cellRect() const {
  return hasCurrentCell() ? visualRect(cells_->index(row_, col_)) : QRect();
}

void FlexGrid::setColWidthTwips(int col, int twips) {
  if (col < 0 || col >= cols()) return;
  // A negative result is clamped to 0, which hides the column.
  widths_[std::size_t(col)] = std::max(0, twipsToPx(twips));
  applyWidth(col);
  // A hidden current cell hands the current cell on.
  keepCurrentWithin(rows(), cols());
  showCurrent();
}

void FlexGrid::setRowHeightTwips(int row, int twips) {
  // Rows are at least 1 px tall.
  const int px = std::max(1, twipsToPx(twips));
  if (row == 0) {
    // A header taller than a line wraps its headings.
    QHeaderView* header = horizontalHeader();
    header->setFixedHeight(px);
    // Example: with a line spacing of 16, a header 32 px or taller wraps its headings.
    const bool wrap = px >= 2 * header->fontMetrics().lineSpacing();
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (wrap) alignment |= Qt::Alignment(Qt::TextWordWrap);
    header->setDefaultAlignment(alignment);
    // Every width is reapplied, because how wide a heading needs to be depends on whether it
    // wraps.
    applyWidths();
  } else if (row > 0 && row < rows()) {
    setRowHeight(row, px);
  }
}

int FlexGrid::margineCella() const {
  // The item delegate's own margins around a text, and the grid line.
  return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
}

int FlexGrid::larghezzaTesto(const QString& testo) const {
  auto misurata = larghezze_.constFind(testo);
  if (misurata != larghezze_.cend()) return *misurata;
  // The metrics are built lazily from the current font; changeEvent drops them when the font
  // changes.
  if (!metrica_) metrica_.emplace(font());
  // A grid's texts repeat ("0", "30", "0,00"): each distinct one measured once, within a bound.
  if (larghezze_.size() > 100000) larghezze_.clear();
  return *larghezze_.insert(testo, int(std::ceil(metrica_->horizontalAdvance(testo))));
}

void FlexGrid::changeEvent(QEvent* event) {
  // Another font: every text measured again.
  if (event->type() == QEvent::FontChange) {
    metrica_.reset();
    larghezze_.clear();
  }
  QTableView::changeEvent(event);
}

int FlexGrid::larghezzaTestiColonna(int col) const {
  const int margin = margineCella();
  // Starts from the heading's size hint, so the result is never narrower than the header.
  int widest = horizontalHeader()->sectionSizeHint(col);
  for (int r = fixedRows(); r < rows(); ++r) widest = std::max(widest, larghezzaTesto(text(r, col)) + margin);
  return widest;
}

void FlexGrid::autoSize(int col) {
  if (col < 0 || col >= cols() || isColumnHidden(col)) return;
  const int widest = larghezzaTestiColonna(col);
  // autoSize only widens; adattaAiTesti below also narrows.
  if (widest <= columnWidth(col)) return;
  widths_[std::size_t(col)] = widest;
  applyWidth(col);
}

void FlexGrid::adattaAiTesti(int col) {
  if (col < 0 || col >= cols() || isColumnHidden(col)) return;
  widths_[std::size_t(col)] = larghezzaTestiColonna(col);
  applyWidth(col);
}

void FlexGrid::applyWidth(int col) {
  const int width = widths_[std::size_t(col)];
  // Width 0 hides the column and stops here; any other value shows it again.
  setColumnHidden(col, width == 0);
  if (width == 0) return;
  // Never narrower than its heading, whatever width it was given; one left at
  // the default (or as the user widened it) only grows.
  const int whole = larghezzaConIntestazione(*horizontalHeader(), text(0, col), std::max(width, 1));
  // An explicit width is always applied; a default one only when it grows the column, which keeps
  // a width the user dragged wider.
  if (width > 0 || whole > columnWidth(col)) setColumnWidth(col, whole);
}

void FlexGrid::applyWidths() {
  for (int c = 0; c < cols(); ++c) applyWidth(c);
}

bool FlexGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex cell = indexAt(help->pos());
  // Only the visible part of the cell counts, so a cell cut by the viewport's edge also gets the
  // tooltip.
  const QRect inVista = visualRect(cell) & viewport()->rect();
  const int margin = margineCella();
  const QString testo = cell.isValid() ? text(cell.row(), cell.column()) : QString();
  // A text that fits hides any earlier tip. Returning true consumes every tooltip event.
  if (!testo.isEmpty() && larghezzaTesto(testo) + margin > inVista.width()) {
    QToolTip::showText(help->globalPos(), testo, viewport(), inVista);
  } else {
    QToolTip::hideText();
  }
  return true;
}

void FlexGrid::setCellBackground(int row, int col, const QColor& color) {
  if (cells_->contains(row, col)) cells_->setBackground(row, col, color);
}

void FlexGrid::markRefused(int row, int col) {
  if (cells_->contains(row, col)) cells_->markRefused(row, col);
}

bool FlexGrid::isMarkedRefused(int row, int col) const {
  return cells_->contains(row, col) && cells_->isRefused(row, col);
}

QColor FlexGrid::cellBackground(int row, int col) const {
  // Matches what data() paints: the button colour for fixed cells and outside the table, otherwise
  // the cell's own colour, falling back to the grid's Base colour.
  if (!cells_->contains(row, col) || isFixedCell(row, col)) return palette().color(QPalette::Button);
  const QColor own = cells_->background(row, col);
  return own.isValid() ? own : backColor();
}

QColor FlexGrid::backColor() const { return palette().color(QPalette::Base); }

// ---- events ----

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  // Every key is accepted by default; only the unhandled character case below ignores it, so it
  // can reach the parent widgets.
  event->accept();
  if (event->matches(QKeySequence::Copy)) {
    // Copies only the current cell's text, never the whole selection.
    if (hasCurrentCell()) QGuiApplication::clipboard()->setText(text(row_, col_));
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    emit pasteKeyPressed();
    return;
  }
  // Every move stays in the columns that show: no key reaches a hidden one.
  int r = row_;
  int c = col_;
  // Rows that fit in the viewport, minus one, but at least one. Example: a 200 px viewport with 20
  // px rows gives 9.
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    // Left and right skip hidden columns. Up and down need no skipping because only row 0 is
    // hidden, and the clamp below keeps moves off it.
    case Qt::Key_Left: c = nextShownCol(c, -1); break;
    case Qt::Key_Right: c = nextShownCol(c, 1); break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Home:
      if (control) {
        r = fixedRows();
      } else {
        // Home goes to the first shown column after the fixed ones; Ctrl+Home goes to the first
        // data row.
        c = nextShownCol(fixedCols_ - 1, 1);
      }
      break;
    case Qt::Key_End:
      if (control) {
        r = rows() - 1;
      } else {
        // Starting from cols() and stepping back finds the last shown column.
        c = nextShownCol(cols(), -1);
      }
      break;
    case Qt::Key_F2:
      emit editKeyPressed();
      return;
    case Qt::Key_Delete:
      // Delete is reported as 127 whatever text the event carries.
      emit characterTyped(127);  // whatever text the window system gives it
      return;
    default: {
      // A key held with Ctrl is a command, not a character typed.
      const QString typed = event->text();
      if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        event->ignore();
      } else {
        // Only the first UTF-16 unit of the typed text is reported.
        emit characterTyped(typed.at(0).unicode());
      }
      return;
    }
  }
  // With no data cells there is nowhere to move.
  if (rows() <= fixedRows() || cols() <= fixedCols_) return;
  // With no current cell, any movement key lands on the first data row and the first shown data
  // column.
  if (!hasCurrentCell()) {
    r = fixedRows();
    c = nearestShownCol(fixedCols_, cols());
  }
  // The row is clamped into the data rows; setCurrentCell rejects a column of -1 or one that is
  // hidden.
  setCurrentCell(std::clamp(r, fixedRows(), rows() - 1), c);
}

QModelIndex FlexGrid::dataCellAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  return index.isValid() && isDataCell(index.row(), index.column()) ? index : QModelIndex();
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  // Focus is taken here because the base class's press handler is never called.
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  // Remembered so that the release can tell a click from a drag onto another cell.
  pressed_ = dataCellAt(event->position().toPoint());
  if (!pressed_.isValid()) {
    // A fixed column names its row (the wizard's storey number): a press there chooses the row.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() >= fixedRows() && index.column() < fixedCols_) {
      // A press on the fixed column keeps the current column when there is one.
      const int col = hasCurrentCell() ? col_ : nearestShownCol(fixedCols_, cols());
      if (col >= 0) setCurrentCell(index.row(), col);
    }
    return;
  }
  // Shift extends the selection from the current cell instead of moving it.
  if ((event->modifiers() & Qt::ShiftModifier) && hasCurrentCell()) {
    setSelectionEnd(pressed_.row(), pressed_.column());
  } else {
    setCurrentCell(pressed_.row(), pressed_.column());
  }
  // Only the left button starts a drag selection.
  dragging_ = event->button() == Qt::LeftButton;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QModelIndex over = dataCellAt(event->position().toPoint());
  if (over.isValid()) setSelectionEnd(over.row(), over.column());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  const QModelIndex over = dataCellAt(event->position().toPoint());
  // clicked fires only when the release lands on the same data cell as the press.
  if (over.isValid() && over == pressed_) emit clicked(over);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex over = dataCellAt(event->position().toPoint());
  if (over.isValid()) emit doubleClicked(over);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  // Not the item view's own: it would make a header cell current.
  QAbstractScrollArea::focusInEvent(event);
  // Repaints so the dotted focus frame appears at once.
  viewport()->update();
  emit gotFocus();
}

}  // namespace ui
