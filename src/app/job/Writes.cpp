/*
 * Writes a job's changes, each writer in its own transaction, begun with the job's number or with
 * none for file-wide ones. Most edits are RowUpdates: a row named by key, the values to write and,
 * where given, the values read before. writeIfUnchanged range-checks each one, applies it with
 * db::updateRow and counts the rows gone; scriviTuttoSeInvariato turns any gone row into a failure
 * of the whole write. Renumbering or deleting columns also rewrites the spans and beams that name
 * those columns by number.
 */
#include "app/job/Writes.h"

#include <algorithm>
#include <string>
#include <variant>

#include "app/db/NumberText.h"
#include "app/job/Reads.h"
#include "app/job/Rows.h"
#include "app/job/Typed.h"
#include "base/TestoMostrabile.h"

namespace job {

// Opens no transaction of its own. On a file of schema 1 the coefficients are skipped and the
// other five tables are deleted as on any file.
void deleteRowsOf(db::Database& db, std::int64_t job) {
  if (holdsCoefficients(db)) db.exec("DELETE FROM CoefficientiStruttura WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Piano WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Pilastro WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Trave WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?1", {job});
  db.exec("DELETE FROM Telaio WHERE NumCantiere = ?1", {job});
}

namespace {

// A value outside its field's range is refused as the reads would refuse it
// (Records.h): written, it would leave the job unreadable.
void refuseOutOfRange(const db::Database& db, db::RowUpdate& row) {
  // checkValue gets the field's value by reference and may turn a NULL into 0 in the update
  // itself, so the value written is the checked one.
  const db::TableDef& def = db::table(row.table);
  for (db::FieldWrite& f : row.fields) {
    if (checkValue(def, def.field(f.field), f.value).isOk()) continue;
    // The refusal names the table, the field and the value as a box shows it, quoted, with the
    // file's path, as a failed read of the database.
    const std::string what = "tabella " + def.name + ", campo " + f.field + ", valore " +
                             base::testoCitato(db::boxText(f.value));
    throw db::Error(db::Status::failure(db::Reason::InadmissibleValue,
                                        db::reasonText(db::Reason::InadmissibleValue) + ": " + what,
                                        db.path().string()));
  }
}

}  // namespace

// Applies the updates in list order and returns how many rows had gone. Any other failure throws
// before commit. The job given here replaces whatever job the caller put in each RowUpdate.
int writeIfUnchanged(db::Database& db, std::int64_t job, std::vector<db::RowUpdate> rows) {
  int gone = 0;
  db::Transaction transaction = db.begin(job);
  for (db::RowUpdate& row : rows) {
    row.job = job;
    refuseOutOfRange(db, row);
    const db::Status status = db::updateRow(db, row);
    // A gone row is counted, not thrown: setBeamLoads hands the count back to its caller, while
    // scriviTuttoSeInvariato turns it into a failure.
    if (status.reason == db::Reason::RowGone) {
      ++gone;
    } else {
      db::throwIfFailed(status);
    }
  }
  transaction.commit();
  return gone;
}

namespace {

// writeIfUnchanged of rows that must all be there: one gone meanwhile fails
// the whole write (Reason::RowGone), which the caller's failure then says.
void scriviTuttoSeInvariato(db::Database& db, std::int64_t job, std::vector<db::RowUpdate> rows) {
  // The throw on a gone row comes before this commit, so a list with one row gone is not committed
  // by this write.
  db::Transaction transaction = db.begin(job);
  if (writeIfUnchanged(db, job, std::move(rows)) > 0) {
    throw db::Error(db::Status::failure(db::Reason::RowGone, "a row written no longer exists", db.path().string()));
  }
  transaction.commit();
}

}  // namespace

// The job's dependent rows are removed before its Cantiere row, all in one transaction begun with
// no job.
void deleteJob(db::Database& db, std::int64_t job) {
  db::Transaction transaction = db.begin();
  deleteRowsOf(db, job);
  db.exec("DELETE FROM Cantiere WHERE NumCantiere = ?1", {job});
  transaction.commit();
}

void saveSeismicForces(db::Database& db, std::int64_t job, const std::vector<double>& forze) {
  db::Transaction transaction = db.begin(job);
  for (std::size_t k = 0; k < forze.size(); ++k) {
    // forze[k] is storey k+1. The force goes into Fx of condition 1 and Fy of condition 2, and the
    // cross terms are set to 0: forze {10, 20} gives storey 1 Fx1 = Fy2 = 10 and storey 2 Fx1 =
    // Fy2 = 20.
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

void saveCoefficients(db::Database& db, std::int64_t job, const Coefficients& c,
                      const std::optional<Coefficients>& letti) {
  // On a schema 1 file the refusal carries the read-only reason the database reports, or
  // ReadOnlyFile when it reports none.
  if (!holdsCoefficients(db)) {
    throw db::Error(db::Status::failure(db.readOnly().value_or(db::Reason::ReadOnlyFile),
                                        "a file of schema 1 holds no coefficients", db.path().string()));
  }
  db::RowUpdate row{"CoefficientiStruttura", job, job, {}};
  // With no read coefficients, every coefficient is written with no expected value; otherwise only
  // those that differ are written, each checked against its read value.
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    if (!letti) {
      row.fields.push_back({letterOf(Coefficient(i)), valueOf(c.values[i]), std::nullopt});
      continue;
    }
    // A coefficient left as read is not written at all, so a change made to it elsewhere stays.
    if (c.values[i] == letti->values[i]) continue;
    row.fields.push_back({letterOf(Coefficient(i)), valueOf(c.values[i]), valueOf(letti->values[i])});
  }
  db::Transaction transaction = db.begin(job);
  // A job without a row has what the read gives it: the row is made with
  // those, and the typed ones go over them as over any read.
  std::vector<db::Value> defaults{job};
  for (const std::optional<double>& v : Coefficients{}.values) defaults.push_back(valueOf(v));
  db.exec("INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
          "ON CONFLICT (NumCantiere) DO NOTHING",
          defaults);
  scriviTuttoSeInvariato(db, job, {std::move(row)});  // the row was made above, if it was not there
  transaction.commit();
}

// Scala is written over the value read (letta); a Cantiere row gone meanwhile fails the write.
void setScale(db::Database& db, std::int64_t job, double scala, const std::optional<db::Value>& letta) {
  scriviTuttoSeInvariato(db, job, {{"Cantiere", job, job, {{"Scala", scala, letta}}}});
}

void setStoreyCentre(db::Database& db, std::int64_t job, std::optional<std::int64_t> numPiano, const StoreyCentre& v,
                     const std::optional<StoreyWeight>& letto) {
  db::Transaction transaction = db.begin(job);
  // With a storey number, only that storey's rows are taken; without one, every storey of the job.
  // Rows are found by rowid, so two rows of one number both get the centre.
  const auto storeys = numPiano ? db.query("SELECT rowid FROM Piano WHERE NumCantiere = ?1 AND NumPiano = ?2",
                                           {job, *numPiano})
                                 : db.query("SELECT rowid FROM Piano WHERE NumCantiere = ?1", {job});
  // The centre is computed: written whatever the storeys held. The weight
  // goes over the one read, on the storey it was read on.
  std::vector<db::RowUpdate> rows;
  for (const auto& storey : storeys) {
    const std::optional<std::int64_t> key = db::asInteger(storey[0]);
    if (!key) continue;
    db::RowUpdate row{
        "Piano", *key, job, {{"Area", v.Area, std::nullopt}, {"Xm", v.Xm, std::nullopt}, {"Ym", v.Ym, std::nullopt}}};
    if (v.WiPiano) {
      // The read weight is the expected value only on the row it was read from; on any other row
      // the weight is written whatever that row held.
      const bool read = letto && letto->key == *key;
      row.fields.push_back({"WiPiano", valueOf(*v.WiPiano), read ? std::optional(letto->WiPiano) : std::nullopt});
    }
    rows.push_back(std::move(row));
  }
  scriviTuttoSeInvariato(db, job, std::move(rows));
  transaction.commit();
}

void setStoreyWeight(db::Database& db, std::int64_t job, const StoreyWeight& letto, const db::Value& wiPiano) {
  db::Transaction transaction = db.begin(job);
  // The one row must still be there: a nonzero gone count becomes a RowGone failure that names the
  // storey's number.
  if (writeIfUnchanged(db, job, {db::RowUpdate{"Piano", letto.key, job, {{"WiPiano", wiPiano, letto.WiPiano}}}}) != 0) {
    throw db::Error(db::Status::failure(db::Reason::RowGone, "storey " + std::to_string(letto.NumPiano) + " not found",
                                        db.path().string()));
  }
  transaction.commit();
}

void setStoreyCentreOfMass(db::Database& db, std::int64_t job, std::int64_t numPiano, double Xm, double Ym,
                           double Area) {
  db::Transaction transaction = db.begin(job);
  // The rowid is looked up first. Because || stops at a missing storey, the lambda, which reads
  // *storey, runs only when a storey was found.
  const std::optional<std::int64_t> storey = db::asInteger(
      db.queryValue("SELECT rowid FROM Piano WHERE NumCantiere = ?1 AND NumPiano = ?2", {job, numPiano}));
  const auto written = [&] {
    db::RowUpdate row{"Piano", *storey, job, {}};
    for (const auto& [field, value] : {std::pair{"Xm", Xm}, {"Ym", Ym}, {"Area", Area}}) {
      row.fields.push_back({field, value, std::nullopt});
    }
    // False when the row went between the lookup and the write; the same RowGone failure then
    // reports it.
    return writeIfUnchanged(db, job, {std::move(row)}) == 0;
  };
  if (!storey || !written()) {
    throw db::Error(db::Status::failure(db::Reason::RowGone, "storey " + std::to_string(numPiano) + " not found",
                                        db.path().string()));
  }
  transaction.commit();
}

std::int64_t setColumnPresence(db::Database& db, std::int64_t job, std::int64_t id, const std::string& presente,
                               const std::optional<db::Value>& letto) {
  // The gone count of one row is 0 or 1, so this returns 1 when the row was written and 0 when it
  // had gone.
  return 1 - writeIfUnchanged(db, job, {{"Pilastro", id, job, {{"Presente", presente, letto}}}});
}

std::int64_t setBeamPresence(db::Database& db, std::int64_t job, std::int64_t id, const BeamPresence& presenza,
                             const std::optional<BeamPresence>& letta) {
  // Given a pointer to a BeamPresence member, gives that member of the read presence, or no
  // expected value when none was read.
  const auto read = [&](db::Value BeamPresence::*field) {
    return letta ? std::optional<db::Value>((*letta).*field) : std::nullopt;
  };
  return 1 - writeIfUnchanged(db, job,
                              {{"Trave",
                                id,
                                job,
                                {{"Presente", presenza.Presente, read(&BeamPresence::Presente)},
                                 {"AssRif", presenza.AssRif, read(&BeamPresence::AssRif)}}}});
}

int setBeamLoads(db::Database& db, std::int64_t job, const std::vector<BeamLoad>& loads) {
  std::vector<db::RowUpdate> rows;
  // Each load carries its own read value. The count of beams gone meanwhile is returned, and the
  // remaining beams are written.
  for (const BeamLoad& l : loads) rows.push_back({"Trave", l.ID, job, {{"CaricoVert", l.CaricoVert, l.letto}}});
  return writeIfUnchanged(db, job, std::move(rows));
}

// The spans of a frame of a job, given its number and its Direzione as
// stored, as the writers match them.
#define JOB_SPANS_OF_FRAME(job, numero, direzione) \
  "NumCantiere = " job " AND NumTelaio IS " numero " AND " JOB_DIREZIONE("Direzione") " = " JOB_DIREZIONE(direzione)

FrameRenumbering renumberFrame(db::Database& db, std::int64_t job, std::int64_t id, const FrameKey& asRead,
                               const FrameKey& renumbered) {
  db::Transaction transaction = db.begin(job);
  const db::Status written =
      db::updateRow(db, {"Telaio",
                         id,
                         job,
                         {{"NumTelaio", renumbered.NumTelaio, asRead.NumTelaio},
                          {"Direzione", renumbered.Direzione, asRead.Direzione}}});
  // Both fields of the frame's row are checked against their values as read; a row changed
  // elsewhere returns at once, with no span or beam touched.
  if (written.reason == db::Reason::ChangedElsewhere) return FrameRenumbering::ChangedElsewhere;
  db::throwIfFailed(written);
  // Undone with the frame's row when the spans cannot follow it.
  const bool taken = !db.query("SELECT 1 FROM Campata_Telaio WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3")
                               " AND NOT (NumTelaio IS ?4 AND " JOB_DIREZIONE("Direzione") " IS " JOB_DIREZIONE("?5")
                               ") LIMIT 1",
                               {job, renumbered.NumTelaio, renumbered.Direzione, asRead.NumTelaio, asRead.Direzione})
                          .empty();
  // The query finds spans already filed under the new number and direction that are not also under
  // the old ones. Renumbering frame 2 X to 3 X while spans of 3 X exist stops here, since the move
  // would merge two frames; changing only the case of "x" to "X" is allowed.
  if (taken) return FrameRenumbering::SpansTaken;
  // The beams of its spans (whichever end each names first) carry the frame's number, before the spans move.
  db.exec("UPDATE Trave SET TelaioN = ?4 WHERE ID IN (SELECT Trave.ID FROM Campata_Telaio JOIN Trave USING (NumCantiere) "
          "WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3") " AND Trave.Piano = NumPiano AND "
          "((NumPil1 = Pil1 AND NumPil2 = Pil2) OR (NumPil1 = Pil2 AND NumPil2 = Pil1)))",
          {job, asRead.NumTelaio, asRead.Direzione, renumbered.NumTelaio});
  // The spans take the new number and the direction as typed, not upper-trimmed.
  db.exec("UPDATE Campata_Telaio SET NumTelaio = ?4, Direzione = ?5 WHERE " JOB_SPANS_OF_FRAME("?1", "?2", "?3"),
          {job, asRead.NumTelaio, asRead.Direzione, renumbered.NumTelaio, renumbered.Direzione});
  transaction.commit();
  return FrameRenumbering::Done;
}

#undef JOB_SPANS_OF_FRAME

void renameBeams(db::Database& db, std::int64_t job) {
  db::Transaction transaction = db.begin(job);
  // Every beam of the job is named from its two ends: NumPil1 4 and NumPil2 7 give "4-7"; an end
  // that is NULL makes the name NULL, as SQL's || does.
  db.exec("UPDATE Trave SET Trave = NumPil1 || '-' || NumPil2 WHERE NumCantiere = ?1", {job});
  transaction.commit();
}

void moveColumnLine(db::Database& db, std::int64_t job, const std::vector<ColumnPlace>& rows, Number barX,
                    Number barY) {
  std::vector<db::RowUpdate> writes;
  // One update per column row; a coordinate not given is left out, and one column row gone fails
  // the whole move.
  for (const ColumnPlace& c : rows) {
    db::RowUpdate row{"Pilastro", c.ID, job, {}};
    if (barX) row.fields.push_back({"BarX", *barX, c.BarX});
    if (barY) row.fields.push_back({"BarY", *barY, c.BarY});
    writes.push_back(std::move(row));
  }
  scriviTuttoSeInvariato(db, job, std::move(writes));
}

void copyColumnSectionsUp(db::Database& db, std::int64_t job, std::int64_t piano,
                          const std::vector<ColumnSection>& columns) {
  db::Transaction transaction = db.begin(job);
  std::vector<db::RowUpdate> rows;
  for (const ColumnSection& c : columns) {
    // The storey's row still as read: what was shown is what is copied.
    rows.push_back({"Pilastro",
                    c.ID,
                    job,
                    {{"NumPilastro", c.NumPilastro, c.NumPilastro},
                     {"Sezione", c.Sezione, c.Sezione},
                     {"Base", c.Base, c.Base},
                     {"Alt", c.Alt, c.Alt}}});
    // Every column of the same number on any higher storey takes the section, base and height,
    // whatever those rows held.
    for (const auto& above :
         db.query("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = ?2 AND Piano > ?3 ORDER BY ID",
                  {job, c.NumPilastro, piano})) {
      const std::optional<std::int64_t> id = db::asInteger(above[0]);
      if (!id) continue;
      db::RowUpdate copy{"Pilastro", *id, job, {}};
      for (const auto& [field, value] : {std::pair{"Sezione", &c.Sezione}, {"Base", &c.Base}, {"Alt", &c.Alt}}) {
        copy.fields.push_back({field, *value, std::nullopt});
      }
      rows.push_back(std::move(copy));
    }
  }
  scriviTuttoSeInvariato(db, job, std::move(rows));
  transaction.commit();
}

void setDerivedFields(db::Database& db, const std::vector<ColumnHeights>& columns, const std::vector<BeamEnds>& beams) {
  // No job is given: rows are matched by ID alone. With nothing to write, no transaction is begun.
  if (columns.empty() && beams.empty()) return;
  db::Transaction transaction = db.begin();
  for (const ColumnHeights& c : columns) db.exec("UPDATE Pilastro SET H1 = ?1, H2 = ?2 WHERE ID = ?3", {c.H1, c.H2, c.ID});
  for (const BeamEnds& b : beams) {
    std::vector<db::Value> v;
    // The values of b.values, in order, bind ?1 onwards (BarX1, BarY1, BarX2, BarY2, AltPil1,
    // AltPil2), and the ID is appended last as ?7.
    for (const Number& n : b.values) v.push_back(valueOf(n));
    v.emplace_back(b.ID);
    db.exec("UPDATE Trave SET BarX1 = ?1, BarY1 = ?2, BarX2 = ?3, BarY2 = ?4, AltPil1 = ?5, AltPil2 = ?6 WHERE ID = ?7",
            v);
  }
  transaction.commit();
}

void deleteColumn(db::Database& db, std::int64_t job, std::int64_t n) {
  db::Transaction transaction = db.begin(job);
  // Removes the spans that end on column n, then the column's rows on every storey, then the beams
  // that end on it.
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
    // Storey 1's numbers 3, 5, 9 become 1, 2, 3; the spans and beams ending on 3 move to 1 before
    // 5 is handled.
    const std::int64_t renumbered = ++k;
    db.exec(
        "UPDATE Campata_Telaio SET Pil1 = CASE WHEN Pil1 = ?2 THEN ?3 ELSE Pil1 END, "
        "Pil2 = CASE WHEN Pil2 = ?2 THEN ?3 ELSE Pil2 END WHERE NumCantiere = ?1 AND (Pil1 = ?2 OR Pil2 = ?2)",
        {job, old, renumbered});
    if (renameBeams) {
      // SQL's SET reads the old values, so the name is built from both ends as they become: beam
      // 5-9 is renamed 2-9 when 5 becomes 2, and is renamed again when 9's turn comes.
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
    // Matched by ID, so columns of other storeys that hold the old number keep it here.
    db.exec("UPDATE Pilastro SET NumPilastro = ?1 WHERE ID = ?2", {renumbered, row[0]});
  }

  // Storeys 2..N by their own order only.
  for (std::int64_t storey = 2; storey <= count; ++storey) {
    // Each storey above 1 is numbered 1, 2, ... in its own order, with no span or beam following;
    // the storeys are 2 to storeyCount.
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
  // The beams are renamed as they are renumbered, all within this one transaction.
  deleteColumn(db, job, n);
  renumberColumns(db, job, true);
  transaction.commit();
}

std::int64_t addSection(db::Database& db, Number base, Number altezza) {
  // The windows and the engine input hold a section's number as a 32-bit whole number.
  constexpr std::int64_t kMostSection = 2147483647;
  db::Transaction transaction = db.begin();
  // The max of an empty table is NULL, read as 0, so the first section is numbered 1.
  const std::int64_t greatest = db::asInteger(db.queryValue("SELECT max(Sez) FROM Sezioni")).value_or(0);
  if (greatest >= kMostSection) {
    throw db::Error(db::Status::refusedBecause(
        "Sez", "nessun numero di sezione libero dopo " + std::to_string(greatest)));
  }
  // One above the greatest number, and never below 1: a greatest of -3 gives 1, and a greatest of
  // 7 gives 8.
  const std::int64_t sez = std::max<std::int64_t>(greatest, 0) + 1;
  db.exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (?1, ?2, ?3)", {sez, valueOf(base), valueOf(altezza)});
  transaction.commit();
  return sez;
}

}  // namespace job
