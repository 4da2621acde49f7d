/*
 * Checks the 3-D building drawing, in which each column is a prism of twelve lines.
 * disegna3DEdificioAggiornaQuote also recomputes column elevations H1 and H2 from the storey
 * heights, and the end coordinates and heights of each beam from its own storey's columns. The
 * tests seed storeys out of order and overwrite stored values with -1 before checking the
 * recomputed ones. They also check that a refused write leaves every row, that the editors'
 * cursors keep their rows, and that the painted PNG has the pen colour on column edges and white
 * elsewhere.
 */
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>

#include "DisegnoProva.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/structure/Obliqua.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/TestArtifacts.h"

namespace legacytest {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

class QuoteTest : public DisegnoTest {
 protected:
  // All jobs together, ordered so expected values can be matched row by row.
  Rows colonne() { return db().query("SELECT Piano, NumPilastro, H1, H2 FROM Pilastro ORDER BY Piano, NumPilastro"); }
  Rows travi() {
    return db().query(
        "SELECT Piano, NumPil1, NumPil2, BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 FROM Trave "
        "ORDER BY Piano, NumPil1, NumPil2");
  }
};

TEST_F(QuoteTest, TheColumnsAreDrawnAsPrismsInThePenInForce) {
  apriPiano(1, 2, 2);
  db().exec("DELETE FROM Pilastro WHERE NumPilastro > 1");
  // A 0.4 by 0.6 section centred on the origin: the base edge runs from x = -0.2 to 0.2 at y =
  // -0.3.
  db().exec("UPDATE Pilastro SET BarX = 0, BarY = 0, Base = 0.4, Alt = 0.6, InterPiano = 3, Presente = 'NO'");
  // One line already in the drawing plus the prism's 12 gives the 13 counted below.
  drawing().line({0, 0}, {1, 1}, {});
  const ui::Pen pen{QColor(0, 128, 0), ui::LineStyle::DashDotDot};
  centro().areaDisegno().setPenna(pen);
  control<QPushButton>("Command11")->click();
  const auto l = linee();
  ASSERT_EQ(13u, l.size());  // nothing cleared
  expectLine(l[2], -0.2, -0.3, 0.2, -0.3);
  expectLine(l[5], 0.4, 3.3, 0.8, 3.3);
  // Every prism line uses the pen in force, and drawing does not change that pen.
  for (std::size_t i = 1; i < l.size(); ++i) EXPECT_EQ(pen, l[i].pen);
  EXPECT_EQ(pen, centro().areaDisegno().penna());
}

TEST_F(QuoteTest, TheElevationsStackTheStoreysInAscendingOrderInOneTransaction) {
  const std::int64_t j = job("Quote", 3, 2, 2);
  // Seeded out of order.
  db().exec("CREATE TEMP TABLE p AS SELECT * FROM Piano");
  db().exec("DELETE FROM Piano");
  db().exec("INSERT INTO Piano SELECT * FROM p ORDER BY NumPiano DESC");
  // Storey 2 is 3.5 high, so storey 3 starts at 3 + 3.5 = 6.5; column 2 of storey 3 has
  // interstorey 2.8 and tops at 9.3, the others at 9.5.
  db().exec("UPDATE Piano SET Alt = 3.5 WHERE NumPiano = 2");
  db().exec("UPDATE Pilastro SET InterPiano = 3.5 WHERE Piano = 2");
  db().exec("UPDATE Pilastro SET InterPiano = 2.8 WHERE Piano = 3 AND NumPilastro = 2");
  // Shifting column 4 of storey 3 by 0.5 in x shows that beams read their own storey's columns:
  // BarX2 becomes 5.5.
  db().exec("UPDATE Pilastro SET BarX = BarX + 0.5 WHERE Piano = 3 AND NumPilastro = 4");
  // -1 marks every value the command has to overwrite.
  db().exec("UPDATE Pilastro SET H1 = -1, H2 = -1");
  db().exec("UPDATE Trave SET BarX1 = -1, AltPil2 = -1");
  apri(j);
  seleziona(2);
  editors::FrmPiano& piano = context.windows().get<editors::FrmPiano>();
  piano.cursorePiani().setRecordSource({"Piano", {{{"NumCantiere", db::Op::Eq, j}}}, {{"NumPiano", true}}});
  EXPECT_TRUE(piano.cursorePiani().refresh().isOk());
  db::RecordSet& pilastri = context.windows().get<editors::FrmPil>().cursorePilastri();
  db::RecordSet& cursoreTravi = context.windows().get<editors::frmTrave>().cursoreTravi();
  // Each editor's cursor is moved to its last row and the key kept, to show afterwards that the
  // command does not move it.
  pilastri.moveLast();
  cursoreTravi.moveLast();
  const std::int64_t pilastro = pilastri.key(), trave = cursoreTravi.key(), pianoCorrente = piano.cursorePiani().key();

  // A failure leaves every row as it was.
  const Rows primaC = colonne(), primaT = travi();
  refuse("BEFORE UPDATE ON Trave");
  dialogs.expectInfo(scritturaFallita(db()));
  legacy().disegna3DEdificioAggiornaQuote();
  dialogs.verifyAllUsed();
  EXPECT_EQ(primaC, colonne());
  EXPECT_EQ(primaT, travi());
  db().exec("DROP TRIGGER rifiuta");
  // 3 storeys × 4 columns × 12 lines: the drawing is made even though the write is refused.
  EXPECT_EQ(3u * 4 * 12, linee().size());  // the drawing stays
  drawing().empty();

  legacy().disegna3DEdificioAggiornaQuote();
  for (const auto& c : colonne()) {
    const std::int64_t p = std::get<std::int64_t>(c[0]), n = std::get<std::int64_t>(c[1]);
    SCOPED_TRACE(testing::Message() << p << "/" << n);
    const double h1 = p == 1 ? 0 : p == 2 ? 3 : 6.5;
    const double h2 = p == 1 ? 3 : p == 2 ? 6.5 : (n == 2 ? 9.3 : 9.5);
    EXPECT_NEAR(h1, std::get<double>(c[2]), 1e-9);
    EXPECT_NEAR(h2, std::get<double>(c[3]), 1e-9);
  }
  const Rows t = travi();
  ASSERT_EQ(12u, t.size());
  // Storey 3, beam 2-4: the ends of columns 2 and 4 of that storey.
  const auto& b = t[10];
  ASSERT_EQ(db::Value(std::int64_t(2)), b[1]);
  ASSERT_EQ(db::Value(std::int64_t(4)), b[2]);
  // BarX1 5, BarY1 1 from column 2; BarX2 5.5, BarY2 5 from the shifted column 4; AltPil1 2.8 and
  // AltPil2 3.0 from their interstoreys.
  EXPECT_EQ((std::vector<db::Value>{5.0, 1.0, 5.5, 5.0, 2.8, 3.0}), std::vector<db::Value>(b.begin() + 3, b.end()));
  // A storey 2 beam takes that storey's 3.5 interstorey.
  EXPECT_EQ(db::Value(3.5), t[4][7]);  // storey 2
  // The editors keep their rows.
  EXPECT_EQ(pilastro, pilastri.key());
  EXPECT_EQ(trave, cursoreTravi.key());
  EXPECT_EQ(pianoCorrente, piano.cursorePiani().key());
  EXPECT_EQ(3u * 4 * 12, linee().size());
}

TEST_F(QuoteTest, BeamsTakeOnlyTheirOwnEndColumnsEvenOnAStoreyWithoutColumns) {
  const std::int64_t j = job("Senza", 2, 2, 2);
  // Every beam end field starts at -1, so any value left unchanged would show.
  db().exec("UPDATE Trave SET BarX1 = -1, BarY1 = -1, BarX2 = -1, BarY2 = -1, AltPil1 = -1, AltPil2 = -1");
  // Storey 2 loses all its columns and storey 1 loses column 2.
  db().exec("DELETE FROM Pilastro WHERE Piano = 2 OR (Piano = 1 AND NumPilastro = 2)");
  apri(j);
  drawing().empty();
  legacy().disegna3DEdificioAggiornaQuote();
  // Only three columns remain, each drawn with 12 lines.
  EXPECT_EQ(3u * 12, linee().size());
  const db::Value nulla;
  for (const auto& t : travi()) {
    const std::int64_t p = std::get<std::int64_t>(t[0]), n1 = std::get<std::int64_t>(t[1]),
                       n2 = std::get<std::int64_t>(t[2]);
    SCOPED_TRACE(testing::Message() << p << ": " << n1 << "-" << n2);
    // Storey 2 has no column and column 2 is gone from storey 1: those ends are emptied.
    auto estremo = [&](std::int64_t n, std::size_t x, std::size_t y, std::size_t h) {
      // An end is emptied when its column is missing; any other end gets a real height in place of
      // -1.
      const bool manca = p == 2 || n == 2;
      EXPECT_EQ(manca, t[x] == nulla);
      EXPECT_EQ(manca, t[y] == nulla);
      EXPECT_EQ(manca, t[h] == nulla);
      if (!manca) {
        EXPECT_NE(db::Value(-1.0), t[h]);
      }
    };
    estremo(n1, 3, 4, 7);
    estremo(n2, 5, 6, 8);
  }
}

TEST_F(QuoteTest, ThePrismsOfABuildingArePainted) {
  // Three storeys on a 4 by 4 grid: 48 columns.
  const std::int64_t j = testsupport::JobBuilder(db()).name("Prismi").storeys(3).grid(4, 4).build();
  apri(j);
  centro().setScaleText("200");
  centro().subScala();
  legacy().disegna3DEdificioAggiornaQuote();
  const auto l = linee();
  ASSERT_EQ(3u * 16 * 12, l.size());
  // Storey by storey from the ground, each storey's columns by number.
  const struct {
    std::size_t primo;
    structure::Linee12 prisma;
  } attesi[] = {{0, structure::prismaPilastro(1, 1, 0.3, 0.3, 3, 0)},
                {3 * 12, structure::prismaPilastro(13, 1, 0.3, 0.3, 3, 0)},
                {(16 + 5) * 12, structure::prismaPilastro(5, 5, 0.3, 0.3, 3, 3)},
                {(2 * 16 + 15) * 12, structure::prismaPilastro(13, 13, 0.3, 0.3, 3, 6)}};
  for (const auto& a : attesi) {
    for (std::size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(testing::Message() << a.primo + i);
      const structure::Segmento& s = a.prisma[i];
      expectLine(l[a.primo + i], s.p1.x(), s.p1.y(), s.p2.x(), s.p2.y());
    }
  }

  // The drawing is saved as a PNG and read back, so the checks cover real painting and not only
  // the primitives.
  const QString path = testsupport::testArtifactPath("legacy_prismi.png");
  ASSERT_TRUE(testsupport::salvaPng(drawing(), path, QSize(785, 475)));
  const QImage image(path);
  ASSERT_EQ(QSize(785, 475), image.size());
  // Maps a world point to the image pixel through the drawing's own transform.
  auto colore = [&](QPointF p) { return image.pixelColor(drawing().pixel(p, image.rect())).rgb(); };
  const QRgb penna = centro().areaDisegno().penna().colour.resolve(QGuiApplication::palette()).rgb();
  const QRgb bianco = QColor(Qt::white).rgb();
  // The colour checks would mean nothing if the pen were white.
  ASSERT_NE(bianco, penna);
  // Halfway up the front left edges of columns 1 and 4 on the ground and of column 6 on storey 2.
  EXPECT_EQ(penna, colore({1.85, 2.35}));
  EXPECT_EQ(penna, colore({13.85, 2.35}));
  EXPECT_EQ(penna, colore({9.85, 9.35}));
  // Left of every column, between two column lines, and above the top of column line 1.
  EXPECT_EQ(bianco, colore({0.5, 10}));
  EXPECT_EQ(bianco, colore({4, 2}));
  EXPECT_EQ(bianco, colore({2.2, 12}));
}

}  // namespace
}  // namespace legacytest
