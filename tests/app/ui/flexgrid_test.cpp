#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <utility>

#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/TastiGriglia.h"

namespace {

using ui::FlexGrid;

// A grid shaped like the floors table: a fixed first column and a header row,
// every cell holding "r,c".
struct Table {
  explicit Table(int rows = 4, int cols = 4, int fixedCols = 1) {
    window.resize(480, 320);
    grid = new FlexGrid(&window);
    grid->setGeometry(0, 0, 480, 320);
    grid->setFixedCols(fixedCols);
    grid->setCols(cols);
    grid->setRows(rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) grid->setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
  }
  void show() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QPoint centre(int r, int c) const { return grid->visualRect(grid->model()->index(r, c)).center(); }

  QWidget window;
  FlexGrid* grid;
};

// Every leave and enter, with the current cell the grid reports at that moment.
struct CellEvents {
  explicit CellEvents(FlexGrid& grid) {
    QObject::connect(&grid, &FlexGrid::leaveCell, [this, &grid](int r, int c) {
      log << QStringLiteral("leave %1,%2 at %3,%4").arg(r).arg(c).arg(grid.row()).arg(grid.col());
    });
    QObject::connect(&grid, &FlexGrid::enterCell, [this, &grid](int r, int c) {
      log << QStringLiteral("enter %1,%2 at %3,%4").arg(r).arg(c).arg(grid.row()).arg(grid.col());
    });
  }
  QStringList take() { return std::exchange(log, {}); }
  QStringList log;
};

TEST(FlexGrid, TextTableIsCutBackAndExtendedKeepingItsCells) {
  FlexGrid grid;
  grid.setCols(3);
  grid.setRows(2);
  grid.setText(1, 2, "c");
  grid.addItem("a\tb\tc\td");  // the text beyond the last column is dropped
  EXPECT_EQ(3, grid.rows());
  EXPECT_EQ(QStringList({"a", "b", "c"}), QStringList({grid.text(2, 0), grid.text(2, 1), grid.text(2, 2)}));

  grid.setText(5, 0, "out");  // outside: dropped
  grid.setText(0, 3, "out");
  EXPECT_EQ(QString(), grid.text(5, 0));
  EXPECT_EQ(QString(), grid.text(-1, 0));

  grid.setCols(2);  // the flat array keeps each cell in its row and column
  EXPECT_EQ("a", grid.text(2, 0));
  EXPECT_EQ("b", grid.text(2, 1));
  grid.setCols(4);
  EXPECT_EQ("b", grid.text(2, 1));
  EXPECT_EQ(QString(), grid.text(2, 2));
  EXPECT_EQ(QString(), grid.text(1, 2));

  grid.setRows(2);
  EXPECT_EQ(QString(), grid.text(2, 0));
  grid.setRows(3);
  EXPECT_EQ(QString(), grid.text(2, 0));  // extended with empty rows
  grid.setRows(0);
  EXPECT_EQ(1, grid.rows());  // never below the header row
}

TEST(FlexGrid, CurrentCellIsADataCellAndEveryChangeIsToldWhileTheOldOneIsCurrent) {
  FlexGrid grid;
  CellEvents events(grid);
  grid.setFixedCols(1);
  grid.setCols(3);
  EXPECT_FALSE(grid.hasCurrentCell());
  EXPECT_EQ(0, grid.row());
  grid.addItem("1\ta\tb");  // the first data cell becomes current
  EXPECT_EQ(QStringList({"enter 1,1 at 1,1"}), events.take());
  grid.addItem("2\tc\td");
  grid.addItem("3\te\tf");
  EXPECT_EQ(QStringList(), events.take());

  for (auto [r, c] : {std::pair{0, 1}, {2, 0}, {5, 1}, {1, 1}}) grid.setCurrentCell(r, c);  // headers, outside, itself
  EXPECT_EQ(QStringList(), events.take());
  EXPECT_EQ(1, grid.row());

  grid.setCurrentCell(3, 2);
  EXPECT_EQ(QStringList({"leave 1,1 at 1,1", "enter 3,2 at 3,2"}), events.take());

  // The current cell cut away: it is left while it exists, the nearest one entered.
  grid.setRows(3);
  EXPECT_EQ(QStringList({"leave 3,2 at 3,2", "enter 2,2 at 2,2"}), events.take());
  grid.setCols(2);
  EXPECT_EQ(QStringList({"leave 2,2 at 2,2", "enter 2,1 at 2,1"}), events.take());
  grid.setRows(1);
  EXPECT_EQ(QStringList({"leave 2,1 at 2,1"}), events.take());
  EXPECT_FALSE(grid.hasCurrentCell());
  EXPECT_EQ(0, grid.row());
  EXPECT_EQ(0, grid.col());
  EXPECT_EQ(QRect(), grid.cellRect());
}

TEST(FlexGrid, KeysMoveTheCurrentCellAndTypedCharactersAreOnlyReported) {
  Table t(6, 4, 1);
  t.show();
  FlexGrid& grid = *t.grid;
  QSignalSpy typed(&grid, &FlexGrid::characterTyped);

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row, col;
  } moves[] = {
      {Qt::Key_Up, {}, 1, 1},  // the header row is never entered
      {Qt::Key_Left, {}, 1, 1},  // nor the fixed column
      {Qt::Key_Down, {}, 2, 1},         {Qt::Key_Right, {}, 2, 2},
      {Qt::Key_End, {}, 2, 3},          {Qt::Key_Home, {}, 2, 1},
      {Qt::Key_End, Qt::ControlModifier, 5, 1}, {Qt::Key_Down, {}, 5, 1},
      {Qt::Key_PageUp, {}, 1, 1},       {Qt::Key_PageDown, {}, 5, 1},
  };
  for (const auto& m : moves) {
    QTest::keyClick(&grid, m.key, m.modifiers);
    EXPECT_EQ(std::pair(m.row, m.col), std::pair(grid.row(), grid.col())) << m.key;
  }
  EXPECT_EQ(0, typed.count());

  const struct {
    Qt::Key key;
    char text;
    int code;
  } characters[] = {{Qt::Key_5, '5', 53},         {Qt::Key_Return, '\r', 13}, {Qt::Key_Backspace, '\b', 8},
                    {Qt::Key_Escape, '\x1b', 27}, {Qt::Key_Space, ' ', 32},  {Qt::Key_A, 'a', 97}};
  grid.setCurrentCell(3, 2);
  for (const auto& ch : characters) {
    QTest::keyClick(&grid, ch.key);
    ASSERT_EQ(1, typed.count()) << ch.text;
    EXPECT_EQ(ch.code, typed.takeFirst().at(0).toInt());
  }
  QTest::keyClick(&grid, Qt::Key_Delete);  // whatever its text
  ASSERT_EQ(1, typed.count());
  EXPECT_EQ(127, typed.takeFirst().at(0).toInt());
  // F2 and Ctrl+V are told as such; Ctrl+C copies the cell.
  QSignalSpy edit(&grid, &FlexGrid::editKeyPressed);
  QSignalSpy paste(&grid, &FlexGrid::pasteKeyPressed);
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(1, edit.count());
  EXPECT_EQ(1, paste.count());
  EXPECT_EQ(0, typed.count());
  EXPECT_EQ("3,2", QGuiApplication::clipboard()->text());
  // "a" searched nothing and nothing edited the cell.
  EXPECT_EQ(std::pair(3, 2), std::pair(grid.row(), grid.col()));
  EXPECT_EQ("3,2", grid.text(3, 2));
  EXPECT_EQ(nullptr, grid.indexWidget(grid.model()->index(3, 2)));
}

TEST(FlexGrid, MouseMakesDataCellsCurrentDragsTheSelectionAndGivesTheFocus) {
  Table t(5, 4, 1);
  QPushButton elsewhere(&t.window);
  elsewhere.move(0, 300);
  t.show();
  FlexGrid& grid = *t.grid;
  elsewhere.setFocus();
  QSignalSpy focus(&grid, &FlexGrid::gotFocus);
  QSignalSpy clicked(&grid, &FlexGrid::clicked);

  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, t.centre(2, 3));
  EXPECT_EQ(std::pair(2, 3), std::pair(grid.row(), grid.col()));
  EXPECT_TRUE(grid.hasFocus());
  EXPECT_EQ(1, focus.count());
  EXPECT_EQ(1, clicked.count());

  // The fixed column names its row: a click there chooses the row, the column stays.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, t.centre(3, 0));
  EXPECT_EQ(std::pair(3, 3), std::pair(grid.row(), grid.col()));
  QHeaderView* header = grid.horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 4, 4));
  EXPECT_EQ(std::pair(3, 3), std::pair(grid.row(), grid.col()));
  EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());  // the header selects no column

  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, t.centre(1, 1));
  QMouseEvent drag(QEvent::MouseMove, t.centre(4, 2), grid.viewport()->mapToGlobal(t.centre(4, 2)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &drag);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, t.centre(4, 2));
  EXPECT_EQ(std::pair(1, 1), std::pair(grid.row(), grid.col()));
  EXPECT_EQ(std::pair(4, 2), std::pair(grid.rowSel(), grid.colSel()));
  EXPECT_EQ(8, grid.selectionModel()->selectedIndexes().size());
  grid.setCurrentCell(1, 1);  // the current cell again: the selection shrinks to it
  EXPECT_EQ(std::pair(1, 1), std::pair(grid.rowSel(), grid.colSel()));
}

TEST(FlexGrid, PaintsHeadersAsButtonsCellsInTheirColourAndColumnsInTwips) {
  Table t(4, 3, 1);
  FlexGrid& grid = *t.grid;
  grid.setColWidthTwips(1, 1100);
  grid.setColWidthTwips(2, 600);
  grid.setRowHeightTwips(0, 600);
  t.show();
  EXPECT_EQ(73, grid.columnWidth(1));
  EXPECT_EQ(40, grid.columnWidth(2));
  EXPECT_EQ(40, grid.horizontalHeader()->height());
  grid.setCols(4);  // widths survive a change of the column count
  EXPECT_EQ(73, grid.columnWidth(1));

  // Row 0 is the header: its texts are the headings, above the data rows.
  EXPECT_TRUE(grid.horizontalHeader()->isVisible());
  grid.setText(0, 2, "Carico");
  EXPECT_EQ("Carico", grid.model()->headerData(2, Qt::Horizontal).toString());
  EXPECT_EQ(grid.visualRect(grid.model()->index(1, 1)).top(), 0);

  const QColor grey(192, 192, 192);
  grid.setCurrentCell(2, 1);
  grid.setCellBackground(2, 1, grey);
  EXPECT_EQ(grey, grid.cellBackground(2, 1));
  EXPECT_EQ(grid.backColor(), grid.cellBackground(2, 2));
  EXPECT_EQ(grid.visualRect(grid.model()->index(2, 1)), grid.cellRect());

  const QImage image = grid.viewport()->grab().toImage();
  auto pixel = [&](int r, int c) {  // right of the cell's text, clear of its frame
    const QRect cell = grid.visualRect(grid.model()->index(r, c));
    return image.pixelColor(cell.right() - 6, cell.center().y());
  };
  EXPECT_EQ(grey, pixel(2, 1));
  EXPECT_EQ(grid.backColor(), pixel(2, 2));
  EXPECT_EQ(grid.palette().color(QPalette::Button), pixel(3, 0));
}

// The header row stays in view, whatever row the current cell scrolls to.
TEST(FlexGrid, TheHeaderStaysWhenTheRowsScroll) {
  Table t(60, 3, 0);
  FlexGrid& grid = *t.grid;
  t.show();
  QHeaderView* header = grid.horizontalHeader();
  const QRect headerPlace = header->geometry();
  grid.setCurrentCell(59, 1);
  EXPECT_GT(grid.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(grid.viewport()->rect().contains(grid.cellRect()));
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(headerPlace, header->geometry());
  EXPECT_EQ("0,1", grid.model()->headerData(1, Qt::Horizontal).toString());
  EXPECT_LT(grid.visualRect(grid.model()->index(1, 1)).bottom(), 0);  // row 1 scrolled away, not the header
}

// A load grid's shape: the storey (locked) and the load, between and after
// them columns 0 wide holding the row's key and workings.
TEST(FlexGrid, KeysClicksAndCodeNeverReachAHiddenColumnNorEditALockedOne) {
  Table t(6, 6, 0);
  FlexGrid& grid = *t.grid;
  for (int c : {2, 4, 5}) grid.setColWidthTwips(c, 0);
  grid.setColLocked(0, true);
  ui::EditorCellaGriglia editor(grid, "Text(1)");
  t.show();

  const testsupport::GiroConITasti giro = testsupport::giraConITasti(grid, &editor);
  EXPECT_EQ((std::set<int>{0, 1, 3}), giro.colonne());
  EXPECT_EQ((std::set<int>{1, 3}), giro.colonneScritte);
  EXPECT_EQ(5 * 3, int(giro.celle.size()));  // every row of the three columns that show

  // Code and the mouse: a hidden column is never current.
  grid.setCurrentCell(2, 3);
  grid.setCurrentCell(3, 2);
  grid.setSelectionEnd(3, 4);
  EXPECT_EQ(std::pair(2, 3), std::pair(grid.row(), grid.col()));
  EXPECT_EQ(std::pair(2, 3), std::pair(grid.rowSel(), grid.colSel()));
  const QRect riga = grid.visualRect(grid.model()->index(4, 0)).united(grid.visualRect(grid.model()->index(4, 3)));
  for (int x = riga.left(); x <= riga.right() + 8; ++x) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(x, riga.center().y()));
    EXPECT_TRUE(grid.col() == 0 || grid.col() == 1 || grid.col() == 3) << x;
  }

  // The current column hidden: the current cell goes to the nearest one that shows.
  grid.setCurrentCell(2, 3);
  grid.setColWidthTwips(3, 0);
  EXPECT_EQ(std::pair(2, 1), std::pair(grid.row(), grid.col()));
  grid.setColWidthTwips(3, 600);
  grid.setCurrentCell(2, 3);
  EXPECT_EQ(std::pair(2, 3), std::pair(grid.row(), grid.col()));
  // A table made again: its first row's first column that shows.
  grid.setRows(1);
  grid.setColWidthTwips(0, 0);
  grid.setRows(3);
  EXPECT_EQ(std::pair(1, 1), std::pair(grid.row(), grid.col()));
}

// Cells of several columns pasted into the editor go into the cell edited
// alone, never across into the columns beside it.
TEST(FlexGrid, APasteOfSeveralCellsStaysInTheCellEdited) {
  Table t(4, 4, 0);
  FlexGrid& grid = *t.grid;
  grid.setColWidthTwips(3, 0);
  ui::EditorCellaGriglia editor(grid, "Text(1)");
  t.show();
  QGuiApplication::clipboard()->setText("7\t8\n9\t10");
  grid.setFocus();
  grid.setCurrentCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_Return);
  editor.box()->selectAll();
  editor.box()->paste();
  QTest::keyClick(editor.box(), Qt::Key_Return);
  EXPECT_TRUE(grid.text(1, 2).startsWith("7"));
  for (int r = 1; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const QString atteso = std::pair(r, c) == std::pair(1, 2) ? grid.text(1, 2) : QStringLiteral("%1,%2").arg(r).arg(c);
      EXPECT_EQ(atteso, grid.text(r, c)) << r << "," << c;
    }
  }
}

TEST(FlexGrid, AutoSizeWidensAColumnToItsWidestText) {
  Table t(3, 3, 0);
  FlexGrid& grid = *t.grid;
  grid.setColWidthTwips(0, 600);
  grid.setText(2, 0, "Telaio X 3 instabile: al piano 2 nessun telaio regge le forze orizzontali");
  grid.autoSize(0);
  const int largo = grid.columnWidth(0);
  EXPECT_GE(largo, grid.fontMetrics().horizontalAdvance(grid.text(2, 0)));
  grid.setText(2, 0, "corto");
  grid.autoSize(0);
  EXPECT_EQ(largo, grid.columnWidth(0));  // never narrower
}

// A column fitted to its texts, or widened to them, shows each whole: the
// delegate lays a text out with fractional advances ("13,00" is 34.3 pixels
// at the default font), never elided for a pixel short.
TEST(FlexGrid, AColumnFittedToItsTextsShowsEachWhole) {
  Table t(2, 2, 0);
  FlexGrid& grid = *t.grid;
  t.show();
  const int margini = 1 + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  for (const char* testo : {"13,00", "37,00", "1,00", "0,3", "-2.150,75", "Telaio X 12"}) {
    const QString t1 = QString::fromUtf8(testo);
    for (const bool adatta : {true, false}) {
      SCOPED_TRACE(testo + std::string(adatta ? " fitted" : " widened"));
      grid.setColWidthTwips(0, 15);
      grid.setText(1, 0, t1);
      adatta ? grid.adattaAiTesti(0) : grid.autoSize(0);
      const int area = grid.columnWidth(0) - margini;
      EXPECT_EQ(t1, grid.fontMetrics().elidedText(t1, Qt::ElideRight, area));
    }
  }
}

// A column is never narrower than its heading needs, whenever the width or
// the heading comes: on one line, or on as many lines as a tall header
// holds; a short heading leaves the width as given.
TEST(FlexGrid, AColumnShowsItsHeadingWhole) {
  Table t(3, 4, 0);
  FlexGrid& grid = *t.grid;
  const QFontMetrics fm = grid.horizontalHeader()->fontMetrics();
  const QString lungo = QStringLiteral("Stato Asta Presente");
  grid.setColWidthTwips(1, 300);
  grid.setText(0, 1, lungo);  // the heading after the width
  grid.setText(0, 2, lungo);
  grid.setColWidthTwips(2, 300);  // the width after the heading
  grid.setText(0, 3, QStringLiteral("N"));
  grid.setColWidthTwips(3, 600);
  t.show();
  for (int c : {1, 2}) EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(lungo)) << c;
  EXPECT_EQ(40, grid.columnWidth(3));

  // Two lines high, the heading wraps at its blanks: narrower, and each word whole.
  grid.setRowHeightTwips(0, 2 * fm.lineSpacing() * 15 + 150);
  EXPECT_LT(grid.columnWidth(1), fm.horizontalAdvance(lungo));
  EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Presente")));
}

// The width a heading needs as it was first found, a pixel at a time from its
// widest word: the widths found by halving the span must be these.
int larghezzaPixelPerPixel(const QHeaderView& header, const QString& intestazione, int larghezza) {
  const int margine = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  const QFontMetrics metrica = header.fontMetrics();
  const int suUnaRiga = metrica.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, header.height()), Qt::AlignLeft,
                                             intestazione).width() + 2 * margine;
  if (!(header.defaultAlignment() & Qt::TextWordWrap)) return std::max(larghezza, suUnaRiga);
  int parolaPiuLarga = 0;
  for (const QString& parola : intestazione.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    parolaPiuLarga = std::max(parolaPiuLarga, metrica.horizontalAdvance(parola));
  }
  int w = std::max(larghezza, std::min(parolaPiuLarga + 2 * margine, suUnaRiga));
  for (; w < suUnaRiga; ++w) {
    const QRect area(0, 0, w - 2 * margine, header.height());
    if (area.contains(metrica.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, intestazione))) break;
  }
  return w;
}

// Headings of the program's grids and awkward ones, in several fonts, on one
// line and wrapped in headers of one to four lines, from any width given.
TEST(FlexGrid, AHeadingsWidthIsTheLeastThatShowsItWhole) {
  const QStringList intestazioni = {
      QString(), QStringLiteral("N"), QStringLiteral("Altezza"), QStringLiteral("Stato Asta Presente"),
      QStringLiteral("Wi Piano (kN)"), QStringLiteral("Carico Vert. (kN/m)"), QStringLiteral("Peso Spec. kN/m\u00b3"),
      QStringLiteral("  Alt.   Interpiano  m "), QStringLiteral("Base\ncm"), QStringLiteral("Sezione\tTipo"),
      QStringLiteral("Precipitevolissimevolmente sezione"), QStringLiteral("a b c d e f g h i j k l m n o p"),
      QStringLiteral("WWW iii WWW iii"), QStringLiteral("Forza Fx Schema Carico Condizione 1 (kN)")};
  QFont grande;
  grande.setPointSize(16);
  QFont grassetto;
  grassetto.setBold(true);
  QFont fisso(QStringLiteral("DejaVu Sans Mono"), 7);
  QHeaderView header(Qt::Horizontal);
  for (const QFont& font : {QFont(), grande, grassetto, fisso}) {
    header.setFont(font);
    const int riga = QFontMetrics(font).lineSpacing();
    for (const int altezza : {riga, 2 * riga, 2 * riga + 5, 3 * riga, 4 * riga + 1}) {
      header.setFixedHeight(altezza);
      for (const bool aCapo : {false, true}) {
        const Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter;
        header.setDefaultAlignment(aCapo ? allineamento | Qt::Alignment(Qt::TextWordWrap) : allineamento);
        for (const QString& intestazione : intestazioni) {
          for (const int larghezza : {1, 25, 60, 90, 400}) {
            ASSERT_EQ(larghezzaPixelPerPixel(header, intestazione, larghezza),
                      ui::larghezzaConIntestazione(header, intestazione, larghezza))
                << intestazione.toStdString() << " in " << font.key().toStdString() << ", " << altezza
                << " px high" << (aCapo ? ", wrapped" : "") << ", from " << larghezza;
          }
        }
      }
    }
  }
}

// A cell's text cut by its column, or by the grid's edge, shows whole in its tooltip.
TEST(FlexGrid, ACutCellShowsItsWholeTextInItsTooltip) {
  Table t(3, 2, 0);
  FlexGrid& grid = *t.grid;
  const QString lungo = QStringLiteral("Il pilastro 2 è a 0,25 m dalla linea del telaio 1 in direzione X");
  grid.setText(1, 0, lungo);
  grid.setText(2, 0, QStringLiteral("corto"));
  grid.setText(1, 1, lungo);
  grid.autoSize(1);  // as wide as its text, beyond the grid's edge
  t.show();
  const auto suggerimento = [&](int r, int c) {
    // The tooltip of the cell before gone first.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QRect cella = grid.visualRect(grid.model()->index(r, c)) & grid.viewport()->rect();
    QHelpEvent domanda(QEvent::ToolTip, cella.center(), grid.viewport()->mapToGlobal(cella.center()));
    QApplication::sendEvent(grid.viewport(), &domanda);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(lungo, suggerimento(1, 0));
  EXPECT_EQ(lungo, suggerimento(1, 1));
  EXPECT_EQ(QString(), suggerimento(2, 0));  // whole in its cell
}

TEST(FlexGrid, LargestTableFillsCellByCell) {
  FlexGrid grid;
  grid.setCols(8);
  grid.setRows(32767);
  for (int r = 1; r < grid.rows(); ++r) {
    for (int c = 0; c < 8; ++c) grid.setText(r, c, QString::number(r * 8 + c));
  }
  EXPECT_EQ(QString::number(32766 * 8 + 7), grid.text(32766, 7));
  EXPECT_EQ(std::pair(1, 0), std::pair(grid.row(), grid.col()));
}

}  // namespace
