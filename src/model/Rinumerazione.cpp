/*
 * Deletes a job's column and renumbers the job's columns so that each storey runs 1, 2, 3 ... with
 * no gaps. Both functions run plain statements with no transaction of their own. Storey 1 drives
 * the renumbering: its old numbers are carried into spans and beams on every storey.
 */
#include "model/Rinumerazione.h"

#include <variant>

#include "db/Database.h"

namespace model {

void cancellaRighePilastro(db::Database& database, std::int64_t job, std::int64_t n) {
  // There is no Piano filter, so spans, columns and beams touching n are removed on every storey.
  database.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ? AND (Pil1 = ? OR Pil2 = ?)", {job, n, n});
  database.exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND NumPilastro = ?", {job, n});
  database.exec("DELETE FROM Trave WHERE NumCantiere = ? AND (NumPil1 = ? OR NumPil2 = ?)", {job, n, n});
}

std::int64_t rinumeraRighePilastri(db::Database& database, std::int64_t job, bool rinominaTravi) {
  const db::Value storeys = database.queryValue("SELECT COUNT(*) FROM Piano WHERE NumCantiere = ?", {job});
  // With no Piano rows this is 0, so only storey 1 is renumbered and the function returns 1.
  const std::int64_t count = db::asInteger(storeys).value_or(0);

  // Storey 1 in ascending order: each old number becomes the next k (never
  // above it), and every span and beam of every storey that ends on it follows.
  const auto storey1 = database.query(
      "SELECT rowid, NumPilastro FROM Pilastro WHERE NumCantiere = ? AND Piano = 1 ORDER BY NumPilastro, rowid", {job});
  // Example: storey-1 columns 2, 5, 9 become 1, 2, 3, and a span (5,9) becomes (2,3).
  std::int64_t k = 0;
  for (const auto& row : storey1) {
    const db::Value& old = row[1];
    const std::int64_t renumbered = ++k;
    database.exec(
        "UPDATE Campata_Telaio SET Pil1 = CASE WHEN Pil1 = ?2 THEN ?3 ELSE Pil1 END, "
        "Pil2 = CASE WHEN Pil2 = ?2 THEN ?3 ELSE Pil2 END WHERE NumCantiere = ?1 AND (Pil1 = ?2 OR Pil2 = ?2)",
        {job, old, renumbered});
    // The Trave name is rebuilt from both ends after the change, so "5-9" becomes "2-3".
    if (rinominaTravi) {
      database.exec(
          "UPDATE Trave SET NumPil1 = CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END, "
          "NumPil2 = CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END, "
          "Trave = CAST(CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END AS TEXT) || '-' || "
          "CAST(CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END AS TEXT) "
          "WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)",
          {job, old, renumbered});
    } else {
      database.exec(
          "UPDATE Trave SET NumPil1 = CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END, "
          "NumPil2 = CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END "
          "WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)",
          {job, old, renumbered});
    }
    // Matched by rowid, so the update reaches this row whatever its current number.
    database.exec("UPDATE Pilastro SET NumPilastro = ? WHERE rowid = ?", {renumbered, row[0]});
  }

  // Storeys 2..N by their own order only.
  for (std::int64_t storey = 2; storey <= count; ++storey) {
    const auto rows = database.query(
        "SELECT rowid FROM Pilastro WHERE NumCantiere = ? AND Piano = ? ORDER BY NumPilastro, rowid", {job, storey});
    std::int64_t next = 0;
    for (const auto& row : rows) database.exec("UPDATE Pilastro SET NumPilastro = ? WHERE rowid = ?", {++next, row[0]});
  }
  return count > 1 ? count : 1;
}

}  // namespace model
