/*
 * Writes the report sections that the programs share: the run header with program, date, time,
 * input file and title; the elastic moduli; the horizontal displacements of the floor links; and
 * the heading of a load case. Each section opens with blank lines and writes its rows through
 * Report, with numbers formatted by Numformat masks or by the print form.
 */
#include "engine/shell/StampeComuni.h"

#include <string>

#include "base/TestoMostrabile.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"

namespace engine {

namespace {

// A whole number on `larghezza` digits with leading zeros.
std::string conZeri(int n, std::size_t larghezza = 2) {
  std::string s = formaPiana(n);
  // Pads on the left, so 7 becomes "07" and, with a width of 4, 123 becomes "0123"; a text that is
  // already long enough is left as it is.
  if (s.size() < larghezza) s.insert(0, larghezza - s.size(), '0');
  return s;
}

}  // namespace

void StampaIntestazione(Report& report, std::string_view NomeProgramma, std::string_view FileInp,
                        std::string_view Titolo) {
  const DataOra t = report.adesso();
  report.scrivi("Programma: ");
  report.scrivi(NomeProgramma);
  report.scrivi("         data: " + conZeri(t.giorno) + "/" + conZeri(t.mese) + "/" +
                conZeri(t.anno, 4));
  report.riga("     ora: " + conZeri(t.ore) + ":" + conZeri(t.minuti));
  report.scrivi("File dati: ");
  report.riga(base::nomeSuUnaRiga(FileInp));
  report.righeVuote(2);
  report.riga(Titolo);
  report.righeVuote(3);
}

void StampaModuliElastici(Report& report, bool SistInt, bool DefTag, double E, double G) {
  const char* unita = SistInt ? " N/mm2" : " kg/cm2";
  report.righeVuote(3);
  report.riga("Modulo di elasticita' normale =     " + formaStampa(E) + unita);
  if (DefTag) report.riga("Modulo di elasticita' tangenziale = " + formaStampa(G) + unita);
}

void StampaSpostamentiTraversi(Report& report, int NumTraversi,
                               const numeric::EngineMatrix& SpostamentiAssoluti,
                               const numeric::EngineMatrix& SpostamentiRelativi,
                               bool unTraversoPerPiano) {
  // The static masks are parsed once and then reused on every row of every call, so the mask text
  // is not split again for each value.
  static const MascheraNumformat kTraverso("   ##          ");
  static const MascheraNumformat kAssoluto("####.###         ");
  static const MascheraNumformat kRelativo("####.###");
  report.righeVuote(3);
  report.riga("SPOSTAMENTO ORIZZONTALE DEI TRAVERSI");
  report.righeVuote(1);
  if (unTraversoPerPiano) {
    report.riga(" traverso      spostamento      spostamento");
    report.riga("              assoluto (mm)    relativo (mm)");
  } else {
    report.riga(" traverso      spostamento");
  }
  report.righeVuote(1);
  for (int k = NumTraversi; k >= 1; --k) {
    report.scrivi(Numformat(kTraverso, k));
    // Displacements are multiplied by 1000 to match the (mm) headings. The relative column appears
    // only with one link per floor, which matches the choice of heading above.
    report.scrivi(Numformat(kAssoluto, 1000 * SpostamentiAssoluti(k)));
    if (unTraversoPerPiano) report.scrivi(Numformat(kRelativo, 1000 * SpostamentiRelativi(k)));
    report.fineRiga();
  }
}

void stampaSchemaDiCarico(Report& report, int n, bool modale) {
  report.righeVuote(3);
  report.riga("SCHEMA DI CARICO N." + formaStampa(n) + (modale ? " - ANALISI MODALE" : ""));
}

}  // namespace engine
