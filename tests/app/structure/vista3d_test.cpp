#include "app/structure/Vista3D.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/structure/Obliqua.h"
#include "app/ui/Drawing.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using Rows = std::vector<std::vector<db::Value>>;

class Vista3DTest : public testing::Test {
 protected:
  db::Database& db() { return tdb.db(); }

  // A job of `storeys` on the 2 x 2 grid: columns 1 (1,1), 2 (5,1), 3 (1,5), 4 (5,5), sections 0,30 x 0,30;
  // beams 1-2, 3-4 "X-X" and 1-3, 2-4 "Y-Y" on every storey.
  std::int64_t job(int storeys) { return testsupport::JobBuilder(db()).storeys(storeys).grid(2, 2).build(); }

  std::int64_t column(std::int64_t job, int storey, int number) {
    return std::get<std::int64_t>(
        db().queryValue("SELECT ID FROM Pilastro WHERE NumCantiere = ? AND Piano = ? AND NumPilastro = ?",
                        {job, std::int64_t(storey), std::int64_t(number)}));
  }
  std::int64_t beam(std::int64_t job, int storey, int a, int b) {
    return std::get<std::int64_t>(
        db().queryValue("SELECT ID FROM Trave WHERE NumCantiere = ? AND Piano = ? AND NumPil1 = ? AND NumPil2 = ?",
                        {job, std::int64_t(storey), std::int64_t(a), std::int64_t(b)}));
  }
  // The first line of a beam drawn in a full storey of this job: after the four columns, in ID order.
  std::size_t beamLine(std::int64_t job, int storey, int a, int b) {
    const db::Value before =
        db().queryValue("SELECT COUNT(*) FROM Trave WHERE NumCantiere = ? AND Piano = ? AND ID < ?",
                        {job, std::int64_t(storey), beam(job, storey, a, b)});
    return std::size_t(storey - 1) * 8 * 12 + 4 * 12 + std::size_t(std::get<std::int64_t>(before)) * 12;
  }
  // H1, H2 of a column; the six derived fields of a beam.
  std::vector<db::Value> heights(std::int64_t id) {
    return db().query("SELECT H1, H2 FROM Pilastro WHERE ID = ?", {id}).at(0);
  }
  std::vector<db::Value> ends(std::int64_t id) {
    return db().query("SELECT BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 FROM Trave WHERE ID = ?", {id}).at(0);
  }
  // Every derived field of the database.
  Rows derived() {
    Rows rows = db().query("SELECT ID, H1, H2 FROM Pilastro ORDER BY ID");
    for (auto& r : db().query("SELECT ID, BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 FROM Trave ORDER BY ID")) {
      rows.push_back(r);
    }
    return rows;
  }
  // Marks every derived field, to see which rows a view writes.
  void mark() {
    db().exec("UPDATE Pilastro SET H1 = -1, H2 = -1");
    db().exec("UPDATE Trave SET BarX1 = -1, BarY1 = -1, BarX2 = -1, BarY2 = -1, AltPil1 = -1, AltPil2 = -1");
  }

  db::Status struttura(std::int64_t job, bool asteAssenti = true) {
    return structure::disegnaStruttura3D(db(), job, asteAssenti, pen, drawing, [this](int done, int total, bool) {
      progress.push_back({done, total});
    });
  }
  db::Status piano(std::int64_t job, int storey, bool asteAssenti = true) {
    return structure::disegnaPiano3D(db(), job, storey, asteAssenti, pen, drawing);
  }

  std::vector<ui::Drawing::Line> lines() const {
    std::vector<ui::Drawing::Line> out;
    for (const auto& p : drawing.current()) out.push_back(std::get<ui::Drawing::Line>(p));
    return out;
  }
  // The 12 lines from `first` are `expected`, drawn with `with`.
  void expectMember(std::size_t first, const structure::Linee12& expected, const ui::Pen& with = {}) {
    const auto all = lines();
    ASSERT_LE(first + 12, all.size());
    for (std::size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_NEAR(expected[i].p1.x(), all[first + i].p1.x(), 1e-9);
      EXPECT_NEAR(expected[i].p1.y(), all[first + i].p1.y(), 1e-9);
      EXPECT_NEAR(expected[i].p2.x(), all[first + i].p2.x(), 1e-9);
      EXPECT_NEAR(expected[i].p2.y(), all[first + i].p2.y(), 1e-9);
      EXPECT_EQ(with, all[first + i].pen);
    }
  }

  testsupport::TempDatabase tdb;
  ui::Drawing drawing;
  ui::Pen pen;
  std::vector<std::pair<int, int>> progress;
};

using V = std::vector<db::Value>;

TEST_F(Vista3DTest, TheBuildingStacksItsStoreysByNumberAndStoresTheDerivedFields) {
  const std::int64_t j = job(3);
  db().exec("UPDATE Piano SET Alt = 3.5 WHERE NumPiano = 2");
  db().exec("UPDATE Pilastro SET InterPiano = 3.5 WHERE Piano = 2");
  ASSERT_TRUE(struttura(j).isOk());

  const double bottom[] = {0, 3, 6.5}, top[] = {3, 6.5, 9.5};
  for (int s = 1; s <= 3; ++s) {
    SCOPED_TRACE(s);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ((V{bottom[s - 1], top[s - 1]}), heights(column(j, s, n)));
    const double h = s == 2 ? 3.5 : 3;
    EXPECT_EQ((V{1.0, 1.0, 5.0, 1.0, h, h}), ends(beam(j, s, 1, 2)));
    EXPECT_EQ((V{5.0, 1.0, 5.0, 5.0, h, h}), ends(beam(j, s, 2, 4)));
  }
  // 4 columns and 4 beams a storey, 12 lines each; the bar full at the end.
  ASSERT_EQ(3u * 8 * 12, lines().size());
  EXPECT_EQ(std::make_pair(24, 24), progress.back());
  EXPECT_EQ(std::make_pair(0, 24), progress.front());
  // Storey 2: column 1 at elevation 3, then its beams in ID order, each end at its column's height.
  expectMember(96, structure::prismaPilastro(1, 1, 0.3, 0.3, 3.5, 3));
  expectMember(beamLine(j, 2, 1, 2), structure::rettangolo3DX(2, 1 + 3.5 + 3, 6, 1 + 3.5 + 3, 0.3, 0.3, 0.3));
  EXPECT_EQ(ui::Pen{}, pen);

  // Storey 1 stored again, out of order and 4 high: the storeys above rise by 1.
  db().exec("DELETE FROM Piano WHERE NumCantiere = ? AND NumPiano = 1", {j});
  db().exec("INSERT INTO Piano (NumCantiere, NumPiano, Alt) VALUES (?, 1, 4)", {j});
  drawing.empty();
  ASSERT_TRUE(struttura(j).isOk());
  EXPECT_EQ((V{0.0, 3.0}), heights(column(j, 1, 1)));
  EXPECT_EQ((V{4.0, 7.5}), heights(column(j, 2, 4)));
  EXPECT_EQ((V{7.5, 10.5}), heights(column(j, 3, 4)));
  expectMember(0, structure::prismaPilastro(1, 1, 0.3, 0.3, 3, 0));
  expectMember(96, structure::prismaPilastro(1, 1, 0.3, 0.3, 3.5, 4));
  expectMember(beamLine(j, 2, 1, 3), structure::rettangolo3DY(1 - 4, 1 + 4, 1 - 4, 5 + 4, 0.3, 0.3, 0.3, 3.5, 3.5));

  // A storey without a height adds nothing; one without members still raises those above.
  db().exec("UPDATE Piano SET Alt = NULL WHERE NumPiano = 1");
  db().exec("DELETE FROM Pilastro WHERE Piano = 2");
  db().exec("DELETE FROM Trave WHERE Piano = 2");
  drawing.empty();
  ASSERT_TRUE(struttura(j).isOk());
  EXPECT_EQ((V{3.5, 6.5}), heights(column(j, 3, 1)));
  EXPECT_EQ(2u * 8 * 12, lines().size());
}

TEST_F(Vista3DTest, MembersLackingDataAreNeitherDrawnFromNorStoredWithAnotherMembersValues) {
  const std::int64_t j = job(1);
  const std::int64_t c2 = column(j, 1, 2), c3 = column(j, 1, 3), c4 = column(j, 1, 4);
  const std::int64_t b12 = beam(j, 1, 1, 2), b34 = beam(j, 1, 3, 4), b13 = beam(j, 1, 1, 3), b24 = beam(j, 1, 2, 4);
  db().exec("UPDATE Pilastro SET Presente = ' NO ' WHERE ID = ?", {c2});
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE ID = ?", {b13});
  db().exec("UPDATE Trave SET Dir = 'Z-Z' WHERE ID = ?", {b34});
  db().exec("UPDATE Trave SET NumPil2 = 9 WHERE ID = ?", {b24});
  mark();

  // Without "Aste Assenti": the absent column and beam and the Z-Z beam are stored, not drawn;
  // the beam to the missing column 9 is neither.
  ASSERT_TRUE(struttura(j, false).isOk());
  EXPECT_EQ(3u * 12 + 12, lines().size());
  EXPECT_EQ((V{0.0, 3.0}), heights(c2));
  EXPECT_EQ((V{1.0, 1.0, 1.0, 5.0, 3.0, 3.0}), ends(b13));
  EXPECT_EQ((V{1.0, 5.0, 5.0, 5.0, 3.0, 3.0}), ends(b34));
  EXPECT_EQ(V(6, -1.0), ends(b24));
  EXPECT_EQ(std::make_pair(8, 8), progress.back());

  // With it, the absent members come dotted red.
  drawing.empty();
  ASSERT_TRUE(struttura(j, true).isOk());
  ASSERT_EQ(4u * 12 + 2 * 12, lines().size());
  const ui::Pen redDotted{Qt::red, ui::LineStyle::Dot};
  expectMember(12, structure::prismaPilastro(5, 1, 0.3, 0.3, 3, 0), redDotted);

  // A NULL height: not drawn, not stored, and no beam takes it; another NULL: stored, not drawn.
  // A beam without a section: stored, not drawn.
  mark();
  db().exec("UPDATE Pilastro SET InterPiano = NULL WHERE ID = ?", {c3});
  db().exec("UPDATE Pilastro SET Base = NULL WHERE ID = ?", {c4});
  db().exec("UPDATE Trave SET Alt = NULL WHERE ID = ?", {b12});
  drawing.empty();
  ASSERT_TRUE(struttura(j, true).isOk());
  EXPECT_EQ(2u * 12, lines().size());  // columns 1 and 2; b13 and b34 end at column 3
  EXPECT_EQ(V(2, -1.0), heights(c3));
  EXPECT_EQ((V{0.0, 3.0}), heights(c4));
  EXPECT_EQ((V{1.0, 1.0, 5.0, 1.0, 3.0, 3.0}), ends(b12));
  EXPECT_EQ(V(6, -1.0), ends(b13));
  EXPECT_EQ(V(6, -1.0), ends(b34));

  // A repeated number: the end is the first row of it.
  db().exec("UPDATE Pilastro SET InterPiano = 3 WHERE ID = ?", {c3});
  db().exec(
      "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Base, Alt, InterPiano, Presente) "
      "VALUES (?, 1, 1, 9, 9, 0.3, 0.3, 7, 'SI')",
      {j});
  ASSERT_TRUE(struttura(j, true).isOk());
  EXPECT_EQ((V{1.0, 1.0, 1.0, 5.0, 3.0, 3.0}), ends(b13));
}

// Presente read as the engine input reads it, whatever pen was set before:
// "si" present and solid, a presence that is neither (NULL) absent.
TEST_F(Vista3DTest, APresenceIsDrawnAsTheEngineInputReadsIt) {
  const std::int64_t j = job(1);
  db().exec("UPDATE Pilastro SET Presente = 'si'");
  db().exec("UPDATE Pilastro SET Presente = NULL WHERE ID = (SELECT MAX(ID) FROM Pilastro)");
  const ui::Pen green{QColor(0, 128, 0), ui::LineStyle::DashDotDot};
  pen = green;
  ASSERT_TRUE(piano(j, 1).isOk());
  expectMember(0, structure::prismaPilastro(1, 1, 0.3, 0.3, 3, 0));
  expectMember(12, structure::prismaPilastro(5, 1, 0.3, 0.3, 3, 0));
  expectMember(36, structure::prismaPilastro(5, 5, 0.3, 0.3, 3, 0), ui::Pen{Qt::red, ui::LineStyle::Dot});
  EXPECT_EQ(ui::Pen{}, pen);

  drawing.empty();
  ASSERT_TRUE(piano(j, 1, false).isOk());  // without the absent members
  EXPECT_EQ(3u * 12 + 4u * 12, lines().size());
}

TEST_F(Vista3DTest, AFailedWriteStoresNothingAndTheDrawingStays) {
  const std::int64_t j = job(2);
  mark();
  const Rows before = derived();
  testsupport::refuse(db(), "BEFORE UPDATE ON Trave WHEN NEW.ID = " + std::to_string(beam(j, 2, 3, 4)));
  const db::Status s = struttura(j);
  EXPECT_TRUE(s.writeFailure());
  EXPECT_EQ(before, derived());
  EXPECT_EQ(2u * 8 * 12, lines().size());
}

TEST_F(Vista3DTest, TheFloorViewStandsOnTheGroundAndStoresItsBeamsOnly) {
  const std::int64_t j = job(3);
  db().exec("UPDATE Piano SET Alt = 5");
  mark();
  ASSERT_TRUE(piano(j, 1).isOk());
  const auto one = lines();
  ASSERT_EQ(8u * 12, one.size());
  drawing.empty();
  ASSERT_TRUE(piano(j, 2).isOk());
  const auto two = lines();
  ASSERT_EQ(one.size(), two.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].p1, two[i].p1);
    EXPECT_EQ(one[i].p2, two[i].p2);
  }
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(V(2, -1.0), heights(column(j, 2, n)));
  EXPECT_EQ((V{1.0, 5.0, 5.0, 5.0, 3.0, 3.0}), ends(beam(j, 2, 3, 4)));
  EXPECT_EQ(V(6, -1.0), ends(beam(j, 3, 3, 4)));
  EXPECT_EQ((V{1.0, 5.0, 5.0, 5.0, 3.0, 3.0}), ends(beam(j, 1, 3, 4)));
}

}  // namespace
