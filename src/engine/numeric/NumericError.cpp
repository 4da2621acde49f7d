/*
 * Builds numeric errors that carry their message text plus a routine name and error number, parsed
 * from the text or given directly.
 */
#include "engine/numeric/NumericError.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace numeric {

NumericError::NumericError(const std::string& testo, Kind kind)
    : std::runtime_error(testo), kind_(kind) {
  // "ERRORE <n> in <routine> - ..."
  std::string_view t = testo;
  constexpr std::string_view kPrefisso = "ERRORE ";
  if (!t.starts_with(kPrefisso)) return;
  t.remove_prefix(kPrefisso.size());
  int n = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc()) return;
  t.remove_prefix(static_cast<std::size_t>(p - t.data()));
  constexpr std::string_view kIn = " in ";
  if (!t.starts_with(kIn)) return;
  t.remove_prefix(kIn.size());
  // Both fields are set only after the whole prefix matches, so a partial match leaves routine ""
  // and number 0. For example, "ERRORE 3 in InversaMat - matrice singolare" gives 3 and
  // "InversaMat".
  auto fine = t.find(" - ");
  if (fine == std::string_view::npos) return;
  numero_ = n;
  routine_ = std::string(t.substr(0, fine));
}

NumericError::NumericError(const std::string& testo, Kind kind, std::string routine, int numero)
    : std::runtime_error(testo), kind_(kind), routine_(std::move(routine)), numero_(numero) {}

}  // namespace numeric
