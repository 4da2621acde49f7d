// The windows the structure window opens leave its menu and its buttons, and
// the job list's "Progetto", in sight: a small editor kept on top stands clear
// of them, comes forward when its command opens it, and gives way to the
// window another command brings forward.

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "FinestreDelCentro.h"
#include "app/structure/Centro.h"
#include "app/ui/FlexGrid.h"

namespace {

class Raggiungibili : public finestretest::FinestreDelCentro {
 protected:
  // The commands that must stay reachable, on the screen.
  std::vector<QRect> inVista() {
    std::vector<QRect> r;
    const auto aggiungi = [&](QWidget* w) { r.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    aggiungi(centro().menuBar());
    for (const char* b : {"SSCommand18", "SSCommand4", "SSCommand7", "SSCommand14"}) aggiungi(control(centro(), b));
    if (lista().isVisible()) aggiungi(control(lista(), "SSCommand1"));
    return r;
  }
  // A window on top of the others covers none of them.
  void nessunComandoCoperto() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
      for (const QRect& c : inVista()) {
        EXPECT_FALSE(w->frameGeometry().intersects(c)) << w->windowTitle().toStdString();
      }
    }
  }
  static bool davanti(QWidget& w) { return QTest::qWaitForWindowActive(&w) && w.isActiveWindow(); }
  static bool inPrimoPiano(QWidget& w) { return w.isVisible() && (w.windowFlags() & Qt::WindowStaysOnTopHint); }
};

TEST_F(Raggiungibili, EveryWindowOpenedLeavesTheCommandsInSight) {
  std::vector<Comando> casi = comandi();
  casi.push_back({"MnuGestCantieri", [this]() -> QWidget& { return lista(); }});
  for (const Comando& c : casi) {
    SCOPED_TRACE(c.voce);
    QWidget& w = apriCon(c);
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(davanti(w));
    nessunComandoCoperto();
  }
}

// An editor opened by its button comes forward; another button's window makes
// it give way (no longer above the others), its own button brings it back on top.
TEST_F(Raggiungibili, AnEditorComesForwardAndGivesWayToAnotherCommand) {
  editors::FrmPil& pilastri = context.windows().get<editors::FrmPil>();
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  click(centro(), "SSCommand4");  // "Pilastri (F3)"
  EXPECT_TRUE(inPrimoPiano(pilastri));
  EXPECT_TRUE(davanti(pilastri));

  click(centro(), "SSCommand7");  // "Travi  (F5)"
  EXPECT_TRUE(inPrimoPiano(travi));
  EXPECT_TRUE(davanti(travi));
  EXPECT_TRUE(pilastri.isVisible());
  EXPECT_FALSE(inPrimoPiano(pilastri));

  click(centro(), "SSCommand14");  // "Telai (F4)"
  frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
  EXPECT_TRUE(davanti(telai));
  EXPECT_FALSE(inPrimoPiano(travi));
  EXPECT_FALSE(inPrimoPiano(pilastri));

  click(centro(), "SSCommand4");
  EXPECT_TRUE(inPrimoPiano(pilastri));
  EXPECT_TRUE(davanti(pilastri));
  nessunComandoCoperto();
}

// The jump from a pre-check row to the area tool needs the storey on the
// structure window: closed with F1, the engine window stays on screen and says
// why, rather than hiding and leaving no window in sight.
TEST_F(Raggiungibili, TheJumpToTheAreaToolLeavesAWindowInSight) {
  comando("MnuRisult");
  enginewindow::FormQuenzar& quenzar = context.windows().get<enginewindow::FormQuenzar>();
  ui::FlexGrid& g = quenzar.grid1();
  int riga = 1;
  while (riga < g.rows() && g.text(riga, 2) != "Area_Piano") ++riga;
  ASSERT_LT(riga, g.rows());
  const QString piano = g.text(riga, 1);
  comando("MnuChiudi");
  dialogs.expectInfo("Il piano " + piano +
                     " non è mostrato nella finestra della struttura: aprire il cantiere da Gestione cantieri, poi "
                     "eseguire di nuovo la verifica (F6).",
                     "Quenzar");
  g.setCurrentCell(riga, 0);
  quenzar.vaiAlProblema();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(quenzar.isVisible());

  // Opened again from the job list, the same row starts the tool with the engine window hidden.
  comando("MnuGestCantieri");
  lista().apriCantiere();
  comando("MnuRisult");
  dialogs.expectInfo(
      QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                     "interessati della carpenteria in esame"));
  g.setCurrentCell(riga, 0);
  quenzar.vaiAlProblema();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(quenzar.isVisible());
  EXPECT_TRUE(centro().isVisible());
  EXPECT_TRUE(centro().baricentro().pannello()->isVisible());
  EXPECT_EQ(std::optional<std::int64_t>(piano.toInt()), centro().selectedStorey());
}

}  // namespace
