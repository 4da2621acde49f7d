#include "engine/elements/NumeraGdl.h"

#include <algorithm>

namespace elements {

namespace {

constexpr int NonNumerato = -1;

// Character c (1..3) of a restraint code is "1": the component is fixed. A
// missing character counts as free.
bool bloccato(const std::string& codice, int c) {
  return codice.size() >= static_cast<std::size_t>(c) && codice[static_cast<std::size_t>(c) - 1] == '1';
}

}  // namespace

void NumeraGdl(int NumNodi, int NumAste, int NumTraversi, const Tabella<std::string>& TipoAsta,
               const numeric::IntTable& EstremiAsta, const Tabella<std::string>& CodiceVincolo,
               const numeric::IntTable& ListaTraversi, numeric::IntTable& TabellaGdl, int& NumGdlT,
               int& NumGdl, int& SemiBanda, Tabella<Piede>& TabellaPiedi, bool ConPiedi,
               int NumNodiGraticcio, int& NumGdlCondensati, const std::vector<int>& NodiVerticali) {
  for (int nodo = 1; nodo <= NumNodi; ++nodo)
    for (int c = 1; c <= 3; ++c) TabellaGdl(nodo, c) = NonNumerato;
  int n = 0;

  // Floor links: one shared horizontal number per link, none when a node of
  // the link is horizontally fixed.
  int p = 1;
  for (int traverso = 1; traverso <= NumTraversi; ++traverso) {
    int candidato = n + 1;
    for (int q = p; ListaTraversi(q) != 0; ++q)
      if (bloccato(CodiceVincolo(ListaTraversi(q)), 1)) candidato = 0;
    int q = p;
    for (; ListaTraversi(q) != 0; ++q) TabellaGdl(ListaTraversi(q), 1) = candidato;
    if (candidato != 0) n = n + 1;
    p = q + 1;
  }
  NumGdlT = n;

  // Feet on the foundation grid: vertical displacement, then rotation.
  if (ConPiedi && NumNodiGraticcio != 0) {
    for (int nodo = 1; nodo <= NumNodi; ++nodo) {
      for (int c = 2; c <= 3; ++c) {
        if (TabellaGdl(nodo, c) != NonNumerato) continue;
        if (bloccato(CodiceVincolo(nodo), c)) {
          TabellaGdl(nodo, c) = 0;
        } else if (AssegnaGdlPiede(TabellaPiedi, nodo, n + 1, c)) {
          n = n + 1;
          TabellaGdl(nodo, c) = n;
        }
      }
    }
  }
  for (int nodo : NodiVerticali) {
    if (TabellaGdl(nodo, 2) != NonNumerato || bloccato(CodiceVincolo(nodo), 2)) continue;
    n = n + 1;
    TabellaGdl(nodo, 2) = n;
  }
  NumGdlCondensati = n;

  for (int nodo = 1; nodo <= NumNodi; ++nodo) {
    for (int c = 1; c <= 3; ++c) {
      if (TabellaGdl(nodo, c) != NonNumerato) continue;
      if (bloccato(CodiceVincolo(nodo), c)) {
        TabellaGdl(nodo, c) = 0;
      } else {
        n = n + 1;
        TabellaGdl(nodo, c) = n;
      }
    }
  }
  NumGdl = n;

  // Half bandwidth over the numbers above the condensed group; "Q8" widens
  // it through all eight end nodes.
  SemiBanda = 0;
  for (int asta = 1; asta <= NumAste; ++asta) {
    const int estremi = TipoAsta(asta) == "Q8" ? 8 : 2;
    int lo = NumGdl;
    int hi = NumGdlCondensati;
    for (int c = 1; c <= 3; ++c) {
      for (int e = 1; e <= estremi; ++e) {
        const int g = TabellaGdl(EstremiAsta(asta, e), c);
        if (g > NumGdlCondensati) {
          lo = std::min(lo, g);
          hi = std::max(hi, g);
        }
      }
    }
    if (hi > lo && hi - lo > SemiBanda) SemiBanda = hi - lo;
  }
  SemiBanda = SemiBanda + 1;
}

bool AssegnaGdlPiede(Tabella<Piede>& TabellaPiedi, int Nodo, int Gdl, int Componente) {
  for (int i = 1; i <= TabellaPiedi.size(); ++i) {
    Piede& piede = TabellaPiedi(i);
    if (piede.NodoPiede != Nodo) continue;
    if (Componente == 2)
      piede.GdlAbbassamento = Gdl;
    else if (Componente == 3)
      piede.GdlRotazione = Gdl;
    return true;
  }
  return false;
}

}  // namespace elements
