/*
 * Turns one frame of a job into the rectangular mesh the engine input needs. RigheTelai loads the
 * job's spans, beams and columns once into maps keyed by frame, storey and column numbers.
 * CatalogoSezioni holds the catalogue sorted by Sez, and its 1-based positions are the section
 * numbers written to the file. MeshTelaio::leggi checks that every level used repeats the storey-1
 * span chain, takes the origin and span lengths from the storey-1 columns and picks each member's
 * section from the top level down. righeGeometria and righeCarichi then print the result.
 */
#include "frames/MeshTelaio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "db/NumberText.h"
#include "frames/ForzeSismiche.h"
#include "job/Reads.h"

namespace frames {

namespace {

using Campata = std::pair<std::int64_t, std::int64_t>;  // Pil1, Pil2

// Presence here needs the text "SI" (any case, trimmed); a null or a number counts as absent.
bool presente(const db::Value& v) { return valoreMaiuscolo(v) == "SI"; }

template <class T>
std::string unisci(const std::vector<T>& items, std::string (*testo)(T)) {
  std::string riga;
  for (const T& item : items) {
    if (!riga.empty()) riga += ',';
    riga += testo(item);
  }
  return riga;
}

std::string testoIntero(std::int64_t n) { return std::to_string(n); }
std::string testoNumero(int n) { return std::to_string(n); }
std::string testoPunto(double x) { return db::pointForm(x); }

// The spans of storey 1 chain over exactly the column lines: ascending, each
// Pil2 the next Pil1.
bool catenaCompleta(const std::vector<Campata>& campate, const std::vector<std::int64_t>& ritti) {
  if (campate.empty() || ritti.size() != campate.size() + 1) return false;
  for (std::size_t i = 0; i < campate.size(); ++i) {
    if (campate[i].first != ritti[i] || campate[i].second != ritti[i + 1]) return false;
  }
  return true;
}

}  // namespace

// Only spaces and tabs are trimmed and only ASCII a-z are raised; an all-blank text gives an empty
// string.
std::string maiuscoloRifilato(std::string_view testo) {
  const std::size_t first = testo.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = testo.find_last_not_of(" \t");
  std::string s(testo.substr(first, last - first + 1));
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

std::string valoreMaiuscolo(const db::Value& v) {
  const auto* testo = std::get_if<std::string>(&v);
  // A value that is not text, including a number, gives an empty string.
  return testo != nullptr ? maiuscoloRifilato(*testo) : std::string();
}

CatalogoSezioni CatalogoSezioni::leggi(db::Database& database) {
  CatalogoSezioni catalogo;
  const auto righe = database.query("SELECT Sez, Base, Altezza FROM Sezioni ORDER BY Sez");
  for (const auto& r : righe) {
    const std::optional<double> base = db::asDouble(r[1]);
    const std::optional<double> altezza = db::asDouble(r[2]);
    const std::optional<std::int64_t> sez = db::asInteger(r[0]);
    // One row with a non-numeric Sez, Base or Altezza refuses the whole catalogue, and so does an
    // empty table.
    if (!sez || !base || !altezza) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
    catalogo.sezioni_.push_back({*sez, *base, *altezza});
  }
  if (catalogo.sezioni_.empty()) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
  return catalogo;
}

std::optional<int> CatalogoSezioni::posizione(std::int64_t sez) const {
  auto it = std::lower_bound(sezioni_.begin(), sezioni_.end(), sez,
                             [](const Sezione& s, std::int64_t n) { return s.sez < n; });
  if (it == sezioni_.end() || it->sez != sez) return std::nullopt;
  // The binary search relies on the ORDER BY Sez used in leggi, and the result is the 1-based
  // position: Sez values 10, 20, 35 give 35 the number 3.
  return int(it - sezioni_.begin()) + 1;
}

bool CatalogoSezioni::reale(int numero) const {
  // Numbers outside 1..size never count as real members.
  if (numero < 1 || numero > int(sezioni_.size())) return false;
  const Sezione& s = sezioni_[std::size_t(numero - 1)];
  return s.base * s.altezza != 0;  // the engine takes a section of no area as no member
}

std::string testoCarico(const std::optional<double>& carico) {
  // A missing or zero load prints "-0"; any other load is printed negated in point form.
  if (!carico || *carico == 0) return "-0";
  return db::pointForm(-*carico);
}

RigheTelai RigheTelai::leggi(db::Database& database, std::int64_t job) {
  RigheTelai r;
  for (const auto& c : database.query(
           "SELECT NumTelaio, upper(trim(Direzione)), NumPiano, Pil1, Pil2 FROM Campata_Telaio "
           "WHERE NumCantiere = ?1 AND NumPiano IS NOT NULL AND Direzione IS NOT NULL "
           "ORDER BY NumPiano, Pil1, Pil2, rowid",
           {job})) {
    const std::optional<std::int64_t> piano = db::asInteger(c[2]);
    const auto* direzione = std::get_if<std::string>(&c[1]);
    // Spans are grouped by frame number and trimmed upper-case direction. A row whose storey is
    // not an integer is dropped, but an unreadable Pil1 or Pil2 is kept as empty and later marks
    // that storey incomplete.
    if (piano && direzione) r.campate_[{c[0], *direzione}].push_back({*piano, db::asInteger(c[3]), db::asInteger(c[4])});
  }
  for (const auto& t : database.query(
           "SELECT Piano, NumPil1, NumPil2, Presente, Sezione, CaricoVert FROM Trave WHERE NumCantiere = ?1 "
           "ORDER BY rowid",
           {job})) {
    const auto piano = db::asInteger(t[0]), pil1 = db::asInteger(t[1]), pil2 = db::asInteger(t[2]);
    // try_emplace keeps the first row by rowid when a beam key repeats.
    if (piano && pil1 && pil2) r.travi_.try_emplace({*piano, *pil1, *pil2}, Trave{t[3], t[4], t[5]});
  }
  for (const auto& p : database.query(
           "SELECT Piano, NumPilastro, Presente, Sezione, BarX, BarY FROM Pilastro WHERE NumCantiere = ?1 "
           "ORDER BY rowid",
           {job})) {
    const auto piano = db::asInteger(p[0]), numero = db::asInteger(p[1]);
    // As with beams, the first column row by rowid wins.
    if (piano && numero) r.pilastri_.try_emplace({*piano, *numero}, Pilastro{p[2], p[3], p[4], p[5]});
  }
  return r;
}

const std::vector<RigheTelai::Campata>& RigheTelai::campate(const db::Value& numTelaio,
                                                            const std::string& direzione) const {
  // An unknown frame gets a shared empty list, so callers can hold a reference without a check.
  static const std::vector<Campata> nessuna;
  const auto it = campate_.find({numTelaio, direzione});
  return it == campate_.end() ? nessuna : it->second;
}

const RigheTelai::Trave* RigheTelai::trave(std::int64_t piano, std::int64_t pil1, std::int64_t pil2) const {
  const auto it = travi_.find({piano, pil1, pil2});
  return it == travi_.end() ? nullptr : &it->second;
}

const RigheTelai::Pilastro* RigheTelai::pilastro(std::int64_t piano, std::int64_t numero) const {
  const auto it = pilastri_.find({piano, numero});
  return it == pilastri_.end() ? nullptr : &it->second;
}

std::string MeshTelaio::nome() const {
  return "telaio " + db::boxText(numTelaio) + " in direzione " + direzione;
}

MeshTelaio MeshTelaio::leggi(const DatiCantiere& dati, const db::Value& numTelaio, const std::string& direzione) {
  MeshTelaio mesh;
  mesh.numTelaio = numTelaio;
  mesh.direzione = direzione;
  const RigheTelai& righe = dati.righe;
  auto travePresente = [&](std::int64_t piano, const Campata& c) {
    const RigheTelai::Trave* t = righe.trave(piano, c.first, c.second);
    return t != nullptr && presente(t->presente);
  };
  auto pilastroPresente = [&](std::int64_t piano, std::int64_t numero) {
    const RigheTelai::Pilastro* p = righe.pilastro(piano, numero);
    return p != nullptr && presente(p->presente);
  };
  auto nonMaglia = [&](std::int64_t piano) {
    return RifiutoDati("il " + mesh.nome() + " non è una maglia rettangolare completa al piano " + std::to_string(piano) + ".");
  };

  // The spans by storey, in (Pil1, Pil2) order; the column lines.
  std::map<std::int64_t, std::vector<Campata>> campate;
  std::set<std::int64_t> ritti;
  std::set<std::int64_t> pianiIncompleti;  // a span without its two columns
  for (const RigheTelai::Campata& c : righe.campate(numTelaio, direzione)) {
    if (!c.pil1 || !c.pil2) {
      pianiIncompleti.insert(c.piano);
      continue;
    }
    campate[c.piano].push_back({*c.pil1, *c.pil2});
    ritti.insert(*c.pil1);
    ritti.insert(*c.pil2);
  }
  mesh.ritti.assign(ritti.begin(), ritti.end());

  const std::vector<Campata> primo = campate.count(1) ? campate[1] : std::vector<Campata>{};
  // Storey 1 must chain over all column lines of every storey, and its spans become the pattern
  // each used level must match.
  if (pianiIncompleti.count(1) || !catenaCompleta(primo, mesh.ritti)) throw nonMaglia(1);

  // Levels: the storeys with a present beam, and the highest storey above
  // them (up to the top span storey) holding a present column on a column line.
  std::set<std::int64_t, std::greater<>> livelli;
  for (const auto& [piano, lista] : campate) {
    for (const Campata& c : lista) {
      // A storey becomes a level as soon as one of its spans has a present beam.
      if (travePresente(piano, c)) {
        livelli.insert(piano);
        break;
      }
    }
  }
  // The storeys holding columns above the beams, from the top: only those
  // the table has (a storey number can be any integer).
  const std::int64_t sopraTravi = livelli.empty() ? 0 : *livelli.begin();
  // Only the first storey found from the top with a present column on any column line is added,
  // and only above the highest beam level. campate is not empty here, because storey 1 passed the
  // chain check.
  for (const auto& r : dati.database.query(
           "SELECT DISTINCT Piano FROM Pilastro WHERE NumCantiere = ?1 AND Piano > ?2 AND Piano <= ?3 "
           "ORDER BY Piano DESC",
           {dati.job, sopraTravi, campate.rbegin()->first})) {
    const std::optional<std::int64_t> piano = db::asInteger(r[0]);
    if (!piano) continue;
    const bool conPilastro = std::any_of(mesh.ritti.begin(), mesh.ritti.end(),
                                         [&](std::int64_t c) { return pilastroPresente(*piano, c); });
    if (conPilastro) {
      livelli.insert(*piano);
      break;
    }
  }
  // With no level there is nothing to write, and the frame is refused as incomplete at storey 1.
  if (livelli.empty()) throw nonMaglia(1);
  for (auto it = livelli.rbegin(); it != livelli.rend(); ++it) {
    const std::int64_t piano = *it;
    const bool esiste = piano >= 1 && piano <= std::int64_t(dati.quote.size());
    // Each level, lowest first, must be a storey within 1..number of storeys and repeat storey 1's
    // spans exactly; the lowest failing level is named.
    if (!esiste || pianiIncompleti.count(piano) || campate[piano] != primo) throw nonMaglia(piano);
  }

  // Position and span lengths from the storey-1 columns.
  std::vector<std::pair<double, double>> posizioni;
  for (std::int64_t c : mesh.ritti) {
    const RigheTelai::Pilastro* p = righe.pilastro(1, c);
    const std::optional<double> x = p ? db::asDouble(p->barX) : std::nullopt;
    const std::optional<double> y = p ? db::asDouble(p->barY) : std::nullopt;
    if (!x || !y) {
      throw RifiutoDati("manca la posizione del pilastro " + std::to_string(c) + " al piano 1 (" +
                        mesh.nome() + ").");
    }
    posizioni.push_back({*x, *y});
  }
  // The origin is the storey-1 position of the first column line. Spans are straight distances
  // between neighbouring lines rounded to cents: (0,0) to (3,4) gives 5.00.
  mesh.x = posizioni[0].first;
  mesh.y = posizioni[0].second;
  for (std::size_t i = 0; i + 1 < posizioni.size(); ++i) {
    const double dx = posizioni[i + 1].first - posizioni[i].first;
    const double dy = posizioni[i + 1].second - posizioni[i].second;
    mesh.luci.push_back(arrotondaCentesimi(std::sqrt(dx * dx + dy * dy)));
  }

  // Members, levels from the top.
  const CatalogoSezioni& catalogo = dati.catalogo;
  // A section that is not an integer means no member; an integer missing from the catalogue
  // refuses the frame.
  auto numeroSezione = [&](const db::Value& sezione, auto&& membro, std::int64_t piano) -> std::optional<int> {
    const std::optional<std::int64_t> sez = db::asInteger(sezione);
    if (!sez) return std::nullopt;
    const std::optional<int> numero = catalogo.posizione(*sez);
    if (!numero) {
      throw RifiutoDati("la sezione " + std::to_string(*sez) + " " + membro + " al piano " + std::to_string(piano) +
                        " (" + mesh.nome() + ") non è nel catalogo.");
    }
    return numero;
  };
  // The turned section of each section number, looked up once per frame.
  std::map<int, std::optional<int>> girate;
  auto numeroGirato = [&](int numero) {
    const auto [it, nuova] = girate.try_emplace(numero);
    if (nuova) {
      const CatalogoSezioni::Sezione& propria = catalogo.sezioni()[std::size_t(numero - 1)];
      // The turned section is searched in the catalogue read again from the database, with this
      // section's height and base passed in swapped order.
      const auto girata = job::sectionBySides(job::readSections(dati.database), propria.altezza, propria.base);
      // A turned section that is found but has no position in this catalogue also counts as
      // missing.
      it->second = girata ? catalogo.posizione(girata->Sez) : std::nullopt;
    }
    return it->second;
  };
  std::vector<std::int64_t> ordine(livelli.begin(), livelli.end());
  for (std::size_t i = 0; i < ordine.size(); ++i) {
    LivelloTelaio livello;
    livello.piano = ordine[i];
    // A level's height is its elevation minus that of the next lower level, or minus 0 for the
    // lowest. Levels 3 and 1 with elevations 9.0 and 3.0 give heights 6.0 and 3.0.
    const double sotto = i + 1 < ordine.size() ? dati.quote[std::size_t(ordine[i + 1] - 1)] : 0;
    livello.altezza = dati.quote[std::size_t(livello.piano - 1)] - sotto;
    for (const Campata& c : primo) {
      const RigheTelai::Trave* t = righe.trave(livello.piano, c.first, c.second);
      std::optional<int> numero;
      if (t && presente(t->presente)) {
        numero = numeroSezione(t->sezione, "della trave " + std::to_string(c.first) + "-" + std::to_string(c.second),
                               livello.piano);
      }
      // Absent beams and beams without an integer section take catalogue.nulla(); the beam's load
      // is still kept even when the beam is absent.
      livello.travi.push_back(numero.value_or(catalogo.nulla()));
      livello.carichi.push_back(t ? db::asDouble(t->carico) : std::nullopt);
    }
    for (std::int64_t numeroPilastro : mesh.ritti) {
      const RigheTelai::Pilastro* p = righe.pilastro(livello.piano, numeroPilastro);
      std::optional<int> numero;
      if (p && presente(p->presente)) {
        numero = numeroSezione(p->sezione, "del pilastro " + std::to_string(numeroPilastro), livello.piano);
      }
      // Y-frame columns take the turned section when the catalogue has one; otherwise they keep
      // their own section, and its Sez is recorded for the warning.
      if (numero && direzione == "Y") {
        if (const std::optional<int> numeroGirata = numeroGirato(*numero)) {
          numero = numeroGirata;
        } else {
          mesh.senzaRuotata.insert(catalogo.sezioni()[std::size_t(*numero - 1)].sez);
        }
      }
      livello.pilastri.push_back(numero.value_or(catalogo.nulla()));
    }
    mesh.livelli.push_back(std::move(livello));
  }
  return mesh;
}

std::vector<std::string> MeshTelaio::righeGeometria() const {
  std::vector<double> altezze;
  std::vector<int> travi;
  std::vector<int> pilastri;
  std::vector<std::int64_t> piani;
  for (const LivelloTelaio& l : livelli) {
    altezze.push_back(l.altezza);
    travi.insert(travi.end(), l.travi.begin(), l.travi.end());
    pilastri.insert(pilastri.end(), l.pilastri.begin(), l.pilastri.end());
    // Levels are stored from the top, so inserting each at the front lists the storey numbers
    // lowest first, while the heights and members stay top first.
    piani.insert(piani.begin(), l.piano);
  }
  // Seven lines: the column and level counts, the column lines, the level heights, the span
  // lengths, the beam sections, the column sections and the storey numbers.
  return {
      std::to_string(ritti.size()) + "," + std::to_string(livelli.size()) + ",0",
      unisci(ritti, testoIntero),
      unisci(altezze, testoPunto),
      unisci(luci, testoPunto),
      unisci(travi, testoNumero),
      unisci(pilastri, testoNumero),
      unisci(piani, testoIntero),
  };
}

std::vector<std::string> MeshTelaio::righeCarichi(const CatalogoSezioni& catalogo) const {
  std::vector<std::string> righe{"1,0,0,0"};
  for (const LivelloTelaio& l : livelli) {
    std::string riga;
    for (std::size_t i = 0; i < l.travi.size(); ++i) {
      // Loads are printed only for beams whose section has an area, and a level with no such beam
      // adds no line.
      if (!catalogo.reale(l.travi[i])) continue;
      if (!riga.empty()) riga += ',';
      riga += testoCarico(l.carichi[i]);
    }
    if (!riga.empty()) righe.push_back(riga);
  }
  return righe;
}

}  // namespace frames
