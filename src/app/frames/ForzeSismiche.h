#pragma once

#include <optional>
#include <vector>

#include "app/job/Coefficients.h"
#include "app/job/Records.h"

namespace frames {

// One storey as the static seismic forces see it: its height h (m) and its
// seismic weight W (kN).
struct PianoSismico {
  double alt = 0;
  double peso = 0;
};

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

// The forces of the job's storeys (numbered 1..n, from storey 1) with their
// distribution coefficients. Refused ("forze sismiche non calcolabili con i
// coefficienti e i pesi dei piani."): a coefficient not a number, a storey
// without height or weight, sum(W z) = 0, a force not finite.
struct ForzePiani {
  std::vector<double> gamma;
  std::vector<double> forze;
};
ForzePiani forzeDeiPiani(const job::Coefficients& coefficienti, const std::vector<job::Piano>& piani);

// x rounded half away from zero to 2 decimals, as a mask "0.00" shows it.
double arrotondaCentesimi(double x);

}  // namespace frames
