/*
 * Keeps the latest maximum and value, clamped to 0..maximum, and paints them on the bar only once
 * the interval has passed since the last paint.
 */
#include "app/ui/PacedProgress.h"

#include <QProgressBar>
#include <algorithm>

namespace ui {

PacedProgress::PacedProgress(QProgressBar& bar, std::chrono::milliseconds interval)
    : bar_(bar),
      interval_(interval),
      maximum_(std::max(bar.maximum(), 0)),
      value_(std::clamp(bar.value(), 0, maximum_)) {}

void PacedProgress::setMaximum(int maximum) {
  maximum_ = std::max(maximum, 0);
  value_ = std::clamp(value_, 0, maximum_);
  paced();
}

void PacedProgress::setValue(int value) {
  value_ = std::clamp(value, 0, maximum_);
  paced();
}

void PacedProgress::paced() {
  // The timer is invalid until the first show(), so the first change always paints.
  if (!shown_.isValid() || shown_.elapsed() >= interval_.count()) show();
}

void PacedProgress::show() {
  bar_.setRange(0, maximum_);
  bar_.setValue(value_);
  bar_.repaint();
  shown_.start();
}

}  // namespace ui
