#pragma once

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/NumericError.h"

// A zero pivot says which unknown has no stiffness left; the run names it in
// the job's words, beside the routine's own text, so that the user can find
// the node that moves freely. Shared by the plane-frame programs and by the
// space frame's frames.
namespace engine {

// The node and component (1 horizontal, 2 vertical, 3 rotation) that own
// unknown `gdl` in the frame's numbering (TabellaGdl): the first node found,
// the lowest numbered of a floor link. {0, 0} when no node owns it.
struct IncognitaDelNodo {
  int nodo = 0;
  int componente = 0;
};
IncognitaDelNodo incognitaDelNodo(const elements::ModelloTelaio& m, int gdl);

// The component's name: "spostamento orizzontale", "spostamento verticale",
// "rotazione".
const char* nomeComponente(int componente);

// "nodo 14 (rotazione)"; "" for {0, 0}.
std::string nomeIncognitaNodo(IncognitaDelNodo i);

// A generic plane frame's unknown: "nodo 14 (rotazione)", or for a floor link's
// motion "traverso 2, nodo 5 (spostamento orizzontale)" ("traverso 2" when
// its nodes are all fixed).
std::string nomeIncognitaTelaioPiano(const elements::ModelloTelaio& m, int gdl);

// The error again with "<its text> - labile: <nome>" when it is a zero pivot
// with its unknown, else as it was.
[[noreturn]] void rilanciaNominando(const numeric::NumericError& e, const std::string& nome);

}  // namespace engine
