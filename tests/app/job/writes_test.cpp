#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <limits>

#include "app/db/NumberText.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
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
      [&] { job::renumberFrame(d, job, x2, {std::int64_t(2), "X"}, {std::int64_t(9), "X"}); });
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
       [&] { job::setBeamLoads(d, job, {{1, 5, {}}, {2, 5, {}}, {3, 5, {}}}); }},
      {"sections up", "BEFORE UPDATE ON Pilastro WHEN NEW.NumPilastro = 6",
       [&] {
         job::copyColumnSectionsUp(d, job, 1, {{std::int64_t(1), std::int64_t(2), 0.3, 0.5},
                                               {std::int64_t(6), std::int64_t(2), 0.3, 0.5}});
       }},
      {"frame renumbering", "BEFORE UPDATE ON Campata_Telaio",
       [&] { job::renumberFrame(d, job, 1, {std::int64_t(1), "X"}, {std::int64_t(7), "X"}); }},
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
  job::saveCoefficients(d, alfa, a);
  a[job::Coefficient::E] = std::nullopt;
  job::saveCoefficients(d, alfa, a);  // saved again: the same row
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
    job::saveCoefficients(d, alfa, a);
    ADD_FAILURE() << "saved";
  } catch (const db::Error& e) {
    EXPECT_EQ(int(db::Reason::JobGone), int(e.status().reason));
  }
}

}  // namespace
