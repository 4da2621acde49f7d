#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QLineEdit;

namespace ui {

class FlexGrid;

// The in-cell editor of a FlexGrid: a hidden single-line box inside the
// grid's viewport, laid over the current cell when a key is typed into the
// grid, whose text goes unchanged into that cell when the grid gets the focus
// back or its current cell is left. An edit is open while the box is
// visible. The editor belongs to the grid (a child QObject). A window may
// check the text first: a text its check refuses (the check tells the user)
// stays in the box, the edit open on its cell; one it takes goes into the
// cell as the check gives it back (a number as it will be stored).
//
// The keys act as their names say: what is typed replaces the cell's value
// (it is added to it only once the cell is opened for editing: F2, a double
// click, Enter), Backspace and Delete clear it, Ctrl+V replaces it with the
// clipboard's first cell (nothing with no text copied), Ctrl+C (the grid's
// own) copies it; in the box Esc drops the edit, Enter ends it, Up and Down
// end it and move to the row above or below, in the same column. An edit
// open is never opened again over what is typed in it.
class EditorCellaGriglia : public QObject {
  Q_OBJECT

 public:
  EditorCellaGriglia(FlexGrid& grid, const QString& boxName);

  QLineEdit* box() const { return box_; }
  bool isOpen() const { return open_; }
  // The cell the open edit was started on.
  int editRow() const { return row_; }
  int editCol() const { return col_; }

  // Opens the edit on the current data cell (none, or one of a locked
  // column: nothing), for `code`: a printable character (the space too)
  // starts a new text of it, caret after it; 0 (F2, a double click, the
  // program) and Enter (13) open on the cell's own text, caret at its end;
  // Backspace (8) and Delete (127) open on an empty text. Any other control
  // character (Esc, Ctrl+ a letter) opens nothing. With an edit open on the
  // current cell the box stays as it is; on another cell the edit is ended
  // first, and a text the check refuses keeps it there.
  void apriEditGriglia(int code);
  // The clipboard's first cell (its text up to a tab or a line's end) into
  // the current data cell, as if typed there and the edit ended; a text the
  // check refuses stays open in the box.
  void incolla();
  // A Qt key pressed in the box: Esc drops the edit, Enter commits, Up and
  // Down commit and move the current row by one within the data rows.
  void tastoEditGriglia(int key);
  // An open edit: its text into the cell it was opened on, the box hidden.
  // False, the edit left open, when the check refuses the text.
  bool confermaEditCella();
  // An open edit dropped, its cell as it was (Esc); a refused text left in the cell dropped with it.
  void annullaEdit();
  // Tab (Shift+Tab: `indietro`) in the box: the edit committed, then the
  // focus on to the control after (before) the grid; a refused text keeps
  // the edit open and the focus.
  void esceConTab(bool indietro);

  // The check of a text before it goes into cell (row, col): the text the
  // cell takes, or none to refuse it.
  using Controllo = std::function<std::optional<QString>(int row, int col, const QString& text)>;
  void setControllo(Controllo controllo) { controllo_ = std::move(controllo); }
  // A window whose save checks its cells again lets a refused text go into
  // its cell: told once, the same text handed over again unchanged (a click
  // elsewhere) closes the edit, the cell keeping it in red
  // (FlexGrid::markRefused). Opening the cell again tells it again at the
  // next hand-over. Without it, a refused text keeps its box open.
  void setRifiutiNellaCella(bool nellaCella) { rifiutiNellaCella_ = nellaCella; }

  // A window that rebuilds the grid keeping what was typed carries its
  // refusals over too, or they would be told again and their red lost:
  // - for cell (row, col) marked refused, what it held before its refused
  //   text (none for a cell not marked); put back by rimettiRifiuto on the
  //   cell that holds its row now, the text marked again and Esc on it
  //   putting `prima` back;
  std::optional<QString> primaDelRifiuto(int row, int col) const;
  void rimettiRifiuto(int row, int col, const QString& testo, const QString& prima);
  // - whether the open edit holds the text the check refused and told; with
  //   `detto`, riapri opens the edit on the current cell holding `testo` as
  //   told already: handed over unchanged, it goes into its cell in red.
  bool rifiutoDetto() const;
  void riapri(const QString& testo, bool detto);

 signals:
  void textChanged(const QString& text);
  // An edit ended, committed or dropped.
  void editEnded();

 private:
  // The box over the current data cell, holding `text`, caret at its end.
  bool apri(const QString& text);

  FlexGrid& grid_;
  QLineEdit* box_;
  Controllo controllo_;
  bool open_ = false;
  bool controllando_ = false;  // the check is running (its box may move the focus)
  bool ritorno_ = false;       // a refused text: the current cell goes back to the edit's
  int row_ = 0;
  int col_ = 0;
  bool rifiutiNellaCella_ = false;
  // The text the check refused and told since the edit opened: handed over again, it goes into its cell.
  std::optional<QString> detto_;
  // What each cell held before a refused text went into it: Esc on it puts that back.
  std::map<std::pair<int, int>, QString> primaDelRifiuto_;
};

}  // namespace ui
