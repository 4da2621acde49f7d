#include "app/frames/MeshTelaio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "app/db/NumberText.h"
#include "app/frames/ForzeSismiche.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Reads.h"

namespace frames {

namespace {

bool presente(const job::Text& v) { return valoreMaiuscolo(v) == "SI"; }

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

CatalogoSezioni::CatalogoSezioni(const std::vector<job::Sezione>& sezioni) {
  for (const job::Sezione& s : sezioni) {
    if (!s.Base || !s.Altezza) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
    sezioni_.push_back({s.Sez, *s.Base, *s.Altezza});
  }
  if (sezioni_.empty()) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
  std::sort(sezioni_.begin(), sezioni_.end(), [](const Sezione& a, const Sezione& b) { return a.sez < b.sez; });
}

std::optional<int> CatalogoSezioni::posizione(std::int64_t sez) const {
  auto it = std::lower_bound(sezioni_.begin(), sezioni_.end(), sez,
                             [](const Sezione& s, std::int64_t n) { return s.sez < n; });
  if (it == sezioni_.end() || it->sez != sez) return std::nullopt;
  return int(it - sezioni_.begin()) + 1;
}

bool CatalogoSezioni::reale(int numero) const {
  if (numero < 1 || numero > int(sezioni_.size())) return false;
  const Sezione& s = sezioni_[std::size_t(numero - 1)];
  return s.base * s.altezza != 0;  // the engine takes a section of no area as no member
}

std::string testoCarico(const std::optional<double>& carico) {
  if (!carico || *carico == 0) return "-0";
  return db::pointForm(-*carico);
}

std::string MeshTelaio::nome() const { return nomeTelaio(numTelaio, direzione); }

MeshTelaio MeshTelaio::leggi(const DatiCantiere& dati, const job::Whole& numTelaio, const std::string& direzione) {
  MeshTelaio mesh;
  mesh.numTelaio = numTelaio;
  mesh.direzione = direzione;
  const job::Snapshot& cantiere = dati.dati;
  const std::string nome = mesh.nome();
  auto travePresente = [&](std::int64_t piano, const Campata& c) {
    const job::Trave* t = cantiere.beam(piano, c.first, c.second);
    return t != nullptr && presente(t->Presente);
  };
  auto pilastroPresente = [&](std::int64_t piano, std::int64_t numero) {
    const job::Pilastro* p = cantiere.column(piano, numero);
    return p != nullptr && presente(p->Presente);
  };
  // A level reaches down over the storeys below it that are not levels: its
  // column stands for the columns of all of them, so one missing there (no
  // present row with a section) leaves it nothing to stand on.
  auto pilastroSostenuto = [&](std::int64_t numero, std::int64_t dalPiano, std::int64_t alPiano) {
    for (std::int64_t piano = dalPiano; piano < alPiano; ++piano) {
      const job::Pilastro* p = cantiere.column(piano, numero);
      if (p == nullptr || !presente(p->Presente) || !p->Sezione) return false;
    }
    return true;
  };

  // The spans by storey, in (Pil1, Pil2) order; the column lines.
  CampateTelaio campate = campateTelaio(cantiere, numTelaio, direzione);
  std::set<std::int64_t> ritti;
  for (const auto& [piano, lista] : campate.perPiano) {
    for (const Campata& c : lista) ritti.insert({c.first, c.second});
  }
  mesh.ritti.assign(ritti.begin(), ritti.end());

  const std::vector<Campata> primo = campate.perPiano.count(1) ? campate.perPiano[1] : std::vector<Campata>{};
  if (campate.incompleti.count(1) || !catenaCompleta(primo, mesh.ritti)) throw nonMaglia(nome, 1);

  // Levels: the storeys with a present beam, and the highest storey above
  // them (up to the top span storey) holding a present column on a column line.
  std::set<std::int64_t, std::greater<>> livelli;
  for (const auto& [piano, lista] : campate.perPiano) {
    for (const Campata& c : lista) {
      if (travePresente(piano, c)) {
        livelli.insert(piano);
        break;
      }
    }
  }
  // The storeys holding columns above the beams, from the top: only those
  // the table has (a storey number can be any integer).
  const std::int64_t sopraTravi = livelli.empty() ? 0 : *livelli.begin();
  const std::int64_t cimaCampate = campate.perPiano.rbegin()->first;
  std::set<std::int64_t, std::greater<>> pianiConPilastri;
  for (const job::Pilastro& p : cantiere.pilastri) {
    if (p.Piano > sopraTravi && p.Piano <= cimaCampate) pianiConPilastri.insert(p.Piano);
  }
  for (std::int64_t piano : pianiConPilastri) {
    const bool conPilastro = std::any_of(mesh.ritti.begin(), mesh.ritti.end(),
                                         [&](std::int64_t c) { return pilastroPresente(piano, c); });
    if (conPilastro) {
      livelli.insert(piano);
      break;
    }
  }
  if (livelli.empty()) throw nonMaglia(nome, 1);
  for (auto it = livelli.rbegin(); it != livelli.rend(); ++it) {
    const std::int64_t piano = *it;
    const bool esiste = piano >= 1 && piano <= std::int64_t(dati.quote.size());
    if (!esiste || campate.incompleti.count(piano) || campate.perPiano[piano] != primo) throw nonMaglia(nome, piano);
  }

  // Position and span lengths from the storey-1 columns.
  const std::vector<std::pair<double, double>> posizioni = posizioniRitti(cantiere, mesh.ritti, nome);
  mesh.x = posizioni[0].first;
  mesh.y = posizioni[0].second;
  for (std::size_t i = 0; i + 1 < posizioni.size(); ++i) {
    const double dx = posizioni[i + 1].first - posizioni[i].first;
    const double dy = posizioni[i + 1].second - posizioni[i].second;
    mesh.luci.push_back(arrotondaCentesimi(std::sqrt(dx * dx + dy * dy)));
  }

  // Members, levels from the top.
  const CatalogoSezioni& catalogo = dati.catalogo;
  auto numeroSezione = [&](const job::Whole& sezione, const std::string& membro, std::int64_t piano) -> std::optional<int> {
    if (!sezione) return std::nullopt;
    const std::optional<int> numero = catalogo.posizione(*sezione);
    if (!numero) throw fuoriCatalogo(*sezione, membro, piano, nome);
    return numero;
  };
  std::vector<std::int64_t> ordine(livelli.begin(), livelli.end());
  for (std::size_t i = 0; i < ordine.size(); ++i) {
    LivelloTelaio livello;
    livello.piano = ordine[i];
    const std::int64_t livelloSotto = i + 1 < ordine.size() ? ordine[i + 1] : 0;
    const double sotto = livelloSotto > 0 ? dati.quote[std::size_t(livelloSotto - 1)] : 0;
    livello.altezza = dati.quote[std::size_t(livello.piano - 1)] - sotto;
    for (const Campata& c : primo) {
      const job::Trave* t = cantiere.beam(livello.piano, c.first, c.second);
      std::optional<int> numero;
      if (t != nullptr && presente(t->Presente)) {
        numero = numeroSezione(t->Sezione, "della trave " + std::to_string(c.first) + "-" + std::to_string(c.second),
                               livello.piano);
      }
      livello.travi.push_back(numero.value_or(catalogo.nulla()));
      livello.carichi.push_back(t != nullptr ? t->CaricoVert : std::nullopt);
    }
    for (std::int64_t numeroPilastro : mesh.ritti) {
      const job::Pilastro* p = cantiere.column(livello.piano, numeroPilastro);
      std::optional<int> numero;
      if (p != nullptr && presente(p->Presente)) {
        numero = numeroSezione(p->Sezione, "del pilastro " + std::to_string(numeroPilastro), livello.piano);
      }
      if (numero && !pilastroSostenuto(numeroPilastro, livelloSotto + 1, livello.piano)) numero.reset();
      if (numero && direzione == "Y") {
        const CatalogoSezioni::Sezione& propria = catalogo.sezioni()[std::size_t(*numero - 1)];
        const auto girata = job::sectionBySides(cantiere.sezioni, propria.altezza, propria.base);
        const std::optional<int> numeroGirata = girata ? catalogo.posizione(girata->Sez) : std::nullopt;
        if (numeroGirata) {
          numero = numeroGirata;
        } else {
          mesh.senzaRuotata.insert(propria.sez);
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
    piani.insert(piani.begin(), l.piano);
  }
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
      if (!catalogo.reale(l.travi[i])) continue;
      if (!riga.empty()) riga += ',';
      riga += testoCarico(l.carichi[i]);
    }
    if (!riga.empty()) righe.push_back(riga);
  }
  return righe;
}

}  // namespace frames
