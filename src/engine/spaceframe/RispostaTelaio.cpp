// The response of the frame in memory to the storey and grid motion held in
// VettoreSpaziale: its displacements, the floor and grid actions on it, its
// member end forces and, for a rectangular mesh, its result tables.
#include "engine/elements/CasoModale.h"
#include "engine/elements/SollecitazioniAste.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/SolSist.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using numeric::EngineMatrix;

void TelaioInMemoria::SpostamentiTelaio(const EngineMatrix& VettoreSpaziale, const TabellaGraticcio& Graticcio) {
  elements::ModelloTelaio& m = Telaio_;
  const int nt = m.NumTraversi;
  const int nc = m.NumGdlCondensati;
  SpostamentiAssoluti_ = EngineMatrix::vector(nt);
  SpostamentiRelativi_ = EngineMatrix::vector(nt);

  // The floor and grid actions are gathered on the case's nodal loads, less
  // the reduced loads that the storey solution has already taken: at each
  // traverse's first node (an empty traverse has none and takes no action)
  // and at each foot component.
  numeric::DuplicaMat(m.CarichiNodali, m.SquilibrioNodi);
  const numeric::IntTable primi = elements::primiNodiTraversi(nt, m.ListaTraversi);
  for (int t = 1; t <= nt; ++t)
    if (primi(t) != 0) m.SquilibrioNodi(primi(t), 1) -= VettoreCondensato_(t);
  const std::vector<GdlComune> comuni = gdlComuni();
  for (int d = nt + 1; d <= nc; ++d) {
    int componente = 0;
    const int q = nodoCondensato(d, comuni, componente);
    if (q != 0) m.SquilibrioNodi(q, componente) -= VettoreCondensato_(d);
  }

  // The condensed DOFs follow the storeys and the grid by the rows that built
  // the storey stiffness; inactive grid DOFs are 0 in VettoreSpaziale.
  const TrasformazioneTelaio T = trasformazione(Graticcio);
  for (int d = 1; d <= nc; ++d) {
    double spostamento = 0;
    for (const TermineTrasformazione& termine : T.riga(d))
      spostamento += termine.coefficiente * VettoreSpaziale(termine.posizione);
    VettoreCondensato_(d) = spostamento;
  }
  // Relative to the traverse numbered one lower, whatever their storeys.
  for (int t = 1; t <= nt; ++t) {
    SpostamentiAssoluti_(t) = VettoreCondensato_(t);
    SpostamentiRelativi_(t) =
        t == 1 ? SpostamentiAssoluti_(t) : SpostamentiAssoluti_(t) - SpostamentiAssoluti_(t - 1);
  }

  numeric::InserMat(VettoreCondensato_, m.VettoreSoluzione, 1, 1);
  numeric::InserMat(VettoreInterno_, m.VettoreSoluzione, nc + 1, 1);
  numeric::RisolveK2(KTT_, KTA_, KAA_, m.SemiBanda, 2, m.VettoreSoluzione);
}

void TelaioInMemoria::SollecitazioniTelaio() {
  elements::ModelloTelaio& m = Telaio_;
  const int nt = m.NumTraversi;
  const int nc = m.NumGdlCondensati;
  ForzeCondensate_ = EngineMatrix::vector(nc);
  ForzaTraverso_ = EngineMatrix::vector(nc);
  TaglioTraverso_ = EngineMatrix::vector(nt);
  numeric::ProdottoMat(KTT_, VettoreCondensato_, ForzeCondensate_);

  // Floor actions at the traverses; ForzaTraverso takes the horizontal loads
  // of all the traverse's nodes with it.
  int p = 1;
  for (int t = 1; t <= nt; ++t) {
    const int primo = m.ListaTraversi(p);
    if (primo != 0) m.SquilibrioNodi(primo, 1) += ForzeCondensate_(t);
    for (; m.ListaTraversi(p) != 0; ++p) ForzaTraverso_(t) += m.SquilibrioNodi(m.ListaTraversi(p), 1);
    ++p;
  }
  // Grid actions at the feet, the other frames' at the shared nodes.
  const std::vector<GdlComune> comuni = gdlComuni();
  for (int d = nt + 1; d <= nc; ++d) {
    int componente = 0;
    const int q = nodoCondensato(d, comuni, componente);
    if (q == 0) continue;
    m.SquilibrioNodi(q, componente) += ForzeCondensate_(d);
    ForzaTraverso_(d) = m.SquilibrioNodi(q, componente);
  }
  // What the other frames give this one at each shared node, its own load
  // there left out: the force the node passes between them.
  ForzeComuni_.clear();
  for (const GdlComune& c : comuni) ForzeComuni_.push_back(ForzaTraverso_(c.gdl) - m.CarichiNodali(c.nodo, 2));
  for (int t = nt; t >= 1; --t) TaglioTraverso_(t) = ForzaTraverso_(t) + (t < nt ? TaglioTraverso_(t + 1) : 0.0);

  // The members' moduli are the run's, set when the frame was read back.
  // "Q8" members get no end forces: 0, never those of an earlier result.
  for (EngineMatrix* f : {&m.N1, &m.V1, &m.M1, &m.N2, &m.V2, &m.M2}) numeric::AzzeraMat(*f);
  elements::SollecitazioniAste(run_.impostazioni.DefTag, m.ConTrattiRigidi, m.NumAste, m.CoordX, m.CoordY,
                               m.AreaSezione, m.AChiSezione, m.InerziaSezione, m.ModuloE, m.ModuloG, m.TipoAsta,
                               m.EstremiAsta, m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi, m.TabellaGdl,
                               m.CarichiAste, m.SquilibrioNodi, m.VettoreSoluzione, m.N1, m.V1, m.M1, m.N2, m.V2,
                               m.M2);
}

void TelaioInMemoria::RisultatiRettangolari() {
  if (TipoTelaio() != "R") return;
  RisultatiRet_ = engine::dimensionaRisultatiRet(TelaioRet_, Telaio_.NumTraversi);
  engine::RisultatiTelaioRet(TelaioRet_, run_.impostazioni.DefEst, Telaio_, RisultatiRet_);
}

}  // namespace spaceframe
