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

// An X display number with no server behind it (no socket of that number).
std::string displaySenzaServer() {
  const std::string socketAttivi = testsupport::leggiFile("/proc/net/unix");
  for (int n = 99;; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!std::filesystem::exists(socket) && socketAttivi.find(socket + "\n") == std::string::npos) {
      return ":" + std::to_string(n);
    }
  }
}

TEST(Brelvox, WithoutADisplayEndsWithOneLineInsteadOfAborting) {
  testsupport::CartellaProva dati;
  const std::string home = "BRELVOX_HOME=" + (dati / "home").string();
  const std::vector<std::string> environments[] = {
      {home},
      {home, "DISPLAY="},
      {home, "DISPLAY=" + displaySenzaServer()},  // set, but nothing answers there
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
