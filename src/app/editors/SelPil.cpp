/*
 * Builds the column deletion window "PILASTRI": a list of the column numbers clicked on the plan,
 * "Pulisci Lista" and "Elimina Pilastro" buttons, and a File menu whose "Chiudi" unloads the
 * window from the registry. Numbers come in one at a time through addColumn while the click mode
 * lasts. eliminaPilastro takes the selected number, or the first row's, asks for confirmation, and
 * deletes and renumbers in one database call. It then ends the click mode, redraws the plan and
 * unloads the window. Unloading in any other way during ModoClick::SelPil also ends the mode and
 * redraws.
 */
#include "app/editors/SelPil.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/editors/EditorWrites.h"
#include "app/job/Writes.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

SelPil::SelPil(context::AppContext& context) : context_(context) {
  setWindowTitle(QStringLiteral("PILASTRI"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  controls::label(central, QStringLiteral("Pilastro N°"), 120, 0, 975, 240);
  list1_ = new QListWidget(central);
  list1_->setObjectName("List1");
  list1_->setGeometry(ui::twipsRect(120, 240, 615, 1425));
  // Wider than designed, so that the captions show whole in the system's font.
  auto* pulisci = controls::button(central, "SSCommand3", QStringLiteral("Pulisci Lista"), 840, 360, 1575, 375);
  auto* elimina = controls::button(central, "SSCommand1", QStringLiteral("Elimina Pilastro"), 840, 1320, 1575, 375);
  connect(pulisci, &QPushButton::clicked, this, [this] { pulisciLista(); });
  connect(elimina, &QPushButton::clicked, this, [this] { eliminaPilastro(); });

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("mnuChiudi");
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<SelPil>(); });

  // The design's 2310 by 2295 twips, turned into pixels.
  resize(ui::twipsToPx(2310), ui::twipsToPx(2295));
}

void SelPil::load() {
  ui::centreOnScreen(*this);
  ui::MettiInPrimoPiano(*this);
}

void SelPil::unloading() {
  // Only this window's own click mode is ended; any other mode that is active is left alone.
  if (context_.modoClick() != context::ModoClick::SelPil) return;
  context_.modiClick().termina();
  // The plan is redrawn only when there is a structure window and a job to draw.
  if (context_.structureViewLoaded() && context_.openJob()) context_.structureView().disegnaStrutturaSelezionata();
}

void SelPil::addColumn(int numPilastro) { list1_->addItem(QString::number(numPilastro)); }

void SelPil::pulisciLista() {
  // The question comes first, whatever the count; clearing happens only when the user agrees and
  // the list has rows.
  if (context_.dialogs().askYesNo(QStringLiteral("Pulire la Lista ?")) && list1_->count() > 0) list1_->clear();
}

void SelPil::eliminaPilastro() {
  if (list1_->count() == 0) return;
  const std::optional<context::OpenJob>& job = context_.openJob();
  if (!job) {
    reportNoOpenJob(context_.dialogs());
    return;
  }
  // With no selection the user is told, the first row is made current, and the deletion goes on
  // with the first row's number.
  if (list1_->selectedItems().isEmpty()) {
    context_.dialogs().info(QStringLiteral("Selezionare il pilastro da eliminare "));
    list1_->setCurrentRow(0);
    list1_->setFocus();
  }
  const QString n = list1_->selectedItems().value(0, list1_->item(0))->text();
  bool isNumber = false;
  const int number = n.toInt(&isNumber);
  if (!isNumber) return;  // the list holds only the numbers of clicked labels

  // Kept in an optional so the wait cursor can end before the failure report and before the window
  // unloads.
  std::optional<ui::BusyCursor> busy(std::in_place);
  // The question says all the deletion does: the column line goes from every
  // storey with what ends on it, and the numbers after it close up.
  if (!context_.dialogs().askYesNo(QStringLiteral("Eliminare il Pilastro N° ") + n +
                                   QStringLiteral(" dalla Pianta ?\n\nIl pilastro sarà eliminato da tutti i piani, con "
                                                  "le travi e le campate dei telai che vi arrivano; i pilastri "
                                                  "seguenti saranno rinumerati."))) {
    return;
  }
  try {
    // Any db::Error leaves the list, the click mode and the window as they were.
    deleteAndRenumber(job->id, number);
  } catch (const db::Error& e) {
    busy.reset();
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  // The deletion has changed the plan, so the mode's picks are cleared and the structure is drawn
  // again before closing.
  context_.modiClick().termina();
  context_.structureView().disegnaStrutturaSelezionata();
  busy.reset();
  context_.windows().unload<SelPil>();
}

void SelPil::deleteAndRenumber(std::int64_t job, std::int64_t n) {
  job::deleteColumnAndRenumber(context_.database(), job, n);
}

}  // namespace editors
