/*
 * The column editor on top of MemberEditor. design() gives the captions, the twip geometry, the
 * table "Pilastro" and the menu texts that MemberEditor lays out, and the constructor adds the
 * export action and Chiudi to its File menu. riposiziona tells the shared grid which Pilastro
 * fields to show, and evidenziaPilastroInPianta mirrors the current row onto the structure view's
 * marker and info lines. verificaSezioni and esportaSezioniPiani read and write through job::
 * helpers and report a db::Error through the dialogs. The export first stores what is typed
 * (commitTyped) and stops when that fails.
 */
#include "app/editors/FrmPil.h"

#include <QMenu>
#include <map>

#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/editors/EditorWrites.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace {

// Places and sizes are in twips and MemberEditor converts them. grid2 and command1 start at 4440,
// exactly narrowWidth, so the section panel lies past the narrow window's edge and needs the
// wideWidth of 6720.
MemberEditor::Design design() {
  return {
      .caption = QStringLiteral("Gestione pilastri"),
      .table = "Pilastro",
      .storeyRows = job::columnsOfStorey,
      .storeyCaption = QStringLiteral("PILASTRI DEL PIANO "),
      .gridCaption = QStringLiteral("PILASTRI"),
      .height = 4590,
      .narrowWidth = 4440,
      .wideWidth = 6720,
      .grid1 = QRect(240, 120, 3735, 3495),
      .buttonsLeft = 240,
      .buttonsWidth = 2295,
      .check1 = QRect(3000, 3840, 975, 255),
      .grid2 = QRect(4440, 120, 1935, 3495),
      .command1 = QRect(4440, 3840, 1935, 375),
      .wholeStoreyQuestion =
          QStringLiteral("L'operazione modificherà la sezione a tutti i pilastri del piano in esame.  "),
      .sectionMenuName = "mnuCambiaSezPil",
      .sectionMenu = QStringLiteral("Cambia Sezione al  Pilastro  in esame"),
      .wholeStoreyMenuName = "mnuCambiaSezPilTuttoPiano",
      .wholeStoreyMenu = QStringLiteral("Cambia Sezione  Pilastro a tutto il Piano in esame"),
      .presentAllMenu = QStringLiteral("Imposta presenza di tutte le aste"),
      .absentAllMenu = QStringLiteral("Imposta assenza di tutte le aste"),
  };
}

}  // namespace

FrmPil::FrmPil(context::AppContext& context) : MemberEditor(context, design()) {
  QAction* esporta =
      fileMenu()->addAction(QStringLiteral("Esporta Sezioni Pilastro del Piano Selezionato a tutti i Piani"));
  esporta->setObjectName("mnuExportSezAtuttiPiani");
  connect(esporta, &QAction::triggered, this, [this] { esportaSezioniPiani(); });
  // Added after the export action, so Chiudi comes last in the File menu.
  addChiudi();
}

void FrmPil::unloadSelf() { context_.windows().unload<FrmPil>(); }

void FrmPil::riposiziona() {
  // reposColumns first hides every column, so Pilastro fields not listed here, such as BarX and
  // BarY, stay out of the grid; "0.00" is the display mask of the lengths.
  reposColumns({{"NumPilastro", "Pil", 26, ""},
                {"Sezione", "Sez", 26, ""},
                {"Base", "Base", 30, "0.00"},
                {"Alt", "Alt", 30, "0.00"},
                {"Presente", "Stato Asta Presente", 55, ""},
                {"InterPiano", "HPiano", 40, "0.00"}});
}

void FrmPil::evidenziaPilastroInPianta() {
  // hideMarker only touches the structure view when it is loaded; past this point the view is used
  // directly.
  if (!focusFlag() || !elementi_.records.hasCurrent()) {
    hideMarker();
    return;
  }
  context::StructureView& view = context_.structureView();
  const std::optional<double> x = db::asDouble(elementi_.records.value("BarX"));
  const std::optional<double> y = db::asDouble(elementi_.records.value("BarY"));
  if (x && y) {
    // The marker is a square with the column label's width as its side, placed at (x - w/2, y +
    // w/2). For example, BarX 2, BarY 3 and w 0.4 give (1.8, 3.2) with sides 0.4.
    const double w = view.columnLabelWidth();
    view.placeMarker(*x - w / 2, *y + w / 2, w, w);
    // When another view is selected, the marker is moved but its visibility is left as it was.
    if (view.selectedView() == 0) view.setMarkerVisible(true);
  } else {
    // A column lacking either coordinate hides the marker, yet its info lines below are still
    // shown.
    view.setMarkerVisible(false);
  }
  view.setInfoLines({infoLine("Pilasto n° ", "NumPilastro"), infoLine("Piano n° ", "Piano"),
                     infoLine("Base = ", "Base"), infoLine("Alt =  ", "Alt"), infoLine("BarX = ", "BarX"),
                     infoLine("BarY = ", "BarY"), infoLine("H Piano =  ", "InterPiano")});
  view.setInfoVisible(true);
}

void FrmPil::verificaSezioni() {
  const std::optional<context::OpenJob>& job = context_.openJob();
  if (!job) {
    reportNoOpenJob(context_.dialogs());
    return;
  }
  db::Database& database = context_.database();
  try {
    // Each section number once, with the sides of its first column (lowest ID).
    std::map<std::int64_t, const job::Pilastro*> sections;
    // The map keeps, for each section number, a pointer into `columns`, which is not changed
    // afterwards. With columns of ID 5 and ID 3 both on section 2, the entry ends on ID 3; columns
    // without a section are skipped.
    const std::vector<job::Pilastro> columns = job::readColumns(database, job->id);
    for (const job::Pilastro& c : columns) {
      if (!c.Sezione) continue;
      const auto [it, added] = sections.try_emplace(*c.Sezione, &c);
      if (!added && c.ID < it->second->ID) it->second = &c;
    }
    const std::vector<job::Sezione> catalogue = job::readSections(database);
    for (const auto& [sez, column] : sections) {
      // Sides whose box texts match form a square, and turning a square gives the same section, so
      // nothing is checked.
      if (db::boxText(job::valueOf(column->Alt)) == db::boxText(job::valueOf(column->Base))) continue;
      // A missing side counts as 0. The catalogue is searched with Alt first and Base second, and
      // the message names the pair in that same order, as "a x b".
      const double b = column->Base.value_or(0);
      const double a = column->Alt.value_or(0);
      if (job::sectionBySides(catalogue, a, b)) continue;
      context_.dialogs().info(QStringLiteral("Attenzione!! Bisogna creare una sezione ") +
                              QString::fromStdString(db::strForm(a)) + QStringLiteral(" x ") +
                              QString::fromStdString(db::strForm(b)));
    }
  } catch (const db::Error& e) {
    // A read failure ends the whole check; messages already shown are not withdrawn.
    ui::reportFailure(context_.dialogs(), e);
  }
}

void FrmPil::esportaSezioniPiani() {
  if (!commitTyped()) return;  // told: the command waits for what is typed
  // The job and storey that bindStorey last bound; with none, the same message as for no open job
  // is shown.
  const auto bound = boundStorey();
  if (!bound) {
    reportNoOpenJob(context_.dialogs());
    return;
  }
  if (!context_.dialogs().askYesNo(
          QStringLiteral("Esportare le sezioni dei pilastri del piano selezionato a tutti i piani superiori ?"))) {
    return;
  }
  // The busy cursor is held in an optional so that it can end before the failure dialog; on
  // success it ends at scope exit.
  std::optional<ui::BusyCursor> busy(std::in_place);
  db::Database& database = context_.database();
  try {
    // The sections the grid shows, copied over what it read of them.
    std::vector<job::ColumnSection> sections;
    // The rows are taken as the cursor holds them, key first, not read again from the database.
    for (int row = 0; row < elementi_.records.rowCount(); ++row) {
      sections.push_back({elementi_.records.keyAt(row), elementi_.records.valueAt(row, "NumPilastro"),
                          elementi_.records.valueAt(row, "Sezione"),
                          elementi_.records.valueAt(row, "Base"), elementi_.records.valueAt(row, "Alt")});
    }
    // Neither the grid nor the drawing is refreshed after the copy.
    job::copyColumnSectionsUp(database, bound->first, bound->second, sections);
  } catch (const db::Error& e) {
    busy.reset();
    ui::reportFailure(context_.dialogs(), e);
  }
}

}  // namespace editors
