/*
 * Checks that the progress window opens centred on its screen, and that setValue clamps into the
 * range 0 to the maximum. Unloading discards the window, so the next get builds a new one at zero.
 */
#include <QProgressBar>
#include <QScreen>

#include "TelaiFixture.h"
#include "app/frames/frmProg.h"
#include "support/qt/Controlli.h"

namespace {

using frames::frmProg;

class FinestraAvanzamento : public framestest::TelaiTest {};

TEST_F(FinestraAvanzamento, ProgressWindowKeepsItsValueWithinTheBound) {
  frmProg& prog = context.windows().get<frmProg>();
  EXPECT_EQ("Attendere...... elaborazione in corso", prog.windowTitle());
  const QRect screen = prog.screen()->geometry();
  EXPECT_EQ(QPoint((screen.width() - prog.width()) / 2, (screen.height() - prog.height()) / 2), prog.pos());
  prog.show();
  prog.setMaximum(2 * 4 + 6);
  auto* bar = testsupport::control<QProgressBar>(prog, "ProgressBar1");
  EXPECT_EQ(0, bar->minimum());
  EXPECT_EQ(14, bar->maximum());
  // -3 is kept as 0 and 20 as the maximum 14: out-of-range values are clamped, not refused.
  const std::pair<int, int> values[] = {{1, 1}, {-3, 0}, {14, 14}, {20, 14}, {7, 7}};
  for (const auto& [given, kept] : values) {
    prog.setValue(given);
    EXPECT_EQ(kept, prog.value()) << given;
  }
  context.windows().unload<frmProg>();
  EXPECT_EQ(0, context.windows().get<frmProg>().value());  // a fresh window
}

}  // namespace
