// The space-frame examples run through the command-line program against their
// reviewed golden reports: SRSS and CQC on four frames, the frames on a
// foundation grid, and a column standing on beams of the other direction
// (with extensible and with inextensible columns).
#include <filesystem>

#include <gtest/gtest.h>

#include "support/EsempiGolden.h"

namespace {

using enginetest::EsempioGolden;

TEST(EsempiZolmir, ReportComeIGolden) {
  const std::filesystem::path golden =
      std::filesystem::path(BRELVOX_SOURCE_DIR) / "tests" / "engine" / "spaceframe" / "golden";
  const EsempioGolden esempi[] = {
      {"quattro_telai.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT"}, "zolmir_quattro_telai.out"},
      {"quattro_telai.inp", {"/NOR", "/RIG", "/S=CQC", "/DE", "/NDT"}, "zolmir_quattro_telai_cqc.out"},
      {"graticcio.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT"}, "zolmir_graticcio.out"},
      {"pilastro_su_trave.inp", {"/NOR", "/RIG", "/S=SRSS", "/DE", "/NDT"}, "zolmir_pilastro_su_trave.out"},
      {"pilastro_su_trave.inp", {"/NOR", "/RIG", "/S=SRSS", "/NDE", "/NDT"}, "zolmir_pilastro_su_trave_nde.out"},
  };
  for (const EsempioGolden& e : esempi)
    enginetest::confrontaConGolden(enginetest::cartellaEsempi("zolmir"), e, golden);
}

}  // namespace
