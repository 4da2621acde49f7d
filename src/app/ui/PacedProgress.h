#pragma once

#include <QElapsedTimer>
#include <chrono>

class QProgressBar;

namespace ui {

// The progress of a long run on a bar that is painted from inside the run (no
// event loop turns meanwhile). Every value is kept at once; the bar takes the
// kept state and is painted at most once per interval, since painting the bar
// paints whatever else of its window is pending and, step by step, would cost
// more than the run. show() paints the kept state at once: the run calls it
// when it ends, so that its final state is always shown.
class PacedProgress {
 public:
  static constexpr std::chrono::milliseconds kInterval{40};

  // Starts from the bar's own value and maximum; the lower bound is 0.
  explicit PacedProgress(QProgressBar& bar, std::chrono::milliseconds interval = kInterval);

  // The value is kept within 0..maximum.
  void setMaximum(int maximum);
  void setValue(int value);
  int maximum() const { return maximum_; }
  int value() const { return value_; }

  void show();

 private:
  void paced();

  QProgressBar& bar_;
  std::chrono::milliseconds interval_;
  int maximum_;
  int value_;
  QElapsedTimer shown_;
};

}  // namespace ui
