#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/db/RecordSet.h"
#include "app/db/Value.h"

// The record sources of the windows' cursors over the job's tables: the rows
// of the open job (what a cursor shows before a window narrows it), or the
// rows a window works on. No source of a job's table reaches another job's rows.
namespace job {

// The job's rows of a table holding NumCantiere, in table order; none for job 0 (no job open).
db::RecordSource rowsOfJob(std::string_view table, std::int64_t job);
// The section catalogue in table order (it belongs to no job).
db::RecordSource allSections();

// The job list: every job by Nome, or those whose Nome matches `pattern` then anything.
db::RecordSource jobsByName();
db::RecordSource jobsNamed(const std::string& pattern);
// The job's own row.
db::RecordSource jobRow(std::int64_t job);

// The job's storeys by NumPiano; one storey.
db::RecordSource storeysOf(std::int64_t job);
db::RecordSource storeyRow(std::int64_t job, std::int64_t numPiano);

// The columns of a storey by NumPilastro; the beams of a storey by NumPil1, NumPil2.
db::RecordSource columnsOfStorey(std::int64_t job, std::int64_t piano);
db::RecordSource beamsOfStorey(std::int64_t job, std::int64_t piano);
// The job's beams with an end on column n.
db::RecordSource beamsEndingOn(std::int64_t job, const db::Value& n);

// The job's frames by Direzione, NumTelaio.
db::RecordSource framesOf(std::int64_t job);

// The section catalogue by Sez.
db::RecordSource sectionsBySez();

}  // namespace job
