#include "engine/planeframe/IncogniteTelaio.h"

namespace engine {

const char* nomeComponente(int c) {
  switch (c) {
    case 1:
      return "spostamento orizzontale";
    case 2:
      return "spostamento verticale";
    default:
      return "rotazione";
  }
}

IncognitaDelNodo incognitaDelNodo(const elements::ModelloTelaio& m, int gdl) {
  for (int n = 1; n <= m.NumNodi && n <= m.TabellaGdl.rows(); ++n)
    for (int c = 1; c <= 3; ++c)
      if (m.TabellaGdl(n, c) == gdl) return {n, c};
  return {};
}

std::string nomeIncognitaNodo(IncognitaDelNodo i) {
  if (i.nodo == 0) return "";
  return "nodo " + std::to_string(i.nodo) + " (" + nomeComponente(i.componente) + ")";
}

std::string nomeIncognitaTelaioPiano(const elements::ModelloTelaio& m, int gdl) {
  const std::string nodo = nomeIncognitaNodo(incognitaDelNodo(m, gdl));
  // A floor link's unknowns come first, link t owning unknown t; a link of
  // fixed nodes alone owns one that no node moves with.
  if (gdl < 1 || gdl > m.NumGdlT) return nodo;
  const std::string traverso = "traverso " + std::to_string(gdl);
  return nodo.empty() ? traverso : traverso + ", " + nodo;
}

void rilanciaNominando(const numeric::NumericError& e, const std::string& nome) {
  if (e.incognita() == 0 || nome.empty()) throw e;
  numeric::NumericError nominato(std::string(e.what()) + " - labile: " + nome, e.kind(), e.routine(), e.numero());
  nominato.setIncognita(e.incognita());
  throw nominato;
}

}  // namespace engine
