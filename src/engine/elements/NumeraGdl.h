#pragma once

#include <string>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Numbers the degrees of freedom of one plane frame: the floor links first
// (1..NumGdlT), then, for a frame on the foundation grid (ConPiedi true and
// NumNodiGraticcio not 0), the free vertical displacement and rotation of its
// feet (..NumGdlCondensati, stored in TabellaPiedi too), then every other free
// component node by node (..NumGdl); the free vertical displacements of
// NodiVerticali, shared with other frames, are numbered after the feet, in the
// condensed group, in the order given; TabellaGdl (NumNodi x 3, sized by the
// caller) holds 0 for a fixed component. SemiBanda is the half bandwidth,
// diagonal included, of the block above NumGdlCondensati. Nothing is checked:
// node numbers come validated from the readers.
void NumeraGdl(int NumNodi, int NumAste, int NumTraversi, const Tabella<std::string>& TipoAsta,
               const numeric::IntTable& EstremiAsta, const Tabella<std::string>& CodiceVincolo,
               const numeric::IntTable& ListaTraversi, numeric::IntTable& TabellaGdl, int& NumGdlT,
               int& NumGdl, int& SemiBanda, Tabella<Piede>& TabellaPiedi, bool ConPiedi,
               int NumNodiGraticcio, int& NumGdlCondensati, const std::vector<int>& NodiVerticali = {});

// Stores Gdl into the first foot record of Nodo (component 2: GdlAbbassamento,
// 3: GdlRotazione, any other: nothing); false when Nodo is no foot.
bool AssegnaGdlPiede(Tabella<Piede>& TabellaPiedi, int Nodo, int Gdl, int Componente);

}  // namespace elements
