// Fuzz target: a number typed by the user, as a grid cell takes it
// (db::parseTyped) and as a box does (parseLocale, parseWhole for a whole
// number). Input: the text as typed, any bytes. Besides the sanitizers'
// findings, a reading that breaks what the readers promise each other aborts:
// what a box takes, a grid cell takes as the same number; a whole number is
// the box's number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/db/NumberText.h"

namespace {

void fallisci(const char* perche, std::string_view testo) {
  std::fprintf(stderr, "fuzz_numero_digitato: %s; testo \"%.*s\"\n", perche, static_cast<int>(testo.size()),
               testo.data());
  std::abort();
}

bool stessoNumero(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view testo(reinterpret_cast<const char*>(data), size);
  const std::optional<double> cella = db::parseTyped(testo);
  const std::optional<double> casella = db::parseLocale(testo);
  const std::optional<std::int64_t> intero = db::parseWhole(testo);
  if (casella && (!cella || !stessoNumero(*casella, *cella))) fallisci("la cella non legge il numero della casella", testo);
  if (intero && (!casella || *casella != static_cast<double>(*intero)))
    fallisci("il numero intero non è quello della casella", testo);
  return 0;
}
