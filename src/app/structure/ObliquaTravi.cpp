/*
 * Builds the line sets for the beam drawings of the structure window, with no state kept between
 * calls. The oblique "Y-Y" and "X-X" boxes share one helper, and the two public wrappers differ
 * only in the corner abscissa they pass it. scatolaTrave draws a box from the plan outline that
 * rettangoloTrave returns, so a caller checks that optional before boxing. traveYY builds its
 * twelve edges straight from the two shifted ends. The two hatch functions give one line per step
 * along an extent.
 */
#include "app/structure/ObliquaTravi.h"

namespace structure {

namespace {

Segmento s(QPointF a, QPointF b) { return {a, b}; }

// Each corner is (plan abscissa, plan y + height). The edge at y2 runs from a to b = a + dx, and
// the edge at y1 is pushed right by dy. For example, x1 = 0, y1 = 4, x2 = 6, y2 = 1, h = 0.5 and
// piano = 3 give, with the "Y-Y" corner a = 3 + 1 = 4: dx = 6, dy = 3, b = 10, zb = 2.5 and zt =
// 3. The first edge then runs from (7, 6.5) to (13, 6.5).
Linee12 traveObliqua(double a, double x1, double y1, double x2, double y2, double h, double piano) {
  const double dx = x2 - x1;
  const double dy = y1 - y2;
  const double b = a + dx;
  const double zb = piano - h;
  const double zt = piano;
  return {s({a + dy, y1 + zb}, {b + dy, y1 + zb}), s({a, y2 + zb}, {b, y2 + zb}),
          s({a, y2 + zb}, {a + dy, y1 + zb}),      s({a + dy, y1 + zt}, {b + dy, y1 + zt}),
          s({a, y2 + zt}, {b, y2 + zt}),           s({a, y2 + zt}, {a + dy, y1 + zt}),
          s({a + dy, y1 + zb}, {a + dy, y1 + zt}), s({b + dy, y1 + zb}, {b + dy, y1 + zt}),
          s({a, y2 + zb}, {a, y2 + zt}),           s({b, y2 + zb}, {b, y2 + zt}),
          s({b, y2 + zt}, {b + dy, y1 + zt}),      s({b, y2 + zb}, {b + dy, y1 + zb})};
}

}  // namespace

Linee12 traveObliquaYY(double x1, double y1, double x2, double y2, double h, double piano) {
  return traveObliqua((x1 + x2) / 2 + y2, x1, y1, x2, y2, h, piano);
}

Linee12 traveObliquaXX(double x1, double y1, double x2, double y2, double h, double piano) {
  return traveObliqua(x1 + (y1 + y2) / 2, x1, y1, x2, y2, h, piano);
}

std::optional<RettangoloTrave> rettangoloTrave(const QString& dir, double x1, double y1, double x2, double y2,
                                               double b) {
  // With y1 = 5, y2 = 3 and b = 0.3, the outline spans upper 5.15 down to lower 2.85, giving
  // across = 2.3, that is y1 - y2 + b.
  if (dir == u"X-X") return RettangoloTrave{x1, y1 + b / 2, x2, y2 - b / 2, (y1 + b / 2) - (y2 - b / 2)};
  // The match is exact, so "x-x" or a text with spaces returns nullopt.
  if (dir == u"Y-Y") return RettangoloTrave{x1 - b / 2, y1, x2 + b / 2, y2, (x2 + b / 2) - (x1 - b / 2)};
  return std::nullopt;
}

Linee12 scatolaTrave(const RettangoloTrave& r, double d, double piano) {
  // The lambda holds r by reference and is called only within this function.
  auto p = [&](double x, double y, double z) { return proietta(x, y, z) + QPointF(r.across / 2, 0); };
  const double zl = piano - d;
  const double zu = piano;
  const QPointF l1 = p(r.left, r.upper, zl), l2 = p(r.right, r.upper, zl), l3 = p(r.right, r.lower, zl),
                l4 = p(r.left, r.lower, zl);
  const QPointF u1 = p(r.left, r.upper, zu), u2 = p(r.right, r.upper, zu), u3 = p(r.right, r.lower, zu),
                u4 = p(r.left, r.lower, zu);
  return {s(l1, l2), s(l2, l3), s(l3, l4), s(l4, l1), s(u1, u2), s(u2, u3),
          s(u3, u4), s(u4, u1), s(l1, u1), s(l2, u2), s(l3, u3), s(l4, u4)};
}

Linee12 traveYY(double x1, double y1, double x2, double y2, double b, double d1, double d2, double z1, double z2) {
  // h is half the width. With x1 = 2, y1 = 0, b = 0.4, d1 = 0.5 and z2 = 3, t1l = (1.8, 3) and b1l
  // = (1.8, 2.5).
  const double h = b / 2;
  const QPointF t2l(x2 - h, y2 + z1), t2r(x2 + h, y2 + z1), b2l(x2 - h, y2 - d2 + z1), b2r(x2 + h, y2 - d2 + z1);
  const QPointF t1l(x1 - h, y1 + z2), t1r(x1 + h, y1 + z2), b1l(x1 - h, y1 - d1 + z2), b1r(x1 + h, y1 - d1 + z2);
  return {s(t2l, t2r), s(t1l, t1r), s(t2l, t1l), s(t2r, t1r), s(t2l, b2l), s(t2r, b2r),
          s(t1l, b1l), s(t1r, b1r), s(b2l, b2r), s(b1l, b1r), s(b2l, b1l), s(b2r, b1r)};
}

std::vector<Segmento> tratteggioYY(double xA, double xB, double y1, double y2) {
  std::vector<Segmento> out;
  // A step lost in the rounding of a huge value ends the loop.
  for (double y = y1; y >= y2 && y - 0.25 != y; y += -0.25) out.push_back({{xA, y}, {xB, y}});
  return out;
}

std::vector<Segmento> tratteggioXX(double yA, double yB, double x1, double x2) {
  std::vector<Segmento> out;
  // With x1 = 0 and x2 = 1, lines fall at 0, 0.3, 0.6 and about 0.9, four in all.
  for (double x = x1; x <= x2 && x + 0.3 != x; x += 0.3) out.push_back({{x, yA}, {x, yB}});
  return out;
}

}  // namespace structure
