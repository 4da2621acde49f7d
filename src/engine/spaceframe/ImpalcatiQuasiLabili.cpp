/*
 * Measures how near the storey system is to a mechanism. pivotRelativoMinimo reverses the unknowns
 * so that TriangK2's elimination gives the pivots in the system's own order, then compares each
 * pivot with its diagonal; avvisoImpalcatiQuasiLabili turns the smallest ratio into the report's
 * notice.
 */
#include "engine/spaceframe/ImpalcatiQuasiLabili.h"

#include <cmath>
#include <vector>

#include "engine/numeric/NumericError.h"
#include "engine/numeric/SolSist.h"
#include "engine/spaceframe/IncogniteNominate.h"

namespace spaceframe {

PivotRelativo pivotRelativoMinimo(const numeric::EngineMatrix& K) {
  // TriangK2 eliminates from the last unknown to the first, without
  // exchanging rows: on the unknowns in reverse its pivots are those of the
  // order above.
  const int N = K.rows();
  // Maps a reversed index back to the original one: with N = 6, index 1 is unknown 6.
  const auto originale = [N](int k) { return N + 1 - k; };
  numeric::EngineMatrix A = numeric::EngineMatrix::matrix(N, N);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) A(i, j) = K(originale(i), originale(j));
  // With empty KTA and KAA, only A is factored.
  numeric::EngineMatrix KTA = numeric::EngineMatrix::matrix(N, 0);
  numeric::EngineMatrix KAA = numeric::EngineMatrix::matrix(0, 0);
  std::vector<double> diagonale;
  try {
    numeric::TriangK2(A, KTA, KAA, 0, 2, diagonale);
  } catch (const numeric::NumericError& e) {
    // An error naming an unknown is a zero pivot there, so it is reported with ratio 0; an error
    // naming none is passed on.
    if (e.incognita() == 0) throw;
    return {0, originale(e.incognita())};
  }
  PivotRelativo minimo;
  for (int k = 1; k <= N; ++k) {
    const double d = K(originale(k), originale(k));
    // A zero diagonal gives no ratio, so that unknown is skipped.
    if (d == 0) continue;
    const double r = std::fabs(A(k, k)) / std::fabs(d);
    if (r < minimo.rapporto) minimo = {r, originale(k)};
  }
  return minimo;
}

std::string avvisoImpalcatiQuasiLabili(const numeric::EngineMatrix& K, int NumImpalcati, int NumNodiComuni) {
  const PivotRelativo p = pivotRelativoMinimo(K);
  // No notice when no unknown is named or when the ratio is at or above the threshold.
  if (p.incognita == 0 || p.rapporto >= kSogliaQuasiLabile) return "";
  return "Avviso: il sistema degli impalcati è quasi labile: " +
         nomeIncognitaImpalcati(NumImpalcati, NumNodiComuni, p.incognita) +
         "; il calcolo può darne spostamenti fuori scala";
}

}  // namespace spaceframe
