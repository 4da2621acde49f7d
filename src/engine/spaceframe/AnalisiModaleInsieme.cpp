// The modal case of the space frame: the storey masses, the modes of the
// storey stiffness with the grid condensed out, each mode's storey forces and
// motion, and every frame's response to every mode with its envelope.
#include <cmath>

#include "engine/elements/AnalisiModale.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Matrix.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/StampaModi.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "engine/spaceframe/ModiSpaziali.h"
#include "engine/spaceframe/StampeImpalcati.h"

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

ModiSpaziali::ModiSpaziali(int NumImpalcati)
    : NumImpalcati_(NumImpalcati),
      MatriceMasseImpalcati_(EngineMatrix::matrix(3 * NumImpalcati, 3 * NumImpalcati)) {}

double ModiSpaziali::FattoreForzeModali(int k) const { return 9.81 * Partecipazione_(k) * OrdinateSpettrali_(k); }

void ModiSpaziali::MotoModale(int k, const SistemaSpaziale& sistema, EngineMatrix& VettoreSpaziale) const {
  const double D = FattoreForzeModali(k) / Omega2_(k);
  for (int i = 1; i <= 3 * NumImpalcati_; ++i) VettoreSpaziale(i) = ModiPropri_(i, k) * D;
  // A mode loads no grid DOF: they follow the storeys alone.
  sistema.CompletaGraticcio(VettoreSpaziale);
}

void ModiSpaziali::calcolaModi(engine::Esecuzione& run, const SchemaDiCarico& schema, const SistemaSpaziale& sistema,
                               EngineMatrix& VettoreSpaziale) {
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  const int n = NumImpalcati_;
  const int n3 = 3 * n;
  NumModi_ = schema.TipoSchema();
  const int N = NumModi_;
  Omega2_ = EngineMatrix::vector(n3);
  ModiPropri_ = EngineMatrix::matrix(n3, n3);
  Periodi_ = EngineMatrix::vector(N);
  Partecipazione_ = EngineMatrix::vector(N);
  MPhi_ = EngineMatrix::matrix(n3, N);
  MassaGeneralizzata_ = EngineMatrix::vector(N);
  Omega_ = EngineMatrix::vector(N);
  OrdinateSpettrali_ = EngineMatrix::vector(N);

  const EngineMatrix& Xm = schema.XmImpalcato();
  const EngineMatrix& Ym = schema.YmImpalcato();
  masseImpalcati(n, imp.SistInt, schema.MassaImpalcato(), schema.RhoImpalcato(), Xm, Ym, MatriceMasseImpalcati_);
  // The storey stiffness with the grid condensed out, unfactored.
  elements::AnalisiModaleSpaziale(sistema.MatriceSpazialeCondensata(), MatriceMasseImpalcati_, n, N,
                                  schema.AngoloSisma(), Omega2_, ModiPropri_, Periodi_, Partecipazione_, MPhi_,
                                  MassaGeneralizzata_);
  for (int k = 1; k <= N; ++k) Omega_(k) = std::sqrt(Omega2_(k));

  // The storey forces of the mode being printed; the case's own stay as read.
  EngineMatrix Fx = EngineMatrix::vector(n), Fy = EngineMatrix::vector(n), Mz = EngineMatrix::vector(n);
  for (int k = 1; k <= N; ++k) {
    OrdinateSpettrali_(k) =
        engine::OrdinataSpettrale(Periodi_(k), schema.ParametriSpettro(), schema.PeriodiTR(), schema.OrdinateTR());
    const double A = FattoreForzeModali(k);
    for (int j = 1; j <= n; ++j) {
      Fx(j) = MPhi_(j, k) * A;
      Fy(j) = MPhi_(n + j, k) * A;
      // About the storey's own point, not the plan origin.
      Mz(j) = MPhi_(2 * n + j, k) * A + Ym(j) * Fx(j) - Xm(j) * Fy(j);
    }
    MotoModale(k, sistema, VettoreSpaziale);
    engine::StampaModoSpaziale(report, n, k, Omega2_, ModiPropri_, Periodi_, OrdinateSpettrali_, Partecipazione_);
    report.righeVuote(1);
    StampaCarichiSpaziali(report, imp.SistInt, n, Xm, Ym, Fx, Fy, Mz);
    StampaMotoImpalcati(report, n, VettoreSpaziale);
  }

  report.righeVuote(1);
  CoefficientiCQC_ = EngineMatrix::matrix(N, N);
  if (!imp.SovrCQC) {
    report.riga("Sovrapposizione modale effettuata col metodo SRSS");
  } else {
    CoefficientiCQC_ = CoeffCQC(N, Omega_, kSmorzamentoCQC);
    report.riga("Sovrapposizione modale effettuata col metodo CQC");
    if (!imp.OutRid) StampaCoefficientiCQC(report, N, kSmorzamentoCQC, Omega_, CoefficientiCQC_);
  }
}

void CalcoloZolmir::AnalisiModaleInsieme() {
  modi_.calcolaModi(run_, schema_, sistema_, VettoreSpaziale_);
  FileModali_.dimensiona(modi_.NumModi());
  fileTelai_.apriLettura();
  for (int i = 1; i <= dati_.NumTelai(); ++i) modiDelTelaio(i);
  fileTelai_.chiudi();
  FileModali_.elimina();
}

void CalcoloZolmir::modiDelTelaio(int i) {
  numeric::verificaAnnullamento();
  engine::Report& report = run_.report;
  telaio_.RileggiTelaio(i, fileTelai_);
  // No loads of its own in a modal response.
  telaio_.RileggiCarichiTelaio(false, FileCarichi_);
  bool TuttiTrascurabili = true;
  for (int k = 1; k <= modi_.NumModi(); ++k) {
    telaio_.azzeraCarichi();
    modi_.MotoModale(k, sistema_, VettoreSpaziale_);
    telaio_.SpostamentiTelaio(VettoreSpaziale_, Graticcio_);
    telaio_.SollecitazioniTelaio();
    telaio_.RisultatiRettangolari();
    FileTemporaneo& file = FileModali_.file(k);
    file.apriScrittura();
    SelettoreStampa_ = k;
    telaio_.StampaRisultatiTelaio(SelettoreStampa_, riepilogo_.UnTraversoPerPiano(i), FileModali_);
    osservaRisultati();
    if (!telaio_.Trascurabile()) TuttiTrascurabili = false;
    file.chiudi();
  }
  if (TuttiTrascurabili) {
    report.righeVuote(3);
    report.riga("TELAIO N." + engine::formaStampa(i) + "- inviluppo dei modi");
    report.righeVuote(1);
    report.riga("I valori di deformazioni e sollecitazioni sono trascurabili");
    return;
  }
  FileModali_.rileggi();
  telaio_.inviluppoModi(run_.impostazioni.SovrCQC, modi_.NumModi(), modi_.CoefficientiCQC(), FileModali_);
  SelettoreStampa_ = -1;
  telaio_.StampaRisultatiTelaio(SelettoreStampa_, riepilogo_.UnTraversoPerPiano(i), FileModali_);
  osservaRisultati();
}

void TelaioInMemoria::azzeraCarichi() {
  numeric::AzzeraMat(Telaio_.VettoreSoluzione);
  numeric::AzzeraMat(Telaio_.CarichiNodali);
  numeric::AzzeraMat(VettoreCondensato_);
  numeric::AzzeraMat(VettoreInterno_);
}

void TelaioInMemoria::inviluppoModi(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC,
                                    FileModi& FileModali) {
  elements::ModelloTelaio& m = Telaio_;
  CombinaSpostamentiTraversi(SovrCQC, NumModi, CoefficientiCQC, m.NumTraversi, SpostamentiAssoluti_,
                             SpostamentiRelativi_, FileModali);
  if (TipoTelaio() == "G")
    CombinaTelaioGenerico(SovrCQC, NumModi, CoefficientiCQC, m.NumGdl, m.NumAste, m.VettoreSoluzione, m.M1, m.M2,
                          m.V1, m.V2, m.N1, m.N2, FileModali);
  else
    CombinaTelaioRettangolare(SovrCQC, NumModi, CoefficientiCQC, m.NumTraversi, TelaioRet_, RisultatiRet_,
                              FileModali);
}

}  // namespace spaceframe
