/*
 * Numbers the nodes and members of a regular frame and fills the lists a grid form shows: column
 * ends first, then beam ends, then both merged storey by storey into one member list. For P = 2, V
 * = 3: columns 1–4 to 6–9, beams 4–5, 5–6, 7–8, 8–9, nine nodes and ten members.
 */
#include "app/workbench/NumerazioneTelaio.h"

#include <cmath>

#include "app/db/NumberText.h"

namespace workbench {

namespace {

// The whole part of a count; below 1 (or beyond any frame) none.
std::int64_t intero(double x) { return x >= 1 && x < 1e9 ? std::int64_t(std::floor(x)) : 0; }

std::string strInt(std::int64_t n) { return db::strForm(double(n)); }

}  // namespace

NumerazioneTelaio numeraNodiAste(double pTesto, double vTesto) {
  const std::int64_t p = intero(pTesto);
  const std::int64_t v = intero(vTesto);
  NumerazioneTelaio num;
  for (std::int64_t k = 1; k <= p * v; ++k) {
    num.piedi.push_back(std::to_string(k));
    num.teste.push_back(strInt(k + v));
  }
  std::int64_t n = v;
  for (std::int64_t f = 1; f <= p; ++f) {
    for (std::int64_t j = 1; j <= v - 1; ++j) {
      ++n;
      // For P = 2, V = 3, n reaches 6 at f = 2, the last node of level 1, and moves on to 7, so no
      // beam spans two levels.
      if (n == f * v) ++n;  // skip the last node of the level below
      num.inizioTravi.push_back(std::to_string(n));
      num.fineTravi.push_back(std::to_string(n + 1));
    }
  }
  num.numAste = std::int64_t(num.piedi.size() + num.inizioTravi.size());
  for (std::int64_t m = 1; m <= num.numAste; ++m) num.aste.push_back(std::to_string(m));
  std::size_t a = 0, b = 0;
  for (std::int64_t f = 1; f <= p; ++f) {
    for (std::int64_t c = 1; c <= v; ++c, ++a) {
      num.inizio.push_back(num.piedi[a]);
      num.fine.push_back(num.teste[a]);
    }
    for (std::int64_t j = 1; j <= v - 1; ++j, ++b) {
      num.inizio.push_back(num.inizioTravi[b]);
      num.fine.push_back(num.fineTravi[b]);
    }
  }
  num.numNodi = (p + 1) * v;
  num.didascalia = "Nodi n." + strInt(num.numNodi) + "          Aste n." + strInt(num.numAste);
  return num;
}

}  // namespace workbench
