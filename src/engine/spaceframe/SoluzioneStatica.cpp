// The static solution of a case: the storey forces and the frames' own loads
// carried onto the storeys and the grid.
#include "engine/elements/Assemblaggio.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/SolSist.h"
#include "engine/spaceframe/SchemaDiCarico.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

void SchemaDiCarico::CarichiImpalcati(numeric::EngineMatrix& VettoreSpaziale) const {
  VettoreSpaziale.fill(0);
  if (TipoSchema_ != 1) return;  // a case of only frame loads
  const int n = NumImpalcati_;
  for (int k = 1; k <= n; ++k) {
    VettoreSpaziale(k) = FxImpalcato_(k);
    VettoreSpaziale(n + k) = FyImpalcato_(k);
    // The torque about the plan origin, where the storey rotation is taken.
    VettoreSpaziale(2 * n + k) =
        MzImpalcato_(k) + FyImpalcato_(k) * XmImpalcato_(k) - FxImpalcato_(k) * YmImpalcato_(k);
  }
}

void TelaioInMemoria::CondensaCarichiTelaio() {
  elements::ModelloTelaio& m = Telaio_;
  numeric::AzzeraMat(m.VettoreSoluzione);
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
  // With the frame's factors as its condensation left them: no frame is
  // factored again in a case.
  numeric::RisolveK2(KTT_, KTA_, KAA_, m.SemiBanda, 1, m.VettoreSoluzione);
  const int nc = m.NumGdlCondensati;
  for (int j = 1; j <= nc; ++j) VettoreCondensato_(j) = m.VettoreSoluzione(j);
  for (int j = nc + 1; j <= m.NumGdl; ++j) VettoreInterno_(j - nc) = m.VettoreSoluzione(j);
}

}  // namespace spaceframe
