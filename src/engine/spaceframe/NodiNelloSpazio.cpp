#include "engine/spaceframe/NodiNelloSpazio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

#include "base/Gruppi.h"

namespace spaceframe {

namespace {

// A node of a frame where the building has it.
struct Punto {
  NodoDiTelaio nodo;
  double x = 0, y = 0, z = 0;
  bool condivisibile = true;  // neither fixed vertically nor on the foundation grid
};

bool perChiave(const NodoDiTelaio& a, const NodoDiTelaio& b) {
  return std::pair{a.telaio, a.nodo} < std::pair{b.telaio, b.nodo};
}

// Every node some member of the frames ends at (the others belong to no
// member of the building), in plan by the frame's position and direction, at
// its level.
std::vector<Punto> puntiDeiTelai(const std::vector<TelaioNelloSpazio>& telai) {
  std::vector<Punto> punti;
  for (const TelaioNelloSpazio& t : telai) {
    const elements::ModelloTelaio& m = *t.modello;
    std::vector<bool> estremo(static_cast<std::size_t>(m.NumNodi) + 1, false);
    for (int a = 1; a <= m.NumAste; ++a)
      for (int e = 1; e <= 2; ++e)
        if (const int n = m.EstremiAsta(a, e); n >= 1 && n <= m.NumNodi) estremo[static_cast<std::size_t>(n)] = true;
    std::vector<bool> sulGraticcio(estremo.size(), false);
    for (int j = 1; j <= m.TabellaPiedi.size(); ++j)
      if (const int n = m.TabellaPiedi(j).NodoPiede; n >= 1 && n <= m.NumNodi)
        sulGraticcio[static_cast<std::size_t>(n)] = true;
    for (int n = 1; n <= m.NumNodi; ++n) {
      if (!estremo[static_cast<std::size_t>(n)]) continue;
      const std::string& vincolo = m.CodiceVincolo(n);
      const bool fisso = vincolo.size() >= 2 && vincolo[1] == '1';
      const PuntoNelloSpazio p = puntoNelloSpazio(t, n);
      punti.push_back({{t.telaio, n}, p.x, p.y, p.z, !fisso && !sulGraticcio[static_cast<std::size_t>(n)]});
    }
  }
  return punti;
}

// The points joined where nodes of different frames stand within the
// tolerance of each other, swept along x.
base::Gruppi puntiCoincidenti(const std::vector<Punto>& punti) {
  std::vector<std::size_t> ordine(punti.size());
  std::iota(ordine.begin(), ordine.end(), std::size_t{0});
  std::ranges::sort(ordine, {}, [&punti](std::size_t k) { return punti[k].x; });
  base::Gruppi gruppi(punti.size());
  for (std::size_t i = 0; i < ordine.size(); ++i) {
    const Punto& p = punti[ordine[i]];
    for (std::size_t j = i + 1; j < ordine.size() && punti[ordine[j]].x - p.x < kTolleranzaCoincidenza; ++j) {
      const Punto& q = punti[ordine[j]];
      if (q.nodo.telaio != p.nodo.telaio && std::abs(q.y - p.y) < kTolleranzaCoincidenza &&
          std::abs(q.z - p.z) < kTolleranzaCoincidenza)
        gruppi.unisci(ordine[i], ordine[j]);
    }
  }
  return gruppi;
}

// Whether the frames at each point (by its group's root) move vertically as
// one there: all of them free (the point is shared) or all held (fixed or on
// the grid, as the feet are). Where some are held and some free the point is
// left as it is, each frame on its own.
std::vector<bool> puntiConcordi(const std::vector<Punto>& punti, base::Gruppi& gruppi) {
  std::vector<int> liberi(punti.size(), 0), tenuti(punti.size(), 0);
  for (std::size_t k = 0; k < punti.size(); ++k) ++(punti[k].condivisibile ? liberi : tenuti)[gruppi.radice(k)];
  std::vector<bool> concordi(punti.size());
  for (std::size_t k = 0; k < punti.size(); ++k) concordi[k] = liberi[k] == 0 || tenuti[k] == 0;
  return concordi;
}

// How many frames hold each member: members of different frames whose ends
// stand on the same two points, where the frames move as one.
std::vector<std::vector<int>> telaiPerAsta(const std::vector<TelaioNelloSpazio>& telai,
                                           const std::vector<Punto>& punti, base::Gruppi& gruppi) {
  std::map<std::pair<int, int>, std::size_t> indice;  // (frame, node) -> its point
  for (std::size_t k = 0; k < punti.size(); ++k) indice[{punti[k].nodo.telaio, punti[k].nodo.nodo}] = k;
  const std::vector<bool> concordi = puntiConcordi(punti, gruppi);
  // An end that is no node of the frame (the reader has refused it by then)
  // stands on no point: its member is its frame's alone.
  const std::size_t nessuno = punti.size();
  const auto punto = [&](int telaio, int nodo) {
    const auto p = indice.find({telaio, nodo});
    if (p == indice.end()) return nessuno + static_cast<std::size_t>(telaio);
    // A point left as it is stands for its own frame's node alone.
    const std::size_t radice = gruppi.radice(p->second);
    return concordi[radice] ? radice : p->second;
  };
  // The two points by value: std::minmax of the two would hand back
  // references to them, gone when the lambda returns.
  const auto estremi = [&](const TelaioNelloSpazio& t, int a) {
    const std::size_t p1 = punto(t.telaio, t.modello->EstremiAsta(a, 1));
    const std::size_t p2 = punto(t.telaio, t.modello->EstremiAsta(a, 2));
    return std::pair{std::min(p1, p2), std::max(p1, p2)};
  };
  std::map<std::pair<std::size_t, std::size_t>, std::vector<int>> telaiDi;
  for (const TelaioNelloSpazio& t : telai) {
    for (int a = 1; a <= t.modello->NumAste; ++a) {
      std::vector<int>& chi = telaiDi[estremi(t, a)];
      if (chi.empty() || chi.back() != t.telaio) chi.push_back(t.telaio);
    }
  }
  std::vector<std::vector<int>> quanti;
  for (const TelaioNelloSpazio& t : telai) {
    std::vector<int>& aste = quanti.emplace_back();
    for (int a = 1; a <= t.modello->NumAste; ++a) aste.push_back(static_cast<int>(telaiDi[estremi(t, a)].size()));
  }
  return quanti;
}

// The points two frames share, each a list of its frames' nodes by frame
// and node, with its level.
std::vector<std::pair<double, NodoComune>> nodiTrovati(const std::vector<Punto>& punti, base::Gruppi& gruppi) {
  std::map<std::size_t, std::vector<std::size_t>> perGruppo;
  for (std::size_t k = 0; k < punti.size(); ++k) perGruppo[gruppi.radice(k)].push_back(k);
  std::vector<std::pair<double, NodoComune>> trovati;
  for (const auto& [radice, membri] : perGruppo) {
    if (membri.size() < 2) continue;
    if (!std::ranges::all_of(membri, [&punti](std::size_t k) { return punti[k].condivisibile; })) continue;
    NodoComune nodi;
    for (std::size_t k : membri) nodi.push_back(punti[k].nodo);
    std::ranges::sort(nodi, perChiave);
    trovati.emplace_back(punti[membri.front()].z, std::move(nodi));
  }
  return trovati;
}

}  // namespace

PuntoNelloSpazio puntoNelloSpazio(const TelaioNelloSpazio& t, int nodo) {
  // The angle as the frame's rows onto the floors take it.
  const double alfa = t.angolo * 3.14159265358979 / 180;
  const double lungo = t.modello->CoordX(nodo) - t.inizio;
  return {t.x + lungo * std::cos(alfa), t.y + lungo * std::sin(alfa), t.modello->CoordY(nodo)};
}

bool coincidenti(const PuntoNelloSpazio& a, const PuntoNelloSpazio& b) {
  return std::abs(a.x - b.x) < kTolleranzaCoincidenza && std::abs(a.y - b.y) < kTolleranzaCoincidenza &&
         std::abs(a.z - b.z) < kTolleranzaCoincidenza;
}

NodiNelloSpazio trovaNodiNelloSpazio(const std::vector<TelaioNelloSpazio>& telai,
                                     const std::vector<NodoComune>& letti) {
  const std::vector<Punto> punti = puntiDeiTelai(telai);
  base::Gruppi coincidenti = puntiCoincidenti(punti);
  NodiNelloSpazio risultato;
  risultato.telaiPerAsta = telaiPerAsta(telai, punti, coincidenti);
  std::vector<std::pair<double, NodoComune>> trovati = nodiTrovati(punti, coincidenti);
  std::ranges::stable_sort(trovati, [](const auto& a, const auto& b) {
    return std::tuple{a.first, a.second.front().telaio, a.second.front().nodo} <
           std::tuple{b.first, b.second.front().telaio, b.second.front().nodo};
  });

  // The input's records and the points found joined wherever they name one
  // node: a node is in one shared node only.
  std::map<std::pair<int, int>, std::size_t> chiavi;
  std::vector<NodoDiTelaio> nodi;
  const auto numero = [&](const NodoDiTelaio& n) {
    const auto [voce, nuova] = chiavi.try_emplace({n.telaio, n.nodo}, nodi.size());
    if (nuova) nodi.push_back(n);
    return voce->second;
  };
  std::vector<std::vector<std::size_t>> liste;
  for (const NodoComune& record : letti) {
    std::vector<std::size_t>& lista = liste.emplace_back();
    for (const NodoDiTelaio& n : record) lista.push_back(numero(n));
  }
  for (const auto& trovato : trovati) {
    std::vector<std::size_t>& lista = liste.emplace_back();
    for (const NodoDiTelaio& n : trovato.second) lista.push_back(numero(n));
  }
  base::Gruppi gruppi(nodi.size());
  for (const std::vector<std::size_t>& lista : liste)
    for (std::size_t k : lista) gruppi.unisci(lista.front(), k);

  // Each group once, where its first list stands, its nodes in the order the
  // lists name them.
  std::map<std::size_t, std::size_t> posto;  // a group's root -> its place in the result
  std::vector<bool> preso(nodi.size(), false);
  for (const std::vector<std::size_t>& lista : liste) {
    const std::size_t radice = gruppi.radice(lista.front());
    const auto [voce, nuovo] = posto.try_emplace(radice, risultato.nodi.size());
    if (nuovo) risultato.nodi.emplace_back();
    for (std::size_t k : lista) {
      if (preso[k]) continue;
      preso[k] = true;
      risultato.nodi[voce->second].push_back(nodi[k]);
    }
  }
  return risultato;
}

}  // namespace spaceframe
