// The wiring of the context's views: each reaches the one window that shows it.
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/application/GestCantiere.h"
#include "app/context/Views.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Centro.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"
#include "support/CartellaProva.h"
#include "support/qt/StructureWindowTest.h"

namespace {

class Collegamento : public testsupport::StructureWindowTest<> {
 protected:
  Collegamento() {
    // The engine window reads its settings file and the command line when it loads.
    context.setProgramFolder(programma.percorso());
    context.setArgomenti({});
  }

  // The view loads W hidden on first use, is that window, and is unloaded with it.
  template <class View, class W>
  void expectWired() {
    SCOPED_TRACE(typeid(W).name());
    EXPECT_FALSE(context.viewLoaded<View>());
    View& view = context.view<View>();
    ASSERT_TRUE(context.windows().isLoaded<W>());
    W& window = context.windows().get<W>();
    EXPECT_EQ(&view, static_cast<View*>(&window));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(context.viewLoaded<View>());
    context.windows().unload<W>();
    EXPECT_FALSE(context.windows().isLoaded<W>());
    EXPECT_FALSE(context.viewLoaded<View>());
  }

  testsupport::CartellaProva programma;
};

TEST_F(Collegamento, EveryViewIsTheWindowThatShowsIt) {
  expectWired<context::JobListView, application::GestCantiere>();
  expectWired<context::StructureView, structure::Centro>();
  expectWired<context::FramesView, frames::frmTelaio>();
  expectWired<context::EngineView, enginewindow::FormQuenzar>();
  expectWired<context::DiagramView, workbench::DiagrTel>();
  expectWired<context::NumberingView, workbench::ContNodi>();
}

}  // namespace
