#pragma once

#include <QString>
#include <string_view>
#include <vector>

// The floor area and centre of mass of a picked outline, and the texts and
// stored values of the area tool.
namespace structure {

struct Vertice {
  double x = 0;
  double y = 0;
};

struct AreaBaricentro {
  double area = 0;  // signed: positive for an anticlockwise outline; 0 when not valid
  double xc = 0;
  double yc = 0;
  bool valido = false;
};

// The shoelace sums over the outline closed from the last vertex to the first:
// a_i = (x_i y_j - x_j y_i) / 2, A = sum a_i, xc = sum a_i (x_i + x_j) / 3 / A,
// yc likewise. Valid with three vertices or more and |A| > 1e-12 L^2, L the
// larger side of the vertices' bounding box; otherwise the area counts as 0
// and there is no centroid.
AreaBaricentro calcolaAreaBaricentro(const std::vector<Vertice>& vertici);

// "Area = " + |A| with mask "####.0#" + " m2": "Area = 12,0 m2", "Area = ,75 m2".
QString testoArea(const AreaBaricentro& r);
// "Coordinate del baricentro: Xm = 3,0 m   Ym = 2,5 m"; "" without a valid result.
QString testoBaricentro(const AreaBaricentro& r);

// The number a stored field receives: the value as its mask text reads it
// ("###0.0#": 1/3 -> 0.33; "0": 12.6 -> 13).
double valoreMascherato(double v, std::string_view mask);

// The three computed values of a floor the saves write, from the texts of
// the hidden result boxes (one that is not a number counts as 0: a centre
// the tool could not compute). The weight is typed: the saves read it as
// every typed number is read (job::readTyped).
struct ValoriPiano {
  double area = 0;
  double xm = 0;
  double ym = 0;
};
ValoriPiano valoriDaSalvare(const QString& area, const QString& xm, const QString& ym);

}  // namespace structure
