#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace ui {

class FlexGrid;

// The in-cell editor of a FlexGrid: a hidden single-line box inside the
// grid's viewport, laid over the current cell when a character is typed into
// the grid, whose text goes unchanged into that cell when the grid gets the
// focus back or its current cell is left. An edit is open while the box is
// visible. The editor belongs to the grid (a child QObject). A window may
// check the text first: a text its check refuses (the check tells the user)
// stays in the box, the edit open on its cell; one it takes goes into the
// cell as the check gives it back (a number as it will be stored).
class EditorCellaGriglia : public QObject {
  Q_OBJECT

 public:
  // None: the box's Esc, Enter, Up and Down do nothing (the wizard).
  // Navigation: they end the edit and Up/Down move the row (frames window, workbench).
  enum class Keys { None, Navigation };

  EditorCellaGriglia(FlexGrid& grid, const QString& boxName, Keys keys);

  QLineEdit* box() const { return box_; }
  bool isOpen() const { return open_; }
  // The cell the open edit was started on.
  int editRow() const { return row_; }
  int editCol() const { return col_; }

  // Opens the edit on the current data cell (none, or one of a locked
  // column: nothing). A code below 0
  // or above 32 starts a new text of that character, caret after it; 0..32
  // (Enter, Backspace, space, 0 from code) edits the cell's text, caret at its end.
  void apriEditGriglia(int code);
  // A Qt key pressed in the box: Esc drops the edit, Enter commits, Up and
  // Down commit and move the current row by one within the data rows.
  void tastoEditGriglia(int key);
  // An open edit: its text into the cell it was opened on, the box hidden.
  // False, the edit left open, when the check refuses the text.
  bool confermaEditCella();
  // An open edit dropped, its cell as it was (Esc).
  void annullaEdit();
  // Tab (Shift+Tab: `indietro`) in the box: the edit committed, then the
  // focus on to the control after (before) the grid; a refused text keeps
  // the edit open and the focus.
  void esceConTab(bool indietro);

  // The check of a text before it goes into cell (row, col): the text the
  // cell takes, or none to refuse it.
  using Controllo = std::function<std::optional<QString>(int row, int col, const QString& text)>;
  void setControllo(Controllo controllo) { controllo_ = std::move(controllo); }

 signals:
  void textChanged(const QString& text);

 private:
  FlexGrid& grid_;
  QLineEdit* box_;
  Controllo controllo_;
  bool open_ = false;
  bool controllando_ = false;  // the check is running (its box may move the focus)
  bool ritorno_ = false;       // a refused text: the current cell goes back to the edit's
  int row_ = 0;
  int col_ = 0;
};

}  // namespace ui
