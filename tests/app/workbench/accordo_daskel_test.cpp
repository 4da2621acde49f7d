// The workbench and the engine's generic plane-frame program agree on one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "TelaioProva.h"
#include "app/workbench/FileBanco.h"
#include "engine/elements/ModelloTelaio.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/RecordComuni.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;

// 2 storeys (350, 300 cm) on column lines at 0, 400, 900 cm; nodes level by
// level from the feet. Columns 30 x 50, beams 30 x 60; the first node of each
// level carries its storey force, every beam 1000 kg/m.
constexpr int kLinee = 3;
const double kAscisse[kLinee] = {0, 400, 900};
const double kQuote[3] = {0, 350, 650};
const double kForze[3] = {0, 1000, 1500};

// Nodes are numbered level by level from 1, the line index varying fastest: nodo(l, c) = 3l + c +
// 1, so the feet are 1–3, the first floor 4–6 and the roof 7–9; for example nodo(2, 1) = 8.
int nodo(int livello, int linea) { return livello * kLinee + linea + 1; }

workbenchtest::Telaio telaioBanco() {
  workbenchtest::Telaio t;
  for (int l = 0; l < 3; ++l) {
    for (int c = 0; c < kLinee; ++c) {
      // Only the first node of levels 1 and 2 gets a horizontal force (1000, then 1500 kg); every
      // other node leaves that cell blank.
      t.nodo(std::to_string(int(kAscisse[c])), std::to_string(int(kQuote[l])), c == 0 && l > 0 ? std::to_string(int(kForze[l])) : "");
    }
  }
  // Each storey adds three columns and then two beams, so members 1–3 and 6–8 are columns and 4–5
  // and 9–10 are beams; the engine text below lists them in the same order, so member j means the
  // same bar in both programs.
  for (int l = 1; l < 3; ++l) {
    for (int c = 0; c < kLinee; ++c) t.asta(std::to_string(nodo(l - 1, c)), std::to_string(nodo(l, c)), "30", "50");
    for (int c = 0; c + 1 < kLinee; ++c) t.asta(std::to_string(nodo(l, c)), std::to_string(nodo(l, c + 1)), "30", "60", "1000");
  }
  // Only the three feet, nodes 1–3, are restrained, each with the default -1 codes.
  for (int c = 0; c < kLinee; ++c) t.vincolo(std::to_string(nodo(0, c)));
  return t;
}

// The same frame as the engine reads it, in technical units (m, t, kg/cm2),
// without shear deformation.
std::string telaioDaskel() {
  std::ostringstream s;
  s << "DASKEL,accordo\n9,10,0,2\n";
  for (int l = 0; l < 3; ++l) {
    // Coordinates go from cm to m (400 becomes 4); the feet get "111" and every upper node "000",
    // matching the three supports of the workbench frame.
    for (int c = 0; c < kLinee; ++c) s << kAscisse[c] / 100 << "," << kQuote[l] / 100 << "," << (l == 0 ? "111" : "000") << "\n";
  }
  s << "SISTEC\n250000\nR,0.3,0.5\nR,0.3,0.6\n";
  for (int l = 1; l < 3; ++l) {
    // The last field picks a section line: 1 is the 0.3 x 0.5 m column section, 2 the 0.3 x 0.6 m
    // beam section.
    for (int c = 0; c < kLinee; ++c) s << "T," << nodo(l - 1, c) << "," << nodo(l, c) << ",1\n";
    for (int c = 0; c + 1 < kLinee; ++c) s << "T," << nodo(l, c) << "," << nodo(l, c + 1) << ",2\n";
  }
  s << "2,4\n";
  // Storey forces in tonnes with the sign reversed: 1000 kg becomes -1 on node 4, and 1500 kg
  // becomes -1.5 on node 7.
  for (int l = 1; l < 3; ++l) s << nodo(l, 0) << "," << -kForze[l] / 1000 << ",0,0\n";
  // The beams 4, 5, 9 and 10 each carry -1 t/m, the 1000 kg/m of the workbench frame.
  for (int j : {4, 5, 9, 10}) s << j << ",0,-1\n";
  return s.str();
}

TEST(AccordoDaskel, EndMomentsAgreeWithinHalfAKilogramMetre) {
  testsupport::CartellaProva cartella;
  workbenchtest::ListatoProva lista;
  const EsitoAnalisi esito = calcolaDatiTelaio(telaioBanco().griglie, cartella.percorso(), lista);
  ASSERT_TRUE(esito) << esito.descrizione;
  // The end forces of all 10 members, in order, as the workbench analysis wrote them into the
  // folder.
  const std::vector<ForzeAsta> banco = LettoreMomento(cartella.percorso()).blocco(10);

  engine::ImpostazioniCalcolo imp;
  std::istringstream dati(telaioDaskel());
  std::ostringstream report;
  engine::Notifiche notifiche;
  engine::Esecuzione run(imp, dati, report, notifiche);
  // The readers consume the text in the order telaioDaskel writes it, so these calls cannot be
  // reordered.
  engine::LeggiIntestazione(run);
  const engine::DimensioniTelaio dimensioni = engine::LeggiDimensioni(run);
  elements::ModelloTelaio modello;
  engine::LeggiNodi(run, dimensioni.NumNodi, modello);
  engine::LeggiTraversi(run, dimensioni.NumTraversi, modello);
  double e = 0;
  engine::LeggiSistemaUnita(run, imp.SistInt, e);
  const engine::ModuliElastici moduli = engine::LeggiModuloElastico(run, imp.SistInt, e);
  engine::LeggiSezioni(run, dimensioni.NumTipiSezione, modello);
  engine::LeggiAste(run, dimensioni.NumAste, modello, moduli, false);
  const engine::RigidezzaTelaio rigidezza = engine::PreparaTelaioPiano(notifiche, modello, false);
  engine::LeggiCarichi(run, modello);
  engine::RisolviCasoStatico(modello, false, rigidezza);
  // The technical unit system must have been read, or the conversions below would not apply.
  ASSERT_FALSE(imp.SistInt);

  double massimo = 0;
  for (int j = 1; j <= 10; ++j) {
    const ForzeAsta& f = banco[std::size_t(j - 1)];
    // Engine moments in t·m times 1000 and workbench moments in kg·cm divided by 100 are both kgm;
    // for example, 2.5 t·m and 250000 kg·cm both give 2500. End 2 is compared with the engine's
    // sign flipped.
    EXPECT_NEAR(modello.M1(j) * 1000, f.m1 / 100, 0.5) << "member " << j;
    EXPECT_NEAR(-modello.M2(j) * 1000, f.m2 / 100, 0.5) << "member " << j;
    massimo = std::max({massimo, std::fabs(f.m1 / 100), std::fabs(f.m2 / 100)});
  }
  EXPECT_GT(massimo, 1000);  // the moments are large enough for the tolerance to mean something
}

}  // namespace
