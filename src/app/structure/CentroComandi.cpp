// The structure window's menus and the commands of its menus and toolbar.

#include <QAction>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "app/context/AppContext.h"
#include "app/context/Views.h"
#include "app/db/Database.h"
#include "app/db/RecordSet.h"
#include "app/editors/CoordPil.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/structure/Centro.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/Bindings.h"
#include "app/ui/Overlay.h"
#include "app/ui/WindowUtils.h"

namespace structure {

// Builds the menu bar from the table below. The menus come in the order File, Componenti, Utility,
// and each item keeps its table order. Before any menu is added, `ui::lasciaRaggiungibile` is
// called on the bar.
void Centro::buildMenus() {
  // One action: its object name, its UTF-8 caption, its shortcut (an empty QKeySequence gives
  // none) and the Centro method it triggers.
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
    void (Centro::*run)();
  };
  struct Menu {
    const char* name;
    const char* title;
    std::vector<Item> items;
  };
  // For example, "Piani" becomes an action named "MnuPiani" with shortcut F2, and it runs
  // `apriPiani`. The items with `{}` as their key have no shortcut.
  const Menu menus[] = {
      {"MnuFile",
       "&File",
       {{"MnuGestCantieri", "Gestione cantieri", {}, &Centro::apriGestioneCantieri},
        {"MnuRisult", "Verifica e risultati", QKeySequence(Qt::Key_F6), &Centro::apriVerificaRisultati},
        {"MnuChiudi", "Chiudi", QKeySequence(Qt::Key_F1), &Centro::chiudi}}},
      {"MnuComponenti",
       "&Componenti",
       {{"mnuSezioniTipo", "Sezioni Tipo", {}, &Centro::apriSezioniTipo},
        {"MnuPiani", "Piani", QKeySequence(Qt::Key_F2), &Centro::apriPiani},
        {"MnuPilastri", "Pilastri", QKeySequence(Qt::Key_F3), &Centro::apriPilastriPiano},
        {"MnuTelai", "Telai", QKeySequence(Qt::Key_F4), &Centro::apriTelai},
        {"MnuTravi", "Travi", QKeySequence(Qt::Key_F5), &Centro::apriTraviPiano}}},
      {"MnuUtil",
       "&Utility",
       {{"MnuCalcBaricImpalc", "Calcola Area e Baricentro impalcato", {}, &Centro::CalcolaAreaBaric},
        {"mnuModifCoordPil", "Modifica Coordinate Pilastri", {}, &Centro::avviaModificaCoordPilastri},
        {"mnuCacellaPilastri", "Cancella Pilastri", {}, &Centro::avviaCancellaPilastri},
        {"mnuAggiornaTravi_pil", "Aggiornamento Travi- Pilastri", {}, &Centro::aggiornaNomiTravi}}},
  };
  ui::lasciaRaggiungibile(*menuBar());
  for (const Menu& m : menus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title));
    menu->setObjectName(m.name);
    for (const Item& item : m.items) {
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(item.name);
      action->setShortcut(item.key);
      // The method pointer is copied into the capture, so the lambda does not refer to the loop's
      // item. Because `this` is the connection's context, Qt drops the connection when the window
      // is destroyed.
      connect(action, &QAction::triggered, this, [this, run = item.run] { (this->*run)(); });
    }
  }
}

void Centro::apriPiani() {
  // The storey number is the list row plus one: row 0 gives storey 1. With no row selected,
  // `currentRow()` is -1, so 0 is passed. Any exception from `showForStorey` is reported by
  // `step`.
  step([this] { context_.windows().get<editors::FrmPiano>().showForStorey(job(), listaPiani_->currentRow() + 1); });
}

void Centro::apriPilastriPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::FrmPil>(); });
}

void Centro::apriTraviPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::frmTrave>(); });
}

// The editor factory is called only once `selectedFloor()` has given a storey. Without a storey
// the method returns before any window is fetched. A `bindStorey` that throws is reported by
// `step`, and the window is then not brought to the front.
void Centro::apriEditorePiano(const std::function<editors::MemberEditor&()>& editor) {
  const ui::BusyCursor busy;
  const std::optional<int> f = selectedFloor();
  if (!f) return;
  editors::MemberEditor& window = editor();
  // The flag starts false, so if `bindStorey` throws it stays false and the window stays hidden.
  bool letti = false;
  step([&] { letti = window.bindStorey(job(), *f); });
  if (letti) ui::showInFront(window);
}

// Does nothing when `jobGoneTold` returns true. Otherwise the frames cursor is pointed at the open
// job's frames and refreshed. `throwIfFailed` turns a failed refresh into an exception, which
// `step` reports.
void Centro::apriTelai() {
  const ui::BusyCursor busy;
  if (editors::jobGoneTold(context_.database(), context_.dialogs(), job())) return;
  context::FramesView& telai = context_.view<context::FramesView>();
  const bool letti = step([&] {
    telai.cursoreTelai().setRecordSource(job::framesOf(job()));
    db::throwIfFailed(telai.cursoreTelai().refresh());
  });
  if (!letti) return;  // told: the frames window is not shown
  // The view drawn again (ModoClick ends), not left blank: the frames window
  // points its beams out on the plan.
  disegnaVistaSelezionata();
  // Repositioning and drawing are separate steps: if one fails, the other still runs and the
  // window is still shown.
  step([&] { telai.repos(); });
  step([&] { telai.disegnaTelaio(); });
  telai.showWindow();
}

void Centro::apriSezioniTipo() { context_.windows().get<editors::SezTipo>().open(); }

void Centro::apriVerificaRisultati() {
  const ui::BusyCursor busy;
  // The choice of the view draws the plan.
  if (selectedView() > 0) selectView(0);
  context::EngineView& quenzar = context_.view<context::EngineView>();
  // The engine window appears only when `preVerifica` returns true.
  if (quenzar.preVerifica()) quenzar.showWindow();
}

void Centro::apriGestioneCantieri() {
  const ui::BusyCursor busy;
  // Empties the drawing and both label layers, columns and beams, then sets `disegnoDaRifare_`
  // before the job list comes to the front.
  areaDisegno_->drawing().empty();
  areaDisegno_->overlay().clear(kEtichettePilastri);
  areaDisegno_->overlay().clear(kEtichetteTravi);
  disegnoDaRifare_ = true;
  context_.view<context::JobListView>().showInFront();
}

void Centro::avviaCancellaPilastri() {
  // `setPilastri(true)` is called before the "SelPil" click mode is set and the deletion window is
  // brought to the front.
  areaDisegno_->setPilastri(true);
  context_.setModoClick(QStringLiteral("SelPil"));
  context_.dialogs().info(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  ui::showInFront(context_.windows().get<editors::SelPil>());
}

void Centro::avviaModificaCoordPilastri() {
  areaDisegno_->setPilastri(true);
  // Moves to the first storey row only when another row is current, so no needless selection
  // change happens.
  if (listaPiani_->currentRow() != 0) selectFloor(0);
  step([this] { context_.windows().get<editors::CoordPil>().start(); });
  context_.dialogs().info(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
}

void Centro::aggiornaNomiTravi() {
  const ui::BusyCursor busy;
  // Closed first: what was typed in it is stored, and no cursor keeps the old names.
  context_.windows().unload<editors::frmTrave>();
  // `frmTrave` has already been unloaded at this point, even when no job is open and nothing is
  // renamed.
  if (!context_.openJob()) return;
  try {
    job::renameBeams(context_.database(), job());
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
  }
}

// Closing means unloading this Centro window through the window registry.
void Centro::chiudi() { context_.windows().unload<Centro>(); }

}  // namespace structure
