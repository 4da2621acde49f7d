/*
 * Builds test buildings through the wizard's own generator and save, then applies the editors'
 * writes as direct SQL updates. Progetto::griglia turns the coordinates and numbering choice into
 * the wizard's grid table. Progetto::salva builds one storey row per height, saves the structure
 * through DatiStrutt::salva, then updates the floor, site and beam rows of the job number it
 * returns. The free functions take that job number to mark columns or beams absent, change a
 * column's section, or find a column by its position on storey 1.
 */
#include "support/db/ProgettoEdificio.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <utility>

#include "app/db/NumberText.h"
#include "app/wizard/DatiStrutt.h"

namespace testsupport {

namespace {

// The sides of a catalogue section as the wizard's cells show them ("0,40").
std::pair<std::string, std::string> lati(db::Database& d, std::int64_t sez) {
  const auto righe = d.query("SELECT Base, Altezza FROM Sezioni WHERE Sez = ?1", {sez});
  // A missing catalogue row or a non-numeric side throws, so no storey is saved with blank cells.
  const std::optional<double> base = righe.empty() ? std::nullopt : db::asDouble(righe[0][0]);
  const std::optional<double> altezza = righe.empty() ? std::nullopt : db::asDouble(righe[0][1]);
  if (!base || !altezza) throw std::runtime_error("Progetto: no section " + std::to_string(sez));
  return {db::formatMask(*base, "0.00"), db::formatMask(*altezza, "0.00")};
}

}  // namespace

wizard::GrigliaPilastri Progetto::griglia() const {
  wizard::GrigliaPilastri g{nX, nY, wizard::numeraPilastri(nX, nY), {}, {}};
  // Crescente keeps numeraPilastri's numbers, and DallAlto overwrites them with 1..n in grid
  // order.
  if (numerazione == Numerazione::DallAlto) std::iota(g.numeri.begin(), g.numeri.end(), 1);
  // The fixed seed gives the same shuffled numbering on every run.
  if (numerazione == Numerazione::Mescolata) std::shuffle(g.numeri.begin(), g.numeri.end(), std::mt19937(semeNumeri));
  for (double v : x) g.x.push_back(db::formatMask(v, "0.00"));
  // Grid row r counts from the top: the last row is the first line along Y.
  for (int r = 1; r <= nY; ++r) g.y.push_back(db::formatMask(y[std::size_t(nY - r)], "0.00"));
  return g;
}

std::int64_t Progetto::salva(db::Database& d) const {
  std::vector<wizard::RigaPiano> piani;
  for (std::size_t i = 0; i < altezze.size(); ++i) {
    // Storeys past the end of sezioniPilastri use Sez 8: with three heights and {5}, storeys 2 and
    // 3 get 8.
    const std::int64_t sez = i < sezioniPilastri.size() ? sezioniPilastri[i] : 8;
    const auto [base, altezza] = lati(d, sez);
    // The storey number is 1-based, and "2", "0,30", "0,50" are the beams' section and sides.
    piani.push_back({std::to_string(i + 1), db::formatMask(altezze[i], "0.00"), std::to_string(sez), base, altezza,
                     "2", "0,30", "0,50"});
  }
  const wizard::GrigliaPilastri g = griglia();
  const auto salvato = wizard::DatiStrutt::salva(d, "Edificio", wizard::creaStruttura(piani, g), nX, nY);
  if (!salvato.isOk()) throw std::runtime_error(salvato.status.message);
  // The floor editor's data and the beams' loads.
  const double xm = (x.front() + x.back()) / 2;
  const double ym = (y.front() + y.back()) / 2;
  d.exec("UPDATE Piano SET Area = 100, Xm = ?2, Ym = ?3, WiPiano = ?4 WHERE NumCantiere = ?1",
         {salvato.value, xm, ym, peso});
  d.exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {salvato.value});
  // Loads cycle 10, 15, 20, 25 by ID: ID 7 gives 10 + 3 * 5 = 25.
  d.exec("UPDATE Trave SET CaricoVert = 10 + (ID % 4) * 5 WHERE NumCantiere = ?1", {salvato.value});
  return salvato.value;
}

void assente(db::Database& d, std::int64_t job, std::int64_t pilastro, std::int64_t dal, std::int64_t al) {
  // BETWEEN includes both storeys dal and al.
  d.exec("UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND NumPilastro = ?2 AND Piano BETWEEN ?3 AND ?4",
         {job, pilastro, dal, al});
}

void traviAssenti(db::Database& d, std::int64_t job, std::int64_t pilastro, std::int64_t dal, std::int64_t al) {
  d.exec(
      "UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2) AND "
      "Piano BETWEEN ?3 AND ?4",
      {job, pilastro, dal, al});
}

void traveAssente(db::Database& d, std::int64_t job, std::int64_t piano, std::int64_t a, std::int64_t b) {
  d.exec(
      "UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = ?2 AND "
      "((NumPil1 = ?3 AND NumPil2 = ?4) OR (NumPil1 = ?4 AND NumPil2 = ?3))",
      {job, piano, a, b});
}

void sezionePilastro(db::Database& d, std::int64_t job, std::int64_t piano, std::int64_t pilastro, std::int64_t sez) {
  // A Sez missing from the catalogue leaves Base and Alt NULL.
  d.exec(
      "UPDATE Pilastro SET Sezione = ?4, Base = (SELECT Base FROM Sezioni WHERE Sez = ?4), "
      "Alt = (SELECT Altezza FROM Sezioni WHERE Sez = ?4) WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPilastro = ?3",
      {job, piano, pilastro, sez});
}

std::int64_t pilastroIn(db::Database& d, std::int64_t job, double x, double y) {
  // A column is a candidate only within 1 m on each axis. The nearest by squared distance wins,
  // and the lower ID breaks ties.
  const db::Value n = d.queryValue(
      "SELECT NumPilastro FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 AND abs(BarX - ?2) < 1 AND "
      "abs(BarY - ?3) < 1 ORDER BY (BarX - ?2) * (BarX - ?2) + (BarY - ?3) * (BarY - ?3), ID LIMIT 1",
      {job, x, y});
  const std::optional<std::int64_t> numero = db::asInteger(n);
  // With no column in range, this throws instead of returning a number.
  if (!numero) throw std::runtime_error("Progetto: no column at " + std::to_string(x) + ", " + std::to_string(y));
  return *numero;
}

}  // namespace testsupport
