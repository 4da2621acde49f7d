#pragma once

#include <cstdint>
#include <functional>

namespace db {
class Database;
}
namespace ui {
class Drawing;
class Overlay;
}  // namespace ui

namespace structure {

// The two label sets of the plan in the drawing's overlay.
inline constexpr int kEtichettePilastri = 0;  // Pilastro(): one label per drawn column
inline constexpr int kEtichetteTravi = 1;     // CmdTrave(): one marker per drawn present beam
inline constexpr int kEtichetteTrave = 2;     // Trave(): the beam labels of the earlier beam layout

// The layer boxes of the structure window.
struct StratiPianta {
  bool asteAssenti = true;  // Check1: absent members drawn red and broken
  bool pilastri = true;     // Check2: column labels
  bool travi = false;       // Check4: beam markers
};

// The 2D plan of storey `piano` of `job`: every column the outline of its
// section at its place, every beam a line between its end columns, absent
// members (job::isPresent false) in red broken lines or left out, with the column
// labels and beam markers over the drawing. What was drawn and not kept is
// dropped first, and every label of both sets removed. `labelSide` is the
// side of a beam marker. A column with a NULL position or side is left out,
// as is a beam whose end column is missing or has no position: neither takes
// an index. `progress(done, total)` runs once before the first row and after
// every row, drawn or not.
void disegnaPianta2D(db::Database& db, std::int64_t job, std::int64_t piano, const StratiPianta& strati,
                     double labelSide, ui::Drawing& drawing, ui::Overlay& overlay,
                     const std::function<void(int done, int total)>& progress = {});

}  // namespace structure
