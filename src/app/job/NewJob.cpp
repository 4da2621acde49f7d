#include "app/job/NewJob.h"

#include <string_view>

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

std::int64_t insertRows(db::Database& db, const NewJob& j) {
  const std::int64_t n = Rows(db, "Cantiere", {"Nome"}).insert({j.Nome});

  // Leftovers of a job with this number (none while numbers are never reused).
  deleteRowsOf(db, n);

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
