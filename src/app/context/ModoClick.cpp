#include "app/context/ModoClick.h"

#include <utility>

namespace context {

void ModiClick::avvia(ModoClick modo, Fine fine) {
  chiudi(modo);
  attivo_ = modo;
  fine_ = std::move(fine);
}

void ModiClick::chiudi(ModoClick seguente) {
  // Ended before its end runs: an end that clears the plan ends nothing more.
  const Fine fine = std::exchange(fine_, nullptr);
  attivo_ = ModoClick::Nessuno;
  if (fine) fine(seguente);
}

}  // namespace context
