/*
 * Finds the first node of each floor link by walking the zero-closed node lists in ListaTraversi,
 * then uses that node's horizontal DOF in TabellaGdl both to check a plane modal case and to place
 * each link's mass in DOF order. The plane check and masseCalcolo need TabellaGdl already
 * numbered; the space check only compares NumModi with three per storey.
 */
#include "engine/elements/CasoModale.h"

#include <cmath>

namespace elements {

using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

bool numeroModiAmmissibile(double NumModi, int massimo) {
  // NumModi arrives as read, as a double, so 2.5 fails the floor test and 0 fails the lower bound;
  // with massimo 3, only 1, 2 and 3 pass.
  return NumModi >= 1 && NumModi <= massimo && std::floor(NumModi) == NumModi;
}

// The floor-link DOF of link t, 0 when it has none.
int gdlTraverso(const ModelloTelaio& m, const IntTable& primi, int t) {
  return primi(t) == 0 ? 0 : m.TabellaGdl(primi(t), 1);
}

}  // namespace

IntTable primiNodiTraversi(int NumTraversi, const IntTable& ListaTraversi) {
  IntTable primi = IntTable::vector(NumTraversi);
  int p = 1;
  // p walks the whole list: for 4 5 0 7 0, link 1 takes node 4, p stops on the 0 at position 3 and
  // steps to 4, so link 2 takes node 7; a link written as a lone 0 gets first node 0.
  for (int t = 1; t <= NumTraversi; ++t) {
    primi(t) = ListaTraversi(p);
    while (ListaTraversi(p) != 0) ++p;
    ++p;
  }
  return primi;
}

std::optional<std::string> verificaModalePiana(const ModelloTelaio& m, double NumModi) {
  const IntTable primi = primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
  for (int t = 1; t <= m.NumTraversi; ++t)
    if (gdlTraverso(m, primi, t) == 0) return kModaleTraversoSenzaGdl;
  if (!numeroModiAmmissibile(NumModi, m.NumGdlT)) return kNumeroModiNonAmmissibile;
  return std::nullopt;
}

std::optional<std::string> verificaModaleSpaziale(int NumImpalcati, double NumModi) {
  if (!numeroModiAmmissibile(NumModi, 3 * NumImpalcati)) return kNumeroModiNonAmmissibile;
  return std::nullopt;
}

EngineMatrix masseCalcolo(const ModelloTelaio& m, const EngineMatrix& MasseTraversi, bool SistInt) {
  EngineMatrix masse = EngineMatrix::vector(m.NumGdlT);
  const IntTable primi = primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
  for (int t = 1; t <= m.NumTraversi; ++t) {
    const int d = gdlTraverso(m, primi, t);
    // With SistInt true the mass is kept as read; otherwise it is divided by 10. Links with d = 0
    // leave their slot at the vector's initial value.
    if (d != 0) masse(d) = SistInt ? MasseTraversi(t) : MasseTraversi(t) / 10;
  }
  return masse;
}

}  // namespace elements
