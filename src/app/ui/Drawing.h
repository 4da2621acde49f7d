#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QFont;
class QPainter;
class QPen;

namespace ui {

// A drawing colour: a fixed RGB, or the palette's window-text colour looked up
// when painting.
class Colour {
 public:
  // Implicit, so that a QColor or Qt::red serves wherever a colour is asked for.
  Colour(QColor rgb) : rgb_(rgb) {}
  Colour(Qt::GlobalColor rgb) : rgb_(rgb) {}
  static Colour windowText();

  QColor rgb() const { return rgb_; }
  QColor resolve(const QPalette& palette) const;
  bool operator==(const Colour& other) const {
    return windowText_ == other.windowText_ && (windowText_ || rgb_ == other.rgb_);
  }

 private:
  Colour() = default;
  QColor rgb_;
  bool windowText_ = false;
};

// The sans-serif face of everything painted on a drawing, without antialiasing.
QFont drawingFont(double pointSize, bool bold = false);

// Line styles by the drawing area's codes; every line is 1 pixel wide.
enum class LineStyle { Solid = 0, Dot = 2, DashDotDot = 4 };

struct Pen {
  Colour colour = Colour::windowText();
  LineStyle style = LineStyle::Solid;
  bool operator==(const Pen&) const = default;
};

// The 1-pixel cosmetic Qt pen of a drawing pen.
QPen qtPen(const Pen& pen, const QPalette& palette);

// The world window: left and top edge, width and height (negative height: y
// grows upward). Held in single precision, as the drawing area holds it.
struct World {
  float left = 0;
  float top = 8;
  float width = 16;
  float height = -8;
  bool operator==(const World&) const = default;
};

// What the structure window draws, in world units: a kept layer (the grid, a
// finished measurement) under the current one, and an overlay painted last.
// Painting copies pixels (no blending, no antialiasing) over a white area.
class Drawing {
 public:
  struct Line {
    QPointF p1, p2;
    Pen pen;
  };
  struct Rect {  // unfilled box with corners c1 and c2
    QPointF c1, c2;
    Pen pen;
  };
  struct Circle {  // radius in world x units; an ellipse when the axes scale apart
    QPointF centre;
    double radius;
    Pen pen;
  };
  struct Point {  // one pixel
    QPointF p;
    Pen pen;
  };
  struct Text {  // hangs down from its top-left corner
    QPointF topLeft;
    QString text;
    double pointSize;
    Colour colour;
  };
  using Primitive = std::variant<Line, Rect, Circle, Text, Point>;
  // Painted after both layers, into the same target (labels, selection frame, crosshair).
  using OverlayPainter = std::function<void(QPainter&, const QRect& target, const QPalette&)>;

  // Initially 16 x 8 with y upward from 0 to 8 (not equal units on both axes).
  void setWorld(double left, double top, double width, double height);
  const World& world() const { return world_; }
  // A world point on `target`: px = (x - left) / width * w, py likewise.
  QPointF toPixel(QPointF point, const QRect& target) const;
  // The inverse: the world point under a pixel position of `target`.
  QPointF toWorld(QPointF pixel, const QRect& target) const;
  // The same, rounded to the pixel that painting covers (a point 2^30 pixels
  // away or farther at 2^30, one that is no number at 0).
  QPoint pixel(QPointF point, const QRect& target) const;

  void line(QPointF p1, QPointF p2, const Pen& pen);
  // Room for `count` more primitives in the current layer (a large drawing grows once).
  void reserve(std::size_t count) { current_.reserve(current_.size() + count); }
  void rect(QPointF c1, QPointF c2, const Pen& pen);
  void circle(QPointF centre, double radius, const Pen& pen);
  void text(QPointF topLeft, const QString& text, double pointSize, const Colour& colour);
  void point(QPointF p, const Pen& pen);

  // empty: clears both layers; drop: clears what was drawn since the last keep;
  // keep: what is drawn becomes part of the kept layer.
  void empty();
  void drop();
  void keep();

  const std::vector<Primitive>& kept() const { return kept_; }
  const std::vector<Primitive>& current() const { return current_; }
  // Test seam: how many times each of the three was called, counted here
  // since only the drawing sees every call; the tests check how often an
  // action draws again.
  int emptyCount() const { return emptyCount_; }
  int dropCount() const { return dropCount_; }
  int keepCount() const { return keepCount_; }

  // A picture laid behind both layers, stretched over the drawing rectangle;
  // a null image removes it. Emptying the drawing leaves it.
  void setBackground(QImage image);
  const QImage& background() const { return background_; }

  void setOverlay(OverlayPainter overlay);
  // Called after every change (the surface repaints).
  void onChanged(std::function<void()> callback) { onChanged_ = std::move(callback); }

  // Paints the white area, the kept layer, the current layer and the overlay into `target`.
  void render(QPainter& painter, const QRect& target,
              const QPalette& palette = QGuiApplication::palette()) const;

 private:
  void paint(QPainter& painter, const Primitive& primitive, const QRect& target,
             const QPalette& palette) const;
  void changed() const;

  World world_;
  std::vector<Primitive> kept_;
  std::vector<Primitive> current_;
  int emptyCount_ = 0;
  int dropCount_ = 0;
  int keepCount_ = 0;
  QImage background_;
  OverlayPainter overlay_;
  std::function<void()> onChanged_;
};

// The extent of what is drawn (the ends of lines and boxes, circles whole,
// points, the top-left corners of texts), x and y as they grow: left() and
// top() are the least; none when nothing is drawn.
std::optional<QRectF> estensione(const std::vector<Drawing::Primitive>& primitives);

// The lower left corner of a world window `larghezza` x `altezza` in which
// `esteso` lies whole with `margineX` to its left and right and `margineY`
// above and below: the world's origin (0, 0) when the drawing lies so there,
// else the corner moved as little as it takes. Along an axis on which the
// drawing is larger than the window, the window keeps the drawing's left, or
// its top, in sight.
QPointF angoloInquadrato(const std::optional<QRectF>& esteso, double larghezza, double altezza, double margineX,
                         double margineY);

}  // namespace ui
