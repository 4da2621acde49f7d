/*
 * Prints the report block of one mode, for a plane frame or a space frame. Both start with
 * intestazioneModo, which writes the heading and the lines for the period, w2, participation
 * factor and spectral ordinate of mode Modo. Each then prints one row per floor link or storey,
 * from the highest down to 1.
 */
#include "engine/shell/StampaModi.h"

#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"

namespace engine {

using numeric::EngineMatrix;

namespace {

// The lines common to both blocks, up to the blank line after the ordinate.
void intestazioneModo(Report& report, int Modo, const EngineMatrix& Omega2, const EngineMatrix& Periodi,
                      const EngineMatrix& OrdinateSpettrali, const EngineMatrix& Partecipazione) {
  report.righeVuote(3);
  report.riga("ANALISI MODALE - modo" + formaStampa(Modo));
  report.righeVuote(1);
  // Each scrivi appends a fixed-width field to the same line, and riga ends that line with the
  // last field.
  report.scrivi(Numformat("T =##.#### s          ", Periodi(Modo)));
  report.scrivi(Numformat("omega2 =#####.####         ", Omega2(Modo)));
  report.riga(Numformat("p =####.####", Partecipazione(Modo)));
  report.righeVuote(1);
  report.riga(Numformat("ordinata spettrale  beta =##.####       ", OrdinateSpettrali(Modo)));
  report.righeVuote(1);
}

}  // namespace

void StampaModoPiano(Report& report, bool SistInt, int NumTraversi, int Modo, const EngineMatrix& Omega2,
                     const EngineMatrix& ModiPropri, const EngineMatrix& Periodi,
                     const EngineMatrix& OrdinateSpettrali, const EngineMatrix& Partecipazione,
                     const EngineMatrix& ForzeModali) {
  intestazioneModo(report, Modo, Omega2, Periodi, OrdinateSpettrali, Partecipazione);
  report.riga(SistInt ? " traverso       def.modale    forze (kN)" : " traverso       def.modale     forze (t)");
  report.righeVuote(1);
  // Both masks are eight places wide, so the force column keeps its width; kN values get two
  // decimals and tonnes get three.
  const char* mascheraForza = SistInt ? "#####.##" : "####.###";
  for (int t = NumTraversi; t >= 1; --t) {
    report.scrivi(Numformat("   ##          ", t));
    report.scrivi(Numformat("###.######     ", ModiPropri(t, Modo)));
    report.riga(Numformat(mascheraForza, ForzeModali(t)));
  }
}

void StampaModoSpaziale(Report& report, int NumImpalcati, int Modo, const EngineMatrix& Omega2,
                        const EngineMatrix& ModiPropri, const EngineMatrix& Periodi,
                        const EngineMatrix& OrdinateSpettrali, const EngineMatrix& Partecipazione) {
  intestazioneModo(report, Modo, Omega2, Periodi, OrdinateSpettrali, Partecipazione);
  report.riga("impalcato                deformata modale");
  report.riga("                   Vx            Vy          rotaz.");
  report.righeVuote(1);
  const int n = NumImpalcati;
  for (int k = n; k >= 1; --k) {
    report.scrivi(Numformat("   ##          ", k));
    report.scrivi(Numformat("###.######    ", ModiPropri(k, Modo)));
    // With NumImpalcati = 3, storey 2 prints DOFs 2, 5 and 8 of the mode.
    report.scrivi(Numformat("###.######    ", ModiPropri(n + k, Modo)));
    report.riga(Numformat("###.######", ModiPropri(2 * n + k, Modo)));
  }
}

}  // namespace engine
