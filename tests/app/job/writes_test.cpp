#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <limits>

#include "app/db/NumberText.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "support/db/AltroProgramma.h"
#include "support/db/FailureOf.h"
#include "support/db/JobBuilder.h"
#include "support/db/Snapshot.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::TempDatabase;
using V = std::vector<db::Value>;

std::int64_t cantiere(db::Database& d, const std::string& nome) {
  d.exec("INSERT INTO Cantiere (Nome) VALUES (?1)", {nome});
  return std::get<std::int64_t>(d.queryValue("SELECT max(NumCantiere) FROM Cantiere"));
}

// A trigger that makes a write fail.
void rifiuta(db::Database& d, const std::string& quando) {
  const std::string sql = "CREATE TRIGGER rifiuta " + quando + " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(d.handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
}

TEST(JobWrites, SeismicForcesReplaceTheHandTypedOnesAndKeepTheMoments) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = cantiere(d, "Forze");
  const std::int64_t altro = cantiere(d, "Altro");
  for (std::int64_t j : {job, altro}) {
    for (int s = 1; s <= 2; ++s) {
      d.exec(
          "INSERT INTO Piano (NumCantiere, NumPiano, Alt, FxSchemaCaricoCond1, FySchemaCaricoCond1, "
          "MzSchemaCaricoCond1, FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2) "
          "VALUES (?1, ?2, 3, 11, 12, 13, 14, 15, 16)",
          {j, std::int64_t(s)});
    }
  }
  job::saveSeismicForces(d, job, {60.54, 67.46});
  const auto righe = d.query(
      "SELECT NumCantiere, FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1, FxSchemaCaricoCond2, "
      "FySchemaCaricoCond2, MzSchemaCaricoCond2 FROM Piano ORDER BY NumCantiere, NumPiano");
  EXPECT_EQ(righe, (std::vector<V>{V{job, 60.54, 0.0, 13.0, 0.0, 60.54, 16.0}, V{job, 67.46, 0.0, 13.0, 0.0, 67.46, 16.0},
                                   V{altro, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0},
                                   V{altro, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0}}));
}

// Another program took the job or one of its storeys away meanwhile: no force is stored.
TEST(JobWrites, AJobOrStoreyNoLongerThereTakesNoForce) {
  const struct {
    const char* what;
    db::LiteralSql sql;
    db::Reason reason;
  } cases[] = {
      {"storey", "DELETE FROM Piano WHERE NumPiano = 2", db::Reason::RowGone},
      {"job", "DELETE FROM Cantiere", db::Reason::JobGone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDatabase t;
    db::Database& d = t.db();
    const std::int64_t job = cantiere(d, "Forze");
    for (int s = 1; s <= 2; ++s) {
      d.exec("INSERT INTO Piano (NumCantiere, NumPiano, FxSchemaCaricoCond1) VALUES (?1, ?2, 11)", {job, std::int64_t(s)});
    }
    d.exec("PRAGMA foreign_keys = OFF");  // as the sqlite3 shell leaves them
    d.exec(c.sql);
    d.exec("PRAGMA foreign_keys = ON");
    try {
      job::saveSeismicForces(d, job, {60.54, 67.46});
      ADD_FAILURE() << "stored";
    } catch (const db::Error& e) {
      EXPECT_EQ(int(e.status().reason), int(c.reason)) << e.what();
    }
    EXPECT_EQ(d.queryValue("SELECT FxSchemaCaricoCond1 FROM Piano WHERE NumPiano = 1"), db::Value(11.0));
  }
}

// A frame given a new number or direction takes its spans along, those the
// writers find for it (blanks and case aside) and no other frame's or job's,
// and the beams of those spans carry its number (Trave.TelaioN); over a row
// another window changed, or onto spans already filed under the new key,
// nothing is written.
TEST(JobWrites, AFrameRenumberedTakesItsSpansAndNoOthers) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(3, 2).build();
  const std::int64_t altro = testsupport::JobBuilder(d).storeys(2).grid(3, 2).build();
  const auto id = [&](std::int64_t numero, const char* direzione) {
    return std::get<std::int64_t>(d.queryValue(
        "SELECT ID FROM Telaio WHERE NumCantiere = ?1 AND NumTelaio = ?2 AND Direzione = ?3",
        {job, numero, direzione}));
  };
  // Spans by frame: number, direction as stored, how many.
  const auto campate = [&](std::int64_t j) {
    return d.query("SELECT NumTelaio, Direzione, count(*) FROM Campata_Telaio WHERE NumCantiere = ?1 "
                   "GROUP BY NumTelaio, Direzione ORDER BY Direzione, NumTelaio",
                   {j});
  };
  // Beams by the frame number they carry: direction, number, how many.
  const auto travi = [&](std::int64_t j) {
    return d.query("SELECT Dir, TelaioN, count(*) FROM Trave WHERE NumCantiere = ?1 GROUP BY Dir, TelaioN "
                   "ORDER BY Dir, TelaioN",
                   {j});
  };
  using R = std::vector<V>;
  const std::int64_t x1 = id(1, "X"), x2 = id(2, "X");
  const R altroPrima = campate(altro);
  const R altroTravi = travi(altro);
  const db::Value quattro = std::int64_t(4), due = std::int64_t(2);
  const R traviRinumerate{{"X-X", std::int64_t(2), quattro}, {"X-X", std::int64_t(5), quattro},
                          {"Y-Y", std::int64_t(1), due},     {"Y-Y", std::int64_t(2), due},
                          {"Y-Y", std::int64_t(3), due}};
  // One beam stored with its ends the other way round from its span is still the frame's.
  d.exec("UPDATE Trave SET NumPil1 = NumPil2, NumPil2 = NumPil1 WHERE NumCantiere = ?1 AND Piano = 1 AND Dir = 'X-X' "
         "AND TelaioN = 1 AND NumPil1 = 1",
         {job});
  d.exec("UPDATE Campata_Telaio SET Direzione = ' x ' WHERE NumCantiere = ?1 AND NumTelaio = 1 AND NumPiano = 2 "
         "AND Direzione = 'X'",
         {job});

  using job::FrameRenumbering;
  const struct {
    const char* what;
    std::int64_t id;
    job::FrameKey asRead, renumbered;
    FrameRenumbering outcome;
    R spans;  // of the job afterwards
    R beams;
  } cases[] = {
      {"number", x1, {std::int64_t(1), "X"}, {std::int64_t(5), "X"}, FrameRenumbering::Done,
       R{{std::int64_t(2), "X", std::int64_t(4)}, {std::int64_t(5), "X", std::int64_t(4)},
         {std::int64_t(1), "Y", std::int64_t(2)}, {std::int64_t(2), "Y", std::int64_t(2)},
         {std::int64_t(3), "Y", std::int64_t(2)}},
       traviRinumerate},
      {"direction", x1, {std::int64_t(5), "X"}, {std::int64_t(5), "Y"}, FrameRenumbering::Done,
       R{{std::int64_t(2), "X", std::int64_t(4)}, {std::int64_t(1), "Y", std::int64_t(2)},
         {std::int64_t(2), "Y", std::int64_t(2)}, {std::int64_t(3), "Y", std::int64_t(2)},
         {std::int64_t(5), "Y", std::int64_t(4)}},
       traviRinumerate},
      {"changed elsewhere", x2, {std::int64_t(7), "X"}, {std::int64_t(8), "X"}, FrameRenumbering::ChangedElsewhere,
       {}, {}},
      {"onto another frame's spans", x2, {std::int64_t(2), "X"}, {std::int64_t(3), "Y"},
       FrameRenumbering::SpansTaken, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const R prima = campate(job);
    const R traviPrima = travi(job);
    const auto telaio = [&] { return d.query("SELECT NumTelaio, Direzione FROM Telaio WHERE ID = ?1", {c.id}); };
    const R telaioPrima = telaio();
    const bool fatto = c.outcome == FrameRenumbering::Done;
    EXPECT_EQ(int(c.outcome), int(job::renumberFrame(d, job, c.id, c.asRead, c.renumbered)));
    EXPECT_EQ(fatto ? c.spans : prima, campate(job));
    EXPECT_EQ(fatto ? c.beams : traviPrima, travi(job));
    EXPECT_EQ(altroTravi, travi(altro));
    const R telaioDopo = fatto ? R{{c.renumbered.NumTelaio, c.renumbered.Direzione}} : telaioPrima;
    EXPECT_EQ(telaioDopo, telaio());
    EXPECT_EQ(altroPrima, campate(altro));
  }
  // A frame without a direction has no spans: those it would reach are another's.
  d.exec("UPDATE Telaio SET Direzione = NULL WHERE ID = ?1", {x2});
  EXPECT_EQ(int(FrameRenumbering::SpansTaken),
            int(job::renumberFrame(d, job, x2, {std::int64_t(2), db::Value()}, {std::int64_t(2), "X"})));
  d.exec("DELETE FROM Telaio WHERE ID = ?1", {x2});
  const db::Status gone = testsupport::failureOf(
      [&] { ADD_FAILURE() << int(job::renumberFrame(d, job, x2, {std::int64_t(2), "X"}, {std::int64_t(9), "X"})); });
  EXPECT_EQ(int(db::Reason::RowGone), int(gone.reason));
  EXPECT_EQ(db::Value(std::int64_t(0)), d.queryValue("SELECT count(*) FROM Campata_Telaio WHERE NumTelaio = 9"));
}

// A window's save over what it read: a value another window changed since
// refuses the whole save, naming the row; any other change stays beside it.
TEST(JobWrites, AWriteOverWhatWasReadIsRefusedOnlyWhereThatValueChangedSince) {
  const struct {
    const char* what;
    db::LiteralSql meanwhile;  // another window's write after the read
    std::optional<db::Value> asRead;
    std::optional<std::string> refusal;  // none: both loads written
    int gone;
  } cases[] = {
      {"nothing changed", "SELECT 1", db::Value(0.0), std::nullopt, 0},
      {"another field changed", "UPDATE Trave SET Sezione = 2 WHERE ID = 1", db::Value(0.0), std::nullopt, 0},
      {"the load changed", "UPDATE Trave SET CaricoVert = 25 WHERE ID = 1", db::Value(0.0),
       "i dati della trave 1-2 del piano 1 sono stati modificati da un'altra finestra", 0},
      {"the load changed, none read", "UPDATE Trave SET CaricoVert = 25 WHERE ID = 1", std::nullopt, std::nullopt, 0},
      {"the beam gone", "DELETE FROM Trave WHERE ID = 1", db::Value(0.0), std::nullopt, 1},
      {"the beam another job's", "UPDATE Trave SET NumCantiere = NumCantiere + 1 WHERE ID = 1", db::Value(0.0),
       std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDatabase t;
    db::Database& d = t.db();
    const std::int64_t job = testsupport::JobBuilder(d).storeys(1).grid(3, 1).build();
    testsupport::JobBuilder(d).storeys(1).grid(3, 1).build();
    d.exec("UPDATE Trave SET CaricoVert = 0");
    d.exec(c.meanwhile);
    const auto before = testsupport::snapshot(d);
    try {
      const int gone = job::setBeamLoads(d, job, {{1, 12, c.asRead}, {2, 12, db::Value(0.0)}});
      EXPECT_FALSE(c.refusal);
      EXPECT_EQ(c.gone, gone);
      EXPECT_EQ(db::Value(12.0), d.queryValue("SELECT CaricoVert FROM Trave WHERE ID = 2"));
    } catch (const db::Error& e) {
      ASSERT_TRUE(c.refusal) << e.what();
      EXPECT_EQ(db::Reason::ChangedElsewhere, e.status().reason);
      EXPECT_EQ(*c.refusal, db::reasonText(e.status()));
      EXPECT_EQ(before, testsupport::snapshot(d));
    }
  }
}

// Each multi-row write is one transaction: a failure on its last row leaves
// every table as it was.
TEST(JobWrites, AFailureOnTheLastRowLeavesNothingWritten) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(3, 2).build();
  // A column of storey 1 as read there.
  const auto sezione = [&](std::int64_t n) {
    const auto r = d.query("SELECT ID, NumPilastro, Sezione, Base, Alt FROM Pilastro WHERE NumCantiere = ?1 AND "
                           "Piano = 1 AND NumPilastro = ?2",
                           {job, n})
                       .at(0);
    return job::ColumnSection{*db::asInteger(r[0]), r[1], r[2], r[3], r[4]};
  };
  const struct {
    const char* nome;
    const char* trigger;
    std::function<void()> scrivi;
  } casi[] = {
      {"forces", "BEFORE UPDATE ON Piano WHEN NEW.NumPiano = 2", [&] { job::saveSeismicForces(d, job, {1, 2}); }},
      {"job", "BEFORE DELETE ON Cantiere", [&] { job::deleteJob(d, job); }},
      {"column", "BEFORE DELETE ON Trave", [&] { job::deleteColumn(d, job, 2); }},
      {"renumbering", "BEFORE UPDATE ON Pilastro WHEN NEW.Piano = 2", [&] { job::renumberColumns(d, job, true); }},
      {"deletion and renumbering", "BEFORE UPDATE OF NumPilastro ON Pilastro",
       [&] { job::deleteColumnAndRenumber(d, job, 1); }},
      {"beam loads", "BEFORE UPDATE ON Trave WHEN NEW.ID = 3",
       [&] { EXPECT_EQ(0, job::setBeamLoads(d, job, {{1, 5, {}}, {2, 5, {}}, {3, 5, {}}})); }},
      {"sections up", "BEFORE UPDATE ON Pilastro WHEN NEW.NumPilastro = 6 AND NEW.Piano = 2",
       [&] { job::copyColumnSectionsUp(d, job, 1, {sezione(1), sezione(6)}); }},
      {"frame renumbering", "BEFORE UPDATE ON Campata_Telaio",
       [&] { ADD_FAILURE() << int(job::renumberFrame(d, job, 1, {std::int64_t(1), "X"}, {std::int64_t(7), "X"})); }},
      {"derived fields", "BEFORE UPDATE OF BarX1 ON Trave",
       [&] { job::setDerivedFields(d, {{1, 0, 3}}, {{1, {1.0, 1.0, 5.0, 1.0, 3.0, 3.0}}}); }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const testsupport::Snapshot prima = testsupport::snapshot(d);
    rifiuta(d, c.trigger);
    EXPECT_THROW(c.scrivi(), db::Error);
    d.exec("DROP TRIGGER rifiuta");
    EXPECT_EQ(prima, testsupport::snapshot(d));
  }
}

}  // namespace

namespace {

// The coefficients go with their job: each job its own, 6, 1, 1, 1, 1 for one
// that has none stored, a missing one kept missing; a stored value that is no
// number is refused by name at the read; the job's deletion takes them away.
TEST(JobWrites, CoefficientsAreStoredWithTheirJobAndReadBackAsStored) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t alfa = testsupport::JobBuilder(d).name("Alfa").storeys(1).grid(1, 1).build();
  const std::int64_t beta = testsupport::JobBuilder(d).name("Beta").storeys(1).grid(1, 1).build();
  EXPECT_EQ(job::Coefficients{}, job::readCoefficients(d, alfa));

  job::Coefficients a;
  a[job::Coefficient::S] = 9;
  a[job::Coefficient::I] = 1.2;
  job::saveCoefficients(d, alfa, a, job::Coefficients{});
  job::Coefficients b = a;
  b[job::Coefficient::E] = std::nullopt;
  job::saveCoefficients(d, alfa, b, a);  // saved again: the same row
  a = b;
  EXPECT_EQ(a, job::readCoefficients(d, alfa));
  EXPECT_EQ(job::Coefficients{}, job::readCoefficients(d, beta));
  EXPECT_EQ(1, std::get<std::int64_t>(d.queryValue("SELECT count(*) FROM CoefficientiStruttura")));

  d.exec("UPDATE CoefficientiStruttura SET R = 1e999");
  try {
    job::readCoefficients(d, alfa);
    ADD_FAILURE() << "read";
  } catch (const db::Error& e) {
    EXPECT_EQ("dato non ammissibile nel database: tabella CoefficientiStruttura, campo R, cantiere " +
                  std::to_string(alfa) + ", valore " + db::boxText(std::numeric_limits<double>::infinity()),
              e.status().message);
  }

  job::deleteJob(d, alfa);
  EXPECT_EQ(0, std::get<std::int64_t>(d.queryValue("SELECT count(*) FROM CoefficientiStruttura")));
  try {
    job::saveCoefficients(d, alfa, {}, a);
    ADD_FAILURE() << "saved";
  } catch (const db::Error& e) {
    EXPECT_EQ(int(db::Reason::JobGone), int(e.status().reason));
  }
}

}  // namespace

namespace {

// Each save of a window goes over what the window read of the rows it
// writes: another program's change of one of those values since the read
// refuses the whole save with the one text naming the row, and nothing is
// written; with no change since, the save goes in. A storey the centre of
// mass is computed for that is gone is said, and a value out of its range
// is refused by name, as the reads would refuse it.
TEST(JobWrites, EverySaveIsRefusedWhereWhatItWritesOverChangedSinceTheRead) {
  using Save = std::function<void()>;
  struct Case {
    const char* what;
    // Reads as the window reads, and gives its save over what it read.
    std::function<Save(db::Database&, std::int64_t job)> read;
    std::string meanwhile;  // another program's write between the read and the save
    db::LiteralSql stored;  // what the save writes, read back
    db::Value saved;        // ... once saved
    std::string refusal;    // the message of the refused save
  };
  const auto column = [](db::Database& d, std::int64_t job, std::int64_t piano, std::int64_t n) {
    return *db::asInteger(d.queryValue(
        "SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPilastro = ?3", {job, piano, n}));
  };
  const auto beam = [](db::Database& d, std::int64_t job) {
    return *db::asInteger(d.queryValue("SELECT ID FROM Trave WHERE NumCantiere = ?1 AND Piano = 1", {job}));
  };
  const Case cases[] = {
      {"coefficients, none stored",
       [](db::Database& d, std::int64_t job) -> Save {
         const job::Coefficients letti = job::readCoefficients(d, job);
         return [&d, job, letti] {
           job::Coefficients c = letti;
           c[job::Coefficient::S] = 12;
           job::saveCoefficients(d, job, c, letti);
         };
       },
       "INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) SELECT NumCantiere, 9, 1, 1, 1, 1 FROM "
       "Cantiere",
       "SELECT S FROM CoefficientiStruttura", db::Value(12.0),
       "i dati dei coefficienti sismici sono stati modificati da un'altra finestra"},
      {"coefficients, stored",
       [](db::Database& d, std::int64_t job) -> Save {
         job::Coefficients nove;
         nove[job::Coefficient::S] = 9;
         job::saveCoefficients(d, job, nove, job::readCoefficients(d, job));
         const job::Coefficients letti = job::readCoefficients(d, job);
         return [&d, job, letti] {
           job::Coefficients c = letti;
           c[job::Coefficient::I] = 1.2;
           job::saveCoefficients(d, job, c, letti);
         };
       },
       "UPDATE CoefficientiStruttura SET I = 1.4", "SELECT I FROM CoefficientiStruttura", db::Value(1.2),
       "i dati dei coefficienti sismici sono stati modificati da un'altra finestra"},
      {"scale",
       [](db::Database& d, std::int64_t job) -> Save {
         const db::Value letta = job::valueOf(job::readJob(d, job)->Scala);
         return [&d, job, letta] { job::setScale(d, job, 100, letta); };
       },
       "UPDATE Cantiere SET Scala = 300", "SELECT Scala FROM Cantiere", db::Value(100.0),
       "i dati del cantiere Prova sono stati modificati da un'altra finestra"},
      {"column presence",
       [&](db::Database& d, std::int64_t job) -> Save {
         const std::int64_t id = column(d, job, 1, 2);
         const db::Value letto = job::valueOf(job::readColumn(d, id)->Presente);
         return [&d, job, id, letto] { EXPECT_EQ(1, job::setColumnPresence(d, job, id, "NO", letto)); };
       },
       "UPDATE Pilastro SET Presente = 'no' WHERE Piano = 1 AND NumPilastro = 2",
       "SELECT Presente FROM Pilastro WHERE Piano = 1 AND NumPilastro = 2", db::Value("NO"),
       "i dati del pilastro 2 del piano 1 sono stati modificati da un'altra finestra"},
      {"beam presence",
       [&](db::Database& d, std::int64_t job) -> Save {
         const std::int64_t id = beam(d, job);
         const job::Trave t = *job::readBeam(d, id);
         const job::BeamPresence letta{job::valueOf(t.Presente), job::valueOf(t.AssRif)};
         return [&d, job, id, letta] {
           EXPECT_EQ(1, job::setBeamPresence(d, job, id, {std::string("NO"), 1.0}, letta));
         };
       },
       "UPDATE Trave SET AssRif = 2 WHERE Piano = 1", "SELECT AssRif FROM Trave WHERE Piano = 1", db::Value(1.0),
       "i dati della trave 1-2 del piano 1 sono stati modificati da un'altra finestra"},
      {"sections copied up",
       [&](db::Database& d, std::int64_t job) -> Save {
         d.exec("UPDATE Pilastro SET Sezione = 4, Base = 0.3, Alt = 0.6 WHERE Piano = 1 AND NumPilastro = 2");
         std::vector<job::ColumnSection> letti;
         for (const job::Pilastro& p : job::readColumns(d, job, 1)) {
           letti.push_back({p.ID, job::valueOf(p.NumPilastro), job::valueOf(p.Sezione), job::valueOf(p.Base),
                            job::valueOf(p.Alt)});
         }
         return [&d, job, letti] { job::copyColumnSectionsUp(d, job, 1, letti); };
       },
       "UPDATE Pilastro SET Sezione = 5, Base = 0.6, Alt = 0.3 WHERE Piano = 1 AND NumPilastro = 2",
       "SELECT Sezione FROM Pilastro WHERE Piano = 2 AND NumPilastro = 2", db::Value(std::int64_t(4)),
       "i dati del pilastro 2 del piano 1 sono stati modificati da un'altra finestra"},
  };
  for (const Case& c : cases) {
    for (const bool changed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (changed ? ", changed since" : ""));
      TempDatabase t;
      db::Database& d = t.db();
      const std::int64_t job = testsupport::JobBuilder(d).name("Prova").storeys(2).grid(2, 1).build();
      const Save save = c.read(d, job);
      if (changed) testsupport::altroProgramma(t.paths().database(), c.meanwhile);
      const testsupport::Snapshot before = testsupport::snapshot(d);
      try {
        save();
        EXPECT_FALSE(changed);
        EXPECT_EQ(c.saved, d.queryValue(c.stored));
      } catch (const db::Error& e) {
        EXPECT_TRUE(changed) << e.what();
        EXPECT_EQ(db::Reason::ChangedElsewhere, e.status().reason);
        EXPECT_EQ(c.refusal, db::reasonText(e.status()));
        EXPECT_EQ(before, testsupport::snapshot(d));
      }
    }
  }

  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(2, 1).build();
  // Another coefficient changed since is not written over, and stays.
  const job::Coefficients letti = job::readCoefficients(d, job);
  testsupport::altroProgramma(t.paths().database(),
                              "INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) SELECT NumCantiere, "
                              "6, 0.8, 1, 1, 1 FROM Cantiere");
  job::Coefficients c = letti;
  c[job::Coefficient::S] = 9;
  job::saveCoefficients(d, job, c, letti);
  job::Coefficients attesi = c;
  attesi[job::Coefficient::R] = 0.8;
  EXPECT_EQ(attesi, job::readCoefficients(d, job));

  // The centre of a storey gone is said; a centre out of range is refused by name.
  job::setStoreyCentreOfMass(d, job, 2, 4.5, 2, 30);
  EXPECT_EQ((V{4.5, 2.0, 30.0}), d.query("SELECT Xm, Ym, Area FROM Piano WHERE NumPiano = 2").at(0));
  d.exec("DELETE FROM Piano WHERE NumPiano = 2");
  try {
    job::setStoreyCentreOfMass(d, job, 2, 4.5, 2, 30);
    ADD_FAILURE() << "saved";
  } catch (const db::Error& e) {
    EXPECT_EQ(db::Reason::RowGone, e.status().reason);
  }
  const testsupport::Snapshot before = testsupport::snapshot(d);
  try {
    job::setStoreyCentreOfMass(d, job, 1, 20000, 2, 30);
    ADD_FAILURE() << "saved";
  } catch (const db::Error& e) {
    EXPECT_EQ(db::Reason::InadmissibleValue, e.status().reason);
    EXPECT_EQ("dato non ammissibile nel database: tabella Piano, campo Xm, valore 20000", e.status().message);
    EXPECT_FALSE(e.status().read);
  }
  EXPECT_EQ(before, testsupport::snapshot(d));
}

// A column read by a window and deleted by another before the window's move
// of its line, or copy of its sections up, fails the whole write by that
// reason: nothing is written, and the window says it.
TEST(JobWrites, AColumnGoneSinceTheReadFailsTheMoveAndTheCopyOfItsLine) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(2, 1).build();
  std::vector<job::ColumnPlace> linea;
  std::vector<job::ColumnSection> sezioni;
  for (const auto& r : d.query("SELECT ID, BarX, BarY, NumPilastro, Sezione, Base, Alt, Piano FROM Pilastro WHERE "
                               "NumCantiere = ?1 AND NumPilastro = 1 ORDER BY Piano",
                               {job})) {
    linea.push_back({*db::asInteger(r[0]), r[1], r[2]});
    if (r[7] == db::Value(std::int64_t(1))) sezioni.push_back({*db::asInteger(r[0]), r[3], r[4], r[5], r[6]});
  }
  ASSERT_EQ(2U, linea.size());
  ASSERT_EQ(1U, sezioni.size());
  const struct {
    const char* what;
    std::int64_t gone;  // the row another program deletes
    std::function<void()> write;
  } cases[] = {
      {"the line moved", linea.back().ID, [&] { job::moveColumnLine(d, job, linea, 9.5, std::nullopt); }},
      {"the storey's sections copied up", sezioni[0].ID, [&] { job::copyColumnSectionsUp(d, job, 1, sezioni); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::altroProgramma(t.paths().database(), "DELETE FROM Pilastro WHERE ID = " + std::to_string(c.gone));
    const testsupport::Snapshot before = testsupport::snapshot(d);
    const db::Status gone = testsupport::failureOf(c.write);
    EXPECT_EQ(int(db::Reason::RowGone), int(gone.reason)) << gone.message;
    EXPECT_EQ("i dati modificati non esistono più nel database", db::reasonText(gone));
    EXPECT_EQ(before, testsupport::snapshot(d));
  }
}

}  // namespace
