// The DASKEL examples run through the command-line program against their
// reviewed golden reports; and the exit code of a run that a numerical
// failure stops.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"
#include "support/EsempiGolden.h"

namespace {

using enginetest::EsempioGolden;

TEST(EsempiDaskel, ReportComeIGolden) {
  const EsempioGolden esempi[] = {
      {"portale.inp", {"/NOR", "/NDT"}, "daskel_portale.out"},
      {"portale_molle.inp", {"/NOR", "/DT"}, "daskel_portale_molle.out"},
  };
  for (const EsempioGolden& e : esempi) enginetest::confrontaConGolden(enginetest::cartellaEsempi("daskel"), e);
}

TEST(EsempiDaskel, MeccanismoUscita2) {
  testsupport::CartellaProva cartella;
  std::ofstream(cartella / "labile.inp", std::ios::binary)
      << "DASKEL,Labile\r\n4,3,1,1\r\n0,0,110\r\n0,3,000\r\n5,3,000\r\n5,0,110\r\n2,3,0\r\nSISTINT\r\n3E4\r\n"
         "R,0.3,0.5\r\nT,1,2,1\r\nP,2,3,1\r\nT,3,4,1\r\n1,0\r\n2,10,0,0\r\n";
  const enginetest::UscitaQuenzar u =
      enginetest::eseguiQuenzar(cartella.percorso(), {"labile.inp"});
  EXPECT_EQ(u.codice, 2);
  // The routine's words, then the floor link and its first node, which the
  // columns pinned at their feet and the pinned beam leave free to sway.
  const std::string messaggio = "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT - labile: traverso 1, "
                                "nodo 2 (spostamento orizzontale)";
  EXPECT_EQ(u.err, "quenzar: " + messaggio + "\n");
  const std::string report = enginetest::leggiFile(cartella / "labile.out");
  EXPECT_TRUE(report.starts_with("Programma: DASKEL 2.0"));
  EXPECT_TRUE(report.ends_with("\n" + messaggio + "\n"));
}

}  // namespace
