/*
 * Builds the modeless progress window: one bar, range 0..100, placed in twips as designed, with
 * its bound and value routed through barra_, a ui::PacedProgress wrapping that bar, so callers
 * never touch the bar directly.
 */
#include "app/frames/frmProg.h"

#include <QProgressBar>

#include "app/ui/WindowUtils.h"

namespace frames {

frmProg::frmProg(context::AppContext&) : progressBar1_(new QProgressBar(this)), barra_(*progressBar1_) {
  setWindowTitle(QStringLiteral("Attendere...... elaborazione in corso"));
  resize(ui::twipsToPx(5850), ui::twipsToPx(495));
  progressBar1_->setObjectName("ProgressBar1");
  progressBar1_->setGeometry(ui::twipsRect(0, 120, 5775, 255));
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(0);
  progressBar1_->setTextVisible(false);
  // As wide as its title, the bar across it as designed.
  ui::titoloIntero(*this);
  // Keeps the design's 75-twip gap on the right after titoloIntero may have widened the window.
  progressBar1_->resize(width() - ui::twipsToPx(5850 - 5775), progressBar1_->height());
}

void frmProg::load() { ui::centreOnScreen(*this); }

void frmProg::setMaximum(int maximum) {
  barra_.setMaximum(maximum);
  barra_.show();
}

void frmProg::setValue(int value) { barra_.setValue(value); }

int frmProg::maximum() const { return barra_.maximum(); }

int frmProg::value() const { return barra_.value(); }

}  // namespace frames
