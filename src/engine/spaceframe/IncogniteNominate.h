#pragma once

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"

// A zero pivot says which unknown has no stiffness left; the run names it in
// the job's words, beside the routine's own text (engine::rilanciaNominando),
// so that the user can find the frame, storey and node (or the floor) that
// move freely.
namespace spaceframe {

// Unknown `gdl` of frame `telaio` as its numbering has it (TabellaGdl):
// "telaio 3, impalcato 2, nodo 14 (rotazione)". A node off every storey is
// named by the storey above it ("sotto l'impalcato 2"), one above them all
// by its node alone.
std::string nomeIncognitaTelaio(int telaio, const elements::ModelloTelaio& m,
                                const numeric::IntTable& ImpalcatoTraverso, int gdl);

// Unknown `posizione` of the storey system of n storeys and m shared nodes:
// "impalcato 4 (rotazione)", "nodo comune 7 (spostamento verticale)", or a
// degree of freedom of the foundation grid.
std::string nomeIncognitaImpalcati(int NumImpalcati, int NumNodiComuni, int posizione);

}  // namespace spaceframe
