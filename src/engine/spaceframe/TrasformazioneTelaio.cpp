#include "engine/spaceframe/TrasformazioneTelaio.h"

#include <cmath>

#include "engine/numeric/NumericError.h"

namespace spaceframe {

TrasformazioneTelaio trasformazioneTelaio(double AngoloTelaio, double XTelaio, double YTelaio, int NumImpalcati,
                                          int NumTraversi, const numeric::IntTable& ImpalcatoTraverso,
                                          int NumGdlCondensati, const elements::Tabella<elements::Piede>& TabellaPiedi,
                                          const TabellaGraticcio& TabellaGraticcio) {
  const int n = NumImpalcati;
  // No special case for 0 or 90 degrees: cos 90 is a tiny number like any other.
  const double alfa = AngoloTelaio * 3.14159265358979 / 180;
  TrasformazioneTelaio t;
  t.c = std::cos(alfa);
  t.s = std::sin(alfa);
  t.r = XTelaio * t.s - YTelaio * t.c;
  t.righe.ridimensiona(NumGdlCondensati);
  for (int d = 1; d <= NumGdlCondensati; ++d) {
    RigaTrasformazione& riga = t.righe(d);
    if (d <= NumTraversi) {
      const int k = ImpalcatoTraverso(d);
      riga.aggiungi(k, t.c);
      riga.aggiungi(n + k, t.s);
      riga.aggiungi(2 * n + k, t.r);
      continue;
    }
    int pilastro = 0;
    const ComponentePiede componente = DescriviGdlPiede(d, TabellaPiedi, pilastro);
    const int e = CercaNodoGraticcio(pilastro, TabellaGraticcio);
    if (e == 0)
      throw numeric::NumericError(kPilastroNonTrovatoFormaMatSpa, numeric::NumericError::Kind::Misuse);
    const NodoGraticcio& nodo = TabellaGraticcio(e);
    if (componente == ComponentePiede::Abbassamento) {
      riga.aggiungi(3 * n + nodo.GdlAbbassamento, 1);
    } else {
      riga.aggiungi(3 * n + nodo.GdlRotazioneX, t.s);
      riga.aggiungi(3 * n + nodo.GdlRotazioneY, -t.c);
    }
  }
  return t;
}

void CarichiTelaioSpaziali(const TrasformazioneTelaio& T, const numeric::EngineMatrix& VettoreCondensato,
                           numeric::EngineMatrix& VettoreSpaziale) {
  for (int d = 1; d <= T.NumGdlCondensati(); ++d)
    for (const TermineTrasformazione& termine : T.riga(d))
      VettoreSpaziale(termine.posizione) += termine.coefficiente * VettoreCondensato(d);
}

}  // namespace spaceframe
