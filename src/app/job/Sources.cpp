/*
 * Builds the db::RecordSource each window's cursor reads: a table, groups of conditions, and the
 * fields to sort by. Each source of a job's table carries a NumCantiere = job condition, so a
 * cursor opened on it stays within that job; only the section catalogue, which belongs to no job,
 * has none. The entries of `where` narrow one another, as storeyRow's job and storey do.
 */
#include "app/job/Sources.h"

namespace job {

db::RecordSource rowsOfJob(std::string_view table, std::int64_t job) {
  // Starts from the whole table, so the group pushed next is what confines it; it is pushed even
  // for job 0, where it is empty.
  db::RecordSource source = db::RecordSource::whole(table);
  // An OR of nothing selects nothing: no job, no rows.
  source.where.push_back(job != 0 ? std::vector<db::Cond>{{"NumCantiere", db::Op::Eq, job}} : std::vector<db::Cond>{});
  return source;
}

db::RecordSource allSections() { return db::RecordSource::whole("Sezioni"); }

db::RecordSource jobsByName() { return {"Cantiere", {}, {{"Nome", false}}}; }

db::RecordSource jobsNamed(const std::string& pattern) {
  return {"Cantiere", {{{"Nome", db::Op::NamePattern, pattern}}}, {{"Nome", false}}};
}

db::RecordSource jobRow(std::int64_t job) { return {"Cantiere", {{{"NumCantiere", db::Op::Eq, job}}}, {}}; }

db::RecordSource storeysOf(std::int64_t job) {
  return {"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", false}}};
}

db::RecordSource storeyRow(std::int64_t job, std::int64_t numPiano) {
  return {"Piano", {{{"NumCantiere", db::Op::Eq, job}}, {{"NumPiano", db::Op::Eq, numPiano}}}, {}};
}

db::RecordSource columnsOfStorey(std::int64_t job, std::int64_t piano) {
  return {"Pilastro", {{{"NumCantiere", db::Op::Eq, job}}, {{"Piano", db::Op::Eq, piano}}}, {{"NumPilastro", false}}};
}

db::RecordSource beamsOfStorey(std::int64_t job, std::int64_t piano) {
  return {"Trave",
          {{{"NumCantiere", db::Op::Eq, job}}, {{"Piano", db::Op::Eq, piano}}},
          {{"NumPil1", false}, {"NumPil2", false}}};
}

// Both ends sit in one group, so they are alternatives: a beam whose NumPil1 or NumPil2 is n
// matches, and a beam with both ends on n is still one row.
db::RecordSource beamsEndingOn(std::int64_t job, const db::Value& n) {
  return {"Trave", {{{"NumCantiere", db::Op::Eq, job}}, {{"NumPil1", db::Op::Eq, n}, {"NumPil2", db::Op::Eq, n}}}, {}};
}

db::RecordSource framesOf(std::int64_t job) {
  return {"Telaio", {{{"NumCantiere", db::Op::Eq, job}}}, {{"Direzione", false}, {"NumTelaio", false}}};
}

db::RecordSource sectionsBySez() { return {"Sezioni", {}, {{"Sez", false}}}; }

}  // namespace job
