/*
 * Looks up one row of the Sezioni catalogue, by its number or by its two sides, and turns the
 * first row of the result into a SectionType. When several rows match, the lowest rowid wins.
 */
#include "model/Sezioni.h"

#include <vector>

namespace model {

namespace {

std::optional<SectionType> firstRow(const std::vector<std::vector<db::Value>>& rows) {
  if (rows.empty()) return std::nullopt;
  const std::vector<db::Value>& row = rows.front();
  // Columns come in SELECT order: a NULL number reads as 0, and NULL sides stay empty.
  return SectionType{db::asInteger(row[0]).value_or(0), db::asDouble(row[1]), db::asDouble(row[2])};
}

}  // namespace

std::optional<SectionType> sectionByNumber(db::Database& database, std::int64_t sez) {
  return firstRow(database.query("SELECT Sez, Base, Altezza FROM Sezioni WHERE Sez = ? ORDER BY rowid LIMIT 1", {sez}));
}

std::optional<SectionType> sectionBySides(db::Database& database, double base, double altezza) {
  return firstRow(
      database.query("SELECT Sez, Base, Altezza FROM Sezioni WHERE abs(Base - ?) < 1e-6 AND abs(Altezza - ?) < 1e-6 "
                     "ORDER BY rowid LIMIT 1",
                     {base, altezza}));
}

}  // namespace model
