#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/job/Coefficients.h"
#include "app/job/Records.h"

// What the engine input still lacks, as the engine window's pre-check and
// the earlier floor check list it (each in its own words).
namespace frames {

// The coefficients (S, R, E, B, I by position) whose text is not a number.
std::vector<std::size_t> coefficientiMancanti(const job::Coefficients& coefficienti);

// A storey value that is missing: the storey and which value.
enum class DatoPiano { Altezza, Area, Xm, Ym, Peso };  // Alt, Area, Xm, Ym, WiPiano
struct DatoMancante {
  std::int64_t piano = 0;
  DatoPiano dato = DatoPiano::Altezza;
  bool operator==(const DatoMancante&) const = default;
};

// The storeys from their count down to 1, by number; of each, in the order
// above, every value that is empty or 0 (the height also when below 0 if
// `altezzaPositiva`). A number with no storey lacks all five.
std::vector<DatoMancante> datiPianiMancanti(const std::vector<job::Piano>& piani, bool altezzaPositiva);

}  // namespace frames
