// The start-up opening of the database: a damaged Dati.db is never shown as an
// empty job list.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sstream>
#include <string>

#include "application/AperturaDatabase.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

using testsupport::fileBytes;

// Each case stores a job, breaks the database in its own way, then expects apriDatabase to return
// null, one information box naming the file, the reason at the start of the error stream, and the
// file unchanged byte for byte.
TEST(AperturaDatabase, UnDatabaseDanneggiatoFermaLAvvioConIlMessaggioEIlFileIntatto) {
  const struct {
    const char* what;
    const char* sql;         // run on a database with a job, or nullptr
    std::size_t offset;      // else these bytes overwritten
    const char* reason;      // the start of the line on stderr
  } cases[] = {
      {"missing table", "DROP TABLE Cantiere", 0, "brelvox: schema non riconosciuto: manca la tabella Cantiere\n"},
      {"renamed column", "ALTER TABLE Cantiere RENAME COLUMN Nome TO Nominativo", 0,
       "brelvox: schema non riconosciuto: manca la colonna Cantiere.Nome\n"},
      {"damaged schema page", nullptr, 100, "brelvox: database danneggiato: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDataFolder folder;
    const db::AppPaths paths(folder.path());
    const std::filesystem::path file = paths.database();
    {
      // d is destroyed at the end of this block, before the file is damaged or read, so the bytes
      // compared are the ones on disk.
      auto d = db::Database::open(file);
      testsupport::JobBuilder(*d).name("Scuola").storeys(2).grid(2, 2).build();
      if (c.sql != nullptr) {
        ASSERT_EQ(sqlite3_exec(d->handle(), c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      }
    }
    // Writes 24 bytes of 0xFF from offset 100, just past SQLite's 100-byte file header, where the
    // schema page's content begins.
    if (c.sql == nullptr) testsupport::damage(file, c.offset, std::string(24, '\xFF'));
    // Taken after the damage, so the last check shows that opening wrote nothing back, not even a
    // repair.
    const std::string before = fileBytes(file);

    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(QStringLiteral("Impossibile aprire o creare il database ") +
                       QString::fromStdString(file.string()));
    std::ostringstream errori;
    EXPECT_EQ(application::apriDatabase(paths, dialogs, errori), nullptr);
    // rfind from position 0 only matches at the start: a prefix check, since the damaged-page
    // reason goes on with text not fixed here.
    EXPECT_EQ(errori.str().rfind(c.reason, 0), 0u) << errori.str();
    EXPECT_EQ(fileBytes(file), before);
  }
}

// The test never creates "home", so apriDatabase must create the database there itself, with no
// box and no error text.
TEST(AperturaDatabase, UnaCartellaNuovaRiceveIlDatabaseSenzaMessaggi) {
  testsupport::TempDataFolder folder;
  const db::AppPaths paths(folder.path() / "home");
  testsupport::ScriptedDialogs dialogs;  // no box expected
  std::ostringstream errori;
  const auto database = application::apriDatabase(paths, dialogs, errori);
  ASSERT_NE(database, nullptr);
  // 1 is the user_version a newly created database is expected to carry.
  EXPECT_EQ(std::get<std::int64_t>(database->queryValue("PRAGMA user_version")), 1);
  EXPECT_EQ(errori.str(), "");
}

}  // namespace
