// The program that shows the engine's files: which one, why it cannot start,
// and its start with an argument list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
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
      EXPECT_EQ(caso.errore, visore.start(cartella / "x", {}));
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
    ASSERT_EQ(0, visore.start(caso.file, {}));
    for (int i = 0; i < 1000 && testsupport::leggiFile(uscita) != caso.atteso; ++i) QThread::msleep(10);
    EXPECT_EQ(caso.atteso, testsupport::leggiFile(uscita));
  }
}

// A program that starts and then fails says so at its end, once, from the
// event loop: its exit code or signal and the last line of its standard error.
TEST(ProgramViewer, TheEndOfTheProgramIsToldWithItsReason) {
  testsupport::CartellaProva cartella;
  const struct {
    const char* corpo;
    bool riuscito;
    QString motivo;
  } casi[] = {
      {"exit 0\n", true, QStringLiteral("è terminato con il codice 0")},
      {"echo primo >&2; printf 'xdg-open: no method available for opening %s\\n\\n' \"$1\" >&2; exit 3\n", false,
       QStringLiteral("è terminato con il codice 3: xdg-open: no method available for opening edif.out")},
      {"kill -9 $$\n", false, QStringLiteral("è stato interrotto dal segnale 9")},
  };
  int n = 0;
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.corpo);
    const fs::path script = cartella / ("visore" + std::to_string(n++) + ".sh");
    std::ofstream(script) << "#!/bin/sh\n" << caso.corpo;
    fs::permissions(script, fs::perms::owner_all);
    ui::ProgramViewer visore(script.string());
    std::vector<ui::FineVisore> fini;
    ASSERT_EQ(0, visore.start("edif.out", [&](const ui::FineVisore& fine) { fini.push_back(fine); }));
    for (int i = 0; i < 1000 && fini.empty(); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    ASSERT_EQ(1u, fini.size());
    EXPECT_EQ(caso.riuscito, fini[0].riuscito());
    EXPECT_EQ(caso.motivo, fini[0].motivo());
  }
}

// Neither the viewer nor its watcher, which outlive the program, holds the
// program's files (a descriptor of the data folder's lock, say).
TEST(ProgramViewer, NeitherTheViewerNorItsWatcherHoldsTheProgramsFiles) {
  testsupport::CartellaProva cartella;
  const fs::path uscita = cartella / "descrittori.txt";
  const fs::path script = cartella / "visore.sh";
  std::ofstream(script) << "#!/bin/sh\nfor p in $$ $PPID; do [ -e /proc/$p/fd/50 ] && echo aperto || echo chiuso; "
                           "done > '" << uscita.string() << ".tmp'; mv '" << uscita.string() << ".tmp' '"
                        << uscita.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const int file = ::open(script.c_str(), O_RDONLY);  // a file of the program's, at 50, kept across exec
  ASSERT_GE(file, 0);
  ASSERT_EQ(50, ::dup2(file, 50));
  ui::ProgramViewer visore(script.string());
  bool finito = false;
  ASSERT_EQ(0, visore.start({}, [&](const ui::FineVisore&) { finito = true; }));
  for (int i = 0; i < 1000 && !finito; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  ::close(50);
  ::close(file);
  EXPECT_TRUE(finito);
  EXPECT_EQ("chiuso\nchiuso\n", testsupport::leggiFile(uscita));
}

// A viewer destroyed before its program ends tells nothing afterwards.
TEST(ProgramViewer, NothingIsToldAfterTheViewerIsGone) {
  testsupport::CartellaProva cartella;
  const fs::path script = cartella / "lento.sh";
  std::ofstream(script) << "#!/bin/sh\nsleep 0.2; exit 4\n";
  fs::permissions(script, fs::perms::owner_all);
  bool detto = false;
  {
    ui::ProgramViewer visore(script.string());
    ASSERT_EQ(0, visore.start({}, [&](const ui::FineVisore&) { detto = true; }));
  }
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  EXPECT_FALSE(detto);
}

}  // namespace
