#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "EditorFixture.h"
#include "app/editors/FrmSez.h"
#include "app/editors/FrmStato.h"
#include "app/editors/SezTipo.h"
#include "app/ui/WindowUtils.h"

namespace {

using editors::FrmSez;
using editors::SezTipo;
using modeltest::refused;

class SezioniTest : public modeltest::EditorTest {
 protected:
  SezTipo& sezTipo() { return context.windows().get<SezTipo>(); }
  QAbstractItemModel* grid() { return control<QTableView>(sezTipo(), "DBGrid1")->model(); }
  std::vector<std::vector<db::Value>> sezioni() {
    return db().query("SELECT Sez, Base, Altezza FROM Sezioni ORDER BY rowid");
  }
  // Types into the cell of the current grid row, then leaves the row.
  void typeCell(int row, int column, const QString& text) {
    QAbstractItemModel* m = grid();
    ASSERT_TRUE(m->setData(m->index(row, column), text, Qt::EditRole));
    sezTipo().data1().setAbsolutePosition(row == 0 ? 1 : 0);
  }
};

TEST_F(SezioniTest, SectionCursorDrawsTheSketchOfEveryRowItStandsOnInSezOrder) {
  db().exec(
      "INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (23, NULL, 0.5), (21, 0.5, 0.3), (20, 0.3, 0.5), "
      "(22, 0.4, 0.4)");
  FrmSez& sezioni = context.windows().get<FrmSez>();
  EXPECT_FALSE(sezioni.isVisible());
  EXPECT_EQ("SEZIONI", sezioni.windowTitle());
  db::RecordSet& cursore = sezioni.cursoreSezioni();
  EXPECT_EQ(16, cursore.rowCount());  // the design source: the whole table

  // The engine-input writer's walk.
  cursore.setRecordSource({"Sezioni", {{{"Sez", db::Op::Gt, std::int64_t(19)}}}, {{"Sez", false}}});
  EXPECT_TRUE(cursore.refresh().isOk());
  const struct {
    const char* sez;
    QSize shape;
    const char* label4;
    const char* label5;
  } walk[] = {{"20", {50, 75}, "0,3 m", "0,5 m"},
              {"21", {75, 50}, "0,5 m", "0,3 m"},
              {"22", {75, 75}, "0,4 m", "0,4 m"},
              {"23", {50, 75}, " m", "0,5 m"}};  // no base: 0
  for (const auto& step : walk) {
    SCOPED_TRACE(step.sez);
    EXPECT_EQ(step.sez, control<QLineEdit>(sezioni, "Text1")->text());
    EXPECT_EQ(QRect(QPoint(350, 50), step.shape), control<QFrame>(sezioni, "Shape1")->geometry());
    EXPECT_EQ(step.label4, control<QLabel>(sezioni, "Label4")->text());
    EXPECT_EQ(step.label5, control<QLabel>(sezioni, "Label5")->text());
    cursore.moveNext();
  }
  EXPECT_TRUE(cursore.eof());

  auto* view = control<QTableView>(sezioni, "DBGrid1");
  const QStringList captions = {"Sez n.", "Base m", "Altezza m"};
  const int widths[] = {50, 60, 65};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(captions[c], view->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(widths[c], view->columnWidth(c));
  }
}

// Opened alone, it stands at the top right of the screen, where the windows
// brought to the front are packed (ui::collocaTraLeAltre), leaving the most room
// to the others.
TEST_F(SezioniTest, SectionListOpensInNumberOrderWithItsLayout) {
  db().exec("UPDATE Sezioni SET Sez = 40 WHERE Sez = 1");
  SezTipo& window = sezTipo();
  EXPECT_FALSE(window.isVisible());
  window.open();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ("SEZIONI TIPO", window.windowTitle());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = window.screen()->availableGeometry();
  const QRect cornice = ui::corniceFinestra(window);  // the title bar a window manager adds included
  EXPECT_EQ(QPoint(screen.right() + 1 - cornice.width(), screen.top()), cornice.topLeft());

  QAbstractItemModel* m = grid();
  EXPECT_EQ(12, m->rowCount());
  EXPECT_EQ("2", m->index(0, 0).data().toString());
  EXPECT_EQ("40", m->index(11, 0).data().toString());
  EXPECT_EQ("SEZIONI ", control<QLabel>(window, "DBGrid1Caption")->text());
  auto* view = control<QTableView>(window, "DBGrid1");
  EXPECT_EQ(QColor(255, 224, 192), view->palette().color(QPalette::Base));
  const QStringList captions = {"Sez.N°", "Base(m)", "Altezza(m)"};
  const int widths[] = {40, 50, 55};
  // Re-applied on the next current cell and on a refresh.
  view->setColumnWidth(1, 90);
  view->setCurrentIndex(m->index(2, 1));
  EXPECT_TRUE(window.data1().refresh().isOk());
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(captions[c], m->headerData(c, Qt::Horizontal).toString());
    // Wider where its caption needs it, not the 90 pixels set by hand.
    EXPECT_GE(view->columnWidth(c), widths[c]);
    EXPECT_LT(view->columnWidth(c), 90);
  }
  EXPECT_EQ("Command1", control<QAbstractButton>(window, "Command1")->text());
  EXPECT_EQ("Chiudi", control<QAbstractButton>(window, "SSCommand1")->text());
}

TEST_F(SezioniTest, SectionListStoresEditsAndRefusesBadValuesWithTheirMessage) {
  db().exec("UPDATE Pilastro SET Sezione = 2");
  sezTipo().open();
  typeCell(1, 1, "0,35");  // Sez 2
  EXPECT_EQ(db::Value(0.35), stored("Sezioni", "Sez", std::int64_t(2), "Base"));

  // The number is the section's key, which the columns and beams name it by: it is never typed.
  EXPECT_FALSE(grid()->flags(grid()->index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(grid()->setData(grid()->index(1, 0), "50", Qt::EditRole));
  EXPECT_EQ(db::Value(std::int64_t(2)), stored("Sezioni", "Base", 0.35, "Sez"));

  // Refused as they are typed, saying why (a section's side is above 0, as
  // the reads take it back), or by the database as the row is left.
  const auto before = sezioni();
  const struct {
    int column;
    const char* typed;
    const char* caption;
    const char* why;  // "" for the database's refusal
  } refusals[] = {
      {1, "abc", "Base(m)", "\"abc\" non è un numero"},
      {2, "1; DROP TABLE Trave", "Altezza(m)", "\"1; DROP TABLE Trave\" non è un numero"},
      {1, "' OR 1=1 --", "Base(m)", "\"' OR 1=1 --\" non è un numero"},
      {1, "-0,3", "Base(m)", "-0,3 è fuori dai limiti ammessi (maggiore di 0 e al più 100)"},
      {2, "0", "Altezza(m)", "0 è fuori dai limiti ammessi (maggiore di 0 e al più 100)"},
      {1, "150", "Base(m)", "150 è fuori dai limiti ammessi (maggiore di 0 e al più 100)"},
      {1, "0.300", "Base(m)", "\"0.300\" non è un numero: scrivere 300 se sono migliaia, 0,3 se è un decimale"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.typed);
    const QString caption = QString::fromUtf8(r.caption);
    dialogs.expectInfo(*r.why ? refused(caption, QString::fromUtf8(r.why)) : refused(caption));
    QAbstractItemModel* m = grid();
    EXPECT_EQ(!*r.why, m->setData(m->index(0, r.column), QString::fromUtf8(r.typed), Qt::EditRole));
    if (*r.why) {
      EXPECT_EQ(QString::fromUtf8(r.typed), m->index(0, r.column).data().toString());  // kept
    }
    sezTipo().data1().setAbsolutePosition(1);
    dialogs.verifyAllUsed();
    EXPECT_EQ(before, sezioni());
  }
  typeCell(1, 1, ".3");  // as the user writes it: shown and stored as 0,3
  EXPECT_EQ(db::Value(0.3), stored("Sezioni", "Sez", std::int64_t(2), "Base"));
  EXPECT_EQ(snapshot().back(), db().query("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
  EXPECT_EQ(12, grid()->rowCount());  // nothing added
}

// A new section takes the number after the greatest, the sides of the
// current one, and stands last in the number order, current on its base; the
// grid keeps its order and its current cell while sections are edited and
// saved. No number left is a refusal saying so.
TEST_F(SezioniTest, ANewSectionIsNumberedAfterTheGreatestAndTheGridKeepsItsOrder) {
  db().exec("DELETE FROM Sezioni WHERE Sez IN (5, 12)");
  sezTipo().open();
  auto* view = control<QTableView>(sezTipo(), "DBGrid1");
  const auto numeri = [&] {
    QStringList n;
    for (int r = 0; r < grid()->rowCount(); ++r) n << grid()->index(r, 0).data().toString();
    return n;
  };
  const QStringList prima = numeri();
  view->setCurrentIndex(grid()->index(2, 2));  // Sez 3
  ASSERT_TRUE(grid()->setData(grid()->index(2, 2), "0,9", Qt::EditRole));
  view->setCurrentIndex(grid()->index(3, 2));  // the row left: saved
  QCoreApplication::processEvents();           // the notice of the save read
  EXPECT_EQ(db::Value(0.9), stored("Sezioni", "Sez", std::int64_t(3), "Altezza"));
  EXPECT_EQ(prima, numeri());
  EXPECT_EQ(grid()->index(3, 2), view->currentIndex());

  menuItem(sezTipo(), "mnuNuovaSezione")->trigger();  // after 11, the greatest: 12, a free number below it left free
  QCoreApplication::processEvents();
  EXPECT_EQ(prima + QStringList{"12"}, numeri());
  EXPECT_EQ((std::vector<db::Value>{std::int64_t(12), 0.3, 0.6}), sezioni().back());  // the sides of Sez 4
  EXPECT_EQ(grid()->index(10, 1), view->currentIndex());
  ASSERT_TRUE(grid()->setData(grid()->index(10, 1), "0,45", Qt::EditRole));
  sezTipo().data1().moveFirst();
  EXPECT_EQ(db::Value(0.45), stored("Sezioni", "Sez", std::int64_t(12), "Base"));

  db().exec("UPDATE Sezioni SET Sez = 2147483647 WHERE Sez = 12");
  const auto before = sezioni();
  dialogs.expectInfo(refused("Sez.N°", "nessun numero di sezione libero dopo 2147483647"));
  menuItem(sezTipo(), "mnuNuovaSezione")->trigger();
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, sezioni());
}

// The section window shows the section types as "SEZIONI TIPO" saves them,
// a side typed there and a section added, keeping what is typed in it.
TEST_F(SezioniTest, TheSectionWindowShowsWhatTheSectionTypesSave) {
  FrmSez& sezioni = context.windows().get<FrmSez>();
  sezioni.show();
  QAbstractItemModel* vista = control<QTableView>(sezioni, "DBGrid1")->model();
  const int righe = vista->rowCount();
  ASSERT_TRUE(vista->setData(vista->index(1, 2), "0,65", Qt::EditRole));  // Sez 2, typed and not saved

  sezTipo().open();
  typeCell(0, 1, "0,35");  // Sez 1
  menuItem(sezTipo(), "mnuNuovaSezione")->trigger();
  QCoreApplication::processEvents();  // the notice of the saves read
  ASSERT_EQ(righe + 1, vista->rowCount());
  EXPECT_EQ("0,35", vista->index(0, 1).data().toString());
  EXPECT_EQ("0,65", vista->index(1, 2).data().toString());
  sezioni.memorizzaSospesi();
  EXPECT_EQ(db::Value(0.65), stored("Sezioni", "Sez", std::int64_t(2), "Altezza"));
  EXPECT_EQ(db::Value(0.35), stored("Sezioni", "Sez", std::int64_t(1), "Base"));
}

TEST_F(SezioniTest, ClosingStoresThePendingCellAndCommand1RunsTheCheck) {
  const struct {
    const char* how;
    bool menu;
  } closes[] = {{"Chiudi", false}, {"menu Chiudi (F1)", true}};
  for (const auto& c : closes) {
    SCOPED_TRACE(c.how);
    sezTipo().open();
    ASSERT_TRUE(grid()->setData(grid()->index(0, 2), c.menu ? "0,7" : "0,8", Qt::EditRole));
    if (c.menu) {
      QAction* chiudi = menuItem(sezTipo(), "mnuChiudi");
      EXPECT_EQ(QKeySequence(Qt::Key_F1), chiudi->shortcut());
      chiudi->trigger();
    } else {
      click(sezTipo(), "SSCommand1");
    }
    EXPECT_FALSE(context.windows().isLoaded<SezTipo>());
    EXPECT_EQ(db::Value(c.menu ? 0.7 : 0.8), stored("Sezioni", "Sez", std::int64_t(1), "Altezza"));
  }

  // The check of the open job: its columns of 0,30 x 0,50 need a 0,50 x 0,30 type.
  db().exec("UPDATE Pilastro SET Sezione = 2, Base = 0.3, Alt = 0.5 WHERE NumCantiere = ?", {scuola});
  db().exec("DELETE FROM Sezioni WHERE Sez = 3");
  sezTipo().open();
  dialogs.expectInfo(QStringLiteral("Attenzione!! Bisogna creare una sezione  .5 x  .3"));
  click(sezTipo(), "Command1");
}

TEST_F(SezioniTest, SpareCursorsStartOnTheirDesignTables) {
  editors::FrmStato& stato = context.windows().get<editors::FrmStato>();
  EXPECT_FALSE(stato.isVisible());
  EXPECT_EQ("Pilastro", stato.data1().tableDef().name);
  EXPECT_EQ("Trave", stato.data2().tableDef().name);
  EXPECT_EQ("Trave", stato.data3().tableDef().name);
  EXPECT_EQ("Pilastro", stato.data4().tableDef().name);
  stato.data1().setRecordSource(
      {"Pilastro", {{{"NumCantiere", db::Op::Eq, scuola}}, {{"Piano", db::Op::Eq, std::int64_t(2)}}}, {}});
  EXPECT_TRUE(stato.data1().refresh().isOk());
  EXPECT_EQ(4, stato.data1().rowCount());
}

}  // namespace
