/*
 * Saves a generated structure as a new job inside one transaction. The Cantiere row is written
 * first, and its number keys every row then written into Piano, Pilastro, Trave, Telaio and
 * Campata_Telaio. Each table is written through a Scrittore, which turns the first failed insert
 * into a thrown db::Error. salva catches that error and returns its status with 0, so the commit
 * is never reached.
 */
#include "wizard/DatiStrutt.h"

#include <string_view>
#include <vector>

#include "db/RowWriter.h"

namespace wizard {

namespace {

constexpr std::size_t kLunghezzaNome = 40;

// The first `n` characters of a UTF-8 text.
std::string primiCaratteri(const std::string& s, std::size_t n) {
  std::size_t caratteri = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Counts lead bytes, those not of the form 10xxxxxx, and cuts just before lead byte number
    // n+1. For "città" with n 3, the lead at index 3 gives "cit". A text of n characters or fewer
    // comes back whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && caratteri++ == n) return s.substr(0, i);
  }
  return s;
}

// Writes rows of one table; the first failure ends the save.
class Scrittore {
 public:
  Scrittore(db::Database& db, std::string_view tabella, const std::vector<std::string>& campi)
      : writer_(db, tabella, campi) {}

  std::int64_t scrivi(std::vector<db::Value> valori) {
    db::Result<std::int64_t> r = writer_.insert(std::move(valori));
    if (!r.isOk()) throw db::Error(r.status);
    return r.value;
  }

 private:
  db::RowWriter writer_;
};

std::int64_t scriviCantiere(db::Database& db, const std::string& nome, const StrutturaGenerata& s, int nX,
                            int nY) {
  // The job number is the id the Cantiere insert returns; the name is cut to 40 characters, not
  // bytes.
  const std::int64_t n = Scrittore(db, "Cantiere", {"Nome"}).scrivi({primiCaratteri(nome, kLunghezzaNome)});

  // Leftovers of a job with this number (none while numbers are never reused).
  for (db::LiteralSql sql : {db::LiteralSql("DELETE FROM Piano WHERE NumCantiere = ?"),
                             db::LiteralSql("DELETE FROM Trave WHERE NumCantiere = ?"),
                             db::LiteralSql("DELETE FROM Telaio WHERE NumCantiere = ?"),
                             db::LiteralSql("DELETE FROM Campata_Telaio WHERE NumCantiere = ?"),
                             db::LiteralSql("DELETE FROM Pilastro WHERE NumCantiere = ?")}) {
    db.exec(sql, {n});
  }

  Scrittore piani(db, "Piano", {"NumCantiere", "NumPiano", "Alt"});
  for (const Riga& p : s.piani) piani.scrivi({n, p[0], p[1]});

  Scrittore pilastri(db, "Pilastro",
                     {"NumCantiere", "Piano", "InterPiano", "NumPilastro", "BarX", "BarY", "Sezione", "Base", "Alt",
                      "Presente", "PesoSpec"});
  for (const Riga& p : s.pilastri) {
    // Row p holds storey, number, BarX, BarY, section, base and height, with the interstorey at
    // p[7]. Every column is saved present with PesoSpec 2500.
    pilastri.scrivi({n, p[0], p[7], p[1], p[2], p[3], p[4], p[5], p[6], "SI", std::int64_t{2500}});
  }

  Scrittore travi(db, "Trave",
                  {"NumCantiere", "Dir", "TelaioN", "Piano", "Trave", "NumPil1", "NumPil2", "Sezione", "Base", "Alt",
                   "Presente"});
  for (const Riga& t : s.travi) travi.scrivi({n, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], "SI"});

  Scrittore telai(db, "Telaio", {"NumCantiere", "NumTelaio", "Direzione", "NumCampate", "Tipo"});
  // X frames are numbered 1..nY with nX-1 spans each, and Y frames 1..nX with nY-1. With nX 3 and
  // nY 2 that gives two X frames of "2" spans and three Y frames of "1".
  for (int k = 1; k <= nY; ++k) telai.scrivi({n, std::int64_t{k}, "X", std::to_string(nX - 1), "R"});
  for (int k = 1; k <= nX; ++k) telai.scrivi({n, std::int64_t{k}, "Y", std::to_string(nY - 1), "R"});

  Scrittore campate(db, "Campata_Telaio", {"NumCantiere", "NumTelaio", "Direzione", "NumPiano", "Trave", "Pil1", "Pil2"});
  for (const auto& [righe, direzione] : {std::pair{&s.telai.x, "X"}, std::pair{&s.telai.y, "Y"}}) {
    for (const Riga& c : *righe) campate.scrivi({n, c[0], direzione, c[1], c[2], c[3], c[4]});
  }
  return n;
}

}  // namespace

db::Result<std::int64_t> DatiStrutt::salva(db::Database& db, const std::string& nome,
                                           const StrutturaGenerata& struttura, int nX, int nY) {
  try {
    db::Transaction transaction = db.begin();
    const std::int64_t n = scriviCantiere(db, nome, struttura, nX, nY);
    // Reached only when every insert succeeded; a throw skips the commit.
    transaction.commit();
    return {db::Status::ok(), n};
  } catch (const db::Error& e) {
    return {e.status(), 0};
  }
}

}  // namespace wizard
