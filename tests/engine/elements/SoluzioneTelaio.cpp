// The solution steps of the fixture: condensation and solves.

#include "TelaioPiano.h"
#include "engine/elements/Assemblaggio.h"
#include "engine/elements/SollecitazioniAste.h"
#include "engine/numeric/SolSist.h"

namespace telaiotest {

using numeric::IntTable;

// Assembles the blocks of `m` and factors them in two passes of TriangK2, with modes 1 and then 2.
// KTT as left by the first pass is kept in KTTCondensata before the second pass changes it, so the
// copy must stay between the two calls.
BlocchiTelaio preparaTelaio(ModelloTelaio& m, bool DefTag) {
  BlocchiTelaio b = assemblaTelaio(m, DefTag);
  numeric::TriangK2(b.KTT, b.KTA, b.KAA, m.SemiBanda, 1, b.DiagonaleOriginale);
  b.KTTCondensata = b.KTT;
  numeric::TriangK2(b.KTT, b.KTA, b.KAA, m.SemiBanda, 2, b.DiagonaleOriginale);
  return b;
}

namespace {

// Gives VettoreSoluzione a fresh vector of NumGdl entries, which AssemblaCarichi fills with the
// load vector; the callers then solve that vector in place.
void assemblaCarichi(ModelloTelaio& m) {
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
}

}  // namespace

// `b` must come from preparaTelaio on this same model, so that its numbering and band match.
// SquilibrioNodi starts from the nodal loads and is passed to SollecitazioniAste with the solved
// displacements; verificaEquilibrio later reads it.
void risolviCaso(ModelloTelaio& m, bool DefTag, const BlocchiTelaio& b) {
  assemblaCarichi(m);
  numeric::RisolveK2(b.KTT, b.KTA, b.KAA, m.SemiBanda, 0, m.VettoreSoluzione);
  m.SquilibrioNodi = m.CarichiNodali;
  elements::SollecitazioniAste(DefTag, m.ConTrattiRigidi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                               m.AChiSezione, m.InerziaSezione, m.ModuloE, m.ModuloG, m.TipoAsta, m.EstremiAsta,
                               m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi, m.TabellaGdl,
                               m.CarichiAste, m.SquilibrioNodi, m.VettoreSoluzione, m.N1, m.V1, m.M1, m.N2,
                               m.V2, m.M2);
}

// Gives a reference solution: the dense stiffness and the same load vector, factored with pivoting
// by Triang and solved by Risolve.
EngineMatrix soluzioneDensa(ModelloTelaio& m, bool DefTag) {
  EngineMatrix K = rigidezzaDensa(m, DefTag);
  assemblaCarichi(m);
  EngineMatrix x = m.VettoreSoluzione;
  IntTable pivot = IntTable::vector(m.NumGdl);
  numeric::Triang(K, pivot);
  numeric::Risolve(K, x, pivot);
  return x;
}

}  // namespace telaiotest
