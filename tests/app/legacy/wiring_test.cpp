/*
 * Checks how legacy companions and job-bound windows are wired into the window registry.
 * CentroLegacy::of gives one companion per window, parented to it, which is destroyed with the
 * window and made anew for the next window. Opening another job unloads the listed windows that no
 * control opens. A context built without the fixture throws std::logic_error from of. holder
 * returns a window's existing named line edit, or otherwise creates a hidden one holding the given
 * text and reuses it on later calls.
 */
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <stdexcept>

#include "LegacyFixture.h"
#include "app/editors/FrmStato.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/Compagno.h"
#include "app/legacy/FinestraDatiStrutt.h"
#include "app/legacy/frmDelPil.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"
#include "app/workbench/FrmLista.h"

namespace legacytest {
namespace {

using WiringTest = LegacyTest;

TEST_F(WiringTest, EveryFreshWindowGetsItsOwnCompanion) {
  QPointer<legacy::CentroLegacy> first(&legacy::CentroLegacy::of(centro()));
  EXPECT_EQ(&centro(), first->parent());
  EXPECT_EQ(first.data(), &legacy::CentroLegacy::of(centro()));  // one per window

  context.windows().unload<structure::Centro>();
  // unload defers the deletion, so the posted DeferredDelete events are delivered before the
  // QPointer is checked for null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());  // gone with its window
  legacy::CentroLegacy& second = legacy::CentroLegacy::of(centro());
  EXPECT_EQ(&centro(), second.parent());
}

// The windows no control opens hold rows, or copies of rows, of the job open
// when they were filled: another job's opening drops them like the others.
TEST_F(WiringTest, TheWindowsNothingShowsAreDroppedWhenAnotherJobOpens) {
  const std::int64_t alfa = job("Alfa");
  const std::int64_t beta = job("Beta");
  apri(alfa);
  ui::Windows<context::AppContext>& w = context.windows();
  w.get<legacy::FinestraDatiStrutt>();
  w.get<legacy::frmDelPil>();
  w.get<editors::FrmStato>();
  w.get<workbench::DiagrTel>();
  w.get<workbench::FrmLista>();
  w.get<workbench::ContNodi>();
  apri(beta);
  EXPECT_FALSE(w.isLoaded<legacy::FinestraDatiStrutt>());
  EXPECT_FALSE(w.isLoaded<legacy::frmDelPil>());
  EXPECT_FALSE(w.isLoaded<editors::FrmStato>());
  EXPECT_FALSE(w.isLoaded<workbench::DiagrTel>());
  EXPECT_FALSE(w.isLoaded<workbench::FrmLista>());
  EXPECT_FALSE(w.isLoaded<workbench::ContNodi>());
}

TEST(Wiring, AWindowWithoutTheHooksHasNoCompanion) {
  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  // This context is built directly rather than through the fixture, and of then throws.
  context::AppContext bare{tdb.db(), dialogs, tdb.paths()};
  EXPECT_THROW(legacy::CentroLegacy::of(bare.windows().get<structure::Centro>()), std::logic_error);
}

TEST_F(WiringTest, HoldersAreTheWindowsOwnWhereTheyExistAndHiddenNewOnesElsewhere) {
  // The existing "Text4" keeps its own text; "nuovo" is ignored.
  QLineEdit* existing = legacy::holder(centro(), centro().centralWidget(), "Text4", "nuovo");
  EXPECT_EQ(control<QLineEdit>("Text4"), existing);
  EXPECT_EQ("Text4", existing->text());

  QLineEdit* made = legacy::holder(centro(), centro().centralWidget(), "TextProva", "testo di progetto");
  EXPECT_EQ("testo di progetto", made->text());
  EXPECT_TRUE(made->isHidden());
  // A second call finds the one it made, and "altro" is not applied.
  EXPECT_EQ(made, legacy::holder(centro(), centro().centralWidget(), "TextProva", "altro"));
}

}  // namespace
}  // namespace legacytest
