/*
 * Each field that has a range is paired with that Range in one constant table. rangeOf scans the
 * table and returns the first entry whose table and field names match, ignoring case. words and
 * outOfRange turn a range, and a refused value, into the message the user reads, with every number
 * written by db::boxText as the boxes write it. emptyIsZero is kept beside the ranges and marks
 * the one field whose emptied box stores 0 instead of NULL.
 */
#include "app/job/Ranges.h"

#include "app/db/NumberText.h"
#include "app/db/Schema.h"

namespace job {

namespace {

// One line of kFieldRanges: the names are views of string literals, so the whole table stays
// constexpr.
struct FieldRange {
  std::string_view table;
  std::string_view field;
  Range range;
};

// Every field that has a range, one line each: the reads and the boxes take it from here.
constexpr FieldRange kFieldRanges[] = {
    {"Cantiere", "Scala", kScale},
    {"Cantiere", "ModuloElast", kElasticModulus},
    {"Piano", "NumPiano", kStoreyNumber},
    {"Piano", "Alt", kMetres},
    {"Piano", "WiPiano", kWeight},
    {"Piano", "Area", kArea},
    {"Piano", "Xm", kMetres},
    {"Piano", "Ym", kMetres},
    {"Piano", "FxSchemaCaricoCond1", kLoad},
    {"Piano", "FySchemaCaricoCond1", kLoad},
    {"Piano", "MzSchemaCaricoCond1", kLoad},
    {"Piano", "FxSchemaCaricoCond2", kLoad},
    {"Piano", "FySchemaCaricoCond2", kLoad},
    {"Piano", "MzSchemaCaricoCond2", kLoad},
    {"Pilastro", "Piano", kStoreyNumber},
    {"Pilastro", "NumPilastro", kMemberNumber},
    {"Pilastro", "BarX", kMetres},
    {"Pilastro", "BarY", kMetres},
    {"Pilastro", "Base", kSide},
    {"Pilastro", "Alt", kSide},
    {"Pilastro", "InterPiano", kMetres},
    {"Trave", "Piano", kStoreyNumber},
    {"Trave", "Base", kSide},
    {"Trave", "Alt", kSide},
    {"Trave", "NumPil1", kMemberNumber},
    {"Trave", "NumPil2", kMemberNumber},
    {"Trave", "CaricoVert", kLoad},
    {"Telaio", "NumTelaio", kMemberNumber},
    {"Campata_Telaio", "NumTelaio", kMemberNumber},
    {"Campata_Telaio", "NumPiano", kStoreyNumber},
    {"Campata_Telaio", "Pil1", kMemberNumber},
    {"Campata_Telaio", "Pil2", kMemberNumber},
    {"Sezioni", "Base", kSectionSide},
    {"Sezioni", "Altezza", kSectionSide},
    {"CoefficientiStruttura", "S", kSeismicity},
    {"CoefficientiStruttura", "R", kSeismicFactor},
    {"CoefficientiStruttura", "E", kSeismicFactor},
    {"CoefficientiStruttura", "B", kSeismicFactor},
    {"CoefficientiStruttura", "I", kSeismicFactor},
};

// Limits and refused values are written the way the boxes show numbers, so the message matches
// what the user typed.
std::string number(double v) { return db::boxText(v); }

}  // namespace

std::string Range::words() const {
  // With aboveLeast the least value is itself refused, so kScale {0, 10000, true} reads "maggiore
  // di 0 e al più 10000".
  if (aboveLeast) return "maggiore di " + number(least) + " e al più " + number(most);
  return "da " + number(least) + " a " + number(most);
}

std::optional<Range> rangeOf(std::string_view table, std::string_view field) {
  for (const FieldRange& f : kFieldRanges) {
    // The scan is linear and the first match wins: a field listed twice would keep only its first
    // range.
    if (db::equalsIgnoringCase(f.table, table) && db::equalsIgnoringCase(f.field, field)) return f.range;
  }
  return std::nullopt;
}

bool emptyIsZero(std::string_view table, std::string_view field) {
  // Only Trave.CaricoVert qualifies; any other field, known or not, stores NULL when emptied.
  return db::equalsIgnoringCase(table, "Trave") && db::equalsIgnoringCase(field, "CaricoVert");
}

std::string outOfRange(const Range& range, double v) {
  // For kSectionSide and -1 this gives "-1 è fuori dai limiti ammessi (maggiore di 0 e al più
  // 100)".
  return number(v) + " è fuori dai limiti ammessi (" + range.words() + ")";
}

}  // namespace job
