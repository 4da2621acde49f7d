/*
 * Checks that every numeric field a user types has one range, enforced in three places: the
 * typed-text check, the job's reads of rows another program stored, and the conditional write. For
 * each field, rangeOf is compared with the expected table. Then values just inside and just
 * outside each end are tried. Inside values must be accepted when typed and read back without
 * error. Outside values must be refused when typed with the outOfRange text, make the table's read
 * throw InadmissibleValue naming table, field and value, and make writeIfUnchanged throw the same
 * reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/db/NumberText.h"
#include "app/job/Ranges.h"
#include "app/job/Reads.h"
#include "app/job/Snapshot.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "support/db/AltroProgramma.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::TempDatabase;

// A number as another program's SQL writes it.
std::string sql(double v) {
  // std::to_chars without a precision gives the shortest text that reads back as the same double,
  // so the stored value equals v exactly.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Every stored field a user types a number into, with the range it takes: the
// box or cell refuses a number outside it saying why, the job's reads refuse
// it stored by another program, naming it, and the saves refuse to write it.
TEST(Ranges, EveryTypedFieldHasItsRangeTheSameWhereTypedReadAndWritten) {
  // least and most are the ends. aboveLeast means least itself is refused. whole means an integer
  // field, stepped by 1 and written as int64.
  struct Field {
    const char* table;
    const char* field;
    double least, most;
    bool aboveLeast = false;
    bool whole = false;
  };
  const Field fields[] = {
      {"Cantiere", "Scala", 0, 10000, true},  // the structure window's scale box
      {"Cantiere", "ModuloElast", 0, 1e7},    // 0: not given yet, named by the pre-check
      {"Piano", "Alt", -10000, 10000},
      {"Piano", "WiPiano", 0, 1e7},
      {"Piano", "Area", 0, 4e8},
      {"Piano", "Xm", -10000, 10000},
      {"Piano", "Ym", -10000, 10000},
      {"Piano", "FxSchemaCaricoCond1", -1e15, 1e15},
      {"Piano", "FySchemaCaricoCond1", -1e15, 1e15},
      {"Piano", "MzSchemaCaricoCond1", -1e15, 1e15},
      {"Piano", "FxSchemaCaricoCond2", -1e15, 1e15},
      {"Piano", "FySchemaCaricoCond2", -1e15, 1e15},
      {"Piano", "MzSchemaCaricoCond2", -1e15, 1e15},
      {"Pilastro", "BarX", -10000, 10000},
      {"Pilastro", "BarY", -10000, 10000},
      {"Pilastro", "InterPiano", -10000, 10000},
      {"Trave", "CaricoVert", -1e15, 1e15},
      {"Telaio", "NumTelaio", 1, 2147483647, false, true},
      {"Sezioni", "Base", 0, 100, true},
      {"Sezioni", "Altezza", 0, 100, true},
      {"CoefficientiStruttura", "S", 2, 102},  // C = (S - 2) / 100 from 0 to 1
      {"CoefficientiStruttura", "R", 0, 10},
      {"CoefficientiStruttura", "E", 0, 10},
      {"CoefficientiStruttura", "B", 0, 10},
      {"CoefficientiStruttura", "I", 0, 10},
  };

  TempDatabase t;
  db::Database& d = t.db();
  // The job built here supplies the rows that the updates below edit.
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(2, 2).build();
  job::saveCoefficients(d, job, {}, job::readCoefficients(d, job));
  d.exec("DELETE FROM Campata_Telaio");  // a frame renumbered here would leave its spans to none
  const std::map<std::string, std::function<void()>> reads = {
      {"Cantiere", [&] { job::readJob(d, job); }},
      {"Piano", [&] { job::readStoreys(d, job); }},
      {"Pilastro", [&] { job::readColumns(d, job); }},
      {"Trave", [&] { job::readBeams(d, job); }},
      {"Telaio", [&] { job::Snapshot::read(d, job); }},
      {"Sezioni", [&] { job::readSections(d); }},
      {"CoefficientiStruttura", [&] { job::readCoefficients(d, job); }},
  };

  // The row each write goes to: the first of its table.
  const std::map<std::string, db::LiteralSql> firsts = {
      {"Cantiere", db::LiteralSql("SELECT min(rowid) FROM Cantiere")},
      {"Piano", db::LiteralSql("SELECT min(rowid) FROM Piano")},
      {"Pilastro", db::LiteralSql("SELECT min(rowid) FROM Pilastro")},
      {"Trave", db::LiteralSql("SELECT min(rowid) FROM Trave")},
      {"Telaio", db::LiteralSql("SELECT min(rowid) FROM Telaio")},
      {"CoefficientiStruttura", db::LiteralSql("SELECT min(rowid) FROM CoefficientiStruttura")},
  };

  for (const Field& f : fields) {
    SCOPED_TRACE(std::string(f.table) + "." + f.field);
    // ASSERT_TRUE returns from the whole test, so a field with no range stops all later fields
    // too.
    const std::optional<job::Range> range = job::rangeOf(f.table, f.field);
    ASSERT_TRUE(range);
    EXPECT_EQ(f.least, range->least);
    EXPECT_EQ(f.most, range->most);
    EXPECT_EQ(f.aboveLeast, range->aboveLeast);

    // Just outside: by one for a whole number, by a thousandth (of the end, beyond 1) otherwise.
    const auto beyond = [&](double end) { return f.whole ? 1 : 1e-3 * std::max(1.0, std::abs(end)); };
    // Example: Scala (least 0, aboveLeast) gives beyond(0) = 1e-3 and beyond(10000) = 10, so
    // inside is {0.001, 10000} and outside is {0, 10010}. NumTelaio (whole) gives inside {1,
    // 2147483647} and outside {0, 2147483648}.
    const double inside[] = {f.aboveLeast ? f.least + beyond(f.least) : f.least, f.most};
    const double outside[] = {f.aboveLeast ? f.least : f.least - beyond(f.least), f.most + beyond(f.most)};
    // Targets the table's first row, the same row that firsts selects for the write.
    const std::string where = std::string(" WHERE rowid = (SELECT min(rowid) FROM ") + f.table + ")";
    // The maximum is inside the range, so writing it back lets later reads and later fields start
    // from a valid row.
    const std::string restore = std::string("UPDATE ") + f.table + " SET " + f.field + " = " + sql(f.most) + where;
    for (const double v : inside) {
      SCOPED_TRACE(v);
      const db::Result<db::Value> typed = job::readTyped(f.table, f.field, db::boxText(v));
      EXPECT_TRUE(typed.isOk()) << typed.status.why;
      // The value goes straight into the database file, past the job's checks, as another program
      // would store it.
      testsupport::altroProgramma(t.paths().database(),
                                  std::string("UPDATE ") + f.table + " SET " + f.field + " = " + sql(v) + where);
      EXPECT_NO_THROW(reads.at(f.table)());
    }
    for (const double v : outside) {
      SCOPED_TRACE(v);
      const db::Result<db::Value> typed = job::readTyped(f.table, f.field, db::boxText(v));
      EXPECT_FALSE(typed.isOk());
      // Typed refusals must use the same wording as outOfRange for the same range and value.
      EXPECT_EQ(job::outOfRange(*range, v), typed.status.why);

      testsupport::altroProgramma(t.paths().database(),
                                  std::string("UPDATE ") + f.table + " SET " + f.field + " = " + sql(v) + where);
      try {
        reads.at(f.table)();
        ADD_FAILURE() << "read";
      } catch (const db::Error& e) {
        EXPECT_EQ(db::Reason::InadmissibleValue, e.status().reason);
        // The read's message must name the table and field in the form the reads produce.
        EXPECT_NE(std::string::npos, e.status().message.find(std::string("tabella ") + f.table + ", campo " + f.field));
        EXPECT_NE(std::string::npos, e.status().message.find(", valore " + db::boxText(v)));
      }
      testsupport::altroProgramma(t.paths().database(), restore);

      // Sezioni is no job's: its saves are the record sets', checked where typed.
      if (std::string(f.table) == "Sezioni") continue;
      // The key is the rowid of the first row, so the write aims at the row just restored.
      const std::int64_t key = *db::asInteger(d.queryValue(firsts.at(f.table)));
      std::vector<db::RowUpdate> rows(1);
      rows[0].table = f.table;
      rows[0].key = key;
      rows[0].fields.resize(1);
      rows[0].fields[0].field = f.field;
      // Whole fields are sent as int64, so the write sees an integer. 2147483648, one past the
      // largest int32, still fits.
      if (f.whole) {
        rows[0].fields[0].value = std::int64_t(v);
      } else {
        rows[0].fields[0].value = v;
      }
      try {
        // Reaching the next line means the out-of-range value was accepted; the returned count is
        // only reported.
        const int gone = job::writeIfUnchanged(d, job, std::move(rows));
        ADD_FAILURE() << "written, rows gone: " << gone;
      } catch (const db::Error& e) {
        EXPECT_EQ(db::Reason::InadmissibleValue, e.status().reason);
      }
      // The refused write must leave the row readable, so nothing of it was stored.
      EXPECT_NO_THROW(reads.at(f.table)());
    }
  }
}

}  // namespace
