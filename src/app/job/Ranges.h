#pragma once

#include <cfloat>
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
  // The range in the user's words: "da -10000 a 10000", "maggiore di 0 e al più 100", "al più 10000".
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
// every metre. A scale not above 0 is drawn at 200.
inline constexpr double kMostScale = 10000;
inline constexpr Range kScale{-DBL_MAX, kMostScale};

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

// The range of a field of the tables (names in any case); none for a field
// that takes any number.
std::optional<Range> rangeOf(std::string_view table, std::string_view field);

// What an emptied box or cell of the field stores: NULL (a missing value),
// but 0 for a beam's vertical load, which has no missing value.
bool emptyIsZero(std::string_view table, std::string_view field);

// Why v is refused: "20000 è fuori dai limiti ammessi (da -10000 a 10000)".
std::string outOfRange(const Range& range, double v);

}  // namespace job
