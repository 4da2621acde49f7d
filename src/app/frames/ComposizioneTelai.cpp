#include "app/frames/ComposizioneTelai.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "app/frames/ForzeSismiche.h"
#include "app/frames/Gruppi.h"
#include "app/frames/LetturaTelai.h"

namespace frames {

namespace {

using Lato = std::pair<std::int64_t, std::int64_t>;  // a span's two columns, the lower number first
using Posto = PostoPilastro;

// The axis of a frame to be written: 0 along "X", 1 along "Y".
std::size_t asse(const std::string& direzione) { return direzione == "Y" ? 1 : 0; }

Lato lato(const Campata& c) { return std::minmax(c.first, c.second); }

// The column pairs the spans join, in order, each once.
std::vector<Lato> lati(const std::vector<Campata>& campate) {
  std::vector<Lato> l;
  l.reserve(campate.size());
  for (const Campata& c : campate) l.push_back(lato(c));
  std::sort(l.begin(), l.end());
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return l;
}

// A frame's run of column lines, or a column of its own, on its way to the
// input: the frame as written so far, the places of its column lines
// (DatiCantiere::posto), and per storey (s - 1) and span its beam's engine
// section number (the null section without one) and CaricoVert.
struct Tratto {
  MeshTelaio mesh;
  std::vector<std::size_t> posti;
  std::vector<std::vector<int>> travi;
  std::vector<std::vector<std::optional<double>>> carichi;
};

// What the composition works out of every frame for the others: per axis,
// whether a present beam along it ties each column to each storey's floor,
// at (storey - 1) * places + place.
struct Composizione {
  explicit Composizione(const DatiCantiere& d) : d(d) {
    for (std::vector<char>& l : legati) l.assign(d.quote.size() * d.posti(), 0);
  }
  std::size_t at(std::int64_t piano, std::size_t k) const { return std::size_t(piano - 1) * d.posti() + k; }
  bool legato(std::int64_t piano, std::size_t k) const { return legati[0][at(piano, k)] || legati[1][at(piano, k)]; }

  const DatiCantiere& d;
  std::array<std::vector<char>, 2> legati;
};

// The column at place k of storey `piano` in a frame of axis `a`: its
// section's number (in a frame along Y the turned section, when the
// catalogue has one; else its own, whose Sez goes to `senzaRuotata`), or
// the null section when it is absent or has none. `nome` names the frame
// in a refusal.
template <class Nome>
int sezionePilastro(const DatiCantiere& d, std::size_t k, std::int64_t piano, std::size_t a, const Nome& nome,
                    std::set<std::int64_t>& senzaRuotata) {
  const int propria = d.sezione(piano, k);
  if (propria == DatiCantiere::kFuoriCatalogo) {
    throw fuoriCatalogo(*d.pilastro(piano, k)->Sezione, "del pilastro " + std::to_string(d.numero(k)), piano, nome());
  }
  if (propria == DatiCantiere::kSenza) return d.catalogo.nulla();
  if (a == 0) return propria;
  if (const std::optional<int> girata = d.catalogo.girata(propria)) return *girata;
  senzaRuotata.insert(d.catalogo.sezioni()[std::size_t(propria - 1)].sez);
  return propria;
}

// ---- runs ----

// A column's storey-1 position, by its place: found in the short arrays of
// the job's columns, not in the job's table of every storey's rows.
auto primoPiano(const DatiCantiere& d) {
  return [&d](std::int64_t c) -> PosizionePilastro {
    const int k = d.posto(c);
    return k >= 0 ? d.posizione(std::size_t(k)) : std::nullopt;
  };
}

// The runs of a frame: the column lines that its spans join, each run
// followed from one end to the other, the runs by their first column's
// number. Nullopt when the spans do not make runs (a column joined to three
// others, a ring, a span written twice).
std::optional<std::vector<std::vector<std::int64_t>>> corse(const std::vector<Campata>& campate) {
  // Each column's neighbours, in the order of the spans: sorted flat lists,
  // not a tree, as every frame of the job goes through here.
  std::vector<std::pair<std::int64_t, std::int64_t>> vicini;
  vicini.reserve(2 * campate.size());
  for (const Campata& c : campate) {
    if (c.first == c.second) return std::nullopt;
    vicini.push_back({c.first, c.second});
    vicini.push_back({c.second, c.first});
  }
  if (lati(campate).size() != campate.size()) return std::nullopt;
  std::stable_sort(vicini.begin(), vicini.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The columns in ascending order, each with its first neighbour's index.
  std::vector<std::int64_t> colonne;
  std::vector<std::size_t> primo;
  for (std::size_t i = 0; i < vicini.size(); ++i) {
    if (i > 0 && vicini[i].first == vicini[i - 1].first) continue;
    colonne.push_back(vicini[i].first);
    primo.push_back(i);
  }
  primo.push_back(vicini.size());
  auto indice = [&](std::int64_t c) {
    return std::size_t(std::lower_bound(colonne.begin(), colonne.end(), c) - colonne.begin());
  };
  std::vector<char> visti(colonne.size());
  std::size_t quanti = 0;
  std::vector<std::vector<std::int64_t>> pezzi;
  for (std::size_t k = 0; k < colonne.size(); ++k) {
    const std::size_t accanto = primo[k + 1] - primo[k];
    if (accanto > 2) return std::nullopt;
    if (accanto != 1 || visti[k]) continue;
    std::vector<std::int64_t> pezzo{colonne[k]};
    for (std::int64_t prima = 0, qui = colonne[k];;) {
      const std::size_t i = indice(qui);
      quanti += !visti[i];
      visti[i] = 1;
      const auto inizio = vicini.begin() + long(primo[i]);
      const auto fine = vicini.begin() + long(primo[i + 1]);
      const auto avanti =
          std::find_if(inizio, fine, [&](const auto& v) { return v.second != prima && !visti[indice(v.second)]; });
      if (avanti == fine) break;
      prima = qui;
      qui = avanti->second;
      pezzo.push_back(qui);
    }
    pezzi.push_back(std::move(pezzo));
  }
  if (quanti != colonne.size()) return std::nullopt;  // a ring has no end to start from
  return pezzi;
}

// The runs the storey-1 spans make, over every column of the frame's spans
// on any storey.
std::vector<std::vector<std::int64_t>> trattiDelPrimoPiano(const CampateTelaio& campate, const std::string& nome) {
  const auto primo = campate.perPiano.find(1);
  const auto pezzi = campate.incompleti.count(1) || primo == campate.perPiano.end() ? std::nullopt : corse(primo->second);
  if (!pezzi) throw nonMaglia(nome, 1);
  // The runs hold each storey-1 column once: every column of a span on any
  // storey must be one of them.
  std::vector<std::int64_t> ritti;
  for (const auto& pezzo : *pezzi) ritti.insert(ritti.end(), pezzo.begin(), pezzo.end());
  std::sort(ritti.begin(), ritti.end());
  const auto tenuto = [&](std::int64_t c) { return std::binary_search(ritti.begin(), ritti.end(), c); };
  for (const auto& [piano, lista] : campate.perPiano) {
    for (const Campata& c : lista) {
      if (!tenuto(c.first) || !tenuto(c.second)) throw nonMaglia(nome, 1);
    }
  }
  return *pezzi;
}

// ---- order ----

// The storey-1 positions of a frame's columns, by number.
struct Posizioni {
  const std::vector<std::int64_t>& numeri;  // ascending
  const std::vector<std::pair<double, double>>& xy;
  const std::pair<double, double>& at(std::int64_t c) const {
    return xy[std::size_t(std::lower_bound(numeri.begin(), numeri.end(), c) - numeri.begin())];
  }
};

// Each run followed from its end nearer the origin along the frame's axis
// (ties: across it), whatever the columns' numbers, the runs in that order:
// a frame stands at its first column and its spans run along the axis from
// there. Spans that turn back on themselves are no straight frame: column
// lines typed out of order make them, or spans joined to the wrong columns.
void ordina(std::vector<std::vector<std::int64_t>>& pezzi, const Posizioni& dove, const std::string& direzione,
            const std::string& nome) {
  auto chiave = [&](std::int64_t c) {
    const auto [x, y] = dove.at(c);
    return direzione == "Y" ? std::pair{y, x} : std::pair{x, y};
  };
  for (auto& pezzo : pezzi) {
    if (chiave(pezzo.back()) < chiave(pezzo.front())) std::reverse(pezzo.begin(), pezzo.end());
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
  std::sort(pezzi.begin(), pezzi.end(), [&](const auto& a, const auto& b) { return chiave(a[0]) < chiave(b[0]); });
  // The runs of a frame a column deletion broke follow one another along it.
  for (std::size_t k = 1; k < pezzi.size(); ++k) {
    if (chiave(pezzi[k - 1].back()) < chiave(pezzi[k].front())) continue;
    throw RifiutoDati("il " + nome + " ha campate che si sovrappongono tra i pilastri " +
                      std::to_string(pezzi[k - 1].back()) + " e " + std::to_string(pezzi[k].front()) +
                      "; correggere le coordinate dei pilastri o le campate del telaio.");
  }
}

// ---- geometry ----

// The frame's place: its first line's storey-1 position, and the storey-1
// lengths of its spans, rounded to 2 decimals.
void geometria(MeshTelaio& m, const Posizioni& dove) {
  m.x = dove.at(m.ritti[0]).first;
  m.y = dove.at(m.ritti[0]).second;
  for (std::size_t i = 0; i + 1 < m.ritti.size(); ++i) {
    const auto [x0, y0] = dove.at(m.ritti[i]);
    const auto [x1, y1] = dove.at(m.ritti[i + 1]);
    m.luci.push_back(arrotondaCentesimi(std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0))));
  }
}

// ---- members: the beams ----

// Per storey 1..n the beams of the run's spans, where the frame has spans on
// that storey: then they are the storey-1 spans, or the frame is no mesh,
// as it is with a span missing a column or on a storey the job does not have.
// A beam is the span's whichever end its row names first.
void travi(const DatiCantiere& d, const CampateTelaio& campate, Tratto& t) {
  const MeshTelaio& m = t.mesh;
  const std::string nome = nomeTelaio(m.numTelaio, m.direzione);
  const std::vector<Campata>& campatePrimo = campate.perPiano.at(1);
  const std::vector<Lato> primo = lati(campatePrimo);
  // Storeys mostly list their spans as storey 1 does: those need no sort.
  const auto comePrimo = [&](const std::vector<Campata>& lista) {
    const auto stesso = [](const Campata& a, const Campata& b) { return lato(a) == lato(b); };
    return std::equal(lista.begin(), lista.end(), campatePrimo.begin(), campatePrimo.end(), stesso) ||
           lati(lista) == primo;
  };
  const auto n = std::int64_t(d.quote.size());
  for (std::int64_t piano : campate.incompleti) throw nonMaglia(nome, piano);
  for (const auto& [piano, lista] : campate.perPiano) {
    if (piano < 1 || piano > n || !comePrimo(lista)) throw nonMaglia(nome, piano);
  }
  t.travi.assign(std::size_t(n), std::vector<int>(m.luci.size(), d.catalogo.nulla()));
  t.carichi.assign(std::size_t(n), std::vector<std::optional<double>>(m.luci.size()));
  for (std::int64_t piano = 1; piano <= n; ++piano) {
    if (!campate.perPiano.count(piano)) continue;
    for (std::size_t k = 0; k < m.luci.size(); ++k) {
      const std::optional<std::size_t> riga = d.trave(piano, t.posti[k], m.ritti[k + 1]);
      if (!riga) continue;
      const DatiCantiere::Trave& trave = d.travi()[*riga];
      t.carichi[std::size_t(piano - 1)][k] = trave.carico;
      if (trave.sezione == DatiCantiere::kFuoriCatalogo) {
        throw fuoriCatalogo(*d.dati.travi[*riga].Sezione,
                            "della trave " + std::to_string(m.ritti[k]) + "-" + std::to_string(m.ritti[k + 1]), piano,
                            m.nome());
      }
      if (trave.sezione != DatiCantiere::kSenza) t.travi[std::size_t(piano - 1)][k] = trave.sezione;
    }
  }
}

// The runs of frame (numTelaio, direzione) of the job, each with its beams;
// none when it has no span left (a deletion took its columns).
std::vector<Tratto> trattiDelTelaio(const DatiCantiere& d, const job::Whole& numTelaio, const std::string& direzione) {
  const CampateTelaio campate = campateTelaio(d.dati, numTelaio, direzione);
  if (campate.perPiano.empty() && campate.incompleti.empty()) return {};
  const std::string nome = nomeTelaio(numTelaio, direzione);
  std::vector<std::vector<std::int64_t>> pezzi = trattiDelPrimoPiano(campate, nome);
  std::vector<std::int64_t> tutti;
  for (const auto& pezzo : pezzi) tutti.insert(tutti.end(), pezzo.begin(), pezzo.end());
  std::sort(tutti.begin(), tutti.end());
  const auto posizioni = posizioniRitti(primoPiano(d), tutti, nome);
  const Posizioni dove{tutti, posizioni};
  ordina(pezzi, dove, direzione, nome);

  std::vector<Tratto> tratti;
  for (std::size_t k = 0; k < pezzi.size(); ++k) {
    Tratto t;
    t.mesh.numTelaio = numTelaio;
    t.mesh.direzione = direzione;
    t.mesh.tratto = pezzi.size() > 1 ? int(k + 1) : 0;
    t.mesh.ritti = pezzi[k];
    // Each has a storey-1 row (posizioniRitti), and so a place.
    for (std::int64_t c : t.mesh.ritti) t.posti.push_back(std::size_t(d.posto(c)));
    geometria(t.mesh, dove);
    travi(d, campate, t);
    tratti.push_back(std::move(t));
  }
  return tratti;
}

// ---- ties ----

// The columns a present beam of a run ties to the floor of its storey, by
// the run's axis.
void legami(Composizione& c, const Tratto& t) {
  std::vector<char>& legati = c.legati[asse(t.mesh.direzione)];
  for (std::size_t s = 0; s < t.travi.size(); ++s) {
    for (std::size_t k = 0; k < t.travi[s].size(); ++k) {
      if (!c.d.catalogo.reale(t.travi[s][k])) continue;
      legati[c.at(std::int64_t(s + 1), t.posti[k])] = 1;
      legati[c.at(std::int64_t(s + 1), t.posti[k + 1])] = 1;
    }
  }
}

// ---- columns of their own ----

// Per axis, the columns standing on some storey that no run of that axis
// has as a line, each a run of its own, by number.
std::array<std::vector<Tratto>, 2> pilastriSoli(const DatiCantiere& d,
                                                const std::vector<std::vector<Tratto>>& perTelaio) {
  std::array<std::vector<char>, 2> tenuti{std::vector<char>(d.posti()), std::vector<char>(d.posti())};
  for (const auto& tratti : perTelaio) {
    for (const Tratto& t : tratti) {
      for (std::size_t k : t.posti) tenuti[asse(t.mesh.direzione)][k] = 1;
    }
  }
  std::vector<char> presenti(d.posti());
  for (std::int64_t piano = 1; piano <= std::int64_t(d.quote.size()); ++piano) {
    for (std::size_t k = 0; k < d.posti(); ++k) presenti[k] = presenti[k] || d.reale(piano, k);
  }
  std::array<std::vector<Tratto>, 2> soli;
  for (std::size_t a = 0; a < 2; ++a) {
    for (std::size_t k = 0; k < d.posti(); ++k) {
      if (!presenti[k] || tenuti[a][k]) continue;
      Tratto t;
      t.mesh.direzione = a == 0 ? "X" : "Y";
      t.mesh.solo = d.numero(k);
      t.mesh.ritti = {d.numero(k)};
      t.posti = {k};
      const auto posizione = posizioniRitti(primoPiano(d), t.mesh.ritti, t.mesh.nome())[0];
      t.mesh.x = posizione.first;
      t.mesh.y = posizione.second;
      t.travi.assign(d.quote.size(), {});
      t.carichi.assign(d.quote.size(), {});
      soli[a].push_back(std::move(t));
    }
  }
  return soli;
}

// ---- levels ----

// Per storey 1..n (s - 1) and line, the column's section number; a last row
// of null sections stands for nothing above the top storey.
std::vector<std::vector<int>> pilastri(const DatiCantiere& d, Tratto& t) {
  MeshTelaio& m = t.mesh;
  const std::size_t a = asse(m.direzione);
  const auto nome = [&] { return m.nome(); };
  std::vector<std::vector<int>> p(d.quote.size() + 1, std::vector<int>(m.ritti.size(), d.catalogo.nulla()));
  for (std::size_t s = 0; s < d.quote.size(); ++s) {
    for (std::size_t j = 0; j < m.ritti.size(); ++j) {
      p[s][j] = sezionePilastro(d, t.posti[j], std::int64_t(s + 1), a, nome, m.senzaRuotata);
    }
  }
  return p;
}

// The levels of a run, from the top: the storeys at which a node of the
// frame must stand. A storey is one where a beam of the frame is, where a
// floor ties one of its columns (a beam of either direction framing it
// there), or where a column line changes: a column starts, stops, or takes
// another section. Every other storey (a double-height void with the same
// column above and below) is reached over by the level above it. None when
// the frame has no member.
void livelli(const Composizione& c, const Tratto& t, const std::vector<std::vector<int>>& p, MeshTelaio& m) {
  const DatiCantiere& d = c.d;
  const std::size_t n = m.ritti.size();
  auto reale = [&](int numero) { return d.catalogo.reale(numero); };
  auto sezione = [&](int numero) { return reale(numero) ? numero : 0; };
  auto legato = [&](std::size_t s, std::size_t j) { return c.legato(std::int64_t(s + 1), t.posti[j]); };
  auto trave = [&](std::size_t s, std::size_t j) {
    return (j > 0 && reale(t.travi[s][j - 1])) || (j + 1 < n && reale(t.travi[s][j]));
  };
  auto nodo = [&](std::size_t s, std::size_t j) {
    const bool membri = reale(p[s][j]) || reale(p[s + 1][j]) || trave(s, j);
    return trave(s, j) || (legato(s, j) && membri) || sezione(p[s][j]) != sezione(p[s + 1][j]);
  };
  double sotto = 0;
  for (std::size_t s = 0; s < d.quote.size(); ++s) {
    bool livello = false;
    for (std::size_t j = 0; j < n && !livello; ++j) livello = nodo(s, j);
    if (!livello) continue;
    LivelloTelaio l;
    l.piano = std::int64_t(s + 1);
    l.altezza = d.quote[s] - sotto;
    sotto = d.quote[s];
    l.travi = t.travi[s];
    l.carichi = t.carichi[s];
    l.pilastri = p[s];
    for (std::size_t j = 0; j < n; ++j) l.legati.push_back(legato(s, j));
    l.appoggiati.assign(n, false);
    m.livelli.insert(m.livelli.begin(), std::move(l));
  }
}

// ---- columns on beams ----

// The nodes where a column of the frame rests on beams of the other
// direction only: held up there, free to turn in this plane. A column
// standing on such a node with nothing of this frame under it, and the
// nodes of a group of members that reaches the ground through nothing of
// this frame where beams of the other direction frame them.
void appoggi(const Composizione& c, const Tratto& t, MeshTelaio& m) {
  const CatalogoSezioni& catalogo = c.d.catalogo;
  const std::size_t n = m.ritti.size();
  const std::size_t p = m.livelli.size();
  const std::vector<char>& altri = c.legati[1 - asse(m.direzione)];
  // Level i from 1 (the lowest) to p; level 0 is the ground. Node (j, i) is j + i n.
  auto livello = [&](std::size_t i) -> LivelloTelaio& { return m.livelli[p - i]; };
  auto pilastro = [&](std::size_t j, std::size_t i) { return i >= 1 && i <= p && catalogo.reale(livello(i).pilastri[j]); };
  auto trave = [&](std::size_t k, std::size_t i) { return catalogo.reale(livello(i).travi[k]); };
  auto suAltre = [&](std::size_t j, std::size_t i) {
    return !pilastro(j, i) && altri[c.at(livello(i).piano, t.posti[j])];
  };
  Gruppi gruppi((p + 1) * n);
  auto appoggia = [&](std::size_t j, std::size_t i) {
    livello(i).appoggiati[j] = true;
    gruppi.unisci(j + i * n, 0);
  };
  for (std::size_t j = 1; j < n; ++j) gruppi.unisci(j, 0);
  for (std::size_t i = 1; i <= p; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (pilastro(j, i)) gruppi.unisci(j + i * n, j + (i - 1) * n);
      if (j + 1 < n && trave(j, i)) gruppi.unisci(j + i * n, j + 1 + i * n);
    }
  }
  for (std::size_t i = 1; i < p; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const bool travi = (j > 0 && trave(j - 1, i)) || (j + 1 < n && trave(j, i));
      if (pilastro(j, i + 1) && !travi && suAltre(j, i)) appoggia(j, i);
    }
  }
  // A group still hanging from nothing rests where beams of the other direction frame it.
  std::vector<std::pair<std::size_t, std::size_t>> appesi;
  for (std::size_t i = 1; i <= p; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (!gruppi.uniti(j + i * n, 0) && m.conMembri(catalogo, p - i, j) && suAltre(j, i)) appesi.push_back({j, i});
    }
  }
  for (const auto& [j, i] : appesi) appoggia(j, i);
}

// ---- form ----

// Whether the engine's rectangular mesh carries the frame exactly: no node
// rests on beams of the other direction, and each level's floor links tie
// just the nodes its floor ties. The engine links the nodes of each run of
// spans whose number is not 0: a span without a beam is written with the
// null section, or with 0 where one of its ends is a node the floor leaves
// free, or where its run would hold no node. A tied node at an end that no
// run can reach gets a line with no member 1 m beyond it; one between two
// free nodes cannot be written so.
bool formaRettangolare(const CatalogoSezioni& catalogo, MeshTelaio& m) {
  const std::size_t n = m.ritti.size();
  bool prima = false;
  bool dopo = false;
  for (std::size_t i = 0; i < m.livelli.size(); ++i) {
    LivelloTelaio& l = m.livelli[i];
    if (std::find(l.appoggiati.begin(), l.appoggiati.end(), true) != l.appoggiati.end()) return false;
    std::vector<bool> membri(n);
    for (std::size_t j = 0; j < n; ++j) membri[j] = m.conMembri(catalogo, i, j);
    auto libero = [&](std::size_t j) { return membri[j] && !l.legati[j]; };
    for (std::size_t k = 0; k + 1 < n; ++k) {
      if (!catalogo.reale(l.travi[k]) && (libero(k) || libero(k + 1))) l.travi[k] = 0;
    }
    // A run of spans that holds no node would be a link of nothing.
    for (std::size_t a = 0; a + 1 < n;) {
      if (l.travi[a] == 0) {
        ++a;
        continue;
      }
      std::size_t b = a;
      while (b + 1 < n && l.travi[b] != 0) ++b;  // spans a..b-1, nodes a..b
      if (std::find(membri.begin() + long(a), membri.begin() + long(b) + 1, true) == membri.begin() + long(b) + 1) {
        std::fill(l.travi.begin() + long(a), l.travi.begin() + long(b), 0);
      }
      a = b;
    }
    for (std::size_t j = 0; j < n; ++j) {
      const bool inCorsa = (j > 0 && l.travi[j - 1] != 0) || (j + 1 < n && l.travi[j] != 0);
      if (!membri[j] || !l.legati[j] || inCorsa) continue;
      if (j + 1 == n) {
        dopo = true;
      } else if (j == 0) {
        prima = true;
      } else {
        return false;
      }
    }
  }
  auto riga = [&](bool inTesta) {
    const std::size_t capo = inTesta ? 0 : m.ritti.size() - 1;
    for (std::size_t i = 0; i < m.livelli.size(); ++i) {
      LivelloTelaio& l = m.livelli[i];
      const bool legato = l.legati[capo] && m.conMembri(catalogo, i, capo);
      const auto at = [&](auto& v) { return inTesta ? v.begin() : v.end(); };
      l.travi.insert(at(l.travi), legato ? catalogo.nulla() : 0);
      l.carichi.insert(at(l.carichi), std::nullopt);
      l.pilastri.insert(at(l.pilastri), catalogo.nulla());
      l.legati.insert(at(l.legati), false);
      l.appoggiati.insert(at(l.appoggiati), false);
    }
    m.ritti.insert(inTesta ? m.ritti.begin() : m.ritti.end(), 0);
    m.luci.insert(inTesta ? m.luci.begin() : m.luci.end(), 1.0);
  };
  if (prima) {
    riga(true);
    (m.direzione == "Y" ? m.y : m.x) -= 1;
  }
  if (dopo) riga(false);
  return true;
}

// The run as the input writes it; none when it has no member.
std::optional<MeshTelaio> scritto(const Composizione& c, Tratto t) {
  MeshTelaio& m = t.mesh;
  const std::vector<std::vector<int>> p = pilastri(c.d, t);
  livelli(c, t, p, m);
  if (m.livelli.empty()) return std::nullopt;
  appoggi(c, t, m);
  m.generico = !formaRettangolare(c.d.catalogo, m);
  return std::move(m);
}

}  // namespace

std::vector<MeshTelaio> telaiDaScrivere(const DatiCantiere& dati) {
  std::vector<std::vector<Tratto>> perTelaio;
  std::vector<std::size_t> assi;
  for (const job::Telaio& t : dati.dati.telai) {
    const std::string direzione = direzioneDaScrivere(t);
    assi.push_back(asse(direzione));
    perTelaio.push_back(trattiDelTelaio(dati, t.NumTelaio, direzione));
  }
  Composizione composizione(dati);
  for (const auto& tratti : perTelaio) {
    for (const Tratto& t : tratti) legami(composizione, t);
  }
  std::array<std::vector<Tratto>, 2> soli = pilastriSoli(dati, perTelaio);

  // The frames of the list; each axis's columns of their own go where its
  // first frame left out stands, else after its last frame.
  constexpr std::size_t kNessuno = std::size_t(-1);
  std::vector<std::vector<MeshTelaio>> scritti(perTelaio.size());
  std::array<std::size_t, 2> vuoto{kNessuno, kNessuno};
  std::array<std::size_t, 2> ultimo{kNessuno, kNessuno};
  for (std::size_t i = 0; i < perTelaio.size(); ++i) {
    for (Tratto& t : perTelaio[i]) {
      if (auto m = scritto(composizione, std::move(t))) scritti[i].push_back(std::move(*m));
    }
    ultimo[assi[i]] = i;
    if (scritti[i].empty() && vuoto[assi[i]] == kNessuno) vuoto[assi[i]] = i;
  }
  std::vector<MeshTelaio> telai;
  std::array<bool, 2> soliScritti{};
  auto soliDi = [&](std::size_t a) {
    if (soliScritti[a]) return;
    soliScritti[a] = true;
    for (Tratto& t : soli[a]) {
      if (auto m = scritto(composizione, std::move(t))) telai.push_back(std::move(*m));
    }
  };
  for (std::size_t i = 0; i < scritti.size(); ++i) {
    for (MeshTelaio& m : scritti[i]) telai.push_back(std::move(m));
    const std::size_t a = assi[i];
    if ((vuoto[a] != kNessuno ? vuoto[a] : ultimo[a]) == i) soliDi(a);
  }
  for (std::size_t a = 0; a < 2; ++a) soliDi(a);
  return telai;
}

namespace {

// Where the frame as written puts column line j in plan: along its axis
// from its first line, by its spans. A column off the frame's line (moved
// across it) is put on the line, at its distance along it.
std::pair<double, double> puntoScritto(const MeshTelaio& m, std::size_t j) {
  double lungo = 0;
  for (std::size_t k = 0; k < j && k < m.luci.size(); ++k) lungo += m.luci[k];
  return m.direzione == "Y" ? std::pair{m.x, m.y + lungo} : std::pair{m.x + lungo, m.y};
}

// Whether the frames put the nodes of a shared node at one point in plan,
// within the half millimetre the engine allows a record's nodes: a column
// moved off the line of one of its frames stands apart in that frame, and
// the frames carry it each on its own.
bool inUnPunto(const std::vector<MeshTelaio>& telai, const NodoComuneTelai& nodo) {
  constexpr double kTolleranza = 0.0005;  // m
  const auto [x0, y0] = puntoScritto(telai[nodo.nodi.front().telaio], nodo.nodi.front().ritto);
  return std::ranges::all_of(nodo.nodi, [&](const NodoComuneTelai::Nodo& n) {
    const auto [x, y] = puntoScritto(telai[n.telaio], n.ritto);
    return std::abs(x - x0) < kTolleranza && std::abs(y - y0) < kTolleranza;
  });
}

// The frames' nodes on a column line that `prendi(m, i, j)` takes (frame,
// level from the top, line), gathered by storey and column line; only those
// more than one frame holds at one point.
template <typename Prendi>
std::vector<NodoComuneTelai> nodiDiPiuTelai(const CatalogoSezioni& catalogo, const std::vector<MeshTelaio>& telai,
                                            Prendi prendi) {
  std::map<std::pair<std::int64_t, std::int64_t>, NodoComuneTelai> perPosto;
  for (std::size_t f = 0; f < telai.size(); ++f) {
    const MeshTelaio& m = telai[f];
    for (std::size_t i = 0; i < m.livelli.size(); ++i) {
      const LivelloTelaio& l = m.livelli[i];
      for (std::size_t j = 0; j < m.ritti.size(); ++j) {
        if (m.ritti[j] == 0 || !prendi(m, i, j)) continue;
        NodoComuneTelai& nodo = perPosto[{l.piano, m.ritti[j]}];
        nodo.piano = l.piano;
        nodo.pilastro = m.ritti[j];
        nodo.pilastroSopra = nodo.pilastroSopra || (i > 0 && catalogo.reale(m.livelli[i - 1].pilastri[j]));
        nodo.nodi.push_back({f, i, j});
      }
    }
  }
  std::vector<NodoComuneTelai> comuni;
  for (auto& [posto, nodo] : perPosto) {
    if (nodo.nodi.size() >= 2 && inUnPunto(telai, nodo)) comuni.push_back(std::move(nodo));
  }
  return comuni;
}

}  // namespace

std::vector<NodoComuneTelai> condividiNodi(const CatalogoSezioni& catalogo, std::vector<MeshTelaio>& telai) {
  // Every node a member reaches with no column under it, by storey and
  // column line: a frame's own cantilever tip is one frame's alone.
  std::vector<NodoComuneTelai> comuni =
      nodiDiPiuTelai(catalogo, telai, [&](const MeshTelaio& m, std::size_t i, std::size_t j) {
        return !catalogo.reale(m.livelli[i].pilastri[j]) && m.conMembri(catalogo, i, j);
      });
  for (const NodoComuneTelai& nodo : comuni) {
    for (const NodoComuneTelai::Nodo& n : nodo.nodi) {
      telai[n.telaio].comuni.insert({n.livello, n.ritto});
      telai[n.telaio].generico = true;
    }
  }
  return comuni;
}

std::set<PostoPilastro> pilastriSulVuoto(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai) {
  const auto n = std::int64_t(dati.quote.size());
  auto at = [&](std::int64_t piano, std::size_t k) { return std::size_t(piano - 1) * dati.posti() + k; };
  // Where a present beam of a frame ties a column to the floor.
  std::vector<char> legati(dati.quote.size() * dati.posti());
  for (const MeshTelaio& m : telai) {
    for (const LivelloTelaio& l : m.livelli) {
      if (l.piano < 1 || l.piano > n) continue;
      for (std::size_t k = 0; k < l.travi.size(); ++k) {
        if (!dati.catalogo.reale(l.travi[k])) continue;
        for (const std::int64_t c : {m.ritti[k], m.ritti[k + 1]}) {
          if (const int posto = dati.posto(c); posto >= 0) legati[at(l.piano, std::size_t(posto))] = 1;
        }
      }
    }
  }
  std::set<Posto> vuoto;
  for (std::int64_t piano = 2; piano <= n; ++piano) {
    for (std::size_t k = 0; k < dati.posti(); ++k) {
      if (dati.reale(piano, k) && !dati.reale(piano - 1, k) && !legati[at(piano - 1, k)]) {
        vuoto.insert({piano, dati.numero(k)});
      }
    }
  }
  return vuoto;
}

std::string testoSulVuoto(std::int64_t piano, std::int64_t c) {
  return "pilastro " + std::to_string(c) + " al piano " + std::to_string(piano) +
         " poggia sul vuoto: non ha pilastro sotto né travi che lo reggano";
}

namespace {

// What a frame holds of a member: the frame (its place among the frames
// from 1; 0 for none), and the member's engine section number. Eight bytes:
// a large job's table of them by storey and column is read out of order, the
// frames along Y crossing it, and stays small enough to be read fast.
struct Tenuto {
  std::uint32_t telaio = 0;
  int sezione = 0;
};

Tenuto tenuto(const std::vector<MeshTelaio>& telai, const MeshTelaio& m, int sezione) {
  return {std::uint32_t(&m - telai.data()) + 1, sezione};
}

std::string nomeDi(const std::vector<MeshTelaio>& telai, const Tenuto& t) { return telai[t.telaio - 1].nome(); }

std::string testoSezione(const CatalogoSezioni& catalogo, int numero) {
  return std::to_string(catalogo.sezioni()[std::size_t(numero - 1)].sez);
}

// The first of several faults by key: the one of the lowest key offered.
template <class Chiave>
class PrimoErrore {
 public:
  template <class Testo>
  void offri(const Chiave& chiave, const Testo& testo) {
    if (chiave_ && !(chiave < *chiave_)) return;
    chiave_ = chiave;
    testo_ = testo();
  }
  void lancia() const {
    if (chiave_) throw RifiutoDati(testo_);
  }

 private:
  std::optional<Chiave> chiave_;
  std::string testo_;
};

// Every column of the job in one frame of each direction on every storey
// where it stands, with its section (turned in the frames along Y). What the
// frames hold is kept by place; a column the job has no storey or number for
// (a frame not of this job) aside, by key.
void verificaPilastri(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai) {
  const auto n = std::int64_t(dati.quote.size());
  auto at = [&](std::int64_t piano, std::size_t k) { return std::size_t(piano - 1) * dati.posti() + k; };
  using Chiave = std::tuple<std::size_t, std::int64_t, std::int64_t>;  // (axis, storey, column)
  std::array<std::vector<Tenuto>, 2> tenuti{std::vector<Tenuto>(dati.quote.size() * dati.posti()),
                                            std::vector<Tenuto>(dati.quote.size() * dati.posti())};
  std::map<Chiave, Tenuto> altrove;
  auto testo = [](std::int64_t piano, std::int64_t c) {
    return "il pilastro " + std::to_string(c) + " al piano " + std::to_string(piano);
  };
  for (const MeshTelaio& m : telai) {
    const std::size_t a = asse(m.direzione);
    std::int64_t sotto = 0;
    for (auto l = m.livelli.rbegin(); l != m.livelli.rend(); sotto = (l++)->piano) {
      for (std::size_t j = 0; j < m.ritti.size(); ++j) {
        if (m.ritti[j] == 0 || !dati.catalogo.reale(l->pilastri[j])) continue;
        const int k = dati.posto(m.ritti[j]);
        for (std::int64_t piano = sotto + 1; piano <= l->piano; ++piano) {
          const Tenuto nuovo = tenuto(telai, m, l->pilastri[j]);
          const Tenuto* prima = nullptr;
          if (k >= 0 && piano <= n) {
            Tenuto& t = tenuti[a][at(piano, std::size_t(k))];
            if (t.telaio == 0) {
              t = nuovo;
              continue;
            }
            prima = &t;
          } else {
            const auto [it, inserito] = altrove.try_emplace({a, piano, m.ritti[j]}, nuovo);
            if (inserito) continue;
            prima = &it->second;
          }
          throw RifiutoDati(testo(piano, m.ritti[j]) + " è in due telai in direzione " + m.direzione + ": il " +
                            nomeDi(telai, *prima) + " e il " + m.nome() + ".");
        }
      }
    }
  }
  // The first held wrong by (axis, storey, number); every one aside is held where the job has none.
  auto nonCe = [&](std::int64_t piano, std::int64_t c, const Tenuto& t) {
    return RifiutoDati(testo(piano, c) + " è nel " + nomeDi(telai, t) + ", ma nel cantiere non c'è.");
  };
  auto primaAltrove = [&](const Chiave& chiave) {
    if (altrove.empty() || !(altrove.begin()->first < chiave)) return;
    const auto& [primaChiave, tenuto] = *altrove.begin();
    throw nonCe(std::get<1>(primaChiave), std::get<2>(primaChiave), tenuto);
  };
  std::set<std::int64_t> senzaRuotata;
  for (std::size_t a = 0; a < 2; ++a) {
    for (std::int64_t piano = 1; piano <= n; ++piano) {
      for (std::size_t k = 0; k < dati.posti(); ++k) {
        const Tenuto& t = tenuti[a][at(piano, k)];
        if (t.telaio == 0) continue;
        const std::int64_t c = dati.numero(k);
        primaAltrove({a, piano, c});
        if (!dati.reale(piano, k)) throw nonCe(piano, c, t);
        const int atteso = sezionePilastro(dati, k, piano, a, [&] { return nomeDi(telai, t); }, senzaRuotata);
        if (t.sezione == atteso) continue;
        throw RifiutoDati(testo(piano, c) + " è nel " + nomeDi(telai, t) + " con la sezione " +
                          testoSezione(dati.catalogo, t.sezione) + " invece della sezione " +
                          testoSezione(dati.catalogo, atteso) + ".");
      }
    }
  }
  primaAltrove({2, 0, 0});  // past every axis: any held aside
  // By storey and number, as the job's rows come.
  for (std::int64_t piano = 1; piano <= n; ++piano) {
    for (std::size_t k = 0; k < dati.posti(); ++k) {
      if (!dati.reale(piano, k)) continue;
      for (std::size_t a = 0; a < 2; ++a) {
        if (tenuti[a][at(piano, k)].telaio != 0) continue;
        throw RifiutoDati(testo(piano, dati.numero(k)) + " non è in alcun telaio in direzione " +
                          (a == 0 ? "X" : "Y") + ".");
      }
    }
  }
}

// The engine's section number of a beam of the job as a member: present,
// with a section the catalogue counts as a member; nullopt otherwise.
std::optional<int> sezioneTrave(const CatalogoSezioni& catalogo, const DatiCantiere::Trave& t) {
  if (t.sezione <= 0 || !catalogo.reale(t.sezione)) return std::nullopt;
  return t.sezione;
}

// Every beam of the job in one frame, with its section: a beam no frame
// holds (its frame's spans lost from the file) would take its load and its
// stiffness out of the analysis without a word. What the frames hold is
// kept by the job's beam row; a span the job has no beam for aside, by key.
// The rows themselves are read only to name a beam in a refusal.
void verificaTravi(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai) {
  using Chiave = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // (storey, lower column, higher)
  const std::vector<job::Trave>& righe = dati.dati.travi;
  const std::vector<DatiCantiere::Trave>& travi = dati.travi();
  std::vector<Tenuto> tenute(righe.size());
  std::map<Chiave, Tenuto> altrove;
  auto testo = [](std::int64_t piano, std::int64_t a, std::int64_t b) {
    return "la trave " + std::to_string(a) + "-" + std::to_string(b) + " al piano " + std::to_string(piano);
  };
  auto testoRiga = [&](std::size_t r) { return testo(righe[r].Piano, *righe[r].NumPil1, *righe[r].NumPil2); };
  // The job's beam between columns a and b, found by the place of either.
  // On a storey the job has not (a frame not of this job), none: its rows
  // there are no frame's.
  auto riga = [&](std::int64_t piano, std::int64_t a, std::int64_t b) -> std::optional<std::size_t> {
    if (piano < 1 || piano > std::int64_t(dati.quote.size())) return std::nullopt;
    if (const int k = dati.posto(a); k >= 0) return dati.trave(piano, std::size_t(k), b);
    if (const int k = dati.posto(b); k >= 0) return dati.trave(piano, std::size_t(k), a);
    if (const job::Trave* t = dati.dati.traveTra(piano, a, b)) return std::size_t(t - righe.data());
    return std::nullopt;
  };
  // A beam is named as the job stores it; one the job has not, as the frame runs.
  auto nome = [&](std::int64_t piano, std::int64_t a, std::int64_t b) {
    const std::optional<std::size_t> r = riga(piano, a, b);
    return r ? testoRiga(*r) : testo(piano, a, b);
  };
  for (const MeshTelaio& m : telai) {
    for (const LivelloTelaio& l : m.livelli) {
      for (std::size_t k = 0; k < l.travi.size(); ++k) {
        if (!dati.catalogo.reale(l.travi[k])) continue;
        const Tenuto nuovo = tenuto(telai, m, l.travi[k]);
        const Tenuto* prima = nullptr;
        if (const std::optional<std::size_t> r = riga(l.piano, m.ritti[k], m.ritti[k + 1])) {
          Tenuto& tenuta = tenute[*r];
          if (tenuta.telaio == 0) {
            tenuta = nuovo;
            continue;
          }
          prima = &tenuta;
        } else {
          const auto [a, b] = std::minmax(m.ritti[k], m.ritti[k + 1]);
          const auto [it, inserita] = altrove.try_emplace({l.piano, a, b}, nuovo);
          if (inserita) continue;
          prima = &it->second;
        }
        throw RifiutoDati(nome(l.piano, m.ritti[k], m.ritti[k + 1]) + " è in due telai: il " + nomeDi(telai, *prima) +
                          " e il " + m.nome() + ".");
      }
    }
  }
  PrimoErrore<Chiave> primo;
  if (!altrove.empty()) {
    const auto& [chiave, tenuta] = *altrove.begin();
    const auto& [piano, a, b] = chiave;
    primo.offri(chiave,
                [&] { return nome(piano, a, b) + " è nel " + nomeDi(telai, tenuta) + ", ma nel cantiere non c'è."; });
  }
  for (std::size_t i = 0; i < travi.size(); ++i) {
    const Tenuto& tenuta = tenute[i];
    if (tenuta.telaio == 0) continue;
    const std::optional<int> atteso = sezioneTrave(dati.catalogo, travi[i]);
    if (atteso == tenuta.sezione) continue;
    const job::Trave& t = righe[i];
    const auto [a, b] = std::minmax(*t.NumPil1, *t.NumPil2);
    primo.offri({t.Piano, a, b}, [&] {
      const std::string dove = testoRiga(i) + " è nel " + nomeDi(telai, tenuta);
      if (!atteso) return dove + ", ma nel cantiere non c'è.";
      return dove + " con la sezione " + testoSezione(dati.catalogo, tenuta.sezione) + " invece della sezione " +
             testoSezione(dati.catalogo, *atteso) + ".";
    });
  }
  primo.lancia();
  for (std::size_t i = 0; i < travi.size(); ++i) {
    if (!travi[i].estremi || !sezioneTrave(dati.catalogo, travi[i]) || tenute[i].telaio != 0) continue;
    throw RifiutoDati(testoRiga(i) + " non è in alcun telaio.");
  }
}

}  // namespace

void verificaComposizione(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai) {
  verificaPilastri(dati, telai);
  verificaTravi(dati, telai);
}

TelaiComposti::TelaiComposti(const job::Snapshot& dati) : dati_(dati) {
  try {
    pianiNumerati(dati, [](const job::Piano& p, std::size_t k) {
      if (!p.Alt || *p.Alt <= 0) throw datiIncompleti(k);
    });
    catalogo_.emplace(dati.sezioni);
    cantiere_.emplace(dati, *catalogo_);
    telai_ = telaiDaScrivere(*cantiere_);
    sulVuoto_ = pilastriSulVuoto(*cantiere_, telai_);
    nodiComuni_ = condividiNodi(*catalogo_, telai_);
  } catch (const RifiutoDati& rifiuto) {
    rifiuto_ = rifiuto;
  }
}

const CatalogoSezioni& TelaiComposti::catalogo() const {
  if (!catalogo_) throw *rifiuto_;
  return *catalogo_;
}

const DatiCantiere& TelaiComposti::cantiere() const {
  if (!cantiere_) throw *rifiuto_;
  return *cantiere_;
}

const std::vector<MeshTelaio>& TelaiComposti::telai() const {
  if (rifiuto_) throw *rifiuto_;
  return telai_;
}

const std::set<PostoPilastro>& TelaiComposti::sulVuoto() const {
  if (rifiuto_) throw *rifiuto_;
  return sulVuoto_;
}

const std::vector<NodoComuneTelai>& TelaiComposti::nodiComuni() const {
  if (rifiuto_) throw *rifiuto_;
  return nodiComuni_;
}

}  // namespace frames
