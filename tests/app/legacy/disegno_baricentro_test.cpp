/*
 * Drives the drawing window's centroid tools through the legacy hooks. bariCentro reads the
 * polygon typed into the vertex boxes, writes BARIC.TXT, draws the outline, centroid and labels,
 * and stores area and centroid on the selected floor's Piano row. baricentroPilastri draws the
 * section-area-weighted centre of the columns, and definisciScalaOttimale sets the view from the
 * scale box. Each test opens a job on a floor through DisegnoTest and reads back lines, texts,
 * files and rows. Invalid outlines, no selected floor and refused writes must leave the file, the
 * drawing and the rows as they were.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DisegnoProva.h"

namespace legacytest {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

// A missing file reads as "assente", so a file never written can be told apart from one written
// empty.
QByteArray leggi(const std::filesystem::path& path) {
  QFile f(QString::fromStdString(path.string()));
  if (!f.open(QIODevice::ReadOnly)) return "assente";
  return f.readAll();
}

class BaricentroTest : public DisegnoTest {
 protected:
  Rows piano(std::int64_t j) {
    return db().query("SELECT NumPiano, Xm, Ym, Area FROM Piano WHERE NumCantiere = ? ORDER BY NumPiano", {j});
  }
  // Output files land in the data folder of the test database's paths.
  std::filesystem::path file(const char* name) { return tdb.paths().dataFolder() / name; }
};

TEST_F(BaricentroTest, TheUnitSquareIsWrittenDrawnPrintedAndStoredOnTheSelectedFloor) {
  const std::int64_t j = apriPiano(2, 2, 2, 2);
  centro().areaDisegno().setPenna(ui::Pen{QColor(0, 0, 255)});
  riempi(centro().baricentro().verticiX(), {"0", "1", "1", "0"});
  riempi(centro().baricentro().verticiY(), {"0", "0", "1", "1"});
  legacy().bariCentro();

  // One line holding the vertex count followed by each vertex's x and y, as the expected text for
  // the unit square shows.
  EXPECT_EQ("4,0,0,1,0,1,1,0,1\n", leggi(file("BARIC.TXT")));
  // BARIC2.TXT is created but left empty.
  EXPECT_EQ("", leggi(file("BARIC2.TXT")));
  EXPECT_EQ("Unita` di uscita ", control<QLabel>("Sfondo")->text());
  const auto l = linee();
  ASSERT_EQ(7u, l.size());
  expectLine(l[0], 0, 1, 0, 1);  // the pen put on vertex n
  EXPECT_EQ(ui::Colour(QColor(2, 0, 0)), l[0].pen.colour);
  expectLine(l[1], 0, 1, 0, 0);
  expectLine(l[4], 1, 1, 0, 1);
  // The last two lines cross at the centroid (0.5, 0.5), drawn in the pen set above, while the
  // first line has a colour of its own.
  expectLine(l[5], 0, 0.5, 1, 0.5);
  expectLine(l[6], 0.5, 0, 0.5, 1);
  EXPECT_EQ(ui::Colour(QColor(0, 0, 255)), l[6].pen.colour);
  EXPECT_EQ(QStringList({"Area = 1, m2", "Coordinate del baricentro:      X = 0,5     Y = 0,5"}), testi());
  const auto t = primitive<ui::Drawing::Text>(drawing().current());
  // The first label sits half a unit below the world's top edge, and the second label lower.
  EXPECT_NEAR(std::fabs(drawing().world().height) - 0.5, t[0].topLeft.y(), 1e-6);
  EXPECT_GT(t[0].topLeft.y(), t[1].topLeft.y());
  EXPECT_EQ(QPointF(0, -2), legacy().posizioneStampa());
  const Rows stored = piano(j);
  // The second row is storey 2, the selected floor; it takes Xm, Ym and area, while storey 1 keeps
  // area 0.
  EXPECT_EQ((std::vector<db::Value>{std::int64_t(2), 0.5, 0.5, 1.0}), stored[1]);
  EXPECT_EQ(0.0, std::get<double>(stored[0][3]));

  // Clockwise: the printed area is negative, the stored one is not.
  riempi(centro().baricentro().verticiX(), {"0", "0", "1", "1"});
  riempi(centro().baricentro().verticiY(), {"0", "1", "1", "0"});
  legacy().bariCentro();
  EXPECT_EQ("Area = -1, m2", testi().front());
  EXPECT_EQ(db::Value(1.0), piano(j)[1][3]);
}

TEST_F(BaricentroTest, AnUnusableOutlineOrNoFloorChangesNothing) {
  const std::int64_t j = apriPiano(1, 2, 2);
  const Rows before = piano(j);
  const QString invalido = QStringLiteral("Area e baricentro non calcolabili: poligono non valido.");
  const struct {
    QStringList xs, ys;
    bool nessunPiano;
    QString message;
  } cases[] = {
      {{"0", "1", "1"}, {"0", "0"}, false, invalido},
      {{"0", "abc", "1"}, {"0", "0", "1"}, false, invalido},
      {{"0", "1"}, {"0", "1"}, false, invalido},
      {{"0", "1", "2"}, {"0", "1", "2"}, false, invalido},
      {{"0", "1", "1", "0"}, {"0", "0", "1", "1"}, true,
       QStringLiteral("Area e baricentro non calcolabili: nessun piano selezionato.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs.join(' ').toStdString());
    // -1 clears the floor selection and nothing restores it, so this case has to come last.
    if (c.nessunPiano) centro().scegliRigaPiano(-1);
    riempi(centro().baricentro().verticiX(), c.xs);
    riempi(centro().baricentro().verticiY(), c.ys);
    dialogs.expectInfo(c.message);
    legacy().bariCentro();
    dialogs.verifyAllUsed();
    EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    // BARIC.TXT is not created when the input is refused.
    EXPECT_EQ("assente", leggi(file("BARIC.TXT")));
    EXPECT_TRUE(drawing().current().empty());
    EXPECT_EQ(before, piano(j));
  }
}

TEST_F(BaricentroTest, AFailedStoreIsReportedAndLeavesTheRow) {
  const std::int64_t j = apriPiano(1, 2, 2);
  const Rows before = piano(j);
  // A right triangle of area 2 is a valid outline, so the failure can come only from the trigger
  // on Piano.
  riempi(centro().baricentro().verticiX(), {"0", "2", "2"});
  riempi(centro().baricentro().verticiY(), {"0", "0", "2"});
  refuse("BEFORE UPDATE ON Piano");
  dialogs.expectInfo(scritturaFallita(db()));
  legacy().bariCentro();
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, piano(j));
}

TEST_F(BaricentroTest, TheOptimalScaleFollowsTheScaleBoxAndTellsTheLargestCoordinates) {
  apriPiano(1, 2, 2);
  centro().setScaleText("200");
  dialogs.expectInfo("MaxX = 5    MaxY = 5");
  control<QPushButton>("Command5")->click();
  dialogs.verifyAllUsed();
  // Width is scale / 6.06 = 200 / 6.06 ≈ 33.0 m and height is width / 1.651 ≈ 20.0 m, shown with a
  // decimal comma.
  EXPECT_EQ("33,0 * 20,0 m", control<QLabel>("SSPanel8")->text());
  const double w = 200 / 6.06;
  EXPECT_NEAR(w, drawing().world().width, 1e-5);
  EXPECT_NEAR(w / 1.651, drawing().world().top, 1e-5);
  EXPECT_NEAR(-w / 1.651, drawing().world().height, 1e-5);
  EXPECT_FALSE(centro().puntatore().pulsantePremuto());

  // Without columns the message has the labels only; a scale that is no number counts as 200.
  db().exec("DELETE FROM Pilastro");
  centro().setScaleText("abc");
  dialogs.expectInfo("MaxX =     MaxY = ");
  legacy().definisciScalaOttimale();
  dialogs.verifyAllUsed();
  EXPECT_EQ("200", centro().scala().scaleText());
  EXPECT_EQ("33,0 * 20,0 m", control<QLabel>("SSPanel8")->text());
}

TEST_F(BaricentroTest, TheColumnsCentreIsWeightedBySectionArea) {
  const std::int64_t j = apriPiano(1, 2, 2);
  db().exec("DELETE FROM Pilastro WHERE NumPilastro > 2");
  // Column 1: 0.3 × 0.3 = 0.09 at x = 0; column 2: 0.3 × 0.6 = 0.18 at x = 4; weighted x = 0.72 /
  // 0.27 = 8/3. Presente = 'NO' does not remove column 1 from the sum.
  db().exec("UPDATE Pilastro SET BarX = 0, BarY = 0, Base = 0.3, Alt = 0.3, Presente = 'NO' WHERE NumPilastro = 1");
  db().exec("UPDATE Pilastro SET BarX = 4, BarY = 0, Base = 0.3, Alt = 0.6 WHERE NumPilastro = 2");
  control<QPushButton>("Command4")->click();
  auto cerchi = primitive<ui::Drawing::Circle>(drawing().current());
  ASSERT_EQ(1u, cerchi.size());
  EXPECT_NEAR(8.0 / 3, cerchi[0].centre.x(), 1e-9);
  EXPECT_NEAR(0, cerchi[0].centre.y(), 1e-9);
  EXPECT_EQ(0.05, cerchi[0].radius);
  // The x label carries every significant digit of 8/3, with a decimal comma.
  EXPECT_EQ(QStringList({"Xga = 2,66666666666667   Yga = 0"}), testi());
  EXPECT_NEAR(8.0 / 3, primitive<ui::Drawing::Text>(drawing().current())[0].topLeft.x(), 1e-9);

  // A zero total area: a message, nothing drawn.
  drawing().empty();
  // Base 0 on every column makes the total area zero, which the command reports instead of
  // dividing by it.
  db().exec("UPDATE Pilastro SET Base = 0");
  dialogs.expectInfo("Baricentro dei pilastri non calcolabile: area totale delle sezioni nulla.");
  legacy().baricentroPilastri();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(drawing().current().empty());

  // No column: the circle at the origin and the bare labels.
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ?", {j});
  legacy().baricentroPilastri();
  cerchi = primitive<ui::Drawing::Circle>(drawing().current());
  ASSERT_EQ(1u, cerchi.size());
  EXPECT_EQ(QPointF(0, 0), cerchi[0].centre);
  EXPECT_EQ(QStringList({"Xga =    Yga = "}), testi());
}

}  // namespace
}  // namespace legacytest
