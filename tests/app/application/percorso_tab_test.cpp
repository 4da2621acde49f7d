// Tab and Shift+Tab go through every control of every window, grids
// included, and come back to where they started: no grid keeps the focus.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <set>
#include <string>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/ModelFixture.h"

namespace {

class PercorsoTab : public modeltest::ModelTest {
 protected:
  PercorsoTab() {
    apri(jobOf("Scuola", 2, 3, 2));
    centro().showInFront();
  }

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
  void comando(const char* name) { centro().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
};

TEST_F(PercorsoTab, TabGoesThroughEveryControlOfEveryWindow) {
  const struct {
    const char* nome;
    std::function<QWidget&()> apri;
  } finestre[] = {
      {"structure", [this]() -> QWidget& { return centro(); }},
      {"job list", [this]() -> QWidget& { comando("MnuGestCantieri"); return lista(); }},
      {"floors", [this]() -> QWidget& { comando("MnuPiani"); return piani(); }},
      {"columns", [this]() -> QWidget& { comando("MnuPilastri"); return context.windows().get<editors::FrmPil>(); }},
      {"beams", [this]() -> QWidget& { comando("MnuTravi"); return context.windows().get<editors::frmTrave>(); }},
      {"sections", [this]() -> QWidget& { comando("mnuSezioniTipo"); return context.windows().get<editors::SezTipo>(); }},
      {"frames", [this]() -> QWidget& { comando("MnuTelai"); return context.windows().get<frames::frmTelaio>(); }},
      {"engine",
       [this]() -> QWidget& {
         enginewindow::FormQuenzar& q = context.windows().get<enginewindow::FormQuenzar>();
         q.show();
         q.pannelloOpzioni()->show();
         return q;
       }},
      {"deletion",
       [this]() -> QWidget& {
         dialogs.expectInfo("Cliccare sui Pilastri da Eliminare");
         comando("mnuCacellaPilastri");
         return context.windows().get<editors::SelPil>();
       }},
      {"wizard",
       [this]() -> QWidget& {
         click(lista(), "SSCommand5");
         wizard::NewStrutt& w = context.windows().get<wizard::NewStrutt>();
         click(w, "SSCommand1");  // "Crea Piani": the storeys' grid and the pickers
         return w;
       }},
  };
  for (const auto& f : finestre) {
    SCOPED_TRACE(f.nome);
    QWidget& finestra = f.apri();
    dialogs.verifyAllUsed();
    giro(finestra);
  }
}

}  // namespace
