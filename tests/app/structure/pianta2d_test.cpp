/*
 * Seeds a plan with four columns and four beams and runs disegnaPianta2D into a Drawing and an
 * Overlay. It flattens the recorded rectangles, lines and labels into one-line strings, so a whole
 * result compares as a string list. The first test varies the StratiPianta switches. The second
 * edits rows to cover a repeated column, an unplaced column, absent beams, another storey and a
 * missing job. Each call replaces the current primitives and both label sets, while a primitive
 * kept earlier stays.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <variant>
#include <vector>

#include "PiantaDiProva.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/Drawing.h"
#include "app/ui/Overlay.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"

using structure::kEtichettePilastri;
using structure::kEtichetteTravi;
using ui::Drawing;

namespace {

// The recorded primitives and labels, one line each.
QString pen(const ui::Pen& p) {
  // The window-text colour prints as "text" and any other colour as its hex name. The style prints
  // as its integer, so "text/0" is the default pen.
  const QString colour = p.colour == ui::Colour::windowText() ? "text" : p.colour.rgb().name();
  return colour + "/" + QString::number(int(p.style));
}
QString pt(QPointF p) { return QString("(%1,%2)").arg(p.x()).arg(p.y()); }

QStringList primitives(const Drawing& drawing) {
  QStringList out;
  for (const Drawing::Primitive& p : drawing.current()) {
    // Only rectangles and lines are listed; the kept text and any other primitive are skipped.
    if (const auto* r = std::get_if<Drawing::Rect>(&p)) out << "rect " + pt(r->c1) + pt(r->c2) + " " + pen(r->pen);
    if (const auto* l = std::get_if<Drawing::Line>(&p)) out << "line " + pt(l->p1) + pt(l->p2) + " " + pen(l->pen);
  }
  return out;
}

QStringList labels(const ui::Overlay& overlay, int set) {
  QStringList out;
  // Labels come in the overlay's index order for the set. Each line gives index, top-left, width x
  // height, caption, tag, fill and visibility.
  for (int i : overlay.indices(set)) {
    const ui::Overlay::Label& l = *overlay.label(set, i);
    out << QString("%1 %2 %3x%4 '%5' #%6 %7 %8")
               .arg(i)
               .arg(pt(l.rect.topLeft()))
               .arg(l.rect.width())
               .arg(l.rect.height())
               .arg(l.caption)
               .arg(l.tag)
               .arg(l.fill.name())
               .arg(l.visible ? "shown" : "hidden");
  }
  return out;
}

}  // namespace

TEST(Pianta2D, ColumnsBeamsLabelsAndMarkersByLayer) {
  testsupport::TempDatabase tdb;
  const structuretest::PiantaDiProva p = structuretest::seedPianta(tdb.db());
  // Maps a column number or beam name to its row ID, which the overlay uses as a label's tag.
  auto id = [&](int n) { return QString::number(p.column.at(n)); };
  auto beam = [&](const char* name) { return QString::number(p.beam.at(name)); };

  const QString solid = "text/0", redDashDotDot = "#ff0000/4", redDot = "#ff0000/2";
  const QStringList allColumns = {"rect (0.75,1.15)(1.25,0.85) " + solid, "rect (4.75,1.15)(5.25,0.85) " + solid,
                                  "rect (0.75,5.15)(1.25,4.85) " + solid};
  const QString absentColumn = "rect (4.75,5.15)(5.25,4.85) " + redDashDotDot;
  const QStringList presentBeams = {"line (1,1)(5,1) " + solid, "line (1,1)(1,5) " + solid,
                                    "line (5,5)(5,1) " + solid};
  const QString absentBeam = "line (1,5)(5,5) " + redDot;
  // A column label is 0.5 by 0.3 around the column's point, so its top-left is (x - 0.25, y +
  // 0.15). Column 1 at (1, 1) gives (0.75, 1.15).
  auto column = [&](int k, int n, double x, double y, bool shown) {
    return QString("%1 (%2,%3) 0.5x0.3 '%4' #%5 #ffc080 %6")
        .arg(k).arg(x - 0.25).arg(y + 0.15).arg(n).arg(id(n)).arg(shown ? "shown" : "hidden");
  };
  // Markers at the true midpoints, 4-2 at (5, 3); side 0,4 (scale 200).
  const QStringList markers = {"1 (3,1) 0.4x0.4 '' #" + beam("1-2") + " #00ff00 shown",
                               "2 (1,3) 0.4x0.4 '' #" + beam("1-3") + " #00ff00 shown",
                               "3 (5,3) 0.4x0.4 '' #" + beam("4-2") + " #00ff00 shown"};

  struct Case {
    structure::StratiPianta strati;
    QStringList drawn, columnLabels, beamMarkers;
  };
  // The first case has every layer on: absent column 4 and beam 3-4 are drawn red, and column 4's
  // label is hidden. The second drops absent members from both drawing and labels. The third still
  // draws everything but adds no column labels or beam markers.
  const Case cases[] = {
      {{true, true, true},
       allColumns + QStringList{absentColumn, presentBeams[0], absentBeam, presentBeams[1], presentBeams[2]},
       {column(1, 1, 1, 1, true), column(2, 2, 5, 1, true), column(3, 3, 1, 5, true), column(4, 4, 5, 5, false)},
       markers},
      {{false, true, true},
       allColumns + presentBeams,
       {column(1, 1, 1, 1, true), column(2, 2, 5, 1, true), column(3, 3, 1, 5, true)},
       markers},
      {{true, false, false},
       allColumns + QStringList{absentColumn, presentBeams[0], absentBeam, presentBeams[1], presentBeams[2]},
       {},
       {}},
  };
  for (const Case& c : cases) {
    // The trace prints the three switches, so a failing case can be told apart.
    SCOPED_TRACE(testing::Message() << c.strati.asteAssenti << c.strati.pilastri << c.strati.travi);
    Drawing drawing;
    ui::Overlay overlay(drawing);
    drawing.line({0, 0}, {9, 9}, ui::Pen{});  // not kept: dropped
    drawing.keep();
    drawing.text({0, 0}, " 0 ", 7, ui::Colour::windowText());  // kept below
    overlay.add(kEtichettePilastri, 9, {});                   // labels of an earlier floor go
    overlay.add(kEtichetteTravi, 7, {});
    // Collects every (done, total) pair the callback reports, to check how progress advances.
    std::vector<std::pair<int, int>> progress;
    structure::disegnaPianta2D(tdb.db(), p.job, 1, c.strati, 0.4, drawing, overlay,
                               [&](int done, int total) { progress.emplace_back(done, total); });
    // Only the text kept before the call survives in kept(); the line drawn before keep() is gone.
    EXPECT_EQ(1u, drawing.kept().size());
    EXPECT_EQ(c.drawn, primitives(drawing));
    EXPECT_EQ(c.columnLabels, labels(overlay, kEtichettePilastri));
    EXPECT_EQ(c.beamMarkers, labels(overlay, kEtichetteTravi));
    ASSERT_EQ(11u, progress.size());  // every row, drawn or not
    // Progress runs from (0, 10) to (10, 10), one step per row.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(std::pair(i, 10), progress[std::size_t(i)]);
  }
}

TEST(Pianta2D, ColumnAndBeamOddities) {
  testsupport::TempDatabase tdb;
  db::Database& db = tdb.db();
  // The plan is seeded on storey 2, and the drawing below asks for that storey.
  const structuretest::PiantaDiProva p = structuretest::seedPianta(db, 2);
  // A second row for column 1, later: the end lookup takes the first.
  db.exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Base, Alt, Presente) "
          "VALUES (?, 2, 1, 9, 9, 0.3, 0.5, 'si')", {p.job});
  // Column 3 without a position: beam 1-3 goes, and the labels after it move up.
  db.exec("UPDATE Pilastro SET BarY = NULL WHERE ID = ?", {p.column.at(3)});
  // Absent in any case and with blanks around, as the engine input leaves it out.
  db.exec("UPDATE Trave SET Presente = ' NO' WHERE ID = ?", {p.beam.at("1-2")});
  db.exec("UPDATE Trave SET Presente = 'no ' WHERE ID = ?", {p.beam.at("4-2")});

  Drawing drawing;
  ui::Overlay overlay(drawing);
  // The scale is 0.1 here, against 0.4 in the first test.
  structure::disegnaPianta2D(db, p.job, 2, {true, true, true}, 0.1, drawing, overlay);
  QStringList captions;
  for (int i : overlay.indices(kEtichettePilastri)) captions << overlay.label(kEtichettePilastri, i)->caption;
  // Both rows numbered 1 get a label and column 3 gets none, so the later captions move up by one.
  EXPECT_EQ((QStringList{"1", "1", "2", "4"}), captions);
  // The second row for column 1, at (9, 9), takes label index 2: 9 - 0.25 = 8.75 and 9 + 0.15 =
  // 9.15.
  EXPECT_EQ(QRectF(8.75, 9.15, 0.5, 0.3), overlay.label(kEtichettePilastri, 2)->rect);
  // Beams: 1-2 and 4-2 absent (no marker), 3-4 and 1-3 skipped (column 3), 2-9 skipped.
  EXPECT_TRUE(overlay.indices(kEtichetteTravi).empty());
  // Both absent beams come as red lines, whatever their case or blanks. Beams 1-3 and 3-4 are not
  // drawn at all because column 3 has no position.
  EXPECT_EQ((QStringList{"rect (0.75,1.15)(1.25,0.85) text/0", "rect (8.75,9.15)(9.25,8.85) text/0",
                         "rect (4.75,1.15)(5.25,0.85) text/0", "rect (4.75,5.15)(5.25,4.85) #ff0000/4",
                         "line (1,1)(5,1) #ff0000/2", "line (5,5)(5,1) #ff0000/2"}),
            primitives(drawing));

  // Another storey: nothing. A job that is not there: told as gone.
  structure::disegnaPianta2D(db, p.job, 1, {}, 0.1, drawing, overlay);
  // Storey 1 has no rows in this plan, so the call leaves nothing current and no column labels.
  EXPECT_TRUE(drawing.current().empty());
  EXPECT_TRUE(overlay.indices(kEtichettePilastri).empty());
  try {
    structure::disegnaPianta2D(db, p.job + 1, 2, {}, 0.1, drawing, overlay);
    ADD_FAILURE() << "drawn";
  } catch (const db::Error& e) {
    // A job number with no row makes the call throw a db::Error whose reason is JobGone.
    EXPECT_EQ(int(db::Reason::JobGone), int(e.status().reason));
  }
}
