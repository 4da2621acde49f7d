// The data sections of the space-frame report: general data, each frame's
// data, the heading and data of each case, the frames' own loads.
#include <string>

#include "engine/planeframe/StampeTelaioGenerico.h"
#include "engine/planeframe/StampeTelaioRet.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"
#include "engine/shell/Spettro.h"
#include "engine/shell/StampeComuni.h"
#include "engine/spaceframe/DatiGenerali.h"
#include "engine/spaceframe/NodiNelloSpazio.h"
#include "engine/spaceframe/SchemaDiCarico.h"
#include "engine/spaceframe/StampeImpalcati.h"
#include "engine/spaceframe/StampeRisultati.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using engine::formaStampa;
using engine::MascheraNumformat;
using engine::Numformat;

// Prints the general data in a fixed order: heading, frame list, the grid when there are feet, the
// shared nodes, section types, then elastic moduli.
void DatiGenerali::StampaDatiGenerali(engine::Esecuzione& run) const {
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  engine::StampaIntestazione(report, "ZOLMIR 3.0", imp.FileInp, Titolo_);
  stampaElencoTelai(report);
  // The grid table is printed only when some frame stands on feet (ConPiedi_).
  if (ConPiedi_) StampaGraticcio(report, NumNodiGraticcio_);
  // Nodes found from the frames' geometry join the records once every frame
  // is read: the whole list follows the frames' data then, once.
  if (!NodiComuni_.empty() && !nodiComuniDallaGeometria(imp)) stampaNodiComuni(report);
  engine::StampaTipiSezione(report, imp.DefTag, Sezioni_);
  engine::StampaModuliElastici(report, imp.SistInt, imp.DefTag, Moduli_.E, Moduli_.G);
}

// One row per frame, 1..NumTelai_; each mask fixes its column's width so the rows line up under
// the heading.
void DatiGenerali::stampaElencoTelai(engine::Report& report) const {
  static const MascheraNumformat kTelaio(" ###       ");
  static const MascheraNumformat kX("   ###.##     ");
  static const MascheraNumformat kY("###.##       ");
  static const MascheraNumformat kAngolo("####.##");
  report.riga("DATI GEOMETRICI DELL'INSIEME SPAZIALE");
  report.righeVuote(1);
  report.riga("telaio   tipo    x (m)     y (m)   angolo (gradi)");
  report.righeVuote(1);
  for (int i = 1; i <= NumTelai_; ++i) {
    report.scrivi(Numformat(kTelaio, i));
    report.scrivi(TipoTelaio_(i));
    report.scrivi(Numformat(kX, XTelaio_(i)));
    report.scrivi(Numformat(kY, YTelaio_(i)));
    report.scrivi(Numformat(kAngolo, AngoloTelaio_(i)));
    report.fineRiga();
  }
}

// Each shared-node record prints one row per node. Only the first row of a record shows the
// record's number (primo), and a record with no nodes prints nothing.
void DatiGenerali::stampaNodiComuni(engine::Report& report) const {
  report.righeVuote(2);
  report.riga("NODI COMUNI A PIU' TELAI (spostamento verticale condiviso)");
  report.righeVuote(1);
  report.riga("nodo comune   telaio     nodo");
  report.righeVuote(1);
  for (int s = 1; s <= NumNodiComuni(); ++s) {
    bool primo = true;
    for (const NodoDiTelaio& n : NodoComuneN(s)) {
      ScriviNodoComune(report, primo, s, n.telaio, n.nodo);
      report.fineRiga();
      primo = false;
    }
  }
}

// Frames of kind "G" print their nodes and members. Any other kind prints its mesh heights and
// spans. The traverse-to-storey table follows in both cases.
void TelaioInMemoria::StampaTelaio() const {
  static const MascheraNumformat kTraverso("  ###            ");
  static const MascheraNumformat kImpalcato("###");
  engine::Report& report = run_.report;
  const engine::ImpostazioniCalcolo& imp = run_.impostazioni;
  report.righeVuote(3);
  report.riga("TELAIO N." + formaStampa(numero_));
  report.righeVuote(1);
  if (TipoTelaio() == "G") {
    engine::StampaNodi(report, Telaio_);
    // An axially rigid frame holds enlarged areas in memory, so the echo prints a copy that
    // carries the input's own areas.
    engine::StampaAste(report, assiRigidi() ? conAreeProprie() : Telaio_, imp.SistInt, imp.DefTag);
  } else {
    engine::StampaAltezze(report, TelaioRet_);
    engine::StampaLuciSezioni(report, imp.SistInt, TelaioRet_, Telaio_);
  }
  report.righeVuote(3);
  report.riga("CORRISPONDENZA TRA TRAVERSI ED IMPALCATI");
  report.righeVuote(1);
  report.riga("traverso       impalcato");
  // Traverses are listed from the highest number down, the same top-first order as the stiffness
  // table.
  for (int t = Telaio_.NumTraversi; t >= 1; --t) {
    report.scrivi(Numformat(kTraverso, t));
    report.scrivi(Numformat(kImpalcato, ImpalcatoTraverso_(t)));
    report.fineRiga();
  }
}

// Copies the model and replaces the areas only for section types that both tables hold. With 5
// input types and 7 in the model (divided sections appended), types 1..5 take the input areas and
// 6..7 keep the model's.
elements::ModelloTelaio TelaioInMemoria::conAreeProprie() const {
  elements::ModelloTelaio m = Telaio_;
  const elements::ModelloTelaio& Sezioni = dati_.Sezioni();
  for (int s = 1; s <= Sezioni.NumTipiSezione && s <= m.NumTipiSezione; ++s) m.AreaSezione(s) = Sezioni.AreaSezione(s);
  return m;
}

void SchemaDiCarico::StampaIntestazioneSchema(engine::Esecuzione& run) const {
  engine::Report& report = run.report;
  // Type 1 is a static case with storey loads; any other type is printed as a modal analysis with
  // masses, the seismic angle and the spectrum.
  if (TipoSchema_ == 1) {
    engine::stampaSchemaDiCarico(report, NumeroSchema_, false);
    StampaCarichiSpaziali(report, run.impostazioni.SistInt, NumImpalcati_, XmImpalcato_, YmImpalcato_, FxImpalcato_,
                          FyImpalcato_, MzImpalcato_);
    return;
  }
  // One blank less before "- ANALISI MODALE" than in the plane programs.
  report.righeVuote(3);
  report.riga("SCHEMA DI CARICO N." + formaStampa(NumeroSchema_) + "- ANALISI MODALE");
  StampaMasseImpalcati(report, NumImpalcati_, XmImpalcato_, YmImpalcato_, MassaImpalcato_, RhoImpalcato_);
  report.righeVuote(2);
  // The mask's ### is filled with the seismic angle in degrees.
  report.riga(Numformat("Angolo sisma =### gradi", AngoloSisma_));
  engine::StampaSpettro(report, ParametriSpettro_, PeriodiTR_, OrdinateTR_);
}

void TelaioInMemoria::StampaCarichiTelaio(int NumeroSchema) const {
  engine::Report& report = run_.report;
  const bool generico = TipoTelaio() == "G";
  const engine::CarichiRet& ret = CarichiTelaioRet_;
  // For kind "G" this adds the counts of nodal and member loads; for a mesh it adds its four load
  // flags. A sum of 0 means the frame has no loads in this case, and the function returns before
  // printing anything, heading included.
  const double carichi = generico ? Telaio_.NumCarichiNodali + Telaio_.NumCarichiAste
                                  : ret.ConCarichiVerticali + ret.ConMomentiNodali + ret.ConForzeVerticali +
                                        ret.ConForzeOrizzontali;
  if (carichi == 0) return;
  report.righeVuote(3);
  report.riga("TELAIO N." + formaStampa(numero_) + "- schema di carico n." + formaStampa(NumeroSchema));
  if (generico) {
    report.righeVuote(2);
    engine::StampaCarichi(report, Telaio_, run_.impostazioni.SistInt);
  } else {
    engine::StampaCarichiRet(report, run_.impostazioni.SistInt, TelaioRet_, Telaio_, CarichiTelaioRet_);
  }
}

}  // namespace spaceframe
