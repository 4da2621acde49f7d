#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPointer>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/ui/Bindings.h"

class QKeyEvent;
class QTableView;

namespace ui {

// The bound grid: one column per field of the record set, by position; cells
// show the box text made fit for the screen (testoMostrabile), while an editor
// starts from the text as stored, so that opening a cell rewrites nothing. The
// view's current row and the cursor follow each other both ways; an edited
// cell is read as every typed number is (RecordSet::typedValue): a refused
// text is reported through the Bindings, naming the column's caption, and
// stays in its cell with the editor open on it again; handed over again
// unchanged (the cell left once more) it is not told again: its editor
// closes and the cell keeps the text, marked, until the user opens it again
// or a save tells it (memorizzaCella); any other becomes the
// field's pending edit, a number shown at once as it will be stored ("12.5"
// -> "12,5"), stored when the cursor leaves the row: the user's move to
// another row saves it first, and stays on the row when a value is refused
// or the save fails, what was typed kept there. No rows are added or
// deleted here. Rows read again while a cell is being typed (a notice of
// another save) leave its editor open on its own row, wherever that row now
// stands, holding what was typed in it.
//
// Only a column that shows and is not locked takes a typed value: a hidden
// column is never edited (a key typed on it would land in a cell nobody
// sees), nor the row's key or its job (ID, NumCantiere), whose typed value
// would move the row.
//
// An open cell is typed over the value it showed when its editor opened: a
// save of that field by another window meanwhile is a conflict its own save
// refuses (db::updateRow), whatever the rows read again show in the grid.
//
// The keys act as their names say, on a cell the view lets be edited:
// what is typed replaces its value (F2 opens it to be edited as it is),
// Backspace and Delete clear it, Ctrl+V replaces it with the clipboard's
// first cell; Ctrl+C copies it, as stored; Esc drops an open edit and
// otherwise does nothing; in a grid where values are typed, a key typed on
// a cell that takes none does nothing (a list where nothing is typed finds
// the row the key starts). Up and Down keep the column, also across the rows
// read again after the save of the row left.
// Keep it as a member declared after its Bindings, not as a QObject child of
// the window (children outlive the members they would listen to).
class RecordSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RecordSetModel(Bindings& bindings, QObject* parent = nullptr);
  ~RecordSetModel() override;

  // Shows the model in `view` (not owned) and keeps the two current rows
  // together; the column settings below are applied to it, again after every reset.
  void attach(QTableView* view);
  // A text refused in a cell dropped by the user: its cell shows what the
  // row holds, and its editor is not opened on it again.
  void scartaRifiutati();
  // A save's hand-over of the cell typed: the open editor's text given to
  // the row as the view gives it, and each text refused before told again
  // (RifiutiDetti notes each), the last one's cell opened on it once the event is
  // over. False when a text stays refused.
  bool memorizzaCella();

  // Per column (by position): header caption (the field name when none),
  // locked (not editable), hidden (not editable either), width in pixels
  // (more where the caption needs it, ui::larghezzaConIntestazione),
  // display mask (a number is shown through db::formatMask, "0.00": 0.3 ->
  // "0,30"; NULL stays ""; an empty mask shows the box text).
  void setColumnCaption(int column, const QString& caption);
  void setColumnMask(int column, const QString& mask);
  void setColumnLocked(int column, bool locked);
  void setColumnHidden(int column, bool hidden);
  void setColumnWidth(int column, int width);
  // Applies hidden columns and widths to the attached view.
  void applyColumns();
  // Column headers two lines high, captions wrapped (applied at attach).
  void setTwoLineHeaders(bool twoLines) { twoLineHeaders_ = twoLines; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Before the user's move in the view takes the cursor off its row: what is
  // typed in the row saved (Bindings::memorizzaSospesi). False when a value is
  // refused or the save fails: the cursor stays, what was typed still in it.
  // A grid that writes a typed value its own way stores it here too.
  virtual bool puoLasciareRiga();

 private:
  struct Column {
    QString caption;
    bool locked = false;
    bool hidden = false;
    int width = -1;
    QString mask;
    int fitted = -1;  // the width given to the view: `width`, widened for the caption (-1: not yet fitted)
  };
  // One column's hidden state and width on the attached view, its width
  // fitted to its caption once for each caption, width and header layout.
  void applyColumn(int column, Column& settings);
  // The header's font or height changed since the widths were fitted: they are fitted again.
  void seguiLayoutIntestazioni();
  // A current cell whose column was hidden goes to one that shows.
  void mostraCellaCorrente();
  db::RecordSet& records() const { return bindings_.records(); }
  // The rows read again: the view reset, or, while a cell is being typed,
  // each cell the view holds on to moved to its row's new place (by key).
  void rowsChanged();
  void followRows();
  std::vector<std::int64_t> rowKeys() const;
  // The cell whose editor is open (invalid when none is); typedCell() the
  // same while what is typed there is not yet handed to the record set.
  QModelIndex editedCell() const;
  QModelIndex typedCell() const;
  // Every cell shown again from the record set, except the one being typed.
  void showValues();
  void cursorMoved();
  // The column that shows nearest `column` (itself when none shows).
  int shownColumn(int column) const;
  bool isRowKey(int column) const;
  // The editor opened again on the refused cell, its text as typed.
  void reopenRefused();
  // Where the last refused text stands (invalid when its row is gone).
  QModelIndex cellaRifiutata() const;
  void viewMoved(const QModelIndex& current);
  // The view on the cursor's row in `column`, and, once the event in
  // progress is over, its current cell selected (selezionaCellaCorrente): a click
  // selects its cell after making it current, and would leave a row
  // highlighted where the cursor is not.
  void mostraRigaCursore(int column);
  void selezionaCellaCorrente();
  // A key pressed in the view while no editor is open: true when it is taken here.
  bool keyOnCell(const QKeyEvent& key);
  // The current cell, when the view lets it be edited.
  QModelIndex editableCell() const;
  // Some column that shows takes typed values.
  bool takesTyping() const;
  // The editor opened on the current cell, holding `text`, caret at its end.
  void openWith(const QString& text);
  void editorOpened(const QModelIndex& index);

  // The cell whose typed text was refused, by its row's key: shown as typed
  // and marked until it is typed again or dropped.
  struct Refused {
    std::int64_t key;
    int column;
    QString text;
    db::Status why;
    bool told;  // since the user last opened its cell
  };
  // Where a refused text stands (invalid when its row is gone).
  QModelIndex cellaDi(const Refused& rifiuto) const;
  // The position in refused_ of the refused text standing in `index`, or -1.
  int rifiutoIn(const QModelIndex& index) const;

  // The cell whose editor is open, by its row's key, and what it showed as the editor opened.
  struct OpenCell {
    std::int64_t key;
    int column;
    db::Value base;
    std::string text;
  };

  Bindings& bindings_;
  std::vector<Refused> refused_;  // one a cell, the last refused last
  std::optional<OpenCell> open_;
  int column_ = 0;  // the view's current column, kept while a reset leaves the view without one
  std::map<int, Column> columns_;
  // The header's font and height the columns' widths were fitted to.
  QFont fontIntestazioni_;
  int altezzaIntestazioni_ = -1;
  std::vector<std::int64_t> keys_;  // the key of each row as the view last took them
  bool handedOver_ = false;         // the open editor's text is given to setData: it shows what becomes of it
  bool reopening_ = false;          // the editor opened on a refused text by the model, not by the user
  QPointer<QTableView> view_;
  int currentListener_;
  int resetListener_;
  bool syncing_ = false;
  bool twoLineHeaders_ = false;
};

// A record set shown in a bound grid: its rows, their Bindings, the grid's
// model and the view it is attached to, declared so that each goes before
// what it listens to.
struct BoundGrid {
  BoundGrid(db::Database& db, db::RecordSource source, Dialogs& dialogs)
      : records(db, std::move(source)), bindings(records, dialogs), model(bindings) {}

  void attach(QTableView* grid) {
    view = grid;
    model.attach(grid);
  }

  db::RecordSet records;
  Bindings bindings;
  RecordSetModel model;
  QTableView* view = nullptr;
};

}  // namespace ui
