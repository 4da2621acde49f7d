/*
 * Turns a job snapshot into the lines of the edificio.inp engine input. leggiCantiere checks the
 * floors, builds the section catalogue and reads each frame through LettoreTelaio, which requires
 * one chain of spans on storey 1 repeated unchanged up to the frame's top, and collects per
 * storey, from the top, the catalogue positions of beams and columns and the beam loads.
 * righeFileInput writes the geometry and sections; righeCarichiInput reads the job again with
 * coefficients and writes the two seismic schemes and the vertical loads. Any gap throws
 * frames::RifiutoDati, so a job that fails a check yields no lines.
 */
#include "app/legacy/InputLegacy.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "app/db/NumberText.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/LetturaTelai.h"
#include "app/frames/MeshTelaio.h"

namespace legacy {

namespace {

using frames::Campata;
using frames::RifiutoDati;

// The last line of the load data is kLunghezzaFineDati copies of the byte kFineDati.
constexpr std::size_t kLunghezzaFineDati = 37;
constexpr char kFineDati = 26;

std::string testo(std::int64_t n) { return std::to_string(n); }
std::string punto(double x) { return db::pointForm(x); }

// Joins the written items with commas; an empty list gives an empty line.
template <class T, class F>
std::string unisci(const std::vector<T>& items, F&& scrivi) {
  std::string riga;
  for (const T& item : items) {
    if (!riga.empty()) riga += ',';
    riga += scrivi(item);
  }
  return riga;
}

// One frame as the earlier writer sees it: its spans on storey 1 in
// (Pil1, Pil2) order chaining its column lines, the same spans on every storey
// up to its top, every member with its section's catalogue position.
struct Telaio {
  std::string direzione;
  std::vector<Campata> campate;
  std::vector<std::int64_t> ritti;
  std::int64_t top = 0;
  std::vector<double> luci;
  double x = 0, y = 0;
  // Per storey from the top: beam sections and loads, column sections.
  std::vector<std::vector<int>> travi;
  std::vector<std::vector<std::optional<double>>> carichi;
  std::vector<std::vector<int>> pilastri;
};

struct Cantiere {
  std::string nome;
  std::vector<job::Piano> piani;
  double modulo = 0;
  std::optional<frames::CatalogoSezioni> catalogo;
  std::vector<Telaio> telai;
};

// Spans each ending where the next begins, over distinct columns.
bool catena(const std::vector<Campata>& campate) {
  // An empty list is no chain, so a frame without storey-1 spans is refused.
  if (campate.empty()) return false;
  std::set<std::int64_t> viste{campate.front().first};
  for (std::size_t i = 0; i < campate.size(); ++i) {
    if (i + 1 < campate.size() && campate[i].second != campate[i + 1].first) return false;
    if (!viste.insert(campate[i].second).second) return false;
  }
  return true;
}

class LettoreTelaio {
 public:
  LettoreTelaio(const job::Snapshot& dati, const frames::CatalogoSezioni& catalogo)
      : dati_(dati), catalogo_(catalogo) {}

  Telaio leggi(const job::Whole& numTelaio, const std::string& direzione) {
    nome_ = frames::nomeTelaio(numTelaio, direzione);
    Telaio t;
    t.direzione = direzione;
    frames::CampateTelaio campate = frames::campateTelaio(dati_, numTelaio, direzione);
    // A missing or negative top becomes 0, and then no storey is checked or read.
    t.top = std::max<std::int64_t>(campate.cima.value_or(0), 0);
    t.campate = campate.perPiano[1];
    if (campate.incompleti.count(1) || !catena(t.campate)) throw frames::nonMaglia(nome_, 1);
    // Columns are the first span's start followed by every span's end: (1,2),(2,3) gives 1,2,3.
    t.ritti.push_back(t.campate.front().first);
    for (const Campata& c : t.campate) t.ritti.push_back(c.second);
    for (const auto& [piano, lista] : campate.perPiano) {
      if (piano < 1) throw frames::nonMaglia(nome_, piano);
    }
    for (std::int64_t s = 1; s <= t.top; ++s) {
      const bool esiste = s <= std::int64_t(dati_.piani.size());
      // Each storey up to the top must exist among the job's floors and repeat storey 1's spans
      // exactly; storeys above the top are not checked.
      if (!esiste || campate.incompleti.count(s) || campate.perPiano[s] != t.campate) throw frames::nonMaglia(nome_, s);
    }

    const std::vector<std::pair<double, double>> posizioni = frames::posizioniRitti(dati_, t.ritti, nome_);
    // The frame is placed at its first column.
    t.x = posizioni[0].first;
    t.y = posizioni[0].second;
    for (std::size_t i = 0; i + 1 < posizioni.size(); ++i) {
      // Span lengths are straight-line distances: columns at (0,0) and (3,4) give 5.
      t.luci.push_back(std::hypot(posizioni[i + 1].first - posizioni[i].first,
                                  posizioni[i + 1].second - posizioni[i].second));
    }

    // Storeys run from the top down, so index 0 of travi, carichi and pilastri is the top storey.
    for (std::int64_t s = t.top; s >= 1; --s) {
      std::vector<int> travi;
      std::vector<std::optional<double>> carichi;
      for (const Campata& c : t.campate) {
        const std::string trave = testo(c.first) + "-" + testo(c.second);
        const job::Trave* r = dati_.beam(s, c.first, c.second);
        if (r == nullptr) throw RifiutoDati("manca la trave " + trave + " al piano " + testo(s) + " (" + nome_ + ").");
        travi.push_back(posizione(r->Sezione, "della trave " + trave, s));
        carichi.push_back(r->CaricoVert);
      }
      std::vector<int> pilastri;
      for (std::int64_t c : t.ritti) {
        const job::Pilastro* p = dati_.column(s, c);
        if (p == nullptr) throw RifiutoDati("manca il pilastro " + testo(c) + " al piano " + testo(s) + " (" + nome_ + ").");
        pilastri.push_back(posizione(p->Sezione, "del pilastro " + testo(c), s));
      }
      t.travi.push_back(std::move(travi));
      t.carichi.push_back(std::move(carichi));
      t.pilastri.push_back(std::move(pilastri));
    }
    return t;
  }

 private:
  // The catalogue position of a member's section.
  int posizione(const job::Whole& sezione, const std::string& membro, std::int64_t piano) const {
    // An empty section and a section missing from the catalogue are each refused, naming the
    // member, storey and frame.
    if (!sezione) throw RifiutoDati("manca la sezione " + membro + " al piano " + testo(piano) + " (" + nome_ + ").");
    const auto numero = catalogo_.posizione(*sezione);
    if (!numero) throw frames::fuoriCatalogo(*sezione, membro, piano, nome_);
    return *numero;
  }

  const job::Snapshot& dati_;
  const frames::CatalogoSezioni& catalogo_;
  std::string nome_;
};

// Checks the job and reads its frames; with coefficients, also what the loads need.
Cantiere leggiCantiere(const job::Snapshot& dati, const job::Coefficients* coefficienti) {
  Cantiere c;
  c.piani = frames::pianiNumerati(dati);
  for (std::size_t k = 0; k < c.piani.size(); ++k) {
    const job::Piano& p = c.piani[k];
    const bool manca = !p.Alt || (coefficienti && (!p.Xm || !p.Ym));
    if (manca) throw frames::datiIncompleti(k + 1);
  }
  // The result is discarded; only whether the call throws matters here.
  if (coefficienti) frames::forzeDeiPiani(*coefficienti, c.piani);
  // The catalogue is built in place inside c because the reader below keeps a reference to it.
  c.catalogo.emplace(dati.sezioni);
  c.nome = frames::intestazioneCantiere(dati);
  c.modulo = frames::moduloElastico(dati);
  LettoreTelaio lettore(dati, *c.catalogo);
  for (const job::Telaio& t : dati.telai) c.telai.push_back(lettore.leggi(t.NumTelaio, frames::direzioneDaScrivere(t)));
  return c;
}

std::string testoPosizione(int n) { return std::to_string(n); }

}  // namespace

frames::ForzePiani calcolaForzeBas(const job::Snapshot& dati, const job::Coefficients& coefficienti) {
  // The same force computation leggiCantiere runs as a check, here with its result returned.
  return frames::forzeDeiPiani(coefficienti, frames::pianiNumerati(dati));
}

std::vector<std::string> righeFileInput(const job::Snapshot& dati) {
  const Cantiere c = leggiCantiere(dati, nullptr);
  std::vector<std::string> r;
  r.push_back(c.nome);
  // Second line: counts of frames, floors and catalogue sections.
  r.push_back(testo(std::int64_t(c.telai.size())) + "," + testo(std::int64_t(c.piani.size())) + "," +
              testo(std::int64_t(c.catalogo->sezioni().size())));
  for (const Telaio& t : c.telai) r.push_back("R," + punto(t.x) + "," + punto(t.y) + "," + t.direzione);
  r.push_back(punto(c.modulo));
  for (const auto& s : c.catalogo->sezioni()) r.push_back("R," + punto(s.base) + "," + punto(s.altezza));
  for (const Telaio& t : c.telai) {
    // Each frame block opens with its column count (spans plus one) and its top; for example, two
    // spans and a top of 3 give "3,3,0".
    r.push_back(testo(std::int64_t(t.campate.size() + 1)) + "," + testo(t.top) + ",0");
    r.push_back(unisci(t.ritti, testo));
    std::vector<double> altezze;
    // Indexing by s - 1 holds because every storey up to the top was checked to exist, and every
    // height to be present.
    for (std::int64_t s = t.top; s >= 1; --s) altezze.push_back(*c.piani[std::size_t(s - 1)].Alt);
    r.push_back(unisci(altezze, punto));
    r.push_back(unisci(t.luci, punto));
    std::vector<int> travi;
    std::vector<int> pilastri;
    // Beam and column positions are flattened storey by storey from the top.
    for (std::size_t k = 0; k < t.travi.size(); ++k) {
      travi.insert(travi.end(), t.travi[k].begin(), t.travi[k].end());
      pilastri.insert(pilastri.end(), t.pilastri[k].begin(), t.pilastri[k].end());
    }
    r.push_back(unisci(travi, testoPosizione));
    r.push_back(unisci(pilastri, testoPosizione));
    std::vector<std::int64_t> traversi;
    // Levels are listed upwards: a top of 3 gives "1,2,3".
    for (std::int64_t s = 1; s <= t.top; ++s) traversi.push_back(s);
    r.push_back(unisci(traversi, testo));
  }
  return r;
}

void controllaCarichiInput(const job::Snapshot& dati, const job::Coefficients& coefficienti) {
  // Called only for the refusals leggiCantiere may throw.
  leggiCantiere(dati, &coefficienti);
}

std::vector<std::string> righeCarichiInput(const job::Snapshot& dati, const job::Coefficients& coefficienti,
                                           const std::vector<double>& forze) {
  const Cantiere c = leggiCantiere(dati, &coefficienti);
  std::vector<std::string> r;
  // Two schemes, each opened by "1,0" and followed by one line per floor from the top.
  for (std::size_t schema = 0; schema < 2; ++schema) {
    r.push_back("1,0");
    for (std::size_t k = c.piani.size(); k-- > 0;) {
      const job::Piano& p = c.piani[k];
      // As the forces' store leaves the storey: F along the scheme's direction, 0 across it.
      const double F = k < forze.size() ? forze[k] : 0;
      const job::Number& mz = schema == 0 ? p.MzSchemaCaricoCond1 : p.MzSchemaCaricoCond2;
      // Xm and Ym are present because leggiCantiere checked them when given coefficients. With F =
      // 12.5, scheme 1 writes 12.5 then 0 in the third and fourth fields, scheme 2 writes 0 then
      // 12.5.
      r.push_back(punto(*p.Xm) + "," + punto(*p.Ym) + "," + punto(schema == 0 ? F : 0) + "," +
                  punto(schema == 0 ? 0 : F) + "," + punto(mz.value_or(0)));
    }
  }
  r.push_back("0,1");
  for (const Telaio& t : c.telai) {
    r.push_back("1,0,0,0");
    std::vector<std::optional<double>> carichi;
    for (const auto& piano : t.carichi) carichi.insert(carichi.end(), piano.begin(), piano.end());
    // Every span load across all storeys goes on one line; a stored 20 is written negated, and an
    // empty or zero load as "0".
    r.push_back(unisci(carichi, [](const std::optional<double>& q) { return q && *q != 0 ? punto(-*q) : "0"; }));
  }
  r.push_back(std::string(kLunghezzaFineDati, kFineDati));
  return r;
}

std::vector<std::string> righeControlloPiani(const std::vector<job::Piano>& piani,
                                             const job::Coefficients& coefficienti) {
  std::vector<std::string> r;
  const char* nomi[] = {"S", "R", "E", "B", "IO"};
  // Each index given by coefficientiMancanti picks its name from the five in nomi.
  for (std::size_t i : frames::coefficientiMancanti(coefficienti)) r.push_back(std::string(nomi[i]) + " omesso");
  const char* voci[] = {"H Piano", "Area Piano", "Xm", "Ym", "Wi Piano"};
  for (const frames::DatoMancante& d : frames::datiPianiMancanti(piani, false)) {
    // d.dato picks the label from voci, and d.piano is the floor number in the line.
    r.push_back(std::string(voci[std::size_t(d.dato)]) + " omesso al Piano N° " + std::to_string(d.piano));
  }
  return r;
}

}  // namespace legacy
