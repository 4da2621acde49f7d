// The program that shows the engine's files: which one, whether it is there,
// and its start with an argument list.
#include <gtest/gtest.h>

#include <QThread>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/FileViewer.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;

// The viewer of the application: BRELVOX_VIEWER or xdg-open, found on the
// PATH or as an executable file; started with an argument list.
TEST(ProgramViewer, ProgramAndAvailability) {
  qputenv("BRELVOX_VIEWER", "");
  EXPECT_EQ("xdg-open", ui::ProgramViewer::programFromEnvironment());
  qputenv("BRELVOX_VIEWER", "/opt/vista");
  EXPECT_EQ("/opt/vista", ui::ProgramViewer::programFromEnvironment());
  qunsetenv("BRELVOX_VIEWER");

  testsupport::CartellaProva cartella;
  const fs::path script = cartella / "visore prova.sh";
  const fs::path uscita = cartella / "argomenti.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << uscita.string() << "'; done\n";
  EXPECT_FALSE(ui::ProgramViewer(QString::fromStdString(script.string())).available());  // not executable
  fs::permissions(script, fs::perms::owner_all);
  ui::ProgramViewer visore(QString::fromStdString(script.string()));
  EXPECT_TRUE(visore.available());
  EXPECT_TRUE(ui::ProgramViewer("sh").available());
  EXPECT_FALSE(ui::ProgramViewer("nessun-visore-brelvox").available());
  EXPECT_FALSE(ui::ProgramViewer("nessun-visore-brelvox").start({"x"}));
  EXPECT_FALSE(ui::ProgramViewer(QString::fromStdString(cartella.percorso().string())).available());  // a folder

  ASSERT_TRUE(visore.start({"a b \"c\"; $(x)", "d"}));
  // Not awaited: the arguments show up when the program has run.
  const std::string atteso = "a b \"c\"; $(x)\nd\n";
  for (int i = 0; i < 1000 && testsupport::leggiFile(uscita) != atteso; ++i) QThread::msleep(10);
  EXPECT_EQ(atteso, testsupport::leggiFile(uscita));
}

}  // namespace
