// The program that shows the engine's files: which one, why it cannot start,
// and its start with an argument list.
#include <gtest/gtest.h>

#include <QThread>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/FileViewer.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;

// BRELVOX_VIEWER names the program, else xdg-open; each failure is the
// system's reason for the program tried, found by name on the PATH or as a file.
TEST(ProgramViewer, TheProgramOfTheEnvironmentAndWhyItCannotStart) {
  testsupport::CartellaProva cartella;
  const fs::path script = cartella / "visore prova.sh";
  const fs::path uscita = cartella / "argomenti.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << uscita.string() << "'; done\n";
  const fs::path nonEseguibile = cartella / "non eseguibile";
  std::ofstream(nonEseguibile) << "#!/bin/sh\n";
  fs::permissions(script, fs::perms::owner_all);

  const struct {
    std::string programma;  // empty: BRELVOX_VIEWER unset
    int errore;
  } casi[] = {
      {"", 0},  // xdg-open: only its name is checked here
      {"nessun-visore-brelvox", ENOENT},
      {(cartella / "manca").string(), ENOENT},
      {nonEseguibile.string(), EACCES},
      {cartella.percorso().string(), EACCES},  // a folder
      {"sh", 0},
      {script.string(), 0},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.programma);
    if (caso.programma.empty()) {
      qunsetenv("BRELVOX_VIEWER");
    } else {
      qputenv("BRELVOX_VIEWER", caso.programma.c_str());
    }
    const std::string programma = ui::ProgramViewer::programFromEnvironment();
    EXPECT_EQ(caso.programma.empty() ? "xdg-open" : caso.programma, programma);
    if (caso.programma.empty()) continue;
    ui::ProgramViewer visore(programma);
    EXPECT_EQ(QString::fromStdString(caso.programma), visore.program());
    EXPECT_EQ(caso.errore, visore.unavailable());
    if (caso.errore != 0) {
      EXPECT_EQ(caso.errore, visore.start(cartella / "x"));
    }
  }
  qunsetenv("BRELVOX_VIEWER");
}

// One argument per file, never through a shell; a relative name starting
// with '-' is no option; no file, no argument. Not awaited: the arguments
// show up when the program has run.
TEST(ProgramViewer, TheFileReachesTheProgramAsOneArgumentNeverAnOption) {
  testsupport::CartellaProva cartella;
  const fs::path script = cartella / "visore.sh";
  const fs::path uscita = cartella / "argomenti.txt";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << uscita.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  ui::ProgramViewer visore(script.string());

  const struct {
    fs::path file;
    std::string atteso;
  } casi[] = {
      {"a b \"c\"; $(x)", "1|a b \"c\"; $(x)|"},
      {"-dati/edif.inp", "1|./-dati/edif.inp|"},
      {"/-dati/edif.inp", "1|/-dati/edif.inp|"},
      {std::string("lat\xe0/edif.inp"), std::string("1|lat\xe0/edif.inp|")},  // bytes, not text
      {fs::path(), "0|"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.atteso);
    fs::remove(uscita);
    ASSERT_EQ(0, visore.start(caso.file));
    for (int i = 0; i < 1000 && testsupport::leggiFile(uscita) != caso.atteso; ++i) QThread::msleep(10);
    EXPECT_EQ(caso.atteso, testsupport::leggiFile(uscita));
  }
}

}  // namespace
