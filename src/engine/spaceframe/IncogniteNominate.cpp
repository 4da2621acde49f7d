/*
 * Builds the Italian names of unknowns used in messages: a plane frame's DOF, with the node and
 * the storey its level belongs to, and a position in the condensed storey system (floor motions,
 * then the common nodes, then the foundation grid's DOFs).
 */
#include "engine/spaceframe/IncogniteNominate.h"

#include <cmath>

#include "engine/planeframe/IncogniteTelaio.h"

namespace spaceframe {

namespace {

// The level of traverse t: that of its first node.
double quotaTraverso(const elements::ModelloTelaio& m, int t) {
  // A 0 in ListaTraversi closes each traverse, so traverse t starts after t - 1 zeros. With the
  // list 4,5,0,7,8,0 and t = 2, p stops at 4 and the level is that of node 7.
  int p = 1;
  for (int k = 1; k < t; ++p) k += m.ListaTraversi(p) == 0;
  return m.CoordY(m.ListaTraversi(p));
}

// The storey of the node's level, or the lowest above it ("sotto ...").
std::string impalcatoDelNodo(const elements::ModelloTelaio& m, const numeric::IntTable& ImpalcatoTraverso, int nodo) {
  const double y = m.CoordY(nodo);
  int sopra = 0;
  double quotaSopra = 0;
  for (int t = 1; t <= m.NumTraversi && t <= ImpalcatoTraverso.size(); ++t) {
    const double q = quotaTraverso(m, t);
    // Levels are matched within 1e-6.
    if (std::abs(q - y) < 1e-6) return "impalcato " + std::to_string(ImpalcatoTraverso(t)) + ", ";
    // Otherwise the lowest traverse above the node is kept; between equal levels the first one
    // stays.
    if (q > y && (sopra == 0 || q < quotaSopra)) {
      sopra = t;
      quotaSopra = q;
    }
  }
  return sopra == 0 ? "" : "sotto l'impalcato " + std::to_string(ImpalcatoTraverso(sopra)) + ", ";
}

}  // namespace

std::string nomeIncognitaTelaio(int telaio, const elements::ModelloTelaio& m,
                                const numeric::IntTable& ImpalcatoTraverso, int gdl) {
  const engine::IncognitaDelNodo i = engine::incognitaDelNodo(m, gdl);
  // A DOF that belongs to no node is named by its frame alone.
  if (i.nodo == 0) return "telaio " + std::to_string(telaio);
  return "telaio " + std::to_string(telaio) + ", " + impalcatoDelNodo(m, ImpalcatoTraverso, i.nodo) +
         engine::nomeIncognitaNodo(i);
}

std::string nomeIncognitaImpalcati(int NumImpalcati, int NumNodiComuni, int posizione) {
  const int n = NumImpalcati;
  if (posizione >= 1 && posizione <= 3 * n) {
    // Floors repeat in each third: with n = 4, position 6 is floor 2, movement in Y.
    const int k = (posizione - 1) % n + 1;
    const char* cosa = posizione <= n       ? "spostamento in direzione X"
                       : posizione <= 2 * n ? "spostamento in direzione Y"
                                            : "rotazione";
    return "impalcato " + std::to_string(k) + " (" + cosa + ")";
  }
  const int s = posizione - 3 * n;
  if (s >= 1 && s <= NumNodiComuni) return "nodo comune " + std::to_string(s) + " (spostamento verticale)";
  // Positions past the common nodes count into the grid: with n = 2 and 3 common nodes, position
  // 10 gives s = 4, which is grid DOF 1.
  return "graticcio di fondazione, grado di libertà " + std::to_string(s - NumNodiComuni);
}

}  // namespace spaceframe
