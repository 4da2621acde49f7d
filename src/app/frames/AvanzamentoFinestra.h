#pragma once

#include "app/frames/Avanzamento.h"

namespace context {
class AppContext;
}

namespace frames {

// Through the progress window frmProg: shown modeless from 0, each step one
// more, unloaded at the end.
class AvanzamentoFinestra : public Avanzamento {
 public:
  explicit AvanzamentoFinestra(context::AppContext& context) : context_(context) {}
  void inizia(int massimo) override;
  void passo() override;
  void chiudi() override;

 private:
  context::AppContext& context_;
};

}  // namespace frames
