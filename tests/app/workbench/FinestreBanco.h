#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "app/context/AppContext.h"
#include "app/ui/FlexGrid.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"
#include "app/workbench/FrmLista.h"
#include "support/db/TempDatabase.h"
#include "support/qt/Controlli.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/StampaRegistrata.h"

namespace workbenchtest {

// A data folder of the test's own, scripted dialogs, a recording printer and
// the application context over them.
class FinestreBanco : public testing::Test {
 protected:
  FinestreBanco() {
    auto registrata = std::make_unique<testsupport::StampaRegistrata>();
    stampa = registrata.get();
    context.setPrintService(std::move(registrata));
  }

  workbench::DiagrTel& diagr() { return context.windows().get<workbench::DiagrTel>(); }
  workbench::FrmLista& lista() { return context.windows().get<workbench::FrmLista>(); }
  workbench::ContNodi& contNodi() { return context.windows().get<workbench::ContNodi>(); }

  template <class T = QWidget>
  static T* control(QWidget& window, const char* name) {
    return testsupport::control<T>(window, name);
  }
  static void click(QWidget& window, const char* name) { testsupport::click(window, name); }

  // A grid as a fill command leaves it: the header row, then one row per item.
  static void riempi(ui::FlexGrid& g, const QStringList& intestazioni, const std::vector<QStringList>& righe) {
    g.setRows(1);
    g.setCols(int(intestazioni.size()));
    for (int c = 0; c < intestazioni.size(); ++c) g.setText(0, c, intestazioni[c]);
    for (const QStringList& riga : righe) g.addItem(riga.join('\t'));
  }

  // The portal of the core tests, as the fill commands would put it in the grids.
  void riempiPortale() {
    workbench::DiagrTel& d = diagr();
    riempi(d.grigliaNodi(), {"Npiano", "Nodo", "Xnodo", "Ynodo", "F.Orizz", "F.Vert", "Momento"},
           {{"0", "1", "0", "0", "0", "0", ""},
            {"0", "2", "500", "0", "0", "0", ""},
            {"1", "3", "0", "300", "1000", "0", ""},
            {"1", "4", "500", "300", "", "0", ""}});
    riempi(d.grigliaVincoli(), {"", "", "", ""}, {{"1", "-1", "-1", "-1"}, {"2", "-1", "-1", "-1"}});
    riempi(d.grigliaAste(),
           {"Asta N°", "Base", "Alt", "Carico Vert", "Estremo sx", "Estremo dx", "CoordEstSxX", "CoordEstSxY",
            "CoordEstDxX", "CoordEstDxY"},
           {{"1", "30", "30", "0", "1", " 3"}, {"2", "30", "30", "0", "2", " 4"}, {"3", "30", "50", "20", "3", "4"}});
  }

  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  testsupport::StampaRegistrata* stampa = nullptr;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
};

}  // namespace workbenchtest
