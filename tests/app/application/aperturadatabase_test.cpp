// The start-up opening of the database: a damaged Dati.db is never shown as an
// empty job list.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "app/application/AperturaDatabase.h"
#include "app/application/BloccoCartella.h"
#include "app/db/RecordSet.h"
#include "app/db/Schema.h"
#include "app/ui/Bindings.h"
#include "base/NomiUtenti.h"
#include "support/CartellaProva.h"
#include "support/FifoTenuta.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

using testsupport::fileBytes;

// The database as the start opens it: under the data folder's lock, taken
// first (nullptr, with its box and its line, when it cannot be).
std::unique_ptr<db::Database> avvio(const db::AppPaths& paths, ui::Dialogs& dialogs, std::ostream& errori) {
  const std::optional<db::FolderLock> lock = application::bloccaCartellaDati(paths, dialogs, errori);
  return lock ? application::apriDatabase(paths, *lock, dialogs, errori) : nullptr;
}

// Standard error's line of the start refused with the box `box`: one text,
// the box's a sentence of its own.
std::string riga(const QString& box) {
  std::string testo = box.toStdString();
  testo.front() = char(std::tolower(static_cast<unsigned char>(testo.front())));
  return "brelvox: " + testo + "\n";
}

TEST(AperturaDatabase, UnDatabaseDanneggiatoFermaLAvvioConIlMessaggioEIlFileIntatto) {
  const struct {
    const char* what;
    const char* sql;         // run on a database with a job, or nullptr
    std::size_t offset;      // else these bytes overwritten
    const char* shown;       // the reason, in the box and on stderr
  } cases[] = {
      {"missing table", "DROP TABLE Cantiere", 0, "schema non riconosciuto: manca la tabella Cantiere"},
      {"renamed column", "ALTER TABLE Cantiere RENAME COLUMN Nome TO Nominativo", 0,
       "schema non riconosciuto: manca la colonna Cantiere.Nome"},
      {"damaged schema page", nullptr, 100, "il file è danneggiato"},
      {"someone else's trigger",
       "CREATE TRIGGER Gira AFTER UPDATE ON Piano BEGIN "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n; END",
       0, "schema non riconosciuto: il trigger Gira non fa parte dello schema"},
      {"someone else's view", "CREATE VIEW Elenco AS SELECT Nome FROM Cantiere", 0,
       "schema non riconosciuto: la vista Elenco non fa parte dello schema"},
      {"someone else's index on an expression", "CREATE INDEX Calcolo ON Piano(trim(NumPiano || ''))", 0,
       "schema non riconosciuto: la funzione trim non fa parte dello schema"},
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
    const QString box = QStringLiteral("Impossibile aprire o creare il database ") +
                        QString::fromStdString(file.string()) + QStringLiteral(": ") + QString::fromUtf8(c.shown);
    dialogs.expectInfo(box);
    std::ostringstream errori;
    EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
    EXPECT_EQ(errori.str(), riga(box));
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
  const QString box = QStringLiteral("Impossibile aprire o creare il database ") +
                      QString::fromStdString(file.string()) +
                      QStringLiteral(": il database è in uso da un altro programma");
  dialogs.expectInfo(box);
  std::ostringstream errori;
  EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(), riga(box));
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
    const QString box = QStringLiteral("Il database ") + nome +
                        QStringLiteral(" è aperto in sola lettura: il file è di sola lettura. Le modifiche non "
                                       "potranno essere salvate.");
    dialogs.expectInfo(box);
    std::ostringstream errori;
    const auto database = avvio(paths, dialogs, errori);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(errori.str(), riga(box));
    dialogs.verifyAllUsed();

    db::RecordSet sezioni(*database, {"Sezioni", {{{"Sez", db::Op::Eq, std::int64_t{13}}}}, {}});
    ASSERT_TRUE(sezioni.refresh().isOk());
    ui::Bindings bindings(sezioni, dialogs);
    sezioni.setPending("Base", "0,8");
    dialogs.expectInfo(QStringLiteral("Errore nella scrittura del database ") + nome +
                       QStringLiteral(": il file è di sola lettura. I valori digitati non sono salvati e restano "
                                      "nella finestra."));
    EXPECT_FALSE(bindings.memorizzaSospesi());
    EXPECT_EQ(sezioni.value("Base"), db::Value(0.7));
    EXPECT_EQ(sezioni.text("Base"), "0,8");
  });
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
}

// A journal left by a write that did not end (here copied, with the file,
// while another program's write is under way in it) must be rolled back
// before any read; in a folder that can only be read it cannot be, and the
// start names it, not Dati.db. Nor can it be in a Dati.db the user may only
// read (another user's, left by that user's crash): the box names Dati.db,
// stderr the journal too. Nothing is changed.
TEST(AperturaDatabase, UnGiornaleDaAnnullareInUnaCartellaDiSolaLetturaENominato) {
  for (const bool soloIlFile : {false, true}) {
    SCOPED_TRACE(soloIlFile ? "Dati.db di sola lettura" : "cartella di sola lettura");
    testsupport::CartellaProva folder;
    const db::AppPaths paths(folder.percorso() / "home");
    const std::filesystem::path file = paths.database();
    std::filesystem::path journal = file;
    journal += "-journal";
    const std::filesystem::path source = folder.percorso() / "Dati.db";
    testsupport::JobBuilder(*db::Database::open(source)).name("Scuola").storeys(4).grid(6, 6).build();
    {
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open_v2(source.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      // A cache of one page: the changed pages go into the file before the commit.
      ASSERT_EQ(sqlite3_exec(other, "PRAGMA cache_size = 1; BEGIN; UPDATE Pilastro SET BarX = BarX + 1", nullptr,
                             nullptr, nullptr),
                SQLITE_OK);
      std::filesystem::copy_file(source, file);
      std::filesystem::copy_file(folder.percorso() / "Dati.db-journal", journal);
      sqlite3_close_v2(other);
    }
    ASSERT_NE(fileBytes(journal).substr(0, 1), std::string(1, '\0'));  // a header: hot
    const std::string bytes = fileBytes(file);
    std::filesystem::permissions(soloIlFile ? file : paths.dataFolder(),
                                 soloIlFile ? std::filesystem::perms::owner_read
                                            : std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
      testsupport::ScriptedDialogs dialogs;
      const QString box =
          QStringLiteral("Impossibile aprire o creare il database ") +
          QString::fromStdString((soloIlFile ? file : journal).string()) +
          (soloIlFile ? QStringLiteral(": il file è di sola lettura: resta da annullare la scrittura interrotta nel "
                                       "file ") + QString::fromStdString(journal.string())
                      : QStringLiteral(": la cartella che lo contiene è di sola lettura"));
      dialogs.expectInfo(box);
      std::ostringstream errori;
      EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
      EXPECT_EQ(errori.str(), riga(box));
    });
    std::filesystem::permissions(paths.dataFolder(), std::filesystem::perms::owner_all);
    if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
    EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_TRUE(std::filesystem::exists(journal));
  }
}

// A file beside Dati.db that cannot serve (here a FIFO in place of its
// journal, which used to hold the start in its open for ever) stops the
// start: the box and stderr name that file and why, in one text.
TEST(AperturaDatabase, UnFileAccantoAlDatabaseCheNonServeFermaLAvvioNominandolo) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  const std::filesystem::path file = paths.database();
  testsupport::JobBuilder(*db::Database::open(file)).name("Scuola").storeys(1).grid(1, 1).build();
  std::filesystem::path journal = file;
  journal += "-journal";
  const testsupport::FifoTenuta fifo(journal);

  testsupport::ScriptedDialogs dialogs;
  const QString box = QStringLiteral("Impossibile aprire o creare il database ") +
                      QString::fromStdString(journal.string()) + QStringLiteral(": il file non è un file regolare");
  dialogs.expectInfo(box);
  std::ostringstream errori;
  EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(), riga(box));
}

// Dati.db as a link that leads nowhere (a disk not mounted, a folder
// missing): the start stops naming it, its target and why, and nothing is
// made there; a link to a database is used as the database.
TEST(AperturaDatabase, UnDatiDbCollegatoANessunFileFermaLAvvioENullaECreato) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso() / "home");
  const std::filesystem::path file = paths.database();
  const std::filesystem::path disco = folder.percorso() / "disco";
  std::filesystem::create_directory(disco);
  const struct {
    std::filesystem::path target;
    const char* reason;
  } cases[] = {
      {disco / "Dati.db", "file o cartella inesistente"},
      {disco / "non montato" / "Dati.db", "file o cartella inesistente"},
      {file, "troppi collegamenti simbolici in sequenza"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::filesystem::create_symlink(c.target, file);
    const std::string why =
        "è un collegamento a " + c.target.string() + ", che non porta a nessun file (" + c.reason + ")";
    testsupport::ScriptedDialogs dialogs;
    const QString box = QStringLiteral("Impossibile aprire o creare il database ") +
                        QString::fromStdString(file.string()) + QStringLiteral(": ") + QString::fromStdString(why);
    dialogs.expectInfo(box);
    std::ostringstream errori;
    EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
    EXPECT_EQ(errori.str(), riga(box));
    EXPECT_TRUE(std::filesystem::is_empty(disco));
    EXPECT_EQ(std::filesystem::read_symlink(file), c.target);
    std::filesystem::remove(file);
  }
  // A link to a database: opened through it, beside its target.
  db::Database::open(disco / "Dati.db").reset();
  std::filesystem::create_symlink(disco / "Dati.db", file);
  testsupport::ScriptedDialogs dialogs;
  std::ostringstream errori;
  EXPECT_NE(avvio(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(), "");
}

// A data folder beyond another user's link in a sticky folder open to all
// (BRELVOX_HOME under the system's temporary folder) is refused as every file
// of the program is, when the start takes the folder's lock: the line names
// the link, and nothing is made where it leads, neither the folder nor a
// lock file nor a database.
TEST(AperturaDatabase, UnaCartellaDeiDatiOltreIlCollegamentoDiUnAltroUtenteNonECreata) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs root to be made";
  constexpr uid_t kAltro = 65534;
  testsupport::CartellaProva folder;
  const std::filesystem::path condivisa = folder.percorso() / "condivisa";
  const std::filesystem::path altrove = folder.percorso() / "altrove";
  std::filesystem::create_directory(condivisa);
  std::filesystem::create_directory(altrove);
  ASSERT_EQ(0, ::chmod(condivisa.c_str(), 01777));
  const std::filesystem::path proj = condivisa / "proj";
  std::filesystem::create_symlink(altrove, proj);
  ASSERT_EQ(0, ::lchown(proj.c_str(), kAltro, kAltro));
  for (const std::filesystem::path& dati : {proj, proj / "brelvox"}) {
    SCOPED_TRACE(dati);
    const db::AppPaths paths(dati);
    testsupport::ScriptedDialogs dialogs;
    const std::string lock = (dati / "brelvox.lock").string();
    const QString box = QString::fromStdString("Impossibile bloccare la cartella dei dati con il file " + lock +
                                               ": la cartella dei dati non si può usare: " + proj.string() +
                                               ": collegamento simbolico dell'utente " + base::nomeUtente(kAltro) +
                                               ", non seguito");
    dialogs.expectInfo(box);
    std::ostringstream errori;
    EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
    dialogs.verifyAllUsed();
    EXPECT_EQ(errori.str(), riga(box));
    EXPECT_TRUE(std::filesystem::is_empty(altrove));
  }
}

// Dati.db as a link of another user's (in a data folder others may write)
// is not followed, as no link of someone else's is: the start names it with
// its owner, and its target, an empty file of the user's, is left as it was
// instead of receiving the schema.
TEST(AperturaDatabase, UnDatiDbCollegamentoDiUnAltroUtenteNonESeguito) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso() / "home");
  const std::filesystem::path file = paths.database();
  const std::filesystem::path vuoto = folder.percorso() / "vuoto";
  std::ofstream(vuoto).close();
  std::filesystem::create_symlink(vuoto, file);
  const uid_t altro = ::geteuid() == 65534 ? 65533 : 65534;
  if (::lchown(file.c_str(), altro, altro) != 0) GTEST_SKIP() << "no link of another user can be made here";

  const std::string rifiuto = "collegamento simbolico dell'utente " + base::nomeUtente(altro) + ", non seguito";
  testsupport::ScriptedDialogs dialogs;
  const QString box =
      QStringLiteral("Impossibile aprire o creare il database ") + QString::fromStdString(file.string() + ": " + rifiuto);
  dialogs.expectInfo(box);
  std::ostringstream errori;
  EXPECT_EQ(avvio(paths, dialogs, errori), nullptr);
  EXPECT_EQ(errori.str(), riga(box));
  EXPECT_EQ(fileBytes(vuoto), "");
}

TEST(AperturaDatabase, UnaCartellaNuovaRiceveIlDatabaseSenzaMessaggi) {
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso() / "home");
  testsupport::ScriptedDialogs dialogs;  // no box expected
  std::ostringstream errori;
  const auto database = avvio(paths, dialogs, errori);
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(std::get<std::int64_t>(database->queryValue("PRAGMA user_version")), db::kSchemaVersion);
  EXPECT_EQ(errori.str(), "");
}

}  // namespace
