/*
 * Tests the editor windows together on the fixture's open job "Scuola". A table of bulk commands
 * checks that each is all-or-nothing: a trigger installed by refuse rejects the command's last
 * row, and the snapshot and the redraw count must show nothing happened. A walk over every editor
 * grid checks that keys reach only visible columns and that typing lands only in the columns each
 * editor leaves open. Deleting the open job from the list must unload its editors and remove only
 * that job's rows.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <functional>

#include "EditorFixture.h"
#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmSez.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "support/db/Snapshot.h"
#include "support/qt/Controlli.h"
#include "support/qt/TastiGriglia.h"

namespace {

using editors::CoordPil;
using editors::FrmPil;
using editors::FrmSez;
using editors::SezTipo;
using editors::frmTrave;
using editors::SelPil;

class EditorsTest : public modeltest::EditorTest {
 protected:
  FrmPil& pil() { return context.windows().get<FrmPil>(); }
  frmTrave& travi() { return context.windows().get<frmTrave>(); }
};

// Each bulk command writes all its rows or none: the trigger refuses the last
// row it would write, after the others went through.
TEST_F(EditorsTest, EveryBulkCommandIsOneTransaction) {
  // Shared tail of both section questions: section 2, the row each section command selects in its
  // section grid before it asks.
  const QString sezione2 = QStringLiteral("Sez n° 2  Base: 0,3  Alt: 0,5.  Proseguire ?");
  // The failure's message comes after the command's own question.
  auto fails = [this] { dialogs.expectInfo(modeltest::scritturaFallita(db())); };
  // trigger names the row refused last, so every earlier row is already written when it fails; run
  // queues the expected dialogs in the order they appear, then calls the command.
  const struct {
    const char* name;
    const char* trigger;
    std::function<void()> run;
  } commands[] = {
      {"section of every column", "BEFORE UPDATE ON Pilastro WHEN OLD.NumPilastro = 4",
       [&] {
         // Section 2 becomes the section applied to every column of the bound storey.
         pil().data2().findFirst("Sez", std::int64_t(2));
         dialogs.expectYesNo(
             QStringLiteral("L'operazione modificherà la sezione a tutti i pilastri del piano in esame.  ") + sezione2,
             true);
         fails();
         pil().cambiaSezionePiano();
       }},
      {"section of every beam", "BEFORE UPDATE ON Trave WHEN OLD.Trave = '3-4'",
       [&] {
         travi().data2().findFirst("Sez", std::int64_t(2));
         dialogs.expectYesNo(
             QStringLiteral("L'operazione modificherà la sezione a tutte le travi del piano in esame.  ") + sezione2,
             true);
         fails();
         travi().cambiaSezionePiano();
       }},
      {"absence of every column", "BEFORE UPDATE ON Pilastro WHEN OLD.NumPilastro = 4",
       [&] {
         dialogs.expectYesNo(QStringLiteral("Impostare assenza di tutte le aste ?"), true);
         fails();
         pil().impostaPresenzaTutteAste(false);
       }},
      {"absence of every beam", "BEFORE UPDATE ON Trave WHEN OLD.Trave = '3-4'",
       [&] {
         dialogs.expectYesNo(QStringLiteral("Impostare assenza di tutte le aste ?"), true);
         fails();
         travi().impostaPresenzaTutteAste(false);
       }},
      {"export of the sections", "BEFORE UPDATE ON Pilastro WHEN OLD.Piano = 3 AND OLD.NumPilastro = 4",
       [&] {
         // Exporting from storey 1 writes storeys 2 and 3, so refusing storey 3, column 4 fails
         // the last write after the others went through.
         dialogs.expectYesNo(
             QStringLiteral("Esportare le sezioni dei pilastri del piano selezionato a tutti i piani superiori ?"),
             true);
         fails();
         pil().esportaSezioniPiani();
       }},
      {"load of every beam", "BEFORE UPDATE ON Trave WHEN OLD.Trave = '3-4'",
       [&] {
         // This command shows no scritturaFallita: the refused load of 4 comes back as the
         // kept-values notice, and then the question is asked again.
         dialogs.expectInput(editors::frmTrave::domandaCarico(), QStringLiteral("4"),
                             QStringLiteral("Introdurre Carico Verticale."));
         dialogs.expectInfo(testsupport::digitatiConservati(db()));  // asked again with it, given up
         dialogs.expectInput(editors::frmTrave::domandaCarico(), std::nullopt,
                             QStringLiteral("Introdurre Carico Verticale."));
         travi().impostaCaricoVerticale();
       }},
      {"coordinates of a column line", "BEFORE UPDATE ON Pilastro WHEN OLD.Piano = 3",
       [&] {
         // A column line spans all three storeys, so the trigger on storey 3 refuses the write
         // after storeys 1 and 2 went through.
         CoordPil& coord = context.windows().get<CoordPil>();
         coord.start();
         coord.pickColumn(2, 0, 2, "7", "7");
         coord.findChild<QLineEdit*>("Text1")->setText("8");
         dialogs.expectInfo(testsupport::digitatiConservati(db()));  // the box keeps it
         coord.salvaCoordinatePilastro();
         EXPECT_EQ("8", coord.findChild<QLineEdit*>("Text1")->text());
       }},
      {"deletion of a column line", "BEFORE UPDATE ON Campata_Telaio WHEN NEW.Pil1 = 2 AND OLD.Pil1 = 3",
       [&] {
         // Deleting column 2 renumbers the spans that end at column 3 to 2; the trigger refuses
         // that renumbering, so the deletion itself must roll back too.
         SelPil& selPil = context.windows().get<SelPil>();
         selPil.addColumn(2);
         testsupport::control<QListWidget>(selPil, "List1")->setCurrentRow(0);
         dialogs.expectYesNo(
             QStringLiteral(
                 "Eliminare il Pilastro N° 2 dalla Pianta ?\n\nIl pilastro sarà eliminato da tutti i piani, con le "
                 "travi e le campate dei telai che vi arrivano; i pilastri seguenti saranno "
                 "rinumerati."),
             true);
         fails();
         selPil.eliminaPilastro();
       }},
  };
  // Each pass rebinds both editors to storey 1 of the open job, so every command starts from the
  // same bound rows.
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    pil().bindStorey(scuola, 1);
    travi().bindStorey(scuola, 1);
    refuse(c.trigger);
    const auto before = snapshot();
    c.run();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(before == snapshot());
    // A refused command leaves the plan as it was, so it must not redraw it.
    EXPECT_EQ(0, view.redraws);
    // Drops the trigger, then resets every column to section 1 of 0,3 by 0,3, so the next command
    // starts from the same columns.
    allowAll();
    db().exec("UPDATE Pilastro SET Sezione = 1, Base = 0.3, Alt = 0.3");
  }
}

// Every editor's grid: the keys reach only the columns that show, and a digit
// or a paste types only into those the editor leaves open (nothing is kept:
// each edit is dropped, each pasted cell typed back).
TEST_F(EditorsTest, EveryGridTypesOnlyIntoItsOpenColumns) {
  pil().bindStorey(scuola, 1);
  travi().bindStorey(scuola, 1);
  context.windows().get<SezTipo>().open();
  FrmSez& sezioni = context.windows().get<FrmSez>();
  sezioni.show();
  // typed lists the grid columns a digit or a paste may type into. It is empty where every cell is
  // locked; for the beam grid it holds only the column of CaricoVert, found by its position in the
  // Trave table.
  const struct {
    QWidget* window;
    const char* grid;
    std::set<int> typed;
  } grids[] = {{&pil(), "DBGrid1", {}},     {&pil(), "DBGrid2", {}},
               {&travi(), "DBGrid1", {db::table("Trave").position("CaricoVert")}},
               {&travi(), "DBGrid2", {}},
               {&context.windows().get<SezTipo>(), "DBGrid1", {1, 2}},  // a section's base and height, never its number
               {&sezioni, "DBGrid1", {1, 2}}};
  // One snapshot covers all the grids: the key walk drops each edit and types each pasted cell
  // back, so the database must end unchanged.
  const auto prima = testsupport::snapshot(db());
  for (const auto& g : grids) {
    SCOPED_TRACE(g.window->windowTitle().toStdString() + " " + g.grid);
    g.window->show();
    QTableView* view = control<QTableView>(*g.window, g.grid);
    ASSERT_GT(view->model()->rowCount(), 0);
    // colonne are the columns the keys reached, and colonneScritte the ones that took typing.
    const testsupport::GiroConITasti giro = testsupport::giraConITasti(*view);
    for (int c : giro.colonne()) EXPECT_FALSE(view->isColumnHidden(c)) << c;
    EXPECT_EQ(g.typed, giro.colonneScritte);
  }
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  // Walking the grids must ask nothing.
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(EditorsTest, DeletingTheOpenJobClosesItsEditors) {
  context.setOpenJob(std::nullopt);
  // With no job open, the list's first row opened by SSCommand1 makes Altro the open job.
  lista().archive().moveFirst();  // Altro, first by name
  click(lista(), "SSCommand1");
  ASSERT_EQ(altro, context.openJob()->id);
  // Every editor is loaded on Altro, so the deletion has windows to unload.
  context.windows().get<SelPil>().addColumn(1);
  context.windows().get<CoordPil>().start();
  pil().bindStorey(altro, 1);
  travi().bindStorey(altro, 1);
  // A load typed and not stored goes in before the rows go: nothing is left to report.
  QAbstractItemModel* grid = control<QTableView>(travi(), "DBGrid1")->model();
  ASSERT_TRUE(grid->setData(grid->index(0, 10), "2", Qt::EditRole));

  dialogs.expectYesNo(QStringLiteral("Sicuro di eliminare il cantiere ?"), true);
  // After the yes, SSCommand4 deletes the open job.
  click(lista(), "SSCommand4");
  EXPECT_FALSE(context.openJob());
  EXPECT_FALSE(context.windows().isLoaded<FrmPil>());
  EXPECT_FALSE(context.windows().isLoaded<frmTrave>());
  EXPECT_FALSE(context.windows().isLoaded<SelPil>());
  EXPECT_FALSE(context.windows().isLoaded<CoordPil>());
  // Scuola keeps its 12 beams: 4 per storey on its 2 by 2 grid (1-2, 3-4, 1-3, 2-4), over 3
  // storeys.
  EXPECT_EQ(0, rows("Trave", altro));
  EXPECT_EQ(12, rows("Trave", scuola));
}

}  // namespace
