/*
 * Drives the registry's frmProg window. inizia sets the maximum, resets the value and shows the
 * window; passo adds one; chiudi unloads it.
 */
#include "frames/AvanzamentoFinestra.h"

#include "model/AppContext.h"
#include "model/frmProg.h"

namespace frames {

void AvanzamentoFinestra::inizia(int massimo) {
  model::frmProg& barra = context_.windows().get<model::frmProg>();
  barra.setMaximum(massimo);
  barra.setValue(0);
  barra.show();
}

void AvanzamentoFinestra::passo() {
  model::frmProg& barra = context_.windows().get<model::frmProg>();
  barra.setValue(barra.value() + 1);
}

void AvanzamentoFinestra::chiudi() { context_.windows().unload<model::frmProg>(); }

}  // namespace frames
