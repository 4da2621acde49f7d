// The data sections of the space-frame report: general data, each frame's
// data, the heading and data of each case, the frames' own loads.
#include <string>

#include "engine/FormeNumeri.h"
#include "engine/Numformat.h"
#include "engine/Spettro.h"
#include "engine/StampeComuni.h"
#include "engine/StampeTelaioGenerico.h"
#include "engine/StampeTelaioRet.h"
#include "spaceframe/CalcoloZolmir.h"
#include "spaceframe/StampeImpalcati.h"

namespace spaceframe {

using engine::formaStampa;
using engine::MascheraNumformat;
using engine::Numformat;

// Writes the general part of the report in this order: the heading with the program name, the
// input file and the title, then the frame list, then the grid nodes (only when ConPiedi is set),
// then the section types and the elastic moduli.
void CalcoloZolmir::StampaDatiGenerali() {
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  engine::StampaIntestazione(report, "ZOLMIR 3.0", imp.FileInp, Titolo);
  stampaElencoTelai();
  if (ConPiedi) StampaGraticcio(report, NumNodiGraticcio);
  engine::StampaTipiSezione(report, imp.DefTag, Sezioni);
  engine::StampaModuliElastici(report, imp.SistInt, imp.DefTag, Moduli.E, Moduli.G);
}

// Prints one row per frame, from 1 to NumTelai: its number, its type string, its x and y position
// in metres, and its angle in degrees. The static masks are built once and are shared by every
// call.
void CalcoloZolmir::stampaElencoTelai() {
  // The widths of the masks keep each value under its heading in the header row printed below.
  static const MascheraNumformat kTelaio(" ###       ");
  static const MascheraNumformat kX("   ###.##     ");
  static const MascheraNumformat kY("###.##       ");
  static const MascheraNumformat kAngolo("####.##");
  engine::Report& report = run.report;
  report.riga("DATI GEOMETRICI DELL'INSIEME SPAZIALE");
  report.righeVuote(1);
  report.riga("telaio   tipo    x (m)     y (m)   angolo (gradi)");
  report.righeVuote(1);
  for (int i = 1; i <= NumTelai; ++i) {
    report.scrivi(Numformat(kTelaio, i));
    report.scrivi(TipoTelaio(i));
    report.scrivi(Numformat(kX, XTelaio(i)));
    report.scrivi(Numformat(kY, YTelaio(i)));
    report.scrivi(Numformat(kAngolo, AngoloTelaio(i)));
    report.fineRiga();
  }
}

// Prints the frame at TelaioCorrente. A type "G" frame shows its nodes and its members. Any other
// type shows its heights and its spans and sections, which are read from both TelaioRet and
// Telaio. Both kinds then get the table that pairs each traverso with its storey.
void CalcoloZolmir::StampaTelaio() {
  static const MascheraNumformat kTraverso("  ###            ");
  static const MascheraNumformat kImpalcato("###");
  engine::Report& report = run.report;
  const engine::ImpostazioniCalcolo& imp = run.impostazioni;
  report.righeVuote(3);
  report.riga("TELAIO N." + formaStampa(TelaioCorrente));
  report.righeVuote(1);
  if (TipoTelaio(TelaioCorrente) == "G") {
    engine::StampaNodi(report, Telaio);
    engine::StampaAste(report, Telaio, imp.SistInt, imp.DefTag);
  } else {
    engine::StampaAltezze(report, TelaioRet);
    engine::StampaLuciSezioni(report, imp.SistInt, TelaioRet, Telaio);
  }
  report.righeVuote(3);
  report.riga("CORRISPONDENZA TRA TRAVERSI ED IMPALCATI");
  report.righeVuote(1);
  report.riga("traverso       impalcato");
  // Counts down from NumTraversi, so the top traverso comes first. With NumTraversi at 0, only the
  // table heading is printed.
  for (int t = Telaio.NumTraversi; t >= 1; --t) {
    report.scrivi(Numformat(kTraverso, t));
    report.scrivi(Numformat(kImpalcato, ImpalcatoTraverso(t)));
    report.fineRiga();
  }
}

// When TipoSchema is 1 the case is static: the standard case heading is followed by the storey
// forces and their points of application. Any other value is printed as a modal case: the storey
// masses, the seismic angle and the response spectrum.
void CalcoloZolmir::StampaIntestazioneSchema() {
  engine::Report& report = run.report;
  if (TipoSchema == 1) {
    engine::stampaSchemaDiCarico(report, NumeroSchema, false);
    StampaCarichiSpaziali(report, run.impostazioni.SistInt, NumImpalcati, XmImpalcato, YmImpalcato, FxImpalcato,
                          FyImpalcato, MzImpalcato);
    return;
  }
  // One blank less before "- ANALISI MODALE" than in the plane programs.
  report.righeVuote(3);
  report.riga("SCHEMA DI CARICO N." + formaStampa(NumeroSchema) + "- ANALISI MODALE");
  StampaMasseImpalcati(report, NumImpalcati, XmImpalcato, YmImpalcato, MassaImpalcato, RhoImpalcato);
  report.righeVuote(2);
  report.riga(Numformat("Angolo sisma =### gradi", AngoloSisma));
  engine::StampaSpettro(report, ParametriSpettro, PeriodiTR, OrdinateTR);
}

// Adds up the frame's load counts: nodal plus member loads for a type "G" frame, or the four load
// flags for any other type. For example, 2 nodal loads and 0 member loads give 2, so the section
// is printed.
void CalcoloZolmir::StampaCarichiTelaio() {
  engine::Report& report = run.report;
  const bool generico = TipoTelaio(TelaioCorrente) == "G";
  const double carichi = generico ? Telaio.NumCarichiNodali + Telaio.NumCarichiAste
                                  : CarichiTelaioRet.ConCarichiVerticali + CarichiTelaioRet.ConMomentiNodali +
                                        CarichiTelaioRet.ConForzeVerticali + CarichiTelaioRet.ConForzeOrizzontali;
  // When the sum is zero, nothing is printed for this frame in this case, not even its heading.
  if (carichi == 0) return;
  report.righeVuote(3);
  report.riga("TELAIO N." + formaStampa(TelaioCorrente) + "- schema di carico n." + formaStampa(NumeroSchema));
  if (generico) {
    report.righeVuote(2);
    engine::StampaCarichi(report, Telaio, run.impostazioni.SistInt);
  } else {
    engine::StampaCarichiRet(report, run.impostazioni.SistInt, TelaioRet, Telaio, CarichiTelaioRet);
  }
}

}  // namespace spaceframe
