/*
 * Binds each of the six context views to the window class that shows it, with one wiring call per
 * view.
 */
#include "app/application/Collegamento.h"

#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/context/StructureView.h"
#include "app/context/Views.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Centro.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"

namespace application {

void collegaFinestre(context::AppContext& context) {
  // Each call pairs a view type, given first, with the window class shown for it, given second.
  // The job list view is served by this namespace's GestCantiere.
  context.wireView<context::JobListView, GestCantiere>();
  context.wireView<context::StructureView, structure::Centro>();
  context.wireView<context::FramesView, frames::frmTelaio>();
  context.wireView<context::EngineView, enginewindow::FormQuenzar>();
  context.wireView<context::DiagramView, workbench::DiagrTel>();
  context.wireView<context::NumberingView, workbench::ContNodi>();
}

}  // namespace application
