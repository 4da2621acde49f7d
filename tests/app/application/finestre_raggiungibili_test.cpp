// The windows the structure window opens leave its menu, its buttons, its
// lists and boxes in sight on a screen of 1366 x 768, and the job list's
// "Progetto" when the job list is in front: each window stands clear of them,
// a small editor kept on top comes forward when its command opens it and gives
// way to the window another command brings forward; the engine window after
// F6 leaves the plan's columns in sight; closing the structure window brings
// the job list before the windows that stay.

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "FinestreDelCentro.h"
#include "app/editors/FrmPiano.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/Centro.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FlexGrid.h"

namespace {

struct Comandi {
  std::string nome;
  QRect posto;  // on the screen
};

class Raggiungibili : public finestretest::FinestreDelCentro {
 protected:
  // The controls of the structure window that must stay in sight and clickable.
  std::vector<Comandi> delCentro() {
    std::vector<Comandi> r;
    r.push_back({"menu", sulloSchermo(*centro().menuBar())});
    for (const char* c : {"SSCommand32", "SSCommand1", "SSCommand18", "SSCommand4", "SSCommand7", "SSCommand14",
                          "Label6", "SSPanel1", "List1", "SSPanel17", "Combo3", "List10", "Check1", "Check4",
                          "Check2", "Check3", "SSPanel23"}) {
      QWidget* w = centro().centralWidget()->findChild<QWidget*>(QString::fromLatin1(c));
      EXPECT_NE(nullptr, w) << c;
      if (w != nullptr && w->isVisible()) r.push_back({c, sulloSchermo(*w)});
    }
    return r;
  }
  static QRect sulloSchermo(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

  // No window shown but the structure window covers any of its controls.
  void nessunComandoCoperto() {
    const std::vector<Comandi> comandi = delCentro();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w == &centro()) continue;
      for (const Comandi& c : comandi) {
        EXPECT_FALSE(w->frameGeometry().intersects(c.posto)) << w->windowTitle().toStdString() << " over " << c.nome;
      }
    }
  }
  // The columns of the plan drawn, on the screen.
  std::vector<QRect> pilastri() {
    const ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
    std::vector<QRect> r;
    for (int k : centro().areaDisegno().etichettePilastri()) {
      const QRectF l = s.overlay().label(structure::kEtichettePilastri, k)->rect;
      const QRectF pixel(s.toPixel(l.topLeft()), s.toPixel(QPointF(l.right(), l.top() - l.height())));
      r.push_back(QRect(s.mapToGlobal(pixel.toAlignedRect().topLeft()), pixel.toAlignedRect().size()));
    }
    return r;
  }
  static bool davanti(QWidget& w) { return QTest::qWaitForWindowActive(&w) && w.isActiveWindow(); }
  static bool inPrimoPiano(QWidget& w) { return w.isVisible() && (w.windowFlags() & Qt::WindowStaysOnTopHint); }
};

TEST_F(Raggiungibili, TheScreenIsTheSmallestTheProgramIsMadeFor) {
  EXPECT_EQ(QSize(1366, 768), QGuiApplication::primaryScreen()->geometry().size());
  EXPECT_TRUE(centro().isMaximized());
}

TEST_F(Raggiungibili, EveryWindowOpenedLeavesTheCommandsInSight) {
  std::vector<Comando> casi = comandi();
  casi.push_back({"MnuGestCantieri", [this]() -> QWidget& { return lista(); }});
  for (const Comando& c : casi) {
    SCOPED_TRACE(c.voce);
    QWidget& w = apriCon(c);
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(davanti(w));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
    nessunComandoCoperto();
    // The job list in front: the windows kept on top leave its "Progetto" in sight too.
    if (&w != &lista()) continue;
    const QRect progetto = sulloSchermo(*control(lista(), "SSCommand1"));
    for (QWidget* altra : QApplication::topLevelWidgets()) {
      if (inPrimoPiano(*altra)) {
        EXPECT_FALSE(altra->frameGeometry().intersects(progetto));
      }
    }
  }
}

// F6 shows the engine window where the columns of the plan, which its rows
// about the floor area send the user to click, stay in sight.
TEST_F(Raggiungibili, TheEngineWindowLeavesThePlanInSight) {
  comando("MnuRisult");
  QWidget& motore = context.windows().get<enginewindow::FormQuenzar>();
  ASSERT_TRUE(davanti(motore));
  const std::vector<QRect> colonne = pilastri();
  ASSERT_EQ(6u, colonne.size());
  for (const QRect& p : colonne) EXPECT_FALSE(motore.frameGeometry().intersects(p));
  nessunComandoCoperto();

  // Brought forward again from a place over the plan, it goes back clear of it.
  motore.move(colonne.front().topLeft());
  comando("MnuRisult");
  ASSERT_TRUE(davanti(motore));
  for (const QRect& p : pilastri()) EXPECT_FALSE(motore.frameGeometry().intersects(p));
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

// "Chiudi" closes the structure window alone: the floor window, the beam
// editor and the engine window stay open, behind the job list, which comes to
// the front, none of them kept above it.
TEST_F(Raggiungibili, ClosingTheStructureWindowBringsTheJobListBeforeTheWindowsThatStay) {
  for (const char* voce : {"MnuPiani", "MnuTravi", "MnuRisult"}) comando(voce);
  std::vector<QWidget*> restano = {&piani(), &context.windows().get<editors::frmTrave>(),
                                   &context.windows().get<enginewindow::FormQuenzar>()};
  comando("MnuChiudi");
  QApplication::processEvents();
  EXPECT_FALSE(context.windows().isLoaded<structure::Centro>());
  EXPECT_TRUE(davanti(lista()));
  for (QWidget* w : restano) {
    EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
    EXPECT_FALSE(inPrimoPiano(*w)) << w->windowTitle().toStdString();
  }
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
