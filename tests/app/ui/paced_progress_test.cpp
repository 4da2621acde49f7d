/*
 * Tests that a PacedProgress wrapping a QProgressBar keeps every value it is given but passes it
 * to the bar only once per interval or on show(), and holds values between zero and the maximum.
 * The fixture shows a window holding the bar so that a PaintCounter can count the bar's repaints.
 */
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <chrono>

#include "app/ui/PacedProgress.h"
#include "support/qt/Controlli.h"

namespace {

using namespace std::chrono_literals;

class PacedProgressTest : public testing::Test {
 protected:
  PacedProgressTest() {
    window.resize(300, 40);
    bar->setGeometry(0, 0, 300, 20);
    window.show();
    // The paint counts below need the window on screen, since a window not yet exposed is not
    // painted.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  QWidget window;
  QProgressBar* bar = new QProgressBar(&window);
};

TEST_F(PacedProgressTest, EveryValueIsKeptButTheBarIsPaintedOncePerIntervalAndAtTheEnd) {
  bar->setValue(40);
  testsupport::PaintCounter paints(*bar);
  ui::PacedProgress progress(*bar, 1h);
  EXPECT_EQ(40, progress.value());
  EXPECT_EQ(100, progress.maximum());

  // The first change is painted at once, the start of the run.
  progress.setMaximum(3201);
  progress.setValue(0);
  EXPECT_EQ(3201, bar->maximum());
  EXPECT_EQ(40, bar->value());
  const int started = paints.count;
  EXPECT_GE(started, 1);

  // With a one-hour interval none of the 3201 values reaches the bar, so the paint count stays
  // where the start left it.
  for (int done = 1; done <= 3201; ++done) progress.setValue(done);
  EXPECT_EQ(3201, progress.value());
  EXPECT_EQ(40, bar->value());
  EXPECT_EQ(started, paints.count);

  // show() sends the kept value to the bar at once, whatever the interval.
  progress.show();
  EXPECT_EQ(3201, bar->value());
  EXPECT_GT(paints.count, started);

  // With no interval every change is painted.
  ui::PacedProgress eager(*bar, 0ms);
  eager.setValue(7);
  EXPECT_EQ(7, bar->value());
}

TEST_F(PacedProgressTest, TheValueStaysWithinZeroAndTheMaximum) {
  ui::PacedProgress progress(*bar, 0ms);
  progress.setMaximum(14);
  // Each pair is a given value and the value kept: -3 rises to 0, and 20 falls to the maximum 14.
  const std::pair<int, int> values[] = {{1, 1}, {-3, 0}, {14, 14}, {20, 14}, {7, 7}};
  for (const auto& [given, kept] : values) {
    progress.setValue(given);
    EXPECT_EQ(kept, progress.value()) << given;
    EXPECT_EQ(kept, bar->value()) << given;
  }
  progress.setMaximum(5);  // a lower bound takes the value with it
  EXPECT_EQ(5, progress.value());
  // A negative maximum is raised to 0, on the bar as well.
  progress.setMaximum(-2);
  EXPECT_EQ(0, progress.maximum());
  EXPECT_EQ(0, bar->maximum());
}

}  // namespace
