/*
 * Holds the commands of the structure window, working on the Centro it is given and on the
 * application context. `costruisciMenu` fills Centro's menu bar from a table, and each action
 * calls one of these methods on this object. Most commands run their fallible work through `step`,
 * which wraps `passo`: a failure is shown in a box and the later steps still run. Storey numbers
 * and view state are read from and written to Centro through its accessors.
 */
#include "app/structure/ComandiCentro.h"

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
#include "app/structure/AreaDisegno.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"

namespace structure {

// Keeps references only. Both the Centro and the context must outlive this object.
ComandiCentro::ComandiCentro(Centro& centro, context::AppContext& context) : centro_(centro), context_(context) {}

// The id of the open job, as the context reports it. Each call reads it again.
std::int64_t ComandiCentro::job() const { return context_.openJobId(); }

// Returns true when `work` finished. A `std::exception` it throws is reported through the
// context's dialogs and gives false.
bool ComandiCentro::step(const std::function<void()>& work) const { return passo(context_.dialogs(), work); }

// Builds the File, Componenti and Utility menus in table order. An empty QKeySequence leaves an
// item without a shortcut; F1 to F6 go to Chiudi, Piani, Pilastri, Telai, Travi and Verifica.
void ComandiCentro::costruisciMenu() {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
    void (ComandiCentro::*run)();
  };
  struct Menu {
    const char* name;
    const char* title;
    std::vector<Item> items;
  };
  const Menu menus[] = {
      {"MnuFile",
       "&File",
       {{"MnuGestCantieri", "Gestione cantieri", {}, &ComandiCentro::apriGestioneCantieri},
        {"MnuRisult", "Verifica e risultati", QKeySequence(Qt::Key_F6), &ComandiCentro::apriVerificaRisultati},
        {"MnuChiudi", "Chiudi", QKeySequence(Qt::Key_F1), &ComandiCentro::chiudi}}},
      {"MnuComponenti",
       "&Componenti",
       {{"mnuSezioniTipo", "Sezioni Tipo", {}, &ComandiCentro::apriSezioniTipo},
        {"MnuPiani", "Piani", QKeySequence(Qt::Key_F2), &ComandiCentro::apriPiani},
        {"MnuPilastri", "Pilastri", QKeySequence(Qt::Key_F3), &ComandiCentro::apriPilastriPiano},
        {"MnuTelai", "Telai", QKeySequence(Qt::Key_F4), &ComandiCentro::apriTelai},
        {"MnuTravi", "Travi", QKeySequence(Qt::Key_F5), &ComandiCentro::apriTraviPiano}}},
      {"MnuUtil",
       "&Utility",
       {{"MnuCalcBaricImpalc", "Calcola Area e Baricentro impalcato", {}, &ComandiCentro::avviaCalcoloBaricentro},
        {"mnuModifCoordPil", "Modifica Coordinate Pilastri", {}, &ComandiCentro::avviaModificaCoordPilastri},
        {"mnuCacellaPilastri", "Cancella Pilastri", {}, &ComandiCentro::avviaCancellaPilastri},
        {"mnuAggiornaTravi_pil", "Aggiornamento Travi- Pilastri", {}, &ComandiCentro::aggiornaNomiTravi}}},
  };
  QMenuBar* barra = centro_.menuBar();
  for (const Menu& m : menus) {
    QMenu* menu = barra->addMenu(QString::fromUtf8(m.title));
    menu->setObjectName(m.name);
    for (const Item& item : m.items) {
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(item.name);
      action->setShortcut(item.key);
      // The member pointer is copied into the capture. Since this object is the connection's
      // context, Qt drops the connection when the object is destroyed.
      connect(action, &QAction::triggered, this, [this, run = item.run] { (this->*run)(); });
    }
  }
}

void ComandiCentro::apriPiani() {
  // Computed before the step, so the storey read is the one selected when the command started. Row
  // 0 gives storey 1, and no selection (-1) gives 0.
  const int piano = centro_.listaPiani()->currentRow() + 1;
  step([&] { context_.windows().get<editors::FrmPiano>().mostraPerPiano(job(), piano); });
}

void ComandiCentro::apriPilastriPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::FrmPil>(); });
}

void ComandiCentro::apriTraviPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::frmTrave>(); });
}

void ComandiCentro::apriEditorePiano(const std::function<editors::MemberEditor&()>& editor) {
  const ui::BusyCursor busy;
  // Returns with nothing done when Centro reports no selected storey. The editor factory runs only
  // after that check.
  const std::optional<std::int64_t> f = centro_.pianoSelezionato();
  if (!f) return;
  editors::MemberEditor& window = editor();
  // Stays false if `bindStorey` throws, so a failed binding leaves the editor hidden.
  bool letti = false;
  step([&] { letti = window.bindStorey(job(), *f); });
  if (letti) ui::showInFront(window);
}

void ComandiCentro::apriTelai() {
  const ui::BusyCursor busy;
  if (editors::jobGoneTold(context_.database(), context_.dialogs(), job())) return;
  context::FramesView& telai = context_.view<context::FramesView>();
  // The record source is set to the job's frames and then refreshed. A failed refresh is turned
  // into an exception by `throwIfFailed`, which `step` reports.
  const bool letti = step([&] {
    telai.cursoreTelai().setRecordSource(job::framesOf(job()));
    db::throwIfFailed(telai.cursoreTelai().refresh());
  });
  if (!letti) return;  // told: the frames window is not shown
  // The view drawn again (the click mode ends), not left blank: the frames window
  // points its beams out on the plan.
  centro_.disegnaVistaSelezionata();
  // Separate steps: a failed repositioning does not stop the frame drawing, and the window is
  // shown either way.
  step([&] { telai.riposiziona(); });
  step([&] { telai.disegnaTelaio(); });
  telai.showWindow();
}

void ComandiCentro::apriSezioniTipo() { context_.windows().get<editors::SezTipo>().open(); }

void ComandiCentro::apriVerificaRisultati() {
  const ui::BusyCursor busy;
  // The choice of the view draws the plan.
  if (centro_.selectedView() != kVistaPianta2D) centro_.selectView(kVistaPianta2D);
  context::EngineView& quenzar = context_.view<context::EngineView>();
  // Asked while a run goes on and answered with its stop, the check comes at its end.
  const auto uscita = context_.windows().uscita(this, [this] { apriVerificaRisultati(); });
  // The engine window is shown only when `preVerifica` returns true.
  if (quenzar.preVerifica()) quenzar.showWindow();
}

void ComandiCentro::apriGestioneCantieri() {
  const ui::BusyCursor busy;
  // Centro blanks its drawing before the job list is brought to the front.
  centro_.lasciaDisegnoVuoto();
  context_.view<context::JobListView>().showInFront();
}

void ComandiCentro::avviaCancellaPilastri() {
  centro_.areaDisegno().setPilastri(true);
  // Its end leaves the deletion window and its list as they are, for the columns clicked so far.
  context_.modiClick().avvia(context::ModoClick::SelPil);
  context_.dialogs().info(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  ui::showInFront(context_.windows().get<editors::SelPil>());
}

void ComandiCentro::avviaModificaCoordPilastri() {
  centro_.areaDisegno().setPilastri(true);
  // Moves to the first storey row only when another row is current.
  if (centro_.listaPiani()->currentRow() != 0) centro_.scegliRigaPiano(0);
  // A `start` that throws is reported, and the instruction box is still shown afterwards.
  step([this] { context_.windows().get<editors::CoordPil>().start(); });
  context_.dialogs().info(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
}

void ComandiCentro::aggiornaNomiTravi() {
  const ui::BusyCursor busy;
  // Closed first: what was typed in it is stored, and no cursor keeps the old
  // names. Kept open with what it could not store (the user's Annulla), it
  // holds the renaming back too.
  if (!context_.windows().unload<editors::frmTrave>()) return;
  // Returns with nothing renamed when no job is open.
  if (!context_.openJob()) return;
  try {
    job::renameBeams(context_.database(), job());
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
  }
}

// Hands the command to Centro's centroid component.
void ComandiCentro::avviaCalcoloBaricentro() { centro_.baricentro().avviaCalcoloBaricentro(); }

// Hands closing to Centro's `chiudiCantiere`.
void ComandiCentro::chiudi() { centro_.chiudiCantiere(); }

}  // namespace structure
