#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/db/RowUpdate.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"

// The writes of a job's tables: each one a transaction of its own (a
// savepoint inside the caller's), bound parameters only; every one throws
// db::Error and then leaves nothing written. A write to the rows of a job
// finds the job still there first (db::Database::begin(job)).
namespace job {

// What a window saves over what it read and showed: every row by the
// identity it was read with (db::updateRow), in one transaction on the job's
// rows. A field written over a value read goes in only while the row still
// holds that value there: another window's change of it since refuses the
// whole save (db::Error, Reason::ChangedElsewhere, naming the row) and
// nothing is written; its change of a field not written here stays. A value
// outside its field's range (Ranges.h) refuses the save by name, as the reads
// would refuse it. A row no longer there (or not the job's) is passed over:
// returns how many were.
[[nodiscard]] int writeIfUnchanged(db::Database& db, std::int64_t job, std::vector<db::RowUpdate> rows);

// Deletes the job: its coefficients, storeys, columns, beams, spans, frames and its row.
void deleteJob(db::Database& db, std::int64_t job);

// Stores the seismic forces of storeys 1..n (forze[k] on NumPiano k + 1) as
// the two seismic load schemes: FxSchemaCaricoCond1 = FySchemaCaricoCond2 = F,
// FySchemaCaricoCond1 = FxSchemaCaricoCond2 = 0, the moments untouched; a
// storey not found is a failure (Reason::RowGone).
void saveSeismicForces(db::Database& db, std::int64_t job, const std::vector<double>& forze);

// The job's seismic coefficients, stored with it (a missing one as NULL):
// each one that differs from what the window read (`letti`, the read's 6, 1,
// 1, 1, 1 for a job without stored ones) is written over it, as
// writeIfUnchanged writes, a row gone failing it (Reason::RowGone); with none read (the stored row could not be read)
// every one replaces whatever is stored. A file of schema 1 (which only
// reading leaves so) takes none: the failure is its reason for being read-only.
void saveCoefficients(db::Database& db, std::int64_t job, const Coefficients& c,
                      const std::optional<Coefficients>& letti);

// Cantiere.Scala of the job, over the scale read (none: whatever is stored),
// as writeIfUnchanged writes; the job's row gone fails it (Reason::RowGone).
void setScale(db::Database& db, std::int64_t job, double scala, const std::optional<db::Value>& letta);

// Area, Xm, Ym and WiPiano of one storey, or of every storey of the job (no
// WiPiano given: it stays; given as none: it becomes missing, NULL).
// `letto`: the weight as read on one storey (by its rowid), written over
// only while that storey still holds it, as writeIfUnchanged writes; a row
// gone fails it (Reason::RowGone).
struct StoreyCentre {
  double Area = 0, Xm = 0, Ym = 0;
  std::optional<Number> WiPiano;
};
struct StoreyWeight {
  std::int64_t key = 0;
  std::int64_t NumPiano = 0;
  db::Value WiPiano;
};
void setStoreyCentre(db::Database& db, std::int64_t job, std::optional<std::int64_t> numPiano, const StoreyCentre& v,
                     const std::optional<StoreyWeight>& letto = std::nullopt);
// WiPiano of the storey `letto` was read on (by its rowid), over the weight
// read there, as writeIfUnchanged writes; the storey gone fails it
// (Reason::RowGone).
void setStoreyWeight(db::Database& db, std::int64_t job, const StoreyWeight& letto, const db::Value& wiPiano);
// Xm, Ym and Area of one storey, WiPiano untouched: computed values, written
// whatever the storey held, on the storey's row as writeIfUnchanged writes; a
// storey not found is a failure (Reason::RowGone).
void setStoreyCentreOfMass(db::Database& db, std::int64_t job, std::int64_t numPiano, double Xm, double Ym,
                           double Area);

// Presente of the job's column `id`, over the presence read there (none:
// whatever it holds), as writeIfUnchanged writes; the rows changed (0: no
// such column of the job).
[[nodiscard]] std::int64_t setColumnPresence(db::Database& db, std::int64_t job, std::int64_t id,
                                             const std::string& presente, const std::optional<db::Value>& letto);
// Presente and AssRif of the job's beam `id`, over what was read of them; the rows changed.
struct BeamPresence {
  db::Value Presente, AssRif;
};
[[nodiscard]] std::int64_t setBeamPresence(db::Database& db, std::int64_t job, std::int64_t id,
                                           const BeamPresence& presenza, const std::optional<BeamPresence>& letta);

// CaricoVert of each of the job's beams by ID, over the load read there
// (none: whatever the beam holds), as writeIfUnchanged writes; returns how
// many IDs name none of its beams. A job that is gone takes no load (Reason::JobGone).
struct BeamLoad {
  std::int64_t ID = 0;
  double CaricoVert = 0;
  std::optional<db::Value> letto;
};
[[nodiscard]] int setBeamLoads(db::Database& db, std::int64_t job, const std::vector<BeamLoad>& loads);

// A frame's number and direction as stored (NumTelaio, Direzione).
struct FrameKey {
  db::Value NumTelaio, Direzione;
};
enum class FrameRenumbering {
  Done,
  ChangedElsewhere,  // the frame's row no longer holds the number and direction read: nothing written
  SpansTaken,        // spans already stand under the new number and direction: nothing written
};
// The job's frame `id` given a new number and direction, and its spans with
// it, as one write: a frame is what its spans say, so the spans filed under
// the number and direction the frame held (`asRead`) follow it, and the frame
// keeps its beams, elevation and loads; the beams of its spans carry its new
// number (Trave.TelaioN). The frame's spans are those the
// writers find for it: the same number (NULL with NULL), and a Direzione that
// upper-cased and trimmed of blanks is the frame's, upper-cased and trimmed of
// blanks and tabs. The frame's row is written as every row over what was
// read of it (db::updateRow): one that no longer holds the number and
// direction read is ChangedElsewhere, one that is gone a failure
// (Reason::RowGone). Spans already under the new number and direction would
// join the frame for good: refused (SpansTaken).
[[nodiscard]] FrameRenumbering renumberFrame(db::Database& db, std::int64_t job, std::int64_t id,
                                             const FrameKey& asRead, const FrameKey& renumbered);

// Every beam of the job named after its ends ("2-3").
void renameBeams(db::Database& db, std::int64_t job);

// BarX and BarY of the rows of a column line, each over the coordinates read
// there, as writeIfUnchanged writes; a coordinate not given stays. A row gone
// meanwhile fails the whole move (Reason::RowGone): nothing is written.
struct ColumnPlace {
  std::int64_t ID = 0;
  db::Value BarX, BarY;  // as read
};
void moveColumnLine(db::Database& db, std::int64_t job, const std::vector<ColumnPlace>& rows, Number barX,
                    Number barY);

// Sezione, Base and Alt of each given column of a storey, as the window read
// its row, copied to the columns of its number on every storey above it, in
// one write that goes in only while each of those rows still holds what was
// read (as writeIfUnchanged writes): another window's change of a section
// copied refuses the whole copy, as does a row gone (Reason::RowGone).
struct ColumnSection {
  std::int64_t ID = 0;                        // the storey's row
  db::Value NumPilastro, Sezione, Base, Alt;  // as read there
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

// A new section type of these sides, numbered after the greatest number of
// the catalogue (1 in an empty one); returns its number. No number left
// after the greatest is a refusal of Sez saying so.
std::int64_t addSection(db::Database& db, Number base, Number altezza);

}  // namespace job
