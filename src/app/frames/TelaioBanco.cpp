/*
 * Reads one frame of a job, along X or Y, into a TelaioBanco and turns it into the row tables of a
 * plane-frame input: nodes, restraints and members. leggiTelaioBanco throws TelaioNonValido for a
 * frame whose storeys lack spans, differ in column lines from storey 1, or miss a height, a column
 * position or section, or a beam between neighbouring lines. What it returns has columns in
 * increasing abscissa on every storey. righeNodi numbers the ground nodes first, which
 * righeVincoli relies on; lengths go out in cm and loads in kg.
 */
#include "app/frames/TelaioBanco.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "app/db/NumberText.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Snapshot.h"

namespace frames {

namespace {

constexpr double kSopra = 2.5;         // m above the higher of height and length
// Newtons per kN over standard gravity: about 101.97 kg per kN.
constexpr double kKgPerKN = 1000 / 9.80665;

std::string numero(std::int64_t n) { return std::to_string(n); }
std::string testo(double x) { return db::boxText(db::Value(x)); }

[[noreturn]] void rifiuta(const std::string& motivo) { throw TelaioNonValido(motivo); }

// An empty number counts as not positive, so a missing base, height or storey height is refused
// like a zero.
bool positivo(const job::Number& v) { return v.value_or(0) > 0; }

// A column's abscissa along the frame (BarY along Y, BarX otherwise).
job::Number ascissa(const job::Pilastro& p, const std::string& asse) { return asse == "Y" ? p.BarY : p.BarX; }

// Trims and upper-cases the direction; anything but X or Y gives "", which callers take as a
// refusal or as no result.
std::string asseDi(const std::string& direzione) {
  const std::string asse = maiuscoloRifilato(direzione);
  return asse == "X" || asse == "Y" ? asse : std::string();
}

// Two cells of a sort key: as numbers when both are numbers, else as texts.
int confronta(const std::string& a, const std::string& b) {
  // Numeric comparison puts "9" before "10", where text comparison would put "10" first.
  const auto x = db::parseTyped(a), y = db::parseTyped(b);
  if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  return a.compare(b) < 0 ? -1 : (b.compare(a) < 0 ? 1 : 0);
}

}  // namespace

TelaioBanco leggiTelaioBanco(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                             const std::string& direzione) {
  if (!numTelaio) rifiuta("nessun telaio selezionato.");
  const std::string asse = asseDi(direzione);
  if (asse.empty()) rifiuta("la direzione del telaio non è X né Y.");

  const job::Snapshot dati = job::Snapshot::readFrame(database, job, numTelaio, asse);
  const std::map<std::int64_t, std::vector<Campata>> campate = campateTelaio(dati, numTelaio, asse).perPiano;
  // The highest storey with spans; with none, nP is 0 and the loop below still checks storey 1, so
  // a frame without spans is refused at storey 1.
  const std::int64_t nP = campate.empty() ? 0 : campate.rbegin()->first;
  TelaioBanco t;
  // Storey by storey up to the first gap, so a stray storey number costs nothing.
  for (std::int64_t s = 1; s <= std::max<std::int64_t>(nP, 1); ++s) {
    const auto c = campate.find(s);
    if (c == campate.end()) rifiuta("il telaio non ha campate al piano " + numero(s) + ".");
    if (s == 1) {
      t.linee = lineePilastri(c->second);
    } else if (lineePilastri(c->second) != t.linee) {
      rifiuta("i pilastri del piano " + numero(s) + " non sono quelli del piano 1.");
    }
  }

  for (std::int64_t s = 1; s <= nP; ++s) {
    const std::string piano = numero(s);
    const job::Piano* riga = dati.storey(s);
    if (riga == nullptr || !positivo(riga->Alt)) rifiuta("manca il piano " + piano + " o la sua altezza.");
    // Along X the storey's force and moment come from the condition 1 fields, along Y from the
    // condition 2 fields.
    TelaioBanco::Piano p{*riga->Alt, asse == "X" ? riga->FxSchemaCaricoCond1 : riga->FySchemaCaricoCond2,
                         asse == "X" ? riga->MzSchemaCaricoCond1 : riga->MzSchemaCaricoCond2, {}, {}};

    for (std::int64_t c : t.linee) {
      const job::Pilastro* r = dati.column(s, c);
      if (r == nullptr || !ascissa(*r, asse)) {
        rifiuta("manca la posizione del pilastro " + numero(c) + " al piano " + piano + ".");
      }
      if (!positivo(r->Base) || !positivo(r->Alt)) {
        rifiuta("manca la sezione del pilastro " + numero(c) + " al piano " + piano + ".");
      }
      p.pilastri.push_back({*ascissa(*r, asse), *r->Base, *r->Alt});
    }
    for (std::size_t i = 0; i + 1 < t.linee.size(); ++i) {
      const std::int64_t a = t.linee[i], b = t.linee[i + 1];
      const job::Trave* r = dati.traveTra(s, a, b);
      if (r == nullptr || !positivo(r->Base) || !positivo(r->Alt)) {
        rifiuta("manca la trave " + numero(a) + "-" + numero(b) + " al piano " + piano + " o la sua sezione.");
      }
      p.travi.push_back({a, b, *r->Base, *r->Alt, r->CaricoVert});
    }
    for (std::size_t i = 0; i + 1 < p.pilastri.size(); ++i) {
      // The check is strict, so two columns at the same abscissa are refused too.
      if (!(p.pilastri[i].ascissa < p.pilastri[i + 1].ascissa)) {
        rifiuta("i pilastri del piano " + piano + " non sono in ordine di ascissa crescente.");
      }
    }
    t.piani.push_back(std::move(p));
  }
  return t;
}

std::optional<double> sommitaElevazione(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                                        const std::string& direzione) {
  const std::string asse = asseDi(direzione);
  if (asse.empty() || !numTelaio) return std::nullopt;
  const job::Snapshot dati = job::Snapshot::readFrame(database, job, numTelaio, asse);
  const CampateTelaio campate = campateTelaio(dati, numTelaio, asse);
  const auto primo = campate.perPiano.find(1);
  if (primo == campate.perPiano.end()) return std::nullopt;
  // The last column line of storey 1: Pil2 of its highest span.
  const job::Pilastro* ultimo = dati.column(1, primo->second.back().second);
  if (ultimo == nullptr || !ascissa(*ultimo, asse)) return std::nullopt;
  const double xc = *ascissa(*ultimo, asse);

  // Every storey 1..n with its height (one row per storey number in a job).
  const std::int64_t n = *campate.cima;
  std::int64_t piani = 0;
  double h = 0;
  for (const job::Piano& p : dati.piani) {
    if (p.NumPiano < 1 || p.NumPiano > n) continue;
    if (!p.Alt) return std::nullopt;
    h += *p.Alt;
    ++piani;
  }
  // Fewer or more height rows than storeys 1..n gives no result.
  if (piani != n) return std::nullopt;
  // For example, heights 3 and 3.5 (6.5 m) with the last column at 12 m give 14.5 m.
  return std::max(h, xc) + kSopra;
}

std::string testoInKg(const job::Number& kN) {
  const std::optional<double> v = kN;
  if (!v) return std::string();
  // Rounded to hundredths, so 1 kN gives 101.97 kg. A result that rounds to zero, from a tiny
  // negative too, prints as 0 rather than -0.
  const double kg = std::round(*v * kKgPerKN * 100) / 100;
  return testo(kg == 0 ? 0.0 : kg);
}

Righe righeNodi(const TelaioBanco& t) {
  Righe righe;
  double z = 0;
  for (std::size_t k = 0; k < t.piani.size(); ++k) {
    const TelaioBanco::Piano& p = t.piani[k];
    z += p.alt;
    const std::string forza = testoInKg(p.forza), momento = testoInKg(p.momento);
    for (const TelaioBanco::Pilastro& c : p.pilastri) {
      // Ground nodes under the first storey's columns sit at 100 cm. Storey nodes sit 1 m above
      // the summed heights, so heights 3 and 3 put the levels at 400 and 700 cm.
      if (k == 0) righe.push_back({"0", "", testo(100 * c.ascissa), "100", "0", "0", momento});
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
  // The second cell is "" for ground nodes and " " for storey nodes, equal within a level. After
  // the sort it is replaced by a running number, so the ground nodes become nodes 1 to the number
  // of lines.
  for (std::size_t r = 0; r < righe.size(); ++r) righe[r][1] = numero(std::int64_t(r + 1));
  return righe;
}

Righe righeVincoli(const TelaioBanco& t) {
  Righe righe;
  // Fixes nodes 1..numLinee() in all three components: the ground nodes as righeNodi numbers them.
  // Any change to that numbering must keep them first.
  for (std::int64_t k = 1; k <= t.numLinee(); ++k) righe.push_back({numero(k), "-1", "-1", "-1"});
  return righe;
}

Righe righeAste(const TelaioBanco& t) {
  Righe righe;
  for (const TelaioBanco::Piano& p : t.piani) {
    for (const TelaioBanco::Pilastro& c : p.pilastri) {
      // Members are numbered in the order written: each storey's columns, then its beams. Sections
      // go out in cm; a column carries no load, and a beam carries its vertical load in kg.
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
