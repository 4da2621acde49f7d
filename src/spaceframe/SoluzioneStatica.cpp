// The static solution of a case: the storey forces and the frames' own loads
// carried onto the storeys and the grid, and the storey system solved.
#include "elements/Assemblaggio.h"
#include "numeric/Matrix.h"
#include "numeric/SolSist.h"
#include "spaceframe/CalcoloZolmir.h"

namespace spaceframe {

void CalcoloZolmir::CarichiImpalcati() {
  VettoreSpaziale.fill(0);
  if (TipoSchema != 1) return;  // a case of only frame loads
  const int n = NumImpalcati;
  for (int k = 1; k <= n; ++k) {
    VettoreSpaziale(k) = FxImpalcato(k);
    VettoreSpaziale(n + k) = FyImpalcato(k);
    // The torque about the plan origin, where the storey rotation is taken.
    VettoreSpaziale(2 * n + k) = MzImpalcato(k) + FyImpalcato(k) * XmImpalcato(k) - FxImpalcato(k) * YmImpalcato(k);
  }
}

void CalcoloZolmir::CondensaCarichiTelaio() {
  elements::ModelloTelaio& m = Telaio;
  numeric::AzzeraMat(m.VettoreSoluzione);
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
  // With the frame's factors as its condensation left them: no frame is
  // factored again in a case.
  numeric::RisolveK2(KTT, KTA, KAA, m.SemiBanda, 1, m.VettoreSoluzione);
  const int nc = m.NumGdlCondensati;
  for (int j = 1; j <= nc; ++j) VettoreCondensato(j) = m.VettoreSoluzione(j);
  for (int j = nc + 1; j <= m.NumGdl; ++j) VettoreInterno(j - nc) = m.VettoreSoluzione(j);
}

void CalcoloZolmir::CarichiTelaioSpaziali() {
  const TrasformazioneTelaio T = TrasformazioneTelaioCorrente();
  for (int d = 1; d <= T.NumGdlCondensati(); ++d)
    for (const TermineTrasformazione& termine : T.riga(d))
      VettoreSpaziale(termine.posizione) += termine.coefficiente * VettoreCondensato(d);
}

void CalcoloZolmir::RisolviImpalcati() { Risolvi(VettoreSpaziale); }

}  // namespace spaceframe
