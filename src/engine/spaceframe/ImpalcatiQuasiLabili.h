#pragma once

#include <string>

#include "engine/numeric/EngineMatrix.h"

// Floors nearly free to move: the storey system factored, but with a pivot
// so small beside its own stiffness that the floors' motions come out of
// scale (a building whose frames hold its floors near one point turns by
// tenths of a radian). The run goes on, as the system has a solution; the
// report says which floor and motion before the load cases.
namespace spaceframe {

// The smallest pivot of the condensed storey stiffness K (3n x 3n, full
// symmetric) over the unknown's own diagonal, and the unknown it belongs to.
// The pivots are those of a symmetric elimination in the system's order (the
// floors' X motions, their Y motions, then their rotations, each from storey
// 1 up): each is the unknown's stiffness with those before it left free and
// those after it held, over its stiffness with every other held. A pivot of
// 0 or a rounding residue of its diagonal gives 0.
struct PivotRelativo {
  double rapporto = 1;
  int incognita = 0;
};
PivotRelativo pivotRelativoMinimo(const numeric::EngineMatrix& K);

// Below it a floor is nearly free to move. Measured on the reports of the
// frames' sweep (seeds 1 to 610, either setting, 1 to 4 storeys and three
// more: 2,436 runs), the examples and the hand jobs: the examples' least
// ratio is 0.106; of the sweep's buildings of 1 to 4 storeys, 3.9E-3; of the
// taller ones the pre-check names nothing, 2.5E-3; of those it names as
// nearly free to turn or to sway, from 2.6E-4 up (turning by 0.05 to 0.07
// rad under the floor forces); the six storeys whose edge columns 2, 4 and
// 6 were deleted, turning by 0.15 rad, 3.8E-4 to 3.9E-4 under either
// setting, with and without /NC. The ratio runs on continuously from sound
// buildings to near mechanisms, so the bound stands midway (a factor 2.5 on
// either side) between that job and the least ratio of a building the
// pre-check does not name; it refuses nothing, a solution exists, and only
// a ratio under 1E-10 is none (the solvers' own test).
inline constexpr double kSogliaQuasiLabile = 1E-3;

// The report's notice of K's smallest pivot below kSogliaQuasiLabile,
// naming its floor and motion: "Avviso: il sistema degli impalcati è quasi
// labile: impalcato 6 (rotazione); il calcolo può darne spostamenti fuori
// scala"; "" otherwise.
std::string avvisoImpalcatiQuasiLabili(const numeric::EngineMatrix& K, int NumImpalcati, int NumNodiComuni);

}  // namespace spaceframe
