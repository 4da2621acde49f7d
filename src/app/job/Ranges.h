#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The ranges of the stored values the program can serve, in one place. The
// typed reads (Records.h) refuse a value outside its range by name, so that
// no window turns a number written by another program into a count, a loop
// or a drawing it cannot make; every box and cell where such a value is
// typed refuses it there, by the same range (Typed.h). Any other number is
// read as it is; a value that is no number (NaN and infinity included) is
// refused by name too.
namespace job {

struct Range {
  double least;
  double most;
  bool aboveLeast = false;  // least itself is out of range

  // Never for NaN.
  bool holds(double v) const { return (aboveLeast ? v > least : v >= least) && v <= most; }
  // The range in the user's words: "da -10000 a 10000", "maggiore di 0 e al più 100".
  std::string words() const;
};

// Storey numbers (Piano.NumPiano, the members' Piano, the spans' NumPiano):
// the structure window lists every storey from 1 to the highest.
inline constexpr std::int64_t kMostStoreys = 999;
inline constexpr Range kStoreyNumber{1, double(kMostStoreys)};

// Column and frame numbers (NumPilastro, a beam's or a span's end columns,
// NumTelaio): whole numbers from 1, as the windows hold them (int).
inline constexpr Range kMemberNumber{1, 2147483647};

// The drawing scale 1:s: the plan is s / 6.06 m wide and its grid has a line
// every metre; a scale not above 0 makes no plan. A job without one (NULL) is
// drawn at 200.
inline constexpr double kMostScale = 10000;
inline constexpr Range kScale{0, kMostScale, true};

// Plan coordinates and heights (m): they size the frame elevation, the
// workbench's frame and the drawings' extents.
inline constexpr Range kMetres{-10000, 10000};

// The sides of a member's section (m): the workbench's member checks scan a
// section's depth 2 cm at a time at every trial of its reinforcement, and
// widen a beam 2 cm at a time up to ten times its width.
inline constexpr Range kSide{-100, 100};

// The sides of a section type (Sezioni): as a member's, and above 0, since
// the engine takes a section of a side not above 0 for one that stands (a
// negative side turns the member's stiffness over).
inline constexpr Range kSectionSide{0, 100, true};

// A storey's seismic weight W (kN), as the storey forces take it: not below
// 0, and at most a storey of a million tonnes. 0 (or none) is a weight not
// given yet, which the pre-check names ("Wi Piano omesso").
inline constexpr Range kWeight{0, 1e7};

// A storey's floor area (m²): not below 0, and at most the square the plan's
// coordinates span (kMetres). 0 is an area not computed yet, which the
// pre-check names ("Area Piano omesso").
inline constexpr Range kArea{0, 4e8};

// The elastic modulus (N/mm²): not below 0, and at most ten times a diamond's.
// 0 is a modulus not given yet (a new job's), which the pre-check names
// ("Modulo Elastico omesso").
inline constexpr Range kElasticModulus{0, 1e7};

// The seismic coefficients. The storey forces are C·R·E·B·I·γ·W with
// C = (S - 2) / 100: a force against the earthquake's direction makes no
// sense, so S is at least 2 (no force) and R, E, B and I at least 0; S at
// most 102 keeps C at most 1, and the code's factors (R at most 1, E 1 or
// 1.3, B from 1, I up to 1.4) stay well below 10.
inline constexpr Range kSeismicity{2, 102};
inline constexpr Range kSeismicFactor{0, 10};

// Forces (kN), moments (kNm) and beam loads: a number the engine can work
// with. The storey forces computed from weights and coefficients in their
// ranges stay below it (at most 10^4 times the weight of 999 storeys).
inline constexpr double kMostLoad = 1e15;
inline constexpr Range kLoad{-kMostLoad, kMostLoad};

// The range of a field of the tables (names in any case); none for a field
// that takes any number.
std::optional<Range> rangeOf(std::string_view table, std::string_view field);

// What an emptied box or cell of the field stores: NULL (a missing value),
// but 0 for a beam's vertical load, which has no missing value.
bool emptyIsZero(std::string_view table, std::string_view field);

// Why v is refused: "20000 è fuori dai limiti ammessi (da -10000 a 10000)".
std::string outOfRange(const Range& range, double v);

}  // namespace job
