#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "support/qt/QtPrinters.h"

namespace {

using ui::EditorCellaGriglia;
using ui::FlexGrid;

// A floors-like table (header row, fixed first column) with its editor box
// Text(0), shown in an active window beside a button.
class Editing : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(480, 320);
    grid = new FlexGrid(&window);
    grid->setGeometry(0, 0, 480, 280);
    grid->setFixedCols(1);
    grid->setCols(4);
    grid->setRows(4);
    for (int r = 1; r < 4; ++r) {
      for (int c = 1; c < 4; ++c) grid->setText(r, c, "3,00");
    }
    editor = new EditorCellaGriglia(*grid, "Text(0)");
    button = new QPushButton("Applica", &window);
    button->move(0, 290);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    grid->setCurrentCell(1, 1);
  }

  QLineEdit* box() const { return editor->box(); }
  QPoint centre(int r, int c) const { return grid->visualRect(grid->model()->index(r, c)).center(); }
  std::pair<int, int> current() const { return {grid->row(), grid->col()}; }
  // Types a character into the grid: the box opens over the current cell.
  void typeIntoGrid(Qt::Key key) { QTest::keyClick(grid, key); }

  QWidget window;
  FlexGrid* grid = nullptr;
  EditorCellaGriglia* editor = nullptr;
  QPushButton* button = nullptr;
};

// What is typed replaces the cell's value; only a cell opened for editing
// (F2, Enter, a double click) shows its own text to be added to; Backspace
// and Delete clear it.
TEST_F(Editing, TypingOpensTheBoxOverTheCellWithANewTextOrTheCellsOwn) {
  EXPECT_EQ("Text(0)", box()->objectName());
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ(QColor(255, 255, 192), box()->palette().color(QPalette::Base));

  const struct {
    const char* how;
    std::function<void()> key;
    const char* text;
    int caret;
  } cases[] = {{"5", [&] { typeIntoGrid(Qt::Key_5); }, "5", 1},
               {"space", [&] { typeIntoGrid(Qt::Key_Space); }, " ", 1},
               {"Backspace", [&] { typeIntoGrid(Qt::Key_Backspace); }, "", 0},
               {"Delete", [&] { typeIntoGrid(Qt::Key_Delete); }, "", 0},
               {"F2", [&] { typeIntoGrid(Qt::Key_F2); }, "3,00", 4},
               {"Enter", [&] { typeIntoGrid(Qt::Key_Return); }, "3,00", 4},
               {"double click", [&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(1, 1)); },
                "3,00", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    grid->setFocus();  // commits and closes the previous edit
    grid->setCurrentCell(1, 1);
    grid->setText(1, 1, "3,00");
    c.key();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_EQ(c.text, box()->text());
    EXPECT_EQ(c.caret, box()->cursorPosition());
    EXPECT_EQ(grid->cellRect(), box()->geometry());
    EXPECT_EQ(grid->font(), box()->font());
    QTest::keyClick(box(), Qt::Key_7);
    EXPECT_EQ(QString::fromUtf8(c.text) + "7", box()->text());  // added where the caret stands
  }
}

// Esc and the keys that carry no value open nothing; Ctrl+C copies the
// cell, Ctrl+V replaces it with the clipboard's first cell, as if typed and
// ended: a text the check refuses stays open in the box.
TEST_F(Editing, EscCopyAndPasteOnTheGridActAsTheirNamesSay) {
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                       {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Tab, Qt::ControlModifier}}) {
    SCOPED_TRACE(key);
    grid->setFocus();
    QTest::keyClick(grid, key, modifiers);
    EXPECT_FALSE(editor->isOpen());
  }
  grid->setFocus();
  grid->setText(2, 1, "2,75");
  grid->setCurrentCell(2, 1);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("2,75", QGuiApplication::clipboard()->text());
  EXPECT_FALSE(editor->isOpen());

  editor->setControllo([](int, int, const QString& text) -> std::optional<QString> {
    if (text == "x") return std::nullopt;
    return text;
  });
  grid->setCurrentCell(1, 2);
  QGuiApplication::clipboard()->setText("2,75\t9\n8\t7");  // cells of a sheet: the first one
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ("2,75", grid->text(1, 2));
  QGuiApplication::clipboard()->setText("x\n");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(editor->isOpen());
  EXPECT_EQ("x", box()->text());
  EXPECT_EQ("2,75", grid->text(1, 2));
  QTest::keyClick(box(), Qt::Key_Escape);
  EXPECT_EQ("2,75", grid->text(1, 2));
}

TEST_F(Editing, LeavingTheCellOrFocusingTheGridCommitsIntoTheCellTheEditWasOpenedOn) {
  typeIntoGrid(Qt::Key_5);
  QTest::keyClicks(box(), ",5");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(3, 2));  // a click on another cell
  EXPECT_EQ("5,5", grid->text(1, 1));
  EXPECT_EQ("3,00", grid->text(3, 2));
  EXPECT_EQ(std::pair(3, 2), current());
  EXPECT_FALSE(box()->isVisible());

  typeIntoGrid(Qt::Key_7);
  button->setFocus();  // another control takes the focus: the edit stays open
  EXPECT_TRUE(editor->isOpen());
  EXPECT_EQ("3,00", grid->text(3, 2));
  grid->setFocus();
  EXPECT_EQ("7", grid->text(3, 2));
  EXPECT_FALSE(editor->isOpen());

  typeIntoGrid(Qt::Key_8);
  grid->setCurrentCell(2, 2);  // the program moves the current cell
  EXPECT_EQ("8", grid->text(3, 2));
  EXPECT_EQ("3,00", grid->text(2, 2));

  editor->confermaEditCella();  // nothing open: nothing happens
  EXPECT_EQ("3,00", grid->text(2, 2));
}

TEST_F(Editing, ASpreadSelectionCollapsesAndNoDataCellOpensNothing) {
  grid->setSelectionEnd(3, 3);
  typeIntoGrid(Qt::Key_X);
  EXPECT_EQ(std::pair(1, 1), std::pair(grid->rowSel(), grid->colSel()));
  EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
  grid->setFocus();

  grid->setRows(1);
  editor->apriEditGriglia('5');
  EXPECT_FALSE(editor->isOpen());
}

TEST_F(Editing, BoxChangesAreTold) {
  QSignalSpy changed(editor, &EditorCellaGriglia::textChanged);
  typeIntoGrid(Qt::Key_4);
  QTest::keyClick(box(), Qt::Key_2);
  ASSERT_EQ(2, changed.count());
  EXPECT_EQ("42", changed.last().at(0).toString());
}

// In the box: Esc drops the edit, Enter ends it, Up and Down end it and move
// the row, in the same column.
TEST_F(Editing, EscEnterUpAndDownEndTheEdit) {
  const struct {
    Qt::Key key;
    int startRow;
    const char* stored;  // into the starting cell, with the navigation keys
    int endRow;
  } cases[] = {{Qt::Key_Escape, 2, "3,00", 2},
               {Qt::Key_Return, 2, "9", 2},
               {Qt::Key_Up, 1, "9", 1},  // on the first data row it only commits
               {Qt::Key_Up, 3, "9", 2},
               {Qt::Key_Down, 2, "9", 3},
               {Qt::Key_Down, 3, "9", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from row " << c.startRow);
    grid->setFocus();
    for (int r = 1; r < 4; ++r) grid->setText(r, 2, "3,00");
    grid->setCurrentCell(c.startRow, 2);
    typeIntoGrid(Qt::Key_9);
    QTest::keyClick(box(), c.key);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(c.stored, grid->text(c.startRow, 2));
    EXPECT_EQ(std::pair(c.endRow, 2), current());
  }
}

TEST(EditorCellaGriglia, GridWithoutABoxIgnoresTyping) {
  QWidget window;
  auto* grid = new FlexGrid(&window);
  grid->setCols(2);
  grid->setRows(3);
  grid->setText(1, 0, "1");
  window.show();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_5);
  EXPECT_EQ("1", grid->text(1, 0));
  EXPECT_EQ(nullptr, grid->findChild<QLineEdit*>());
}

}  // namespace
