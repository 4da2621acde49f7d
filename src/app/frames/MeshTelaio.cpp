#include "app/frames/MeshTelaio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "app/db/NumberText.h"
#include "app/frames/ForzeSismiche.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Reads.h"

namespace frames {

namespace {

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

// Column c's row on storey `piano` when it is present with a section; null otherwise.
const job::Pilastro* pilastroConSezione(const job::Snapshot& cantiere, std::int64_t piano, std::int64_t c) {
  const job::Pilastro* p = cantiere.column(piano, c);
  return p != nullptr && presente(p->Presente) && p->Sezione ? p : nullptr;
}

using Lato = std::pair<std::int64_t, std::int64_t>;  // a span's two columns, the lower number first

Lato lato(const Campata& c) { return std::minmax(c.first, c.second); }

std::set<Lato> lati(const std::vector<Campata>& campate) {
  std::set<Lato> l;
  for (const Campata& c : campate) l.insert(lato(c));
  return l;
}

// The runs of a frame: the column lines that its spans join, each run
// followed from one end to the other. Nullopt when the spans do not make
// runs (a column joined to three others, a ring, a span written twice).
std::optional<std::vector<std::vector<std::int64_t>>> tratti(const std::vector<Campata>& campate) {
  std::map<std::int64_t, std::vector<std::int64_t>> vicini;
  for (const Campata& c : campate) {
    if (c.first == c.second) return std::nullopt;
    vicini[c.first].push_back(c.second);
    vicini[c.second].push_back(c.first);
  }
  if (lati(campate).size() != campate.size()) return std::nullopt;
  std::vector<std::vector<std::int64_t>> pezzi;
  std::set<std::int64_t> visti;
  for (const auto& [inizio, accanto] : vicini) {
    if (accanto.size() > 2) return std::nullopt;
    if (accanto.size() != 1 || visti.count(inizio)) continue;
    std::vector<std::int64_t> pezzo{inizio};
    for (std::int64_t prima = 0, qui = inizio;;) {
      visti.insert(qui);
      const std::vector<std::int64_t>& v = vicini[qui];
      const auto avanti =
          std::find_if(v.begin(), v.end(), [&](std::int64_t c) { return c != prima && !visti.count(c); });
      if (avanti == v.end()) break;
      prima = qui;
      qui = *avanti;
      pezzo.push_back(qui);
    }
    pezzi.push_back(std::move(pezzo));
  }
  if (visti.size() != vicini.size()) return std::nullopt;  // a ring has no end to start from
  return pezzi;
}

// The engine's section numbers of a frame's members, as the frame names them.
struct SezioniMembri {
  const DatiCantiere& dati;
  const std::string& nome;
  const std::string& direzione;
  std::set<std::int64_t>& senzaRuotata;

  // The catalogue's number of a present member's section; nullopt without one.
  std::optional<int> numero(const job::Whole& sezione, const std::string& membro, std::int64_t piano) const {
    if (!sezione) return std::nullopt;
    const std::optional<int> n = dati.catalogo.posizione(*sezione);
    if (!n) throw fuoriCatalogo(*sezione, membro, piano, nome);
    return n;
  }

  // Column c at the level of storey `piano` whose level below is `sotto`: its
  // section (turned in a frame along Y), or the null section when it is
  // absent, or missing on a storey the level reaches down over.
  int pilastro(std::int64_t c, std::int64_t piano, std::int64_t sotto) const {
    const job::Snapshot& cantiere = dati.dati;
    const job::Pilastro* p = cantiere.column(piano, c);
    std::optional<int> n;
    if (p != nullptr && presente(p->Presente)) n = numero(p->Sezione, "del pilastro " + std::to_string(c), piano);
    // The level's column stands for the columns of the storeys it reaches
    // down over: one missing there (no present row with a section) leaves it
    // nothing to stand on.
    for (std::int64_t s = sotto + 1; n && s < piano; ++s) {
      if (pilastroConSezione(cantiere, s, c) == nullptr) n.reset();
    }
    if (n && direzione == "Y") {
      const CatalogoSezioni::Sezione& propria = dati.catalogo.sezioni()[std::size_t(*n - 1)];
      const auto girata = job::sectionBySides(cantiere.sezioni, propria.altezza, propria.base);
      const std::optional<int> numeroGirata = girata ? dati.catalogo.posizione(girata->Sez) : std::nullopt;
      if (numeroGirata) {
        n = numeroGirata;
      } else {
        senzaRuotata.insert(propria.sez);
      }
    }
    return n.value_or(dati.catalogo.nulla());
  }
};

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

bool pilastroReale(const job::Snapshot& dati, const CatalogoSezioni& catalogo, std::int64_t piano, std::int64_t c) {
  const job::Pilastro* p = pilastroConSezione(dati, piano, c);
  if (p == nullptr) return false;
  const std::optional<int> n = catalogo.posizione(*p->Sezione);
  return n && catalogo.reale(*n);
}

std::vector<double> quotePiani(const std::vector<job::Piano>& piani) {
  std::vector<double> quote;
  double quota = 0;
  for (const job::Piano& p : piani) quote.push_back(quota += *p.Alt);
  return quote;
}

std::string testoCarico(const std::optional<double>& carico) {
  if (!carico || *carico == 0) return "-0";
  return db::pointForm(-*carico);
}

std::string MeshTelaio::nome() const { return nomeTelaio(numTelaio, direzione); }

std::optional<MeshTelaio> MeshTelaio::leggi(const DatiCantiere& dati, const job::Whole& numTelaio,
                                            const std::string& direzione) {
  MeshTelaio mesh;
  mesh.numTelaio = numTelaio;
  mesh.direzione = direzione;
  const job::Snapshot& cantiere = dati.dati;
  const std::string nome = mesh.nome();
  auto pilastroPresente = [&](std::int64_t piano, std::int64_t numero) {
    const job::Pilastro* p = cantiere.column(piano, numero);
    return p != nullptr && presente(p->Presente);
  };

  // A deletion of its columns may have taken every span: nothing to write.
  CampateTelaio campate = campateTelaio(cantiere, numTelaio, direzione);
  if (campate.perPiano.empty() && campate.incompleti.empty()) return std::nullopt;
  // The spans as a storey holds them, Pil1 and Pil2 as written.
  auto campataDi = [&](std::int64_t piano, std::int64_t a, std::int64_t b) {
    for (const Campata& c : campate.perPiano[piano]) {
      if (lato(c) == lato(Campata{a, b})) return c;
    }
    return Campata{a, b};
  };
  auto travePresente = [&](std::int64_t piano, const Campata& c) {
    const job::Trave* t = cantiere.beam(piano, c.first, c.second);
    return t != nullptr && presente(t->Presente);
  };

  // The column lines: the runs the storey-1 spans join, over every column
  // of the frame's spans on any storey.
  const std::vector<Campata> primo = campate.perPiano.count(1) ? campate.perPiano[1] : std::vector<Campata>{};
  const std::set<Lato> latiPrimo = lati(primo);
  const auto pezzi = campate.incompleti.count(1) || primo.empty() ? std::nullopt : tratti(primo);
  if (!pezzi) throw nonMaglia(nome, 1);
  std::set<std::int64_t> ritti;
  for (const auto& [piano, lista] : campate.perPiano) {
    for (const Campata& c : lista) ritti.insert({c.first, c.second});
  }
  std::size_t rittiPezzi = 0;
  for (const auto& pezzo : *pezzi) rittiPezzi += pezzo.size();
  if (rittiPezzi != ritti.size()) throw nonMaglia(nome, 1);

  // Each run is followed from its end nearer the origin along the frame's
  // axis (ties: across it), whatever the columns' numbers: the frame stands
  // at its first column and its spans run along the axis from there.
  const std::vector<std::int64_t> tutti(ritti.begin(), ritti.end());
  const auto posizioni = posizioniRitti(cantiere, tutti, nome);
  std::map<std::int64_t, std::pair<double, double>> dove;
  for (std::size_t i = 0; i < tutti.size(); ++i) dove[tutti[i]] = posizioni[i];
  auto chiave = [&](std::int64_t c) {
    const auto [x, y] = dove[c];
    return direzione == "Y" ? std::pair{y, x} : std::pair{x, y};
  };
  std::vector<std::vector<std::int64_t>> ordinati = *pezzi;
  for (auto& pezzo : ordinati) {
    if (chiave(pezzo.back()) < chiave(pezzo.front())) std::reverse(pezzo.begin(), pezzo.end());
    // Spans that turn back on themselves are no straight frame: column lines
    // typed out of order make them, or spans joined to the wrong columns.
    for (std::size_t k = 1; k + 1 < pezzo.size(); ++k) {
      const auto [a, b, c] = std::tuple{chiave(pezzo[k - 1]), chiave(pezzo[k]), chiave(pezzo[k + 1])};
      if ((a < b && b < c) || (c < b && b < a)) continue;
      const std::string campata1 = std::to_string(pezzo[k - 1]) + "-" + std::to_string(pezzo[k]);
      const std::string campata2 = std::to_string(pezzo[k]) + "-" + std::to_string(pezzo[k + 1]);
      throw RifiutoDati("il " + nome + " torna indietro al pilastro " + std::to_string(pezzo[k]) + ": le campate " +
                        campata1 + " e " + campata2 +
                        " si sovrappongono; correggere le coordinate dei pilastri o le campate del telaio.");
    }
    for (std::size_t i = 0; i + 1 < pezzo.size(); ++i) {
      if (!(chiave(pezzo[i]) < chiave(pezzo[i + 1]))) throw nonMaglia(nome, 1);
    }
  }
  std::sort(ordinati.begin(), ordinati.end(),
            [&](const auto& a, const auto& b) { return chiave(a[0]) < chiave(b[0]); });
  if (ordinati.size() > 1) {
    throw RifiutoDati("il " + nome + " è interrotto al piano 1 tra i pilastri " + std::to_string(ordinati[0].back()) +
                      " e " + std::to_string(ordinati[1].front()) +
                      ": nessuna campata li unisce; il telaio non può essere calcolato.");
  }
  mesh.ritti = ordinati[0];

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
  // Every member made absent: a frame with nothing to write, as one a
  // deletion emptied.
  if (livelli.empty()) return std::nullopt;
  auto magliaIntera = [&](std::int64_t piano) {
    return !campate.incompleti.count(piano) && campate.perPiano.count(piano) &&
           lati(campate.perPiano[piano]) == latiPrimo;
  };
  // A setback: below the top level, a storey where a column of the frame
  // meets the floor and goes on above it, while each beam of the storey is
  // missing only because the row of columns stops at one of its ends. Its
  // floor holds that column: it is a level with null beams. A storey whose
  // beams were removed between present columns stays no level: the level
  // above reaches down over it (a double-height void).
  const std::int64_t cima = *livelli.begin();
  for (std::int64_t piano = 1; piano < cima && piano <= std::int64_t(dati.quote.size()); ++piano) {
    if (livelli.count(piano) || !magliaIntera(piano)) continue;
    const bool prosegue = std::any_of(mesh.ritti.begin(), mesh.ritti.end(), [&](std::int64_t c) {
      return pilastroPresente(piano, c) && pilastroPresente(piano + 1, c);
    });
    // A column line the row leaves: no present column from this storey up.
    auto lasciato = [&](std::int64_t c) {
      for (std::int64_t sopra = piano; sopra <= cimaCampate; ++sopra) {
        if (pilastroPresente(sopra, c)) return false;
      }
      return true;
    };
    const bool arretrato = std::all_of(primo.begin(), primo.end(),
                                       [&](const Campata& c) { return lasciato(c.first) || lasciato(c.second); });
    if (prosegue && arretrato) livelli.insert(piano);
  }
  for (auto it = livelli.rbegin(); it != livelli.rend(); ++it) {
    const std::int64_t piano = *it;
    const bool esiste = piano >= 1 && piano <= std::int64_t(dati.quote.size());
    if (!esiste || !magliaIntera(piano)) throw nonMaglia(nome, piano);
  }

  // Position and span lengths from the storey-1 columns.
  mesh.x = dove[mesh.ritti[0]].first;
  mesh.y = dove[mesh.ritti[0]].second;
  for (std::size_t i = 0; i + 1 < mesh.ritti.size(); ++i) {
    const auto [x0, y0] = dove[mesh.ritti[i]];
    const auto [x1, y1] = dove[mesh.ritti[i + 1]];
    mesh.luci.push_back(arrotondaCentesimi(std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0))));
  }

  // Members, levels from the top.
  const CatalogoSezioni& catalogo = dati.catalogo;
  const SezioniMembri sezioni{dati, nome, direzione, mesh.senzaRuotata};
  std::vector<std::int64_t> ordine(livelli.begin(), livelli.end());
  for (std::size_t i = 0; i < ordine.size(); ++i) {
    LivelloTelaio livello;
    livello.piano = ordine[i];
    const std::int64_t livelloSotto = i + 1 < ordine.size() ? ordine[i + 1] : 0;
    const double sotto = livelloSotto > 0 ? dati.quote[std::size_t(livelloSotto - 1)] : 0;
    livello.altezza = dati.quote[std::size_t(livello.piano - 1)] - sotto;
    for (std::size_t k = 0; k + 1 < mesh.ritti.size(); ++k) {
      const Campata c = campataDi(livello.piano, mesh.ritti[k], mesh.ritti[k + 1]);
      const job::Trave* t = cantiere.beam(livello.piano, c.first, c.second);
      std::optional<int> numero;
      if (t != nullptr && presente(t->Presente)) {
        numero = sezioni.numero(t->Sezione, "della trave " + std::to_string(c.first) + "-" + std::to_string(c.second),
                                livello.piano);
      }
      livello.travi.push_back(numero.value_or(catalogo.nulla()));
      livello.carichi.push_back(t != nullptr ? t->CaricoVert : std::nullopt);
    }
    for (std::int64_t c : mesh.ritti) livello.pilastri.push_back(sezioni.pilastro(c, livello.piano, livelloSotto));
    mesh.livelli.push_back(std::move(livello));
  }
  // A top level whose every member is missing (a column present there but
  // not below it) holds nothing: the plane frame would have a row of free
  // nodes. The level below is then the top; a frame left with no level has
  // nothing to write.
  auto senzaMembri = [&](const LivelloTelaio& l) {
    const auto reale = [&](int n) { return catalogo.reale(n); };
    return std::none_of(l.travi.begin(), l.travi.end(), reale) &&
           std::none_of(l.pilastri.begin(), l.pilastri.end(), reale);
  };
  while (!mesh.livelli.empty() && senzaMembri(mesh.livelli.front())) mesh.livelli.erase(mesh.livelli.begin());
  if (mesh.livelli.empty()) return std::nullopt;
  return mesh;
}

std::optional<MeshTelaio> MeshTelaio::pilastroSolo(const DatiCantiere& dati, const job::Whole& numTelaio,
                                                   const std::string& direzione, std::int64_t pilastro) {
  MeshTelaio mesh;
  mesh.numTelaio = numTelaio;
  mesh.direzione = direzione;
  const std::string nome = mesh.nome();
  const auto posizione = posizioniRitti(dati.dati, {pilastro}, nome)[0];
  mesh.x = posizione.first;
  mesh.y = posizione.second;
  mesh.ritti = {pilastro, 0};
  mesh.luci = {1};
  const SezioniMembri sezioni{dati, nome, direzione, mesh.senzaRuotata};
  std::vector<std::int64_t> piani;  // from the top
  for (auto piano = std::int64_t(dati.quote.size()); piano >= 1; --piano) {
    if (pilastroConSezione(dati.dati, piano, pilastro) != nullptr) piani.push_back(piano);
  }
  for (std::size_t i = 0; i < piani.size(); ++i) {
    const std::int64_t sotto = i + 1 < piani.size() ? piani[i + 1] : 0;
    LivelloTelaio livello;
    livello.piano = piani[i];
    livello.altezza = dati.quote[std::size_t(piani[i] - 1)] - (sotto > 0 ? dati.quote[std::size_t(sotto - 1)] : 0);
    livello.travi = {dati.catalogo.nulla()};
    livello.carichi = {std::nullopt};
    livello.pilastri = {sezioni.pilastro(pilastro, piani[i], sotto), dati.catalogo.nulla()};
    mesh.livelli.push_back(std::move(livello));
  }
  while (!mesh.livelli.empty() && !dati.catalogo.reale(mesh.livelli.front().pilastri[0])) {
    mesh.livelli.erase(mesh.livelli.begin());
  }
  if (mesh.livelli.empty()) return std::nullopt;
  return mesh;
}

std::vector<MeshTelaio> telaiDaScrivere(const DatiCantiere& dati, const std::function<void()>& passo) {
  struct Posto {
    std::optional<MeshTelaio> mesh;
    job::Whole numTelaio;
    std::string direzione;
  };
  std::vector<Posto> posti;
  for (const job::Telaio& t : dati.dati.telai) {
    const std::string direzione = direzioneDaScrivere(t);
    posti.push_back({MeshTelaio::leggi(dati, t.NumTelaio, direzione), t.NumTelaio, direzione});
    if (passo) passo();
  }
  // Per direction, the columns its frames hold and its frames left without spans.
  std::map<std::string, std::set<std::int64_t>> inTelai;
  std::map<std::string, std::vector<job::Whole>> vuoti;
  for (const Posto& p : posti) {
    if (p.mesh) {
      inTelai[p.direzione].insert(p.mesh->ritti.begin(), p.mesh->ritti.end());
    } else {
      vuoti[p.direzione].push_back(p.numTelaio);
    }
  }
  std::vector<MeshTelaio> scritti;
  for (Posto& posto : posti) {
    if (posto.mesh) {
      scritti.push_back(std::move(*posto.mesh));
      continue;
    }
    // At the first frame of its direction left without spans: the columns
    // of storey 1 in no frame of the direction, paired in turn with those frames.
    const std::vector<job::Whole>& numeri = vuoti[posto.direzione];
    if (posto.numTelaio != numeri.front()) continue;
    std::set<std::int64_t>& tenuti = inTelai[posto.direzione];
    std::size_t k = 0;
    for (const job::Pilastro& p : dati.dati.pilastri) {
      if (p.Piano != 1 || !p.NumPilastro || !tenuti.insert(*p.NumPilastro).second) continue;
      const job::Whole& numero = numeri[std::min(k, numeri.size() - 1)];
      if (auto solo = MeshTelaio::pilastroSolo(dati, numero, posto.direzione, *p.NumPilastro)) {
        scritti.push_back(std::move(*solo));
        ++k;
      }
    }
  }
  return scritti;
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
