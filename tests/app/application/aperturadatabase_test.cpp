// The start-up opening of the database: a damaged Dati.db is never shown as an
// empty job list.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sstream>
#include <string>

#include "app/application/AperturaDatabase.h"
#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "support/CartellaProva.h"
#include "support/FifoTenuta.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

using testsupport::fileBytes;

TEST(AperturaDatabase, UnDatabaseDanneggiatoFermaLAvvioConIlMessaggioEIlFileIntatto) {
  const struct {
    const char* what;
    const char* sql;         // run on a database with a job, or nullptr
    std::size_t offset;      // else these bytes overwritten
    const char* reason;      // the start of the line on stderr
    const char* shown;       // the reason in the box
  } cases[] = {
      {"missing table", "DROP TABLE Cantiere", 0, "brelvox: schema non riconosciuto: manca la tabella Cantiere\n",
       "schema non riconosciuto: manca la tabella Cantiere"},
      {"renamed column", "ALTER TABLE Cantiere RENAME COLUMN Nome TO Nominativo", 0,
       "brelvox: schema non riconosciuto: manca la colonna Cantiere.Nome\n",
       "schema non riconosciuto: manca la colonna Cantiere.Nome"},
      {"damaged schema page", nullptr, 100, "brelvox: database danneggiato: ", "il file è danneggiato"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::CartellaProva folder;
    const db::AppPaths paths(folder.percorso());
    const std::filesystem::path file = paths.database();
    {
      auto d = db::Database::open(file);
      testsupport::JobBuilder(*d).name("Scuola").storeys(2).grid(2, 2).build();
      if (c.sql != nullptr) {
        ASSERT_EQ(sqlite3_exec(d->handle(), c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      }
    }
    if (c.sql == nullptr) testsupport::damage(file, c.offset, std::string(24, '\xFF'));
    const std::string before = fileBytes(file);

    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(QStringLiteral("Impossibile aprire o creare il database ") +
                       QString::fromStdString(file.string()) + QStringLiteral(": ") + QString::fromUtf8(c.shown));
    std::ostringstream errori;
    EXPECT_EQ(application::apriDatabase(paths, dialogs, errori), nullptr);
    EXPECT_EQ(errori.str().rfind(c.reason, 0), 0u) << errori.str();
    EXPECT_EQ(fileBytes(file), before);
  }
}

TEST(AperturaDatabase, UnDatabaseInUsoDaUnAltroProgrammaEAttesoPoiDettoTale) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  const std::filesystem::path file = paths.database();
  db::Database::open(file).reset();
  sqlite3* altro = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &altro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  testsupport::ScriptedDialogs dialogs;
  dialogs.expectInfo(QStringLiteral("Impossibile aprire o creare il database ") +
                     QString::fromStdString(file.string()) +
                     QStringLiteral(": il database è in uso da un altro programma"));
  std::ostringstream errori;
  EXPECT_EQ(application::apriDatabase(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(), "brelvox: database is locked\n");
  sqlite3_close_v2(altro);
}

// A Dati.db that can only be read opens with one box saying so, and a typed
// value is then reported with the reason, never dropped without a word.
TEST(AperturaDatabase, UnDatabaseDiSolaLetturaSiApreConUnMessaggioEOgniSalvataggioDiceIlMotivo) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  const std::filesystem::path file = paths.database();
  db::Database::open(file)->exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (13, 0.7, 0.7)");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  const QString nome = QString::fromStdString(file.string());

  const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(QStringLiteral("Il database ") + nome +
                       QStringLiteral(" è aperto in sola lettura: il file è di sola lettura. Le modifiche non potranno "
                                      "essere salvate."));
    std::ostringstream errori;
    const auto database = application::apriDatabase(paths, dialogs, errori);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(errori.str(), "");
    dialogs.verifyAllUsed();

    db::RecordSet sezioni(*database, {"Sezioni", {{{"Sez", db::Op::Eq, std::int64_t{13}}}}, {}});
    ASSERT_TRUE(sezioni.refresh().isOk());
    ui::Bindings bindings(sezioni, dialogs);
    sezioni.setPending("Base", "0,8");
    dialogs.expectInfo(QStringLiteral("Errore nella scrittura del database ") + nome +
                       QStringLiteral(": il file è di sola lettura. Operazione annullata."));
    EXPECT_FALSE(bindings.commitPending());
    EXPECT_EQ(sezioni.value("Base"), db::Value(0.7));
  });
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
}

// A file beside Dati.db that cannot serve (here a FIFO in place of its
// journal, which used to hold the start in its open for ever) stops the
// start: the box names that file and why, stderr adds the system's detail.
TEST(AperturaDatabase, UnFileAccantoAlDatabaseCheNonServeFermaLAvvioNominandolo) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  const std::filesystem::path file = paths.database();
  testsupport::JobBuilder(*db::Database::open(file)).name("Scuola").storeys(1).grid(1, 1).build();
  std::filesystem::path journal = file;
  journal += "-journal";
  const testsupport::FifoTenuta fifo(journal);

  testsupport::ScriptedDialogs dialogs;
  dialogs.expectInfo(QStringLiteral("Impossibile aprire o creare il database ") +
                     QString::fromStdString(journal.string()) + QStringLiteral(": il file non è un file regolare"));
  std::ostringstream errori;
  EXPECT_EQ(application::apriDatabase(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(),
            "brelvox: unable to open database file (" + journal.string() + ": non è un file regolare)\n");
}

TEST(AperturaDatabase, UnaCartellaNuovaRiceveIlDatabaseSenzaMessaggi) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso() / "home");
  testsupport::ScriptedDialogs dialogs;  // no box expected
  std::ostringstream errori;
  const auto database = application::apriDatabase(paths, dialogs, errori);
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(std::get<std::int64_t>(database->queryValue("PRAGMA user_version")), 1);
  EXPECT_EQ(errori.str(), "");
}

}  // namespace
