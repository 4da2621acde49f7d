/*
 * Drives the progress window frmProg through the application's window registry: inizia resets it
 * to zero and shows it, passo adds one, and chiudi unloads it.
 */
#include "app/frames/AvanzamentoFinestra.h"

#include "app/context/AppContext.h"
#include "app/frames/frmProg.h"

namespace frames {

void AvanzamentoFinestra::inizia(int massimo) {
  frmProg& barra = context_.windows().get<frmProg>();
  barra.setMaximum(massimo);
  barra.setValue(0);
  barra.show();
}

void AvanzamentoFinestra::passo() {
  frmProg& barra = context_.windows().get<frmProg>();
  barra.setValue(barra.value() + 1);
}

void AvanzamentoFinestra::chiudi() { context_.windows().unload<frmProg>(); }

}  // namespace frames
