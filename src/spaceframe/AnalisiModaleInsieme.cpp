// The modal case of the space frame: the storey masses, the modes of the
// storey stiffness with the grid condensed out, each mode's storey forces and
// motion, and every frame's response to every mode with its envelope.
#include <cmath>

#include "elements/AnalisiModale.h"
#include "engine/FormeNumeri.h"
#include "engine/SoluzioneTelaioPiano.h"
#include "engine/StampaModi.h"
#include "numeric/Matrix.h"
#include "spaceframe/CalcoloZolmir.h"
#include "spaceframe/StampeImpalcati.h"

namespace spaceframe {

using numeric::EngineMatrix;

namespace {

// The storey mass matrix, every DOF referred to the plan origin. Only these
// entries are written, so the others stay 0 from the run's start. Technical
// units take a tenth of the masses read in t, so that forces come out in t
// and w2 in 1/s2 as in international units.
void masseImpalcati(int n, bool SistInt, const EngineMatrix& MassaImpalcato, const EngineMatrix& RhoImpalcato,
                    const EngineMatrix& XmImpalcato, const EngineMatrix& YmImpalcato, EngineMatrix& M) {
  for (int k = 1; k <= n; ++k) {
    const double m = SistInt ? MassaImpalcato(k) : MassaImpalcato(k) / 10;
    const double rho = RhoImpalcato(k);
    const double x = XmImpalcato(k);
    const double y = YmImpalcato(k);
    M(k, k) = M(n + k, n + k) = m;
    M(2 * n + k, 2 * n + k) = m * (rho * rho + x * x + y * y);
    M(k, 2 * n + k) = M(2 * n + k, k) = -m * y;
    M(n + k, 2 * n + k) = M(2 * n + k, n + k) = m * x;
  }
}

}  // namespace

double CalcoloZolmir::FattoreForzeModali(int k) const { return 9.81 * Partecipazione(k) * OrdinateSpettrali(k); }

void CalcoloZolmir::MotoModale(int k) {
  const double D = FattoreForzeModali(k) / Omega2(k);
  for (int i = 1; i <= 3 * NumImpalcati; ++i) VettoreSpaziale(i) = ModiPropri(i, k) * D;
  // A mode loads no grid DOF: they follow the storeys alone.
  CompletaGraticcio(VettoreSpaziale);
}

void CalcoloZolmir::AnalisiModaleInsieme() {
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  const int n = NumImpalcati;
  const int n3 = 3 * n;
  NumModi = TipoSchema;
  const int N = NumModi;
  Omega2 = EngineMatrix::vector(n3);
  ModiPropri = EngineMatrix::matrix(n3, n3);
  Periodi = EngineMatrix::vector(N);
  Partecipazione = EngineMatrix::vector(N);
  MPhi = EngineMatrix::matrix(n3, N);
  MassaGeneralizzata = EngineMatrix::vector(N);
  Omega = EngineMatrix::vector(N);
  OrdinateSpettrali = EngineMatrix::vector(N);

  masseImpalcati(n, imp.SistInt, MassaImpalcato, RhoImpalcato, XmImpalcato, YmImpalcato, MatriceMasseImpalcati);
  // The storey stiffness with the grid condensed out, unfactored.
  elements::AnalisiModaleSpaziale(MatriceSpazialeCondensata, MatriceMasseImpalcati, n, N, AngoloSisma, Omega2,
                                  ModiPropri, Periodi, Partecipazione, MPhi, MassaGeneralizzata);
  for (int k = 1; k <= N; ++k) Omega(k) = std::sqrt(Omega2(k));

  for (int k = 1; k <= N; ++k) {
    OrdinateSpettrali(k) = engine::OrdinataSpettrale(Periodi(k), ParametriSpettro, PeriodiTR, OrdinateTR);
    const double A = FattoreForzeModali(k);
    for (int j = 1; j <= n; ++j) {
      FxImpalcato(j) = MPhi(j, k) * A;
      FyImpalcato(j) = MPhi(n + j, k) * A;
      // About the storey's own point, not the plan origin.
      MzImpalcato(j) = MPhi(2 * n + j, k) * A + YmImpalcato(j) * FxImpalcato(j) - XmImpalcato(j) * FyImpalcato(j);
    }
    MotoModale(k);
    engine::StampaModoSpaziale(report, n, k, Omega2, ModiPropri, Periodi, OrdinateSpettrali, Partecipazione);
    report.righeVuote(1);
    StampaCarichiSpaziali(report, imp.SistInt, n, XmImpalcato, YmImpalcato, FxImpalcato, FyImpalcato, MzImpalcato);
    StampaMotoImpalcati(report, n, VettoreSpaziale);
  }

  report.righeVuote(1);
  CoefficientiCQC = EngineMatrix::matrix(N, N);
  if (!imp.SovrCQC) {
    report.riga("Sovrapposizione modale effettuata col metodo SRSS");
  } else {
    CoefficientiCQC = CoeffCQC(N, Omega, kSmorzamentoCQC);
    report.riga("Sovrapposizione modale effettuata col metodo CQC");
    if (!imp.OutRid) StampaCoefficientiCQC(report, N, kSmorzamentoCQC, Omega, CoefficientiCQC);
  }

  FileModali.dimensiona(N);
  FileMatrici.apriLettura();
  FileGeometria.apriLettura();
  for (TelaioCorrente = 1; TelaioCorrente <= NumTelai; ++TelaioCorrente) modiDeiTelai();
  FileMatrici.chiudi();
  FileGeometria.chiudi();
  FileModali.elimina();
}

void CalcoloZolmir::modiDeiTelai() {
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  elements::ModelloTelaio& m = Telaio;
  RileggiTelaio();
  // No loads of its own in a modal response.
  RileggiCarichiTelaio(false);
  bool TuttiTrascurabili = true;
  for (int k = 1; k <= NumModi; ++k) {
    // Every mode starts from zero frame loads, its reduced loads included:
    // nothing of the previous mode's response may count as a load.
    numeric::AzzeraMat(m.VettoreSoluzione);
    numeric::AzzeraMat(m.CarichiNodali);
    numeric::AzzeraMat(VettoreCondensato);
    numeric::AzzeraMat(VettoreInterno);
    MotoModale(k);
    SpostamentiTelaio();
    SollecitazioniTelaio();
    RisultatiRettangolari();
    FileTemporaneo& file = FileModali.file(k);
    file.apriScrittura();
    SelettoreStampa = k;
    StampaRisultatiTelaio();
    osservaRisultati();
    if (!Trascurabile) TuttiTrascurabili = false;
    file.chiudi();
  }
  if (TuttiTrascurabili) {
    report.righeVuote(3);
    report.riga("TELAIO N." + engine::formaStampa(TelaioCorrente) + "- inviluppo dei modi");
    report.righeVuote(1);
    report.riga("I valori di deformazioni e sollecitazioni sono trascurabili");
    return;
  }
  FileModali.rileggi();
  CombinaSpostamentiTraversi(imp.SovrCQC, NumModi, CoefficientiCQC, m.NumTraversi, SpostamentiAssoluti,
                             SpostamentiRelativi, FileModali);
  if (TipoTelaio(TelaioCorrente) == "G")
    CombinaTelaioGenerico(imp.SovrCQC, NumModi, CoefficientiCQC, m.NumGdl, m.NumAste, m.VettoreSoluzione, m.M1, m.M2,
                          m.V1, m.V2, m.N1, m.N2, FileModali);
  else
    CombinaTelaioRettangolare(imp.SovrCQC, NumModi, CoefficientiCQC, m.NumTraversi, TelaioRet, RisultatiRet,
                              FileModali);
  SelettoreStampa = -1;
  StampaRisultatiTelaio();
  osservaRisultati();
}

}  // namespace spaceframe
