/*
 * Computes a polygon's signed area and centroid with the shoelace sums, and turns the result into
 * the area tool's texts. Values saved for a floor are passed through their display mask, so the
 * stored number is the one the text shows.
 */
#include "app/structure/AreaBaricentro.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/db/NumberText.h"
#include "app/ui/FieldBinding.h"

namespace structure {

namespace {

QString mask(double v, std::string_view m) { return QString::fromStdString(db::formatMask(v, m)); }

}  // namespace

AreaBaricentro calcolaAreaBaricentro(const std::vector<Vertice>& vertici) {
  const std::size_t n = vertici.size();
  if (n < 3) return {};
  double a = 0, sx = 0, sy = 0;
  // The bounding box gives L for the relative degeneracy test below.
  double minX = vertici[0].x, maxX = minX, minY = vertici[0].y, maxY = minY;
  for (std::size_t i = 0; i < n; ++i) {
    const Vertice& p = vertici[i];
    // The modulo closes the outline from the last vertex back to the first.
    const Vertice& q = vertici[(i + 1) % n];
    const double ai = (p.x * q.y - q.x * p.y) / 2;
    a += ai;
    sx += ai * (p.x + q.x) / 3;
    sy += ai * (p.y + q.y) / 3;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double l = std::max(maxX - minX, maxY - minY);
  // The test scales with the outline's size. The square (0,0),(1,0),(1,1),(0,1) gives a=1 and L=1,
  // so it is valid with centre (0.5, 0.5); collinear points give a=0 and are rejected. NaN fails
  // the comparison too.
  if (!(std::fabs(a) > 1e-12 * l * l) || !std::isfinite(a)) return {};
  return {a, sx / a, sy / a, true};
}

QString testoArea(const AreaBaricentro& r) {
  // A clockwise outline has a negative area; the text shows its size only.
  return QStringLiteral("Area = ") + mask(std::fabs(r.area), "####.0#") + QStringLiteral(" m2");
}

QString testoBaricentro(const AreaBaricentro& r) {
  if (!r.valido) return {};
  return QStringLiteral("Coordinate del baricentro: Xm = ") + mask(r.xc, "####0.0#") + QStringLiteral(" m") +
         QStringLiteral("   Ym = ") + mask(r.yc, "####0.0#") + QStringLiteral(" m");
}

// Formats then parses back, so the value is rounded exactly as the mask shows it; text that does
// not parse gives 0.
double valoreMascherato(double v, std::string_view m) { return db::parseLocale(db::formatMask(v, m)).value_or(0); }

ValoriPiano valoriDaSalvare(const QString& area, const QString& xm, const QString& ym) {
  // An empty box is 0 (a centre the tool could not compute).
  const auto valore = [](const QString& text) {
    return valoreMascherato(ui::typedNumber(text).value_or(0), "###0.0#");
  };
  return {valore(area), valore(xm), valore(ym)};
}

}  // namespace structure
