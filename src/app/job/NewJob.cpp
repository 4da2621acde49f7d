#include "app/job/NewJob.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/db/RowWriter.h"
#include "app/db/Schema.h"
#include "app/job/Rows.h"

namespace job {

namespace {

// Writes rows of one table; the first failure ends the write.
class Rows {
 public:
  Rows(db::Database& db, std::string_view table, const std::vector<std::string>& fields) : writer_(db, table, fields) {}

  std::int64_t insert(std::vector<db::Value> values) {
    db::Result<std::int64_t> r = writer_.insert(std::move(values));
    db::throwIfFailed(r.status);
    return r.value;
  }

 private:
  db::RowWriter writer_;
};

// The job's number is the one its insert made, the row's own key: a table of
// another program's that numbers its jobs otherwise would file the new
// structure under a number this save did not make.
std::int64_t newJobNumber(db::Database& db, std::int64_t row) {
  const std::optional<std::int64_t> n =
      db::asInteger(db.queryValue("SELECT NumCantiere FROM Cantiere WHERE rowid = ?1", {row}));
  if (n && *n == row) return row;
  throw db::Error(db::Status::failure(db::Reason::UnknownSchema,
                                      "schema non riconosciuto: " + db::notTheRowKey("Cantiere", "NumCantiere"),
                                      db.path().string()));
}

// Rows that already carry the new number (another program's, left without
// their job) are neither taken over by the new job nor deleted: the save is refused.
void refuseRowsOfNumber(db::Database& db, std::int64_t n) {
  const db::Value found = db.queryValue(
      "SELECT 'Piano' FROM Piano WHERE NumCantiere = ?1 UNION ALL SELECT 'Pilastro' FROM Pilastro WHERE "
      "NumCantiere = ?1 UNION ALL SELECT 'Trave' FROM Trave WHERE NumCantiere = ?1 UNION ALL SELECT 'Telaio' FROM "
      "Telaio WHERE NumCantiere = ?1 UNION ALL SELECT 'Campata_Telaio' FROM Campata_Telaio WHERE NumCantiere = ?1 "
      "LIMIT 1",
      {n});
  const auto* table = std::get_if<std::string>(&found);
  if (table == nullptr) return;
  throw db::Error(db::Status::failure(db::Reason::InadmissibleValue,
                                      db::reasonText(db::Reason::InadmissibleValue) + ": tabella " + *table +
                                          ", campo NumCantiere, valore " + std::to_string(n) +
                                          " (righe di un cantiere che non esiste)",
                                      db.path().string()));
}

std::int64_t insertRows(db::Database& db, const NewJob& j) {
  const std::int64_t n = newJobNumber(db, Rows(db, "Cantiere", {"Nome"}).insert({j.Nome}));
  refuseRowsOfNumber(db, n);

  Rows piani(db, "Piano", {"NumCantiere", "NumPiano", "Alt"});
  for (const auto& p : j.piani) piani.insert({n, p.NumPiano, p.Alt});

  Rows pilastri(db, "Pilastro",
                {"NumCantiere", "Piano", "InterPiano", "NumPilastro", "BarX", "BarY", "Sezione", "Base", "Alt",
                 "Presente", "PesoSpec"});
  for (const auto& p : j.pilastri) {
    pilastri.insert({n, p.Piano, p.InterPiano, p.NumPilastro, p.BarX, p.BarY, p.Sezione, p.Base, p.Alt, p.Presente,
                     p.PesoSpec});
  }

  Rows travi(db, "Trave",
             {"NumCantiere", "Dir", "TelaioN", "Piano", "Trave", "NumPil1", "NumPil2", "Sezione", "Base", "Alt",
              "Presente"});
  for (const auto& t : j.travi) {
    travi.insert({n, t.Dir, t.TelaioN, t.Piano, t.Trave, t.NumPil1, t.NumPil2, t.Sezione, t.Base, t.Alt, t.Presente});
  }

  Rows telai(db, "Telaio", {"NumCantiere", "NumTelaio", "Direzione", "NumCampate", "Tipo"});
  for (const auto& t : j.telai) telai.insert({n, t.NumTelaio, t.Direzione, t.NumCampate, t.Tipo});

  Rows campate(db, "Campata_Telaio", {"NumCantiere", "NumTelaio", "Direzione", "NumPiano", "Trave", "Pil1", "Pil2"});
  for (const auto& c : j.campate) campate.insert({n, c.NumTelaio, c.Direzione, c.NumPiano, c.Trave, c.Pil1, c.Pil2});
  return n;
}

}  // namespace

int nameLength() { return db::table("Cantiere").field("Nome").maxLength; }

db::Result<std::int64_t> insertJob(db::Database& db, const NewJob& j) {
  try {
    db::Transaction transaction = db.begin();
    const std::int64_t n = insertRows(db, j);
    transaction.commit();
    return {db::Status::ok(), n};
  } catch (const db::Error& e) {
    return {e.status(), 0};
  }
}

}  // namespace job
