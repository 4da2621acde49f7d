/*
 * A fixed-size progress window with one text-less bar laid out in twips. Callers set the maximum,
 * then step the value, and each change is painted at once rather than waiting for the event loop.
 */
#include "model/frmProg.h"

#include <QProgressBar>
#include <algorithm>

#include "ui/WindowUtils.h"

namespace model {

frmProg::frmProg(AppContext&) {
  setWindowTitle(QStringLiteral("Attendere...... elaborazione in corso"));
  resize(ui::twipsToPx(5850), ui::twipsToPx(495));
  progressBar1_ = new QProgressBar(this);
  progressBar1_->setObjectName("ProgressBar1");
  progressBar1_->setGeometry(ui::twipsRect(0, 120, 5775, 255));
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(0);
  progressBar1_->setTextVisible(false);
}

void frmProg::load() { ui::centreOnScreen(*this); }

void frmProg::setMaximum(int maximum) {
  // A negative maximum becomes 0, an empty range.
  progressBar1_->setRange(0, std::max(maximum, 0));
  progressBar1_->repaint();
}

void frmProg::setValue(int value) {
  // Values are clamped to 0..maximum: with maximum 10, 15 shows as 10 and -3 as 0.
  progressBar1_->setValue(std::clamp(value, 0, progressBar1_->maximum()));
  progressBar1_->repaint();
}

int frmProg::maximum() const { return progressBar1_->maximum(); }

int frmProg::value() const { return progressBar1_->value(); }

}  // namespace model
