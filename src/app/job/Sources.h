#pragma once

#include <cstdint>
#include <string>

#include "app/db/RecordSet.h"
#include "app/db/Value.h"

// The record sources of the windows' cursors over the job's tables: every
// row of a table (what a cursor shows before it is set to a job), or the rows
// a window works on.
namespace job {

db::RecordSource allJobs();
db::RecordSource allStoreys();
db::RecordSource allColumns();
db::RecordSource allBeams();
db::RecordSource allFrames();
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
