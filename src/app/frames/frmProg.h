#pragma once

#include <QWidget>

#include "app/ui/PacedProgress.h"
#include "app/ui/Windows.h"

class QProgressBar;

namespace context {
class AppContext;
}

namespace frames {

// The progress window "Attendere...... elaborazione in corso" that the frames
// window shows, modeless, while it writes the engine input or draws a frame;
// it advances the bar from inside its own work and unloads the window at the end.
class frmProg : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit frmProg(context::AppContext& context);

  // BarraAvanzamento: upper bound (the lower one is 0) and value, kept within
  // 0..maximum. No event loop runs meanwhile: a new bound is painted at once,
  // the values at most every few tens of milliseconds.
  void setMaximum(int maximum);
  void setValue(int value);
  int maximum() const;
  int value() const;

 protected:
  void load() override;

 private:
  QProgressBar* progressBar1_;
  ui::PacedProgress barra_;
};

}  // namespace frames
