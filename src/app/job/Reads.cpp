/*
 * Most reads here go through ofJob. It opens a read transaction, checks the job's Cantiere row
 * with requireJob, runs the query, and commits, so a job's existence and its rows come from one
 * snapshot. The rows:: converters turn each row into a record, through rows::all or rows::first,
 * and throw on a value out of range. Reads by ID alone, readJob and readSections skip the job
 * check and open no transaction of their own. holdsCoefficients decides from the file's
 * user_version whether the coefficients table is queried at all.
 */
#include "app/job/Reads.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "app/job/Rows.h"

namespace job {

namespace {

// A read of the job's rows in one read transaction with the job itself: a
// job another program deleted (its rows left behind or not) is told as gone,
// never read as a job without rows or with rows of no job.
template <class F>
auto ofJob(db::Database& db, std::int64_t job, F&& read) {
  // The commit comes only after the read returns. A throw from requireJob or from the read leaves
  // this transaction uncommitted.
  db::Transaction lettura = db.beginRead();
  requireJob(db, job);
  auto result = std::forward<F>(read)();
  lettura.commit();
  return result;
}

}  // namespace

std::optional<Cantiere> readJob(db::Database& db, std::int64_t job) {
  // Not wrapped in ofJob: a missing job gives none here, not JobGone.
  return rows::first(db, db.query("SELECT " JOB_CANTIERE_FIELDS " FROM Cantiere WHERE NumCantiere = ?1", {job}),
                     rows::cantiere);
}

db::Error jobGone(const db::Database& db, std::int64_t job) {
  db::Status gone =
      db::Status::failure(db::Reason::JobGone, "job " + std::to_string(job) + " no longer exists", db.path().string());
  // Marks the failure as one met while reading, as rows::refuse does for a value out of range.
  gone.read = true;
  return db::Error(std::move(gone));
}

void requireJob(db::Database& db, std::int64_t job) {
  // A Cantiere row whose NumCantiere is NULL never matches, so its job counts as gone.
  if (db.query("SELECT 1 FROM Cantiere WHERE NumCantiere = ?1", {job}).empty()) throw jobGone(db, job);
}

std::vector<Piano> readStoreys(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    return rows::all(
        db, "SELECT " JOB_PIANO_FIELDS " FROM Piano WHERE NumCantiere = ?1 ORDER BY NumPiano", {job},
        rows::piano);
  });
}

std::optional<Piano> readStorey(db::Database& db, std::int64_t job, std::int64_t numPiano) {
  return ofJob(db, job, [&] {
    // If several rows share the storey number, the one with the lowest rowid is returned.
    return rows::first(db, db.query("SELECT " JOB_PIANO_FIELDS
                                    " FROM Piano WHERE NumCantiere = ?1 AND NumPiano = ?2 ORDER BY rowid LIMIT 1",
                                    {job, numPiano}),
                       rows::piano);
  });
}

std::int64_t storeyCount(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    // COUNT(*) includes rows whose NumPiano is NULL, so the count can exceed the storeys topStorey
    // sees.
    return wholeOf(db.queryValue("SELECT COUNT(*) FROM Piano WHERE NumCantiere = ?1", {job})).value_or(0);
  });
}

Whole topStorey(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    // The highest of the numbers as the storeys' records read them (each
    // checked as theirs are), never a text or a real that is no whole number
    // (where the table takes any type, SQL's MAX puts them above every number).
    const auto storeys = db.query("SELECT NumPiano, NumCantiere FROM Piano WHERE NumCantiere = ?1", {job});
    Whole top;
    // NumCantiere is selected as the second column so that a refused NumPiano can name its job.
    for (const Whole& n : rows::all(db, storeys, rows::storeyNumber)) {
      // NULL storey numbers are skipped: numbers 1, 3, NULL, 2 give 3, and no number at all gives
      // none.
      if (n && (!top || *n > *top)) top = n;
    }
    return top;
  });
}

std::vector<Pilastro> readColumns(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    // The comparator orders by the same keys as the third query's ORDER BY: Piano, NumPilastro,
    // ID.
    return rows::tuttiInOrdine(
        db, "SELECT count(*) FROM Pilastro WHERE NumCantiere = ?1",
        "SELECT " JOB_PILASTRO_FIELDS
        " FROM Pilastro WHERE ID IN (SELECT ID FROM Pilastro WHERE NumCantiere = ?1) ORDER BY ID",
        "SELECT " JOB_PILASTRO_FIELDS " FROM Pilastro WHERE NumCantiere = ?1 ORDER BY Piano, NumPilastro, ID", {job},
        rows::pilastro, [](const Pilastro& a, const Pilastro& b) {
          // An empty NumPilastro sorts before any number, as NULL sorts first in SQLite's
          // ascending ORDER BY.
          return std::tie(a.Piano, a.NumPilastro, a.ID) < std::tie(b.Piano, b.NumPilastro, b.ID);
        });
  });
}

std::vector<Pilastro> readColumns(db::Database& db, std::int64_t job, std::int64_t piano) {
  return ofJob(db, job, [&] {
    return rows::all(db, "SELECT " JOB_PILASTRO_FIELDS
                         " FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 ORDER BY NumPilastro, ID",
                         {job, piano},
                     rows::pilastro);
  });
}

std::vector<Pilastro> readColumnLine(db::Database& db, std::int64_t job, std::int64_t numero) {
  return ofJob(db, job, [&] {
    return rows::all(db, "SELECT " JOB_PILASTRO_FIELDS
                         " FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = ?2 ORDER BY Piano, ID",
                         {job, numero},
                     rows::pilastro);
  });
}

std::optional<Pilastro> readColumn(db::Database& db, std::int64_t id) {
  // No job check and no transaction: an ID not found, or one whose key fields are NULL, gives
  // none.
  return rows::first(db, db.query("SELECT " JOB_PILASTRO_FIELDS " FROM Pilastro WHERE ID = ?1", {id}), rows::pilastro);
}

std::optional<Pilastro> readColumnAt(db::Database& db, std::int64_t job, std::int64_t piano, std::int64_t numero) {
  return ofJob(db, job, [&] {
    // Among columns that share storey and number, the lowest ID is returned.
    return rows::first(db, db.query("SELECT " JOB_PILASTRO_FIELDS
                                    " FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPilastro = ?3 "
                                    "ORDER BY ID LIMIT 1",
                                    {job, piano, numero}),
                       rows::pilastro);
  });
}

std::vector<Trave> readBeams(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    return rows::tuttiInOrdine(
        db, "SELECT count(*) FROM Trave WHERE NumCantiere = ?1",
        "SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE ID IN (SELECT ID FROM Trave WHERE NumCantiere = ?1) ORDER BY ID",
        "SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE NumCantiere = ?1 ORDER BY Piano, ID", {job}, rows::trave,
        [](const Trave& a, const Trave& b) { return std::tie(a.Piano, a.ID) < std::tie(b.Piano, b.ID); });
  });
}

std::vector<Trave> readBeams(db::Database& db, std::int64_t job, std::int64_t piano) {
  return ofJob(db, job, [&] {
    return rows::all(db, "SELECT " JOB_TRAVE_FIELDS
                         " FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 ORDER BY ID",
                         {job, piano},
                     rows::trave);
  });
}

std::optional<Trave> readBeam(db::Database& db, std::int64_t id) {
  return rows::first(db, db.query("SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE ID = ?1", {id}), rows::trave);
}

std::optional<Trave> readBeam(db::Database& db, std::int64_t job, std::int64_t id) {
  return ofJob(db, job, [&] {
    // A beam of another job gives none, while a job that is gone throws JobGone.
    return rows::first(
        db, db.query("SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE ID = ?1 AND NumCantiere = ?2", {id, job}),
        rows::trave);
  });
}

bool holdsCoefficients(db::Database& db) {
  // A user_version below 2, or one that is not a whole number, counts as schema 1.
  return wholeOf(db.queryValue("PRAGMA user_version")).value_or(0) >= 2;
}

Coefficients readCoefficients(db::Database& db, std::int64_t job) {
  return ofJob(db, job, [&] {
    // Files of schema 1 are never queried for this table. Such a file, or a job without a
    // coefficients row, gets a default-built Coefficients.
    if (!holdsCoefficients(db)) return Coefficients{};
    return rows::first(db,
                       db.query("SELECT " JOB_COEFFICIENTI_FIELDS " FROM CoefficientiStruttura WHERE NumCantiere = ?1",
                                {job}),
                       rows::coefficienti)
        .value_or(Coefficients{});
  });
}

std::vector<Sezione> readSections(db::Database& db) {
  // Not limited to one job: the whole catalogue, in rowid order.
  return rows::all(db, "SELECT " JOB_SEZIONE_FIELDS " FROM Sezioni ORDER BY rowid", {}, rows::sezione);
}

std::optional<Sezione> sectionBySides(const std::vector<Sezione>& sections, double base, double altezza) {
  for (const Sezione& s : sections) {
    // The match uses an absolute tolerance, so a stored 0.3000001 matches 0.3. A section with a
    // NULL side never matches.
    if (s.Base && s.Altezza && std::abs(*s.Base - base) < 1e-6 && std::abs(*s.Altezza - altezza) < 1e-6) return s;
  }
  return std::nullopt;
}

}  // namespace job
