#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "app/ui/Drawing.h"

class QPainter;
class QPalette;

namespace ui {

// What lies over a Drawing, apart from its picture: the controls a window
// places on the drawing area in world units (labels, markers, popups, the
// pointer's lines). Painted after both layers of the drawing; emptying,
// dropping or keeping the drawing leaves it alone.
//
// World rectangles are given as a control is placed: left, top (the y of the
// upper edge), width and height as positive lengths, so the rectangle runs
// down from `top` when y grows upward.
//
// Each element's getters give its state as the painting reads it. Test seam:
// some of them are read by the tests alone (the marker's and the strip's
// visibility and box, the hover label's, the text list's lines, showing,
// anchor and selection), which check what a window put over its drawing.
class Overlay {
 public:
  struct Label {
    QRectF rect;  // left, top, width, height in world units
    QString caption;
    std::int64_t tag = 0;
    QColor fill = Qt::white;
    double pointSize = 8;
    // The least height in pixels of the caption's digits: where the point
    // size draws them smaller, the caption is drawn larger and the label
    // grows around its centre to hold it. 0: the point size alone.
    int pixelMinimiCifra = 0;
    bool visible = true;
  };
  struct Line {
    QPointF p1, p2;
    Pen pen;
    bool visible = true;
  };
  struct Hit {
    enum class Kind { Drawing, Label, TextList };
    Kind kind = Kind::Drawing;
    int set = 0;
    int index = 0;
    bool operator==(const Hit&) const = default;
  };

  // Paints itself through `drawing`'s overlay hook.
  explicit Overlay(Drawing& drawing);
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Where the drawing is shown (pixels), for hit tests and for the world size
  // of what is sized in pixels: asked of `source` (the surface) each time;
  // 785 x 475 without one or while it is empty.
  void setTargetSource(std::function<QRect()> source) { targetSource_ = std::move(source); }
  QRect target() const;

  // ---- label sets: label (set, index), index from 1 ----
  // Makes the label, or replaces it; either way it lies above every other label.
  void add(int set, int index, Label label);
  void remove(int set, int index);  // a missing index is passed over
  void clear(int set);
  void move(int set, int index, double left, double top);
  void resize(int set, int index, double width, double height);
  void setLabelVisible(int set, int index, bool visible);
  void setFill(int set, int index, const QColor& fill);
  const Label* label(int set, int index) const;  // nullptr when missing
  // The indices of a set, ascending.
  std::vector<int> indices(int set) const;
  // Where the visible labels of every set lie, x and y as they grow (left()
  // and top() the least, as ui::estensione gives them); none without one.
  std::optional<QRectF> estensioneEtichette() const;

  // ---- selection frame: red, 3 pixels, transparent inside ----
  void setFrame(const QRectF& rect);
  void setFrameVisible(bool visible);
  const QRectF& frame() const { return frame_; }
  bool frameVisible() const { return frameVisible_; }

  // ---- image marker: a small arrow icon stretched over its box ----
  void setMarker(QPointF topLeft, double side) { setMarker(topLeft, QSizeF(side, side)); }
  void setMarker(QPointF topLeft, QSizeF size);
  void setMarkerVisible(bool visible);
  QRectF marker() const { return {markerTopLeft_, markerSize_}; }
  bool markerVisible() const { return markerVisible_; }

  // ---- load strip: the picture of a distributed load (arrows down from a line) stretched over its box ----
  void setStrip(const QRectF& rect);
  void setStripVisible(bool visible);
  const QRectF& strip() const { return strip_; }
  bool stripVisible() const { return stripVisible_; }

  // ---- lines by id ----
  void setLine(int id, const Line& line);
  void setLineVisible(int id, bool visible);
  const Line* line(int id) const;

  // ---- hover label: sized to its text, hangs down from its top-left corner ----
  void setHover(QPointF topLeft, const QString& text);
  void setHoverVisible(bool visible);
  QPointF hoverTopLeft() const { return hoverTopLeft_; }
  const QString& hoverText() const { return hoverText_; }
  bool hoverVisible() const { return hoverVisible_; }
  // Height of the hover label for a text, in world units (positive).
  double hoverHeight(const QString& text) const;
  double hoverHeight() const { return hoverHeight(hoverText_); }

  // ---- text list inside the top-right corner of the drawing, or at an anchor ----
  void setTextLines(const QStringList& lines);
  void setTextListVisible(bool visible);
  const QStringList& textLines() const { return textLines_; }
  bool textListVisible() const { return textListVisible_; }
  // Its top-left corner in the surface's pixels; nullopt: the corner of the drawing.
  void setTextListAnchor(std::optional<QPoint> topLeft);
  std::optional<QPoint> textListAnchor() const { return textListAnchor_; }
  // The highlighted line; -1: none.
  void setTextListSelection(int line);
  int textListSelection() const { return textListSelection_; }
  // Its place in pixels on `target`.
  QRect textListRect(const QRect& target) const;

  // The text list, else the topmost visible label, else the bare drawing.
  Hit hitTest(QPointF world) const;

  // A visible label as painted on a target: its place in pixels, grown to
  // hold its caption's least digits, and whether the caption shows.
  struct Posata {
    int set;
    int index;
    const Label* label;
    QRect rect;
    bool caption;
    std::uint64_t order;  // its label's: higher lies above
  };
  // The visible labels as painted on `target`, lowest first. A label that,
  // grown to hold its caption, would overlap one of its set painted before it
  // with its caption keeps its own place and shows no caption: where the
  // scale packs the columns, fewer numbers, never two run together. The
  // labels without a caption lie below those with one.
  std::vector<Posata> etichettePosate(const QRect& target) const;

  // Called after every change (the surface repaints).
  void onChanged(std::function<void()> callback) { onChanged_ = std::move(callback); }

  void paint(QPainter& painter, const QRect& target, const QPalette& palette) const;

 private:
  struct Placed {
    Label label;
    std::uint64_t order;  // higher lies above
  };
  using Key = std::pair<int, int>;

  Label* find(int set, int index);
  QRect pixelRect(const QRectF& world, const QRect& target) const;
  // Where a label is painted and hit: its place, grown to hold its caption.
  QRect rettangoloEtichetta(const Label& label, const QRect& target) const;
  QRect hoverRect(const QRect& target) const;
  void changed() const;

  const Drawing& drawing_;
  std::function<QRect()> targetSource_;
  std::map<Key, Placed> labels_;
  std::uint64_t nextOrder_ = 0;
  QRectF frame_;
  bool frameVisible_ = false;
  QPointF markerTopLeft_;
  QSizeF markerSize_;
  bool markerVisible_ = false;
  QRectF strip_;
  bool stripVisible_ = false;
  std::map<int, Line> lines_;
  QPointF hoverTopLeft_;
  QString hoverText_;
  bool hoverVisible_ = false;
  QStringList textLines_;
  bool textListVisible_ = false;
  std::optional<QPoint> textListAnchor_;
  int textListSelection_ = -1;
  std::function<void()> onChanged_;
};

}  // namespace ui
