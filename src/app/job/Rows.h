#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Value.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"

// Inside the job library: the field list each record is selected with, and
// the record of a selected row (none when its key is not a whole number, a
// refusal when a value is outside its range); the deletion of a job's rows
// that a new job and a job's deletion share. The lists are macros so that
// each query stays one literal text; those of a job's tables end with
// NumCantiere, which names the job in a refusal.
#define JOB_CANTIERE_FIELDS "NumCantiere, Nome, Scala, ModuloElast"
#define JOB_PIANO_FIELDS                                                                                  \
  "NumPiano, Alt, WiPiano, Area, Xm, Ym, FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1, " \
  "FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2, NumCantiere"
#define JOB_PILASTRO_FIELDS \
  "ID, Piano, NumPilastro, BarX, BarY, Sezione, Base, Alt, Presente, InterPiano, H1, H2, NumCantiere"
#define JOB_TRAVE_FIELDS                                                                                      \
  "ID, Piano, Trave, Sezione, Base, Alt, Presente, NumPil1, NumPil2, CaricoVert, AssRif, Dir, BarX1, BarY1, " \
  "BarX2, BarY2, AltPil1, AltPil2, NumCantiere"
#define JOB_TELAIO_FIELDS "ID, NumTelaio, Tipo, Direzione, NumCampate, NumCantiere"
#define JOB_CAMPATA_FIELDS "ID, NumTelaio, NumPiano, Direzione, Pil1, Pil2, NumCantiere"
#define JOB_SEZIONE_FIELDS "Sez, Base, Altezza"
#define JOB_COEFFICIENTI_FIELDS "S, R, E, B, I, NumCantiere"
// A frame's or a span's Direzione as the frames read it (upperTrimmed).
#define JOB_DIREZIONE(campo) "upper(trim(" campo ", ' ' || char(9)))"

namespace job {

// Deletes the rows that carry the job's number, its Cantiere row apart: its
// coefficients, storeys, columns, beams, spans and frames (inside the caller's transaction).
void deleteRowsOf(db::Database& db, std::int64_t job);
// Whether the file holds the jobs' coefficients (schema 2): a file of schema
// 1 stays so only where it can only be read.
bool holdsCoefficients(db::Database& db);

}  // namespace job

namespace job::rows {

using Row = std::vector<db::Value>;

// A stored value outside the range the program can serve (Ranges.h), as a
// record function meets it: "tabella <t>, campo <f>, cantiere <n>, valore <v>".
struct OutOfRange {
  std::string what;
};
// The refusal of the value as a failed read of the database (Reason::InadmissibleValue).
[[noreturn]] void refuse(const db::Database& db, const OutOfRange& value);

std::optional<Cantiere> cantiere(const Row& r);
std::optional<Piano> piano(const Row& r);
std::optional<Pilastro> pilastro(const Row& r);
std::optional<Trave> trave(const Row& r);
std::optional<Telaio> telaio(const Row& r);
std::optional<CampataTelaio> campata(const Row& r);
std::optional<Sezione> sezione(const Row& r);
std::optional<Coefficients> coefficienti(const Row& r);
// A storey number and its job, as a Piano record's number is read.
std::optional<Whole> storeyNumber(const Row& r);

// Every row that gives a record; a value out of its range refuses them all.
template <class T>
std::vector<T> all(const db::Database& db, const std::vector<Row>& rows, std::optional<T> (*record)(const Row&)) {
  std::vector<T> out;
  out.reserve(rows.size());
  try {
    for (const Row& r : rows) {
      if (std::optional<T> t = record(r)) out.push_back(std::move(*t));
    }
  } catch (const OutOfRange& value) {
    refuse(db, value);
  }
  return out;
}

// The same of a query, its rows read one at a time (a whole job's).
template <class T>
std::vector<T> all(db::Database& db, db::LiteralSql sql, const std::vector<db::Value>& params,
                   std::optional<T> (*record)(const Row&)) {
  std::vector<T> out;
  try {
    db.query(sql, params, [&](const Row& r) {
      if (std::optional<T> t = record(r)) out.push_back(std::move(*t));
    });
  } catch (const OutOfRange& value) {
    refuse(db, value);
  }
  return out;
}

// The same of a job's rows, read in the table's rowid order (`perRowid`: the
// job's IDs as a subquery, so the table's pages are read one after the other
// however large the job, with no sort of whole rows in the file), then put in
// the order of `ordered`, which `before` gives as a strict order of the
// records. A refusal is that of `ordered` itself, so that it names the row
// that order meets first, as it always has.
// `count` counts the rows first: the records are large, and a job's list
// grown a row at a time would be copied anew each time it doubles.
template <class T, class Before>
std::vector<T> tuttiInOrdine(db::Database& db, db::LiteralSql count, db::LiteralSql perRowid, db::LiteralSql ordered,
                          const std::vector<db::Value>& params, std::optional<T> (*record)(const Row&),
                          Before before) {
  std::vector<T> out;
  try {
    out.reserve(std::size_t(std::max<std::int64_t>(0, db::asInteger(db.queryValue(count, params)).value_or(0))));
    db.query(perRowid, params, [&](const Row& r) {
      if (std::optional<T> t = record(r)) out.push_back(std::move(*t));
    });
  } catch (const OutOfRange&) {
    return all(db, ordered, params, record);
  }
  if (std::is_sorted(out.begin(), out.end(), before)) return out;
  // The records are large: their places are sorted, then each is moved once.
  std::vector<std::size_t> place(out.size());
  std::iota(place.begin(), place.end(), std::size_t{0});
  std::sort(place.begin(), place.end(), [&](std::size_t a, std::size_t b) { return before(out[a], out[b]); });
  std::vector<T> sorted;
  sorted.reserve(out.size());
  for (std::size_t i : place) sorted.push_back(std::move(out[i]));
  return sorted;
}

// The record of the first row, if any row gives one.
template <class T>
std::optional<T> first(const db::Database& db, const std::vector<Row>& rows, std::optional<T> (*record)(const Row&)) {
  try {
    for (const Row& r : rows) {
      if (std::optional<T> t = record(r)) return t;
    }
  } catch (const OutOfRange& value) {
    refuse(db, value);
  }
  return std::nullopt;
}

}  // namespace job::rows
