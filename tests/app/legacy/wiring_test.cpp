#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <stdexcept>

#include "LegacyFixture.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/Compagno.h"

namespace legacytest {
namespace {

using WiringTest = LegacyTest;

TEST_F(WiringTest, EveryFreshWindowGetsItsOwnCompanion) {
  QPointer<legacy::CentroLegacy> first(&legacy::CentroLegacy::of(centro()));
  EXPECT_EQ(&centro(), first->parent());
  EXPECT_EQ(first.data(), &legacy::CentroLegacy::of(centro()));  // one per window

  context.windows().unload<structure::Centro>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());  // gone with its window
  legacy::CentroLegacy& second = legacy::CentroLegacy::of(centro());
  EXPECT_EQ(&centro(), second.parent());
}

TEST(Wiring, AWindowWithoutTheHooksHasNoCompanion) {
  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  context::AppContext bare{tdb.db(), dialogs, tdb.paths()};
  EXPECT_THROW(legacy::CentroLegacy::of(bare.windows().get<structure::Centro>()), std::logic_error);
}

TEST_F(WiringTest, HoldersAreTheWindowsOwnWhereTheyExistAndHiddenNewOnesElsewhere) {
  QLineEdit* existing = legacy::holder(centro(), centro().centralWidget(), "Text22", "nuovo");
  EXPECT_EQ(control<QLineEdit>("Text22"), existing);
  EXPECT_EQ("16", existing->text());

  QLineEdit* made = legacy::holder(centro(), centro().centralWidget(), "TextProva", "testo di progetto");
  EXPECT_EQ("testo di progetto", made->text());
  EXPECT_TRUE(made->isHidden());
  EXPECT_EQ(made, legacy::holder(centro(), centro().centralWidget(), "TextProva", "altro"));
}

}  // namespace
}  // namespace legacytest
