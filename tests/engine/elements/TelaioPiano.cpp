/*
 * Builds plane frame models for tests one node, section, member and floor link at a time. Each
 * addition takes the next 1-based number and sets the model flags that assembly depends on.
 * assemblaTelaio numbers the degrees of freedom and assembles the banded stiffness blocks;
 * rigidezzaDensa and spostamento depend on the TabellaGdl it fills. verificaEquilibrio checks that
 * the reactions of a solved model, read from SquilibrioNodi, balance the applied loads.
 */
#include "TelaioPiano.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/elements/Assemblaggio.h"
#include "engine/elements/Asta.h"
#include "engine/elements/NumeraGdl.h"

namespace telaiotest {

using numeric::IntTable;

int aggiungiNodo(ModelloTelaio& m, double x, double y, const std::string& codice) {
  const int n = m.NumNodi + 1;
  m.dimensionaNodi(n);
  m.CoordX(n) = x;
  m.CoordY(n) = y;
  m.CodiceVincolo(n) = codice;
  // Any 'C' in the restraint code sets ConMolle, so that assemblaTelaio adds the spring constants.
  if (codice.find('C') != std::string::npos) m.ConMolle = 1;
  return n;
}

int aggiungiSezione(ModelloTelaio& m, double A, double AChi, double I) {
  const int s = m.NumTipiSezione + 1;
  m.dimensionaSezioni(s);
  m.AreaSezione(s) = A;
  m.AChiSezione(s) = AChi;
  m.InerziaSezione(s) = I;
  m.FormaSezione(s) = "R";
  return s;
}

// `tipo` must not be empty, since its first and last characters are read. A leading 'W' turns on
// the Winkler terms and a trailing 'R' the rigid end parts.
int aggiungiAsta(ModelloTelaio& m, const std::string& tipo, int n1, int n2, int sezione) {
  const int a = m.NumAste + 1;
  m.dimensionaAste(a);
  m.TipoAsta(a) = tipo;
  m.EstremiAsta(a, 1) = n1;
  m.EstremiAsta(a, 2) = n2;
  m.SezioneAsta(a) = sezione;
  m.ModuloE(a) = E;
  m.ModuloG(a) = G;
  if (tipo.front() == 'W') m.ConWinkler = 1;
  if (tipo.back() == 'R') m.ConTrattiRigidi = 1;
  return a;
}

// ListaTraversi holds the nodes of each floor link, each list ended by a 0. The loop steps past
// the NumTraversi lists already there. For example, with {3,4,0,7,8,0} and two links, `p` ends on
// the slot after the second 0.
void aggiungiTraverso(ModelloTelaio& m, std::initializer_list<int> nodi) {
  int p = 1;
  for (int t = 1; t <= m.NumTraversi; ++t) {
    while (m.ListaTraversi(p) != 0) ++p;
    ++p;
  }
  m.dimensionaTraversi(m.NumTraversi + 1);
  for (int nodo : nodi) m.ListaTraversi(p++) = nodo;
  m.ListaTraversi(p) = 0;
}

// Members of kind Q8 add no stiffness here. KTT is nt×nt, KTA is nt×na, and KAA holds the na
// remaining rows in banded form, one column per band position.
BlocchiTelaio assemblaTelaio(ModelloTelaio& m, bool DefTag) {
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, false, 0,
                      m.NumGdlCondensati);
  BlocchiTelaio b;
  const int nt = m.NumGdlT;
  const int na = m.NumGdl - nt;
  b.KTT = EngineMatrix::matrix(nt, nt);
  b.KTA = EngineMatrix::matrix(nt, na);
  b.KAA = EngineMatrix::matrix(na, m.SemiBanda);

  for (int a = 1; a <= m.NumAste; ++a) {
    if (m.TipoAsta(a) == "Q8") continue;
    const int n1 = m.EstremiAsta(a, 1);
    const int n2 = m.EstremiAsta(a, 2);
    const int s = m.SezioneAsta(a);
    EngineMatrix T = EngineMatrix::matrix(6, 6);
    EngineMatrix K = EngineMatrix::matrix(6, 6);
    double L = 0, seno = 0, coseno = 0;
    // KWinkler is scaled by 1000 before it reaches RigidezzaAsta. A member kind that yields no
    // stiffness stops the test with an exception.
    if (!elements::RigidezzaAsta(m.TipoAsta(a), DefTag, m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2),
                                 m.AreaSezione(s), m.AChiSezione(s), m.InerziaSezione(s), 1000.0 * m.KWinkler(a),
                                 m.BWinkler(a), m.TrattiRigidi(a, 1), m.TrattiRigidi(a, 2), m.ModuloE(a),
                                 m.ModuloG(a), L, seno, coseno, T, K))
      throw std::logic_error("member kind without stiffness");
    IntTable nodi = IntTable::vector(2);
    nodi(1) = n1;
    nodi(2) = n2;
    elements::AssemblaElemento(2, nodi, m.TabellaGdl, K, nt, m.SemiBanda, b.KTT, b.KTA, b.KAA);
  }
  if (m.ConMolle != 0)
    elements::AssemblaMolle(m.NumNodi, m.TabellaGdl, m.CostantiMolle, nt, m.SemiBanda, b.KTT, b.KTA, b.KAA);
  return b;
}

// Scatters the same element matrices into a full NumGdl×NumGdl matrix. A 0 in TabellaGdl marks a
// component with no degree of freedom, and such terms are dropped. Spring constants are added on
// the diagonal of every numbered component, whatever the value of ConMolle.
EngineMatrix rigidezzaDensa(const ModelloTelaio& m, bool DefTag) {
  EngineMatrix D = EngineMatrix::matrix(m.NumGdl, m.NumGdl);
  for (int a = 1; a <= m.NumAste; ++a) {
    if (m.TipoAsta(a) == "Q8") continue;
    const int n1 = m.EstremiAsta(a, 1);
    const int n2 = m.EstremiAsta(a, 2);
    const int s = m.SezioneAsta(a);
    EngineMatrix T = EngineMatrix::matrix(6, 6);
    EngineMatrix K = EngineMatrix::matrix(6, 6);
    double L = 0, seno = 0, coseno = 0;
    elements::RigidezzaAsta(m.TipoAsta(a), DefTag, m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2),
                            m.AreaSezione(s), m.AChiSezione(s), m.InerziaSezione(s), 1000.0 * m.KWinkler(a),
                            m.BWinkler(a), m.TrattiRigidi(a, 1), m.TrattiRigidi(a, 2), m.ModuloE(a), m.ModuloG(a),
                            L, seno, coseno, T, K);
    // 1-based: g[1..3] are the components of the first node and g[4..6] those of the second; g[0]
    // is unused.
    int g[7] = {};
    for (int c = 1; c <= 3; ++c) {
      g[c] = m.TabellaGdl(n1, c);
      g[c + 3] = m.TabellaGdl(n2, c);
    }
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        if (g[i] != 0 && g[j] != 0) D(g[i], g[j]) += K(i, j);
  }
  for (int nodo = 1; nodo <= m.NumNodi; ++nodo)
    for (int c = 1; c <= 3; ++c)
      if (m.TabellaGdl(nodo, c) != 0) D(m.TabellaGdl(nodo, c), m.TabellaGdl(nodo, c)) += m.CostantiMolle(nodo, c);
  return D;
}

// A component with no degree of freedom reads as 0.
double spostamento(const ModelloTelaio& m, int nodo, int componente) {
  const int g = m.TabellaGdl(nodo, componente);
  return g == 0 ? 0.0 : m.VettoreSoluzione(g);
}

void verificaEquilibrio(const ModelloTelaio& m) {
  // Applied loads: nodal loads and the resultants of the member loads at
  // mid-length.
  double carico[3] = {0, 0, 0};
  // The sum of the absolute applied force components sets the tolerance. For example, 10 gives
  // 1e-8.
  double scala = 0;
  // The largest coordinate magnitude, at least 1, widens the tolerance of moment terms taken about
  // the origin.
  double estensione = 1;
  for (int n = 1; n <= m.NumNodi; ++n) {
    const double x = m.CoordX(n), y = m.CoordY(n);
    const double fx = m.CarichiNodali(n, 1), fy = m.CarichiNodali(n, 2), mz = m.CarichiNodali(n, 3);
    carico[0] += fx;
    carico[1] += fy;
    carico[2] += x * fy - y * fx + mz;
    scala += std::abs(fx) + std::abs(fy);
    estensione = std::max({estensione, std::abs(x), std::abs(y)});
  }
  for (int a = 1; a <= m.NumAste; ++a) {
    if (m.TipoAsta(a) == "Q8") continue;
    const int n1 = m.EstremiAsta(a, 1), n2 = m.EstremiAsta(a, 2);
    const double L = elements::LunghezzaAsta(m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2));
    // Member loads per unit length, multiplied by L and applied at the midpoint.
    const double fx = m.CarichiAste(a, 1) * L, fy = m.CarichiAste(a, 2) * L;
    const double xm = (m.CoordX(n1) + m.CoordX(n2)) / 2, ym = (m.CoordY(n1) + m.CoordY(n2)) / 2;
    carico[0] += fx;
    carico[1] += fy;
    carico[2] += xm * fy - ym * fx;
    scala += std::abs(fx) + std::abs(fy);
  }
  // With no load at all there is nothing to compare against, and the test stops here.
  ASSERT_GT(scala, 0.0);
  const double tolleranza = 1e-9 * scala;

  // Which node components lie on a floor link.
  std::vector<int> traversoDi(static_cast<std::size_t>(m.NumNodi) + 1, 0);
  // `p` walks the list while `t` counts the terminating zeros, so each node is mapped to its link.
  // A node listed in two links keeps the later one.
  for (int p = 1, t = 1; t <= m.NumTraversi; ++p) {
    if (m.ListaTraversi(p) == 0)
      ++t;
    else
      traversoDi[static_cast<std::size_t>(m.ListaTraversi(p))] = t;
  }
  std::vector<double> sommaTraverso(static_cast<std::size_t>(m.NumTraversi) + 1, 0.0);

  double appoggi[3] = {0, 0, 0};
  for (int n = 1; n <= m.NumNodi; ++n) {
    const std::string& codice = m.CodiceVincolo(n);
    for (int c = 1; c <= 3; ++c) {
      const double s = m.SquilibrioNodi(n, c);
      const bool molla = codice[static_cast<std::size_t>(c) - 1] == 'C';
      // The residual of a restrained or spring component is a reaction and joins the global force
      // and moment sums.
      if (m.TabellaGdl(n, c) == 0 || molla) {
        const double f[3] = {c == 1 ? s : 0, c == 2 ? s : 0, c == 3 ? s : 0};
        appoggi[0] += f[0];
        appoggi[1] += f[1];
        appoggi[2] += m.CoordX(n) * f[1] - m.CoordY(n) * f[0] + f[2];
      } else if (c == 1 && traversoDi[static_cast<std::size_t>(n)] != 0) {
        sommaTraverso[static_cast<std::size_t>(traversoDi[static_cast<std::size_t>(n)])] += s;
      } else {
        // Any other free component must be in equilibrium on its own; the rotation uses the
        // tolerance scaled by the extent.
        EXPECT_NEAR(s, 0.0, tolleranza * (c == 3 ? estensione : 1)) << "node " << n << " component " << c;
      }
    }
  }
  for (int t = 1; t <= m.NumTraversi; ++t)
    EXPECT_NEAR(sommaTraverso[static_cast<std::size_t>(t)], 0.0, tolleranza) << "floor link " << t;
  EXPECT_NEAR(appoggi[0], carico[0], tolleranza);
  EXPECT_NEAR(appoggi[1], carico[1], tolleranza);
  EXPECT_NEAR(appoggi[2], carico[2], tolleranza * estensione);
}

}  // namespace telaiotest
