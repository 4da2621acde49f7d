/*
 * Checks one member of a frame model before its stiffness is computed: end nodes, then shear data,
 * then Winkler constants, then rigid end lengths. Only the first failure is reported, as a message
 * that carries the member number.
 */
#include "engine/elements/VerificaAsta.h"

#include <initializer_list>

#include "base/FormatoNumeri.h"
#include "engine/elements/Asta.h"

namespace elements {

namespace {

bool tra(const std::string& tipo, std::initializer_list<const char*> tipi) {
  for (const char* t : tipi)
    if (tipo == t) return true;
  return false;
}

// Written as "not above 0" so that a NaN is refused too.
bool nonPositivo(double x) { return !(x > 0.0); }

}  // namespace

std::string TestoVerificaAsta::conNumero(int n) const {
  return std::string(prima) + base::TestoConSegno(n) + std::string(dopo);
}

std::optional<std::string> VerificaAsta(const ModelloTelaio& m, int n, bool DefTag) {
  const std::string& tipo = m.TipoAsta(n);

  // Only a Q8 member reads eight end nodes; every other kind reads two.
  const int estremi = tipo == "Q8" ? 8 : 2;
  for (int e = 1; e <= estremi; ++e) {
    const int nodo = m.EstremiAsta(n, e);
    // The message gives the member number n, not the faulty node.
    if (nodo < 1 || nodo > m.NumNodi) return TestoNodoInesistente.conNumero(n);
  }

  if (DefTag && tra(tipo, {"T", "C1", "C2", "P", "TR"})) {
    const int s = m.SezioneAsta(n);
    if (nonPositivo(m.AreaSezione(s)) || nonPositivo(m.AChiSezione(s)) || nonPositivo(m.ModuloG(n)))
      return TestoAreaTaglio.conNumero(n);
  }

  if (tra(tipo, {"W", "WR"}) && (nonPositivo(m.KWinkler(n)) || nonPositivo(m.BWinkler(n))))
    return TestoCostanteWinkler.conNumero(n);

  if (tra(tipo, {"TR", "WR"})) {
    const int na = m.EstremiAsta(n, 1);
    const int nb = m.EstremiAsta(n, 2);
    const double L = LunghezzaAsta(m.CoordX(na), m.CoordX(nb), m.CoordY(na), m.CoordY(nb));
    const double sl = m.TrattiRigidi(n, 1);
    const double tl = m.TrattiRigidi(n, 2);
    // The negated comparison also refuses a NaN sum or length: with L 3, sl 1 and tl 2 the member
    // fails, because 3 is not below 3.
    if (sl < 0.0 || tl < 0.0 || !(sl + tl < L)) return TestoTrattiRigidi.conNumero(n);
  }
  return std::nullopt;
}

}  // namespace elements
