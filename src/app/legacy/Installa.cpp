/*
 * Registers one load hook per legacy window type, each building that window's companion every time
 * the window loads. The hooks capture the context by reference, so it must outlive every window
 * load.
 */
#include "app/legacy/Installa.h"

#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/editors/FrmSez.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/enginewindow/formAbout.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/FormAboutLegacy.h"
#include "app/legacy/FormQuenzarLegacy.h"
#include "app/legacy/FrmSezLegacy.h"
#include "app/legacy/GestCantiereLegacy.h"
#include "app/legacy/InputTelaioInterattivo.h"
#include "app/structure/Centro.h"
#include "app/workbench/FrmLista.h"

namespace legacy {

void installa(context::AppContext& context) {
  ui::Windows<context::AppContext>& windows = context.windows();
  windows.onLoad<structure::Centro>([&context](structure::Centro& centro) { new CentroLegacy(centro, context); });
  // The frame input parents itself to the listing window, so it goes when that window goes.
  windows.onLoad<workbench::FrmLista>(
      [&context](workbench::FrmLista& lista) { new InputTelaioInterattivo(lista, context); });
  windows.onLoad<application::GestCantiere>(
      [&context](application::GestCantiere& lista) { new GestCantiereLegacy(lista, context); });
  windows.onLoad<enginewindow::formAbout>(
      [&context](enginewindow::formAbout& about) { new FormAboutLegacy(about, context); });
  // The only hook that does not pass the context.
  windows.onLoad<enginewindow::FormQuenzar>([](enginewindow::FormQuenzar& form) { new FormQuenzarLegacy(form); });
  windows.onLoad<editors::FrmSez>([&context](editors::FrmSez& sezioni) { new FrmSezLegacy(sezioni, context); });
}

}  // namespace legacy
