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
  dialogs.expectInfo(QStringLiteral("Brelvox è già aperto sulla cartella dei dati ") +
                     QString::fromStdString(cartella) + QStringLiteral("."));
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
  const QString testo = QStringLiteral("Impossibile bloccare la cartella dei dati con il file ") +
                        QString::fromStdString(file.string()) + QStringLiteral(": ");
  const std::string riga = "brelvox: impossibile bloccare la cartella dei dati con il file " + file.string() + ": ";
  const auto rifiutata = [&](const QString& motivo, const std::string& dettaglio) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(testo + motivo);
    std::ostringstream errori;
    EXPECT_FALSE(application::bloccaCartellaDati(paths, dialogs, errori));
    EXPECT_EQ(riga + motivo.toStdString() + dettaglio + "\n", errori.str());
    EXPECT_EQ(std::vector<fs::path>{file}, std::vector<fs::path>(fs::directory_iterator(cartella), {}));
  };

  ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
  rifiutata(QStringLiteral("il file non è un file regolare"), "");
  fs::remove(file);
  fs::create_symlink(base.percorso() / "altrove", file);
  rifiutata(QStringLiteral("il file è un collegamento simbolico"),
            " (collegamento simbolico dell'utente " + base::nomeUtente(::geteuid()) + ", non seguito)");
  EXPECT_FALSE(fs::exists(base.percorso() / "altrove"));
  fs::remove(file);

  std::ofstream(file).close();
  fs::permissions(file, fs::perms::none);
  const auto esito = testsupport::eseguiSenzaPrivilegi(
      [&] { rifiutata(QStringLiteral("accesso al file negato"), " (Permission denied)"); });
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, esito);
}

}  // namespace
