/*
 * Registers, for six window types, a callback that runs when such a window loads and attaches a
 * legacy companion object to it. Every companion except FormQuenzarLegacy also receives the
 * application context. Each load creates a new companion with new, and this function keeps no
 * pointer to it.
 */
#include "legacy/Installa.h"

#include "application/GestCantiere.h"
#include "enginewindow/FormQuenzar.h"
#include "enginewindow/formAbout.h"
#include "legacy/CentroLegacy.h"
#include "legacy/FormAboutLegacy.h"
#include "legacy/FormQuenzarLegacy.h"
#include "legacy/FrmSezLegacy.h"
#include "legacy/GestCantiereLegacy.h"
#include "legacy/InputTelaioInterattivo.h"
#include "model/AppContext.h"
#include "model/FrmSez.h"
#include "structure/Centro.h"
#include "workbench/FrmLista.h"

namespace legacy {

void installa(model::AppContext& context) {
  ui::Windows<model::AppContext>& windows = context.windows();
  windows.onLoad<structure::Centro>([&context](structure::Centro& centro) { new CentroLegacy(centro, context); });
  windows.onLoad<workbench::FrmLista>(
      [&context](workbench::FrmLista& lista) { new InputTelaioInterattivo(lista, context); });
  windows.onLoad<application::GestCantiere>(
      [&context](application::GestCantiere& lista) { new GestCantiereLegacy(lista, context); });
  windows.onLoad<enginewindow::formAbout>(
      [&context](enginewindow::formAbout& about) { new FormAboutLegacy(about, context); });
  windows.onLoad<enginewindow::FormQuenzar>([](enginewindow::FormQuenzar& form) { new FormQuenzarLegacy(form); });
  windows.onLoad<model::FrmSez>([&context](model::FrmSez& sezioni) { new FrmSezLegacy(sezioni, context); });
}

}  // namespace legacy
