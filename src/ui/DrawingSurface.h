#pragma once

#include <QWidget>

#include "ui/Drawing.h"

namespace ui {

// Width to height of the structure window's drawing area (11775 x 7125 twips).
inline constexpr double kDrawingAspect = 1.652;

// The largest rectangle of the given width-to-height ratio centred in `area`.
QRect largestCentredRect(QSize area, double aspect);

// Shows a Drawing in the largest centred rectangle of aspect kDrawingAspect;
// the world window is never refitted to the widget.
class DrawingSurface : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingSurface(QWidget* parent = nullptr);

  Drawing& drawing() { return drawing_; }
  const Drawing& drawing() const { return drawing_; }
  // Where the drawing lies in the widget.
  QRect drawingRect() const { return largestCentredRect(size(), kDrawingAspect); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Drawing drawing_;
};

}  // namespace ui
