// Fuzz target: the report number formatter on arbitrary doubles and masks.
// Input: 8 bytes of a double, then the mask; a byte outside the characters
// the report masks use is mapped onto them, and a mask without '#' gets one
// (such a mask is a programming error, not data).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/numeric/NumericError.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/Numformat.h"

namespace {

constexpr std::string_view kAlfabeto = "#.^ -=%:gtkNmE+0(";
constexpr std::size_t kMaxMaschera = 80;

void fallisci(const std::string& perche, std::string_view maschera, double x) {
  std::fprintf(stderr, "fuzz_numformat: %s; maschera \"%.*s\", valore %.17g\n", perche.c_str(),
               static_cast<int>(maschera.size()), maschera.data(), x);
  std::abort();
}

// The value a filled field shows back, for masks without an exponent mark:
// within half a unit of the last place (and the double's own precision).
void verificaValore(const engine::MascheraNumformat& m, const std::string& testo, std::string_view maschera,
                    double x) {
  const std::string campo = testo.substr(m.prefisso.size(), static_cast<std::size_t>(m.lunghezzaCampo));
  if (campo.find('+') != std::string::npos || m.cifreEsponente > 0) return;
  if (campo.find_first_of("0123456789") == std::string::npos) return;  // a field of '.' only
  const double letto = engine::ValoreCampo(campo);
  const double passo = m.cifreDecimali > 0 ? std::pow(10.0, -m.cifreDecimali) : 1.0;
  if (std::fabs(letto - x) > 0.5 * passo * (1 + 1e-9) + 1e-12 * std::fabs(x))
    fallisci("il campo \"" + campo + "\" non mostra il valore", maschera, x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return -1;
  double x = 0;
  std::memcpy(&x, data, sizeof x);
  std::string maschera;
  for (std::size_t i = sizeof x; i < size && maschera.size() < kMaxMaschera; ++i) {
    const char c = static_cast<char>(data[i]);
    maschera.push_back(kAlfabeto.find(c) != std::string_view::npos ? c : kAlfabeto[data[i] % kAlfabeto.size()]);
  }
  if (maschera.find('#') == std::string::npos) maschera.push_back('#');

  const engine::MascheraNumformat m(maschera);
  std::string testo;
  try {
    testo = engine::Numformat(maschera, x);
  } catch (const numeric::NumericError& e) {
    // Refused: a value that is not finite, or an exponent too long for its mark.
    if ((std::isfinite(x) && m.cifreEsponente == 0) || std::string(e.what()) != engine::kErroreNumformat)
      fallisci(std::string("errore inatteso: ") + e.what(), maschera, x);
    return 0;
  }
  if (!std::isfinite(x)) fallisci("valore non finito stampato \"" + testo + "\"", maschera, x);
  if (testo.size() != maschera.size()) fallisci("lunghezza \"" + testo + "\"", maschera, x);
  if (testo.compare(0, m.prefisso.size(), m.prefisso) != 0) fallisci("prefisso \"" + testo + "\"", maschera, x);
  verificaValore(m, testo, maschera, x);
  if (engine::Numformat(m, x) != testo) fallisci("maschera divisa e testo danno risultati diversi", maschera, x);
  return 0;
}
