#include "app/job/Writes.h"

#include <variant>

#include "app/job/Reads.h"
#include "app/job/Rows.h"

namespace job {

void deleteRowsOf(db::Database& db, std::int64_t job) {
  if (holdsCoefficients(db)) db.exec("DELETE FROM CoefficientiStruttura WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Piano WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Pilastro WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Trave WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Telaio WHERE NumCantiere = ?1", {job});
}

int writeIfUnchanged(db::Database& db, std::int64_t job, std::vector<db::RowUpdate> rows) {
  int gone = 0;
  db::Transaction transaction = db.begin(job);
  for (db::RowUpdate& row : rows) {
    row.job = job;
    const db::Status status = db::updateRow(db, row);
    if (status.reason == db::Reason::RowGone) {
      ++gone;
    } else {
      db::throwIfFailed(status);
    }
  }
  transaction.commit();
  return gone;
}

void deleteJob(db::Database& db, std::int64_t job) {
  db::Transaction transaction = db.begin();
  deleteRowsOf(db, job);
  db.exec("DELETE FROM Cantiere WHERE NumCantiere = ?1", {job});
  transaction.commit();
}

void saveSeismicForces(db::Database& db, std::int64_t job, const std::vector<double>& forze) {
  db::Transaction transaction = db.begin(job);
  for (std::size_t k = 0; k < forze.size(); ++k) {
    const std::int64_t stored = db.exec(
        "UPDATE Piano SET FxSchemaCaricoCond1 = ?1, FySchemaCaricoCond1 = 0, FxSchemaCaricoCond2 = 0, "
        "FySchemaCaricoCond2 = ?1 WHERE NumCantiere = ?2 AND NumPiano = ?3",
        {forze[k], job, std::int64_t(k + 1)});
    // A storey whose row went (or whose number is no longer a number) would keep old forces.
    if (stored == 0) {
      throw db::Error(
          db::Status::failure(db::Reason::RowGone, "storey " + std::to_string(k + 1) + " not found", db.path().string()));
    }
  }
  transaction.commit();
}

void saveCoefficients(db::Database& db, std::int64_t job, const Coefficients& c) {
  if (!holdsCoefficients(db)) {
    throw db::Error(db::Status::failure(db.readOnly().value_or(db::Reason::ReadOnlyFile),
                                        "a file of schema 1 holds no coefficients", db.path().string()));
  }
  db::Transaction transaction = db.begin(job);
  std::vector<db::Value> values{job};
  for (const std::optional<double>& v : c.values) values.push_back(valueOf(v));
  db.exec("INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
          "ON CONFLICT (NumCantiere) DO UPDATE SET S = ?2, R = ?3, E = ?4, B = ?5, I = ?6",
          values);
  transaction.commit();
}

void setScale(db::Database& db, std::int64_t job, double scala) {
  db::Transaction transaction = db.begin(job);
  db.exec("UPDATE Cantiere SET Scala = ?1 WHERE NumCantiere = ?2", {scala, job});
  transaction.commit();
}

void setStoreyCentre(db::Database& db, std::int64_t job, std::optional<std::int64_t> numPiano, const StoreyCentre& v,
                     const std::optional<StoreyWeight>& letto) {
  db::Transaction transaction = db.begin(job);
  if (v.WiPiano && letto && (!numPiano || *numPiano == letto->NumPiano)) {
    writeIfUnchanged(db, job, {{"Piano", letto->key, job, {{"WiPiano", valueOf(*v.WiPiano), letto->WiPiano}}}});
  }
  const db::Value weighs = std::int64_t(v.WiPiano.has_value());
  const db::Value weight = valueOf(v.WiPiano.value_or(std::nullopt));
  if (numPiano) {
    db.exec("UPDATE Piano SET Area = ?1, Xm = ?2, Ym = ?3, WiPiano = CASE WHEN ?7 THEN ?4 ELSE WiPiano END "
            "WHERE NumCantiere = ?5 AND NumPiano = ?6",
            {v.Area, v.Xm, v.Ym, weight, job, *numPiano, weighs});
  } else {
    db.exec("UPDATE Piano SET Area = ?1, Xm = ?2, Ym = ?3, WiPiano = CASE WHEN ?6 THEN ?4 ELSE WiPiano END "
            "WHERE NumCantiere = ?5",
            {v.Area, v.Xm, v.Ym, weight, job, weighs});
  }
  transaction.commit();
}

void setStoreyCentreOfMass(db::Database& db, std::int64_t job, std::int64_t numPiano, double Xm, double Ym,
                           double Area) {
  db::Transaction transaction = db.begin(job);
  db.exec("UPDATE Piano SET Xm = ?1, Ym = ?2, Area = ?3 WHERE NumCantiere = ?4 AND NumPiano = ?5",
          {Xm, Ym, Area, job, numPiano});
  transaction.commit();
}

std::int64_t setColumnPresence(db::Database& db, std::int64_t job, std::int64_t id, const std::string& presente) {
  return db.exec("UPDATE Pilastro SET Presente = ?1 WHERE ID = ?2 AND NumCantiere = ?3", {presente, id, job});
}

std::int64_t setBeamPresence(db::Database& db, std::int64_t job, std::int64_t id, const std::string& presente,
                             std::int64_t assRif) {
  return db.exec("UPDATE Trave SET Presente = ?1, AssRif = ?2 WHERE ID = ?3 AND NumCantiere = ?4",
                 {presente, assRif, id, job});
}

int setBeamLoads(db::Database& db, std::int64_t job, const std::vector<BeamLoad>& loads) {
  std::vector<db::RowUpdate> rows;
  for (const BeamLoad& l : loads) rows.push_back({"Trave", l.ID, job, {{"CaricoVert", l.CaricoVert, l.letto}}});
  return writeIfUnchanged(db, job, std::move(rows));
}

// The spans of a frame of a job, given its number and its Direzione as
// stored, as the writers match them.
#define JOB_SPANS_OF_FRAME(job, numero, direzione)                                    \
  "NumCantiere = " job " AND NumTelaio IS " numero " AND upper(trim(Direzione)) = " \
  "upper(trim(" direzione ", ' ' || char(9)))"

FrameRenumbering renumberFrame(db::Database& db, std::int64_t job, std::int64_t id, const FrameKey& asRead,
                               const FrameKey& renumbered) {
  db::Transaction transaction = db.begin(job);
  const db::Status written =
      db::updateRow(db, {"Telaio",
                         id,
                         job,
                         {{"NumTelaio", renumbered.NumTelaio, asRead.NumTelaio},
                          {"Direzione", renumbered.Direzione, asRead.Direzione}}});
  if (written.reason == db::Reason::ChangedElsewhere) return FrameRenumbering::ChangedElsewhere;
  db::throwIfFailed(written);
  // Undone with the frame's row when the spans cannot follow it.
  const bool taken = !db.query("SELECT 1 FROM Campata_Telaio WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3")
                               " AND NOT (NumTelaio IS ?4 AND upper(trim(Direzione)) IS "
                               "upper(trim(?5, ' ' || char(9)))) LIMIT 1",
                               {job, renumbered.NumTelaio, renumbered.Direzione, asRead.NumTelaio, asRead.Direzione})
                          .empty();
  if (taken) return FrameRenumbering::SpansTaken;
  // The beams of its spans (whichever end each names first) carry the frame's number, before the spans move.
  db.exec("UPDATE Trave SET TelaioN = ?4 WHERE ID IN (SELECT Trave.ID FROM Campata_Telaio JOIN Trave USING (NumCantiere) "
          "WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3") " AND Trave.Piano = NumPiano AND "
          "((NumPil1 = Pil1 AND NumPil2 = Pil2) OR (NumPil1 = Pil2 AND NumPil2 = Pil1)))",
          {job, asRead.NumTelaio, asRead.Direzione, renumbered.NumTelaio});
  db.exec("UPDATE Campata_Telaio SET NumTelaio = ?4, Direzione = ?5 WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3"),
          {job, asRead.NumTelaio, asRead.Direzione, renumbered.NumTelaio, renumbered.Direzione});
  transaction.commit();
  return FrameRenumbering::Done;
}

#undef JOB_SPANS_OF_FRAME

void renameBeams(db::Database& db, std::int64_t job) {
  db::Transaction transaction = db.begin(job);
  db.exec("UPDATE Trave SET Trave = NumPil1 || '-' || NumPil2 WHERE NumCantiere = ?1", {job});
  transaction.commit();
}

void moveColumnLine(db::Database& db, std::int64_t job, const std::vector<ColumnPlace>& rows, Number barX,
                    Number barY) {
  std::vector<db::RowUpdate> writes;
  for (const ColumnPlace& c : rows) {
    db::RowUpdate row{"Pilastro", c.ID, job, {}};
    if (barX) row.fields.push_back({"BarX", *barX, c.BarX});
    if (barY) row.fields.push_back({"BarY", *barY, c.BarY});
    writes.push_back(std::move(row));
  }
  writeIfUnchanged(db, job, std::move(writes));
}

void copyColumnSectionsUp(db::Database& db, std::int64_t job, std::int64_t piano,
                          const std::vector<ColumnSection>& columns) {
  db::Transaction transaction = db.begin(job);
  for (const ColumnSection& c : columns) {
    db.exec(
        "UPDATE Pilastro SET Sezione = ?1, Base = ?2, Alt = ?3 WHERE NumCantiere = ?4 AND NumPilastro = ?5 "
        "AND Piano > ?6",
        {c.Sezione, c.Base, c.Alt, job, c.NumPilastro, piano});
  }
  transaction.commit();
}

void setDerivedFields(db::Database& db, const std::vector<ColumnHeights>& columns, const std::vector<BeamEnds>& beams) {
  if (columns.empty() && beams.empty()) return;
  db::Transaction transaction = db.begin();
  for (const ColumnHeights& c : columns) db.exec("UPDATE Pilastro SET H1 = ?1, H2 = ?2 WHERE ID = ?3", {c.H1, c.H2, c.ID});
  for (const BeamEnds& b : beams) {
    std::vector<db::Value> v;
    for (const Number& n : b.values) v.push_back(valueOf(n));
    v.emplace_back(b.ID);
    db.exec("UPDATE Trave SET BarX1 = ?1, BarY1 = ?2, BarX2 = ?3, BarY2 = ?4, AltPil1 = ?5, AltPil2 = ?6 WHERE ID = ?7",
            v);
  }
  transaction.commit();
}

void deleteColumn(db::Database& db, std::int64_t job, std::int64_t n) {
  db::Transaction transaction = db.begin(job);
  db.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?1 AND (Pil1 = ?2 OR Pil2 = ?2)", {job, n});
  db.exec("DELETE FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = ?2", {job, n});
  db.exec("DELETE FROM Trave WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)", {job, n});
  transaction.commit();
}

std::int64_t renumberColumns(db::Database& db, std::int64_t job, bool renameBeams) {
  db::Transaction transaction = db.begin(job);
  const std::int64_t count = storeyCount(db, job);

  // Storey 1 in ascending order: each old number becomes the next k (never
  // above it), and every span and beam of every storey that ends on it follows.
  const auto storey1 = db.query(
      "SELECT ID, NumPilastro FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPilastro, ID", {job});
  std::int64_t k = 0;
  for (const auto& row : storey1) {
    const db::Value& old = row[1];
    const std::int64_t renumbered = ++k;
    db.exec(
        "UPDATE Campata_Telaio SET Pil1 = CASE WHEN Pil1 = ?2 THEN ?3 ELSE Pil1 END, "
        "Pil2 = CASE WHEN Pil2 = ?2 THEN ?3 ELSE Pil2 END WHERE NumCantiere = ?1 AND (Pil1 = ?2 OR Pil2 = ?2)",
        {job, old, renumbered});
    if (renameBeams) {
      db.exec(
          "UPDATE Trave SET NumPil1 = CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END, "
          "NumPil2 = CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END, "
          "Trave = CAST(CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END AS TEXT) || '-' || "
          "CAST(CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END AS TEXT) "
          "WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)",
          {job, old, renumbered});
    } else {
      db.exec(
          "UPDATE Trave SET NumPil1 = CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END, "
          "NumPil2 = CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END "
          "WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)",
          {job, old, renumbered});
    }
    db.exec("UPDATE Pilastro SET NumPilastro = ?1 WHERE ID = ?2", {renumbered, row[0]});
  }

  // Storeys 2..N by their own order only.
  for (std::int64_t storey = 2; storey <= count; ++storey) {
    const auto rows = db.query(
        "SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 ORDER BY NumPilastro, ID", {job, storey});
    std::int64_t next = 0;
    for (const auto& row : rows) db.exec("UPDATE Pilastro SET NumPilastro = ?1 WHERE ID = ?2", {++next, row[0]});
  }
  transaction.commit();
  return count > 1 ? count : 1;
}

void deleteColumnAndRenumber(db::Database& db, std::int64_t job, std::int64_t n) {
  db::Transaction transaction = db.begin(job);
  deleteColumn(db, job, n);
  renumberColumns(db, job, true);
  transaction.commit();
}

}  // namespace job
