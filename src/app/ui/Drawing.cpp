/*
 * Records what the structure window draws, in world units, in two layers, and paints it onto a
 * pixel rectangle through a linear map from the world window. Each call that draws, clears, keeps
 * or sets the world, background or overlay ends in changed(), which runs the onChanged callback so
 * the owning surface can repaint. render paints, in order, a white area, the stretched background,
 * the kept layer, the current layer and the overlay, with antialiasing off. estensione and
 * angoloInquadrato work only on world coordinates: they find the bounds of a set of primitives and
 * the corner of a window that frames them.
 */
#include "app/ui/Drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace ui {

// The RGB stays default, and operator== ignores it for this colour, so the real colour is taken
// from the palette at paint time and follows palette changes.
Colour Colour::windowText() {
  Colour c;
  c.windowText_ = true;
  return c;
}

QColor Colour::resolve(const QPalette& palette) const {
  return windowText_ ? palette.color(QPalette::WindowText) : rgb_;
}

// The NoAntialias hint keeps text as plain copied pixels, like the lines painted with antialiasing
// off.
QFont drawingFont(double pointSize, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

// The values are narrowed to float, and changed() is needed because every pixel position depends
// on the world window.
void Drawing::setWorld(double left, double top, double width, double height) {
  world_ = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
            static_cast<float>(height)};
  changed();
}

// With the default world (left 0, top 8, width 16, height -8) and a 160 x 80 target at (0, 0), the
// point (4, 2) gives x = 4 / 16 * 160 = 40 and y = (2 - 8) / -8 * 80 = 60.
QPointF Drawing::toPixel(QPointF point, const QRect& target) const {
  const double x = (point.x() - world_.left) / world_.width * target.width();
  const double y = (point.y() - world_.top) / world_.height * target.height();
  return {target.x() + x, target.y() + y};
}

// A target with no width or height maps to the world's left or top edge rather than dividing by
// zero; pixel (40, 60) of the example above gives back 0 + 0.25 * 16 = 4 and 8 + 0.75 * -8 = 2.
QPointF Drawing::toWorld(QPointF pixel, const QRect& target) const {
  const double x = target.width() > 0 ? (pixel.x() - target.x()) / target.width() : 0;
  const double y = target.height() > 0 ? (pixel.y() - target.y()) / target.height() : 0;
  return {world_.left + x * world_.width, world_.top + y * world_.height};
}

namespace {

// A pixel coordinate as an int whatever the point: one far beyond any surface
// stops at 2^30 pixels, one that is no number at 0.
int pixelCoordinate(double v) {
  // NaN is tested first because std::clamp lets NaN through; the clamp keeps lround inside the int
  // range.
  constexpr double kFar = 1 << 30;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar)));
}

}  // namespace

QPoint Drawing::pixel(QPointF point, const QRect& target) const {
  const QPointF p = toPixel(point, target);
  return {pixelCoordinate(p.x()), pixelCoordinate(p.y())};
}

// Every primitive goes to the end of the current layer, so later ones paint over earlier ones.
void Drawing::line(QPointF p1, QPointF p2, const Pen& pen) {
  current_.emplace_back(Line{p1, p2, pen});
  changed();
}

void Drawing::rect(QPointF c1, QPointF c2, const Pen& pen) {
  current_.emplace_back(Rect{c1, c2, pen});
  changed();
}

void Drawing::circle(QPointF centre, double radius, const Pen& pen) {
  current_.emplace_back(Circle{centre, radius, pen});
  changed();
}

void Drawing::text(QPointF topLeft, const QString& text, double pointSize, const Colour& colour) {
  current_.emplace_back(Text{topLeft, text, pointSize, colour});
  changed();
}

void Drawing::point(QPointF p, const Pen& pen) {
  current_.emplace_back(Point{p, pen});
  changed();
}

// The background is left in place; the counters exist only for tests.
void Drawing::empty() {
  kept_.clear();
  current_.clear();
  ++emptyCount_;
  changed();
}

// The kept layer is untouched.
void Drawing::drop() {
  current_.clear();
  ++dropCount_;
  changed();
}

void Drawing::keep() {
  // Appended after what is already kept, so the paint order stays as it was drawn.
  kept_.insert(kept_.end(), current_.begin(), current_.end());
  current_.clear();
  ++keepCount_;
  changed();
}

void Drawing::setBackground(QImage image) {
  background_ = std::move(image);
  changed();
}

void Drawing::setOverlay(OverlayPainter overlay) {
  overlay_ = std::move(overlay);
  changed();
}

void Drawing::changed() const {
  if (onChanged_) onChanged_();
}

void Drawing::render(QPainter& painter, const QRect& target, const QPalette& palette) const {
  // save and restore keep the clip and render hints set here from reaching the caller's painter;
  // the clip keeps far-off primitives inside the target.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setClipRect(target);
  painter.fillRect(target, Qt::white);
  if (!background_.isNull()) painter.drawImage(target, background_);
  for (const Primitive& p : kept_) paint(painter, p, target, palette);
  for (const Primitive& p : current_) paint(painter, p, target, palette);
  if (overlay_) overlay_(painter, target, palette);
  painter.restore();
}

QPen qtPen(const Pen& pen, const QPalette& palette) {
  // A cosmetic pen stays 1 pixel wide whatever transform the painter has.
  QPen qpen(pen.colour.resolve(palette), 1);
  qpen.setCosmetic(true);
  switch (pen.style) {
    case LineStyle::Solid: qpen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dot: qpen.setStyle(Qt::DotLine); break;
    case LineStyle::DashDotDot: qpen.setStyle(Qt::DashDotDotLine); break;
  }
  return qpen;
}

void Drawing::paint(QPainter& painter, const Primitive& primitive, const QRect& target,
                    const QPalette& palette) const {
  if (const auto* l = std::get_if<Line>(&primitive)) {
    painter.setPen(qtPen(l->pen, palette));
    painter.drawLine(pixel(l->p1, target), pixel(l->p2, target));
  } else if (const auto* r = std::get_if<Rect>(&primitive)) {
    painter.setPen(qtPen(r->pen, palette));
    painter.setBrush(Qt::NoBrush);
    // Drawn as its four sides, so that the outline passes through both corner pixels.
    const QPoint a = pixel(r->c1, target);
    const QPoint b = pixel(r->c2, target);
    const QPoint corners[] = {a, {b.x(), a.y()}, b, {a.x(), b.y()}, a};
    painter.drawPolyline(corners, 5);
  } else if (const auto* c = std::get_if<Circle>(&primitive)) {
    painter.setPen(qtPen(c->pen, palette));
    painter.setBrush(Qt::NoBrush);
    // The radius is scaled separately on each axis, so unequal scales give an ellipse; fabs undoes
    // the negative height. Radius 1 in the default world on a 160 x 80 target gives rx = 10 and ry
    // = 10.
    const double rx = std::fabs(c->radius / world_.width * target.width());
    const double ry = std::fabs(c->radius / world_.height * target.height());
    painter.drawEllipse(QPointF(pixel(c->centre, target)), rx, ry);
  } else if (const auto* pt = std::get_if<Point>(&primitive)) {
    painter.setPen(qtPen(pt->pen, palette));
    painter.drawPoint(pixel(pt->p, target));
  } else if (const auto* t = std::get_if<Text>(&primitive)) {
    // Text with no size or no characters paints nothing.
    if (t->pointSize <= 0 || t->text.isEmpty()) return;
    const QFont font = drawingFont(t->pointSize);
    painter.setFont(font);
    painter.setPen(t->colour.resolve(palette));
    const QPoint topLeft = pixel(t->topLeft, target);
    // drawText places the baseline, so adding the ascent makes the text hang down from its
    // top-left corner.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + QFontMetrics(font, painter.device()).ascent()),
                     t->text);
  }
}

std::optional<QRectF> estensione(const std::vector<Drawing::Primitive>& primitives) {
  // The bounds are seeded by the first finite point, since qualcosa is false until then; points
  // with an infinite or NaN coordinate are skipped.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool qualcosa = false;
  const auto aggiungi = [&](QPointF p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
    x0 = qualcosa ? std::min(x0, p.x()) : p.x();
    y0 = qualcosa ? std::min(y0, p.y()) : p.y();
    x1 = qualcosa ? std::max(x1, p.x()) : p.x();
    y1 = qualcosa ? std::max(y1, p.y()) : p.y();
    qualcosa = true;
  };
  for (const Drawing::Primitive& primitive : primitives) {
    if (const auto* l = std::get_if<Drawing::Line>(&primitive)) {
      aggiungi(l->p1);
      aggiungi(l->p2);
    } else if (const auto* r = std::get_if<Drawing::Rect>(&primitive)) {
      aggiungi(r->c1);
      aggiungi(r->c2);
    } else if (const auto* c = std::get_if<Drawing::Circle>(&primitive)) {
      // A circle adds the corners of its bounding square, using the same radius on both axes.
      aggiungi(c->centre - QPointF(c->radius, c->radius));
      aggiungi(c->centre + QPointF(c->radius, c->radius));
    } else if (const auto* p = std::get_if<Drawing::Point>(&primitive)) {
      aggiungi(p->p);
    } else if (const auto* t = std::get_if<Drawing::Text>(&primitive)) {
      aggiungi(t->topLeft);
    }
  }
  if (!qualcosa) return std::nullopt;
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

namespace {

// The start of a window `lato` long on an axis that holds [da, a] with
// `margine` at both ends: 0 when it does from 0, else moved as little as it
// takes; where it cannot hold it, it starts at `da` less the margin (`daCima`:
// it ends at `a` plus the margin).
double inizioInquadrato(double da, double a, double lato, double margine, bool daCima) {
  // Example: da 2, a 10, lato 16, margine 1 gives a range from -5 to 1, which holds 0, so the
  // result is 0. With da 0 and a 30 the range is from 15 to -1 and cannot hold the span, so the
  // result is -1, or 15 when daCima.
  const double minimo = a + margine - lato;  // the least start that holds the end
  const double massimo = da - margine;       // the greatest that holds the start
  if (minimo > massimo) return daCima ? minimo : massimo;
  return std::clamp(0.0, minimo, massimo);
}

}  // namespace

QPointF angoloInquadrato(const std::optional<QRectF>& esteso, double larghezza, double altezza, double margineX,
                         double margineY) {
  // A missing extent, or a size that is zero, negative or NaN (the negated comparison catches
  // NaN), gives the origin.
  if (!esteso || !(larghezza > 0) || !(altezza > 0)) return {0, 0};
  return {inizioInquadrato(esteso->left(), esteso->right(), larghezza, margineX, false),
          inizioInquadrato(esteso->top(), esteso->bottom(), altezza, margineY, true)};
}

}  // namespace ui
