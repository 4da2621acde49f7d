/*
 * Drives one space-frame run. It reads the general data, then makes one pass over the frames that
 * condenses each frame and saves its matrices and geometry to temporary files. It then handles one
 * load case after another to the end of the data. Each case may run the modal analysis, a loads
 * pass that saves condensed frame loads, and a results pass that solves the storeys and rereads
 * every frame. The observer, when present, sees each condensed frame and each frame's results.
 */
#include "spaceframe/CalcoloZolmir.h"

#include "engine/LetturaDati.h"
#include "engine/StampeComuni.h"

namespace spaceframe {

// Temporary files 3, 4 and 5 carry the saved frame matrices, geometry and condensed loads from one
// pass to the next.
CalcoloZolmir::CalcoloZolmir(engine::Esecuzione& run_, OsservatoreZolmir* osservatore_)
    : run(run_),
      osservatore(osservatore_),
      FileMatrici(run_, 3, kMatrSpa),
      FileGeometria(run_, 4, kGeomSpa),
      FileCarichi(run_, 5, kCarSpa),
      FileModali(run_) {}

void CalcoloZolmir::Esegui() {
  LeggiDatiGenerali();
  StampaDatiGenerali();

  FileMatrici.apriScrittura();
  FileGeometria.apriScrittura();
  for (TelaioCorrente = 1; TelaioCorrente <= NumTelai; ++TelaioCorrente) {
    LeggiTelaio();
    GeneraTelaio();
    LeggiCorrispondenzaImpalcati();
    StampaTelaio();
    run.notifiche.NotificaGeometria(Telaio.NumNodi, Telaio.NumAste, Telaio.CoordX, Telaio.CoordY, Telaio.TipoAsta,
                                    Telaio.EstremiAsta);
    CondensaTelaio();
    FormaMatSpa();
    if (osservatore != nullptr) osservatore->TelaioCondensato(*this, TelaioCorrente);
    SalvaTelaio();
    run.notifiche.NotificaAvanzamento(1, 1);
  }
  FileMatrici.chiudi();
  FileGeometria.chiudi();
  CondensaSpaziale();

  // Every load case to the end of the data; a tail of blank or comment lines
  // is no case.
  NumeroSchema = 0;
  while (run.dati.AltriDati()) {
    ++NumeroSchema;
    // Both values are reset first, so a case whose data end after the first integer keeps
    // CarichiSuiTelai at 0.
    TipoSchema = 0;
    CarichiSuiTelai = 0;
    TipoSchema = run.dati.leggiIntero();
    if (run.dati.AltriDati()) CarichiSuiTelai = run.dati.leggiIntero();
    // TipoSchema 0 reads no storey data; above 1 it also gives the number of modes.
    if (TipoSchema != 0) {
      LeggiImpalcati();
      StampaIntestazioneSchema();
    }
    if (TipoSchema > 1) {
      AnalisiModaleInsieme();
      NoteCalcolo();
    }
    // TipoSchema 3 with CarichiSuiTelai 1 runs the modal pass, then the loads and results passes.
    const bool soluzioneStatica = TipoSchema == 1 || CarichiSuiTelai == 1;
    if (soluzioneStatica) CarichiImpalcati();
    if (CarichiSuiTelai == 1) passataCarichi();
    if (soluzioneStatica) passataRisultati();
    run.notifiche.NotificaAvanzamento(2, NumeroSchema);
  }
  CancellaFileTemporanei();
}

void CalcoloZolmir::passataCarichi() {
  // In a modal case the static load-case heading is printed here, before the frame loads.
  if (TipoSchema != 1) engine::stampaSchemaDiCarico(run.report, NumeroSchema, false);
  FileMatrici.apriLettura();
  FileGeometria.apriLettura();
  FileCarichi.apriScrittura();
  for (TelaioCorrente = 1; TelaioCorrente <= NumTelai; ++TelaioCorrente) {
    RileggiTelaio();
    LeggiCarichiTelaio();
    StampaCarichiTelaio();
    CondensaCarichiTelaio();
    SalvaCarichiTelaio();
    CarichiTelaioSpaziali();
  }
  FileMatrici.chiudi();
  FileGeometria.chiudi();
  FileCarichi.chiudi();
}

void CalcoloZolmir::passataRisultati() {
  const bool conCarichi = CarichiSuiTelai == 1;
  RisolviImpalcati();
  StampaRisultatiImpalcati();
  FileMatrici.apriLettura();
  FileGeometria.apriLettura();
  // The loads file exists only when passataCarichi ran for this case, and it is deleted at the
  // end.
  if (conCarichi) FileCarichi.apriLettura();
  // 0 marks static results for printing and the observer; the modal pass uses each mode's number,
  // and -1 for the envelope.
  SelettoreStampa = 0;
  for (TelaioCorrente = 1; TelaioCorrente <= NumTelai; ++TelaioCorrente) {
    RileggiTelaio();
    RileggiCarichiTelaio(conCarichi);
    SpostamentiTelaio();
    SollecitazioniTelaio();
    RisultatiRettangolari();
    StampaRisultatiTelaio();
    osservaRisultati();
  }
  NoteCalcolo();
  FileMatrici.chiudi();
  FileGeometria.chiudi();
  if (conCarichi) FileCarichi.elimina();
}

void CalcoloZolmir::osservaRisultati() {
  if (osservatore != nullptr) osservatore->RisultatiTelaio(*this, TelaioCorrente, SelettoreStampa);
}

void EseguiCalcoloZolmir(engine::Esecuzione& run) { CalcoloZolmir(run).Esegui(); }

}  // namespace spaceframe
