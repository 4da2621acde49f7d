#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTableView>
#include <optional>
#include <vector>

namespace ui {

class FlexCells;

// The unbound grid: a table of texts addressed by row and column, one string
// per cell (row × cols() + col in a flat array). Row 0 is the header row: it
// shows above the cells as the column headings and stays there when the rows
// scroll. Row 0 and the fixed columns are never current and never edited. The
// grid never edits a cell itself; a typed character, F2 and Ctrl+V are only
// reported (characterTyped, editKeyPressed, pasteKeyPressed), and an
// EditorCellaGriglia bound to the grid turns them into an edit. Ctrl+C copies
// the current cell's text.
//
// A cell whose text its column, or the grid's edge, cuts shows the whole
// text in its tooltip.
//
// A column made 0 wide is hidden: no key, click or code makes one of its cells
// current, so that nothing typed lands in a cell nobody sees (a row's key,
// say). A locked column shows and can be current, but no edit opens on it.
//
// The current cell is always a data cell, or there is none (row() and col()
// then give 0): when a table gains its first data cell that cell becomes
// current, and a cell removed by setRows/setCols, or hidden, hands the current
// cell to the nearest one left. Every change of the current cell, by the user
// or by code, is told by leaveCell (row() and col() still give the old cell)
// and then enterCell.
class FlexGrid : public QTableView {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  int rows() const;
  // Cuts the table back or extends it with empty rows (never below fixedRows()).
  void setRows(int n);
  int cols() const;
  void setCols(int n);
  int fixedRows() const { return 1; }
  int fixedCols() const { return fixedCols_; }
  void setFixedCols(int n);  // 0 or 1

  // "" outside the table; a text set outside it is dropped. Cheap enough for
  // bulk fills: setRows, then setText cell by cell.
  QString text(int row, int col) const;
  void setText(int row, int col, const QString& text);
  // Appends a row of tab-separated texts (texts beyond cols() are dropped).
  void addItem(const QString& tabSeparated);

  int row() const { return row_; }
  int col() const { return col_; }
  bool hasCurrentCell() const { return row_ >= fixedRows() && col_ >= fixedCols_; }
  // The header row and the fixed columns, painted as headers.
  bool isFixedCell(int row, int col) const { return row < fixedRows() || col < fixedCols_; }
  // A cell that can be current: below the header row, right of the fixed
  // columns, in a column that shows.
  bool isDataCell(int row, int col) const;
  // A data cell of a column not locked: an edit may open on it.
  bool isEditable(int row, int col) const;
  void setColLocked(int col, bool locked);
  bool isColLocked(int col) const;
  // A data cell becomes current and the selection shrinks to it; anything else is ignored.
  void setCurrentCell(int row, int col);
  // The selection runs from the current cell to this end (a data cell).
  int rowSel() const { return rowSel_; }
  int colSel() const { return colSel_; }
  void setSelectionEnd(int row, int col);
  // 0: single cell (the only style the program uses).
  int fillStyle() const { return fillStyle_; }

  // The current cell in viewport pixels; empty without one.
  QRect cellRect() const;
  // A width that comes to 0 pixels hides the column; any column that shows is
  // as wide as its heading needs at least (ui::larghezzaConIntestazione).
  void setColWidthTwips(int col, int twips);
  // Row 0's height is the header's; one of two lines or more wraps the headings.
  void setRowHeightTwips(int row, int twips);
  // The column made wide enough for its widest text, heading included; never narrower.
  void autoSize(int col);
  // The column as wide as its widest text, heading included, narrower too.
  void adattaAiTesti(int col);
  // The cell's own background; backColor() is the grid's.
  void setCellBackground(int row, int col, const QColor& color);
  // Test seam: the background a cell is painted with (a heading's is the
  // button colour), read by the tests alone.
  QColor cellBackground(int row, int col) const;
  QColor backColor() const;
  // A text its cell's check refused, left in the cell: painted red until the cell's text changes.
  void markRefused(int row, int col);
  bool isMarkedRefused(int row, int col) const;

  // Typed characters never search the grid.
  void keyboardSearch(const QString&) override {}

 signals:
  void leaveCell(int row, int col);
  void enterCell(int row, int col);
  void gotFocus();
  // The first character of a key that carries text: Enter 13, Backspace 8, Esc 27, space 32, Delete 127.
  void characterTyped(int code);
  // F2: the current cell to be edited as it is.
  void editKeyPressed();
  // Ctrl+V: the clipboard's text to replace the current cell's.
  void pasteKeyPressed();

 protected:
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void moveCurrent(int row, int col);
  // The first column that shows after `from` going by `step` (1 or -1), or
  // `from` when there is none.
  int nextShownCol(int from, int step) const;
  // The data column that shows nearest `col` among the first `cols`; -1 when none shows.
  int nearestShownCol(int col, int cols) const;
  // Pixels a cell keeps around its text.
  int margineCella() const;
  // A cell's text as wide as the delegate lays it out: its fractional advance
  // rounded up, so that a text given its width is never elided.
  int larghezzaTesto(const QString& testo) const;
  // The width that shows every text of the column whole, heading included.
  int larghezzaTestiColonna(int col) const;
  void applyWidth(int col);
  // After the table's size changed: the current cell and the selection end within it.
  void keepCurrentWithin(int rows, int cols);
  void showCurrent();
  void applyWidths();
  QModelIndex dataCellAt(const QPoint& pos) const;

  FlexCells* cells_;
  std::vector<int> widths_;  // pixels per column; -1 the default, 0 hidden
  // The font's metrics and the widths of the texts measured with it (larghezzaTesto).
  mutable std::optional<QFontMetricsF> metrica_;
  mutable QHash<QString, int> larghezze_;
  std::vector<bool> locked_;
  int fixedCols_ = 0;
  int row_ = 0;
  int col_ = 0;
  int rowSel_ = 0;
  int colSel_ = 0;
  int fillStyle_ = 0;
  bool dragging_ = false;
  QModelIndex pressed_;
};

}  // namespace ui
