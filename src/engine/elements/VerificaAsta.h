#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/elements/ModelloTelaio.h"

namespace elements {

// A member-check message: the text before and after the member number, which
// stands in sign-place form (a blank, then the digits).
struct TestoVerificaAsta {
  std::string_view prima;
  std::string_view dopo;

  std::string conNumero(int n) const;
};

inline constexpr TestoVerificaAsta TestoNodoInesistente{
    "Esecuzione interrotta: nodo inesistente per l'asta ", ""};
inline constexpr TestoVerificaAsta TestoAreaTaglio{
    "Esecuzione interrotta: area a taglio dell'asta ", " non ammissibile"};
inline constexpr TestoVerificaAsta TestoCostanteWinkler{
    "Esecuzione interrotta: costante di Winkler dell'asta ", " non ammissibile"};
inline constexpr TestoVerificaAsta TestoTrattiRigidi{
    "Esecuzione interrotta: tratti rigidi dell'asta ", " non ammissibili"};

// Checks member n of a model whose node table, section table and moduli are
// known, so that its stiffness and fixed-end forces can be computed; returns
// the message of the first failure, in this order, or nothing:
// - an end node (two, eight for "Q8") outside 1..NumNodi;
// - with DefTag, kinds "T", "C1", "C2", "P", "TR": A, A/chi or G not above 0;
// - kinds "W", "WR": KWinkler or BWinkler not above 0;
// - kinds "TR", "WR": sl < 0, tl < 0 or sl + tl >= L (distance of the end nodes).
std::optional<std::string> VerificaAsta(const ModelloTelaio& modello, int n, bool DefTag);

}  // namespace elements
