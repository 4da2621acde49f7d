// The PLOVET examples run through the command-line program against their
// reviewed golden reports. Every option is given by a switch, so the
// defaults (stiffness table and extensional deformability on) are spelt out.
#include <gtest/gtest.h>

#include "support/EsempiGolden.h"

namespace {

using enginetest::EsempioGolden;

TEST(EsempiPlovet, ReportComeIGolden) {
  const EsempioGolden esempi[] = {
      {"telaio_3x2.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT"}, "plovet_telaio_3x2.out"},
      {"telaio_3x2.inp", {"/OR", "/RIG", "/S=SRSS", "/NDE", "/NDT"}, "plovet_telaio_3x2_nde_or.out"},
      {"tratti_rigidi.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/DT"}, "plovet_tratti_rigidi.out"},
      {"fondazione.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT"}, "plovet_fondazione.out"},
  };
  for (const EsempioGolden& e : esempi) enginetest::confrontaConGolden(enginetest::cartellaEsempi("plovet"), e);
}

}  // namespace
