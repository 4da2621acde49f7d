/*
 * Computes what the frame diagram draws: the largest node coordinates, the stations along a
 * member, and the line and point primitives of each member's moment, shear or axial diagram. It
 * also places the load marker for a member row. `diagrammaTelaio` reads the frame, loads and end
 * forces back through `leggiDatiVerifica`. For every load condition it draws all the members and
 * then their diagrams, so the conditions are overlaid on one drawing. X is shifted by `kMargineX`
 * both here and in `posizioniCaricoAsta`, so the marker lines up with the drawn members.
 */
#include "app/workbench/DiagrammaTelaio.h"

#include <algorithm>
#include <cmath>

#include "app/db/NumberText.h"
#include "app/workbench/ScritturaBanco.h"
#include "app/workbench/VerificheTelaio.h"

namespace workbench {

namespace {

constexpr double kMargineX = 100;  // the nodes are drawn at X + 100
constexpr double kPasso = 20;      // cm between stations
// The step grows to l/1000 once l exceeds 1000*20 = 20000; e.g. l = 30000 gives a step of 30.
constexpr double kMostStations = 1000;  // a member: beyond 200 m they stand farther apart

std::string cella(const std::vector<std::string>& riga, int colonna) {
  return std::size_t(colonna) < riga.size() ? riga[std::size_t(colonna)] : std::string();
}

}  // namespace

MassimiCoordinate calcolaMaxCoordinate(const std::vector<std::vector<std::string>>& nodi) {
  MassimiCoordinate m;
  for (const auto& riga : nodi) {
    m.maxX = std::max(m.maxX, db::parseTyped(cella(riga, colonna::kXnodo)).value_or(0));
    m.maxY = std::max(m.maxY, db::parseTyped(cella(riga, colonna::kYnodo)).value_or(0));
  }
  return m;
}

std::vector<double> stazioniAsta(double l) {
  std::vector<double> stazioni;
  // NaN or infinite lengths give no stations; with NaN the loop below would never meet its exit
  // test.
  if (!std::isfinite(l)) return stazioni;
  const double passo = std::max(kPasso, l / kMostStations);
  for (double x = 0;; x += passo) {
    // The last station is always l itself, and one closer than half a step to l is dropped in its
    // favour. E.g. l = 50 gives 0, 20, 40, 50, and l = 45 gives 0, 20, 45.
    if (x > l - passo / 2) {
      stazioni.push_back(l);
      return stazioni;
    }
    stazioni.push_back(x);
  }
}

std::vector<PrimitivaDiagramma> disegnaDiagrammaAsta(double xa, double ya, double xb, double yb, const ForzeAsta& f,
                                                     double q, Grandezza grandezza, double ls, double fs) {
  const double dx = xb - xa, dy = yb - ya;
  const double l = std::sqrt(dx * dx + dy * dy);
  // A zero or NaN length draws nothing, not even the start point.
  if (!(l > 0)) return {};
  const double c = dx / l, s = dy / l;
  const double qc = q * c, qs = q * s;
  // The axial force is drawn at one fifth of the scale of the other two quantities.
  const double scala = ls / (grandezza == Grandezza::SforzoNormale ? 5 * fs : fs);

  std::vector<PrimitivaDiagramma> out = {{true, xa, ya, xa, ya}};
  bool primo = true;
  double px = 0, py = 0;
  for (double x : stazioniAsta(l)) {
    double v = 0;
    switch (grandezza) {
      // Each value comes from the start-end forces and the load's share along the member: qc for
      // moment and shear, qs for axial force.
      case Grandezza::Momento: v = (f.m1 - f.t1 * x - qc * x * x / 2) / 100; break;
      case Grandezza::Taglio: v = f.t1 + qc * x; break;
      case Grandezza::SforzoNormale: v = f.n1 + qs * x; break;
    }
    const double ax = xa + c * x, ay = ya + s * x;
    // The ordinate is offset perpendicular to the member by (s, -c)·v·scala; on a horizontal
    // member (c = 1, s = 0) a positive value moves down in y.
    const double dxD = ax + s * v * scala, dyD = ay - c * v * scala;
    // Each station adds a segment from the previous tip (the outline) and one from the axis to the
    // tip.
    if (!primo) out.push_back({false, px, py, dxD, dyD});
    out.push_back({false, ax, ay, dxD, dyD});
    primo = false;
    px = dxD;
    py = dyD;
  }
  return out;
}

std::vector<PrimitivaDiagramma> diagrammaTelaio(const std::filesystem::path& cartella, Grandezza grandezza, double ls,
                                                double fs) {
  // The frame and its end forces as the member checks read them back.
  const DatiVerifica letti = leggiDatiVerifica(cartella);
  const DatiTelaio& dati = letti.telaio;
  std::vector<PrimitivaDiagramma> out;
  // Node numbers are 1-based indices into `dati.x` and `dati.y`.
  auto x = [&](double nodo) { return dati.x[std::size_t(nodo) - 1] + kMargineX; };
  auto y = [&](double nodo) { return dati.y[std::size_t(nodo) - 1]; };
  // `forze` and `carichi` share the condition index k, and `forze[k][j]` and `q[j]` follow member
  // index j.
  for (std::size_t k = 0; k < letti.forze.size(); ++k) {
    const std::vector<ForzeAsta>& forze = letti.forze[k];
    const CaricoTelaio& carico = letti.carichi[k];
    for (const AstaBanco& a : dati.aste) out.push_back({false, x(a.nodo1), y(a.nodo1), x(a.nodo2), y(a.nodo2)});
    for (std::size_t j = 0; j < dati.aste.size(); ++j) {
      const AstaBanco& a = dati.aste[j];
      const std::vector<PrimitivaDiagramma> d =
          disegnaDiagrammaAsta(x(a.nodo1), y(a.nodo1), x(a.nodo2), y(a.nodo2), forze[j], carico.q[j], grandezza, ls, fs);
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

std::optional<PosizioniCarico> posizioniCaricoAsta(const std::vector<std::string>& riga, double altezzaStriscia) {
  double coord[4];
  for (int i = 0; i < 4; ++i) {
    // Columns 6..9 hold X1, Y1, X2, Y2; any cell that is not a number makes the result nullopt.
    const std::optional<double> v = db::parseTyped(cella(riga, 6 + i));
    if (!v) return std::nullopt;
    coord[i] = *v;
  }
  const double x1 = coord[0], y1 = coord[1], x2 = coord[2], y2 = coord[3];
  const double xl = kMargineX + x1;
  const double hx = std::fabs(x2 - x1) / 2, hy = std::fabs(y2 - y1) / 2;
  PosizioniCarico p;
  // A member at most 45° from horizontal counts as a beam; e.g. ends (0,0) and (400,300) give hx
  // 200 ≥ hy 150.
  if (hx >= hy) {
    p.trave = true;
    p.iconaLeft = xl + hx;
    p.iconaTop = y1 - hy;
    p.strisciaTop = y1 + altezzaStriscia;
    p.strisciaLeft = xl;
    p.strisciaWidth = std::fabs(x2 - x1);
    p.etichettaLeft = p.strisciaLeft;
    p.etichettaTop = p.strisciaTop + 1.5 * altezzaStriscia;
    p.etichetta = "Kg. " + cella(riga, colonna::kCaricoVert);
  } else {
    // A steeper member gets only the marker, at the start's x and halfway up in y; `trave` keeps
    // its initial value.
    p.iconaTop = y1 + hy;
    p.iconaLeft = xl;
  }
  return p;
}

}  // namespace workbench
