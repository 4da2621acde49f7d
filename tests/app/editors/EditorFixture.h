#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <string>
#include <vector>

#include "support/db/Snapshot.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/RecordingStructureView.h"

namespace modeltest {

inline const QString kNessunCantiereAperto = QStringLiteral("Operazione non possibile: nessun cantiere aperto.");

// The editors' world: an open job of 3 storeys on a 2 x 2 grid (columns 1, 2
// on the bottom row, 3, 4 above), another job beside it, and a recording
// structure view with storey 1 and the 2D plan selected.
class EditorTest : public ModelTest {
 protected:
  EditorTest() {
    view.wire();
    view.setFloors(3);
    view.scegliRigaPiano(0);
    view.selectView(0);
    view.calls.clear();
    context.setOpenJob(context::OpenJob{scuola, "Scuola", "200"});
  }

  // Every row of every table and the schema: what "nothing changed" compares.
  testsupport::Snapshot snapshot() { return testsupport::snapshot(db()); }

  // refuse("BEFORE UPDATE ON Trave WHEN NEW.Piano = 2") makes a write fail; allowAll lets it pass again.
  void allowAll() { db().exec("DROP TRIGGER IF EXISTS rifiuta"); }

  // One field of the rows of a table, in rowid order, for a job (the open one by default).
  std::vector<db::Value> field(const char* table, const char* name, std::int64_t job = 0) {
    db::RecordSet rs(db(), {table, {{{"NumCantiere", db::Op::Eq, job != 0 ? job : scuola}}}, {}});
    EXPECT_TRUE(rs.refresh().isOk());
    std::vector<db::Value> values;
    for (int row = 0; row < rs.rowCount(); ++row) values.push_back(rs.valueAt(row, name));
    return values;
  }
  // The value of a field of one column (storey, number) of the open job.
  db::Value pilastro(std::int64_t storey, std::int64_t number, const char* name) {
    db::RecordSet rs(db(), {"Pilastro",
                            {{{"NumCantiere", db::Op::Eq, scuola}},
                             {{"Piano", db::Op::Eq, storey}},
                             {{"NumPilastro", db::Op::Eq, number}}},
                            {}});
    EXPECT_TRUE(rs.refresh().isOk());
    return rs.value(name);
  }

  // The grid's focus, as the window system sends it.
  static void focus(QWidget* grid, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(grid, &event);
  }

  // A menu item of the window's menu "&File" by its object name.
  static QAction* menuItem(QMainWindow& window, const char* name) {
    QMenu* file = window.menuBar()->actions().at(0)->menu();
    EXPECT_EQ("&File", file->title());
    for (QAction* action : file->actions()) {
      if (action->objectName() == QLatin1String(name)) return action;
    }
    ADD_FAILURE() << "no menu item " << name;
    return new QAction(&window);
  }
  static QStringList menuTexts(QMainWindow& window) {
    QStringList texts;
    for (QAction* action : window.menuBar()->actions().at(0)->menu()->actions()) texts << action->text();
    return texts;
  }

  const std::int64_t scuola = testsupport::JobBuilder(db()).name("Scuola").storeys(3).grid(2, 2).build();
  const std::int64_t altro = testsupport::JobBuilder(db()).name("Altro").storeys(2).grid(2, 2).build();
  RecordingStructureView view{context};
};

}  // namespace modeltest
