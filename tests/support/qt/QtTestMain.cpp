// gtest main of the Qt test programs: one QApplication for the whole run,
// offscreen unless a platform is asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // Listing the tests (CTest's discovery at build time) needs no platform,
  // whose start-up would only add its notices to the build's output.
  std::unique_ptr<QApplication> app;
  if (!GTEST_FLAG_GET(list_tests)) {
    // Offscreen, the windows stand on a screen of the smallest size the
    // program is made for (1366 x 768), not on the platform's own 800 x 800:
    // what a window covers or cuts there is what a user would see. Another
    // of the screens of tests/support/qt is named by BRELVOX_SCHERMO_PROVA.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::strcmp(platform, "offscreen") == 0) {
      const char* schermo = std::getenv("BRELVOX_SCHERMO_PROVA");
      const std::string offscreen =
          std::string("offscreen:configfile=") + (schermo != nullptr ? schermo : BRELVOX_SCHERMO_PROVA);
      setenv("QT_QPA_PLATFORM", offscreen.c_str(), 1);
    }
    app = std::make_unique<QApplication>(argc, argv);
  }
  return RUN_ALL_TESTS();
}
