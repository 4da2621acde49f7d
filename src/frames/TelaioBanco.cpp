/*
 * Reads one frame of a job (its storeys, columns and beams) into a TelaioBanco. It throws
 * TelaioNonValido when the column lines differ between storeys or when storey, column or beam data
 * are missing. righeNodi, righeVincoli and righeAste then turn that TelaioBanco into node,
 * constraint and member tables, with lengths in centimetres and forces in kg. leggiTelaioBanco
 * must run first; the row builders only read its result and keep its storey and column order.
 * sommitaElevazione separately estimates the top of the frame's drawing from the storey-1 spans
 * and the storey heights.
 */
#include "frames/TelaioBanco.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "db/NumberText.h"
#include "frames/ElevazioneTelaio.h"
#include "frames/MeshTelaio.h"

namespace frames {

namespace {

// Worked example: storeys of 3 and 3.5 m and a last column at 8 m give max(6.5, 8) + 2.5 = 10.5.
constexpr double kSopra = 2.5;         // m above the higher of height and length
// Kilograms-force per kilonewton, about 101.97.
constexpr double kKgPerKN = 1000 / 9.80665;

std::string numero(std::int64_t n) { return std::to_string(n); }
std::string testo(double x) { return db::boxText(db::Value(x)); }

[[noreturn]] void rifiuta(const std::string& motivo) { throw TelaioNonValido(motivo); }

// A column's abscissa along the frame, Base and Alt (first row where the key
// repeats); no row: empty.
std::vector<db::Value> pilastro(db::Database& database, std::int64_t job, std::int64_t piano, std::int64_t numero,
                                const std::string& asse) {
  // When several rows share job, storey and column number, only the first by rowid counts.
  const auto righe = database.query(
      "SELECT BarX, BarY, Base, Alt FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPilastro = ?3 "
      "ORDER BY rowid LIMIT 1",
      {job, piano, numero});
  if (righe.empty()) return {};
  const auto& r = righe[0];
  // The abscissa is BarX on an X frame and BarY on a Y frame; callers read the result by position:
  // [0] abscissa, [1] Base, [2] Alt.
  return {asse == "Y" ? r[1] : r[0], r[2], r[3]};
}

// A missing or non-numeric value counts as 0, so it fails the test.
bool positivo(const db::Value& v) { return db::asDouble(v).value_or(0) > 0; }

std::string asseDi(const std::string& direzione) {
  const std::string asse = maiuscoloRifilato(direzione);
  // Any other direction gives an empty text; leggiTelaioBanco refuses it and sommitaElevazione
  // returns no result.
  return asse == "X" || asse == "Y" ? asse : std::string();
}

// Two cells of a sort key: as numbers when both are numbers, else as texts.
int confronta(const std::string& a, const std::string& b) {
  // Numeric comparison puts "9" before "10"; if either cell is not a number, plain byte order
  // decides.
  const auto x = db::parseLocale(a), y = db::parseLocale(b);
  if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  return a.compare(b) < 0 ? -1 : (b.compare(a) < 0 ? 1 : 0);
}

}  // namespace

TelaioBanco leggiTelaioBanco(db::Database& database, std::int64_t job, const db::Value& numTelaio,
                             const std::string& direzione) {
  // A NULL frame number means no frame is selected.
  if (std::holds_alternative<std::monostate>(numTelaio)) rifiuta("nessun telaio selezionato.");
  const std::string asse = asseDi(direzione);
  if (asse.empty()) rifiuta("la direzione del telaio non è X né Y.");

  const CampatePerPiano campate = leggiCampate(database, job, numTelaio, asse);
  // nP is the highest storey that has spans. With no spans it is 0, but the loop below still
  // checks storey 1, so an empty frame is refused there.
  const std::int64_t nP = campate.empty() ? 0 : campate.rbegin()->first;
  TelaioBanco t;
  // Storey by storey up to the first gap, so a stray storey number costs nothing.
  for (std::int64_t s = 1; s <= std::max<std::int64_t>(nP, 1); ++s) {
    const auto c = campate.find(s);
    if (c == campate.end()) rifiuta("il telaio non ha campate al piano " + numero(s) + ".");
    if (s == 1) {
      // Storey 1 fixes the column lines that every other storey must match exactly.
      t.linee = lineePilastri(c->second);
    } else if (lineePilastri(c->second) != t.linee) {
      rifiuta("i pilastri del piano " + numero(s) + " non sono quelli del piano 1.");
    }
  }

  // Only storeys 1..nP are read, and the loop above has already checked that each one exists.
  for (std::int64_t s = 1; s <= nP; ++s) {
    const std::string piano = numero(s);
    // An X frame takes the force and moment of condition 1, a Y frame those of condition 2. Both
    // are kept as raw values and converted later by testoInKg.
    const auto righe = asse == "X" ? database.query(
                                         "SELECT Alt, FxSchemaCaricoCond1, MzSchemaCaricoCond1 FROM Piano "
                                         "WHERE NumCantiere = ?1 AND NumPiano = ?2 ORDER BY rowid LIMIT 1",
                                         {job, s})
                                   : database.query(
                                         "SELECT Alt, FySchemaCaricoCond2, MzSchemaCaricoCond2 FROM Piano "
                                         "WHERE NumCantiere = ?1 AND NumPiano = ?2 ORDER BY rowid LIMIT 1",
                                         {job, s});
    // The height must be a positive number; force and moment may be anything, empty included.
    if (righe.empty() || !positivo(righe[0][0])) rifiuta("manca il piano " + piano + " o la sua altezza.");
    TelaioBanco::Piano p{*db::asDouble(righe[0][0]), righe[0][1], righe[0][2], {}, {}};

    for (std::int64_t c : t.linee) {
      const auto r = pilastro(database, job, s, c, asse);
      // The abscissa must be numeric but may be zero or negative; only Base and Alt must be
      // positive.
      if (r.empty() || !db::asDouble(r[0])) {
        rifiuta("manca la posizione del pilastro " + numero(c) + " al piano " + piano + ".");
      }
      if (!positivo(r[1]) || !positivo(r[2])) {
        rifiuta("manca la sezione del pilastro " + numero(c) + " al piano " + piano + ".");
      }
      p.pilastri.push_back({*db::asDouble(r[0]), *db::asDouble(r[1]), *db::asDouble(r[2])});
    }
    // There is one beam per pair of neighbouring column lines, so four lines give three beams,
    // each looked up by its exact (NumPil1, NumPil2) pair.
    for (std::size_t i = 0; i + 1 < t.linee.size(); ++i) {
      const std::int64_t a = t.linee[i], b = t.linee[i + 1];
      const auto r = database.query(
          "SELECT Base, Alt, CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPil1 = ?3 "
          "AND NumPil2 = ?4 ORDER BY rowid LIMIT 1",
          {job, s, a, b});
      if (r.empty() || !positivo(r[0][0]) || !positivo(r[0][1])) {
        rifiuta("manca la trave " + numero(a) + "-" + numero(b) + " al piano " + piano + " o la sua sezione.");
      }
      // CaricoVert is kept as stored, so an empty load passes on as a non-number.
      p.travi.push_back({a, b, *db::asDouble(r[0][0]), *db::asDouble(r[0][1]), r[0][2]});
    }
    for (std::size_t i = 0; i + 1 < p.pilastri.size(); ++i) {
      // The order must be strictly increasing: two columns at the same abscissa are refused too.
      if (!(p.pilastri[i].ascissa < p.pilastri[i + 1].ascissa)) {
        rifiuta("i pilastri del piano " + piano + " non sono in ordine di ascissa crescente.");
      }
    }
    t.piani.push_back(std::move(p));
  }
  return t;
}

std::optional<double> sommitaElevazione(db::Database& database, std::int64_t job, const db::Value& numTelaio,
                                        const std::string& direzione) {
  const std::string asse = asseDi(direzione);
  if (asse.empty()) return std::nullopt;
  // The storey-1 span with the highest Pil1, then the highest Pil2, gives the frame's last column.
  const auto ultima = database.query(
      "SELECT Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio = ?2 AND upper(trim(Direzione)) = ?3 "
      "AND NumPiano = 1 AND Pil1 IS NOT NULL AND Pil2 IS NOT NULL ORDER BY Pil1 DESC, Pil2 DESC, rowid DESC LIMIT 1",
      {job, numTelaio, asse});
  const std::optional<std::int64_t> pil2 = ultima.empty() ? std::nullopt : db::asInteger(ultima[0][0]);
  if (!pil2) return std::nullopt;
  const auto pil = pilastro(database, job, 1, *pil2, asse);
  if (pil.empty() || !db::asDouble(pil[0])) return std::nullopt;
  const double xc = *db::asDouble(pil[0]);

  const db::Value n = database.queryValue(
      "SELECT max(NumPiano) FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio = ?2 "
      "AND upper(trim(Direzione)) = ?3",
      {job, numTelaio, asse});
  // Every storey 1..n with its height (one row per storey number in a job).
  const auto piani = database.query("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano BETWEEN 1 AND ?2",
                                    {job, n});
  // The row count must equal the top storey number. A missing storey, or a storey number repeated
  // in several rows, gives no result.
  if (std::int64_t(piani.size()) != db::asInteger(n)) return std::nullopt;
  double h = 0;
  for (const auto& r : piani) {
    if (!db::asDouble(r[0])) return std::nullopt;
    h += *db::asDouble(r[0]);
  }
  // The top is the total height or the last column's abscissa, whichever is larger, plus kSopra.
  return std::max(h, xc) + kSopra;
}

std::string testoInKg(const db::Value& kN) {
  const std::optional<double> v = db::asDouble(kN);
  if (!v) return std::string();
  // Rounded to 2 decimals: 10 kN is 1019.716... kg, written as 1019.72.
  const double kg = std::round(*v * kKgPerKN * 100) / 100;
  // A value that rounds to zero, -0 included, is written as plain 0.
  return testo(kg == 0 ? 0.0 : kg);
}

Righe righeNodi(const TelaioBanco& t) {
  Righe righe;
  // z is the running top elevation in metres. Node heights add 1 m, so the base sits at 100 cm and
  // storeys of 3 and 3.5 m sit at 400 and 750 cm.
  double z = 0;
  for (std::size_t k = 0; k < t.piani.size(); ++k) {
    const TelaioBanco::Piano& p = t.piani[k];
    z += p.alt;
    const std::string forza = testoInKg(p.forza), momento = testoInKg(p.momento);
    for (const TelaioBanco::Pilastro& c : p.pilastri) {
      // Storey 1 also adds a base node under each column at level 0, with no force but with storey
      // 1's moment.
      if (k == 0) righe.push_back({"0", "", testo(100 * c.ascissa), "100", "0", "0", momento});
      // Each level node carries its storey's force and moment in kg; its node cell is a
      // placeholder until renumbering.
      righe.push_back({numero(std::int64_t(k + 1)), " ", testo(100 * c.ascissa), testo(100 * (1 + z)), forza, "0",
                       momento});
    }
  }
  // Level by level, then along the frame: keys "Npiano", "Nodo", "Xnodo".
  std::stable_sort(righe.begin(), righe.end(), [](const auto& a, const auto& b) {
    for (int c = 0; c < 3; ++c) {
      if (const int d = confronta(a[c], b[c]); d != 0) return d < 0;
    }
    return false;
  });
  // Nodes are numbered 1..N in sorted order, so the level-0 base nodes come first.
  for (std::size_t r = 0; r < righe.size(); ++r) righe[r][1] = numero(std::int64_t(r + 1));
  return righe;
}

Righe righeVincoli(const TelaioBanco& t) {
  Righe righe;
  // There is one row per column line, numbered from 1, with all three cells -1. Under righeNodi's
  // numbering, nodes 1 to numLinee() are the level-0 base nodes.
  for (std::int64_t k = 1; k <= t.numLinee(); ++k) righe.push_back({numero(k), "-1", "-1", "-1"});
  return righe;
}

Righe righeAste(const TelaioBanco& t) {
  Righe righe;
  for (const TelaioBanco::Piano& p : t.piani) {
    for (const TelaioBanco::Pilastro& c : p.pilastri) {
      // Members are numbered in order, storey by storey, columns before beams; sizes are in cm and
      // columns carry load 0.
      righe.push_back({numero(std::int64_t(righe.size() + 1)), testo(100 * c.base), testo(100 * c.alt), "0"});
    }
    for (const TelaioBanco::Trave& b : p.travi) {
      righe.push_back(
          {numero(std::int64_t(righe.size() + 1)), testo(100 * b.base), testo(100 * b.alt), testoInKg(b.carico)});
    }
  }
  return righe;
}

}  // namespace frames
