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

}  // namespace
