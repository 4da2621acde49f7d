/*
 * A widget that owns a Drawing and an Overlay and repaints when either one reports a change. A
 * Batch holds back those repaints until the outermost batch ends. The drawing is painted into
 * drawingRect(), with the widget's window colour around it. Mouse events are hit-tested through
 * the overlay in world coordinates. A press that hits something captures it until the last button
 * is released, and signals carry world positions.
 */
#include "app/ui/DrawingSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

// The rectangle is fitted by width first, then by height if it is too tall. Example: 300 x 100
// with aspect 2 gives height 150 > 100, so the result is 200 x 100 at x = 50.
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
  // Mouse tracking makes move events arrive with no button held, for the hover and margin signals.
  setMouseTracking(true);
  drawing_.onChanged([this] { changed(); });
  overlay_.onChanged([this] { changed(); });
  overlay_.setTargetSource([this] { return drawingRect(); });
}

QRect DrawingSurface::parteDisegnata() const {
  // The current layer's extent is joined with the labels' extent. It is normalized because y may
  // grow upward, rounded outward to whole pixels and cut to the widget; the result is empty when
  // nothing is drawn.
  std::optional<QRectF> esteso = estensione(drawing_.current());
  if (const std::optional<QRectF> etichette = overlay_.estensioneEtichette()) {
    esteso = esteso ? esteso->united(*etichette) : *etichette;
  }
  if (!esteso) return {};
  const QRectF pixel = QRectF(toPixel(esteso->topLeft()), toPixel(esteso->bottomRight())).normalized();
  return pixel.toAlignedRect() & rect();
}

void DrawingSurface::changed() {
  // While a batch is open, the change is only noted, so many changes make one repaint.
  if (batches_ > 0) {
    changedInBatch_ = true;
  } else {
    update();
  }
}

DrawingSurface::Batch::Batch(DrawingSurface& surface) : surface_(surface) { ++surface_.batches_; }

DrawingSurface::Batch::~Batch() {
  // Only the outermost batch repaints, and only if something changed inside it.
  if (--surface_.batches_ > 0 || !surface_.changedInBatch_) return;
  surface_.changedInBatch_ = false;
  surface_.update();
}

void DrawingSurface::setAspect(double aspect) {
  aspect_ = aspect;
  update();
}

void DrawingSurface::setStretched(bool stretched) {
  stretched_ = stretched;
  update();
}

void DrawingSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The window colour fills the margins around drawingRect(); render then paints its own white
  // area.
  painter.fillRect(rect(), palette().window());
  drawing_.render(painter, drawingRect(), palette());
}

std::optional<Overlay::Hit> DrawingSurface::hitAt(QPointF pixel) const {
  // A point outside the drawing rectangle hits nothing and counts as margin.
  if (!QRectF(drawingRect()).contains(pixel)) return std::nullopt;
  return overlay_.hitTest(toWorld(pixel));
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF world = toWorld(event->position());
  if (pressed_) return;  // a second button while one is held: the capture stays
  pressed_ = hitAt(event->position());
  if (!pressed_) return;
  switch (pressed_->kind) {
    case Overlay::Hit::Kind::Drawing: emit drawingPressed(event->button(), world); break;
    case Overlay::Hit::Kind::Label: emit labelPressed(pressed_->set, pressed_->index, event->button(), world); break;
    case Overlay::Hit::Kind::TextList: break;
  }
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF world = toWorld(event->position());
  // During a capture, moves go to the pressed target even when the pointer has left it.
  const std::optional<Overlay::Hit> target = pressed_ ? pressed_ : hitAt(event->position());
  if (!target) {
    emit marginMoved();
    return;
  }
  switch (target->kind) {
    case Overlay::Hit::Kind::Drawing: emit drawingMoved(event->buttons(), world); break;
    case Overlay::Hit::Kind::Label: emit labelMoved(target->set, target->index, event->buttons(), world); break;
    case Overlay::Hit::Kind::TextList: break;
  }
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->buttons() != Qt::NoButton) return;  // the capture ends with the last button
  const Overlay::Hit target = *pressed_;
  // The capture is cleared before any signal is emitted.
  pressed_.reset();
  const QPointF world = toWorld(event->position());
  // Label and text-list clicks need the release over the same hit as the press; the drawing always
  // gets its release.
  const bool sameTarget = hitAt(event->position()) == std::optional(target);
  switch (target.kind) {
    case Overlay::Hit::Kind::Drawing: emit drawingReleased(event->button(), world); break;
    case Overlay::Hit::Kind::Label:
      if (sameTarget) emit labelClicked(target.set, target.index, event->button(), world);
      break;
    case Overlay::Hit::Kind::TextList:
      if (sameTarget) emit textListClicked();
      break;
  }
}

}  // namespace ui
