#pragma once

#include <QAction>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "support/qt/ModelFixture.h"

namespace finestretest {

// A job of 2 storeys on 3 x 2 columns opened from the job list, the structure
// window in front, and the windows its menu items open.
class FinestreDelCentro : public modeltest::ModelTest {
 protected:
  FinestreDelCentro() {
    apri(jobOf("Scuola", 2, 3, 2));
    centro().showInFront();
    // Laid out maximised before the user's first command.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&centro()));
  }

  // A menu item of the structure window chosen.
  void comando(const char* name) { centro().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

  struct Comando {
    const char* voce;
    std::function<QWidget&()> finestra;
  };
  // Each menu item that opens a window, and the window.
  std::vector<Comando> comandi() {
    return {
        {"MnuPiani", [this]() -> QWidget& { return piani(); }},
        {"MnuPilastri", [this]() -> QWidget& { return context.windows().get<editors::FrmPil>(); }},
        {"MnuTravi", [this]() -> QWidget& { return context.windows().get<editors::frmTrave>(); }},
        {"MnuTelai", [this]() -> QWidget& { return context.windows().get<frames::frmTelaio>(); }},
        {"mnuSezioniTipo", [this]() -> QWidget& { return context.windows().get<editors::SezTipo>(); }},
        {"MnuRisult", [this]() -> QWidget& { return context.windows().get<enginewindow::FormQuenzar>(); }},
        {"mnuCacellaPilastri", [this]() -> QWidget& { return context.windows().get<editors::SelPil>(); }},
        {"mnuModifCoordPil", [this]() -> QWidget& { return context.windows().get<editors::CoordPil>(); }},
    };
  }
  // The item chosen, the box it shows first answered: its window.
  QWidget& apriCon(const Comando& c) {
    const std::string voce = c.voce;
    if (voce == "mnuCacellaPilastri") dialogs.expectInfo("Cliccare sui Pilastri da Eliminare");
    if (voce == "mnuModifCoordPil") {
      dialogs.expectInfo("Cliccare sul pilastro per modificare le coordinate BarX e BarY");
    }
    comando(c.voce);
    dialogs.verifyAllUsed();
    return c.finestra();
  }
};

}  // namespace finestretest
