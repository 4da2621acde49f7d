/*
 * A small window that lists column numbers passed to addColumn, with buttons to clear the list and
 * to delete a listed column from the open job. Deletion asks for confirmation and then, in one
 * transaction, removes the column's spans, rows and beams and renumbers the remaining columns.
 * After that it redraws the structure view and closes the window. A database error is reported and
 * leaves the window open.
 */
#include "model/SelPil.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "model/AppContext.h"
#include "model/Controls.h"
#include "model/EditorWrites.h"
#include "ui/WindowUtils.h"

namespace model {

SelPil::SelPil(AppContext& context) : context_(context) {
  setWindowTitle(QStringLiteral("PILASTRI"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  controls::label(central, QStringLiteral("Pilastro N°"), 120, 0, 975, 240);
  list1_ = new QListWidget(central);
  list1_->setObjectName("List1");
  list1_->setGeometry(ui::twipsRect(120, 240, 615, 1425));
  auto* pulisci = controls::button(central, "SSCommand3", QStringLiteral("Pulisci Lista"), 840, 360, 1335, 375);
  auto* elimina = controls::button(central, "SSCommand1", QStringLiteral("Elimina Pilastro"), 840, 1320, 1335, 375);
  connect(pulisci, &QPushButton::clicked, this, [this] { pulisciLista(); });
  connect(elimina, &QPushButton::clicked, this, [this] { eliminaPilastro(); });

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("mnuChiudi");
  // Closing unloads the window through the context's window registry.
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<SelPil>(); });

  resize(ui::twipsToPx(2310), ui::twipsToPx(2295));
}

void SelPil::load() {
  ui::centreOnScreen(*this);
  ui::MettiInPrimoPiano(*this);
}

void SelPil::addColumn(int numPilastro) { list1_->addItem(QString::number(numPilastro)); }

void SelPil::pulisciLista() {
  // The question is asked even when the list is empty; the list is cleared only on a yes with at
  // least one item.
  if (context_.dialogs().askYesNo(QStringLiteral("Pulire la Lista ?")) && list1_->count() > 0) list1_->clear();
}

void SelPil::eliminaPilastro() {
  // An empty list gives nothing to delete.
  if (list1_->count() == 0) return;
  const std::optional<OpenJob>& job = context_.openJob();
  if (!job) {
    reportNoOpenJob(context_.dialogs());
    return;
  }
  // With no selection, the user is told and row 0 is selected; execution then continues with that
  // first item.
  if (list1_->selectedItems().isEmpty()) {
    context_.dialogs().info(QStringLiteral("Selezionare il pilastro da eliminare "));
    list1_->setCurrentRow(0);
    list1_->setFocus();
  }
  // value(0, item(0)) falls back to the first item when nothing is selected.
  const QString n = list1_->selectedItems().value(0, list1_->item(0))->text();
  bool isNumber = false;
  const int number = n.toInt(&isNumber);
  if (!isNumber) return;  // the list holds only the numbers of clicked labels

  // Kept in an optional so the busy cursor can be dropped before an error dialog; answering No
  // ends it by destruction.
  std::optional<ui::BusyCursor> busy(std::in_place);
  if (!context_.dialogs().askYesNo(QStringLiteral("Eliminare il Pilastro N° ") + n +
                                   QStringLiteral(" dalla Pianta ?"))) {
    return;
  }
  try {
    deleteAndRenumber(job->id, number);
  } catch (const db::Error& e) {
    // The cursor is restored before the error message is shown.
    busy.reset();
    reportWriteFailure(context_.dialogs(), e.status());
    return;
  }
  // Clearing the click mode and redrawing happen only after a successful commit.
  context_.setModoClick(QString());
  context_.structureView().disegnaStrutturaSelezionata();
  busy.reset();
  context_.windows().unload<SelPil>();
}

void SelPil::deleteAndRenumber(std::int64_t job, std::int64_t n) {
  db::Database& database = context_.database();
  // Every statement below shares this transaction, and commit is reached only after all of them
  // succeed.
  db::Transaction transaction = database.begin();
  // The same three deletions as cancellaRighePilastro, on every storey.
  database.exec("DELETE FROM Campata_Telaio WHERE NumCantiere = ? AND (Pil1 = ? OR Pil2 = ?)", {job, n, n});
  database.exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND NumPilastro = ?", {job, n});
  database.exec("DELETE FROM Trave WHERE NumCantiere = ? AND (NumPil1 = ? OR NumPil2 = ?)", {job, n, n});
  const db::Value storeys = database.queryValue("SELECT COUNT(*) FROM Piano WHERE NumCantiere = ?", {job});
  const std::int64_t count = std::get<std::int64_t>(storeys);

  // Storey 1 in ascending order: each old number becomes the next k (never
  // above it), and every span and beam of every storey that ends on it follows.
  const auto storey1 = database.query(
      "SELECT rowid, NumPilastro FROM Pilastro WHERE NumCantiere = ? AND Piano = 1 ORDER BY NumPilastro, rowid", {job});
  // The same renumbering as rinumeraRighePilastri with rinominaTravi true: storey-1 columns 2, 5,
  // 9 become 1, 2, 3, and beam "5-9" becomes "2-3".
  std::int64_t k = 0;
  for (const auto& row : storey1) {
    const db::Value& old = row[1];
    const std::int64_t renumbered = ++k;
    database.exec(
        "UPDATE Campata_Telaio SET Pil1 = CASE WHEN Pil1 = ?2 THEN ?3 ELSE Pil1 END, "
        "Pil2 = CASE WHEN Pil2 = ?2 THEN ?3 ELSE Pil2 END WHERE NumCantiere = ?1 AND (Pil1 = ?2 OR Pil2 = ?2)",
        {job, old, renumbered});
    database.exec(
        "UPDATE Trave SET NumPil1 = CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END, "
        "NumPil2 = CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END, "
        "Trave = CAST(CASE WHEN NumPil1 = ?2 THEN ?3 ELSE NumPil1 END AS TEXT) || '-' || "
        "CAST(CASE WHEN NumPil2 = ?2 THEN ?3 ELSE NumPil2 END AS TEXT) "
        "WHERE NumCantiere = ?1 AND (NumPil1 = ?2 OR NumPil2 = ?2)",
        {job, old, renumbered});
    // Updated by rowid, so the row is reached whatever number it holds at this point.
    database.exec("UPDATE Pilastro SET NumPilastro = ? WHERE rowid = ?", {renumbered, row[0]});
  }

  // Storeys 2..N by their own order only.
  for (std::int64_t storey = 2; storey <= count; ++storey) {
    const auto rows = database.query(
        "SELECT rowid FROM Pilastro WHERE NumCantiere = ? AND Piano = ? ORDER BY NumPilastro, rowid", {job, storey});
    std::int64_t next = 0;
    for (const auto& row : rows) database.exec("UPDATE Pilastro SET NumPilastro = ? WHERE rowid = ?", {++next, row[0]});
  }
  transaction.commit();
}

}  // namespace model
