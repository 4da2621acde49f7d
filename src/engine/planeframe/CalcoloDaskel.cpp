/*
 * Runs the generic plane-frame analysis. It reads the frame and prints its data tables, then
 * builds the stiffness once with PreparaTelaioPiano and handles load cases for as long as the data
 * has more. StatoDaskel bundles the run, the model, the stiffness, the flags, the spectrum tables
 * and the SRSS accumulators, so ParteModale and ParteStatica can share them. Each case reads its
 * loads into the same model. Within a case the modal part runs before the static part, and each
 * part ends with its own notes from StampaNote.
 */
#include "engine/planeframe/CalcoloDaskel.h"

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/planeframe/StampeTelaioGenerico.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Spettro.h"
#include "engine/shell/StampaModi.h"
#include "engine/shell/StampeComuni.h"

namespace engine {

using elements::ModelloTelaio;
using numeric::EngineMatrix;

namespace {

// What the load cases of a run share.
struct StatoDaskel {
  // Holds references only, so the model and the stiffness must outlive it, as the locals of
  // CalcoloDaskel do.
  StatoDaskel(Esecuzione& r, ModelloTelaio& m, const RigidezzaTelaio& k, bool si, bool dt)
      : run(r), modello(m), rigidezza(k), SistInt(si), DefTag(dt) {}

  Esecuzione& run;
  ModelloTelaio& modello;
  const RigidezzaTelaio& rigidezza;
  bool SistInt;
  bool DefTag;
  // These start at small sizes and are handed to LeggiSpettro for each modal case; RisolviModo and
  // StampaSpettro then read them.
  EngineMatrix ParametriSpettro = EngineMatrix::vector(12);
  EngineMatrix PeriodiTR = EngineMatrix::vector(1);
  EngineMatrix OrdinateTR = EngineMatrix::vector(1);
  // Shared by every mode of a modal case; combina is the only code here that passes it on.
  AccumulatoriSRSS accumulatori;
};

// The Winkler line is printed only when shear deformation is included and the model has Winkler
// members.
void StampaNote(Report& report, bool DefTag, int ConWinkler) {
  report.righeVuote(2);
  report.riga("Il calcolo e' stato eseguito :");
  report.riga("- tenendo conto della deformazione estensionale delle aste");
  if (DefTag) {
    report.riga("- tenendo conto della deformazione a taglio delle aste");
    if (ConWinkler != 0) report.riga("- trascurando la deformazione a taglio delle aste su suolo alla Winkler");
  } else {
    report.riga("- trascurando la deformazione a taglio delle aste");
  }
  report.righeVuote(2);
}

// Called with phase 0 for the first mode, 1 for each later mode and 2 once after the last. It
// combines the model's solution vector and end-force arrays, and StampaRisultati with selector -1
// prints from the model afterwards.
void combina(StatoDaskel& s, int fase) {
  ModelloTelaio& m = s.modello;
  CombinaSRSS(s.accumulatori, fase, m.NumAste, m.NumGdl, m.VettoreSoluzione, m.M1, m.M2, m.V1, m.V2, m.N1, m.N2);
}

void ParteModale(StatoDaskel& s, int numeroCaso) {
  Report& report = s.run.report;
  ModelloTelaio& m = s.modello;
  stampaSchemaDiCarico(report, numeroCaso, true);
  StampaMasse(report, m.NumTraversi, m.MasseTraversi);
  StampaSpettro(report, s.ParametriSpettro, s.PeriodiTR, s.OrdinateTR);
  ModiTelaio modi = AnalisiModaleTelaioPiano(m, s.rigidezza, m.MasseTraversi, s.SistInt, m.NumModi);
  // Each mode is solved into the model's own arrays, so its results are printed and combined
  // before the next RisolviModo call.
  for (int i = 1; i <= m.NumModi; ++i) {
    RisolviModo(m, s.DefTag, s.rigidezza, modi, s.ParametriSpettro, s.PeriodiTR, s.OrdinateTR, i);
    StampaModoPiano(report, s.SistInt, m.NumTraversi, i, modi.Omega2, modi.ModiPropri, modi.Periodi,
                    modi.OrdinateSpettrali, modi.Partecipazione, modi.ForzeModali);
    // OutRid suppresses only the per-mode results; the envelope below is always printed.
    if (!s.run.impostazioni.OutRid) StampaRisultati(report, s.SistInt, 0, m, m.SquilibrioNodi);
    combina(s, i == 1 ? 0 : 1);
  }
  combina(s, 2);
  report.righeVuote(3);
  report.riga("ANALISI MODALE - inviluppo dei modi");
  StampaRisultati(report, s.SistInt, -1, m, m.SquilibrioNodi);
  StampaNote(report, s.DefTag, m.ConWinkler);
}

void ParteStatica(StatoDaskel& s, int numeroCaso) {
  Report& report = s.run.report;
  ModelloTelaio& m = s.modello;
  stampaSchemaDiCarico(report, numeroCaso, false);
  report.righeVuote(1);
  StampaCarichi(report, m, s.SistInt);
  RisolviCasoStatico(m, s.DefTag, s.rigidezza);
  EngineMatrix squilibrio = m.SquilibrioNodi;  // the printer changes what it is given
  StampaRisultati(report, s.SistInt, 0, m, squilibrio);
  StampaNote(report, s.DefTag, m.ConWinkler);
}

}  // namespace

void CalcoloDaskel(Esecuzione& run) {
  ImpostazioniCalcolo& impostazioni = run.impostazioni;
  const bool DefTag = impostazioni.DefTag;

  run.fase(FaseCalcolo::LetturaTelai, 1, 1);
  const std::string titolo = LeggiIntestazione(run);
  const DimensioniTelaio dimensioni = LeggiDimensioni(run);
  ModelloTelaio modello;
  LeggiNodi(run, dimensioni.NumNodi, modello);
  LeggiTraversi(run, dimensioni.NumTraversi, modello);
  double E = 0;
  LeggiSistemaUnita(run, impostazioni.SistInt, E);
  // Copied only after the units record, because reading that record may change the setting.
  const bool SistInt = impostazioni.SistInt;
  const ModuliElastici moduli = LeggiModuloElastico(run, SistInt, E);
  LeggiSezioni(run, dimensioni.NumTipiSezione, modello);
  LeggiAste(run, dimensioni.NumAste, modello, moduli, DefTag);

  // The data tables are printed only once the whole model has been read.
  StampaIntestazione(run.report, "DASKEL 2.0", impostazioni.FileInp, titolo);
  StampaNodi(run.report, modello);
  StampaAste(run.report, modello, SistInt, DefTag);
  StampaModuliElastici(run.report, SistInt, DefTag, moduli.E, moduli.G);

  run.fase(FaseCalcolo::CondensazioneTelai, 1, 1);
  // Assembled and condensed once here, then reused by every load case.
  const RigidezzaTelaio rigidezza = PreparaTelaioPiano(run.notifiche, modello, DefTag);
  StatoDaskel stato(run, modello, rigidezza, SistInt, DefTag);
  // The case number advances for every case read, including one with neither modes nor loads,
  // which prints nothing.
  for (int numeroCaso = 1; run.dati.AltriDati(); ++numeroCaso) {
    run.fase(FaseCalcolo::SchemiDiCarico, numeroCaso, 0);
    LeggiCarichi(run, modello);
    if (modello.RichiestaModale) {
      LeggiMasseTraversi(run, modello);
      LeggiSpettro(run, stato.ParametriSpettro, stato.PeriodiTR, stato.OrdinateTR);
      ParteModale(stato, numeroCaso);
    }
    // A static part runs only when the case has nodal or member loads; a purely modal case skips
    // it.
    if (modello.NumCarichiNodali > 0 || modello.NumCarichiAste > 0) ParteStatica(stato, numeroCaso);
  }
}

}  // namespace engine
