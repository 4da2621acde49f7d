// The result sections of the space-frame report: each frame's results with
// its stiffness table, and the closing notes.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/planeframe/StampeTelaioGenerico.h"
#include "engine/planeframe/StampeTelaioRet.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"
#include "engine/shell/StampeComuni.h"
#include "engine/spaceframe/StampeRisultati.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using engine::MascheraNumformat;
using engine::Numformat;

// s = -1 adds the envelope to the title and s > 0 adds the mode number; any other value prints the
// bare title. The printing and the modal file branch on s too. Trascurabile_ is kept on the frame,
// beyond deciding this printout.
void TelaioInMemoria::StampaRisultatiTelaio(int SelettoreStampa, bool UnTraversoPerPiano, FileModi& FileModali) {
  engine::Report& report = run_.report;
  const engine::ImpostazioniCalcolo& imp = run_.impostazioni;
  const int i = numero_;
  const int s = SelettoreStampa;
  const bool generico = TipoTelaio() == "G";
  const elements::ModelloTelaio& m = Telaio_;
  // Reduced output prints nothing of a single mode.
  const bool stampa = !imp.OutRid || s <= 0;
  if (stampa) {
    std::string titolo = "TELAIO N." + engine::formaStampa(i);
    if (s == -1) titolo += "- inviluppo dei modi";
    if (s > 0) titolo += "- modo n." + engine::formaStampa(s);
    report.righeVuote(3);
    report.riga(titolo);
  }
  // The envelope of an "R" frame is formed only when some mode was not
  // negligible, and its member forces N1 ... M2 are still the last mode's.
  Trascurabile_ = s == -1 && !generico
                      ? false
                      : VerificaTrascurabili(imp.SistInt, m.NumAste, m.N1, m.V1, m.M1, m.N2, m.V2, m.M2);
  if (stampa) {
    // The storey drifts print whenever the section prints. What follows depends on whether the
    // member forces are negligible and on the frame type ("G" being the generic one).
    engine::StampaSpostamentiTraversi(report, m.NumTraversi, SpostamentiAssoluti_, SpostamentiRelativi_,
                                      UnTraversoPerPiano);
    if (Trascurabile_) {
      report.righeVuote(1);
      report.riga("I valori delle caratteristiche della sollecitazione sono trascurabili");
    } else if (generico) {
      numeric::EngineMatrix squilibrio = m.SquilibrioNodi;  // the printer changes what it is given
      engine::StampaRisultati(report, imp.SistInt, s, m, squilibrio);
    } else {
      engine::StampaRisultatiRet(report, imp.SistInt, s, TelaioRet_, m, RisultatiRet_);
    }
    // The stiffness table prints only with CalcRig, and never for the envelope (s = -1).
    if (imp.CalcRig && s != -1)
      StampaRigidezzaTelaio(report, imp.SistInt, m, ForzaTraverso_, TaglioTraverso_, SpostamentiAssoluti_,
                            SpostamentiRelativi_);
  }
  // This is written outside the stampa test. Under reduced output a mode's section is not printed,
  // yet its drifts and member results still reach that mode's temporary file in FileModali.
  if (s > 0) {
    FileTemporaneo& file = FileModali.file(s);
    ScriviSpostamentiTraversi(file, m.NumTraversi, SpostamentiAssoluti_, SpostamentiRelativi_);
    if (generico)
      ScriviTelaioGenerico(file, m.NumGdl, m.NumAste, m.VettoreSoluzione, m.M1, m.M2, m.V1, m.V2, m.N1, m.N2);
    else
      ScriviTelaioRettangolare(file, m.NumTraversi, TelaioRet_, RisultatiRet_);
  }
}

// Each storey's stiffness is its shear over its relative drift, divided by 1000 to give force per
// mm. Shear 200 kN over a drift of 0.004 m gives 200 / 0.004 / 1000 = 50 kN/mm, printed beside the
// drift shown as 4.0000 mm.
void StampaRigidezzaTelaio(engine::Report& report, bool SistInt, const elements::ModelloTelaio& m,
                           const numeric::EngineMatrix& ForzaTraverso, const numeric::EngineMatrix& TaglioTraverso,
                           const numeric::EngineMatrix& SpostamentiAssoluti,
                           const numeric::EngineMatrix& SpostamentiRelativi) {
  static const MascheraNumformat kTraverso("###    ");
  static const MascheraNumformat kForza("#####.##    ");
  static const MascheraNumformat kTaglio("#####.##   ");
  static const MascheraNumformat kAssoluto("####.####   ");
  static const MascheraNumformat kRelativo("####.####");
  static const MascheraNumformat kRigidezza("   ######.####");
  // The greatest node ordinate, taken with 0; a frame with nothing above 0
  // compares its drifts with 1 m.
  double AltezzaTelaio = 0;
  for (int k = 1; k <= m.NumNodi; ++k) AltezzaTelaio = std::max(AltezzaTelaio, m.CoordY(k));
  if (AltezzaTelaio == 0) AltezzaTelaio = 1;

  report.righeVuote(1);
  report.riga("Rigidezza del telaio a ciascun piano");
  report.righeVuote(1);
  report.riga("piano     forza      taglio    spo.ass.    spo.rel.     rigidezza");
  report.riga(SistInt ? "           (kN)       (kN)       (mm)        (mm)        (kN/mm)"
                                       : "           (t)        (t)        (mm)        (mm)        (t/mm)");
  // Storeys run from the top one (NumTraversi) down to 1.
  for (int j = m.NumTraversi; j >= 1; --j) {
    report.scrivi(Numformat(kTraverso, j));
    report.scrivi(Numformat(kForza, ForzaTraverso(j)));
    report.scrivi(Numformat(kTaglio, TaglioTraverso(j)));
    report.scrivi(Numformat(kAssoluto, 1000 * SpostamentiAssoluti(j)));
    report.scrivi(Numformat(kRelativo, 1000 * SpostamentiRelativi(j)));
    // The drift is tested relative to the frame's height, so the cut-off scales with the frame. At
    // 12 m of height, a drift below 1.2E-14 m prints +++++++ instead of a stiffness.
    if (std::abs(SpostamentiRelativi(j) / AltezzaTelaio) > 1E-15)
      report.scrivi(Numformat(kRigidezza, TaglioTraverso(j) / SpostamentiRelativi(j) / 1000));
    else
      report.scrivi("       +++++++");
    report.fineRiga();
  }
}

namespace {

// A number of `cifre` digits after `spazi` blanks, as a mask of as many '#'
// prints it; a longer number takes its digits from the blanks first, so
// that the column keeps its right edge as long as it can, and then widens.
std::string numeroInColonna(int n, int spazi, int cifre) {
  const int lunghezza = static_cast<int>(std::to_string(n).size());
  // With spazi 3 and cifre 3: 123 gives "   ###", width 6. 12345 has oltre 2 and gives " #####",
  // still width 6. 1234567 has oltre 4, leaves no blanks and gives "#######", width 7.
  const int oltre = std::max(0, lunghezza - cifre);
  return Numformat(std::string(static_cast<std::size_t>(std::max(0, spazi - oltre)), ' ') +
                       std::string(static_cast<std::size_t>(cifre + oltre), '#'),
                   n);
}

}  // namespace

// Only the first row of a shared node shows its number. The others get 12 blanks, the width of
// that field while the number has at most three digits, so telaio and nodo stay in their columns.
void ScriviNodoComune(engine::Report& report, bool primo, int comune, int telaio, int nodo) {
  // "   ###      ", "  ###   ", "  #####" where the numbers fit.
  report.scrivi(primo ? numeroInColonna(comune, 3, 3) + std::string(6, ' ') : std::string(12, ' '));
  report.scrivi(numeroInColonna(telaio, 2, 3) + std::string(3, ' '));
  report.scrivi(numeroInColonna(nodo, 2, 5));
}

void StampaForzeNodiComuni(engine::Report& report, bool SistInt, std::vector<ForzaNodoComune> forze) {
  static const MascheraNumformat kForza("     ######.##");
  // The vector is a copy, so the caller's order is untouched. stable_sort groups the rows by
  // shared node while keeping, within each node, the order the frames were given in.
  std::stable_sort(forze.begin(), forze.end(),
                   [](const ForzaNodoComune& a, const ForzaNodoComune& b) { return a.comune < b.comune; });
  report.righeVuote(2);
  report.riga("FORZE VERTICALI NEI NODI COMUNI");
  report.righeVuote(1);
  report.riga(std::string("nodo comune   telaio     nodo      ") + (SistInt ? "forza (kN)" : "forza (t)"));
  report.righeVuote(1);
  for (std::size_t k = 0; k < forze.size(); ++k) {
    const ForzaNodoComune& f = forze[k];
    // Shared nodes 4, 4, 7 in sorted order print the number on the first and third rows only.
    const bool primo = k == 0 || forze[k - 1].comune != f.comune;
    ScriviNodoComune(report, primo, f.comune, f.telaio, f.nodo);
    report.scrivi(Numformat(kForza, f.forza));
    report.fineRiga();
  }
}

// ConTelaiRet, ConMolleTelai and ConWinklerTelai count as set only when equal to 1. The notes list
// the run's assumptions in a fixed order, followed by the warnings.
void NoteCalcolo(engine::Report& report, const engine::ImpostazioniCalcolo& imp, int ConTelaiRet, int ConMolleTelai,
                 int ConWinklerTelai, bool GenericiComuni) {
  report.righeVuote(2);
  report.riga("Il calcolo e' stato eseguito :");
  report.riga("- trascurando l'interazione tra aste di telai distinti che incidono");
  report.riga("  in uno stesso punto nodale");
  // The note on neglecting the columns' axial deformation in rectangular or trapezoidal frames
  // prints only when ConTelaiRet is 1 and DefEst is off. In every other case the report states
  // that axial deformation of the members was included.
  if (ConTelaiRet == 1 && !imp.DefEst) {
    report.riga("- trascurando la deformazione estensionale dei pilastri");
    report.riga("  di telai a maglie rettangolari o trapezie");
  } else {
    report.riga("- tenendo conto della deformazione estensionale delle aste");
  }
  // Beyond the frames' own method, and only where the columns shorten.
  if (imp.NodiComuni && imp.DefEst) {
    report.riga("- con un solo spostamento verticale per nodo comune a piu' telai");
  } else if (imp.NodiComuni) {
    report.riga("- ignorando l'opzione dei nodi comuni a piu' telai, che richiede");
    report.riga("  la deformazione estensionale delle aste");
  }
  // Those frames' members are axially rigid then (see TelaioInMemoria).
  if (GenericiComuni && !imp.DefEst) {
    report.riga("- trascurando la deformazione estensionale delle aste dei telai");
    report.riga("  generici con nodi comuni ad altri telai");
  }
  // The Winkler shear note appears only under DefTag; without DefTag, shear deformation is already
  // stated as neglected for every member.
  if (imp.DefTag) {
    report.riga("- tenendo conto della deformazione a taglio delle aste");
    if (ConWinklerTelai == 1) report.riga("- trascurando la deformazione a taglio delle aste su suolo alla Winkler");
  } else {
    report.riga("- trascurando la deformazione a taglio delle aste");
  }
  report.righeVuote(1);
  report.riga("Attenzione:");
  report.riga("- l'effettivo sforzo normale in ciascun pilastro dello schema spaziale");
  report.riga("  deve essere valutato  come somma  degli sforzi normali dei telai cui");
  report.riga("  esso appartiene");
  // The warning on yielding supports or foundation beams follows from springs or Winkler soil in
  // the frames.
  if (ConWinklerTelai == 1 || ConMolleTelai == 1) {
    report.riga("- la correttezza dei risultati ottenuti  potrebbe essere inficiata  da");
    report.riga("  cedimenti differenziali  dovuti alla presenza di  vincoli cedevoli o");
    report.riga("  travi di fondazione");
  }
  report.righeVuote(2);
}

}  // namespace spaceframe
