/*
 * Builds the text lines of the engine input file and of its load section from a job's database
 * rows, and replaces that file on disk. leggiCantiere is the shared path. leggiPiani reads and
 * numbers the floors, and forzeDeiPiani, given coefficients, proves the seismic forces computable.
 * LettoreTelaio then reads each frame's spans, column positions and member sections into Telaio
 * records. righeFileInput and righeCarichiInput format those records with unisci and punto, while
 * righeControlloPiani only lists missing values. A failed check throws frames::RifiutoDati with an
 * Italian message, so no partial line list is returned.
 */
#include "legacy/InputLegacy.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "db/NumberText.h"
#include "frames/ForzeSismiche.h"
#include "frames/InputTelai.h"

namespace legacy {

namespace {

using frames::RifiutoDati;
using Campata = std::pair<std::int64_t, std::int64_t>;  // Pil1, Pil2

// Length of the closing line that righeCarichiInput appends, made of this many kFineDati
// characters.
constexpr std::size_t kLunghezzaFineDati = 37;
constexpr char kFineDati = 26;

// testo writes an integer in decimal; punto defers all number formatting to db::pointForm.
std::string testo(std::int64_t n) { return std::to_string(n); }
std::string punto(double x) { return db::pointForm(x); }

// Joins the text of each item with commas, with no leading or trailing comma; an empty vector
// gives an empty line, and {1,2,3} with testo gives "1,2,3".
template <class T, class F>
std::string unisci(const std::vector<T>& items, F&& scrivi) {
  std::string riga;
  for (const T& item : items) {
    if (!riga.empty()) riga += ',';
    riga += scrivi(item);
  }
  return riga;
}

// Raw values of one Piano row, kept unconverted so each caller decides what an empty or
// non-numeric value means.
struct Piano {
  db::Value alt, peso, xm, ym;
};

// The job's floors by NumPiano; refuses none and gaps in the numbering.
std::vector<Piano> leggiPiani(db::Database& database, std::int64_t job) {
  const auto righe = database.query(
      "SELECT NumPiano, Alt, WiPiano, Xm, Ym FROM Piano WHERE NumCantiere = ?1 ORDER BY NumPiano", {job});
  if (righe.empty()) throw RifiutoDati("il cantiere non contiene piani.");
  std::vector<Piano> piani;
  for (std::size_t k = 0; k < righe.size(); ++k) {
    // Row k must hold NumPiano k+1. Floors 1,2,4 fail at the third row, and a repeated 1 fails at
    // the second.
    if (db::asInteger(righe[k][0]) != std::int64_t(k + 1)) {
      throw RifiutoDati("i piani non sono numerati da 1 a " + std::to_string(righe.size()) + " senza salti.");
    }
    piani.push_back({righe[k][1], righe[k][2], righe[k][3], righe[k][4]});
  }
  return piani;
}

// Converts the five coefficients and each floor's height and weight to numbers, then calls
// frames::forzeSismiche; a failed conversion or an empty result raises the same refusal.
ForzeBas forzeDeiPiani(const std::vector<Piano>& piani, const job::Coefficients& coefficienti) {
  const RifiutoDati nonCalcolabili("forze sismiche non calcolabili con i coefficienti e i pesi dei piani.");
  const auto c = frames::coefficientiNumerici(coefficienti);
  if (!c) throw nonCalcolabili;
  std::vector<frames::PianoSismico> sismici;
  for (const Piano& p : piani) {
    const auto alt = db::asDouble(p.alt);
    const auto peso = db::asDouble(p.peso);
    if (!alt || !peso) throw nonCalcolabili;
    sismici.push_back({*alt, *peso});
  }
  auto forze = frames::forzeSismiche((*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4], sismici);
  if (!forze) throw nonCalcolabili;
  // gamma comes from the same floor list, so both vectors follow floor order from floor 1.
  return {frames::coefficientiDistribuzione(sismici), std::move(*forze)};
}

// One frame as the earlier writer sees it: its spans on storey 1 in
// (Pil1, Pil2) order chaining its column lines, the same spans on every storey
// up to its top, every member with its section's catalogue position.
struct Telaio {
  std::string direzione;
  std::vector<Campata> campate;
  // Column numbers along the frame: the first span's start, then each span's end, so n spans give
  // n+1 columns.
  std::vector<std::int64_t> ritti;
  // Highest storey with any span row of this frame, counting rows that lack a column.
  std::int64_t top = 0;
  // Plan distance between consecutive columns on storey 1, one per span.
  std::vector<double> luci;
  // Plan position of the frame's first column on storey 1.
  double x = 0, y = 0;
  // Per storey from the top: beam sections and loads, column sections.
  std::vector<std::vector<int>> travi;
  std::vector<std::vector<std::optional<double>>> carichi;
  std::vector<std::vector<int>> pilastri;
};

struct Cantiere {
  std::string nome;
  // Number of Telaio rows of the job; each is read into telai or the read throws, so on return it
  // equals telai.size().
  std::int64_t nT = 0;
  std::vector<Piano> piani;
  // Elastic modulus, 0 when the Cantiere row is missing or its value is not a number.
  double modulo = 0;
  std::optional<frames::CatalogoSezioni> catalogo;
  std::vector<Telaio> telai;
};

// Reads the frames of one job one at a time. Each leggi call resets nome_, which every refusal
// message uses, so the helpers are meant to run only inside leggi.
class LettoreTelaio {
 public:
  LettoreTelaio(db::Database& database, std::int64_t job, const frames::CatalogoSezioni& catalogo,
                std::size_t piani)
      : db_(database), job_(job), catalogo_(catalogo), piani_(piani) {}

  // Groups the frame's span rows by storey and requires storey 1 to form a chain that every storey
  // up to top repeats exactly. It then reads column positions on storey 1 and, from the top down,
  // each member's section position.
  Telaio leggi(const db::Value& numTelaio, const std::string& direzione) {
    nome_ = "telaio " + db::boxText(numTelaio) + " in direzione " + direzione;
    Telaio t;
    t.direzione = direzione;
    // perPiano[s] inserts an empty list for a storey with no rows, so such a storey compares
    // unequal to storey 1's spans and is refused.
    std::map<std::int64_t, std::vector<Campata>> perPiano;
    std::set<std::int64_t> incompleti;
    for (const auto& r : db_.query(
             "SELECT NumPiano, Pil1, Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 "
             "AND upper(trim(Direzione)) = ?3 AND NumPiano IS NOT NULL ORDER BY NumPiano, Pil1, Pil2, rowid",
             {job_, numTelaio, direzione})) {
      const auto piano = db::asInteger(r[0]);
      if (!piano) continue;  // a span of no storey
      const auto pil1 = db::asInteger(r[1]);
      const auto pil2 = db::asInteger(r[2]);
      // A span missing either end is not kept; its storey is marked incomplete and refused below.
      if (!pil1 || !pil2) {
        incompleti.insert(*piano);
      } else {
        perPiano[*piano].push_back({*pil1, *pil2});
      }
      t.top = std::max(t.top, *piano);
    }
    // Storey 1's spans define the frame; with no rows there this is empty and catena rejects it.
    t.campate = perPiano[1];
    if (incompleti.count(1) || !catena(t.campate)) throw nonMaglia(1);
    // Example: spans (1,2),(2,5),(5,7) give ritti 1,2,5,7.
    t.ritti.push_back(t.campate.front().first);
    for (const Campata& c : t.campate) t.ritti.push_back(c.second);
    // Span rows on storey 0 or below reach this loop and refuse the frame.
    for (const auto& [piano, campate] : perPiano) {
      if (piano < 1) throw nonMaglia(piano);
    }
    for (std::int64_t s = 1; s <= t.top; ++s) {
      // A frame may not rise above the floor count that leggiPiani read.
      const bool esiste = s <= std::int64_t(piani_);
      if (!esiste || incompleti.count(s) || perPiano[s] != t.campate) throw nonMaglia(s);
    }

    std::vector<std::pair<double, double>> posizioni;
    for (std::int64_t c : t.ritti) {
      const auto p = pilastro(1, c);
      // A missing Pilastro row and a non-numeric BarX or BarY give the same refusal.
      const auto x = p ? db::asDouble((*p)[2]) : std::nullopt;
      const auto y = p ? db::asDouble((*p)[3]) : std::nullopt;
      if (!x || !y) throw RifiutoDati("manca la posizione del pilastro " + testo(c) + " al piano 1 (" + nome_ + ").");
      posizioni.push_back({*x, *y});
    }
    t.x = posizioni[0].first;
    t.y = posizioni[0].second;
    // Columns at (0,0), (3,4) and (3,10) give luci 5 and 6.
    for (std::size_t i = 0; i + 1 < posizioni.size(); ++i) {
      t.luci.push_back(std::hypot(posizioni[i + 1].first - posizioni[i].first,
                                  posizioni[i + 1].second - posizioni[i].second));
    }

    // Storeys run from the top down, so index 0 of travi, carichi and pilastri is the top storey;
    // righeFileInput and righeCarichiInput write in this order.
    for (std::int64_t s = t.top; s >= 1; --s) {
      std::vector<int> travi;
      std::vector<std::optional<double>> carichi;
      for (const Campata& c : t.campate) {
        const std::string trave = testo(c.first) + "-" + testo(c.second);
        // Only the first Trave row by rowid is used for each span and storey.
        const auto r = db_.query(
            "SELECT Sezione, CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPil1 = ?3 "
            "AND NumPil2 = ?4 ORDER BY rowid LIMIT 1",
            {job_, s, c.first, c.second});
        if (r.empty()) throw RifiutoDati("manca la trave " + trave + " al piano " + testo(s) + " (" + nome_ + ").");
        travi.push_back(posizione(r[0][0], "della trave " + trave, s));
        // A missing or non-numeric load is kept empty; righeCarichiInput writes it as 0.
        carichi.push_back(db::asDouble(r[0][1]));
      }
      std::vector<int> pilastri;
      for (std::int64_t c : t.ritti) {
        const auto p = pilastro(s, c);
        if (!p) throw RifiutoDati("manca il pilastro " + testo(c) + " al piano " + testo(s) + " (" + nome_ + ").");
        // Presente is not consulted here; the section of every column is looked up.
        pilastri.push_back(posizione((*p)[1], "del pilastro " + testo(c), s));
      }
      t.travi.push_back(std::move(travi));
      t.carichi.push_back(std::move(carichi));
      t.pilastri.push_back(std::move(pilastri));
    }
    return t;
  }

 private:
  // Spans each ending where the next begins, over distinct columns.
  static bool catena(const std::vector<Campata>& campate) {
    // Examples: (1,2),(2,3) passes, (1,2),(3,4) breaks the chain, and (1,2),(2,1) reuses column 1.
    // An empty list fails, so a frame needs at least one span on storey 1.
    if (campate.empty()) return false;
    // Seeding with the first start makes a chain that returns to it fail as a repeat.
    std::set<std::int64_t> viste{campate.front().first};
    for (std::size_t i = 0; i < campate.size(); ++i) {
      if (i + 1 < campate.size() && campate[i].second != campate[i + 1].first) return false;
      if (!viste.insert(campate[i].second).second) return false;
    }
    return true;
  }

  RifiutoDati nonMaglia(std::int64_t piano) const {
    return RifiutoDati("il " + nome_ + " non è una maglia rettangolare completa al piano " + testo(piano) + ".");
  }

  // Presente, Sezione, BarX, BarY of the first Pilastro row of the place.
  std::optional<std::vector<db::Value>> pilastro(std::int64_t piano, std::int64_t numero) const {
    auto r = db_.query(
        "SELECT Presente, Sezione, BarX, BarY FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 "
        "AND NumPilastro = ?3 ORDER BY rowid LIMIT 1",
        {job_, piano, numero});
    if (r.empty()) return std::nullopt;
    return std::move(r[0]);
  }

  // The catalogue position of a member's section.
  int posizione(const db::Value& sezione, const std::string& membro, std::int64_t piano) const {
    // Refuses an empty or non-integer section and one absent from the catalogue; the message names
    // the member, storey and frame.
    const std::string dove = membro + " al piano " + testo(piano) + " (" + nome_ + ")";
    const auto sez = db::asInteger(sezione);
    if (!sez) throw RifiutoDati("manca la sezione " + dove + ".");
    const auto numero = catalogo_.posizione(*sez);
    if (!numero) throw RifiutoDati("la sezione " + testo(*sez) + " " + dove + " non è nel catalogo.");
    return *numero;
  }

  db::Database& db_;
  std::int64_t job_;
  // Held by reference, so the catalogue must outlive the reader; leggiCantiere passes the one
  // stored in its Cantiere.
  const frames::CatalogoSezioni& catalogo_;
  // The job's floor count; a frame with storeys above it is refused.
  std::size_t piani_;
  std::string nome_;
};

// Reads and checks the job; with coefficients, also what the loads need.
Cantiere leggiCantiere(db::Database& database, std::int64_t job, const job::Coefficients* coefficienti) {
  Cantiere c;
  c.piani = leggiPiani(database, job);
  for (std::size_t k = 0; k < c.piani.size(); ++k) {
    const Piano& p = c.piani[k];
    // Every floor needs a non-empty height. Only when coefficients are given must Xm and Ym also
    // be numbers, and righeCarichiInput dereferences them relying on this.
    const bool manca = db::isNull(p.alt) || (coefficienti && (!db::asDouble(p.xm) || !db::asDouble(p.ym)));
    if (manca) throw RifiutoDati("dati incompleti al piano " + std::to_string(k + 1) + ".");
  }
  // The result is discarded: the call only proves the forces computable, throwing otherwise.
  if (coefficienti) forzeDeiPiani(c.piani, *coefficienti);
  c.catalogo = frames::CatalogoSezioni::leggi(database);

  const auto cantiere = database.query("SELECT Nome, ModuloElast FROM Cantiere WHERE NumCantiere = ?1", {job});
  // A missing Cantiere row leaves the name empty and the modulus 0 instead of refusing.
  if (!cantiere.empty()) {
    c.nome = frames::nomeIntestazione(db::boxText(cantiere[0][0]));
    c.modulo = db::asDouble(cantiere[0][1]).value_or(0);
  }
  // Sorted by trimmed upper-case direction and then by number, so X frames come before Y frames.
  const auto telai = database.query(
      "SELECT NumTelaio, Tipo, Direzione FROM Telaio WHERE NumCantiere = ?1 "
      "ORDER BY upper(trim(Direzione)), NumTelaio, rowid",
      {job});
  c.nT = std::int64_t(telai.size());
  // The reader holds a reference into c.catalogo, so it is built only after that is set and is
  // used only within this function.
  LettoreTelaio lettore(database, job, *c.catalogo, c.piani.size());
  for (const auto& t : telai) {
    const std::string tipo = frames::valoreMaiuscolo(t[1]);
    const std::string direzione = frames::valoreMaiuscolo(t[2]);
    const std::string telaio = "il telaio " + db::boxText(t[0]);
    // A single frame that is not type R, or not in direction X or Y, refuses the whole job.
    if (tipo != "R") throw RifiutoDati(telaio + " in direzione " + direzione + " non è di tipo R.");
    if (direzione != "X" && direzione != "Y") throw RifiutoDati(telaio + " ha una direzione diversa da X e Y.");
    c.telai.push_back(lettore.leggi(t[0], direzione));
  }
  return c;
}

std::string testoPosizione(int n) { return std::to_string(n); }

// A stored value for the file: a number in point form, empty or not a number 0.
std::string numeroOZero(const db::Value& v) { return punto(db::asDouble(v).value_or(0)); }

}  // namespace

// Checks only the floors; frames and sections are not read.
ForzeBas calcolaForzeBas(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti) {
  return forzeDeiPiani(leggiPiani(database, job), coefficienti);
}

std::vector<std::string> righeFileInput(db::Database& database, std::int64_t job) {
  // With no coefficients, the centre-of-mass and force checks are skipped.
  const Cantiere c = leggiCantiere(database, job, nullptr);
  std::vector<std::string> r;
  r.push_back(c.nome);
  // The counts line gives frames, floors and catalogue sections, for example "3,4,12".
  r.push_back(testo(c.nT) + "," + testo(std::int64_t(c.piani.size())) + "," +
              testo(std::int64_t(c.catalogo->sezioni().size())));
  // One line per frame: R, the first column's x and y, and the direction.
  for (const Telaio& t : c.telai) r.push_back("R," + punto(t.x) + "," + punto(t.y) + "," + t.direzione);
  r.push_back(punto(c.modulo));
  // One line per catalogue section: R, base and height, in catalogue order.
  for (const auto& s : c.catalogo->sezioni()) r.push_back("R," + punto(s.base) + "," + punto(s.altezza));
  for (const Telaio& t : c.telai) {
    // Example: 3 spans up to storey 2 give "4,2,0".
    r.push_back(testo(std::int64_t(t.campate.size() + 1)) + "," + testo(t.top) + ",0");
    r.push_back(unisci(t.ritti, testo));
    std::vector<double> altezze;
    // Floor heights from the top storey down, matching the order of travi and pilastri.
    for (std::int64_t s = t.top; s >= 1; --s) altezze.push_back(*db::asDouble(c.piani[std::size_t(s - 1)].alt));
    r.push_back(unisci(altezze, punto));
    r.push_back(unisci(t.luci, punto));
    std::vector<int> travi;
    std::vector<int> pilastri;
    // Flattens storey by storey from the top: all members of the top storey come first, then those
    // of the next.
    for (std::size_t k = 0; k < t.travi.size(); ++k) {
      travi.insert(travi.end(), t.travi[k].begin(), t.travi[k].end());
      pilastri.insert(pilastri.end(), t.pilastri[k].begin(), t.pilastri[k].end());
    }
    r.push_back(unisci(travi, testoPosizione));
    r.push_back(unisci(pilastri, testoPosizione));
    std::vector<std::int64_t> traversi;
    // The block's last line lists storeys 1..top in ascending order, for example "1,2,3" for top
    // 3.
    for (std::int64_t s = 1; s <= t.top; ++s) traversi.push_back(s);
    r.push_back(unisci(traversi, testo));
  }
  return r;
}

void controllaCarichiInput(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti) {
  // Runs the full read only for its checks; the Cantiere is discarded.
  leggiCantiere(database, job, &coefficienti);
}

std::vector<std::string> righeCarichiInput(db::Database& database, std::int64_t job,
                                           const job::Coefficients& coefficienti) {
  const Cantiere c = leggiCantiere(database, job, &coefficienti);
  // Rows come from the top floor down. leggiCantiere already proved them numbered 1..n with
  // numeric Xm and Ym, which the dereferences below rely on.
  const auto piani = database.query(
      "SELECT Xm, Ym, FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1, FxSchemaCaricoCond2, "
      "FySchemaCaricoCond2, MzSchemaCaricoCond2 FROM Piano WHERE NumCantiere = ?1 ORDER BY NumPiano DESC",
      {job});
  std::vector<std::string> r;
  // Two schemes, each opened by "1,0" and followed by one line per floor.
  for (std::size_t schema = 0; schema < 2; ++schema) {
    r.push_back("1,0");
    for (const auto& p : piani) {
      // Scheme 0 reads columns 2..4 (Cond1) and scheme 1 reads columns 5..7 (Cond2).
      const std::size_t f = 2 + 3 * schema;
      r.push_back(punto(*db::asDouble(p[0])) + "," + punto(*db::asDouble(p[1])) + "," + numeroOZero(p[f]) + "," +
                  numeroOZero(p[f + 1]) + "," + numeroOZero(p[f + 2]));
    }
  }
  // Header of the vertical scheme, followed by a header line and the span loads for each frame.
  r.push_back("0,1");
  for (const Telaio& t : c.telai) {
    r.push_back("1,0,0,0");
    std::vector<std::optional<double>> carichi;
    for (const auto& piano : t.carichi) carichi.insert(carichi.end(), piano.begin(), piano.end());
    // Loads are flattened top storey first. A stored 12.5 is written as punto(-12.5), and an empty
    // or 0 load as "0".
    r.push_back(unisci(carichi, [](const std::optional<double>& q) { return q && *q != 0 ? punto(-*q) : "0"; }));
  }
  r.push_back(std::string(kLunghezzaFineDati, kFineDati));
  return r;
}

std::vector<std::string> righeControlloPiani(db::Database& database, std::int64_t job,
                                             const job::Coefficients& coefficienti) {
  std::vector<std::string> r;
  // These names line up with coefficienti.texts by index.
  const char* nomi[] = {"S", "R", "E", "B", "IO"};
  for (std::size_t i = 0; i < coefficienti.texts.size(); ++i) {
    // A coefficient is reported when its text does not parse as a number under db::parseLocale.
    if (!db::parseLocale(coefficienti.texts[i])) r.push_back(std::string(nomi[i]) + " omesso");
  }
  // The row count sets how many floor numbers are checked, from the highest down; a number with no
  // row has all five values reported.
  const auto n = db::asDouble(database.queryValue("SELECT count(*) FROM Piano WHERE NumCantiere = ?1", {job}));
  for (std::int64_t i = std::int64_t(n.value_or(0)); i >= 1; --i) {
    const auto riga =
        database.query("SELECT Alt, Area, Xm, Ym, WiPiano FROM Piano WHERE NumCantiere = ?1 AND NumPiano = ?2 "
                       "ORDER BY rowid LIMIT 1",
                       {job, i});
    const char* voci[] = {"H Piano", "Area Piano", "Xm", "Ym", "Wi Piano"};
    for (std::size_t k = 0; k < 5; ++k) {
      // A zero counts as missing, just like an empty or non-numeric value.
      const auto v = riga.empty() ? std::nullopt : db::asDouble(riga[0][k]);
      if (!v || *v == 0) r.push_back(std::string(voci[k]) + " omesso al Piano N° " + std::to_string(i));
    }
  }
  return r;
}

std::optional<std::string> sostituisciFile(const std::filesystem::path& file, const std::string& testo) {
  // Writing to a separate file first leaves the target untouched until the rename succeeds.
  const std::filesystem::path temporaneo = file.string() + ".tmp";
  if (const auto motivo = frames::scriviFile(temporaneo, testo)) {
    ::unlink(temporaneo.c_str());
    return "Impossibile scrivere il file dati " + temporaneo.string() + ": " + *motivo;
  }
  if (std::rename(temporaneo.c_str(), file.c_str()) != 0) {
    // errno is read before unlink, which may overwrite it.
    const std::string motivo = std::strerror(errno);
    ::unlink(temporaneo.c_str());
    return "Impossibile scrivere il file dati " + file.string() + ": " + motivo;
  }
  return std::nullopt;
}

}  // namespace legacy
