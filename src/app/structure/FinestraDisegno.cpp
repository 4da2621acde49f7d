#include "app/structure/FinestraDisegno.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/db/NumberText.h"
#include "app/job/Ranges.h"
#include "app/ui/Drawing.h"

namespace structure {

QStringList scaleItems() {
  return {"10",  "20",  "25",  "50",  "75",  "100", "125", "150", "175", "200",
          "225", "250", "275", "300", "350", "400", "450", "500", "750", "1000"};
}

std::optional<double> scaleOfText(const QString& text) {
  const std::optional<double> s = db::parseTyped(text.toStdString());
  if (!s || !(*s > 0)) return std::nullopt;
  return s;
}

WorldWindow worldWindowOfScale(double scale) {
  WorldWindow w;
  w.scale = scale;
  w.width = db::parseLocale(db::boxText(db::Value(scale / 6.06))).value_or(scale / 6.06);
  w.height = w.width / 1.652;
  w.readout = QString::fromStdString(db::formatMask(w.width, "###0.0") + " * " + db::formatMask(w.height, "###0.0") +
                                     " m");
  w.labelSide = 0.3 * (scale / 150);
  return w;
}

void disegnaGriglia(ui::Drawing& drawing, double width, QPointF origine) {
  const ui::Pen pen{QColor(128, 128, 0)};
  constexpr double kTextSize = 7;
  drawing.drop();
  // No wider than the world of the largest scale a job stores (a line a metre,
  // one loop step each): the grid of a wider one, calibrated, stops there.
  static const double kWidest = worldWindowOfScale(job::kMostScale).width;
  width = std::min(width, kWidest);
  // The vertical lines end at W / 1.651, just above the top edge W / 1.652.
  const double height = width / 1.651;
  const double x0 = std::ceil(origine.x()), y0 = std::ceil(origine.y());
  const double right = origine.x() + width, top = origine.y() + height;
  for (double x = x0; x <= right; ++x) {
    drawing.line({x, origine.y()}, {x, top}, pen);
    drawing.text({x, origine.y() + 0.5}, QStringLiteral(" %1 ").arg(qint64(x)), kTextSize, pen.colour);
  }
  for (double y = y0; y <= top; ++y) {
    drawing.line({origine.x(), y}, {right, y}, pen);
    drawing.text({origine.x(), y}, QStringLiteral(" %1 ").arg(qint64(y)), kTextSize, pen.colour);
  }
  drawing.keep();
}

}  // namespace structure
