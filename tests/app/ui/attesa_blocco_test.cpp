// Another program's lock met by the statements of one action of the user's:
// they wait once in all, under the busy pointer, then the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/ui/AttesaBlocco.h"
#include "app/ui/Bindings.h"
#include "support/db/AltroProgramma.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scripted answers that note whether the busy pointer was up as each box came.
class DialogsSottoIlPuntatore : public testsupport::ScriptedDialogs {
 public:
  std::vector<bool> occupato;

 protected:
  bool message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) override {
    const QCursor* cursore = QApplication::overrideCursor();
    occupato.push_back(cursore != nullptr && cursore->shape() == Qt::WaitCursor);
    return ScriptedDialogs::message(kind, text, title, icon);
  }
};

TEST(AttesaBlocco, TheStatementsOfOneActionWaitOnceUnderTheBusyPointer) {
  testsupport::TempDatabase tdb;
  db::Database& d = tdb.db();
  const std::int64_t job = testsupport::JobBuilder(d).name("Scuola").storeys(2).grid(2, 2).build();
  // Long enough that three waits of their own stand clear of one shared.
  const std::chrono::milliseconds attesa{300};
  testsupport::legaAttesaBloccoProva(d, attesa);
  db::RecordSet cantiere(d, {"Cantiere", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
  db::RecordSet piani(d, {"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
  db::RecordSet pilastri(d, {"Pilastro", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
  DialogsSottoIlPuntatore dialogs;
  testsupport::LockOfAnotherProgram lock(tdb.paths().database());

  // Three reads of one action, each of which used to wait of its own.
  QCoreApplication::processEvents();
  dialogs.expectInfo(testsupport::letturaInUso(d));
  Clock::time_point inizio = Clock::now();
  EXPECT_FALSE(ui::refresh(dialogs, {&cantiere, &piani, &pilastri}));
  const Clock::duration azione = Clock::now() - inizio;
  EXPECT_GE(azione, attesa);
  // Three waits of their own would take three times as long: one action's wait is shared.
  EXPECT_LT(azione, 2.5 * attesa);
  EXPECT_EQ(std::vector<bool>{true}, dialogs.occupato);
  QCoreApplication::processEvents();  // the action over: the pointer back
  EXPECT_EQ(nullptr, QApplication::overrideCursor());

  // The next action waits afresh.
  dialogs.expectInfo(testsupport::letturaInUso(d));
  inizio = Clock::now();
  EXPECT_FALSE(ui::refresh(dialogs, {&piani}));
  EXPECT_GE(Clock::now() - inizio, attesa);
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<bool>{true, true}), dialogs.occupato);
  EXPECT_EQ(nullptr, QApplication::overrideCursor());

  lock.release();
  EXPECT_TRUE(ui::refresh(dialogs, {&cantiere, &piani, &pilastri}));
  EXPECT_EQ(2, piani.rowCount());
}

}  // namespace
