/*
 * Tests that nested db::Transaction scopes on one Database behave as savepoints. An inner scope
 * left uncommitted undoes only its own writes, while an outer scope left uncommitted also undoes
 * inner work that was committed. A statement failing partway leaves every table as it was, and
 * RecordSet edits join the transaction that is open. ChangeWatch reports changed tables only when
 * the outermost scope commits, and never after a rollback. `everything` snapshots whole tables so
 * that databases can be compared before and after.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/db/ChangeWatch.h"
#include "app/db/Database.h"
#include "app/db/RecordSet.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Value;
using testsupport::JobBuilder;
using testsupport::TempDatabase;

// Every row of the six job tables, as text, to compare whole databases.
std::vector<std::vector<Value>> everything(db::Database& d) {
  std::vector<std::vector<Value>> all;
  for (auto rows : {d.query("SELECT * FROM Cantiere ORDER BY rowid"), d.query("SELECT * FROM Piano ORDER BY rowid"),
                    d.query("SELECT * FROM Pilastro ORDER BY rowid"), d.query("SELECT * FROM Trave ORDER BY rowid"),
                    d.query("SELECT * FROM Telaio ORDER BY rowid"),
                    d.query("SELECT * FROM Campata_Telaio ORDER BY rowid"),
                    d.query("SELECT * FROM Sezioni ORDER BY rowid")}) {
    all.insert(all.end(), rows.begin(), rows.end());
    // The empty row marks where one table ends, so a row cannot move into the next table's block
    // and still compare equal.
    all.emplace_back();  // table separator
  }
  return all;
}

std::int64_t storeyCount(db::Database& d) { return std::get<std::int64_t>(d.queryValue("SELECT count(*) FROM Piano")); }

TEST(Transaction, NestedRollbackUndoesOnlyTheInnerWork) {
  TempDatabase t;
  auto& d = t.db();
  std::int64_t job = JobBuilder(d).storeys(1).grid(1, 1).build();
  {
    db::Transaction outer = d.begin();
    d.exec("INSERT INTO Piano (NumCantiere, NumPiano) VALUES (?, 2)", {job});
    {
      db::Transaction inner = d.begin();
      d.exec("INSERT INTO Piano (NumCantiere, NumPiano) VALUES (?, 3)", {job});
      // The storey that was built (1), plus 2 and 3, makes 3.
      EXPECT_EQ(storeyCount(d), 3);
    }  // not committed: rolled back
    // The inner scope ended without a commit, so only storey 3 was undone; storeys 1 and 2 remain.
    EXPECT_EQ(storeyCount(d), 2);
    {
      // A read scope opened inside the write scope is nested as well: it sees storey 2 before that
      // is committed, and its commit ends only itself.
      db::Transaction read = d.beginRead();  // nested too: it sees the work not yet committed, ends only itself
      EXPECT_EQ(storeyCount(d), 2);
      read.commit();
    }
    {
      db::Transaction inner = d.begin();
      d.exec("INSERT INTO Piano (NumCantiere, NumPiano) VALUES (?, 4)", {job});
      // The inner commit only hands its work to the outer scope, which must still commit it, as it
      // does at 59.
      inner.commit();
    }
    outer.commit();
  }
  EXPECT_EQ(d.query("SELECT NumPiano FROM Piano ORDER BY NumPiano"),
            (std::vector<std::vector<Value>>{{std::int64_t{1}}, {std::int64_t{2}}, {std::int64_t{4}}}));

  {
    db::Transaction outer = d.begin();
    db::Transaction inner = d.begin();
    d.exec("DELETE FROM Piano");
    inner.commit();
  }  // the outer one was not committed
  // The inner scope committed the deletion of all three storeys, but the outer scope rolled it
  // back, so the count is still 3.
  EXPECT_EQ(storeyCount(d), 3);
}

TEST(Transaction, InjectedFailureLeavesEveryTableAsItWas) {
  TempDatabase t;
  auto& d = t.db();
  std::int64_t job = JobBuilder(d).name("Uno").storeys(2).grid(2, 2).build();
  JobBuilder(d).name("Due").storeys(1).grid(2, 1).build();
  // The trigger aborts only the last delete, after five deletes have already run, so the rollback
  // must undo all of them.
  d.exec("CREATE TRIGGER fail BEFORE DELETE ON Cantiere BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
  const auto before = everything(d);

  db::Status failure;
  try {
    db::Transaction deletion = d.begin();
    d.exec("DELETE FROM Piano WHERE NumCantiere = ?", {job});
    d.exec("DELETE FROM Pilastro WHERE NumCantiere = ?", {job});
    d.exec("DELETE FROM Trave WHERE NumCantiere = ?", {job});
    d.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ?", {job});
    d.exec("DELETE FROM Telaio WHERE NumCantiere = ?", {job});
    d.exec("DELETE FROM Cantiere WHERE NumCantiere = ?", {job});
    deletion.commit();
  } catch (const db::Error& e) {
    failure = e.status();
  }
  // The trigger's abort arrives as a db::Error whose status counts as a write failure and carries
  // the trigger's text.
  EXPECT_TRUE(failure.writeFailure());
  EXPECT_NE(failure.message.find("disk on fire"), std::string::npos);
  // `deletion` was destroyed during unwinding without a commit, so the rows of both jobs are back.
  EXPECT_EQ(everything(d), before);
}

TEST(Transaction, RecordSetWritesShareTheTransaction) {
  TempDatabase t;
  auto& d = t.db();
  std::int64_t job = JobBuilder(d).storeys(2).grid(1, 1).build();
  db::RecordSet storeys(d, {"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", false}}});
  EXPECT_TRUE(storeys.refresh().isOk());
  {
    db::Transaction work = d.begin();
    storeys.edit();
    ASSERT_TRUE(storeys.setValue("Alt", 4.5).isOk());
    ASSERT_TRUE(storeys.update().isOk());
    // Inside the open transaction, the RecordSet's update can be seen by a plain query.
    EXPECT_DOUBLE_EQ(std::get<double>(d.queryValue("SELECT Alt FROM Piano WHERE NumPiano = 1")), 4.5);
  }
  // `work` was never committed, so Alt goes back to the built value, 3.0.
  EXPECT_DOUBLE_EQ(std::get<double>(d.queryValue("SELECT Alt FROM Piano WHERE NumPiano = 1")), 3.0);
  // The RecordSet's buffer may still hold 4.5; moving reloads the row, and 3.0 is shown as "3".
  storeys.moveFirst();  // the move reads the row again
  EXPECT_EQ(storeys.text("Alt"), "3");
}

}  // namespace

namespace {

// What the program's writes changed is told at their commit, a statement of
// its own or a transaction whole, and never for a transaction rolled back.
TEST(ChangeWatch, TheTablesOfACommittedWriteAreToldAtItsCommit) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = JobBuilder(d).storeys(2).grid(1, 1).build();
  std::vector<std::set<std::string>> told;
  db::ChangeWatch watch(d, [&](const db::ChangedTables& tables) { told.push_back(tables.names); });

  d.exec("UPDATE Piano SET Alt = 4 WHERE NumCantiere = ?1", {job});
  // A statement run outside any scope is its own commit and is reported at once.
  EXPECT_EQ((std::vector<std::set<std::string>>{{"Piano"}}), told);

  told.clear();
  {
    db::Transaction both = d.begin();
    d.exec("UPDATE Pilastro SET BarX = 1 WHERE NumCantiere = ?1", {job});
    {
      db::Transaction inner = d.begin();
      d.exec("UPDATE Sezioni SET Base = Base");
      inner.commit();
    }
    EXPECT_TRUE(told.empty());  // not before the commit
    both.commit();
  }
  // The outer commit gives one report that merges the tables of its own write and of the nested
  // one.
  EXPECT_EQ((std::vector<std::set<std::string>>{{"Pilastro", "Sezioni"}}), told);

  told.clear();
  {
    db::Transaction undone = d.begin();
    d.exec("DELETE FROM Trave WHERE NumCantiere = ?1", {job});
  }
  // A later statement after the rollback still brings no report of Trave.
  d.exec("SELECT 1");
  EXPECT_TRUE(told.empty());
  // `has` matches table names without regard to case.
  EXPECT_TRUE(db::ChangedTables{{"Trave"}}.has("trave"));
}

}  // namespace
