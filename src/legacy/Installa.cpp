#include "legacy/Installa.h"

#include "legacy/CentroLegacy.h"
#include "legacy/InputTelaioInterattivo.h"
#include "model/AppContext.h"
#include "structure/Centro.h"
#include "workbench/FrmLista.h"

namespace legacy {

void installa(model::AppContext& context) {
  ui::Windows<model::AppContext>& windows = context.windows();
  windows.onLoad<structure::Centro>([&context](structure::Centro& centro) { new CentroLegacy(centro, context); });
  windows.onLoad<workbench::FrmLista>(
      [&context](workbench::FrmLista& lista) { new InputTelaioInterattivo(lista, context); });
}

}  // namespace legacy
