#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <span>
#include <fstream>
#include <sstream>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/Schema.h"
#include "app/db/VerifiedStamp.h"
#include "support/CartellaProva.h"
#include "support/FifoTenuta.h"
#include "support/SenzaPrivilegi.h"
#include "support/VariabileAmbiente.h"
#include "support/db/AltroProgramma.h"
#include "support/db/FileBytes.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Value;
using testsupport::damage;
using testsupport::fileBytes;
using testsupport::JobBuilder;
using testsupport::TempDatabase;
using testsupport::CartellaProva;

std::int64_t count(db::Database& d, db::LiteralSql sql, const std::vector<Value>& params = {}) {
  return std::get<std::int64_t>(d.queryValue(sql, params));
}

const char* declaredType(db::FieldType t) {
  switch (t) {
    case db::FieldType::Integer: return "INTEGER";
    case db::FieldType::Real: return "REAL";
    case db::FieldType::Text: return "TEXT";
  }
  return "";
}

TEST(Schema, TablesMatchTheirDefinitionsByPosition) {
  TempDatabase t;
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Cantiere", 4}, {"Piano", 13}, {"Pilastro", 16}, {"Trave", 23},
      {"Telaio", 6},   {"Campata_Telaio", 8}, {"Sezioni", 3}, {"CoefficientiStruttura", 6}};
  ASSERT_EQ(db::tables().size(), expected.size());
  for (const auto& [name, fieldCount] : expected) {
    SCOPED_TRACE(name);
    const db::TableDef& def = db::table(name);
    auto columns = t.db().query("SELECT cid, name, type FROM pragma_table_info(?) ORDER BY cid", {name});
    ASSERT_EQ(columns.size(), fieldCount);
    ASSERT_EQ(def.fields.size(), fieldCount);
    for (std::size_t i = 0; i < fieldCount; ++i) {
      EXPECT_EQ(std::get<std::string>(columns[i][1]), def.fields[i].name);
      EXPECT_EQ(std::get<std::string>(columns[i][2]), declaredType(def.fields[i].type));
    }
  }
  // Positions the grids rely on.
  EXPECT_EQ(db::table("Cantiere").position("Nome"), 1);
  EXPECT_EQ(db::table("Piano").position("NumPiano"), 1);
  EXPECT_EQ(db::table("Pilastro").position("NumPIlastro"), 3);
  EXPECT_EQ(db::table("Trave").position("Dir"), 15);
  EXPECT_EQ(db::table("campata_telaio").position("pil2"), 7);
  EXPECT_EQ(count(t.db(), "SELECT count(*) FROM sqlite_master WHERE name IN ('DatiGen', 'Relazione_Tipo')"), 0);
  EXPECT_EQ(count(t.db(), "PRAGMA user_version"), db::kSchemaVersion);
  EXPECT_THROW(db::table("DatiGen"), std::invalid_argument);
}

TEST(Schema, SeedNumbersSectionsWithoutGapsAndTransposedPairs) {
  TempDatabase t;
  auto rows = t.db().query("SELECT Sez, Base, Altezza FROM Sezioni ORDER BY Sez");
  ASSERT_EQ(rows.size(), 12u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::get<std::int64_t>(rows[i][0]), std::int64_t(i + 1));
    double b = std::get<double>(rows[i][1]), h = std::get<double>(rows[i][2]);
    EXPECT_EQ(count(t.db(), "SELECT count(*) FROM Sezioni WHERE abs(Base - ?) < 1e-6 AND abs(Altezza - ?) < 1e-6",
                    {h, b}), 1)
        << "section " << i + 1 << " has no transposed row";
  }
  EXPECT_DOUBLE_EQ(std::get<double>(rows[1][1]), 0.30);
  EXPECT_DOUBLE_EQ(std::get<double>(rows[1][2]), 0.50);
}

TEST(Schema, ConstraintsRefuseBadValues) {
  TempDatabase t;
  auto& d = t.db();
  std::int64_t job = JobBuilder(d).storeys(1).grid(1, 1).build();
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const std::vector<Case> cases = {
      {"text in a REAL column", [&] { d.exec("UPDATE Piano SET Alt = ?", {"3,5"}); }},
      {"duplicate storey", [&] { d.exec("INSERT INTO Piano (NumCantiere, NumPiano) VALUES (?, 1)", {job}); }},
      {"duplicate section", [&] { d.exec("INSERT INTO Sezioni (Sez) VALUES (3)"); }},
      {"41 characters", [&] { d.exec("UPDATE Cantiere SET Nome = ?", {std::string(41, 'a')}); }},
      {"missing storey number", [&] { d.exec("INSERT INTO Piano (NumCantiere) VALUES (?)", {job}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.write();
      ADD_FAILURE() << "accepted";
    } catch (const db::Error& e) {
      EXPECT_TRUE(e.status().refusedValue()) << e.what();
    }
  }
  EXPECT_NO_THROW(d.exec("UPDATE Cantiere SET Nome = ?", {std::string(40, 'a')}));
  EXPECT_DOUBLE_EQ(std::get<double>(d.queryValue("SELECT Alt FROM Piano")), 3.0);
}

TEST(Schema, DeletingAJobCascadesAndItsNumberIsNeverReused) {
  TempDatabase t;
  auto& d = t.db();
  std::int64_t kept = JobBuilder(d).name("A").storeys(2).grid(2, 2).build();
  std::int64_t top = JobBuilder(d).name("B").storeys(2).grid(2, 2).build();
  d.exec("DELETE FROM Cantiere WHERE NumCantiere = ?", {top});
  EXPECT_EQ(count(d, "SELECT count(*) FROM Piano WHERE NumCantiere = ?", {top}), 0);
  EXPECT_EQ(count(d, "SELECT count(*) FROM Pilastro WHERE NumCantiere = ?", {top}), 0);
  EXPECT_EQ(count(d, "SELECT count(*) FROM Trave WHERE NumCantiere = ?", {top}), 0);
  EXPECT_EQ(count(d, "SELECT count(*) FROM Telaio WHERE NumCantiere = ?", {top}), 0);
  EXPECT_EQ(count(d, "SELECT count(*) FROM Campata_Telaio WHERE NumCantiere = ?", {top}), 0);
  EXPECT_EQ(count(d, "SELECT count(*) FROM Pilastro WHERE NumCantiere = ?", {kept}), 8);

  std::int64_t next = JobBuilder(d).name("C").storeys(1).grid(1, 1).build();
  EXPECT_GT(next, top);
}

TEST(Schema, ReopeningKeepsTheData) {
  TempDatabase t;
  std::int64_t job = JobBuilder(t.db()).name("Scuola").storeys(3).grid(2, 2).build();
  db::Database& again = t.reopen();
  EXPECT_EQ(std::get<std::string>(again.queryValue("SELECT Nome FROM Cantiere WHERE NumCantiere = ?", {job})),
            "Scuola");
  EXPECT_EQ(count(again, "SELECT count(*) FROM Piano"), 3);
  EXPECT_EQ(count(again, "SELECT count(*) FROM Sezioni"), 12);
  EXPECT_EQ(count(again, "PRAGMA foreign_keys"), 1);
}

TEST(Schema, UnknownFilesAreRefusedUntouched) {
  CartellaProva folder;
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"newer version",
       [](const std::filesystem::path& p) {
         auto d = db::Database::open(p);
         d->exec("PRAGMA user_version = 3");
       }},
      {"tables without a version",
       [](const std::filesystem::path& p) {
         auto d = db::Database::open(p);
         d->exec("PRAGMA user_version = 0");
       }},
      {"not a database", [](const std::filesystem::path& p) { std::ofstream(p) << "job list\r\n"; }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path file = folder.percorso() / ("case" + std::to_string(n++) + ".db");
    c.make(file);
    std::string before = fileBytes(file);
    try {
      db::Database::open(file);
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(int(e.status().reason),
                int(std::string(c.what) == "newer version" ? db::Reason::NewerVersion : db::Reason::NotADatabase))
          << e.what();
      EXPECT_EQ(e.status().file, file.string());
    }
    EXPECT_EQ(fileBytes(file), before);
  }
  EXPECT_EQ("il database è di una versione più recente del programma", db::reasonText(db::Reason::NewerVersion));
}

TEST(Schema, DamagedDatabasesAreRefusedUntouchedWithTheReason) {
  // A database of version 1 with jobs in it, then damaged: it must never
  // open as an empty job list.
  CartellaProva folder;
  struct Case {
    const char* what;
    const char* sql;  // run on the database, or nullptr
    std::function<void(const std::filesystem::path&, std::int64_t pageSize, std::int64_t pilastroPage)> harm;
    const char* reason;  // the start of the error text
    db::Reason why;
  };
  const std::vector<Case> cases = {
      {"missing table", "DROP TABLE Cantiere", nullptr, "schema non riconosciuto: manca la tabella Cantiere",
       db::Reason::UnknownSchema},
      {"renamed column", "ALTER TABLE Cantiere RENAME COLUMN Nome TO Nominativo", nullptr,
       "schema non riconosciuto: manca la colonna Cantiere.Nome", db::Reason::UnknownSchema},
      {"column of another type",
       "DROP TABLE Sezioni; CREATE TABLE Sezioni (Sez INTEGER NOT NULL, Base TEXT, Altezza REAL)", nullptr,
       "schema non riconosciuto: la colonna Sezioni.Base ha il tipo TEXT invece di REAL", db::Reason::UnknownSchema},
      {"table without rowid",
       "PRAGMA foreign_keys = OFF; DROP TABLE Piano; CREATE TABLE Piano (NumCantiere INTEGER NOT NULL, NumPiano INTEGER "
       "NOT NULL, Alt REAL, WiPiano REAL, Area REAL, Xm REAL, Ym REAL, FxSchemaCaricoCond1 REAL, FySchemaCaricoCond1 "
       "REAL, MzSchemaCaricoCond1 REAL, FxSchemaCaricoCond2 REAL, FySchemaCaricoCond2 REAL, MzSchemaCaricoCond2 REAL, "
       "PRIMARY KEY (NumCantiere, NumPiano)) WITHOUT ROWID",
       nullptr, "schema non riconosciuto: la tabella Piano è senza rowid (WITHOUT ROWID)", db::Reason::UnknownSchema},
      {"job number unique but not the row key",
       "PRAGMA foreign_keys = OFF; CREATE TABLE Copia AS SELECT * FROM Cantiere; DROP TABLE Cantiere; "
       "CREATE TABLE Cantiere (NumCantiere INTEGER, Nome TEXT, Scala REAL, ModuloElast REAL); "
       "CREATE UNIQUE INDEX Cantiere_Num ON Cantiere(NumCantiere); INSERT INTO Cantiere SELECT * FROM Copia; "
       "DROP TABLE Copia",
       nullptr, "schema non riconosciuto: Cantiere.NumCantiere non è la chiave delle righe (INTEGER PRIMARY KEY)",
       db::Reason::UnknownSchema},
      {"ID of a member table no key", "PRAGMA foreign_keys = OFF; DROP TABLE Telaio; CREATE TABLE Telaio (ID INTEGER, "
       "NumCantiere INTEGER, NumTelaio INTEGER, Tipo TEXT, Direzione TEXT, NumCampate TEXT)",
       nullptr, "schema non riconosciuto: Telaio.ID non è la chiave delle righe (INTEGER PRIMARY KEY)",
       db::Reason::UnknownSchema},
      // DESC makes the key an ordinary column beside the rowid: an insert leaves it NULL.
      {"ID a descending primary key", "PRAGMA foreign_keys = OFF; DROP TABLE Pilastro; CREATE TABLE Pilastro (ID "
       "INTEGER PRIMARY KEY DESC, NumCantiere INTEGER, Piano INTEGER, NumPilastro INTEGER, BarX REAL, BarY REAL, "
       "Sezione INTEGER, Base REAL, Alt REAL, Presente TEXT, InterPiano REAL, PesoSpec REAL, H1 REAL, H2 REAL, "
       "TopX REAL, TopY REAL)",
       nullptr, "schema non riconosciuto: Pilastro.ID non è la chiave delle righe (INTEGER PRIMARY KEY)",
       db::Reason::UnknownSchema},
      {"section numbers repeated", "DROP INDEX Sezioni_Sez; INSERT INTO Sezioni VALUES (4, 0.3, 0.6)", nullptr,
       "schema non riconosciuto: la sezione 4 compare più volte nella tabella Sezioni", db::Reason::UnknownSchema},
      {"section numbers not kept unique", "DROP INDEX Sezioni_Sez; CREATE INDEX Sezioni_Sez ON Sezioni(Sez)", nullptr,
       "schema non riconosciuto: manca l'indice unico su Sezioni.Sez", db::Reason::UnknownSchema},
      {"unknown collation", nullptr,
       [](const std::filesystem::path& p, std::int64_t, std::int64_t) {
         testsupport::altroProgramma(p, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                                        "'CREATE INDEX Cantiere_Nome ON Cantiere(Nome COLLATE ITALIANO)' "
                                        "WHERE name = 'Cantiere_Nome'; PRAGMA writable_schema = OFF;");
       },
       "schema non riconosciuto: l'indice Cantiere_Nome usa la collazione sconosciuta ITALIANO",
       db::Reason::UnknownSchema},
      {"damaged schema page", nullptr,
       [](const std::filesystem::path& p, std::int64_t, std::int64_t) { damage(p, 100, std::string(24, '\xFF')); },
       "database danneggiato: ", db::Reason::Damaged},
      {"quick_check failure", nullptr,
       [](const std::filesystem::path& p, std::int64_t pageSize, std::int64_t page) {
         damage(p, (page - 1) * pageSize + 5, std::string("\x00\x10", 2));  // cell content inside the header
       },
       "database danneggiato: *** in database main *** Page ", db::Reason::Damaged},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path file = folder.percorso() / ("damaged" + std::to_string(n++) + ".db");
    std::int64_t pageSize = 0, pilastroPage = 0;
    {
      auto d = db::Database::open(file);
      JobBuilder(*d).name("Scuola").storeys(3).grid(3, 3).build();
      pageSize = count(*d, "PRAGMA page_size");
      pilastroPage = count(*d, "SELECT rootpage FROM sqlite_master WHERE name = 'Pilastro'");
      if (c.sql != nullptr) sqlite3_exec(d->handle(), c.sql, nullptr, nullptr, nullptr);
    }
    if (c.harm) c.harm(file, pageSize, pilastroPage);
    const std::string before = fileBytes(file);
    try {
      db::Database::open(file);
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0u) << e.what();
      EXPECT_EQ(int(e.status().reason), int(c.why));
      EXPECT_EQ(e.status().file, file.string());
    }
    EXPECT_EQ(fileBytes(file), before);
  }
}

// Schema 1 has no trigger and no view, and computes no function but
// length() in its CHECK constraints: one in the file is someone else's (here
// a trigger that would spin for ever on every save, and functions the
// program's saves, deletions or check of the file would compute, any of which
// can take hours on a long text in one step no time limit can stop) and
// refuses the open by name, the file untouched; an index the user added on
// columns, or a table of the user's that computes nothing, may stay.
TEST(Schema, ASchemaObjectOfSomeoneElsesThatWouldRunRefusesTheFileByNameAndAnIndexMayStay) {
  auto funzione = [](const char* nome) {
    return std::string("schema non riconosciuto: la funzione ") + nome + " non fa parte dello schema";
  };
  const struct {
    const char* sql;
    std::string reason;  // "" when the file opens
  } cases[] = {
      {"CREATE TRIGGER Gira AFTER UPDATE ON Piano BEGIN "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n; END",
       "schema non riconosciuto: il trigger Gira non fa parte dello schema"},
      {"CREATE VIEW Elenco AS SELECT Nome FROM Cantiere", "schema non riconosciuto: la vista Elenco non fa parte dello schema"},
      {"CREATE INDEX Mio_Indice ON Pilastro(BarX, BarY)", ""},
      {"CREATE TABLE Note (Testo TEXT DEFAULT 'nessuna')", ""},
      // Computed on every save of a storey.
      {"CREATE INDEX Mio_Calcolo ON Piano(trim(NumPiano || ''))", funzione("trim")},
      {"PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, 'Altezza REAL)', "
       "'Altezza REAL CHECK (instr(Altezza, 1) >= 0))') WHERE name = 'Sezioni'",
       funzione("instr")},
      {"PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, 'Scala REAL DEFAULT 200', "
       "'Scala REAL DEFAULT (abs(200))') WHERE name = 'Cantiere'",
       funzione("abs")},
      {"ALTER TABLE Pilastro ADD COLUMN Codice TEXT AS (hex(BarX)) NOT NULL", funzione("hex")},
      // Computed by the check of the file at every start that finds no stamp.
      {"CREATE TABLE Altrui (Testo TEXT CHECK (upper(Testo) <> ''))", funzione("upper")},
      // Computed when a job is deleted, through the foreign key's action.
      {"CREATE TABLE Note (Cantiere INTEGER REFERENCES Cantiere(NumCantiere) ON DELETE CASCADE, Testo TEXT);"
       "CREATE INDEX Note_Testo ON Note(lower(Testo))",
       funzione("lower")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    CartellaProva folder;
    const std::filesystem::path file = folder.percorso() / "Dati.db";
    JobBuilder(*db::Database::open(file)).name("Scuola").storeys(2).grid(2, 2).build();
    testsupport::altroProgramma(file, c.sql);
    const std::string before = fileBytes(file);
    if (c.reason.empty()) {
      EXPECT_EQ(count(*db::Database::open(file), "SELECT count(*) FROM Piano"), 2);
      continue;
    }
    try {
      db::Database::open(file);
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.reason);
      EXPECT_EQ(int(e.status().reason), int(db::Reason::UnknownSchema));
      EXPECT_EQ(e.status().file, file.string());
    }
    EXPECT_EQ(fileBytes(file), before);
  }
}

// A trigger another program adds while the file is open never runs on the
// program's writes, and its connection reads no view.
TEST(Schema, TriggersAndViewsAddedWhileOpenNeverRun) {
  CartellaProva folder;
  const std::filesystem::path file = folder.percorso() / "Dati.db";
  auto d = db::Database::open(file);
  const std::int64_t job = JobBuilder(*d).name("Scuola").storeys(2).grid(2, 2).build();
  testsupport::altroProgramma(file,
                              "CREATE TRIGGER Segna AFTER UPDATE ON Piano BEGIN "
                              "INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (99, 1, 1); END;"
                              "CREATE VIEW Elenco AS SELECT Nome FROM Cantiere");
  EXPECT_EQ(d->exec("UPDATE Piano SET Alt = 4 WHERE NumCantiere = ?", {job}), 2);
  EXPECT_EQ(count(*d, "SELECT count(*) FROM Sezioni WHERE Sez = 99"), 0);
  EXPECT_THROW(d->query("SELECT * FROM Elenco"), db::Error);
}

TEST(Schema, AnEmptyFileReceivesSchemaAndSections) {
  CartellaProva folder;
  std::filesystem::path file = folder.percorso() / "Dati.db";
  std::ofstream{file};
  auto d = db::Database::open(file);
  EXPECT_EQ(count(*d, "PRAGMA user_version"), db::kSchemaVersion);
  EXPECT_EQ(count(*d, "SELECT count(*) FROM Sezioni"), 12);
}

// A file of version 1 (the tables of the design) is used as it is and takes
// the table of the jobs' coefficients, in one transaction, the first time it
// is opened for writing; one that can only be read opens as it is.
TEST(Schema, AFileOfVersion1TakesTheCoefficientsInOneTransactionAndKeepsEverythingElse) {
  CartellaProva folder;
  const std::filesystem::path file = folder.percorso() / "Dati.db";
  JobBuilder(*db::Database::open(file)).name("Scuola").storeys(2).grid(2, 2).build();
  const auto version1 = [&] {
    testsupport::altroProgramma(file, "DROP TABLE CoefficientiStruttura; PRAGMA user_version = 1");
    std::filesystem::remove(folder.percorso() / "Dati.db.verificato");
  };
  version1();
  const auto tables = [](db::Database& d) {
    return d.query("SELECT name, sql FROM sqlite_schema WHERE name <> 'CoefficientiStruttura' ORDER BY name");
  };
  const std::string bytes = fileBytes(file);

  // Read only: as it is, and every other open alike.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  const auto outcome = testsupport::eseguiSenzaPrivilegi([&] {
    auto d = db::Database::open(file);
    EXPECT_EQ(d->readOnly(), db::Reason::ReadOnlyFile);
    EXPECT_EQ(count(*d, "PRAGMA user_version"), 1);
    EXPECT_EQ(count(*d, "SELECT count(*) FROM Piano"), 2);
  });
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (outcome != testsupport::EsitoSenzaPrivilegi::NonDisponibile) {
    EXPECT_EQ(outcome, testsupport::EsitoSenzaPrivilegi::Riuscito);
  }
  EXPECT_EQ(fileBytes(file), bytes);

  std::vector<std::vector<Value>> schema;
  {
    auto d = db::Database::open(file);
    schema = tables(*d);
    EXPECT_EQ(count(*d, "PRAGMA user_version"), 2);
    EXPECT_EQ(count(*d, "SELECT count(*) FROM Piano"), 2);
    EXPECT_EQ(count(*d, "SELECT count(*) FROM CoefficientiStruttura"), 0);
  }
  auto again = db::Database::open(file);  // as it was left: version 2, checked whole
  EXPECT_EQ(count(*again, "PRAGMA user_version"), 2);
  EXPECT_EQ(tables(*again), schema);

  // Version 2 without the table it brings is no file of this program's.
  again.reset();
  testsupport::altroProgramma(file, "DROP TABLE CoefficientiStruttura");
  try {
    db::Database::open(file);
    ADD_FAILURE() << "opened";
  } catch (const db::Error& e) {
    EXPECT_EQ(std::string(e.what()), "schema non riconosciuto: manca la tabella CoefficientiStruttura");
  }
}

db::FileDigest digestOf(const std::string& bytes) {
  db::ContentDigest digest;
  digest.add(std::as_bytes(std::span(bytes)));
  return {bytes.size(), digest.value()};
}

TEST(VerifiedStamp, DigestDependsOnEveryByteAndNotOnHowTheStreamIsCut) {
  std::string bytes(100, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 37);
  for (std::size_t length : {0, 1, 31, 32, 33, 64, 100}) {
    SCOPED_TRACE(length);
    const std::string part = bytes.substr(0, length);
    db::ContentDigest piecewise;
    for (std::size_t at = 0; at < length; at += 7)
      piecewise.add(std::as_bytes(std::span(part).subspan(at, std::min<std::size_t>(7, length - at))));
    EXPECT_EQ(piecewise.value(), digestOf(part).digest);
    if (length == 0) continue;
    std::string changed = part;
    changed[length / 2] ^= 0x10;
    EXPECT_NE(digestOf(changed).digest, digestOf(part).digest);
    EXPECT_NE(digestOf(part + '\0').digest, digestOf(part).digest);  // zero padding of the last block
  }
}

TEST(VerifiedStamp, WrittenOnClosingACheckedFileWithoutALiveJournal) {
  CartellaProva folder;
  const std::filesystem::path file = folder.percorso() / "Dati.db";
  const std::filesystem::path stamp = folder.percorso() / "Dati.db.verificato";
  {
    auto d = db::Database::open(file);
    JobBuilder(*d).name("Scuola").storeys(3).grid(3, 3).build();
    EXPECT_FALSE(std::filesystem::exists(stamp));
  }
  ASSERT_EQ(db::readVerifiedStamp(file), digestOf(fileBytes(file)));
  struct stat info {};
  ASSERT_EQ(::stat(stamp.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Reopened, written and closed again: the stamp follows the new bytes.
  db::Database::open(file)->exec("UPDATE Cantiere SET Nome = 'Ospedale'");
  EXPECT_EQ(db::readVerifiedStamp(file), digestOf(fileBytes(file)));

  // A journal that is not hot (empty, or its header zeroed: a save killed as
  // it ended, or another program's write not yet under way in the file) is
  // never played back: the close stamps the file all the same.
  for (const std::string& journal : {std::string(), std::string(512, '\0')}) {
    SCOPED_TRACE(journal.size());
    {
      auto d = db::Database::open(file);
      d->exec("UPDATE Cantiere SET Nome = ?", {"Nido" + std::to_string(journal.size())});
      std::ofstream(folder.percorso() / "Dati.db-journal", std::ios::binary) << journal;
    }
    EXPECT_EQ(db::readVerifiedStamp(file), digestOf(fileBytes(file)));
    std::filesystem::remove(folder.percorso() / "Dati.db-journal");
  }

  // No file of its own, no stamp.
  db::Database::open(":memory:").reset();
  EXPECT_FALSE(std::filesystem::exists(":memory:.verificato"));
}

// Anything but a regular file in the stamp's place, there or at the end of the
// user's own link (a FIFO, a device of the test's own), is never read nor
// replaced: the close writes no stamp and says so, and the next open checks
// the file whole.
TEST(VerifiedStamp, AStampThatIsNoRegularFileIsNeitherReadNorReplaced) {
  CartellaProva folder;
  const std::filesystem::path file = folder.percorso() / "Dati.db";
  const std::filesystem::path stamp = db::verifiedStampPath(file);
  JobBuilder(*db::Database::open(file)).name("Scuola").build();
  ASSERT_TRUE(std::filesystem::remove(stamp));
  const std::filesystem::path fifo = folder.percorso() / "coda";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  std::vector<std::pair<const char*, std::filesystem::path>> nodes = {{"FIFO", stamp}, {"link to a FIFO", fifo}};
  if (::geteuid() == 0) {
    const std::filesystem::path device = folder.percorso() / "nullo";
    ASSERT_EQ(0, ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)));
    nodes.push_back({"link to a device", device});
  }
  for (const auto& [what, node] : nodes) {
    SCOPED_TRACE(what);
    std::optional<testsupport::FifoTenuta> held;
    if (node == stamp) {
      held.emplace(stamp);
    } else {
      std::filesystem::create_symlink(node, stamp);
    }
    const std::filesystem::file_status before = std::filesystem::symlink_status(node);
    testing::internal::CaptureStderr();
    db::Database::open(file)->exec("UPDATE Cantiere SET Nome = 'Clinica'");
    EXPECT_EQ("brelvox: impossibile scrivere il file " + stamp.string() + ": non è un file regolare\n",
              testing::internal::GetCapturedStderr());
    EXPECT_FALSE(held && held->letta());
    EXPECT_EQ(before.type(), std::filesystem::symlink_status(node).type());
    EXPECT_EQ(node != stamp, std::filesystem::is_symlink(stamp));
    EXPECT_FALSE(db::readVerifiedStamp(file));
    std::filesystem::remove(stamp);
  }
}

// A job written to `file` (stamped at its close), then a page of it damaged
// where quick_check sees it and the schema check does not.
void damagedWhereOnlyTheIntegrityCheckSees(const std::filesystem::path& file) {
  auto d = db::Database::open(file);
  JobBuilder(*d).name("Scuola").storeys(3).grid(3, 3).build();
  const std::int64_t pageSize = count(*d, "PRAGMA page_size");
  const std::int64_t page = count(*d, "SELECT rootpage FROM sqlite_master WHERE name = 'Pilastro'");
  d.reset();
  damage(file, (page - 1) * pageSize + 5, std::string("\x00\x10", 2));
}

TEST(VerifiedStamp, OnlyAStampOfTheFilesExactBytesSkipsTheIntegrityCheck) {
  CartellaProva folder;
  const std::filesystem::path file = folder.percorso() / "Dati.db";
  const std::filesystem::path stamp = folder.percorso() / "Dati.db.verificato";
  damagedWhereOnlyTheIntegrityCheckSees(file);
  const std::string damaged = fileBytes(file);
  const db::FileDigest ofTheDamage = digestOf(damaged);
  const std::string beforeTheDamage = fileBytes(stamp);  // "<size> <digest>\n"
  const std::string sameDigest = beforeTheDamage.substr(beforeTheDamage.find(' '));
  struct Case {
    const char* what;
    std::optional<std::string> stampText;  // nullopt: no stamp
    bool fifo = false;                     // a FIFO in its place
  };
  const std::vector<Case> cases = {
      {"stamp of the bytes before the damage", beforeTheDamage},
      {"no stamp", std::nullopt},
      {"garbled stamp", "verificato\n"},
      {"stamp of another size", std::to_string(ofTheDamage.size + 1) + sameDigest},
      {"empty stamp", ""},
      {"FIFO", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(stamp);
    if (c.stampText) std::ofstream(stamp, std::ios::binary) << *c.stampText;
    std::optional<testsupport::FifoTenuta> fifo;
    if (c.fifo) fifo.emplace(stamp);
    try {
      db::Database::open(file);
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("database danneggiato: *** in database main *** Page ", 0), 0u) << e.what();
    }
    EXPECT_EQ(fileBytes(file), damaged);
    // A refused file is never stamped.
    EXPECT_EQ(std::filesystem::exists(stamp), c.stampText.has_value() || c.fifo);
    if (c.stampText) {
      EXPECT_EQ(fileBytes(stamp), *c.stampText);
    }
    if (fifo) {
      EXPECT_FALSE(fifo->letta());
      EXPECT_TRUE(std::filesystem::is_fifo(stamp));
    }
  }
  // The same bytes as a stamp names are taken as checked: only the schema is looked at.
  std::filesystem::remove(stamp);
  ASSERT_TRUE(db::writeVerifiedStamp(file, ofTheDamage));
  EXPECT_EQ(count(*db::Database::open(file), "SELECT count(*) FROM Cantiere"), 1);
}

// A stamp another user put beside the database, in a folder open to all
// (sticky, as the system's temporary folder), vouches for nothing: one that
// names a damaged file's bytes does not spare the file its check. Nor can
// the user's close replace it there: it says the file is another user's.
// The user's own stamp is taken.
TEST(VerifiedStamp, AnotherUsersStampIsNotTakenAndIsNamedWhereItStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
  constexpr uid_t kUtente = 61000;
  constexpr uid_t kAltro = 65534;
  CartellaProva base;
  ASSERT_EQ(0, ::chmod(base.percorso().c_str(), 0755));
  const std::filesystem::path folder = base.percorso() / "condivisa";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(0, ::chmod(folder.c_str(), 01777));
  const std::filesystem::path file = folder / "Dati.db";
  const std::filesystem::path stamp = db::verifiedStampPath(file);
  damagedWhereOnlyTheIntegrityCheckSees(file);
  ASSERT_EQ(0, ::chown(file.c_str(), kUtente, kUtente));
  // The stamp, readable by all, of `owner`.
  const auto ownedBy = [&](uid_t owner) {
    ASSERT_EQ(0, ::chown(stamp.c_str(), owner, owner));
    ASSERT_EQ(0, ::chmod(stamp.c_str(), 0644));
  };
  for (const uid_t owner : {kAltro, kUtente}) {
    SCOPED_TRACE(owner);
    std::filesystem::remove(stamp);
    ASSERT_TRUE(db::writeVerifiedStamp(file, digestOf(fileBytes(file))));
    ownedBy(owner);
    EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
                try {
                  EXPECT_EQ(owner == kAltro, !db::readVerifiedStamp(file));
                  db::Database::open(file);
                  EXPECT_EQ(owner, kUtente) << "another user's stamp was taken";
                } catch (const db::Error& e) {
                  EXPECT_EQ(owner, kAltro) << e.what();
                  EXPECT_EQ(int(e.status().reason), int(db::Reason::Damaged)) << e.what();
                }
              }));
  }

  // A sound file, the other user's stamp in the way at the close.
  std::filesystem::remove(file);
  JobBuilder(*db::Database::open(file)).name("Scuola").build();
  ASSERT_EQ(0, ::chown(file.c_str(), kUtente, kUtente));
  std::filesystem::remove(stamp);
  testsupport::scriviTesto(stamp, "suo\n");
  ownedBy(kAltro);
  EXPECT_EQ(testsupport::EsitoSenzaPrivilegi::Riuscito, testsupport::eseguiComeUtente(kUtente, [&] {
              testing::internal::CaptureStderr();
              db::Database::open(file)->exec("UPDATE Cantiere SET Nome = 'Clinica'");
              EXPECT_EQ("brelvox: impossibile scrivere il file " + stamp.string() +
                            ": il file appartiene a un altro utente: rimuoverlo o chiedere al suo proprietario\n",
                        testing::internal::GetCapturedStderr());
            }));
  EXPECT_EQ("suo\n", fileBytes(stamp));
}

// 4 KB of garbage written into the file while the program has it open (by
// another program, or a disk fault): pages read before stay in the
// connection's cache, so only a check of the file as it is on closing sees
// the damage. No stamp vouches for it, and the next open refuses the file.
// A FIFO in the stamp's place is no stamp, and is left as it is.
TEST(VerifiedStamp, AFileDamagedWhileOpenIsNotStampedAndIsRefusedAtTheNextOpen) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO in the stamp's place" : "no stamp");
    CartellaProva folder;
    const std::filesystem::path file = folder.percorso() / "Dati.db";
    const std::filesystem::path stamp = db::verifiedStampPath(file);
    JobBuilder(*db::Database::open(file)).name("Scuola").storeys(3).grid(3, 3).build();
    ASSERT_TRUE(std::filesystem::remove(stamp));
    {
      std::optional<testsupport::FifoTenuta> inPlace;
      if (fifo) inPlace.emplace(stamp);
      auto d = db::Database::open(file);  // its integrity check brings every page into the cache
      const std::int64_t pageSize = count(*d, "PRAGMA page_size");
      const std::int64_t page = count(*d, "SELECT rootpage FROM sqlite_master WHERE name = 'Pilastro'");
      std::string garbage(4096, '\0');
      for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919 + 13) % 251);
      damage(file, (page - 1) * pageSize, garbage);
      EXPECT_EQ(count(*d, "SELECT count(BarX) FROM Pilastro"), 27);  // the damage unseen
      d.reset();
      EXPECT_EQ(fifo, std::filesystem::is_fifo(stamp));
      EXPECT_EQ(fifo, std::filesystem::exists(stamp));
    }
    std::filesystem::remove(stamp);
    const std::string damaged = fileBytes(file);
    try {
      db::Database::open(file);
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_EQ(int(e.status().reason), int(db::Reason::Damaged)) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("database danneggiato: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(fileBytes(file), damaged);
  }
}

TEST(AppPaths, DataFolderIsCreatedPrivateOnFirstUse) {
  CartellaProva base;
  db::AppPaths paths(base.percorso() / "nested" / "brelvox");
  EXPECT_FALSE(std::filesystem::exists(base.percorso() / "nested"));
  EXPECT_EQ(paths.database(), base.percorso() / "nested" / "brelvox" / "Dati.db");
  struct stat info {};
  ASSERT_EQ(::stat((base.percorso() / "nested" / "brelvox").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(paths.engineInput().filename(), "edif.inp");
  EXPECT_EQ(paths.engineReport().filename(), "edif.out");
  EXPECT_TRUE(std::filesystem::is_directory(paths.telaio()));
  EXPECT_EQ(paths.telaio(), base.percorso() / "nested" / "brelvox" / "telaio");
}

TEST(AppPaths, EnvironmentChoosesTheFolder) {
  CartellaProva base;
  const testsupport::VariabileAmbiente home("HOME", base.percorso().string());
  testsupport::VariabileAmbiente chosen("BRELVOX_HOME", std::nullopt);
  EXPECT_EQ(db::AppPaths::fromEnvironment()->database(), base.percorso() / "brelvox" / "Dati.db");
  chosen.imposta((base.percorso() / "altrove").string());
  EXPECT_EQ(db::AppPaths::fromEnvironment()->database(), base.percorso() / "altrove" / "Dati.db");
}

// A HOME that is no absolute path (HOME=.) names no folder: the data folder
// is never one of the working folder, wherever the program is started.
TEST(AppPaths, ARelativeHomeIsNoHomeFolder) {
  const testsupport::VariabileAmbiente chosen("BRELVOX_HOME", std::nullopt);
  for (const char* relative : {".", "casa", "./brelvox/.."}) {
    SCOPED_TRACE(relative);
    const testsupport::VariabileAmbiente home("HOME", relative);
    if (const std::optional<db::AppPaths> paths = db::AppPaths::fromEnvironment()) {
      EXPECT_TRUE(paths->folder().is_absolute()) << paths->folder();
    }
  }
}

}  // namespace
