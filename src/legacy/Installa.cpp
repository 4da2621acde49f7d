#include "legacy/Installa.h"

#include "legacy/CentroLegacy.h"
#include "model/AppContext.h"
#include "structure/Centro.h"

namespace legacy {

void installa(model::AppContext& context) {
  ui::Windows<model::AppContext>& windows = context.windows();
  windows.onLoad<structure::Centro>([&context](structure::Centro& centro) { new CentroLegacy(centro, context); });
}

}  // namespace legacy
