/*
 * Computes the static seismic force of each storey from the five job coefficients and the storeys'
 * heights and weights. coefficientiDistribuzione turns the storeys' cumulative elevations into
 * distribution coefficients, forzeSismiche checks that the weighted elevation sum is usable before
 * it scales those coefficients into rounded forces, and forzeDeiPiani feeds them from the job's
 * records, turning every failure into the same refusal.
 */
#include "app/frames/ForzeSismiche.h"

#include <cmath>

#include "app/db/NumberText.h"
#include "app/frames/RifiutoDati.h"

namespace frames {

// Rounds by writing x through the mask and reading it back, so the result matches what the mask
// shows; if the text does not parse back, x comes back unrounded.
double arrotondaCentesimi(double x) { return db::parseLocale(db::formatMask(x, "0.00")).value_or(x); }

std::vector<double> coefficientiDistribuzione(const std::vector<PianoSismico>& piani) {
  std::vector<double> z(piani.size());
  double sommaW = 0;
  double sommaWz = 0;
  double quota = 0;
  for (std::size_t k = 0; k < piani.size(); ++k) {
    quota += piani[k].alt;
    z[k] = quota;
    sommaW += piani[k].peso;
    sommaWz += piani[k].peso * z[k];
  }
  // E.g. heights 3 and 3 with weights 100 and 200: z = 3 and 6, sum(W) = 300, sum(Wz) = 300 + 1200
  // = 1500, so gamma = 0.6 and 1.2.
  for (double& g : z) g = g * sommaW / sommaWz;
  return z;
}

std::optional<std::vector<double>> forzeSismiche(double S, double R, double E, double B, double I,
                                                 const std::vector<PianoSismico>& piani) {
  const double C = (S - 2) / 100;
  double sommaWz = 0;
  double quota = 0;
  // The sum is computed here as well so that a zero sum, also with no storeys, gives nullopt
  // before the coefficients divide by it.
  for (const PianoSismico& p : piani) sommaWz += p.peso * (quota += p.alt);
  if (sommaWz == 0 || !std::isfinite(sommaWz)) return std::nullopt;
  const std::vector<double> gamma = coefficientiDistribuzione(piani);
  std::vector<double> forze(piani.size());
  for (std::size_t k = 0; k < piani.size(); ++k) {
    // The factors are multiplied left to right, so the floating result follows this exact order.
    const double F = C * R * E * B * I * gamma[k] * piani[k].peso;
    if (!std::isfinite(F)) return std::nullopt;
    forze[k] = arrotondaCentesimi(F);  // the mask "##0.0#" keeps 2 decimals
  }
  return forze;
}

ForzePiani forzeDeiPiani(const job::Coefficients& coefficienti, const std::vector<job::Piano>& piani) {
  const RifiutoDati nonCalcolabili("forze sismiche non calcolabili con i coefficienti e i pesi dei piani.");
  const auto c = coefficienti.numbers();
  if (!c) throw nonCalcolabili;
  std::vector<PianoSismico> sismici;
  for (const job::Piano& p : piani) {
    if (!p.Alt || !p.WiPiano) throw nonCalcolabili;
    sismici.push_back({*p.Alt, *p.WiPiano});
  }
  auto forze = forzeSismiche((*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4], sismici);
  if (!forze) throw nonCalcolabili;
  // The coefficients are recomputed from the same storeys, so they match the forces.
  return {coefficientiDistribuzione(sismici), std::move(*forze)};
}

}  // namespace frames
