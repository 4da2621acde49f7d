#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

#include "app/ui/Drawing.h"
#include "app/ui/Overlay.h"

namespace ui {

// Width to height of the structure window's drawing area (11775 x 7125 twips).
inline constexpr double kDrawingAspect = 1.652;

// The largest rectangle of the given width-to-height ratio centred in `area`.
QRect largestCentredRect(QSize area, double aspect);

// Shows a Drawing and its Overlay in the largest centred rectangle of its
// aspect (kDrawingAspect unless set), or stretched over the whole widget; the
// world window is never refitted to the widget.
//
// The pointer reaches the drawing as the controls on it would receive it:
// events carry the button and the world point, and go to what lies under the
// pointer (Overlay::hitTest). Once a button is pressed, the moves and the
// release go to the target of the press until the release; a click is a press
// and a release on the same label or on the text list. The margins around the
// drawing rectangle belong to the window, not to the drawing.
class DrawingSurface : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingSurface(QWidget* parent = nullptr);

  // While one lives, the changes of the drawing and its overlay wait, and the
  // surface paints once, when the last one on it ends: a picture made of
  // thousands of changes is never painted change by change, nor half made by
  // a repaint elsewhere in the window (a progress bar's).
  class Batch {
   public:
    explicit Batch(DrawingSurface& surface);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    DrawingSurface& surface_;
  };

  // Width to height of the drawing rectangle.
  double aspect() const { return aspect_; }
  void setAspect(double aspect);

  Drawing& drawing() { return drawing_; }
  const Drawing& drawing() const { return drawing_; }
  Overlay& overlay() { return overlay_; }
  const Overlay& overlay() const { return overlay_; }
  // Where the drawing lies in the widget.
  QRect drawingRect() const { return stretched_ ? rect() : largestCentredRect(size(), aspect_); }
  // Stretched: the world fills the whole widget, as a picture box maps its scale.
  void setStretched(bool stretched);
  // Where what is drawn lies in the widget: the current layer and the labels
  // (not the kept grid); empty when nothing is drawn.
  QRect parteDisegnata() const;
  // Widget pixel <-> world point.
  QPointF toWorld(QPointF pixel) const { return drawing_.toWorld(pixel, drawingRect()); }
  QPointF toPixel(QPointF world) const { return drawing_.toPixel(world, drawingRect()); }

 signals:
  // The bare drawing.
  void drawingPressed(Qt::MouseButton button, QPointF world);
  void drawingMoved(Qt::MouseButtons buttons, QPointF world);
  void drawingReleased(Qt::MouseButton button, QPointF world);
  // A label (set, index).
  void labelPressed(int set, int index, Qt::MouseButton button, QPointF world);
  void labelClicked(int set, int index, Qt::MouseButton button, QPointF world);
  void labelMoved(int set, int index, Qt::MouseButtons buttons, QPointF world);
  void textListClicked();
  // The pointer over the margins (the window's bare surface).
  void marginMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // What lies under a widget position; nullopt in the margins.
  std::optional<Overlay::Hit> hitAt(QPointF pixel) const;
  void changed();

  double aspect_ = kDrawingAspect;
  Drawing drawing_;
  Overlay overlay_{drawing_};
  std::optional<Overlay::Hit> pressed_;  // the capture, from a press to its release
  bool stretched_ = false;
  int batches_ = 0;
  bool changedInBatch_ = false;
};

}  // namespace ui
