#pragma once

#include <optional>
#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"

namespace elements {

// Preparation and checks of a modal case. The plane problem has one unknown
// per floor-link DOF (order NumGdlT), the space problem three per storey. A
// driver runs the checks where its reader has the case's data, before
// anything of the modal case is printed, and stops the run with the message
// returned (an ordinary input stop); the analyses assume the checks passed.

inline constexpr const char* kModaleTraversoSenzaGdl =
    "Esecuzione interrotta: analisi modale impossibile: traverso senza grado di libertà";
inline constexpr const char* kNumeroModiNonAmmissibile = "Esecuzione interrotta: numero di modi non ammissibile";

// The first node of each floor link, 1..NumTraversi (0 for a link without
// nodes): the node that carries a link's modal force in the plane drivers.
numeric::IntTable primiNodiTraversi(int NumTraversi, const numeric::IntTable& ListaTraversi);

// Plane frame, after NumeraGdl: a floor link without a DOF of its own (a node
// fixed horizontally, or no node at all) gives kModaleTraversoSenzaGdl; then
// NumModi (as read) not a whole number, below 1 or above NumGdlT gives
// kNumeroModiNonAmmissibile. Once this passes, link t holds DOF t.
std::optional<std::string> verificaModalePiana(const ModelloTelaio& m, double NumModi);

// Space frame: NumModi (as read) not a whole number, below 1 or above
// 3 NumImpalcati gives kNumeroModiNonAmmissibile.
std::optional<std::string> verificaModaleSpaziale(int NumImpalcati, double NumModi);

// The masses of the plane analysis in DOF order (vector 1..NumGdlT):
// MasseCalcolo(d) = MasseTraversi(t) with d = TabellaGdl(first node of link
// t, 1), divided by 10 in technical units (masses read in t then give w2 in
// 1/s2 with forces in t). MasseTraversi: one mass per link as read. Links
// without a DOF are passed over (verificaModalePiana refuses them).
numeric::EngineMatrix masseCalcolo(const ModelloTelaio& m, const numeric::EngineMatrix& MasseTraversi,
                                   bool SistInt);

}  // namespace elements
