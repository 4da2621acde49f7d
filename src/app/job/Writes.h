#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"

// The writes of a job's tables: each one a transaction of its own (a
// savepoint inside the caller's), bound parameters only; every one throws
// db::Error and then leaves nothing written. A write to the rows of a job
// finds the job still there first (db::Database::begin(job)).
namespace job {

// Deletes the job: its coefficients, storeys, columns, beams, spans, frames and its row.
void deleteJob(db::Database& db, std::int64_t job);

// Stores the seismic forces of storeys 1..n (forze[k] on NumPiano k + 1) as
// the two seismic load schemes: FxSchemaCaricoCond1 = FySchemaCaricoCond2 = F,
// FySchemaCaricoCond1 = FxSchemaCaricoCond2 = 0, the moments untouched; a
// storey not found is a failure (Reason::RowGone).
void saveSeismicForces(db::Database& db, std::int64_t job, const std::vector<double>& forze);

// The job's seismic coefficients, stored with it (a missing one as NULL).
// A file of schema 1 (which only reading leaves so) takes none: the failure
// is its reason for being read-only.
void saveCoefficients(db::Database& db, std::int64_t job, const Coefficients& c);

// Cantiere.Scala of the job.
void setScale(db::Database& db, std::int64_t job, double scala);

// Area, Xm, Ym and WiPiano of one storey, or of every storey of the job (no
// WiPiano given: it stays; given as none: it becomes missing, NULL).
struct StoreyCentre {
  double Area = 0, Xm = 0, Ym = 0;
  std::optional<Number> WiPiano;
};
void setStoreyCentre(db::Database& db, std::int64_t job, std::optional<std::int64_t> numPiano, const StoreyCentre& v);
// Xm, Ym and Area of one storey, WiPiano untouched.
void setStoreyCentreOfMass(db::Database& db, std::int64_t job, std::int64_t numPiano, double Xm, double Ym,
                           double Area);

// Presente of the job's column `id`; the rows changed (0: no such column of the job).
std::int64_t setColumnPresence(db::Database& db, std::int64_t job, std::int64_t id, const std::string& presente);
// Presente and AssRif of the job's beam `id`; the rows changed.
std::int64_t setBeamPresence(db::Database& db, std::int64_t job, std::int64_t id, const std::string& presente,
                             std::int64_t assRif);

// CaricoVert of each of the job's beams by ID; returns how many IDs name none
// of its beams. A job that is gone takes no load (Reason::JobGone).
struct BeamLoad {
  std::int64_t ID = 0;
  double CaricoVert = 0;
};
int setBeamLoads(db::Database& db, std::int64_t job, const std::vector<BeamLoad>& loads);

// Every beam of the job named after its ends ("2-3").
void renameBeams(db::Database& db, std::int64_t job);

// BarX and BarY of column line `numPilastro` on every storey; a coordinate not given stays.
void moveColumnLine(db::Database& db, std::int64_t job, std::int64_t numPilastro, Number barX, Number barY);

// Sezione, Base and Alt of each given column of a storey copied to the
// columns of its number on every storey above it.
struct ColumnSection {
  db::Value NumPilastro, Sezione, Base, Alt;  // as the storey's rows hold them
};
void copyColumnSectionsUp(db::Database& db, std::int64_t job, std::int64_t piano,
                          const std::vector<ColumnSection>& columns);

// What the 3D building view derives and stores: H1 and H2 of columns, and
// BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 of beams (none: NULL).
struct ColumnHeights {
  std::int64_t ID = 0;
  double H1 = 0, H2 = 0;
};
struct BeamEnds {
  std::int64_t ID = 0;
  std::array<Number, 6> values;
};
void setDerivedFields(db::Database& db, const std::vector<ColumnHeights>& columns, const std::vector<BeamEnds>& beams);

// Deletes, on every storey of the job, the spans that end on column n, the
// columns numbered n and the beams that end on n.
void deleteColumn(db::Database& db, std::int64_t job, std::int64_t n);

// Storey 1's columns by number (then ID) become 1, 2, 3 ..., every span and
// beam of every storey that ends on an old number following it; each storey
// from 2 to the job's Piano row count is then numbered 1, 2, 3 ... in its own
// order. `renameBeams`: a renumbered beam is named after its ends again
// ("2-3"). Returns the last storey numbered.
std::int64_t renumberColumns(db::Database& db, std::int64_t job, bool renameBeams);

// deleteColumn(n), then renumberColumns with the beams renamed, as one write.
void deleteColumnAndRenumber(db::Database& db, std::int64_t job, std::int64_t n);

}  // namespace job
