#include <QImage>
#include <QProgressBar>
#include <tuple>
#include <utility>

#include "CentroFixture.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/structure/Obliqua.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/TestArtifacts.h"

namespace {

using structure::Centro;
using structuretest::CentroTest;
using V = std::vector<db::Value>;

// The storey of every row of an editor's cursor.
V storeys(db::RecordSet& rs) {
  V out;
  for (int row = 0; row < rs.rowCount(); ++row) out.push_back(rs.valueAt(row, "Piano"));
  return out;
}

TEST_F(CentroTest, TheThreeDViewsLeaveTheEditorsOnTheSelectedStorey) {
  const std::int64_t j = job("Viste 3D", 3);
  apri(j);
  Centro& c = centro();
  c.scegliRigaPiano(1);
  db::RecordSet& pilastri = context.windows().get<editors::FrmPil>().cursorePilastri();
  db::RecordSet& travi = context.windows().get<editors::frmTrave>().cursoreTravi();
  const db::Value two(std::int64_t(2));

  struct Case {
    int view;
    std::size_t lines;
    double h1Storey3;  // H1 of the top storey's columns
  };
  db().exec("UPDATE Pilastro SET H1 = -1");
  for (const Case& k : {Case{1, 8 * 12, -1}, Case{2, 3 * 8 * 12, 6}}) {
    SCOPED_TRACE(k.view);
    c.selectView(k.view);
    EXPECT_EQ(k.lines, c.areaDisegno().drawing().current().size());
    EXPECT_TRUE(c.areaDisegno().etichettePilastri().empty());
    EXPECT_TRUE(control<QProgressBar>("ProgressBar1")->isHidden());
    EXPECT_EQ(V(4, two), storeys(pilastri));
    EXPECT_EQ(V(4, two), storeys(travi));
    EXPECT_EQ(db::Value(k.h1Storey3), db().queryValue("SELECT H1 FROM Pilastro WHERE Piano = 3 AND NumPilastro = 1"));
  }
  // The floor view of storey 2 stands on the ground.
  c.selectView(1);
  const auto& first = std::get<ui::Drawing::Line>(c.areaDisegno().drawing().current().front());
  // The back edge of column 1's foot, (1 + 1 - 0,15 + 0,30, 1 + 0,15).
  EXPECT_NEAR(2.15, first.p1.x(), 1e-9);
  EXPECT_NEAR(1.15, first.p1.y(), 1e-9);

  // A failed store: reported once, the drawing stays, nothing written.
  db().exec("UPDATE Trave SET BarX1 = -1");
  const auto before = db().query("SELECT ID, H1, H2 FROM Pilastro UNION ALL SELECT ID, BarX1, BarY1 FROM Trave");
  refuse("BEFORE UPDATE ON Trave");
  dialogs.expectInfo(structuretest::scritturaFallita(db()));
  c.selectView(2);
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, db().query("SELECT ID, H1, H2 FROM Pilastro UNION ALL SELECT ID, BarX1, BarY1 FROM Trave"));
  EXPECT_EQ(3u * 8 * 12, c.areaDisegno().drawing().current().size());
}

TEST_F(CentroTest, TheBeamBoxesOfTheWindowDrawByTheirPresence) {
  Centro& c = centro();
  const ui::Pen green{QColor(0, 128, 0)};
  c.areaDisegno().setPenna(green);
  c.areaDisegno().rettangolo3DX(2, 4, 6, 4, 0.3, 0.5, 0.5, "si");
  c.areaDisegno().rettangolo3DY(1 - 3, 1 + 3, 1 - 3, 5 + 3, 0.3, 0.5, 0.5, " NO ", 3.5, 3.5);
  const auto& drawn = c.areaDisegno().drawing().current();
  ASSERT_EQ(24u, drawn.size());
  const auto& x = std::get<ui::Drawing::Line>(drawn[0]);
  EXPECT_EQ(ui::Pen{}, x.pen);  // present, whatever pen was set
  EXPECT_NEAR(1.85, x.p1.x(), 1e-9);
  EXPECT_NEAR(3.85, x.p1.y(), 1e-9);
  const auto& y = std::get<ui::Drawing::Line>(drawn[12]);
  EXPECT_EQ((ui::Pen{Qt::red, ui::LineStyle::Dot}), y.pen);
  EXPECT_NEAR(5.85, y.p1.x(), 1e-9);
  EXPECT_NEAR(11.5, y.p1.y(), 1e-9);
  EXPECT_EQ(ui::Pen{}, c.areaDisegno().penna());
}

// The pictures of both 3D views show what they draw: the floor whole, the
// building, too tall for scale 200, with its top in sight; at 300 whole.
TEST_F(CentroTest, PicturesOfTheThreeDViews) {
  apri(testsupport::JobBuilder(db()).storeys(3).grid(4, 4).build());
  Centro& c = centro();
  ASSERT_EQ("200", c.scala().scaleText());
  const QSize size(1570, 950);
  const QRect area(QPoint(0, 0), size);
  // The first column's front left vertical near its foot, as the prism draws it.
  const QPointF piede(0.85 + 1, 1 - 0.15 + 1.5);
  const struct {
    int view;
    const char* scale;
    const char* name;
    bool foot;
  } cases[] = {{1, "200", "vista3d_piano.png", true},
               {2, "200", "vista3d_struttura.png", false},
               {2, "300", "vista3d_struttura_300.png", true}};
  for (const auto& v : cases) {
    SCOPED_TRACE(v.name);
    c.setScaleText(QString::fromLatin1(v.scale));
    c.scala().impostaScalaDisegno();
    c.selectView(v.view);
    const QString path = testsupport::testArtifactPath(v.name);
    ASSERT_TRUE(testsupport::salvaPng(c.areaDisegno().drawing(), path, size));
    const QImage image(path);
    ASSERT_EQ(size, image.size());
    const QPoint piedePixel = c.areaDisegno().drawing().pixel(piede, area);
    if (v.foot) {
      EXPECT_EQ(QColor(Qt::black).rgb(), image.pixel(piedePixel));
    } else {
      EXPECT_FALSE(area.contains(piedePixel));
    }
    // The highest point drawn, a little below the end of its line, shows.
    QPointF cima(0, -1e9), sotto;
    for (const ui::Drawing::Primitive& p : c.areaDisegno().drawing().current()) {
      const auto& l = std::get<ui::Drawing::Line>(p);
      for (const auto& [a, b] : {std::pair(l.p1, l.p2), std::pair(l.p2, l.p1)}) {
        if (a.y() > cima.y() && a.x() == b.x()) std::tie(cima, sotto) = std::pair(a, b);
      }
    }
    EXPECT_EQ(QColor(Qt::black).rgb(),
              image.pixel(c.areaDisegno().drawing().pixel(cima + (sotto - cima) * 0.02, area)));
  }
}

}  // namespace
