/*
 * Checks that DatiStrutt::salva writes a generated structure into the job's tables, and that a
 * refused value or a failed write leaves all six counted tables empty, so the same save can be run
 * again. The structure comes from generate, which builds default floors and a column grid the same
 * way for every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wizard/DatiStrutt.h"
#include "app/wizard/Generazione.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Value;
using namespace wizard;

std::vector<RigaPiano> floors(int n) {
  std::vector<RigaPiano> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({std::to_string(i), "3,00", "1", "0,3", "0,3", "1", "0,3", "0,3"});
  return rows;
}

StrutturaGenerata generate(int n, int nX, int nY) {
  GrigliaPilastri g{nX, nY, numeraPilastri(nX, nY), {}, {}};
  creaFiliPilastri(g, 1.0, 1.0, 4.0, 4.0);
  return creaStruttura(floors(n), g);
}

std::vector<Value> counts(db::Database& d) {
  std::vector<Value> all;
  for (auto sql : {db::LiteralSql("SELECT count(*) FROM Cantiere"), db::LiteralSql("SELECT count(*) FROM Piano"),
                   db::LiteralSql("SELECT count(*) FROM Pilastro"), db::LiteralSql("SELECT count(*) FROM Trave"),
                   db::LiteralSql("SELECT count(*) FROM Telaio"),
                   db::LiteralSql("SELECT count(*) FROM Campata_Telaio")}) {
    all.push_back(d.queryValue(sql));
  }
  return all;
}

// One zero per table, in the order counts queries them.
const std::vector<Value> kEmpty(6, Value{std::int64_t{0}});

TEST(DatiStrutt, NamesAreStoredWholeAndTheJobNameCutTo40Characters) {
  testsupport::TempDatabase t;
  auto& d = t.db();
  // 41 characters, "è" among them, with leading blanks.
  const std::string name = "  Edificio è" + std::string(29, 'x');
  const db::Result<std::int64_t> saved = DatiStrutt::salva(d, name, generate(1, 101, 2), 101, 2);
  ASSERT_TRUE(saved.isOk()) << saved.status.message;
  // Dropping the last byte, one "x", leaves the first 40 characters, with the leading blanks kept.
  EXPECT_EQ(Value{name.substr(0, name.size() - 1)}, d.queryValue("SELECT Nome FROM Cantiere"));
  // With 101 columns per row, "100-101" is the last X span of frame 1 and "101-202" the Y span of
  // frame 101. Each is one beam on the single floor, so each count is 2.
  for (auto sql : {db::LiteralSql("SELECT count(*) FROM Trave WHERE Trave IN ('100-101', '101-202')"),
                   db::LiteralSql("SELECT count(*) FROM Campata_Telaio WHERE Trave IN ('100-101', '101-202')")}) {
    EXPECT_EQ(Value{std::int64_t{2}}, d.queryValue(sql));
  }
  EXPECT_EQ(d.query("SELECT NumTelaio, Direzione, NumCampate, Tipo FROM Telaio ORDER BY ID LIMIT 3 OFFSET 1"),
            (std::vector<std::vector<Value>>{{std::int64_t{2}, "X", "100", "R"},
                                              {std::int64_t{1}, "Y", "1", "R"},
                                              {std::int64_t{2}, "Y", "1", "R"}}));
}

TEST(DatiStrutt, AnyRefusedRowLeavesNothingAndTheSameSaveSucceedsAfterwards) {
  testsupport::TempDatabase t;
  auto& d = t.db();
  StrutturaGenerata s = generate(2, 2, 2);
  s.pilastri.back()[2] = "abc";  // BarX
  db::Result<std::int64_t> saved = DatiStrutt::salva(d, "Scuola", s, 2, 2);
  EXPECT_TRUE(saved.status.refusedValue());
  EXPECT_EQ("BarX", saved.status.field);
  EXPECT_EQ(kEmpty, counts(d));

  // The trigger aborts the tenth beam insert, so the save fails after nine beams are written. The
  // empty counts show that none of them stays.
  d.exec("CREATE TRIGGER tenth_beam BEFORE INSERT ON Trave WHEN (SELECT count(*) FROM Trave) = 9"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  s = generate(2, 3, 2);
  saved = DatiStrutt::salva(d, "Scuola", s, 3, 2);
  EXPECT_TRUE(saved.status.writeFailure());
  EXPECT_EQ(kEmpty, counts(d));

  d.exec("DROP TRIGGER tenth_beam");
  saved = DatiStrutt::salva(d, "Scuola", s, 3, 2);
  ASSERT_TRUE(saved.isOk()) << saved.status.message;
  // Two floors on a 3 by 2 grid give 12 columns and 5 frames (2 along X plus 3 along Y). Each
  // floor has 4 X spans plus 3 Y spans, so there are 14 beams and 14 spans in all.
  EXPECT_EQ((std::vector<Value>{std::int64_t{1}, std::int64_t{2}, std::int64_t{12}, std::int64_t{14},
                                std::int64_t{5}, std::int64_t{14}}),
            counts(d));
}

}  // namespace
