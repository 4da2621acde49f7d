/*
 * Builds the rows that tie a frame's condensed DOFs to the storey-and-grid vector, and applies
 * their transpose to carry the frame's reduced loads onto that vector. trasformazioneTelaio works
 * out the frame's cosine, sine and lever arm once. It then gives each condensed DOF one of three
 * row kinds, tried in order: traverse, shared node, foot on the grid. CarichiTelaioSpaziali walks
 * the finished rows and adds each coefficient times the condensed value at that term's position.
 */
#include "engine/spaceframe/TrasformazioneTelaio.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric/NumericError.h"

namespace spaceframe {

TrasformazioneTelaio trasformazioneTelaio(double AngoloTelaio, double XTelaio, double YTelaio, int NumImpalcati,
                                          int NumTraversi, const numeric::IntTable& ImpalcatoTraverso,
                                          int NumGdlCondensati, const elements::Tabella<elements::Piede>& TabellaPiedi,
                                          const TabellaGraticcio& TabellaGraticcio,
                                          const std::vector<GdlComune>& comuni, int NumNodiComuni) {
  const int n = NumImpalcati;
  // Grid positions come after the three storey blocks and the shared nodes: with n = 4 and 2
  // shared nodes, grid DOF 1 sits at position 15.
  const int g0 = 3 * n + NumNodiComuni;  // the grid's DOF 0
  // No special case for 0 or 90 degrees: cos 90 is a tiny number like any other.
  const double alfa = AngoloTelaio * 3.14159265358979 / 180;
  TrasformazioneTelaio t;
  t.c = std::cos(alfa);
  t.s = std::sin(alfa);
  // Worked case: at 90 degrees c is about 0 and s is 1, so r is about XTelaio, and the traverse
  // row follows the storey's v and its rotation times XTelaio.
  t.r = XTelaio * t.s - YTelaio * t.c;
  t.righe.ridimensiona(NumGdlCondensati);
  for (int d = 1; d <= NumGdlCondensati; ++d) {
    RigaTrasformazione& riga = t.righe(d);
    // Traverse DOFs come first and each reads the storey k it belongs to; a traverse row always
    // has exactly three terms.
    if (d <= NumTraversi) {
      const int k = ImpalcatoTraverso(d);
      riga.aggiungi(k, t.c);
      riga.aggiungi(n + k, t.s);
      riga.aggiungi(2 * n + k, t.r);
      continue;
    }
    // A linear search over the frame's shared DOFs, made for every DOF above the traverses; a
    // shared DOF takes the shared node's own position with coefficient 1.
    const auto comune = std::find_if(comuni.begin(), comuni.end(), [d](const GdlComune& c) { return c.gdl == d; });
    if (comune != comuni.end()) {
      riga.aggiungi(comune->posizione, 1);
      continue;
    }
    int pilastro = 0;
    const ComponentePiede componente = DescriviGdlPiede(d, TabellaPiedi, pilastro);
    const int e = CercaNodoGraticcio(pilastro, TabellaGraticcio);
    // A foot whose column has no grid record ends the build with a misuse error instead of leaving
    // an empty row.
    if (e == 0)
      throw numeric::NumericError(kPilastroNonTrovatoFormaMatSpa, numeric::NumericError::Kind::Misuse);
    const NodoGraticcio& nodo = TabellaGraticcio(e);
    if (componente == ComponentePiede::Abbassamento) {
      riga.aggiungi(g0 + nodo.GdlAbbassamento, 1);
    } else {
      // The rotation about the frame's plane normal is split onto the grid's two rotations: at
      // angle 0 (s = 0, c = 1) only GdlRotazioneY counts, with coefficient -1.
      riga.aggiungi(g0 + nodo.GdlRotazioneX, t.s);
      riga.aggiungi(g0 + nodo.GdlRotazioneY, -t.c);
    }
  }
  return t;
}

void CarichiTelaioSpaziali(const TrasformazioneTelaio& T, const numeric::EngineMatrix& VettoreCondensato,
                           numeric::EngineMatrix& VettoreSpaziale) {
  // The loop only adds, so several frames add into one VettoreSpaziale; the caller sizes it to
  // cover every position the rows name and sets it to zero first.
  for (int d = 1; d <= T.NumGdlCondensati(); ++d)
    for (const TermineTrasformazione& termine : T.riga(d))
      VettoreSpaziale(termine.posizione) += termine.coefficiente * VettoreCondensato(d);
}

}  // namespace spaceframe
