#include "engine/numeric/Annullamento.h"

namespace numeric {

namespace {

// The request of the run of this thread; none outside a run.
thread_local const std::atomic<bool>* richiestaCorrente = nullptr;

}  // namespace

RichiestaAnnullamento::RichiestaAnnullamento(const std::atomic<bool>* richiesta)
    : precedente_(richiestaCorrente) {
  richiestaCorrente = richiesta;
}

RichiestaAnnullamento::~RichiestaAnnullamento() { richiestaCorrente = precedente_; }

void verificaAnnullamento() {
  if (richiestaCorrente != nullptr && richiestaCorrente->load(std::memory_order_relaxed)) throw CalcoloAnnullato{};
}

}  // namespace numeric
