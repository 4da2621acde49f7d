// Preparation and checks of a modal case.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "TelaioPiano.h"
#include "engine/elements/CasoModale.h"
#include "engine/elements/NumeraGdl.h"

namespace {

using namespace telaiotest;

// A column line of `piani` storeys with one floor link per storey; the codes
// of the storey nodes are given from the bottom.
ModelloTelaio colonna(std::initializer_list<const char*> codici) {
  // The base node sits at the origin and is fully fixed ("111"), so each storey node added below
  // gets one member down to the node beneath it and one link that holds only itself. NumeraGdl
  // runs without the foot pass (false, 0), so the counts it sets come from links and nodes alone.
  ModelloTelaio m;
  aggiungiNodo(m, 0, 0, "111");
  const int s = aggiungiSezione(m, 0.15, 0.125, 0.003125);
  double y = 0;
  for (const char* codice : codici) {
    // y is raised before the node is added, so the first storey sits at y = 3 and storeys follow 3
    // apart. Node numbers run 2, 3, ... from the bottom, which makes nodo - 1 the node just below.
    const int nodo = aggiungiNodo(m, 0, y += 3, codice);
    aggiungiAsta(m, "T", nodo - 1, nodo, s);
    aggiungiTraverso(m, {nodo});
  }
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, false, 0,
                      m.NumGdlCondensati);
  return m;
}

TEST(CasoModale, Verifiche) {
  const std::string traverso = elements::kModaleTraversoSenzaGdl;
  const std::string modi = elements::kNumeroModiNonAmmissibile;
  EXPECT_EQ(traverso, "Esecuzione interrotta: analisi modale impossibile: traverso senza grado di libertà");
  EXPECT_EQ(modi, "Esecuzione interrotta: numero di modi non ammissibile");

  // Each of the three storey nodes is free, so each link gets its own DOF and NumGdlT = 3. This is
  // why 3 modes pass below and 4 fail, even though the frame has 9 DOFs in all.
  const ModelloTelaio libero = colonna({"000", "000", "000"});
  // With the middle node's u fixed, link 2 takes no DOF. The link check then fails even for 0
  // modes, so links are checked before the mode count.
  const ModelloTelaio bloccato = colonna({"000", "100", "000"});  // link 2 fixed horizontally
  ModelloTelaio vuoto = colonna({"000"});
  // The added link is left with no node through the cleared entry below. A link holding no node
  // has no DOF, and it gives the same message as a fixed link.
  vuoto.dimensionaTraversi(2);  // a second link without nodes
  vuoto.ListaTraversi(3) = 0;
  // A default model has no links and so no link DOFs. Even one mode exceeds that count, and the
  // error reported is the mode-count message, not the link message.
  const ModelloTelaio senzaTraversi;
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // Each case holds a reference to one of the models above, so those models must outlive casi.
  // std::nullopt in atteso means the check accepts the case.
  const struct {
    const char* caso;
    const ModelloTelaio& m;
    double NumModi;
    std::optional<std::string> atteso;
  } casi[] = {
      {"one mode", libero, 1, std::nullopt},
      {"as many modes as DOFs", libero, 3, std::nullopt},
      {"more modes than DOFs", libero, 4, modi},
      {"no mode", libero, 0, modi},
      {"negative", libero, -1, modi},
      {"fraction", libero, 2.5, modi},
      {"not a number", libero, nan, modi},
      {"link with a fixed node", bloccato, 1, traverso},
      {"links checked before the modes", bloccato, 0, traverso},
      {"link without nodes", vuoto, 1, traverso},
      {"frame without links", senzaTraversi, 1, modi},
  };
  for (const auto& c : casi) EXPECT_EQ(elements::verificaModalePiana(c.m, c.NumModi), c.atteso) << c.caso;

  // With 2 storeys, 1 to 6 whole modes pass while 7, 0 and 1.5 fail. With 0 storeys, even a single
  // mode is rejected.
  const struct {
    int NumImpalcati;
    double NumModi;
    std::optional<std::string> atteso;
  } spaziali[] = {
      {2, 1, std::nullopt}, {2, 6, std::nullopt}, {2, 7, modi},
      {2, 0, modi},         {2, 1.5, modi},       {0, 1, modi},
  };
  for (const auto& c : spaziali)
    EXPECT_EQ(elements::verificaModaleSpaziale(c.NumImpalcati, c.NumModi), c.atteso)
        << c.NumImpalcati << " storeys, " << c.NumModi << " modes";
}

// NumGdlT = 2 because link 2 has a fixed node, so masseCalcolo returns one mass per link DOF in
// DOF order and skips link 2's 99. With true the masses pass as set. With false each comes out at
// a tenth (12 to 1.2, 7 to 0.7).
TEST(CasoModale, MasseNellOrdineDeiGradiDiLiberta) {
  // Link 2 has no DOF, so link 3 holds DOF 2.
  ModelloTelaio m = colonna({"000", "100", "000"});
  ASSERT_EQ(m.NumGdlT, 2);
  m.MasseTraversi(1) = 12;
  m.MasseTraversi(2) = 99;
  m.MasseTraversi(3) = 7;
  const EngineMatrix si = elements::masseCalcolo(m, m.MasseTraversi, true);
  ASSERT_EQ(si.size(), 2);
  EXPECT_EQ(si(1), 12);
  EXPECT_EQ(si(2), 7);
  const EngineMatrix st = elements::masseCalcolo(m, m.MasseTraversi, false);
  EXPECT_EQ(st(1), 1.2);
  EXPECT_EQ(st(2), 0.7);

  // Each link's first node is read from ListaTraversi: link 1 holds node 2 and link 3 holds node
  // 4.
  const numeric::IntTable primi = elements::primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
  EXPECT_EQ(primi(1), 2);
  EXPECT_EQ(primi(3), 4);
}

}  // namespace
