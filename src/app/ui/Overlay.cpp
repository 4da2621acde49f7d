#include "app/ui/Overlay.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QFontInfo>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ui {

namespace {

const QColor kLightYellow(255, 255, 192);
constexpr double kHoverPointSize = 9.75;
constexpr double kTextListPointSize = 9;
constexpr int kPadding = 2;      // between a popup's border and its text
constexpr int kCornerOffset = 8;  // the text list from the drawing's top-right corner

// The height in pixels of the digits' tight box in `font`, joined as
// QFontMetrics::tightBoundingRect joins the glyphs' boxes: from the baseline
// or above it, to the baseline or below.
int altezzaCifre(const QRawFont& font) {
  double sopra = 0, sotto = 0;
  for (const quint32 glifo : font.glyphIndexesForString(QStringLiteral("0123456789"))) {
    const QRectF box = font.boundingRect(glifo);
    sopra = std::min(sopra, box.top());
    sotto = std::max(sotto, box.bottom());
  }
  return qRound(sotto - sopra);
}

// The font of a label's caption: the drawing font of its point size, or one
// large enough for digits `least` pixels high.
QFont fontDidascalia(double pointSize, int least) {
  if (least <= 0) return drawingFont(pointSize);
  static std::map<std::pair<double, int>, QFont> fonts;  // measured once
  const auto found = fonts.find({pointSize, least});
  if (found != fonts.end()) return found->second;
  QFont font = drawingFont(pointSize);
  // Each size is measured on the font's own glyphs scaled to it, which asks
  // the font system for nothing: setting up a font for each size tried cost
  // the first plan more than its drawing. Where the glyphs cannot be scaled,
  // or the font drawn stands at no size (set up as boxes, not as the font of
  // the sizes tried), in the font of that size.
  const QString cifre = QStringLiteral("0123456789");
  const QRawFont propri = QRawFont::fromFont(font);
  const bool scalabili = propri.isValid() && propri.pixelSize() > 0;
  const auto altezza = [&](int pixels) {
    if (scalabili) {
      QRawFont scalati = propri;
      scalati.setPixelSize(pixels);
      if (scalati.isValid()) return altezzaCifre(scalati);
    }
    QFont f = font;
    f.setPixelSize(pixels);
    return QFontMetrics(f).tightBoundingRect(cifre).height();
  };
  // The least size above the font's own whose digits are `least` high (at
  // most 4 * least), the font kept where its own digits are. Hinted digits
  // do not always grow with the size (at a few pixels those of a smaller size
  // may stand higher): the search starts from the size in proportion to the
  // font's own digits, steps down while the size below holds them and up
  // while the size does not.
  const int propria = QFontInfo(font).pixelSize();
  const int alta = scalabili ? altezzaCifre(propri) : QFontMetrics(font).tightBoundingRect(cifre).height();
  if (alta < least && propria < 4 * least) {
    int pixels = std::clamp(int(std::ceil(double(propria) * least / std::max(alta, 1))), propria + 1, 4 * least);
    while (pixels > propria + 1 && altezza(pixels - 1) >= least) --pixels;
    while (pixels < 4 * least && altezza(pixels) < least) ++pixels;
    font.setPixelSize(pixels);
  }
  fonts.emplace(std::pair(pointSize, least), font);
  return font;
}

// The least box of a caption in its font (fontDidascalia), its padding and
// outline included. The plan paints, and a pointer's move tests, hundreds of
// column numbers: each text is measured once for each font.
QSize riquadroDidascalia(double pointSize, int least, const QString& caption) {
  struct Misure {
    QFontMetrics metrica;
    QHash<QString, QSize> riquadri;
  };
  static std::map<std::pair<double, int>, Misure> misure;
  auto font = misure.find({pointSize, least});
  if (font == misure.end()) {
    font = misure.emplace(std::pair(pointSize, least), Misure{QFontMetrics(fontDidascalia(pointSize, least)), {}}).first;
  }
  QHash<QString, QSize>& riquadri = font->second.riquadri;
  const auto found = riquadri.constFind(caption);
  if (found != riquadri.cend()) return *found;
  if (riquadri.size() > 100000) riquadri.clear();  // never without bound
  const QFontMetrics& metrica = font->second.metrica;
  return *riquadri.insert(caption,
                          QSize(metrica.horizontalAdvance(caption) + 2 * (kPadding + 1), metrica.height() + 2));
}

// The square of a 1-pixel outline around `r`, inside `r`.
void outline(QPainter& painter, const QRect& r, const QColor& colour) {
  painter.setPen(QPen(colour, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

Overlay::Overlay(Drawing& drawing) : drawing_(drawing) {
  drawing.setOverlay([this](QPainter& painter, const QRect& target, const QPalette& palette) {
    paint(painter, target, palette);
  });
}

QRect Overlay::target() const {
  const QRect target = targetSource_ ? targetSource_() : QRect();
  return target.isEmpty() ? QRect(0, 0, 785, 475) : target;
}

void Overlay::changed() const {
  if (onChanged_) onChanged_();
}

// ---- labels ----

Overlay::Label* Overlay::find(int set, int index) {
  auto it = labels_.find({set, index});
  return it == labels_.end() ? nullptr : &it->second.label;
}

const Overlay::Label* Overlay::label(int set, int index) const {
  auto it = labels_.find({set, index});
  return it == labels_.end() ? nullptr : &it->second.label;
}

std::vector<int> Overlay::indices(int set) const {
  std::vector<int> result;
  for (auto it = labels_.lower_bound({set, 0}); it != labels_.end() && it->first.first == set; ++it) {
    result.push_back(it->first.second);
  }
  return result;
}

std::optional<QRectF> Overlay::estensioneEtichette() const {
  std::optional<QRectF> esteso;
  for (const auto& [key, placed] : labels_) {
    if (!placed.label.visible) continue;
    const QRectF& r = placed.label.rect;
    const QRectF sotto(r.left(), r.top() - r.height(), r.width(), r.height());
    esteso = esteso ? esteso->united(sotto) : sotto;
  }
  return esteso;
}

void Overlay::add(int set, int index, Label label) {
  labels_[{set, index}] = Placed{std::move(label), nextOrder_++};
  changed();
}

void Overlay::remove(int set, int index) {
  if (labels_.erase({set, index}) > 0) changed();
}

void Overlay::clear(int set) {
  const auto first = labels_.lower_bound({set, 0});
  auto last = first;
  while (last != labels_.end() && last->first.first == set) ++last;
  if (first == last) return;
  labels_.erase(first, last);
  changed();
}

void Overlay::move(int set, int index, double left, double top) {
  if (Label* l = find(set, index)) {
    l->rect.moveTopLeft({left, top});
    changed();
  }
}

void Overlay::resize(int set, int index, double width, double height) {
  if (Label* l = find(set, index)) {
    l->rect.setSize({width, height});
    changed();
  }
}

void Overlay::setLabelVisible(int set, int index, bool visible) {
  if (Label* l = find(set, index)) {
    l->visible = visible;
    changed();
  }
}

void Overlay::setFill(int set, int index, const QColor& fill) {
  if (Label* l = find(set, index)) {
    l->fill = fill;
    changed();
  }
}

// ---- frame, marker, lines ----

void Overlay::setFrame(const QRectF& rect) {
  frame_ = rect;
  changed();
}

void Overlay::setFrameVisible(bool visible) {
  frameVisible_ = visible;
  changed();
}

void Overlay::setMarker(QPointF topLeft, QSizeF size) {
  markerTopLeft_ = topLeft;
  markerSize_ = size;
  changed();
}

void Overlay::setMarkerVisible(bool visible) {
  markerVisible_ = visible;
  changed();
}

void Overlay::setStrip(const QRectF& rect) {
  strip_ = rect;
  changed();
}

void Overlay::setStripVisible(bool visible) {
  stripVisible_ = visible;
  changed();
}

void Overlay::setLine(int id, const Line& line) {
  lines_[id] = line;
  changed();
}

void Overlay::setLineVisible(int id, bool visible) {
  auto it = lines_.find(id);
  if (it == lines_.end()) return;
  it->second.visible = visible;
  changed();
}

const Overlay::Line* Overlay::line(int id) const {
  auto it = lines_.find(id);
  return it == lines_.end() ? nullptr : &it->second;
}

// ---- hover label and text list ----

void Overlay::setHover(QPointF topLeft, const QString& text) {
  hoverTopLeft_ = topLeft;
  hoverText_ = text;
  changed();
}

void Overlay::setHoverVisible(bool visible) {
  hoverVisible_ = visible;
  changed();
}

namespace {

QSize hoverPixelSize(const QString& text) {
  const QFontMetrics metrics(drawingFont(kHoverPointSize, true));
  return {metrics.horizontalAdvance(text) + 2 * (kPadding + 1), metrics.height() + 2};
}

}  // namespace

double Overlay::hoverHeight(const QString& text) const {
  return hoverPixelSize(text).height() * std::abs(double(drawing_.world().height)) / target().height();
}

QRect Overlay::hoverRect(const QRect& target) const {
  return QRect(drawing_.pixel(hoverTopLeft_, target), hoverPixelSize(hoverText_));
}

void Overlay::setTextLines(const QStringList& lines) {
  textLines_ = lines;
  changed();
}

void Overlay::setTextListVisible(bool visible) {
  textListVisible_ = visible;
  changed();
}

void Overlay::setTextListAnchor(std::optional<QPoint> topLeft) {
  textListAnchor_ = topLeft;
  changed();
}

void Overlay::setTextListSelection(int line) {
  textListSelection_ = line;
  changed();
}

QRect Overlay::textListRect(const QRect& target) const {
  const QFontMetrics metrics(drawingFont(kTextListPointSize, true));
  int width = 0;
  for (const QString& line : textLines_) width = std::max(width, metrics.horizontalAdvance(line));
  const QSize size(width + 2 * (kPadding + 1), int(textLines_.size()) * metrics.lineSpacing() + 2 * (kPadding + 1));
  if (textListAnchor_) return QRect(*textListAnchor_, size);
  return QRect(QPoint(target.right() - kCornerOffset - size.width() + 1, target.top() + kCornerOffset), size);
}

// ---- hit test ----

QRect Overlay::pixelRect(const QRectF& world, const QRect& target) const {
  const QPoint a = drawing_.pixel(world.topLeft(), target);
  const QPoint b = drawing_.pixel({world.right(), world.top() - world.height()}, target);
  return QRect(a, b).normalized();
}

QRect Overlay::rettangoloEtichetta(const Label& label, const QRect& target) const {
  const QRect r = pixelRect(label.rect, target);
  if (label.pixelMinimiCifra <= 0 || label.caption.isEmpty()) return r;
  QRect grown(QPoint(0, 0),
              r.size().expandedTo(riquadroDidascalia(label.pointSize, label.pixelMinimiCifra, label.caption)));
  grown.moveCenter(r.center());
  return grown;
}

std::vector<Overlay::Posata> Overlay::etichettePosate(const QRect& target) const {
  std::vector<Posata> posate;
  for (const auto& [key, placed] : labels_) {
    if (placed.label.visible) posate.push_back({key.first, key.second, &placed.label, {}, false, placed.order});
  }
  std::sort(posate.begin(), posate.end(), [](const Posata& a, const Posata& b) { return a.order < b.order; });
  for (std::size_t i = 0; i < posate.size(); ++i) {
    Posata& p = posate[i];
    p.rect = rettangoloEtichetta(*p.label, target);
    p.caption = !p.label->caption.isEmpty() && p.label->pointSize > 0;
    if (!p.caption || p.label->pixelMinimiCifra <= 0) continue;
    const bool accostata = std::any_of(posate.begin(), posate.begin() + std::ptrdiff_t(i), [&](const Posata& q) {
      return q.caption && q.set == p.set && q.rect.intersects(p.rect);
    });
    if (accostata) {
      p.rect = pixelRect(p.label->rect, target);
      p.caption = false;
    }
  }
  // The numbers above the boxes left without one, which would otherwise cover their digits.
  std::stable_partition(posate.begin(), posate.end(), [](const Posata& p) {
    return !p.caption && p.label->pixelMinimiCifra > 0 && !p.label->caption.isEmpty();
  });
  return posate;
}

Overlay::Hit Overlay::hitTest(QPointF world) const {
  const QRect target = this->target();
  const QPointF p = drawing_.toPixel(world, target);
  if (textListVisible_ && QRectF(textListRect(target)).contains(p)) return {Hit::Kind::TextList, 0, 0};
  const std::vector<Posata> posate = etichettePosate(target);
  // The topmost first.
  for (auto it = posate.rbegin(); it != posate.rend(); ++it) {
    if (QRectF(it->rect).adjusted(0, 0, 1, 1).contains(p)) return {Hit::Kind::Label, it->set, it->index};
  }
  return {};
}

// ---- painting ----

void Overlay::paint(QPainter& painter, const QRect& target, const QPalette& palette) const {
  painter.save();
  const QColor text = palette.color(QPalette::WindowText);

  for (const Posata& p : etichettePosate(target)) {
    const Label& l = *p.label;
    const QRect& r = p.rect;
    painter.fillRect(r, l.fill);
    outline(painter, r, text);
    if (p.caption) {
      painter.setFont(fontDidascalia(l.pointSize, l.pixelMinimiCifra));
      painter.setPen(text);
      painter.drawText(r, Qt::AlignCenter, l.caption);
    }
  }

  if (frameVisible_) {
    const QRect r = pixelRect(frame_, target);
    painter.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(1, 1, -1, -1));
  }

  if (markerVisible_) {
    // An arrow from the lower right to the upper left corner of its square.
    const QRect r = pixelRect(marker(), target);
    painter.setPen(QPen(Qt::blue, 2));
    const QPointF tip = r.topLeft() + QPointF(1, 1);
    const QPointF tail = r.bottomRight();
    const double head = std::max(3.0, r.width() / 2.5);
    painter.drawLine(tail, tip);
    painter.drawLine(tip, tip + QPointF(head, 0));
    painter.drawLine(tip, tip + QPointF(0, head));
  }

  if (stripVisible_) {
    // A line along the top with arrows down to the bottom edge, about 8 pixels apart.
    const QRect r = pixelRect(strip_, target);
    painter.setPen(QPen(text, 1));
    painter.drawLine(r.topLeft(), r.topRight());
    const int frecce = std::max(1, r.width() / 8);
    const int punta = std::max(1, std::min(3, r.height() / 3));
    for (int i = 0; i <= frecce; ++i) {
      const int x = r.left() + (r.width() - 1) * i / frecce;
      painter.drawLine(x, r.top(), x, r.bottom());
      painter.drawLine(x - punta, r.bottom() - punta, x, r.bottom());
      painter.drawLine(x + punta, r.bottom() - punta, x, r.bottom());
    }
  }

  for (const auto& [id, l] : lines_) {
    if (!l.visible) continue;
    painter.setPen(qtPen(l.pen, palette));
    painter.drawLine(drawing_.pixel(l.p1, target), drawing_.pixel(l.p2, target));
  }

  if (hoverVisible_) {
    const QRect r = hoverRect(target);
    painter.fillRect(r, kLightYellow);
    outline(painter, r, text);
    painter.setFont(drawingFont(kHoverPointSize, true));
    painter.setPen(Qt::blue);
    painter.drawText(r.adjusted(kPadding + 1, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, hoverText_);
  }

  if (textListVisible_) {
    const QRect r = textListRect(target);
    painter.fillRect(r, kLightYellow);
    outline(painter, r, text);
    const QFont font = drawingFont(kTextListPointSize, true);
    const QFontMetrics metrics(font);  // as textListRect measures it
    painter.setFont(font);
    painter.setPen(text);
    int y = r.top() + kPadding + 1;
    for (int i = 0; i < textLines_.size(); ++i) {
      if (i == textListSelection_) {
        painter.fillRect(QRect(r.left() + 1, y, r.width() - 2, metrics.lineSpacing()),
                         palette.color(QPalette::Highlight));
        painter.setPen(palette.color(QPalette::HighlightedText));
      }
      painter.drawText(QPoint(r.left() + kPadding + 1, y + metrics.ascent()), textLines_[i]);
      painter.setPen(text);
      y += metrics.lineSpacing();
    }
  }
  painter.restore();
}

}  // namespace ui
