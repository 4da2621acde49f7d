/*
 * Turns a rectangular mesh of column lines and storeys into a plane-frame model and maps loads and
 * results between the two. GeneraTelaioRet numbers the nodes, foot level first and then level by
 * level. It generates members in a fixed order: foundation segments, beams by level, then columns
 * by level, skipping any whose section presente reduces to 0. It then sets restraint codes and
 * builds the floor links. TrasformaCarichiRet and RisultatiTelaioRet walk the mesh in that same
 * order with the same presente test, so a running counter gives each mesh member its model index;
 * any change to the order must be made in all three places. nomeIncognitaRet inverts the node
 * numbering to name an unknown.
 */
#include "engine/planeframe/GenerazioneTelaioRet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/elements/CasoModale.h"
#include "engine/elements/VerificaAsta.h"
#include "engine/numeric/Matrix.h"
#include "engine/planeframe/IncogniteTelaio.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/EsecuzioneInterrotta.h"

namespace engine {

using elements::ModelloTelaio;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// One generated member before it is copied into the model. B, K and the rigid lengths stay 0
// unless set.
struct AstaGenerata {
  const char* tipo;
  int nodo1;
  int nodo2;
  int sezione;
  double B = 0;
  double K = 0;
  double tratto1 = 0;
  double tratto2 = 0;
};

// Returns the section to use, or 0 to leave the member out. Every walk over the mesh calls it, so
// member counts agree between generation, loads and results.
int presente(int sezione, const ModelloTelaio& m) { return SezioneNulla(sezione, m.AreaSezione, m.InerziaSezione); }

// The node below column line j's node at level s: its foot for s = 1.
int nodoSotto(int n, int j, int s) { return s == 1 ? j + 1 : NodoRet(n, j, s - 1); }

// The members in model order; the foundation segments come first and their
// count is returned in `fondazione`.
std::vector<AstaGenerata> asteGenerate(const TelaioRet& t, const ModelloTelaio& m, int& fondazione) {
  const int n = t.NumPilastri;
  const char* tipoTelaio = t.ConTrattiRigidi != 0 ? "TR" : "T";
  std::vector<AstaGenerata> aste;
  // Foundation segment k joins node k+1 to node k+2, so segments 0..n run from the left end (node
  // 1) to the right end (node n+2). They take rigid ends only for code 2, while beams and columns
  // take them for any code other than 0.
  if (t.TraveFondazione == 1) {
    for (int k = 0; k <= n; ++k) {
      const int sezione = presente(t.SezioniFondazione(k), m);
      if (sezione == 0) continue;
      AstaGenerata a{t.ConTrattiRigidi == 2 ? "WR" : "W", k + 1, k + 2, sezione};
      a.B = t.BFondazione(k);
      a.K = t.KFondazione(k);
      if (t.ConTrattiRigidi == 2) {
        a.tratto1 = t.TrattiRigidiFondazione(k, 1);
        a.tratto2 = t.TrattiRigidiFondazione(k, 2);
      }
      aste.push_back(a);
    }
  }
  fondazione = static_cast<int>(aste.size());
  for (int s = 1; s <= t.NumPiani; ++s) {
    for (int j = 1; j <= n - 1; ++j) {
      const int sezione = presente(t.SezioniTravi(j, s), m);
      if (sezione == 0) continue;
      AstaGenerata a{tipoTelaio, NodoRet(n, j, s), NodoRet(n, j, s) + 1, sezione};
      if (t.ConTrattiRigidi != 0) {
        a.tratto1 = t.TrattiRigidiTravi(j, s, 1);
        a.tratto2 = t.TrattiRigidiTravi(j, s, 2);
      }
      aste.push_back(a);
    }
  }
  for (int s = 1; s <= t.NumPiani; ++s) {
    for (int j = 1; j <= n; ++j) {
      const int sezione = presente(t.SezioniPilastri(j, s), m);
      if (sezione == 0) continue;
      // A column runs from the node below to its own node, so end 1 is its lower end.
      AstaGenerata a{tipoTelaio, nodoSotto(n, j, s), NodoRet(n, j, s), sezione};
      if (t.ConTrattiRigidi != 0) {
        a.tratto1 = t.TrattiRigidiPilastri(j, s, 1);
        a.tratto2 = t.TrattiRigidiPilastri(j, s, 2);
      }
      aste.push_back(a);
    }
  }
  return aste;
}

void generaNodi(const TelaioRet& t, ModelloTelaio& m) {
  const int n = t.NumPilastri;
  // Node 1, the foundation's left end, is at x = 0. Luci(k-1) is the span to the next foot-level
  // node, with Luci(0) reaching column 1 and Luci(n) reaching the right end. The right end takes
  // column n's foot elevation through min(k, n).
  m.CoordX(1) = 0;
  m.CoordY(1) = t.AltezzePilastri(1, 0);
  for (int k = 1; k <= n + 1; ++k) {
    m.CoordX(k + 1) = m.CoordX(k) + t.Luci(k - 1);
    m.CoordY(k + 1) = t.AltezzePilastri(std::min(k, n), 0);
  }
  // Each upper node stands over the node below it, raised by that column line's height for the
  // storey.
  for (int s = 1; s <= t.NumPiani; ++s) {
    for (int j = 1; j <= n; ++j) {
      const int nodo = NodoRet(n, j, s);
      const int sotto = nodoSotto(n, j, s);
      m.CoordX(nodo) = m.CoordX(sotto);
      m.CoordY(nodo) = m.CoordY(sotto) + t.AltezzePilastri(j, s);
    }
  }
}

void generaVincoli(const TelaioRet& t, bool DefEst, int fondazione, ModelloTelaio& m) {
  // Order matters, because each later loop overwrites earlier codes. Member ends are set first,
  // and here the foundation segments are excluded.
  for (int a = fondazione + 1; a <= m.NumAste; ++a)
    for (int e = 1; e <= 2; ++e) m.CodiceVincolo(m.EstremiAsta(a, e)) = DefEst ? "000" : "010";
  // Foundation ends are coded "100", overriding the code just given to column feet that sit on the
  // foundation.
  if (t.TraveFondazione == 1)
    for (int a = 1; a <= fondazione; ++a)
      for (int e = 1; e <= 2; ++e) m.CodiceVincolo(m.EstremiAsta(a, e)) = "100";
  // Nodes that no member end reached get "111".
  for (int nodo = 1; nodo <= m.NumNodi; ++nodo)
    if (m.CodiceVincolo(nodo).empty()) m.CodiceVincolo(nodo) = "111";
  // Without a foundation beam, the whole foot level, nodes 1 to n+2, is set to "111" last.
  if (t.TraveFondazione != 1)
    for (int nodo = 1; nodo <= t.NumPilastri + 2; ++nodo) m.CodiceVincolo(nodo) = "111";
}

// One link per run of adjacent beams of a level, scanned from the right.
void generaTraversi(const TelaioRet& t, ModelloTelaio& m, IntTable& PianiTraversi) {
  const int n = t.NumPilastri;
  std::vector<int> lista;
  std::vector<int> piani;
  int ultimo = 0;  // left node of the beam last taken
  for (int s = 1; s <= t.NumPiani; ++s) {
    // Beams are scanned right to left. A beam whose right node equals the last taken beam's left
    // node continues the current link; otherwise a new link starts on this level. Nodes coded
    // "111" are left out of the lists.
    for (int j = n - 1; j >= 1; --j) {
      if (t.SezioniTravi(j, s) == 0) continue;
      const int sinistro = NodoRet(n, j, s);
      const int destro = sinistro + 1;
      if (ultimo != destro) {
        // Links in ListaTraversi are separated by 0, and the list ends with 0. For example, n = 4
        // with beams only in spans 3 and 1 of level 1 gives [c4, c3, 0, c2, c1, 0] (c being
        // level-1 nodes), with two links, both on level 1.
        if (!piani.empty()) lista.push_back(0);
        piani.push_back(s);
        if (m.CodiceVincolo(destro) != "111") lista.push_back(destro);
      }
      if (m.CodiceVincolo(sinistro) != "111") lista.push_back(sinistro);
      ultimo = sinistro;
    }
  }
  lista.push_back(0);
  m.dimensionaTraversi(static_cast<int>(piani.size()));
  for (std::size_t q = 0; q < lista.size(); ++q) m.ListaTraversi(static_cast<int>(q) + 1) = lista[q];
  PianiTraversi = IntTable::vector(m.NumTraversi);
  // PianiTraversi(k) is the level of link k, in creation order, so levels never decrease.
  for (int k = 1; k <= m.NumTraversi; ++k) PianiTraversi(k) = piani[static_cast<std::size_t>(k) - 1];
}

}  // namespace

void GeneraTelaioRet(const TelaioRet& t, bool DefEst, const ModuliElastici& moduli, ModelloTelaio& m,
                     IntTable& PianiTraversi) {
  m.dimensionaTraversi(0);
  m.dimensionaNodi(0);
  m.dimensionaAste(0);
  // Allocates (NumPiani + 1)·n + 2 nodes: n + 2 at the foot level and n per storey. With n = 3 and
  // two storeys that is 11.
  m.dimensionaNodi((t.NumPiani + 1) * t.NumPilastri + 2);
  m.ConMolle = 0;
  generaNodi(t, m);

  int fondazione = 0;
  const std::vector<AstaGenerata> aste = asteGenerate(t, m, fondazione);
  m.dimensionaAste(static_cast<int>(aste.size()));
  for (int a = 1; a <= m.NumAste; ++a) {
    const AstaGenerata& g = aste[static_cast<std::size_t>(a) - 1];
    m.TipoAsta(a) = g.tipo;
    m.EstremiAsta(a, 1) = g.nodo1;
    m.EstremiAsta(a, 2) = g.nodo2;
    m.SezioneAsta(a) = g.sezione;
    m.BWinkler(a) = g.B;
    m.KWinkler(a) = g.K;
    m.TrattiRigidi(a, 1) = g.tratto1;
    m.TrattiRigidi(a, 2) = g.tratto2;
    m.ModuloE(a) = moduli.EInterno;
    m.ModuloG(a) = moduli.GInterno;
  }
  // ConWinkler is 1 exactly when at least one foundation segment survived presente.
  m.ConWinkler = fondazione > 0 ? 1 : 0;
  m.ConTrattiRigidi = t.ConTrattiRigidi;

  // Restraints need the member ends, and the links need the restraints to drop "111" nodes, so
  // these calls follow the members and run in this order.
  generaVincoli(t, DefEst, fondazione, m);
  generaTraversi(t, m, PianiTraversi);
}

void VerificaAsteRet(const ModelloTelaio& m, bool DefTag) {
  // The first member that fails its check stops the run.
  for (int a = 1; a <= m.NumAste; ++a)
    if (const auto messaggio = elements::VerificaAsta(m, a, DefTag)) interrompiEsecuzione(*messaggio);
}

bool UnTraversoPerPiano(const IntTable& PianiTraversi, int NumTraversi, int NumPiani) {
  // Links are created by ascending level, so equal counts with link k on level k means one link
  // per storey.
  if (NumTraversi != NumPiani) return false;
  for (int k = 1; k <= NumTraversi; ++k)
    if (PianiTraversi(k) != k) return false;
  return true;
}

void TrasformaCarichiRet(const TelaioRet& t, const CarichiRet& c, ModelloTelaio& m) {
  const int n = t.NumPilastri;
  // Both tables are cleared first, so loads from an earlier case never remain.
  numeric::AzzeraMat(m.CarichiNodali);
  numeric::AzzeraMat(m.CarichiAste);
  if (c.ConCarichiVerticali == 1) {
    // a counts members in generation order. Columns come last and take no distributed load, so
    // counting stops after the beams.
    int a = 0;
    if (t.TraveFondazione == 1)
      for (int k = 0; k <= n; ++k)
        if (presente(t.SezioniFondazione(k), m) != 0) m.CarichiAste(++a, 2) = c.CarichiFondazione(k);
    for (int s = 1; s <= t.NumPiani; ++s)
      for (int j = 1; j <= n - 1; ++j)
        if (presente(t.SezioniTravi(j, s), m) != 0) m.CarichiAste(++a, 2) = c.CarichiTravi(j, s);
  }
  // Foundation arrays are indexed 0..n+1 for nodes 1..n+2, and nodes coded "111" take no load.
  // Component 3 carries moments and component 2 vertical forces.
  const auto nodali = [&](int componente, const EngineMatrix& fondazione, const EngineMatrix& nodi) {
    if (t.TraveFondazione == 1)
      for (int k = 0; k <= n + 1; ++k)
        if (m.CodiceVincolo(k + 1) != "111") m.CarichiNodali(k + 1, componente) = fondazione(k);
    for (int s = 1; s <= t.NumPiani; ++s)
      for (int j = 1; j <= n; ++j)
        if (m.CodiceVincolo(NodoRet(n, j, s)) != "111") m.CarichiNodali(NodoRet(n, j, s), componente) = nodi(j, s);
  };
  if (c.ConMomentiNodali == 1) nodali(3, c.MomentiFondazione, c.MomentiNodi);
  if (c.ConForzeVerticali == 1) nodali(2, c.ForzeVerticaliFondazione, c.ForzeVerticaliNodi);
  if (c.ConForzeOrizzontali == 1) {
    // Each horizontal force goes to component 1 of its link's first node; a link whose first node
    // is 0 gets none.
    const IntTable primi = elements::primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
    for (int k = 1; k <= m.NumTraversi; ++k)
      if (primi(k) != 0) m.CarichiNodali(primi(k), 1) = c.ForzeOrizzontali(k);
  }
}

void RisultatiTelaioRet(const TelaioRet& t, bool DefEst, const ModelloTelaio& m, RisultatiRet& r) {
  const int n = t.NumPilastri;
  const int p = t.NumPiani;
  const IntTable primi = elements::primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
  for (int k = 1; k <= m.NumTraversi; ++k) {
    // A link's displacement is the solution at component 1 of its first node. No node, or a degree
    // of freedom numbered 0, gives 0.
    const int d = primi(k) == 0 ? 0 : m.TabellaGdl(primi(k), 1);
    r.SpostamentiAssoluti(k) = d == 0 ? 0 : m.VettoreSoluzione(d);
  }
  int a = 0;
  if (t.TraveFondazione == 1) {
    for (int k = 0; k <= n; ++k) {
      if (presente(t.SezioniFondazione(k), m) == 0) continue;
      ++a;
      r.M1Fondazione(k) = m.M1(a);
      r.M2Fondazione(k) = m.M2(a);
      r.V1Fondazione(k) = m.V1(a);
      r.V2Fondazione(k) = m.V2(a);
    }
  }
  for (int s = 1; s <= p; ++s) {
    for (int j = 1; j <= n - 1; ++j) {
      if (presente(t.SezioniTravi(j, s), m) == 0) continue;
      ++a;
      r.M1Travi(j, s) = m.M1(a);
      r.M2Travi(j, s) = m.M2(a);
      r.V1Travi(j, s) = m.V1(a);
      r.V2Travi(j, s) = m.V2(a);
    }
  }
  for (int s = 1; s <= p; ++s) {
    for (int j = 1; j <= n; ++j) {
      if (presente(t.SezioniPilastri(j, s), m) == 0) {
        // Without axial deformation an absent column is zeroed, so the downward sum passes through
        // it; with axial deformation its previous value is kept.
        if (!DefEst) r.NPilastri(j, s) = 0;
        continue;
      }
      ++a;
      r.M1Pilastri(j, s) = m.M1(a);
      r.M2Pilastri(j, s) = m.M2(a);
      r.V1Pilastri(j, s) = m.V1(a);
      // Without axial deformation, a column's axial force starts as the vertical unbalance at its
      // top node.
      r.NPilastri(j, s) = DefEst ? m.N1(a) : m.SquilibrioNodi(NodoRet(n, j, s), 2);
    }
  }
  // The forces are then summed from the top down: storey values 5, 4 and 3 for s = 1..3 become 12,
  // 7 and 3.
  if (!DefEst)
    for (int j = 1; j <= n; ++j)
      for (int s = p - 1; s >= 1; --s) r.NPilastri(j, s) += r.NPilastri(j, s + 1);
}

std::string nomeIncognitaRet(const TelaioRet& t, const elements::ModelloTelaio& m, const IntTable& PianiTraversi,
                             int gdl) {
  const IncognitaDelNodo i = incognitaDelNodo(m, gdl);
  // Node 0 marks a link unknown. Those numbered up to NumGdlT are named by their link's storey,
  // and any other gets an empty name.
  if (i.nodo == 0) {
    if (gdl >= 1 && gdl <= m.NumGdlT && gdl <= PianiTraversi.size()) return "piano " + formaPiana(PianiTraversi(gdl));
    return "";
  }
  // Nodes 1 to n + 2 stand at the foot level: the foundation beam's left
  // end, the column lines' feet, its right end; then level by level.
  const int n = t.NumPilastri;
  std::string dove;
  if (i.nodo == 1) {
    dove = "trave di fondazione, estremo sinistro";
  } else if (i.nodo == n + 2) {
    dove = "trave di fondazione, estremo destro";
  } else if (i.nodo <= n + 1) {
    dove = "pilastro " + formaGenerale(t.NumerazioneRitti(i.nodo - 1)) + ", al piede";
  } else {
    // Inverts node = s·n + j + 2. With n = 3, node 9 gives s = 2 and j = 1.
    const int s = (i.nodo - 3) / n;
    const int j = i.nodo - 2 - s * n;
    dove = "pilastro " + formaGenerale(t.NumerazioneRitti(j)) + ", piano " + formaPiana(s);
  }
  return dove + " (" + nomeComponente(i.componente) + ")";
}

}  // namespace engine
