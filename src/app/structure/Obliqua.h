#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <span>

#include "app/ui/Drawing.h"

// The oblique projection of the 3D views: a building point (x, y, z) in metres
// is drawn at (x + y, y + z), plan depth receding at 45 degrees at full length.
// Every member is twelve segments, in the order the views draw them.
namespace structure {

struct Segmento {
  QPointF p1, p2;
};
using Linee12 = std::array<Segmento, 12>;

QPointF proietta(double x, double y, double z);

// The segments recorded in `drawing` with `pen`, in their order.
void registra(ui::Drawing& drawing, const ui::Pen& pen, std::span<const Segmento> segmenti);

// The prism of a column at plan (barX, barY), `base` along plan x, `alt`
// along plan y, `interPiano` tall, on the storey at elevation e. Its front face
// is centred on x = barX + barY, so the prism lies alt/2 right of the true
// projection of its footprint. Order: foot back, front, right, left edge; the
// same four at the head; back left, back right, front left, front right vertical.
Linee12 prismaPilastro(double barX, double barY, double base, double alt, double interPiano, double e);

// An "X-X" beam box from finished drawing points: (x1, y1) and (x2, y2) are the
// tops of its two ends, `b` its width, d1 and d2 its depths at the ends.
// Order: P1P2, P1P3, P3P4, P2P4, P1Q1, P3Q3, P4Q4, P2Q2, Q1Q2, Q1Q3, Q3Q4, Q2Q4.
Linee12 rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2);

// A "Y-Y" beam box from plan points shifted by the elevation (barX - e,
// barY + e): x_i becomes x_i + y_i, the end tops are t_i = y_i + altPil_i.
// Order: L2R2, L2L1, R2R1, L1R1, L2L2', L2'R2', R2R2', L1L1', R1R1', L1'R1', L2'L1', R2'R1'.
Linee12 rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2, double altPil1,
                      double altPil2);

// A presence or direction text without the blanks around it.
QString rifilato(const QString& testo);

// A presence text as job::isPresent reads it: what the engine input holds.
bool presente(const QString& presente);

// The presence style: a present member solid window text, an absent one dotted red.
void applicaPresenza(ui::Pen& pen, const QString& presente);

// The absent-member rule: a member is drawn when present, or when "Aste
// Assenti" is ticked.
bool daDisegnare(const QString& presente, bool asteAssenti);

}  // namespace structure
