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

void collegaFinestre(model::AppContext& context) {
  context.wireView<model::JobListView, GestCantiere>();
  context.wireView<model::StructureView, structure::Centro>();
  context.wireView<model::FramesView, frames::frmTelaio>();
  context.wireView<model::EngineView, enginewindow::FormQuenzar>();
  context.wireView<model::DiagramView, workbench::DiagrTel>();
  context.wireView<model::NumberingView, workbench::ContNodi>();
}

}  // namespace application
