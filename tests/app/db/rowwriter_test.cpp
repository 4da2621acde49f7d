/*
 * Tests that db::RowWriter turns text cells into typed column values and reports each refused row
 * through a Status kind and a field name. A job built by JobBuilder supplies the NumCantiere the
 * rows reference. The trigger on Pilastro makes one insert fail inside the database rather than
 * during conversion.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/db/RowWriter.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Value;
using testsupport::TempDatabase;

TEST(RowWriter, ConvertsBoxTextsAndReportsRefusalsLikeAnUpdate) {
  TempDatabase t;
  auto& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(1).grid(1, 1).build();
  d.exec("CREATE TRIGGER no_column_99 BEFORE INSERT ON Pilastro WHEN NEW.NumPilastro = 99"
         " BEGIN SELECT RAISE(ABORT, 'column 99 refused'); END");
  // Table and column names in any case ("pilastro", "NUMPILASTRO") still resolve.
  db::RowWriter pilastri(d, "pilastro", {"NumCantiere", "Piano", "NUMPILASTRO", "BarX", "Presente", "Sezione"});

  // "3,5" is read with a decimal comma, so BarX holds 3.5, and the empty Sezione is stored as
  // NULL.
  const db::Result<std::int64_t> written = pilastri.insert({job, "2", "7", "3,5", "SI", ""});
  ASSERT_TRUE(written.isOk()) << written.status.message;
  EXPECT_EQ(d.query("SELECT NumCantiere, Piano, NumPilastro, BarX, Presente, Sezione FROM Pilastro WHERE ID = ?",
                    {written.value}),
            (std::vector<std::vector<Value>>{{job, std::int64_t{2}, std::int64_t{7}, 3.5, "SI", Value{}}}));

  const struct {
    std::vector<Value> values;
    db::Status::Kind kind;
    const char* field;
  } refused[] = {
      {{job, "2,5", "8", "1", "SI", "1"}, db::Status::Kind::RefusedValue, "Piano"},  // not whole
      {{job, "2", "8", "1.500", "SI", "1"},
       db::Status::Kind::RefusedValue,
       "BarX"},  // a point that may group thousands
      {{job, "2", "", "1", "SI", "1"}, db::Status::Kind::RefusedValue, "NumPilastro"},       // NOT NULL
      {{job, "2", "99", "1", "SI", "1"}, db::Status::Kind::WriteFailure, ""},                // the trigger
      {{std::int64_t{9999}, "2", "8", "1", "SI", "1"}, db::Status::Kind::WriteFailure, ""},  // no such job
  };
  // Comparing the row count before and after shows that no refused insert leaves a row behind.
  const Value before = d.queryValue("SELECT count(*) FROM Pilastro");
  for (const auto& r : refused) {
    const db::Result<std::int64_t> result = pilastri.insert(r.values);
    // Conversion refusals name their field, while failures raised by the database itself carry an
    // empty field.
    EXPECT_EQ(r.kind, result.status.kind) << result.status.message;
    EXPECT_EQ(r.field, result.status.field);
  }
  EXPECT_EQ(before, d.queryValue("SELECT count(*) FROM Pilastro"));

  db::RowWriter telai(d, "Telaio", {"NumCantiere", "Direzione"});
  EXPECT_EQ("Direzione", telai.insert({job, "XXXXXX"}).status.field);  // longer than 5
  // An unknown column throws when the writer is built, and a short value list throws at insert.
  EXPECT_THROW(db::RowWriter(d, "Telaio", {"Colore"}), std::invalid_argument);
  EXPECT_THROW(telai.insert({job}), std::invalid_argument);
}

}  // namespace
