#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/ui/Bindings.h"

class QTableView;

namespace ui {

// The bound grid: one column per field of the record set, by position; cells
// show the box text made fit for the screen (testoMostrabile), while an editor
// starts from the text as stored, so that opening a cell rewrites nothing. The
// view's current row and the cursor follow each other both ways; an edited
// cell is read as every typed number is (RecordSet::typedValue): a refused
// text is reported through the Bindings, naming the column's caption, and
// stays in its cell with the editor open on it again; any other becomes the
// field's pending edit, a number shown at once as it will be stored ("12.5"
// -> "12,5"), stored when the cursor leaves the row. No rows are added or
// deleted here. Rows read again while a cell is being typed (a notice of
// another save) leave its editor open on its own row, wherever that row now
// stands, holding what was typed in it.
//
// Only a column that shows and is not locked takes a typed value: a hidden
// column is never edited (a key typed on it would land in a cell nobody
// sees), nor the row's key or its job (ID, NumCantiere), whose typed value
// would move the row.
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

  // Per column (by position): header caption (the field name when none),
  // locked (not editable), hidden (not editable either), width in pixels,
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

 private:
  struct Column {
    QString caption;
    bool locked = false;
    bool hidden = false;
    int width = -1;
    QString mask;
  };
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
  void viewMoved(const QModelIndex& current);

  // The cell whose typed text was refused, shown while its row is current.
  struct Refused {
    QPersistentModelIndex index;
    QString text;
  };

  Bindings& bindings_;
  std::optional<Refused> refused_;
  std::map<int, Column> columns_;
  std::vector<std::int64_t> keys_;  // the key of each row as the view last took them
  bool handedOver_ = false;         // the open editor's text is given to setData: it shows what becomes of it
  QPointer<QTableView> view_;
  int currentListener_;
  int resetListener_;
  bool syncing_ = false;
  bool twoLineHeaders_ = false;
};

}  // namespace ui
