/*
 * Builds the line segments of the oblique 3D views. A point (x, y, z) is drawn at (x + y, y + z),
 * and each box-shaped member is returned as twelve segments in a fixed order for `registra` to
 * draw. `applicaPresenza` and `daDisegnare` decide a member's pen and whether it is drawn from its
 * presence text, and `rifilato` strips the surrounding spaces from such texts.
 */
#include "app/structure/Obliqua.h"

#include "app/job/Records.h"

namespace structure {

namespace {

// Short builder so the segment tables below stay one call per segment.
Segmento s(QPointF a, QPointF b) { return {a, b}; }

}  // namespace

// For example, (2, 3, 1) is drawn at (5, 4).
QPointF proietta(double x, double y, double z) { return {x + y, y + z}; }

void registra(ui::Drawing& drawing, const ui::Pen& pen, std::span<const Segmento> segmenti) {
  for (const Segmento& s : segmenti) drawing.line(s.p1, s.p2, pen);
}

Linee12 prismaPilastro(double barX, double barY, double base, double alt, double interPiano, double e) {
  // For example, with barX = 2, barY = 3, base = 0.4, alt = 0.6 and e = 3: xL = 4.8, xR = 5.2, yB
  // = 3 + 0.3 + 3 = 6.3 and yF = 5.7. The back face is shifted right by alt.
  const double xL = barX + barY - base / 2;
  const double xR = xL + base;
  const double yB = barY + alt / 2 + e;
  const double yF = yB - alt;
  const double h = interPiano;
  return {s({xL + alt, yB}, {xR + alt, yB}),
          s({xL, yF}, {xR, yF}),
          s({xR, yF}, {xR + alt, yB}),
          s({xL, yF}, {xL + alt, yB}),
          s({xL + alt, yB + h}, {xR + alt, yB + h}),
          s({xL, yF + h}, {xR, yF + h}),
          s({xR, yF + h}, {xR + alt, yB + h}),
          s({xL, yF + h}, {xL + alt, yB + h}),
          s({xL + alt, yB}, {xL + alt, yB + h}),
          s({xR + alt, yB}, {xR + alt, yB + h}),
          s({xL, yF}, {xL, yF + h}),
          s({xR, yF}, {xR, yF + h})};
}

Linee12 rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2) {
  const double h = b / 2;
  // The P points are offset by -b/2 on both axes and the Q points by +b/2. P3, P4, Q3 and Q4 are
  // lowered by the end depths d1 and d2.
  const QPointF p1(x1 - h, y1 - h), p2(x2 - h, y2 - h), p3(x1 - h, y1 - h - d1), p4(x2 - h, y2 - h - d2);
  const QPointF q1(x1 + h, y1 + h), q2(x2 + h, y2 + h), q3(x1 + h, y1 + h - d1), q4(x2 + h, y2 + h - d2);
  return {s(p1, p2), s(p1, p3), s(p3, p4), s(p2, p4), s(p1, q1), s(p3, q3),
          s(p4, q4), s(p2, q2), s(q1, q2), s(q1, q3), s(q3, q4), s(q2, q4)};
}

Linee12 rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2, double altPil1,
                      double altPil2) {
  // Projects the plan points: each x gains its own y before the half-width offsets are applied.
  x1 += y1;
  x2 += y2;
  const double t1 = y1 + altPil1;
  const double t2 = y2 + altPil2;
  const double h = b / 2;
  const QPointF l1(x1 - h, t1), r1(x1 + h, t1), l2(x2 - h, t2), r2(x2 + h, t2);
  const QPointF l1b(x1 - h, t1 - d1), r1b(x1 + h, t1 - d1), l2b(x2 - h, t2 - d2), r2b(x2 + h, t2 - d2);
  return {s(l2, r2),  s(l2, l1),  s(r2, r1),  s(l1, r1),   s(l2, l2b),  s(l2b, r2b),
          s(r2, r2b), s(l1, l1b), s(r1, r1b), s(l1b, r1b), s(l2b, l1b), s(r2b, r1b)};
}

// Strips only U+0020 spaces, so tabs are kept. A text of spaces alone gives an empty string.
QString rifilato(const QString& testo) {
  qsizetype first = 0;
  qsizetype last = testo.size();
  while (first < last && testo[first] == u' ') ++first;
  while (last > first && testo[last - 1] == u' ') --last;
  return testo.mid(first, last - first);
}

bool presente(const QString& presente) { return job::isPresent(presente.toStdString()); }

void applicaPresenza(ui::Pen& pen, const QString& presente) {
  // The pen is replaced in full. A present member gets a default Pen, and an absent one a red
  // dotted Pen.
  pen = structure::presente(presente) ? ui::Pen{} : ui::Pen{Qt::red, ui::LineStyle::Dot};
}

bool daDisegnare(const QString& presente, bool asteAssenti) { return asteAssenti || structure::presente(presente); }

}  // namespace structure
