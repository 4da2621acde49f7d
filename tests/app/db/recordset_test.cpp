/*
 * Tests db::RecordSet, a cursor over the rows of one table chosen by a RecordSource (table,
 * conditions, sort keys), run against a temporary database that each fixture fills with a
 * three-storey job. Every cursor must be given refresh() before it is moved or read. The tests
 * check several things: navigation (bof/eof, zero-based positions, find and key lookups), edits
 * through edit/addNew/setText/update, and typed values held with setPending until the cursor
 * leaves the row or memorizzaSospesi commits them. Failures come back as db::Status values that
 * carry a reason and a field. Several tests write through a second cursor, raw SQL or another
 * process, then check what this cursor shows and when its listeners fire.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/db/RecordSet.h"
#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Cond;
using db::Op;
using db::RecordSet;
using db::RecordSource;
using db::Value;
using testsupport::JobBuilder;
using testsupport::TempDatabase;

// A job of three storeys; `storeys` lists its Piano rows by NumPiano.
class RecordSetTest : public ::testing::Test {
 protected:
  // The job can be built here because temp is declared before job, so it is constructed first and
  // d() already has a database.
  RecordSetTest() : job(JobBuilder(d()).storeys(3).grid(1, 1).build()) {}

  db::Database& d() { return temp.db(); }
  // Selects the Piano rows of job j, ascending by NumPiano. In a sort key, true means descending:
  // the tests that pass true see the highest number first.
  RecordSource storeysOf(std::int64_t j) { return {"Piano", {{{"NumCantiere", Op::Eq, j}}}, {{"NumPiano", false}}}; }
  // Reads one value straight from the database, past every cursor, so a test can compare what a
  // cursor shows with what is really stored.
  Value stored(db::LiteralSql sql, const std::vector<Value>& params = {}) { return d().queryValue(sql, params); }

  TempDatabase temp;
  std::int64_t job;
};

// Job key job + 100 matches no Piano rows. Every move and find is expected to answer false,
// position -1, key 0, a null value and empty text. Deleting with nothing current is expected to be
// a write failure that leaves both bof and eof set.
TEST_F(RecordSetTest, EmptySetAnswersFalseAndNothing) {
  RecordSet rs(d(), storeysOf(job + 100));
  EXPECT_TRUE(rs.refresh().isOk());
  EXPECT_TRUE(rs.bof());
  EXPECT_TRUE(rs.eof());
  EXPECT_FALSE(rs.hasCurrent());
  EXPECT_EQ(rs.rowCount(), 0);
  EXPECT_FALSE(rs.moveFirst());
  EXPECT_FALSE(rs.moveLast());
  EXPECT_FALSE(rs.moveNext());
  EXPECT_FALSE(rs.movePrevious());
  EXPECT_FALSE(rs.setAbsolutePosition(0));
  EXPECT_FALSE(rs.findFirst("NumPiano", std::int64_t{1}));
  EXPECT_EQ(rs.absolutePosition(), -1);
  EXPECT_EQ(rs.key(), 0);
  EXPECT_TRUE(db::isNull(rs.value("Alt")));
  EXPECT_EQ(rs.text("Alt"), "");
  EXPECT_TRUE(rs.deleteCurrent().writeFailure());
  EXPECT_TRUE(rs.bof() && rs.eof());
}

// Refresh makes the first row current. Two moveNext calls reach position 2, the last of three
// rows. A third call sets eof and returns false, and movePrevious from there lands on storey 3.
TEST_F(RecordSetTest, MovesWalkTheRowsAndPreviousFromTheEndIsTheLastRow) {
  RecordSet rs(d(), storeysOf(job));
  EXPECT_TRUE(rs.refresh().isOk());
  EXPECT_EQ(rs.rowCount(), 3);
  EXPECT_EQ(rs.text("NumPiano"), "1");
  EXPECT_TRUE(rs.moveNext());
  EXPECT_TRUE(rs.moveNext());
  EXPECT_EQ(rs.absolutePosition(), 2);
  EXPECT_FALSE(rs.moveNext());
  EXPECT_TRUE(rs.eof());
  EXPECT_FALSE(rs.moveNext());  // stays at the end
  EXPECT_TRUE(rs.movePrevious());
  EXPECT_EQ(rs.text("NumPiano"), "3");
  EXPECT_TRUE(rs.moveFirst());
  EXPECT_FALSE(rs.movePrevious());
  EXPECT_TRUE(rs.bof());
  EXPECT_FALSE(rs.eof());
  EXPECT_TRUE(rs.moveNext());
  EXPECT_EQ(rs.text("NumPiano"), "1");
  EXPECT_TRUE(rs.moveLast());
  EXPECT_EQ(rs.text("NumPiano"), "3");
}

// With three rows, positions 3 and -1 are out of range and leave position 1 in place. The double
// 3.0 still finds the integer NumPiano 3, so find compares numbers across types.
TEST_F(RecordSetTest, PositionAndFindKeepTheRowWhenThereIsNoSuchRow) {
  RecordSet rs(d(), storeysOf(job));
  EXPECT_TRUE(rs.refresh().isOk());
  ASSERT_TRUE(rs.setAbsolutePosition(1));
  EXPECT_FALSE(rs.setAbsolutePosition(3));
  EXPECT_FALSE(rs.setAbsolutePosition(-1));
  EXPECT_EQ(rs.absolutePosition(), 1);
  EXPECT_FALSE(rs.findFirst("NumPiano", std::int64_t{7}));
  EXPECT_EQ(rs.absolutePosition(), 1);
  EXPECT_TRUE(rs.findFirst("NumPiano", 3.0));
  EXPECT_EQ(rs.absolutePosition(), 2);
  EXPECT_TRUE(rs.gotoKey(rs.key()));
  EXPECT_FALSE(rs.gotoKey(-5));
  EXPECT_EQ(rs.absolutePosition(), 2);
}

TEST_F(RecordSetTest, FindLooksOnlyAmongTheSetsOwnRowsInTheirOrder) {
  // The fixture's job has no part in this set.
  const std::int64_t big = JobBuilder(d()).storeys(1).grid(10, 10).build();  // 100 columns, more than a batch
  // Descending by NumPilastro, number n sits at position 100 - n: 3 at 97, 100 at 0, 30 at 70.
  // Finding 100 from position 97 shows the search does not only look forward from the current row.
  RecordSet rs(d(), {"Pilastro", {{{"NumCantiere", Op::Eq, big}}}, {{"NumPilastro", true}}});
  ASSERT_TRUE(rs.refresh().isOk());
  const struct {
    std::int64_t number;
    int position;  // -1: not found, the position kept
  } cases[] = {{3, 97}, {100, 0}, {30, 70}, {101, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Kept so that a failed find can be checked to leave the cursor where it was.
    const int before = rs.absolutePosition();
    EXPECT_EQ(rs.findFirst("NumPilastro", c.number), c.position >= 0);
    EXPECT_EQ(rs.absolutePosition(), c.position >= 0 ? c.position : before);
  }
  // The job of the fixture has a column 1 too: not in this set.
  EXPECT_FALSE(rs.findFirst("ID", stored("SELECT ID FROM Pilastro WHERE NumCantiere = ?1", {job})));
}

TEST_F(RecordSetTest, FieldNamesInAnyCase) {
  // Table, filter and sort names are given in mixed case, and descending order makes storey 3 the
  // first row.
  RecordSet rs(d(), {"piano", {{{"numcantiere", Op::Eq, job}}}, {{"NUMPIANO", true}}});
  EXPECT_TRUE(rs.refresh().isOk());
  EXPECT_EQ(rs.value("NumPIANO"), Value{std::int64_t{3}});
  // The test expects field index 1 to be NumPiano.
  EXPECT_EQ(rs.value(1), rs.value("numpiano"));
  // Text uses a comma as the decimal separator, both when set and when read back.
  ASSERT_TRUE(rs.setText("alt", "4,25").isOk());
  ASSERT_TRUE(rs.update().isOk());
  EXPECT_EQ(rs.text("ALT"), "4,25");
  // An unknown field throws. So does an unknown sort field when the source is replaced, and an
  // unknown table in the constructor.
  EXPECT_THROW(rs.value("Altezza"), std::invalid_argument);
  EXPECT_THROW(rs.setRecordSource({"Piano", {}, {{"Quota", false}}}), std::invalid_argument);
  EXPECT_THROW(RecordSet(d(), RecordSource::whole("Pilastri")), std::invalid_argument);
}

TEST_F(RecordSetTest, AddedRowWaitsAtTheEndWithItsKey) {
  // Descending, so the first moveNext puts the cursor on storey 2.
  RecordSet rs(d(), {"Piano", {{{"NumCantiere", Op::Eq, job}}}, {{"NumPiano", true}}});
  EXPECT_TRUE(rs.refresh().isOk());
  rs.moveNext();  // on storey 2
  rs.addNew();
  EXPECT_TRUE(rs.setValue("NumCantiere", job).isOk());
  EXPECT_TRUE(rs.setText("NumPiano", "0").isOk());
  // update() returns the new row's key. Afterwards the cursor is back on the row it left for
  // addNew, and the new row is appended as the last row.
  db::Result<std::int64_t> added = rs.update();
  ASSERT_TRUE(added.isOk()) << added.status.message;
  EXPECT_GT(added.value, 0);
  EXPECT_EQ(rs.text("NumPiano"), "2");  // back on its row
  EXPECT_EQ(rs.rowCount(), 4);
  ASSERT_TRUE(rs.moveLast());
  EXPECT_EQ(rs.key(), added.value);
  EXPECT_EQ(rs.text("NumPiano"), "0");
  // Alt was never set, so it reads back the column default.
  EXPECT_EQ(rs.text("Alt"), "0");  // the column's default
  // The returned key is the row's SQLite rowid.
  EXPECT_EQ(stored("SELECT rowid FROM Piano WHERE NumPiano = 0"), Value{added.value});
}

// Deleting storey 2 leaves nothing current and no field text, with eof still false. The next
// moveNext goes on to storey 3, the row that followed the deleted one.
TEST_F(RecordSetTest, DeletedRowLeavesNothingCurrentUntilTheNextMove) {
  RecordSet rs(d(), storeysOf(job));
  EXPECT_TRUE(rs.refresh().isOk());
  rs.moveNext();
  ASSERT_TRUE(rs.deleteCurrent().isOk());
  EXPECT_FALSE(rs.hasCurrent());
  EXPECT_FALSE(rs.eof());
  EXPECT_EQ(rs.text("NumPiano"), "");
  EXPECT_EQ(rs.rowCount(), 2);
  EXPECT_TRUE(rs.moveNext());
  EXPECT_EQ(rs.text("NumPiano"), "3");
  ASSERT_TRUE(rs.deleteCurrent().isOk());
  EXPECT_FALSE(rs.moveNext());
  EXPECT_TRUE(rs.eof());
  // Only the fixture's job has storeys, so storey 1 is all that remains in the whole table.
  EXPECT_EQ(stored("SELECT group_concat(NumPiano) FROM Piano"), Value{std::string("1")});
}

TEST_F(RecordSetTest, EditedRowKeepsItsPlaceEvenWhenItNoLongerMatches) {
  // NumPiano > 1 selects storeys 2 and 3, in no given order.
  RecordSet rs(d(), {"Piano", {{{"NumCantiere", Op::Eq, job}}, {{"NumPiano", Op::Gt, std::int64_t{1}}}}, {}});
  EXPECT_TRUE(rs.refresh().isOk());
  ASSERT_EQ(rs.rowCount(), 2);
  // Setting -2 takes the row out of the filter, yet it stays at position 0 through moves. Only
  // refresh drops it, leaving one row.
  rs.edit();
  EXPECT_TRUE(rs.setValue("NumPiano", std::int64_t{-2}).isOk());
  ASSERT_TRUE(rs.update().isOk());
  EXPECT_EQ(rs.absolutePosition(), 0);
  EXPECT_EQ(rs.text("NumPiano"), "-2");
  rs.moveNext();
  rs.movePrevious();
  EXPECT_EQ(rs.text("NumPiano"), "-2");
  EXPECT_TRUE(rs.refresh().isOk());
  EXPECT_EQ(rs.rowCount(), 1);
}

// Two cursors over the same rows. A cursor re-reads its row only when it moves, even a moveFirst
// onto the row it is already on.
TEST_F(RecordSetTest, EveryMoveShowsWhatOtherCursorsWrote) {
  RecordSet mine(d(), storeysOf(job));
  RecordSet other(d(), storeysOf(job));
  EXPECT_TRUE(mine.refresh().isOk());
  EXPECT_TRUE(other.refresh().isOk());
  other.edit();
  EXPECT_TRUE(other.setText("Alt", "5,5").isOk());
  EXPECT_TRUE(other.update().isOk());
  EXPECT_EQ(mine.text("Alt"), "3");  // not re-read until it moves
  mine.moveFirst();
  EXPECT_EQ(mine.text("Alt"), "5,5");

  other.moveNext();
  EXPECT_TRUE(other.deleteCurrent().isOk());  // storey 2
  other.addNew();
  EXPECT_TRUE(other.setValue("NumCantiere", job).isOk());
  EXPECT_TRUE(other.setValue("NumPiano", std::int64_t{9}).isOk());
  EXPECT_TRUE(other.update().isOk());
  // The other cursor deleted storey 2, so position 1 is now storey 3 and the count falls to 2.
  // Storey 9, added by the other cursor, does not appear until refresh.
  EXPECT_TRUE(mine.setAbsolutePosition(1));  // storey 2 drops out on the way
  EXPECT_EQ(mine.text("NumPiano"), "3");
  EXPECT_EQ(mine.rowCount(), 2);
  EXPECT_TRUE(mine.moveLast());
  EXPECT_EQ(mine.text("NumPiano"), "3");  // the added row waits for a refresh
  EXPECT_TRUE(mine.refresh().isOk());
  EXPECT_EQ(mine.rowCount(), 3);
}

// setPending types a value without edit(). It shows through text and textAt, but the stored Alt
// stays 3.0 until moveNext writes it as 4.5, and no failure is reported.
TEST_F(RecordSetTest, PendingEditIsWrittenWhenTheCursorLeavesTheRow) {
  RecordSet rs(d(), storeysOf(job));
  std::vector<db::Status> reported;
  rs.onCommitFailed([&](const db::Status& s) { reported.push_back(s); });
  EXPECT_TRUE(rs.refresh().isOk());
  rs.setPending("Alt", "4,5");
  EXPECT_TRUE(rs.hasPending());
  EXPECT_EQ(rs.text("Alt"), "4,5");
  EXPECT_EQ(rs.textAt(0, "Alt"), "4,5");
  EXPECT_EQ(stored("SELECT Alt FROM Piano WHERE NumPiano = 1"), Value{3.0});
  rs.moveNext();
  EXPECT_FALSE(rs.hasPending());
  EXPECT_EQ(stored("SELECT Alt FROM Piano WHERE NumPiano = 1"), Value{4.5});
  EXPECT_EQ(rs.textAt(0, "Alt"), "4,5");

  EXPECT_TRUE(reported.empty());
}

TEST_F(RecordSetTest, TypedValueGoesOnlyIntoItsFieldAndNotOverAnotherWindowsChangeOfIt) {
  // Each case types into storey 2 after another cursor changed its Alt: once into WiPiano, which
  // that change did not touch, and once into Alt itself.
  const struct {
    const char* typedField;
    bool refused;  // the other window changed the very field typed
  } cases[] = {{"WiPiano", false}, {"Alt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typedField);
    // The database is shared across cases, so both fields are reset on every row first.
    d().exec("UPDATE Piano SET Alt = 3, WiPiano = 0");
    RecordSet mine(d(), storeysOf(job));
    RecordSet other(d(), storeysOf(job));
    std::vector<db::Status> reported;
    mine.onCommitFailed([&](const db::Status& s) { reported.push_back(s); });
    ASSERT_TRUE(mine.refresh().isOk());
    ASSERT_TRUE(other.refresh().isOk());
    mine.moveNext();  // storey 2, as read
    other.moveNext();
    other.edit();
    EXPECT_TRUE(other.setText("Alt", "4,5").isOk());
    ASSERT_TRUE(other.update().isOk());

    // A WiPiano value of 7 is stored next to the other cursor's Alt. A typed Alt is refused with
    // ChangedElsewhere, and the other cursor's 4.5 stays.
    mine.setPending(c.typedField, "7");
    mine.moveNext();
    EXPECT_EQ(stored("SELECT Alt FROM Piano WHERE NumPiano = 2"), Value{4.5});
    if (c.refused) {
      ASSERT_EQ(reported.size(), 1U);
      EXPECT_EQ(reported[0].reason, db::Reason::ChangedElsewhere);
      // The reason text names the storey whose data was changed.
      EXPECT_EQ(db::reasonText(reported[0]), "i dati del piano 2 sono stati modificati da un'altra finestra");
    } else {
      EXPECT_TRUE(reported.empty());
      EXPECT_EQ(stored("SELECT WiPiano FROM Piano WHERE NumPiano = 2"), Value{7.0});
    }
    // Read again, the row takes what is typed over it.
    mine.movePrevious();
    // movePrevious has re-read storey 2, so its values are now the base. memorizzaSospesi commits
    // the typed Alt without moving, and reports no problems.
    mine.setPending("Alt", "8");
    EXPECT_TRUE(mine.memorizzaSospesi().empty());
    EXPECT_EQ(stored("SELECT Alt FROM Piano WHERE NumPiano = 2"), Value{8.0});
  }
}

// Another window's save read again: what it stored shows, what is typed here
// stays typed over what it was typed over, and only a change of that very
// field refuses it.
TEST_F(RecordSetTest, RequeryShowsAnotherWindowsSaveAndKeepsWhatIsTyped) {
  // Both cases change Alt on storey 2 behind the cursor. The second also changes WiPiano, the
  // field typed into.
  const struct {
    const char* what;
    db::LiteralSql meanwhile;  // on storey 2, the row typed into
    const char* wiPiano;       // shown after the requery
    bool refused;
  } cases[] = {
      {"another field", "UPDATE Piano SET Alt = 4.5 WHERE NumPiano = 2", "7", false},
      {"the field typed", "UPDATE Piano SET Alt = 4.5, WiPiano = 9 WHERE NumPiano = 2", "7", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    d().exec("UPDATE Piano SET Alt = 3, WiPiano = 0");
    RecordSet mine(d(), storeysOf(job));
    ASSERT_TRUE(mine.refresh().isOk());
    mine.moveNext();
    // WiPiano is typed on storey 2 before the raw SQL change is made, so the change lands under
    // the pending value.
    mine.setPending("WiPiano", "7");
    d().exec(c.meanwhile);
    // requery re-reads while staying on storey 2. Alt shows the stored 4,5, and WiPiano keeps
    // showing the typed 7 in both cases.
    EXPECT_TRUE(mine.requery().isOk());
    EXPECT_EQ(mine.text("NumPiano"), "2");
    EXPECT_EQ(mine.text("Alt"), "4,5");
    EXPECT_EQ(mine.text("WiPiano"), c.wiPiano);
    ASSERT_TRUE(mine.hasPending());
    // The commit is refused only when WiPiano itself was changed. The stored WiPiano then stays 9;
    // otherwise 7 is written.
    const std::vector<db::Status> problems = mine.memorizzaSospesi();
    EXPECT_EQ(c.refused ? 1U : 0U, problems.size());
    if (c.refused) {
      EXPECT_EQ(problems[0].reason, db::Reason::ChangedElsewhere);
    }
    EXPECT_EQ(stored("SELECT WiPiano FROM Piano WHERE NumPiano = 2"), Value{c.refused ? 9.0 : 7.0});
  }

  // The row typed into deleted meanwhile: the typed value has nowhere to go.
  RecordSet mine(d(), storeysOf(job));
  ASSERT_TRUE(mine.refresh().isOk());
  mine.moveNext();
  mine.setPending("WiPiano", "7");
  // The row typed into is deleted directly. After requery the test expects two rows, storey 1
  // current, and the pending value dropped.
  d().exec("DELETE FROM Piano WHERE NumPiano = 2");
  EXPECT_TRUE(mine.requery().isOk());
  EXPECT_EQ(mine.rowCount(), 2);
  EXPECT_EQ(mine.text("NumPiano"), "1");
  EXPECT_FALSE(mine.hasPending());
}

TEST_F(RecordSetTest, RefusedTypedValueStaysOutWhileTheRowsOtherTypedValuesAreStored) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> refused;  // (field, typed)
    bool explicitCommit;  // memorizzaSospesi, or the cursor leaving the row
    // The refused texts that stay typed, to be put right: an explicit
    // commit's refusals, its own and the database's, the row not left.
    std::set<std::string> kept;
  };
  // Each case lists typed values that are refused, by conversion or by the database, and says how
  // the row is committed.
  const Case cases[] = {
      {{{"Alt", "3.400"}}, false, {}},  // a point that may group thousands: never 3400 nor 3,4
      {{{"Alt", "abc"}}, true, {"Alt"}},
      {{{"NumPiano", "1"}}, false, {}},  // the database refuses a second storey 1
      {{{"NumPiano", "3"}}, true, {"NumPiano"}},
      {{{"NumPiano", "1"}, {"Alt", "x"}}, true, {"NumPiano", "Alt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.refused[0].first) + " <- " + c.refused[0].second);
    // Xm is reset as well, because each case also types valid values into WiPiano and Xm.
    d().exec("UPDATE Piano SET Alt = 3, WiPiano = 0, Xm = 0");
    RecordSet rs(d(), storeysOf(job));
    std::vector<db::Status> problems;
    rs.onCommitFailed([&](const db::Status& s) { problems.push_back(s); });
    EXPECT_TRUE(rs.refresh().isOk());
    rs.moveNext();  // storey 2
    for (const auto& [field, typed] : c.refused) rs.setPending(field, typed);
    rs.setPending("WiPiano", "7");
    rs.setPending("Xm", "1,5");
    // On the implicit path, leaving and returning commits the row, and the refusals come through
    // onCommitFailed into the same vector.
    if (c.explicitCommit) {
      problems = rs.memorizzaSospesi();
    } else {
      rs.moveNext();
      rs.movePrevious();
    }
    // There is one status per refused field, each marked as a refused value and naming its field.
    ASSERT_EQ(problems.size(), c.refused.size());
    std::set<std::string> named;
    for (const db::Status& status : problems) {
      EXPECT_TRUE(status.refusedValue());
      named.insert(status.field);
    }
    for (const auto& [field, typed] : c.refused) EXPECT_EQ(named.count(field), 1u) << field;
    // The valid WiPiano and Xm are stored while the refused fields keep their stored values (Alt
    // 3.0, NumPiano 2), so a refusal does not block the rest of the row.
    EXPECT_EQ(stored("SELECT Alt || '/' || WiPiano || '/' || Xm FROM Piano WHERE NumCantiere = ? AND NumPiano = 2",
                     {job}),
              Value{std::string("3.0/7.0/1.5")});
    // Texts stay pending only after an explicit commit that had refusals.
    EXPECT_EQ(rs.hasPending(), !c.kept.empty());
    // The other refused fields show what is stored.
    const auto shown = [&](const char* field, const char* stored) -> std::string {
      if (c.kept.count(field) == 0) return stored;
      for (const auto& [f, typed] : c.refused) {
        if (std::string(f) == field) return typed;
      }
      return stored;
    };
    EXPECT_EQ(rs.text("NumPiano"), shown("NumPiano", "2"));
    EXPECT_EQ(rs.text("Alt"), shown("Alt", "3"));
    EXPECT_EQ(rs.text("WiPiano"), "7");
    // Leaving the row drops a kept text without telling it again.
    problems.clear();
    // Moving on discards the kept texts without a second report.
    rs.moveNext();
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(rs.hasPending());
  }
}

// A save that fails for a reason that is no fault of the values typed
// (another program's lock past the wait, a full disk, the database's folder
// moved, another window's change of the row) stores nothing and keeps every
// typed value pending over the row read again: the next save, the cause
// gone, stores them; over another window's change, once it has been told.
TEST_F(RecordSetTest, ASaveThatFailsKeepsWhatWasTypedForTheNextSave) {
  const std::filesystem::path folder = temp.folder();
  // A sibling path, used by the case that moves the database folder away and back.
  const std::filesystem::path elsewhere = folder.string() + "-altrove";
  // The causes are held in optionals so that mend can end them by reset().
  std::optional<testsupport::LockOfAnotherProgram> lock;
  std::optional<testsupport::DiscoPieno> disk;
  const struct {
    const char* what;
    std::function<void()> fail;
    std::function<void()> mend;
    db::Reason reason;
    const char* meanwhile;  // the height stored when the save fails
  } cases[] = {
      {"another program's lock", [&] { lock.emplace(temp.paths().database()); }, [&] { lock.reset(); },
       db::Reason::Busy, "3.0"},
      {"a full disk", [&] { disk.emplace(); }, [&] { disk.reset(); }, db::Reason::DiskFull, "3.0"},
      {"the folder moved", [&] { std::filesystem::rename(folder, elsewhere); },
       [&] { std::filesystem::rename(elsewhere, folder); }, db::Reason::Moved, "3.0"},
      {"another window's change",
       [&] {
         // Another process stores Alt 5 on storey 2 after the cursor read it. That is why this
         // case's stored height is 5.0.
         testsupport::altroProgramma(temp.paths().database(),
                                     "UPDATE Piano SET Alt = 5 WHERE NumPiano = 2 AND NumCantiere = " +
                                         std::to_string(job));
       },
       [] {}, db::Reason::ChangedElsewhere, "5.0"},
  };
  // Waits on a lock for only 100 ms, so the Busy case fails fast instead of blocking.
  d().limitLockWait(std::chrono::milliseconds(100));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    d().exec("UPDATE Piano SET Alt = 3, WiPiano = 0");
    RecordSet rs(d(), storeysOf(job));
    ASSERT_TRUE(rs.refresh().isOk());
    rs.moveNext();  // storey 2
    rs.setPending("Alt", "4,5");
    rs.setPending("WiPiano", "7");
    // The cause begins just before the commit and is mended just after it, so the second save runs
    // without it.
    c.fail();
    std::vector<db::Status> problems = rs.memorizzaSospesi();
    c.mend();
    // The whole row fails as one write failure carrying the case's reason. The message is printed
    // if the reason differs.
    ASSERT_EQ(1U, problems.size());
    EXPECT_TRUE(problems[0].writeFailure());
    EXPECT_EQ(int(c.reason), int(problems[0].reason)) << problems[0].message;
    const db::LiteralSql storey2 = "SELECT Alt || '/' || WiPiano FROM Piano WHERE NumPiano = 2 AND NumCantiere = ?";
    // Nothing typed was stored: WiPiano is still 0.0, and the height is whatever was stored before
    // the save.
    EXPECT_EQ(stored(storey2, {job}), Value(std::string(c.meanwhile) + "/0.0"));
    // The typed texts are still pending on storey 2, shown over the row as read again.
    EXPECT_TRUE(rs.hasPending());
    EXPECT_EQ("4,5", rs.text("Alt"));
    EXPECT_EQ("7", rs.text("WiPiano"));
    EXPECT_EQ("2", rs.text("NumPiano"));

    // With the cause gone, both values are stored. After a change by another window, the first
    // refusal already told the user, so 4.5 now overwrites 5.0.
    problems = rs.memorizzaSospesi();
    // The streamed message is only evaluated when the expectation fails, which is exactly when
    // problems has an element.
    EXPECT_TRUE(problems.empty()) << problems[0].message;
    EXPECT_FALSE(rs.hasPending());
    EXPECT_EQ(stored(storey2, {job}), Value(std::string("4.5/7.0")));
  }
}

TEST_F(RecordSetTest, ValuesAreConvertedOrRefusedWithTheirField) {
  RecordSet rs(d(), storeysOf(job));
  EXPECT_TRUE(rs.refresh().isOk());
  struct Case {
    const char* field;
    const char* text;
    bool accepted;
    Value expected;
  };
  // "3,0" fits an integer field but "2,5" does not. Spaces are trimmed. An empty text gives null.
  // "30.000" is refused, while "5.5" and an exponent form are accepted.
  const std::vector<Case> cases = {
      {"NumPiano", "3,0", true, std::int64_t{3}}, {"NumPiano", "2,5", false, {}},
      {"NumPiano", "x", false, {}},             {"Alt", " 0,25 ", true, 0.25},
      {"Alt", "", true, std::monostate{}},      {"Alt", "abc", false, {}},
      {"Alt", "30.000", false, {}},             {"Alt", "5.5", true, 5.5},
      {"Alt", "-1E-05", true, -1e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
    // Each case starts an edit and ends with cancelUpdate, so no value carries over to the next
    // case.
    rs.edit();
    db::Status status = rs.setText(c.field, c.text);
    EXPECT_EQ(status.isOk(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(rs.value(c.field), c.expected);
    } else {
      EXPECT_TRUE(status.refusedValue());
      EXPECT_EQ(status.field, c.field);
    }
    rs.cancelUpdate();
  }

  RecordSet jobs(d(), RecordSource::whole("Cantiere"));
  EXPECT_TRUE(jobs.refresh().isOk());
  jobs.edit();
  // Nome takes 40 characters. At 41 characters the status names Nome.
  EXPECT_TRUE(jobs.setText("Nome", std::string(40, 'x')).isOk());
  db::Status tooLong = jobs.setText("Nome", std::string(41, 'x'));
  EXPECT_EQ(tooLong.field, "Nome");
  // Characters count, not bytes: 40 characters in 41 bytes.
  EXPECT_TRUE(jobs.setText("Nome", "perch\xC3\xA8" + std::string(34, ' ')).isOk());
  EXPECT_TRUE(jobs.update().isOk());
}

TEST_F(RecordSetTest, WriteFailureIsReportedAndNothingChanges) {
  // The trigger aborts every update of Piano with the text 'locked'.
  d().exec("CREATE TRIGGER fail BEFORE UPDATE ON Piano BEGIN SELECT RAISE(ABORT, 'locked'); END");
  RecordSet rs(d(), storeysOf(job));
  EXPECT_TRUE(rs.refresh().isOk());
  rs.edit();
  EXPECT_TRUE(rs.setText("Alt", "9").isOk());
  // The failed update carries the trigger's text in its message and reverts the cursor to the
  // stored 3.
  db::Result<std::int64_t> result = rs.update();
  EXPECT_TRUE(result.status.writeFailure());
  EXPECT_NE(result.status.message.find("locked"), std::string::npos);
  EXPECT_EQ(rs.text("Alt"), "3");
  EXPECT_EQ(stored("SELECT Alt FROM Piano WHERE NumPiano = 1"), Value{3.0});
}

TEST_F(RecordSetTest, AdoptAppendsARowWrittenElsewhere) {
  // Jobs in ascending name order, with listeners counting resets.
  RecordSet jobs(d(), {"Cantiere", {}, {{"Nome", false}}});
  int resets = 0;
  jobs.onReset([&] { ++resets; });
  EXPECT_TRUE(jobs.refresh().isOk());
  // Inserted behind the cursor, which cannot see the row until it is adopted.
  d().exec("INSERT INTO Cantiere (Nome) VALUES ('Aaa')");
  std::int64_t added = std::get<std::int64_t>(stored("SELECT max(NumCantiere) FROM Cantiere"));
  // adopt appends the row by key and makes it current at position 1, after the fixture's job. The
  // test expects two resets: one from refresh and one from adopt.
  jobs.adopt(added);
  EXPECT_EQ(jobs.key(), added);
  EXPECT_EQ(jobs.absolutePosition(), 1);
  EXPECT_EQ(jobs.text("Nome"), "Aaa");
  EXPECT_EQ(resets, 2);
  EXPECT_TRUE(jobs.refresh().isOk());
  EXPECT_EQ(jobs.text("Nome"), "Aaa");  // name order again
}

TEST_F(RecordSetTest, ListenersHearMovesAndResets) {
  RecordSet rs(d(), storeysOf(job));
  std::vector<std::string> heard;
  // The listener reads the current row as it is told of each change. The returned id is what
  // removeListener takes.
  int id = rs.onCurrentChanged([&] { heard.push_back("current " + rs.text("NumPiano")); });
  rs.onReset([&] { heard.push_back("reset"); });
  EXPECT_TRUE(rs.refresh().isOk());
  rs.moveNext();
  rs.setAbsolutePosition(1);  // already there: nothing to tell
  rs.removeListener(id);
  rs.moveNext();
  // Refresh is heard as a reset followed by storey 1. The listener was removed before the last
  // move, so that move is not heard.
  EXPECT_EQ(heard, (std::vector<std::string>{"reset", "current 1", "current 2"}));
}

TEST_F(RecordSetTest, RowidIsTheLastSortKey) {
  // The four names are inserted as b, A, a, B, and all four get keys above the fixture's job.
  for (const char* name : {"b", "A", "a", "B"}) d().exec("INSERT INTO Cantiere (Nome) VALUES (?)", {name});
  RecordSet byName(d(), {"Cantiere", {{{"NumCantiere", Op::Gt, job}}}, {{"Nome", false}}});
  RecordSet unordered(d(), {"Cantiere", {{{"NumCantiere", Op::Gt, job}}}, {}});
  EXPECT_TRUE(byName.refresh().isOk());
  EXPECT_TRUE(unordered.refresh().isOk());
  std::string names, tableOrder;
  for (int i = 0; i < 4; ++i) {
    names += byName.textAt(i, "Nome");
    tableOrder += unordered.textAt(i, "Nome");
  }
  // Sorting by name puts A and a together, and B and b together, with ties broken by rowid: A
  // before a and b before B. Without sort keys, the rows come in insertion order.
  EXPECT_EQ(names, "AabB");
  EXPECT_EQ(tableOrder, "bAaB");
}

TEST_F(RecordSetTest, ApproxEqFindsTheTransposedSection) {
  // Targets 1e-9 away from 0.5 and 0.3 still match exactly one section under ApproxEq.
  RecordSet rs(d(), {"Sezioni",
                     {{{"Base", Op::ApproxEq, 0.5 + 1e-9}}, {{"Altezza", Op::ApproxEq, 0.3 - 1e-9}}},
                     {}});
  EXPECT_TRUE(rs.refresh().isOk());
  ASSERT_EQ(rs.rowCount(), 1);
  EXPECT_EQ(rs.text("Sez"), "3");
}

// The search box's text goes in as a bound pattern: quotes, SQL and LIKE's own
// wildcards are plain characters.
TEST_F(RecordSetTest, SearchTextsCannotReachTheSql) {
  JobBuilder(d()).name("Scuola").storeys(1).grid(1, 1).build();
  // The schema and the job table are snapshotted so the search texts can be shown to have changed
  // neither.
  const auto schema = d().query("SELECT type, name, sql FROM sqlite_master ORDER BY name");
  const auto jobs = d().query("SELECT * FROM Cantiere ORDER BY rowid");
  // Quote tricks, SQL text and the bare wildcards % and _ match no job, either as a pattern or as
  // an exact name.
  for (const char* text : {"\" or \"\"=\"", "x'; DROP TABLE Cantiere; --", "%", "_", "' OR 1=1 --"}) {
    SCOPED_TRACE(text);
    RecordSet search(d(), {"Cantiere", {{{"Nome", Op::NamePattern, std::string(text)}}}, {{"Nome", false}}});
    EXPECT_TRUE(search.refresh().isOk());
    EXPECT_EQ(search.rowCount(), 0);
    RecordSet exact(d(), {"Cantiere", {{{"Nome", Op::Eq, std::string(text)}}}, {}});
    EXPECT_TRUE(exact.refresh().isOk());
    EXPECT_EQ(exact.rowCount(), 0);
  }
  EXPECT_EQ(d().query("SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
  EXPECT_EQ(d().query("SELECT * FROM Cantiere ORDER BY rowid"), jobs);

  // "sc" finds "Scuola", so the pattern ignores case, while a job with a NULL name is not matched
  // by a non-empty pattern.
  RecordSet search(d(), {"Cantiere", {{{"Nome", Op::NamePattern, std::string("sc")}}}, {}});
  EXPECT_TRUE(search.refresh().isOk());
  EXPECT_EQ(search.rowCount(), 1);
  d().exec("INSERT INTO Cantiere (Nome) VALUES (NULL)");  // a name emptied in the grid
  EXPECT_TRUE(search.refresh().isOk());
  EXPECT_EQ(search.rowCount(), 1);
  // The empty pattern returns all three jobs: the fixture's, Scuola, and the one with no name.
  search.setRecordSource({"Cantiere", {{{"Nome", Op::NamePattern, std::string()}}}, {}});
  EXPECT_TRUE(search.refresh().isOk());
  EXPECT_EQ(search.rowCount(), 3);  // an empty search lists every job, also one without a name
}

}  // namespace
