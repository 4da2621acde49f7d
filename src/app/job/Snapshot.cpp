#include "app/job/Snapshot.h"

#include "app/job/Reads.h"
#include "app/job/Rows.h"

namespace job {

Snapshot Snapshot::read(db::Database& db, std::int64_t job) {
  // One read transaction: another program's change of the job, its delete
  // included, comes wholly before the read or after it, never between two queries.
  db::Transaction lettura = db.beginRead();
  Snapshot s;
  s.job = job;
  s.cantiere = readJob(db, job);
  // Deleted before the read, by another program: no command takes its rows for a job.
  if (!s.cantiere) throw jobGone(db, job);
  s.piani = readStoreys(db, job);
  s.pilastri = readColumns(db, job);
  s.travi = readBeams(db, job);
  s.telai = rows::all(db, db.query("SELECT " JOB_TELAIO_FIELDS " FROM Telaio WHERE NumCantiere = ?1 "
                               "ORDER BY upper(trim(Direzione)), NumTelaio, ID",
                               {job}),
                      rows::telaio);
  s.campate = rows::all(db, db.query("SELECT " JOB_CAMPATA_FIELDS " FROM Campata_Telaio WHERE NumCantiere = ?1 "
                                 "ORDER BY NumPiano, Pil1, Pil2, ID",
                                 {job}),
                        rows::campata);
  s.sezioni = readSections(db);
  lettura.commit();
  s.index();
  return s;
}

Snapshot Snapshot::readFrame(db::Database& db, std::int64_t job, const Whole& numTelaio, std::string_view direction) {
  db::Transaction lettura = db.beginRead();  // one state of the frame, as read() reads one of the job
  Snapshot s;
  s.job = job;
  s.piani = readStoreys(db, job);
  const db::Value telaio = valueOf(numTelaio);
  const std::string asse(direction);
  s.campate = rows::all(db, db.query("SELECT " JOB_CAMPATA_FIELDS " FROM Campata_Telaio WHERE NumCantiere = ?1 "
                                 "AND NumTelaio IS ?2 AND upper(trim(Direzione)) = ?3 "
                                 "ORDER BY NumPiano, Pil1, Pil2, ID",
                                 {job, telaio, asse}),
                        rows::campata);
  // The frame's column lines, as a subquery of each read.
#define JOB_FRAME_LINES                                                                                     \
  "(SELECT Pil1 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 AND upper(trim(Direzione)) = ?3 " \
  "UNION SELECT Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 "                         \
  "AND upper(trim(Direzione)) = ?3)"
  s.pilastri = rows::all(db, db.query("SELECT " JOB_PILASTRO_FIELDS " FROM Pilastro WHERE NumCantiere = ?1 "
                                  "AND NumPilastro IN " JOB_FRAME_LINES " ORDER BY Piano, NumPilastro, ID",
                                  {job, telaio, asse}),
                         rows::pilastro);
  s.travi = rows::all(db, db.query("SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE NumCantiere = ?1 "
                               "AND NumPil1 IN " JOB_FRAME_LINES " AND NumPil2 IN " JOB_FRAME_LINES
                               " ORDER BY Piano, ID",
                               {job, telaio, asse}),
                      rows::trave);
#undef JOB_FRAME_LINES
  lettura.commit();
  s.index();
  return s;
}

void Snapshot::index() {
  // The first row of a key is the one of lowest ID: each list holds its keys' rows in ID order.
  // A row without a number is no row of that number.
  for (std::size_t i = 0; i < piani.size(); ++i) {
    if (piani[i].NumPiano) storeyAt_.try_emplace(*piani[i].NumPiano, i);
  }
  for (std::size_t i = 0; i < pilastri.size(); ++i) {
    if (pilastri[i].NumPilastro) columnAt_.try_emplace({pilastri[i].Piano, *pilastri[i].NumPilastro}, i);
  }
  for (std::size_t i = 0; i < travi.size(); ++i) {
    const Trave& t = travi[i];
    if (t.NumPil1 && t.NumPil2) beamAt_.try_emplace({t.Piano, *t.NumPil1, *t.NumPil2}, i);
  }
  for (std::size_t i = 0; i < campate.size(); ++i) {
    const Text asse = upperTrimmed(campate[i].Direzione);
    if (campate[i].NumPiano && asse) spansOf_[{campate[i].NumTelaio, *asse}].push_back(i);
  }
}

const Piano* Snapshot::storey(std::int64_t numPiano) const {
  const auto it = storeyAt_.find(numPiano);
  return it == storeyAt_.end() ? nullptr : &piani[it->second];
}

const Pilastro* Snapshot::column(std::int64_t piano, std::int64_t numero) const {
  const auto it = columnAt_.find({piano, numero});
  return it == columnAt_.end() ? nullptr : &pilastri[it->second];
}

const Trave* Snapshot::beam(std::int64_t piano, std::int64_t numPil1, std::int64_t numPil2) const {
  const auto it = beamAt_.find({piano, numPil1, numPil2});
  return it == beamAt_.end() ? nullptr : &travi[it->second];
}

std::vector<const CampataTelaio*> Snapshot::spansOf(const Whole& numTelaio, std::string_view direction) const {
  std::vector<const CampataTelaio*> out;
  const auto it = spansOf_.find(std::pair(numTelaio, std::string(direction)));
  if (it != spansOf_.end()) {
    for (std::size_t i : it->second) out.push_back(&campate[i]);
  }
  return out;
}

}  // namespace job
