// The application started as a user starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CartellaProva.h"
#include "support/Processo.h"

namespace {

using testsupport::eseguiProcesso;
using testsupport::OpzioniProcesso;

TEST(Brelvox, WithoutADisplayEndsWithOneLineInsteadOfAborting) {
  testsupport::CartellaProva dati;
  const std::string home = "BRELVOX_HOME=" + (dati / "home").string();
  const std::vector<std::string> environments[] = {
      {home},
      {home, "DISPLAY="},
      {home, "QT_QPA_PLATFORM=xcb"},
      {home, "QT_QPA_PLATFORM=wayland;xcb"},
  };
  for (const std::vector<std::string>& con : environments) {
    SCOPED_TRACE(con.back());
    const testsupport::EsitoProcesso esito =
        eseguiProcesso({BRELVOX_BIN}, {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, con});
    EXPECT_EQ(1, esito.codice);
    EXPECT_EQ("brelvox: nessun display disponibile (DISPLAY o WAYLAND_DISPLAY non impostati)\n", esito.err);
    EXPECT_FALSE(std::filesystem::exists(dati / "home"));  // nothing was opened
  }
}

TEST(Brelvox, APlatformWithoutDisplayStartsTheApplication) {
  testsupport::CartellaProva dati;
  OpzioniProcesso opzioni{{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                          {"BRELVOX_HOME=" + (dati / "home").string()},
                          std::chrono::seconds(3)};
  const testsupport::EsitoProcesso esito = eseguiProcesso({BRELVOX_BIN, "-platform", "offscreen"}, opzioni);
  EXPECT_TRUE(esito.scaduto);  // still showing the job list when stopped
  EXPECT_EQ(std::string::npos, esito.err.find("nessun display"));
}

}  // namespace
