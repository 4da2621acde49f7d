// The windows the structure window opens leave its menu and its buttons, and
// the job list's "Progetto", in sight: a small editor kept on top stands clear
// of them, comes forward when its command opens it, and gives way to the
// window another command brings forward.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "support/qt/ModelFixture.h"

namespace {

class Raggiungibili : public modeltest::ModelTest {
 protected:
  Raggiungibili() {
    apri(jobOf("Scuola", 2, 3, 2));
    centro().showInFront();
  }

  // The commands that must stay reachable, on the screen.
  std::vector<QRect> comandi() {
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
      for (const QRect& c : comandi()) {
        EXPECT_FALSE(w->frameGeometry().intersects(c)) << w->windowTitle().toStdString();
      }
    }
  }
  void comando(const char* name) {
    centro().findChild<QAction*>(QString::fromLatin1(name))->trigger();
    QApplication::processEvents();
  }
  static bool davanti(QWidget& w) { return QTest::qWaitForWindowActive(&w) && w.isActiveWindow(); }
  static bool inPrimoPiano(QWidget& w) { return w.isVisible() && (w.windowFlags() & Qt::WindowStaysOnTopHint); }
};

TEST_F(Raggiungibili, EveryWindowOpenedLeavesTheCommandsInSight) {
  const struct {
    const char* comando;
    std::function<QWidget&()> finestra;
  } casi[] = {
      {"MnuPiani", [this]() -> QWidget& { return piani(); }},
      {"MnuPilastri", [this]() -> QWidget& { return context.windows().get<editors::FrmPil>(); }},
      {"MnuTravi", [this]() -> QWidget& { return context.windows().get<editors::frmTrave>(); }},
      {"MnuTelai", [this]() -> QWidget& { return context.windows().get<frames::frmTelaio>(); }},
      {"mnuSezioniTipo", [this]() -> QWidget& { return context.windows().get<editors::SezTipo>(); }},
      {"MnuRisult", [this]() -> QWidget& { return context.windows().get<enginewindow::FormQuenzar>(); }},
      {"mnuCacellaPilastri", [this]() -> QWidget& { return context.windows().get<editors::SelPil>(); }},
      {"mnuModifCoordPil", [this]() -> QWidget& { return context.windows().get<editors::CoordPil>(); }},
      {"MnuGestCantieri", [this]() -> QWidget& { return lista(); }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.comando);
    if (std::string(c.comando) == "mnuCacellaPilastri") dialogs.expectInfo("Cliccare sui Pilastri da Eliminare");
    if (std::string(c.comando) == "mnuModifCoordPil") {
      dialogs.expectInfo("Cliccare sul pilastro per modificare le coordinate BarX e BarY");
    }
    comando(c.comando);
    dialogs.verifyAllUsed();
    QWidget& w = c.finestra();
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

}  // namespace
