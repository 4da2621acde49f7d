#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "db/Database.h"
#include "model/AppContext.h"

namespace frames {

// One storey as the static seismic forces see it: its height h (m) and its
// seismic weight W (kN).
struct PianoSismico {
  double alt = 0;
  double peso = 0;
};

// The five coefficients S, R, E, B, I read from their texts as the boxes take
// them ("6,5" is 6.5); nullopt when one is not a number.
std::optional<std::array<double, 5>> coefficientiNumerici(const job::Coefficients& coefficienti);

// The static seismic force of each storey, storeys from the lowest: with
// C = (S - 2) / 100, z_k the elevation of storey k and
// gamma_k = z_k * sum(W) / sum(W z), F_k = C * R * E * B * I * gamma_k * W_k
// multiplied in that order, rounded half away from zero to 2 decimals as the
// mask "##0.0#" rounds. nullopt when sum(W z) is 0 or a force is not finite.
std::optional<std::vector<double>> forzeSismiche(double S, double R, double E, double B, double I,
                                                 const std::vector<PianoSismico>& piani);

// The distribution coefficient gamma_k = z_k * sum(W) / sum(W z) of each
// storey, storeys from the lowest (not finite when sum(W z) is 0).
std::vector<double> coefficientiDistribuzione(const std::vector<PianoSismico>& piani);

// Stores the forces of storeys 1..n (forze[k] on NumPiano k + 1) as the two
// seismic load schemes: FxSchemaCaricoCond1 = FySchemaCaricoCond2 = F,
// FySchemaCaricoCond1 = FxSchemaCaricoCond2 = 0, the moments untouched; in one
// transaction (a savepoint inside the caller's) that finds the job and each
// storey still there. Throws db::Error.
void salvaForzeSismiche(db::Database& database, std::int64_t job, const std::vector<double>& forze);

// x rounded half away from zero to 2 decimals, as a mask "0.00" shows it.
double arrotondaCentesimi(double x);

}  // namespace frames
