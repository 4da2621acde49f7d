#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/db/Database.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"

// The reads of a job's tables, one per need; every one throws db::Error when
// the database fails, and when a value it meets is outside the range the
// program can serve (Ranges.h: Reason::InadmissibleValue, told as a read
// naming the table, field, job and value). A read of a job's rows finds the
// job first, in the same read: a job that is gone fails it with
// Reason::JobGone. Rows of one key come in ID order unless said otherwise.
namespace job {

std::optional<Cantiere> readJob(db::Database& db, std::int64_t job);
// What a read of a job that no longer exists fails with: Reason::JobGone, told as a read.
db::Error jobGone(const db::Database& db, std::int64_t job);
// Throws jobGone when the job's row is not there (deleted by the job list or another program).
void requireJob(db::Database& db, std::int64_t job);

// The storeys by NumPiano.
std::vector<Piano> readStoreys(db::Database& db, std::int64_t job);
std::optional<Piano> readStorey(db::Database& db, std::int64_t job, std::int64_t numPiano);
// How many Piano rows the job has; the highest NumPiano (none without a storey).
std::int64_t storeyCount(db::Database& db, std::int64_t job);
Whole topStorey(db::Database& db, std::int64_t job);

// The job's columns by Piano, NumPilastro, ID; those of one storey by NumPilastro, ID.
std::vector<Pilastro> readColumns(db::Database& db, std::int64_t job);
std::vector<Pilastro> readColumns(db::Database& db, std::int64_t job, std::int64_t piano);
// The column line `numero` of the job: its column on every storey, by Piano, ID.
std::vector<Pilastro> readColumnLine(db::Database& db, std::int64_t job, std::int64_t numero);
std::optional<Pilastro> readColumn(db::Database& db, std::int64_t id);
// The first column (by ID) numbered `numero` on the storey.
std::optional<Pilastro> readColumnAt(db::Database& db, std::int64_t job, std::int64_t piano, std::int64_t numero);

// The job's beams by Piano, ID; those of one storey by ID.
std::vector<Trave> readBeams(db::Database& db, std::int64_t job);
std::vector<Trave> readBeams(db::Database& db, std::int64_t job, std::int64_t piano);
std::optional<Trave> readBeam(db::Database& db, std::int64_t id);
// The beam `id` when it is one of the job's.
std::optional<Trave> readBeam(db::Database& db, std::int64_t job, std::int64_t id);

// The job's seismic coefficients as stored; 6, 1, 1, 1, 1 for a job that has
// none stored, or in a file of schema 1 (one that can only be read).
Coefficients readCoefficients(db::Database& db, std::int64_t job);

// The section catalogue in table order.
std::vector<Sezione> readSections(db::Database& db);
// The first section (table order) whose sides match within 1e-6: how a column
// along Y finds its section turned by 90 degrees.
std::optional<Sezione> sectionBySides(const std::vector<Sezione>& sections, double base, double altezza);

}  // namespace job
