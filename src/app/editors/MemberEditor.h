#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/context/Controls.h"
#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QCheckBox;
class QMenu;
class QTableView;

namespace context {
class AppContext;
}

namespace editors {

// What the column and beam editors share: a small fixed window on top of the
// structure window with the elements of one storey (Data1, the program's
// column or beam cursor) in a grid, the section types (Data2) in a panel that
// "Sezioni" shows or hides, and the section and presence commands.
class MemberEditor : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  // The design of one editor; places and sizes in twips.
  struct Design {
    QString caption;
    const char* table;                                                // the open job's rows before bindStorey
    db::RecordSource (*storeyRows)(std::int64_t job, std::int64_t storey);  // bindStorey's rows
    QString storeyCaption;                            // followed by the storey
    QString gridCaption;
    int height;
    int narrowWidth;
    int wideWidth;
    QRect grid1;
    int buttonsLeft;
    int buttonsWidth;
    QRect check1;
    QRect grid2;
    QRect command1;
    QString wholeStoreyQuestion;  // before "Sez n° ..."
    const char* sectionMenuName;
    QString sectionMenu;
    const char* wholeStoreyMenuName;
    QString wholeStoreyMenu;
    QString presentAllMenu;
    QString absentAllMenu;
  };

  ~MemberEditor() override;

  // Data1 on the job's elements of that storey, refreshed, laid out by
  // riposiziona(), captioned with the storey; the window is not shown. The editor
  // keeps (job, storey). A failed read is told and leaves Data1 empty: false.
  // What was typed is stored first: a value refused or a save failed (told)
  // keeps the editor as it is, on its storey, the value still typed: false.
  bool bindStorey(std::int64_t job, std::int64_t storey);
  // The grid layout; every caller that changes or refreshes Data1's source runs it.
  virtual void riposiziona() = 0;

  db::RecordSet& data1() { return elementi_.records; }
  db::RecordSet& data2() { return sezioni_.records; }
  // The last bindStorey: (job, storey).
  std::optional<std::pair<std::int64_t, std::int64_t>> boundStorey() const { return bound_; }
  // True between the element grid's gain and loss of the keyboard focus.
  bool focusFlag() const { return focusFlag_; }

  // The current element takes the current section type, then the structure
  // window redraws; without either nothing happens.
  void cambiaSezione();
  // After a question, every element of Data1 takes the current section type (no redraw).
  void cambiaSezionePiano();
  // After a question, every element of Data1 present ("SI") or absent ("NO"); redraw.
  void impostaPresenzaTutteAste(bool presente);
  // The current element present or absent; redraw.
  void impostaPresenza(bool presente);
  // Stores what is being typed in the element grid; false when something
  // typed is not stored (told), which stays typed. The commands store it
  // first and do not run on what is left typed.
  [[nodiscard]] bool commitTyped();
  // The element whose `field` holds `v` made current, as a click on it in a
  // drawing asks: what is typed in the row left is stored first, and a value
  // refused or a save failed (told) keeps the editor on its row with what is
  // typed in it, since the row left would drop it. False then, or when no
  // element matches.
  bool trovaElemento(db::FieldRef field, const db::Value& v);
  // Check1 "Sezioni": the wide window with the section panel or the narrow one, centred.
  void mostraPannelloSezioni(bool shown);

 protected:
  MemberEditor(context::AppContext& context, const Design& design);

  void load() override;
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override { context::controls::scartaDigitatiInGriglia(elementi_.view, elementi_.records); }
  // Another job opened: its storey 1, the storey its opening selects.
  JobBinding jobBinding() const override { return JobBinding::Reread; }
  void openJobChanged() override;
  // Elements or section types saved (by this window, the frames window, the
  // section list, a deletion...): shown as stored, what is typed here kept.
  void rowsChanged(const db::ChangedTables& tables) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The element grid's current row or column changed.
  virtual void currentChanged() = 0;
  // Chiudi: the window unloads itself from the registry.
  virtual void unloadSelf() = 0;
  // The menu "&File" after the shared items; the editor adds its own, then addChiudi().
  QMenu* fileMenu() const { return file_; }
  void addChiudi();
  // One shown column of the element grid.
  struct ShownColumn {
    const char* field;
    const char* caption;
    int width;         // pixels
    const char* mask;  // "" for the box text
  };
  // The grid layout: every column hidden and locked but the shown ones
  // (hidden columns and locks of the element grid, then the section grid).
  void reposColumns(std::initializer_list<ShownColumn> shown);
  // An information line: the literal followed by the field's box text.
  QString infoLine(const char* literal, const char* field) const;
  // Hides the selection frame of the structure window (nothing to hide when it is not loaded).
  void hideMarker();
  void redraw();
  // The current element gets the values, then the structure window redraws;
  // a failure is reported and nothing redrawn.
  void writeCurrentElement(const std::vector<std::pair<const char*, db::Value>>& values);
  // Every element of Data1 gets the values in one transaction, between two
  // refreshes and riposiziona(); a failure (a failed first read writes nothing) is
  // reported. True when written and read again.
  // `digitati`: the values were typed, and a failure says they are kept.
  bool writeEveryElement(const std::vector<std::pair<const char*, db::Value>>& values,
                         ui::ValoriDigitati digitati = ui::ValoriDigitati::Nessuno);

  context::AppContext& context_;
  ui::BoundGrid elementi_;  // Data1 in DBGrid1: the storey's columns or beams
  ui::BoundGrid sezioni_;   // Data2 in DBGrid2: the section types
  QCheckBox* check1_ = nullptr;

 private:
  Design design_;
  // The section panel beside the grid (its frame, DBGrid2 with its caption,
  // "Cambia Sezione (F2)"), shown only while "Sezioni" widens the window to it.
  std::vector<QWidget*> pannelloSezioni_;
  QMenu* file_ = nullptr;
  std::optional<std::pair<std::int64_t, std::int64_t>> bound_;
  bool focusFlag_ = false;
};

}  // namespace editors
