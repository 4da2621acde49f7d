/*
 * Paints a Drawing into the largest rectangle of the drawing aspect centred in the widget, and
 * asks for a repaint whenever the drawing reports a change.
 */
#include "ui/DrawingSurface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

// For a 1000 x 500 area at aspect 1.652, height 605 is too tall, so height becomes 500, width 826,
// at (87, 0).
QRect largestCentredRect(QSize area, double aspect) {
  int width = area.width();
  int height = static_cast<int>(std::lround(width / aspect));
  if (height > area.height()) {
    height = area.height();
    width = std::min(area.width(), static_cast<int>(std::lround(height * aspect)));
  }
  return QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
  drawing_.onChanged([this] { update(); });
}

void DrawingSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  drawing_.render(painter, drawingRect(), palette());
}

}  // namespace ui
