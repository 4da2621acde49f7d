/*
 * Walks an editable grid, either a ui::FlexGrid or a QTableView, from every visible data cell with
 * each navigation key. It records where each key lands. At the landing cell it tries typing "7"
 * and pasting, and notes the columns that accept either. Each attempt is undone, by cancelling the
 * edit or restoring the text, so the walk leaves the data as it found it. Both overloads share the
 * key list and the paste helper, and they return cells and written columns in a GiroConITasti,
 * whose colonne() lists the columns the keys reached.
 */
#include "support/qt/TastiGriglia.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"

namespace testsupport {

namespace {

// QTest needs the key and its modifiers as separate arguments.
void premi(QWidget* w, QKeyCombination tasto) { QTest::keyClick(w, tasto.key(), tasto.keyboardModifiers()); }

// Ctrl+V as the window system delivers it: its text is the control character 22.
void incolla(QWidget* w, const QString& testo) {
  // Replaces the application clipboard's text, which stays changed after the walk.
  QGuiApplication::clipboard()->setText(testo);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  // sendEvent delivers synchronously, so the paste has been handled when this returns.
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  QApplication::sendEvent(w, &release);
}

}  // namespace

const std::vector<QKeyCombination>& tastiDiSpostamento() {
  // Built once: 16 combinations, covering Tab/Backtab, arrows, Ctrl+arrows, Home/End,
  // Ctrl+Home/End and PageUp/PageDown.
  static const std::vector<QKeyCombination> tasti = {
      Qt::Key_Tab,       Qt::SHIFT | Qt::Key_Backtab, Qt::Key_Up,   Qt::Key_Down,
      Qt::Key_Left,      Qt::Key_Right,               Qt::CTRL | Qt::Key_Up, Qt::CTRL | Qt::Key_Down,
      Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
      Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
  return tasti;
}

std::set<int> GiroConITasti::colonne() const {
  std::set<int> c;
  // Only the column of each reached cell counts; duplicates collapse in the set.
  for (const auto& cella : celle) c.insert(cella.second);
  return c;
}

GiroConITasti giraConITasti(ui::FlexGrid& grid, ui::EditorCellaGriglia* editor) {
  GiroConITasti giro;
  // If an editor is open after the key, the column counts as written and the edit is cancelled, so
  // nothing is stored. With a null editor, only the key is pressed.
  const auto scrive = [&](auto&& tasto) {
    tasto();
    if (editor == nullptr || !editor->isOpen()) return;
    giro.colonneScritte.insert(editor->editCol());
    editor->annullaEdit();
  };
  // Pastes the cell's text plus "7". Any change marks the column, and the original text is put
  // back either way.
  const auto incollaIn = [&] {
    if (!grid.hasCurrentCell()) return;
    const int r = grid.row();
    const int c = grid.col();
    const QString prima = grid.text(r, c);
    incolla(&grid, prima + QStringLiteral("7"));
    if (grid.text(r, c) != prima) giro.colonneScritte.insert(c);
    grid.setText(r, c, prima);
  };
  for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
    for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
      if (!grid.isDataCell(r, c)) continue;
      for (QKeyCombination tasto : tastiDiSpostamento()) {
        // Focus and position are reset before each key, so every key starts from (r, c) rather
        // than from where the previous key left.
        grid.setFocus();
        grid.setCurrentCell(r, c);
        premi(&grid, tasto);
        if (grid.hasCurrentCell()) giro.celle.emplace(grid.row(), grid.col());
        // The typing and the paste are tried at the cell the key reached, not at (r, c).
        scrive([&] { QTest::keyClick(&grid, Qt::Key_7); });
        scrive(incollaIn);
      }
    }
  }
  return giro;
}

GiroConITasti giraConITasti(QTableView& view) {
  GiroConITasti giro;
  const QAbstractItemModel& model = *view.model();
  const auto scrive = [&](auto&& tasto) {
    tasto();
    // An index widget at the current index is taken as an open editor.
    QWidget* editor = view.indexWidget(view.currentIndex());
    if (editor == nullptr) return;
    giro.colonneScritte.insert(view.currentIndex().column());
    QTest::keyClick(editor, Qt::Key_Escape);  // the editor closes, nothing written
  };
  // The cell's own text pasted: a cell that takes it is left as it was, one that refuses it says nothing.
  const auto incollaIn = [&] {
    const QModelIndex cella = view.currentIndex();
    // A paste goes only to a valid current cell; otherwise nothing is sent.
    if (cella.isValid()) incolla(&view, cella.data(Qt::EditRole).toString());
  };
  for (int r = 0; r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) {
      // Hidden columns are never starting points, though keys may still land in them.
      if (view.isColumnHidden(c)) continue;
      for (QKeyCombination tasto : tastiDiSpostamento()) {
        view.setFocus();
        view.setCurrentIndex(model.index(r, c));
        premi(&view, tasto);
        const QModelIndex corrente = view.currentIndex();
        // An invalid index after the key is not recorded.
        if (corrente.isValid()) giro.celle.emplace(corrente.row(), corrente.column());
        scrive([&] { QTest::keyClick(&view, Qt::Key_7); });
        scrive(incollaIn);
      }
    }
  }
  return giro;
}

}  // namespace testsupport
