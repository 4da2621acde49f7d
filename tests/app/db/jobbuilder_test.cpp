/*
 * Checks the rows the test job builder writes into a temporary database against what the wizard
 * writes: the row counts for each table, the default values in every row, the pillar coordinates,
 * the frames and their spans, and the order of the rowids. With its defaults the builder makes a
 * job of 2 storeys on a 4 x 4 grid.
 */
#include <gtest/gtest.h>

#include "app/db/Database.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using db::Value;
using testsupport::JobBuilder;
using testsupport::TempDatabase;

// Runs `sql` with the job number as its one bound parameter and returns the single value it gives.
Value one(db::Database& d, db::LiteralSql sql, std::int64_t job) { return d.queryValue(sql, {job}); }
Value n(std::int64_t v) { return Value{v}; }
Value s(const char* v) { return Value{std::string(v)}; }

// The wizard's defaults: 2 storeys on a 4 x 4 grid.
TEST(JobBuilder, WritesTheRowsTheWizardWrites) {
  TempDatabase t;
  auto& d = t.db();
  // The leading blank in the name is kept as written, not trimmed.
  std::int64_t job = JobBuilder(d).name(" Scuola").build();
  EXPECT_EQ(one(d, "SELECT Nome FROM Cantiere WHERE NumCantiere = ?", job), s(" Scuola"));
  EXPECT_EQ(one(d, "SELECT count(*) FROM Piano WHERE NumCantiere = ?", job), n(2));
  // 4 x 4 pillars on each of 2 storeys: 16 x 2 = 32.
  EXPECT_EQ(one(d, "SELECT count(*) FROM Pilastro WHERE NumCantiere = ?", job), n(32));
  // Each storey has 4 rows of 3 beams in X and 4 of 3 in Y, so 24 per storey and 48 in all.
  EXPECT_EQ(one(d, "SELECT count(*) FROM Trave WHERE NumCantiere = ?", job), n(48));
  // 4 frames in X and 4 in Y for the whole job, not one set per storey.
  EXPECT_EQ(one(d, "SELECT count(*) FROM Telaio WHERE NumCantiere = ?", job), n(8));
  // Each beam is one span of a frame, so there are as many spans as beams.
  EXPECT_EQ(one(d, "SELECT count(*) FROM Campata_Telaio WHERE NumCantiere = ?", job), n(48));
  EXPECT_EQ(d.queryValue("SELECT count(*) FROM Pilastro WHERE Presente IS NOT 'SI' OR PesoSpec <> 2500"), n(0));
  EXPECT_EQ(d.queryValue("SELECT count(*) FROM Trave WHERE Presente IS NOT 'SI' OR Sezione IS NOT 1"), n(0));

  // Pillars are numbered along X first, 4 units apart from 1: pillar 4 ends the first row at X 13,
  // and pillar 13 starts the last row at Y 13.
  EXPECT_EQ(d.query("SELECT NumPilastro, BarX, BarY FROM Pilastro WHERE Piano = 1 AND NumPilastro IN (1, 4, 13)"
                    " ORDER BY rowid"),
            (std::vector<std::vector<Value>>{{n(1), 1.0, 1.0}, {n(4), 13.0, 1.0}, {n(13), 1.0, 13.0}}));
  // The fourth frame is the last in X. NumCampate is stored as text.
  EXPECT_EQ(d.query("SELECT Direzione, NumTelaio, NumCampate, Tipo FROM Telaio ORDER BY rowid LIMIT 1 OFFSET 3"),
            (std::vector<std::vector<Value>>{{s("X"), n(4), s("3"), s("R")}}));
  EXPECT_EQ(d.query("SELECT Direzione, NumTelaio FROM Telaio ORDER BY rowid LIMIT 1 OFFSET 4"),
            (std::vector<std::vector<Value>>{{s("Y"), n(1)}}));
  // X beams first; Y frame 1 on storey 1 runs upwards: 1-5, 5-9, 9-13.
  EXPECT_EQ(d.query("SELECT Dir, count(*), min(rowid), max(rowid) FROM Trave GROUP BY Dir ORDER BY Dir"),
            (std::vector<std::vector<Value>>{{s("X-X"), n(24), n(1), n(24)}, {s("Y-Y"), n(24), n(25), n(48)}}));
  // Spans come out in rowid order, which follows the frame from pillar 1 upwards in steps of 4.
  EXPECT_EQ(one(d,
                "SELECT group_concat(Trave, ' ') FROM (SELECT Trave FROM Campata_Telaio WHERE Direzione = 'Y'"
                " AND NumTelaio = 1 AND NumPiano = 1 AND NumCantiere = ? ORDER BY rowid)",
                job),
            s("1-5 5-9 9-13"));
}

}  // namespace
