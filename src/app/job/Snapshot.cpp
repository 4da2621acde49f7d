#include "app/job/Snapshot.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "app/db/NumberText.h"
#include "app/job/Reads.h"
#include "app/job/Rows.h"
#include "base/TestoMostrabile.h"

namespace job {

namespace {

// Rows that cannot be read as the job they describe are refused by name, as a
// value out of range is: "tabella <t>, cantiere <n>, <what>".
[[noreturn]] void refuseRows(const db::Database& db, std::int64_t job, const char* table, const std::string& what) {
  rows::refuse(db, {std::string("tabella ") + table + ", cantiere " + std::to_string(job) + ", " + what});
}

std::string number(const Whole& n) { return db::boxText(valueOf(n)); }

// A member between two columns, whichever end is stored first.
std::string between(std::int64_t a, std::int64_t b) {
  return "tra i pilastri " + std::to_string(std::min(a, b)) + " e " + std::to_string(std::max(a, b));
}

// Of the rows' keys, each with its row's place: the place of the first row
// whose key an earlier row holds. One sort of a list, not a tree of nodes:
// a large job's members are many.
template <class Key>
std::optional<std::size_t> primaSecondaRiga(std::vector<std::pair<Key, std::size_t>> keys) {
  std::sort(keys.begin(), keys.end());
  std::optional<std::size_t> first;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].first == keys[i - 1].first && (!first || keys[i].second < *first)) first = keys[i].second;
  }
  return first;
}

// A second row of one member (a column of a storey, a beam or a span between
// the same two columns, in either order) would be taken once by one block of
// the engine input and passed over by another, or left out in silence.
void refuseSecondRows(const db::Database& db, const Snapshot& s) {
  std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::size_t>> columns;
  columns.reserve(s.pilastri.size());
  for (std::size_t i = 0; i < s.pilastri.size(); ++i) {
    const Pilastro& p = s.pilastri[i];
    if (p.NumPilastro) columns.push_back({{p.Piano, *p.NumPilastro}, i});
  }
  if (const auto i = primaSecondaRiga(std::move(columns))) {
    const Pilastro& p = s.pilastri[*i];
    refuseRows(db, s.job, "Pilastro",
               "due righe del pilastro " + number(p.NumPilastro) + " al piano " + std::to_string(p.Piano));
  }
  std::vector<std::pair<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::size_t>> beams;
  beams.reserve(s.travi.size());
  for (std::size_t i = 0; i < s.travi.size(); ++i) {
    const Trave& t = s.travi[i];
    if (t.NumPil1 && t.NumPil2) beams.push_back({{t.Piano, std::min(*t.NumPil1, *t.NumPil2), std::max(*t.NumPil1, *t.NumPil2)}, i});
  }
  if (const auto i = primaSecondaRiga(std::move(beams))) {
    const Trave& t = s.travi[*i];
    refuseRows(db, s.job, "Trave",
               "due righe della trave " + between(*t.NumPil1, *t.NumPil2) + " al piano " + std::to_string(t.Piano));
  }
  std::vector<std::pair<std::tuple<Whole, std::string, std::int64_t, std::int64_t, std::int64_t>, std::size_t>> spans;
  spans.reserve(s.campate.size());
  for (std::size_t i = 0; i < s.campate.size(); ++i) {
    const CampataTelaio& c = s.campate[i];
    Text asse = upperTrimmed(c.Direzione);
    if (!asse || !c.NumPiano || !c.Pil1 || !c.Pil2) continue;
    spans.push_back(
        {{c.NumTelaio, std::move(*asse), *c.NumPiano, std::min(*c.Pil1, *c.Pil2), std::max(*c.Pil1, *c.Pil2)}, i});
  }
  if (const auto i = primaSecondaRiga(std::move(spans))) {
    const CampataTelaio& c = s.campate[*i];
    refuseRows(db, s.job, "Campata_Telaio",
               "due righe della campata " + between(*c.Pil1, *c.Pil2) + " al piano " + number(c.NumPiano) +
                   " del telaio " + number(c.NumTelaio) + " in direzione " +
                   base::testoCitato(*upperTrimmed(c.Direzione)));
  }
}

// A frame is what its spans say: spans filed under a number and direction
// that no frame row of the job holds (missing, or another job's) would be
// nobody's, and their columns would be written as frames without beams.
void refuseSpansWithoutFrame(const db::Database& db, const Snapshot& s) {
  std::set<std::pair<Whole, std::string>> frames;
  for (const Telaio& t : s.telai) {
    if (const Text asse = upperTrimmed(t.Direzione)) frames.insert({t.NumTelaio, *asse});
  }
  for (const CampataTelaio& c : s.campate) {
    const Text asse = upperTrimmed(c.Direzione);
    if (!asse || !c.NumPiano || frames.count({c.NumTelaio, *asse}) != 0) continue;
    refuseRows(db, s.job, "Campata_Telaio",
               "campate del telaio " + number(c.NumTelaio) + " in direzione " + base::testoCitato(*asse) +
                   ", che non è fra i telai del cantiere");
  }
}

}  // namespace

Snapshot Snapshot::read(db::Database& db, std::int64_t job) {
  // One read transaction: another program's change of the job, its delete
  // included, comes wholly before the read or after it, never between two queries.
  db::Transaction lettura = db.beginRead();
  Snapshot s;
  s.job = job;
  s.cantiere = readJob(db, job);
  // Deleted before the read, by another program: no command takes its rows for a job.
  if (!s.cantiere) throw jobGone(db, job);
  s.coefficienti = readCoefficients(db, job);
  s.piani = readStoreys(db, job);
  s.pilastri = readColumns(db, job);
  s.travi = readBeams(db, job);
  s.telai = rows::all(db, "SELECT " JOB_TELAIO_FIELDS " FROM Telaio WHERE NumCantiere = ?1 "
                      "ORDER BY " JOB_DIREZIONE("Direzione") ", NumTelaio, ID",
                      {job},
                      rows::telaio);
  s.campate = rows::tuttiInOrdine(
      db, "SELECT count(*) FROM Campata_Telaio WHERE NumCantiere = ?1",
      "SELECT " JOB_CAMPATA_FIELDS " FROM Campata_Telaio "
      "WHERE ID IN (SELECT ID FROM Campata_Telaio WHERE NumCantiere = ?1) ORDER BY ID",
      "SELECT " JOB_CAMPATA_FIELDS " FROM Campata_Telaio WHERE NumCantiere = ?1 ORDER BY NumPiano, Pil1, Pil2, ID",
      {job}, rows::campata, [](const CampataTelaio& a, const CampataTelaio& b) {
        // A missing number comes before every number, as SQL's NULL does.
        return std::tie(a.NumPiano, a.Pil1, a.Pil2, a.ID) < std::tie(b.NumPiano, b.Pil1, b.Pil2, b.ID);
      });
  s.sezioni = readSections(db);
  lettura.commit();
  refuseSecondRows(db, s);
  refuseSpansWithoutFrame(db, s);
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
  s.campate = rows::all(db, "SELECT " JOB_CAMPATA_FIELDS " FROM Campata_Telaio WHERE NumCantiere = ?1 "
                        "AND NumTelaio IS ?2 AND " JOB_DIREZIONE("Direzione") " = ?3 "
                        "ORDER BY NumPiano, Pil1, Pil2, ID",
                        {job, telaio, asse},
                        rows::campata);
  // The frame's column lines, as a subquery of each read.
#define JOB_FRAME_LINES                                                                            \
  "(SELECT Pil1 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 "                     \
  "AND " JOB_DIREZIONE("Direzione") " = ?3 "                                                         \
  "UNION SELECT Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 "                \
  "AND " JOB_DIREZIONE("Direzione") " = ?3)"
  s.pilastri = rows::all(db, "SELECT " JOB_PILASTRO_FIELDS " FROM Pilastro WHERE NumCantiere = ?1 "
                         "AND NumPilastro IN " JOB_FRAME_LINES " ORDER BY Piano, NumPilastro, ID",
                         {job, telaio, asse},
                         rows::pilastro);
  s.travi = rows::all(db, "SELECT " JOB_TRAVE_FIELDS " FROM Trave WHERE NumCantiere = ?1 "
                      "AND NumPil1 IN " JOB_FRAME_LINES " AND NumPil2 IN " JOB_FRAME_LINES
                      " ORDER BY Piano, ID",
                      {job, telaio, asse},
                      rows::trave);
#undef JOB_FRAME_LINES
  lettura.commit();
  refuseSecondRows(db, s);
  s.index();
  return s;
}

namespace {

// One step of a 64-bit mix (splitmix64's finaliser): nearby numbers land far apart.
std::size_t mescola(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return std::size_t(x ^ (x >> 31));
}

}  // namespace

std::size_t Snapshot::HashChiave::operator()(const std::pair<std::int64_t, std::int64_t>& k) const {
  return mescola(std::uint64_t(k.first) * 0x9e3779b97f4a7c15ULL + std::uint64_t(k.second));
}

std::size_t Snapshot::HashChiave::operator()(const std::tuple<std::int64_t, std::int64_t, std::int64_t>& k) const {
  return mescola((std::uint64_t(std::get<0>(k)) * 0x9e3779b97f4a7c15ULL + std::uint64_t(std::get<1>(k))) *
                     0x9e3779b97f4a7c15ULL +
                 std::uint64_t(std::get<2>(k)));
}

void Snapshot::index() {
  // The first row of a key is the one of lowest ID: each list holds its keys' rows in ID order.
  // A row without a number is no row of that number.
  storeyAt_.reserve(piani.size());
  columnAt_.reserve(pilastri.size());
  beamAt_.reserve(travi.size());
  for (std::size_t i = 0; i < piani.size(); ++i) {
    if (piani[i].NumPiano) storeyAt_.try_emplace(*piani[i].NumPiano, i);
  }
  for (std::size_t i = 0; i < pilastri.size(); ++i) {
    if (pilastri[i].NumPilastro) columnAt_.try_emplace({pilastri[i].Piano, *pilastri[i].NumPilastro}, i);
  }
  for (std::size_t i = 0; i < travi.size(); ++i) {
    const Trave& t = travi[i];
    if (t.NumPil1 && t.NumPil2) {
      beamAt_.try_emplace({t.Piano, std::min(*t.NumPil1, *t.NumPil2), std::max(*t.NumPil1, *t.NumPil2)}, i);
    }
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
  const Trave* t = traveTra(piano, numPil1, numPil2);
  return t != nullptr && *t->NumPil1 == numPil1 && *t->NumPil2 == numPil2 ? t : nullptr;
}

const Trave* Snapshot::traveTra(std::int64_t piano, std::int64_t a, std::int64_t b) const {
  const auto it = beamAt_.find({piano, std::min(a, b), std::max(a, b)});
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
