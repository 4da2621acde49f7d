/*
 * Computes and stores the static seismic forces of a job's storeys. The coefficient texts are
 * parsed, and each storey's distribution coefficient is derived from the elevations and weights.
 * The forces are rounded to cents through the number mask. salvaForzeSismiche then writes them
 * storey by storey inside one transaction.
 */
#include "frames/ForzeSismiche.h"

#include <cmath>

#include "db/NumberText.h"

namespace frames {

// Rounds by formatting with the mask and parsing the text back; if the text does not parse, x is
// returned unrounded.
double arrotondaCentesimi(double x) { return db::parseLocale(db::formatMask(x, "0.00")).value_or(x); }

std::optional<std::array<double, 5>> coefficientiNumerici(const job::Coefficients& coefficienti) {
  std::array<double, 5> valori{};
  for (std::size_t i = 0; i < valori.size(); ++i) {
    const std::optional<double> v = db::parseLocale(coefficienti.texts[i]);
    if (!v) return std::nullopt;
    valori[i] = *v;
  }
  return valori;
}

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
  // Example: heights 3,3 and weights 100,100 give z = 3,6, sum(W) = 200 and sum(Wz) = 900, so
  // gamma = 0.667 and 1.333.
  for (double& g : z) g = g * sommaW / sommaWz;
  return z;
}

std::optional<std::vector<double>> forzeSismiche(double S, double R, double E, double B, double I,
                                                 const std::vector<PianoSismico>& piani) {
  const double C = (S - 2) / 100;
  double sommaWz = 0;
  double quota = 0;
  for (const PianoSismico& p : piani) sommaWz += p.peso * (quota += p.alt);
  // sum(W z) is computed here as well, so a zero or non-finite divisor is refused before the
  // distribution coefficients divide by it.
  if (sommaWz == 0 || !std::isfinite(sommaWz)) return std::nullopt;
  const std::vector<double> gamma = coefficientiDistribuzione(piani);
  std::vector<double> forze(piani.size());
  for (std::size_t k = 0; k < piani.size(); ++k) {
    const double F = C * R * E * B * I * gamma[k] * piani[k].peso;
    if (!std::isfinite(F)) return std::nullopt;
    forze[k] = arrotondaCentesimi(F);  // the mask "##0.0#" keeps 2 decimals
  }
  return forze;
}

void salvaForzeSismiche(db::Database& database, std::int64_t job, const std::vector<double>& forze) {
  db::Transaction transazione = database.begin(job);
  for (std::size_t k = 0; k < forze.size(); ++k) {
    const std::int64_t stored = database.exec(
        "UPDATE Piano SET FxSchemaCaricoCond1 = ?1, FySchemaCaricoCond1 = 0, FxSchemaCaricoCond2 = 0, "
        "FySchemaCaricoCond2 = ?1 WHERE NumCantiere = ?2 AND NumPiano = ?3",
        {forze[k], job, std::int64_t(k + 1)});
    // A storey whose row went (or whose number is no longer a number) would keep old forces.
    if (stored == 0) {
      throw db::Error(db::Status::failure(db::Reason::RowGone, "storey " + std::to_string(k + 1) + " not found",
                                          database.path().string()));
    }
  }
  transazione.commit();
}

}  // namespace frames
