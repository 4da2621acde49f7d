#pragma once

#include <QKeyCombination>
#include <set>
#include <utility>
#include <vector>

class QTableView;

namespace ui {
class EditorCellaGriglia;
class FlexGrid;
}  // namespace ui

namespace testsupport {

// The keys by which a user moves through a grid: Tab and Shift+Tab, the
// arrows alone and with Ctrl, Home and End alone and with Ctrl, PageUp and PageDown.
const std::vector<QKeyCombination>& tastiDiSpostamento();

// What the keys reached in a grid: the cells they made current (row, column),
// and the columns on which a typed digit opened an edit or, in an unbound
// grid, a paste (Ctrl+V) changed the cell.
struct GiroConITasti {
  std::set<std::pair<int, int>> celle;
  std::set<int> colonneScritte;
  std::set<int> colonne() const;
};

// From every cell the grid lets be current, each key of tastiDiSpostamento();
// where it lands, a digit and then Ctrl+V, each edit they open dropped
// unwritten; an unbound grid's pasted cell is given its own text back, and a
// bound grid's cell is pasted its own text. The unbound grid's edits are its
// editor's (none: no edit opens).
GiroConITasti giraConITasti(ui::FlexGrid& grid, ui::EditorCellaGriglia* editor);
GiroConITasti giraConITasti(QTableView& view);

}  // namespace testsupport
