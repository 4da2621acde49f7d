/*
 * Writes the storey tables of a space-frame case into the report, and every table is built the
 * same way. It writes blank lines, a title and a header that names the units. Then it writes one
 * row per storey, from the top storey down, with each field written by scrivi and the row closed
 * by fineRiga. The loads and masses tables share their first three columns through
 * stampaPuntoImpalcato. Every mask is a function-local static, built on the first call and reused
 * by every later one.
 */
#include "engine/spaceframe/StampeImpalcati.h"

#include <string>

#include "engine/shell/Numformat.h"

namespace spaceframe {

using engine::MascheraNumformat;
using engine::Numformat;

namespace {

// Storey number and point of application, the first columns of both tables.
void stampaPuntoImpalcato(engine::Report& report, int j, const numeric::EngineMatrix& XmImpalcato,
                          const numeric::EngineMatrix& YmImpalcato) {
  // The blanks inside each mask are part of the printed field, so they are what spaces the columns
  // of the row.
  static const MascheraNumformat kImpalcato("   ###     ");
  static const MascheraNumformat kXm("###.##     ");
  static const MascheraNumformat kYm("###.##");
  report.scrivi(Numformat(kImpalcato, j));
  report.scrivi(Numformat(kXm, XmImpalcato(j)));
  report.scrivi(Numformat(kYm, YmImpalcato(j)));
}

}  // namespace

// SistInt chooses both the header's units and, field by field, the SI or technical mask, so the
// printed numbers always match the units named in the header.
void StampaCarichiSpaziali(engine::Report& report, bool SistInt, int NumImpalcati,
                           const numeric::EngineMatrix& XmImpalcato, const numeric::EngineMatrix& YmImpalcato,
                           const numeric::EngineMatrix& FxImpalcato, const numeric::EngineMatrix& FyImpalcato,
                           const numeric::EngineMatrix& MzImpalcato) {
  // Technical units print Fy with two decimals, Fx and Mz with three.
  static const MascheraNumformat kFxSI("    #####.##   ");
  static const MascheraNumformat kFySI("#####.##   ");
  static const MascheraNumformat kMzSI("######.##");
  static const MascheraNumformat kFxST("   ####.###   ");
  static const MascheraNumformat kFyST("####.##   ");
  static const MascheraNumformat kMzST("#####.###");
  report.righeVuote(2);
  report.riga("CARICHI AGENTI SULL'INSIEME SPAZIALE");
  report.righeVuote(1);
  report.riga(std::string("Impalcato   Xm (m)     Ym (m)     ") +
              (SistInt ? "Fx (kN)    Fy (kN)    Mz (kNm)" : "Fx (t)     Fy (t)     Mz (tm)"));
  report.righeVuote(1);
  // Top storey first; with NumImpalcati 0 only the heading is printed.
  for (int j = NumImpalcati; j >= 1; --j) {
    stampaPuntoImpalcato(report, j, XmImpalcato, YmImpalcato);
    report.scrivi(Numformat(SistInt ? kFxSI : kFxST, FxImpalcato(j)));
    report.scrivi(Numformat(SistInt ? kFySI : kFyST, FyImpalcato(j)));
    report.scrivi(Numformat(SistInt ? kMzSI : kMzST, MzImpalcato(j)));
    report.fineRiga();
  }
}

// There is no SistInt here: one set of masks and one header serve both systems of units.
void StampaMasseImpalcati(engine::Report& report, int NumImpalcati, const numeric::EngineMatrix& XmImpalcato,
                          const numeric::EngineMatrix& YmImpalcato, const numeric::EngineMatrix& MassaImpalcato,
                          const numeric::EngineMatrix& RhoImpalcato) {
  static const MascheraNumformat kMassa("       ####.###      ");
  static const MascheraNumformat kRho("###.##");
  report.righeVuote(2);
  report.riga("MASSE DISPOSTE SUGLI IMPLACATI");
  report.righeVuote(1);
  report.riga("Impalcato   Xm (m)     Ym (m)      massa (t)     rho (m)");
  report.righeVuote(1);
  for (int j = NumImpalcati; j >= 1; --j) {
    stampaPuntoImpalcato(report, j, XmImpalcato, YmImpalcato);
    report.scrivi(Numformat(kMassa, MassaImpalcato(j)));
    report.scrivi(Numformat(kRho, RhoImpalcato(j)));
    report.fineRiga();
  }
}

// Each component is multiplied by 1000 before printing: u = 0.0025 m prints as 2.500 mm, and a
// rotation of 0.0004 prints as 0.400.
void StampaMotoImpalcati(engine::Report& report, int NumImpalcati, const numeric::EngineMatrix& VettoreSpaziale) {
  static const MascheraNumformat kImpalcato("   ##  ");
  static const MascheraNumformat kComponente("     ####.###");
  const int n = NumImpalcati;
  report.righeVuote(2);
  report.riga("COMPONENTI DI MOVIMENTO DEGLI IMPALCATI");
  report.righeVuote(2);
  report.riga("Impalcato     Vx (mm)      Vy (mm)    rotaz.x1000");
  report.righeVuote(1);
  for (int j = n; j >= 1; --j) {
    report.scrivi(Numformat(kImpalcato, j));
    // For n = 3 and storey j = 2, the entries read are 2, 5 and 8.
    for (int d : {j, n + j, 2 * n + j}) report.scrivi(Numformat(kComponente, 1000 * VettoreSpaziale(d)));
    report.fineRiga();
  }
}

// The labels "omega =       " and "coefficienti =" are both 14 characters, as are the blanks that
// open the later rows, so every row of numbers starts in the same column.
void StampaCoefficientiCQC(engine::Report& report, int NumModi, double SmorzamentoCQC,
                           const numeric::EngineMatrix& Omega, const numeric::EngineMatrix& CoefficientiCQC) {
  static const MascheraNumformat kOmega("####.##");
  static const MascheraNumformat kCoefficiente("###.###");
  report.righeVuote(1);
  // The damping is a fraction, so 0.05 prints as 5.00 %.
  report.riga(Numformat("smorzamento  = ###.## %", 100 * SmorzamentoCQC));
  report.scrivi("omega =       ");
  for (int k = 1; k <= NumModi; ++k) report.scrivi(Numformat(kOmega, Omega(k)));
  report.fineRiga();
  for (int i = 1; i <= NumModi; ++i) {
    report.scrivi(i == 1 ? "coefficienti =" : "              ");
    // Row i lists CoefficientiCQC(i, 1..NumModi), so the whole NumModi x NumModi table is printed,
    // both triangles included.
    for (int j = 1; j <= NumModi; ++j) report.scrivi(Numformat(kCoefficiente, CoefficientiCQC(i, j)));
    report.fineRiga();
  }
}

}  // namespace spaceframe
