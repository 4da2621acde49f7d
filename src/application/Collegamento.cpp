/*
 * Pairs each of six views of the application context with a window class, one wireView call per
 * pair, all in one function.
 */
#include "application/Collegamento.h"

#include "application/GestCantiere.h"
#include "enginewindow/FormQuenzar.h"
#include "frames/frmTelaio.h"
#include "model/AppContext.h"
#include "model/StructureView.h"
#include "model/Views.h"
#include "structure/Centro.h"
#include "workbench/ContNodi.h"
#include "workbench/DiagrTel.h"

namespace application {

// In each call the first type is the model view and the second is the window class wired to it.
void collegaFinestre(model::AppContext& context) {
  context.wireView<model::JobListView, GestCantiere>();
  context.wireView<model::StructureView, structure::Centro>();
  context.wireView<model::FramesView, frames::frmTelaio>();
  context.wireView<model::EngineView, enginewindow::FormQuenzar>();
  context.wireView<model::DiagramView, workbench::DiagrTel>();
  context.wireView<model::NumberingView, workbench::ContNodi>();
}

}  // namespace application
