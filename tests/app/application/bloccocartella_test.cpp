// The start-up hold on the data folder: a second program on it is told so and stops.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/application/BloccoCartella.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

TEST(BloccoCartella, ASecondProgramIsToldTheFolderIsInUseAndOpensNothing) {
  testsupport::CartellaProva base;
  const db::AppPaths paths(base.percorso() / "dati");
  std::ostringstream errori;

  testsupport::ScriptedDialogs nessunMessaggio;
  const std::optional<db::FolderLock> primo = application::bloccaCartellaDati(paths, nessunMessaggio, errori);
  ASSERT_TRUE(primo);
  EXPECT_EQ("", errori.str());

  const std::string cartella = (base.percorso() / "dati").string();
  testsupport::ScriptedDialogs dialogs;
  dialogs.expectInfo(QStringLiteral("Cartella dei dati già in uso da un altro Brelvox: ") +
                     QString::fromStdString(cartella));
  EXPECT_FALSE(application::bloccaCartellaDati(paths, dialogs, errori));
  EXPECT_EQ("brelvox: cartella dei dati già in uso da un altro Brelvox: " + cartella + "\n", errori.str());
  EXPECT_FALSE(std::filesystem::exists(base.percorso() / "dati" / "Dati.db"));
}

// A lock file that cannot serve stops the start with one box and one line,
// each naming the file and why; nothing else in the folder is opened or made.
TEST(BloccoCartella, ALockFileThatCannotServeIsNamedWithItsReasonAndOpensNothing) {
  namespace fs = std::filesystem;
  testsupport::CartellaProva base;
  const fs::path cartella = base.percorso() / "dati";
  const fs::path file = cartella / "brelvox.lock";
  fs::create_directory(cartella);
  const db::AppPaths paths(cartella);
  const std::string testo = "impossibile bloccare la cartella dei dati con il file " + file.string() + ": ";
  // One text in the box and on stderr: the box's a sentence of its own.
  const auto rifiutata = [&](const std::string& motivo) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(QStringLiteral("I") + QString::fromStdString(testo.substr(1) + motivo));
    std::ostringstream errori;
    EXPECT_FALSE(application::bloccaCartellaDati(paths, dialogs, errori));
    EXPECT_EQ("brelvox: " + testo + motivo + "\n", errori.str());
    EXPECT_EQ(std::vector<fs::path>{file}, std::vector<fs::path>(fs::directory_iterator(cartella), {}));
  };

  ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
  rifiutata("il file non è un file regolare");
  fs::remove(file);
  fs::create_symlink(base.percorso() / "altrove", file);
  rifiutata("collegamento simbolico dell'utente " + base::nomeUtente(::geteuid()) + ", non seguito");
  EXPECT_FALSE(fs::exists(base.percorso() / "altrove"));
  fs::remove(file);

  std::ofstream(file).close();
  fs::permissions(file, fs::perms::none);
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] { rifiutata("accesso negato"); });
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

}  // namespace
