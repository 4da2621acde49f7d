// Fuzz target: a number typed by the user into any box or cell, as the
// program reads it (db::parseTyped, parseWhole for a whole number, notANumber
// for the refusal's words). Input: the text as typed, any bytes. Besides the
// sanitizers' findings, a reading that breaks what the readers promise each
// other aborts: a text in the user's own format (parseLocale) is the same
// number typed, a zero whatever its sign is 0; a whole number is the typed
// number; a refused text is said to be no number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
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
  const std::optional<double> digitato = db::parseTyped(testo);
  const std::optional<double> locale = db::parseLocale(testo);
  const std::optional<std::int64_t> intero = db::parseWhole(testo);
  if (locale && (!digitato || !stessoNumero(*locale == 0 ? 0.0 : *locale, *digitato)))
    fallisci("il numero digitato non è quello del formato dell'utente", testo);
  if (digitato && *digitato == 0 && std::signbit(*digitato)) fallisci("uno zero letto con il segno", testo);
  if (intero && (!digitato || *digitato != static_cast<double>(*intero)))
    fallisci("il numero intero non è quello digitato", testo);
  if (!digitato && db::notANumber(testo).find("non è un numero") == std::string::npos)
    fallisci("un testo rifiutato non detto non numero", testo);
  return 0;
}
