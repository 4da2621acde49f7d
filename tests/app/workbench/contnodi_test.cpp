// The numbering window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "FinestreBanco.h"
#include "support/qt/Controlli.h"

namespace {

using workbenchtest::FinestreBanco;

class ContNodiTest : public FinestreBanco {
 protected:
  // The texts of list n, in row order.
  QStringList voci(int n) {
    QStringList testi;
    for (int i = 0; i < contNodi().list(n).count(); ++i) testi << contNodi().list(n).item(i)->text();
    return testi;
  }
};

TEST_F(ContNodiTest, CommandOneNumbersTheFrameOfItsBoxes) {
  workbench::ContNodi& c = contNodi();
  // Before any command the window keeps its default title, and the two boxes start at 3 and 5.
  EXPECT_EQ("Form1", c.windowTitle());
  EXPECT_EQ("3", testsupport::control<QLineEdit>(c, "Text1")->text());
  EXPECT_EQ("5", c.text2().text());
  EXPECT_FALSE(c.isVisible());

  for (int volta = 0; volta < 2; ++volta) {  // a second run replaces the lists
    click(c, "Command1");
    EXPECT_EQ("Nodi n. 20          Aste n. 27", c.windowTitle());
    EXPECT_EQ(15, c.list(1).count());
    EXPECT_EQ(" 6", c.list(2).item(0)->text());
    EXPECT_EQ(12, c.list(3).count());
    EXPECT_EQ("7", c.list(4).item(0)->text());
    EXPECT_EQ(27, c.list(5).count());
    EXPECT_EQ("6", c.list(6).item(9)->text());
    // Some entries carry a leading space and others do not; these exact texts are pinned, so any
    // change to their formatting fails here.
    EXPECT_EQ(" 11", c.list(7).item(9)->text());
    EXPECT_EQ("19", c.list(6).item(26)->text());
    EXPECT_EQ("20", c.list(7).item(26)->text());
  }

  // Text after the number in the first box is ignored: "2 piani" with 2 in the second box gives 6
  // nodes and 6 members.
  testsupport::control<QLineEdit>(c, "Text1")->setText("2 piani");
  c.text2().setText("2");
  c.calcolaNodiAste();
  EXPECT_EQ("Nodi n. 6          Aste n. 6", c.windowTitle());
  EXPECT_EQ((QStringList{"1", "2", "3", "3", "4", "5"}), voci(6));
  EXPECT_EQ((QStringList{" 3", " 4", "4", " 5", " 6", "6"}), voci(7));

  // An empty first box gives 2 nodes and no members, and it clears every list.
  testsupport::control<QLineEdit>(c, "Text1")->setText("");
  c.calcolaNodiAste();
  EXPECT_EQ("Nodi n. 2          Aste n. 0", c.windowTitle());
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(0, c.list(n).count()) << n;
}

TEST_F(ContNodiTest, AClickOnAMemberSelectsItsEnds) {
  workbench::ContNodi& c = contNodi();
  c.calcolaNodiAste();
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  QListWidget& membri = c.list(5);
  // Scrolling first puts the item's rectangle inside the viewport, where the click can reach it.
  membri.scrollToItem(membri.item(6));
  QTest::mouseClick(membri.viewport(), Qt::LeftButton, {}, membri.visualItemRect(membri.item(6)).center());
  // Clicking member row 6 selects the same row in lists 6 and 7, which hold that member's two
  // ends.
  EXPECT_EQ(6, c.list(6).currentRow());
  EXPECT_EQ(6, c.list(7).currentRow());
}

}  // namespace
