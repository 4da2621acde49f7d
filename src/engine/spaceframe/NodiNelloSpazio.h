#pragma once

#include <compare>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/shell/Impostazioni.h"
#include "engine/spaceframe/DatiGenerali.h"

namespace spaceframe {

// Whether the run finds every node common to two frames from their
// geometry: asked for, and with columns that shorten, the only ones whose
// vertical motion there is anything to share.
inline bool nodiComuniDallaGeometria(const engine::ImpostazioniCalcolo& imp) { return imp.NodiComuni && imp.DefEst; }

// Two nodes of different frames closer than this in plan along each axis and
// in level are one node of the building: the half millimetre below which the
// frames' writer puts a column on its frame's line.
constexpr double kTolleranzaCoincidenza = 0.0005;  // m

// A frame as the search for its nodes in space sees it: its place in the
// frame list and its model as read (nodes, members, restraints, feet).
struct TelaioNelloSpazio {
  int telaio = 0;                   // 1..NumTelai
  double x = 0, y = 0, angolo = 0;  // position (m) and direction (degrees)
  const elements::ModelloTelaio* modello = nullptr;
  // The frame's own x (m) that stands at x, y: 0 for a generic frame, its
  // first column line for a rectangular-mesh one, whose foundation beam's
  // left cantilever starts its axis before it.
  double inizio = 0;
};

// Where a frame's node stands in the building (m): in plan by the frame's
// position and direction, at its level.
struct PuntoNelloSpazio {
  double x = 0, y = 0, z = 0;
};
PuntoNelloSpazio puntoNelloSpazio(const TelaioNelloSpazio& t, int nodo);
// Within the tolerance along each axis: one node of the building.
bool coincidenti(const PuntoNelloSpazio& a, const PuntoNelloSpazio& b);

// What the frames share when every node common to two of them moves
// vertically once.
struct NodiNelloSpazio {
  // The shared nodes: the input's records first, in their order, each grown
  // by the nodes of other frames at its point; then every other point that
  // two frames hold, by level, then frame and node. A point where some frame
  // holds its node fixed vertically or on the foundation grid is left out:
  // sharing it would hold the others up there, or tie them to the grid twice.
  std::vector<NodoComune> nodi;
  // For each frame (telaio - 1) and member (a - 1): how many frames hold that
  // member, from the same point to the same point; 1 when it is its frame's
  // alone, or ends where some frames are held and some free. Those frames
  // carry it side by side along its axis.
  std::vector<std::vector<int>> telaiPerAsta;
};

// The nodes common to the frames `telai` (every frame of the run, in order),
// merged with the input's shared-node records `letti`.
NodiNelloSpazio trovaNodiNelloSpazio(const std::vector<TelaioNelloSpazio>& telai,
                                     const std::vector<NodoComune>& letti);

}  // namespace spaceframe
