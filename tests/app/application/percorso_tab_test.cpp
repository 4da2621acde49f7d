// Tab and Shift+Tab go through every control of every window, grids
// included, and come back to where they started: no grid keeps the focus.

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <set>

#include "FinestreDelCentro.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/Controlli.h"

namespace {

class PercorsoTab : public finestretest::FinestreDelCentro {
 protected:
  // A control as it holds the focus: a combo box's line or a page control's
  // tabs count as the box or the page control.
  static QWidget* controllo(QWidget* w) {
    while (w != nullptr && w->parentWidget() != nullptr && w->parentWidget()->focusProxy() == w) w = w->parentWidget();
    return w;
  }
  // The controls Tab stops at: shown, enabled, taking the focus by Tab; of a
  // group of options the one chosen (the arrows choose among them).
  static std::set<QWidget*> fermate(QWidget& finestra) {
    std::set<QWidget*> f;
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr ||
          w->window() != &finestra) {
        continue;
      }
      if (auto* opzione = qobject_cast<QRadioButton*>(w); opzione != nullptr && !opzione->isChecked()) continue;
      f.insert(controllo(w));
    }
    return f;
  }
  static QWidget* fuoco() { return controllo(QApplication::focusWidget()); }

  // From the first control, as many presses as there are stops: every stop
  // visited once and the focus back where it started, both ways.
  void giro(QWidget& finestra) {
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    const std::set<QWidget*> attese = fermate(finestra);
    ASSERT_FALSE(attese.empty());
    QWidget* inizio = *attese.begin();
    for (const bool avanti : {true, false}) {
      SCOPED_TRACE(avanti ? "Tab" : "Shift+Tab");
      inizio->setFocus(Qt::TabFocusReason);
      std::set<QWidget*> visitate{fuoco()};
      for (std::size_t i = 0; i < attese.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                        avanti ? Qt::NoModifier : Qt::ShiftModifier);
        visitate.insert(fuoco());
      }
      for (QWidget* w : attese) {
        EXPECT_TRUE(visitate.count(w)) << w->metaObject()->className() << " " << w->objectName().toStdString();
      }
      EXPECT_EQ(inizio, fuoco());
    }
  }
};

TEST_F(PercorsoTab, TabGoesThroughEveryControlOfEveryWindow) {
  giro(centro());
  for (const Comando& c : comandi()) {
    SCOPED_TRACE(c.voce);
    QWidget& finestra = apriCon(c);
    // The engine window's options, shown from the first input written.
    if (qobject_cast<enginewindow::FormQuenzar*>(&finestra)) testsupport::control(finestra, "PannelloOpzioni")->show();
    giro(finestra);
  }
  comando("MnuGestCantieri");
  giro(lista());
  click(lista(), "SSCommand5");
  wizard::NewStrutt& w = context.windows().get<wizard::NewStrutt>();
  click(w, "SSCommand1");  // "Crea Piani": the storeys' grid and the pickers
  giro(w);
}

}  // namespace
