#include "application/Collegamento.h"

#include "application/GestCantiere.h"
#include "model/AppContext.h"
#include "model/StructureView.h"
#include "model/Views.h"
#include "structure/Centro.h"

namespace application {

void collegaFinestre(model::AppContext& context) {
  context.wireView<model::JobListView, GestCantiere>();
  context.wireView<model::StructureView, structure::Centro>();
}

}  // namespace application
