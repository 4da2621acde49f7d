// Every text the user reads in the windows shows whole at the default font
// on a screen of 1366 x 768: each window's title on its bar, and each label,
// button, box, group title, tab, list row and grid heading within its
// control, the control itself within its window. The windows are opened as
// the user opens them, from the job list through the wizard, the structure
// window and its commands to the engine window and its boxes; a new cut in
// any of them fails here. A grid's cell cut at its column's or the grid's
// edge is readable whole in its tooltip.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/enginewindow/FormSceltaProgramma.h"
#include "app/enginewindow/formAbout.h"
#include "app/frames/frmProg.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/TestiInteri.h"

namespace {

class Didascalie : public modeltest::ModelTest {
 protected:
  // The desktop shows the program's name after each title.
  Didascalie() { QApplication::setApplicationDisplayName(QStringLiteral("Brelvox")); }
  ~Didascalie() override { QApplication::setApplicationDisplayName(QString()); }

  // The window shown, laid out, and every text of it whole.
  static void interi(QWidget& finestra, const char* quale) {
    ASSERT_TRUE(finestra.isVisible()) << quale;
    // Shrunk among the windows opened before it, it scrolls its texts: each is read at the window's whole size.
    ui::ripristinaDimensione(finestra);
    QApplication::processEvents();
    // The design lays the storey count over Label10's "1" as it grows, and
    // the section grid over the section window's spare button.
    const QStringList coperti = {QStringLiteral("Label10"), QStringLiteral("Command1")};
    for (const std::string& t : testsupport::testiTagliati(finestra, coperti)) {
      ADD_FAILURE() << quale << ": " << t;
    }
  }
  void voce(QWidget& finestra, const char* nome) { finestra.findChild<QAction*>(QString::fromLatin1(nome))->trigger(); }
  static void scegli(QWidget& finestra, const char* lista, int riga) {
    testsupport::control<QListWidget>(finestra, lista)->setCurrentRow(riga);
  }
};

TEST_F(Didascalie, EveryTextOfEveryWindowShowsWhole) {
  lista().show();
  interi(lista(), "the job list");

  // The wizard, page by page: 4 storeys on 4 x 4 columns.
  click(lista(), "SSCommand5");
  wizard::NewStrutt& procedura = context.windows().get<wizard::NewStrutt>();
  interi(procedura, "the wizard, at its opening");
  scegli(procedura, "List1", 3);
  click(procedura, "SSCommand1");
  interi(procedura, "the wizard, the storeys made");
  click(procedura, "SSCommand12");
  interi(procedura, "the wizard's second page");
  for (const char* pulsante : {"SSCommand6", "SSCommand7"}) click(procedura, pulsante);
  interi(procedura, "the wizard's second page, the column lines made");
  click(procedura, "SSCommand11");
  interi(procedura, "the wizard's third page");
  dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), QStringLiteral("Scuola"),
                      QStringLiteral("Inserimento nuovo cantiere"));
  click(procedura, "Command3");
  dialogs.verifyAllUsed();

  // The structure window and the windows of its commands.
  click(lista(), "SSCommand1");
  structure::Centro& struttura = centro();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&struttura));
  interi(struttura, "the structure window");
  dialogs.expectInfo(QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                                    "interessati della carpenteria in esame"));
  voce(struttura, "MnuCalcBaricImpalc");
  interi(struttura, "the structure window with the area tool");
  dialogs.verifyAllUsed();
  const std::pair<const char*, QWidget*> comandi[] = {
      {"MnuPiani", &piani()},
      {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
      {"MnuTravi", &context.windows().get<editors::frmTrave>()},
      {"MnuTelai", &context.windows().get<frames::frmTelaio>()},
      {"mnuSezioniTipo", &context.windows().get<editors::SezTipo>()}};
  for (const auto& [comando, finestra] : comandi) {
    voce(struttura, comando);
    interi(*finestra, comando);
  }
  for (QWidget* editore : std::initializer_list<QWidget*>{&context.windows().get<editors::FrmPil>(),
                                                          &context.windows().get<editors::frmTrave>()}) {
    ui::showInFront(*editore);
    testsupport::control<QCheckBox>(*editore, "Check1")->setChecked(true);  // the sections beside
    interi(*editore, "an editor with its sections");
  }
  dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  voce(struttura, "mnuCacellaPilastri");
  interi(context.windows().get<editors::SelPil>(), "the column deletion");
  dialogs.expectInfo(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
  voce(struttura, "mnuModifCoordPil");
  interi(context.windows().get<editors::CoordPil>(), "the coordinates editor");
  dialogs.verifyAllUsed();

  // The engine window: the pre-check's rows, then the input written and its options.
  voce(struttura, "MnuRisult");
  enginewindow::FormQuenzar& motore = context.windows().get<enginewindow::FormQuenzar>();
  interi(motore, "the engine window after a pre-check that finds data missing");
  db().exec("UPDATE Cantiere SET ModuloElast = 30000");
  db().exec("UPDATE Piano SET Area = 196, Xm = 7, Ym = 7, WiPiano = 2500");
  // A column off its frame's line: a notice row longer than the list is wide.
  db().exec("UPDATE Pilastro SET BarY = BarY + 0.25 WHERE NumPilastro = 2 AND Piano = 1");
  voce(struttura, "MnuRisult");
  ASSERT_EQ(2, motore.grid1().rows());
  interi(motore, "the engine window, its input written with a notice");
  frames::frmProg& avanzamento = context.windows().get<frames::frmProg>();
  avanzamento.show();
  interi(avanzamento, "the progress window");
  enginewindow::FormSceltaProgramma scelta(motore);
  scelta.show();
  interi(scelta, "the program choice");
  voce(motore, "mnuLicenza");
  interi(context.windows().get<enginewindow::FormLicenza>(), "the licence");
  context.windows().get<enginewindow::FormLicenza>().close();
  voce(motore, "mnuInformazioni");
  interi(context.windows().get<enginewindow::formAbout>(), "About");
}

}  // namespace
