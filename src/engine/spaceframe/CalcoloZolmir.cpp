/*
 * Drives a space-frame run. General data are read first, and the grid, frame summary, storey
 * system, load case and modes are sized from them. The frame phase writes each condensed frame to
 * a temporary file while adding its stiffness to the storey system. The storey system is then
 * condensed once. After that, every load case reads the frames back for a static solution, a modal
 * one, or both. VettoreSpaziale_ carries storey loads in and displacements out between these
 * steps.
 */
#include "engine/spaceframe/CalcoloZolmir.h"

#include <set>
#include <utility>
#include <vector>

#include "engine/numeric/NumericError.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/numeric/Annullamento.h"
#include "engine/planeframe/IncogniteTelaio.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/StampeComuni.h"
#include "engine/spaceframe/ImpalcatiQuasiLabili.h"
#include "engine/spaceframe/IncogniteNominate.h"
#include "engine/spaceframe/NodiNelloSpazio.h"
#include "engine/spaceframe/StampeImpalcati.h"
#include "engine/spaceframe/StampeRisultati.h"

namespace spaceframe {

// dati_ is declared before telaio_, so it is already built when telaio_ takes it by reference.
CalcoloZolmir::CalcoloZolmir(engine::Esecuzione& run, OsservatoreZolmir* osservatore)
    : run_(run),
      osservatore_(osservatore),
      telaio_(run, dati_),
      fileTelai_(run),
      FileCarichi_(run, 5, kCarSpa),
      FileModali_(run) {}

void CalcoloZolmir::Esegui() {
  dati_.LeggiDatiGenerali(run_);
  const int n = dati_.NumImpalcati();
  // All these sizes come from the general data, so they must follow LeggiDatiGenerali.
  Graticcio_ = TabellaGraticcio(dati_.NumNodiGraticcio());
  riepilogo_ = RiepilogoTelai(dati_.NumTelai());
  sistema_ = SistemaSpaziale(n, dati_.NumNodiComuni());
  schema_ = SchemaDiCarico(n);
  modi_ = ModiSpaziali(n);
  dati_.StampaDatiGenerali(run_);

  faseTelai();
  run_.fase(engine::FaseCalcolo::SistemaImpalcati, 1, 1);
  try {
    sistema_.CondensaSpaziale();
  } catch (const numeric::NumericError& e) {
    // Rethrows naming the storey or common-node unknown given by the failing index.
    engine::rilanciaNominando(e, nomeIncognitaImpalcati(n, dati_.NumNodiComuni(), e.incognita()));
  }
  // Only a warning: the run goes on.
  if (const std::string avviso = avvisoImpalcatiQuasiLabili(sistema_.MatriceSpazialeCondensata(), n,
                                                            dati_.NumNodiComuni());
      !avviso.empty()) {
    run_.report.righeVuote(2);
    run_.report.riga(avviso);
  }
  // Sized after the frame phase, because faseTelaiNelloSpazio can rebuild sistema_ with more
  // common nodes.
  VettoreSpaziale_ = numeric::EngineMatrix::vector(sistema_.NumGdl());

  // Every load case to the end of the data; a tail of blank or comment lines
  // is no case.
  while (run_.dati.AltriDati()) {
    schema_.leggiTipoSchema(run_);
    run_.fase(engine::FaseCalcolo::SchemiDiCarico, schema_.NumeroSchema(), 0);
    const int TipoSchema = schema_.TipoSchema();
    const int CarichiSuiTelai = schema_.CarichiSuiTelai();
    // A case of kind 0 reads no storey data; it can only carry frame loads.
    if (TipoSchema != 0) {
      schema_.LeggiImpalcati(run_);
      schema_.StampaIntestazioneSchema(run_);
    }
    if (TipoSchema > 1) {
      AnalisiModaleInsieme();
      NoteCalcolo();
    }
    // For example, a modal case of kind 3 with CarichiSuiTelai 1 also gets a static solution after
    // its modes, while kind 0 without frame loads solves nothing.
    const bool soluzioneStatica = TipoSchema == 1 || CarichiSuiTelai == 1;
    // The storey loads are written first; passataCarichi then brings the frames' condensed loads
    // onto the same vector.
    if (soluzioneStatica) schema_.CarichiImpalcati(VettoreSpaziale_);
    if (CarichiSuiTelai == 1) passataCarichi();
    if (soluzioneStatica) passataRisultati();
    run_.notifiche.NotificaAvanzamento(2, schema_.NumeroSchema());
  }
  // Only the frame file is deleted here; CARSPA goes in passataRisultati and the mode files in
  // AnalisiModaleInsieme.
  CancellaFileTemporanei();
}

void CalcoloZolmir::faseTelai() {
  fileTelai_.apriScrittura();
  // Shared nodes found from geometry need every frame read before any frame is condensed.
  if (nodiNelloSpazio()) {
    faseTelaiNelloSpazio();
  } else {
    for (int i = 1; i <= dati_.NumTelai(); ++i) {
      leggiTelaio(i);
      condensaTelaio(i);
    }
  }
  fileTelai_.chiudi();
}

bool CalcoloZolmir::nodiNelloSpazio() const { return nodiComuniDallaGeometria(run_.impostazioni); }

void CalcoloZolmir::leggiTelaio(int i) {
  run_.fase(engine::FaseCalcolo::LetturaTelai, i, dati_.NumTelai());
  telaio_.LeggiTelaio(i, Graticcio_);
  telaio_.GeneraTelaio();
  telaio_.LeggiCorrispondenzaImpalcati(Graticcio_);
  riepilogo_.registra(telaio_);
  telaio_.StampaTelaio();
  const elements::ModelloTelaio& m = telaio_.Telaio();
  run_.notifiche.NotificaGeometria(m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.TipoAsta, m.EstremiAsta);
}

void CalcoloZolmir::condensaTelaio(int i) {
  run_.fase(engine::FaseCalcolo::CondensazioneTelai, i, dati_.NumTelai());
  try {
    telaio_.CondensaTelaio();
  } catch (const numeric::NumericError& e) {
    engine::rilanciaNominando(e, nomeIncognitaTelaio(i, telaio_.Telaio(), telaio_.ImpalcatoTraverso(), e.incognita()));
  }
  if (dati_.NumNodiComuni() > 0)
    sistema_.FormaMatSpa(telaio_.trasformazione(Graticcio_), telaio_.KTT(), Graticcio_, rigidezzaAssemblata());
  else
    sistema_.FormaMatSpa(telaio_.trasformazione(Graticcio_), telaio_.KTT(), Graticcio_);
  // Called after the frame is added to the storey system and before it is saved.
  if (osservatore_ != nullptr) osservatore_->TelaioCondensato(*this, i);
  telaio_.SalvaTelaio(fileTelai_);
  run_.notifiche.NotificaAvanzamento(1, 1);
}

RigidezzaAssemblata CalcoloZolmir::rigidezzaAssemblata() const {
  const elements::ModelloTelaio& m = telaio_.Telaio();
  const int nc = m.NumGdlCondensati;
  const int na = m.NumGdl - nc;
  // nc condensed DOFs and na internal ones; KAA is banded, with SemiBanda columns per internal
  // DOF.
  RigidezzaAssemblata a{telaio_.numero(),
                        numeric::EngineMatrix::matrix(nc, nc),
                        numeric::EngineMatrix::matrix(nc, na),
                        numeric::EngineMatrix::matrix(na, m.SemiBanda),
                        m.SemiBanda,
                        std::vector<int>(static_cast<std::size_t>(na), 0),
                        telaio_.gdlComuni()};
  engine::AssemblaRigidezzaTelaio(m, run_.impostazioni.DefTag, nc, a.KTT, a.KTA, a.KAA);
  for (int n = 1; n <= m.NumNodi; ++n)
    for (int c = 1; c <= 3; ++c)
      if (const int g = m.TabellaGdl(n, c); g > nc) a.nodiInterni[static_cast<std::size_t>(g - nc - 1)] = n;
  return a;
}

void CalcoloZolmir::faseTelaiNelloSpazio() {
  std::vector<TelaioInMemoria::TelaioLetto> letti;
  for (int i = 1; i <= dati_.NumTelai(); ++i) {
    leggiTelaio(i);
    // Only one frame fits in telaio_, so each frame's data are taken out before the next one is
    // read.
    letti.push_back(telaio_.letto());
  }
  std::vector<TelaioNelloSpazio> telai;
  for (const TelaioInMemoria::TelaioLetto& t : letti) {
    // A rectangular-mesh frame's node 2 is the foot of its first column line.
    const bool rettangolare = dati_.TipoTelaio(t.numero) == "R" && t.Telaio.NumNodi >= 2;
    telai.push_back({t.numero, dati_.XTelaio(t.numero), dati_.YTelaio(t.numero), dati_.AngoloTelaio(t.numero),
                     &t.Telaio, rettangolare ? t.Telaio.CoordX(2) : 0});
  }
  std::vector<NodoComune> nodiLetti;
  for (int s = 1; s <= dati_.NumNodiComuni(); ++s) nodiLetti.push_back(dati_.NodoComuneN(s));
  NodiNelloSpazio comuni = trovaNodiNelloSpazio(telai, nodiLetti);
  // A section of no area has nothing to divide.
  std::set<SezioneDivisa> divise;
  for (std::size_t t = 0; t < letti.size(); ++t) {
    const elements::ModelloTelaio& m = letti[t].Telaio;
    for (int a = 1; a <= m.NumAste; ++a) {
      const int quanti = comuni.telaiPerAsta[t][static_cast<std::size_t>(a) - 1];
      // Only members held by more than one frame and with a section of nonzero area count; the set
      // keeps each pair of section and frame count once.
      if (quanti > 1 && m.AreaSezione(m.SezioneAsta(a)) != 0) divise.insert({m.SezioneAsta(a), quanti});
    }
  }
  dati_.condividiNodiTelai(std::move(comuni.nodi), {divise.begin(), divise.end()});
  // Rebuilt because the number of common nodes may have grown.
  sistema_ = SistemaSpaziale(dati_.NumImpalcati(), dati_.NumNodiComuni());
  if (dati_.NumNodiComuni() > 0) dati_.stampaNodiComuni(run_.report);
  for (int i = 1; i <= dati_.NumTelai(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i) - 1;
    telaio_.riprendi(std::move(letti[k]), comuni.telaiPerAsta[k]);
    condensaTelaio(i);
  }
}

void CalcoloZolmir::passataCarichi() {
  // A case of kind 1 has already printed its heading; any other kind gets the static heading here.
  if (schema_.TipoSchema() != 1) engine::stampaSchemaDiCarico(run_.report, schema_.NumeroSchema(), false);
  fileTelai_.apriLettura();
  FileCarichi_.apriScrittura();
  for (int i = 1; i <= dati_.NumTelai(); ++i) {
    numeric::verificaAnnullamento();
    telaio_.RileggiTelaio(i, fileTelai_);
    telaio_.LeggiCarichiTelaio();
    telaio_.StampaCarichiTelaio(schema_.NumeroSchema());
    telaio_.CondensaCarichiTelaio();
    telaio_.SalvaCarichiTelaio(FileCarichi_);
    // The frame's condensed loads go to storey coordinates and onto VettoreSpaziale_ before the
    // storey solution.
    CarichiTelaioSpaziali(telaio_.trasformazione(Graticcio_), telaio_.VettoreCondensato(), VettoreSpaziale_);
  }
  fileTelai_.chiudi();
  FileCarichi_.chiudi();
}

void CalcoloZolmir::passataRisultati() {
  const bool conCarichi = schema_.CarichiSuiTelai() == 1;
  // Solved in place: the loads are replaced by storey and grid displacements.
  RisolviImpalcati();
  StampaRisultatiImpalcati();
  fileTelai_.apriLettura();
  if (conCarichi) FileCarichi_.apriLettura();
  SelettoreStampa_ = 0;
  std::vector<ForzaNodoComune> forzeComuni;
  for (int i = 1; i <= dati_.NumTelai(); ++i) {
    numeric::verificaAnnullamento();
    telaio_.RileggiTelaio(i, fileTelai_);
    // Without frame loads, CARSPA is not read.
    telaio_.RileggiCarichiTelaio(conCarichi, FileCarichi_);
    telaio_.SpostamentiTelaio(VettoreSpaziale_, Graticcio_);
    telaio_.SollecitazioniTelaio();
    telaio_.RisultatiRettangolari();
    telaio_.StampaRisultatiTelaio(SelettoreStampa_, riepilogo_.UnTraversoPerPiano(i), FileModali_);
    osservaRisultati();
    const std::vector<GdlComune> comuni = telaio_.gdlComuni();
    for (std::size_t k = 0; k < comuni.size(); ++k)
      forzeComuni.push_back({comuni[k].posizione - 3 * dati_.NumImpalcati(), i, comuni[k].nodo,
                             telaio_.ForzeComuni()[k]});
  }
  if (!forzeComuni.empty()) StampaForzeNodiComuni(run_.report, run_.impostazioni.SistInt, forzeComuni);
  NoteCalcolo();
  fileTelai_.chiudi();
  // CARSPA exists only when passataCarichi wrote it for this case.
  if (conCarichi) FileCarichi_.elimina();
}

void CalcoloZolmir::RisolviImpalcati() { sistema_.Risolvi(VettoreSpaziale_); }

void CalcoloZolmir::StampaRisultatiImpalcati() {
  run_.report.righeVuote(2);
  run_.report.riga("RISULTATI");
  StampaMotoImpalcati(run_.report, dati_.NumImpalcati(), VettoreSpaziale_);
}

void CalcoloZolmir::NoteCalcolo() {
  bool GenericiComuni = false;
  // Set when any generic frame has common nodes.
  for (int i = 1; i <= dati_.NumTelai(); ++i)
    GenericiComuni = GenericiComuni || (dati_.TipoTelaio(i) == "G" && dati_.ConNodiComuni(i));
  spaceframe::NoteCalcolo(run_.report, run_.impostazioni, riepilogo_.ConTelaiRet(), riepilogo_.ConMolleTelai(),
                          riepilogo_.ConWinklerTelai(), GenericiComuni);
}

void CalcoloZolmir::CancellaFileTemporanei() { fileTelai_.elimina(); }

void CalcoloZolmir::osservaRisultati() {
  // The observer is optional and is skipped when null.
  if (osservatore_ != nullptr) osservatore_->RisultatiTelaio(*this, telaio_.numero(), SelettoreStampa_);
}

void EseguiCalcoloZolmir(engine::Esecuzione& run) { CalcoloZolmir(run).Esegui(); }

}  // namespace spaceframe
