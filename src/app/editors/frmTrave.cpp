/*
 * Gives MemberEditor the beam editor's design and adds what only beams have. The grid shows seven
 * columns, and only the vertical load stays open to typing. The selection marker is placed between
 * a beam's two end columns on the storey selected in the structure window. The command "Imposta
 * Carico Verticale" writes one typed load to every beam of the storey. Each change of the current
 * row or column in the element grid runs mostraDatiTrave. It moves the marker and updates the
 * information lines only while the grid holds the focus flag, and hides the marker otherwise.
 */
#include "app/editors/frmTrave.h"

#include <QMenu>

#include "app/context/AppContext.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/PlanMarkers.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/ui/Bindings.h"

namespace editors {

namespace {

// Sizes are in twips. The section panel's left edge at 5160 is past the narrow width of 5145, so
// it shows only in the 7380-wide window, where it ends at 5160 + 1935 = 7095.
MemberEditor::Design design() {
  return {
      .caption = QStringLiteral("Gestione Travi"),
      .table = "Trave",
      .storeyRows = job::beamsOfStorey,
      .storeyCaption = QStringLiteral("TRAVI DEL PIANO "),
      .gridCaption = QStringLiteral("TRAVI DI ELEVAZIONE"),
      .height = 4905,
      .narrowWidth = 5145,
      .wideWidth = 7380,
      .grid1 = QRect(360, 120, 4455, 3495),
      .buttonsLeft = 240,
      .buttonsWidth = 2415,
      .check1 = QRect(3720, 3720, 975, 255),
      .grid2 = QRect(5160, 120, 1935, 3495),
      .command1 = QRect(5160, 3720, 1935, 375),
      .wholeStoreyQuestion =
          QStringLiteral("L'operazione modificherà la sezione a tutte le travi del piano in esame.  "),
      .sectionMenuName = "mnuCambiaSezTrave",
      .sectionMenu = QStringLiteral("Cambia Sezione alla Trave in esame"),
      .wholeStoreyMenuName = "mnuCambiaSezTraveTuttoPiano",
      .wholeStoreyMenu = QStringLiteral("Cambia Sezione a tutte le Travi del Piano in esame"),
      .presentAllMenu = QStringLiteral("Imposta  presenza di tutte le aste del Piano in esame"),
      .absentAllMenu = QStringLiteral("Imposta  assenza di  tutte le aste"),
  };
}

// Caption under which a refused load is reported, matching the grid's column heading.
const QString kCarVert = QStringLiteral("CarVert");

}  // namespace

frmTrave::frmTrave(context::AppContext& context) : MemberEditor(context, design()) {
  QAction* carico =
      fileMenu()->addAction(QStringLiteral("Imposta Carico Verticale a tutte le Travi del Piano in esame"));
  carico->setObjectName("mnuImpostaCaricoVertAtutteLeTRavi");
  connect(carico, &QAction::triggered, this, [this] { impostaCaricoVerticale(); });
  // Called after the editor's own item, so "Chiudi" comes last in the menu.
  addChiudi();
}

void frmTrave::unloadSelf() { context_.windows().unload<frmTrave>(); }

void frmTrave::riposiziona() {
  // reposColumns locks every column, so the load column can be unlocked only after this call.
  reposColumns({{"Trave", "Trave", 35, ""},
                {"Sezione", "Sez", 26, ""},
                {"Base", "Base", 30, "0.00"},
                {"Alt", "Alt", 30, "0.00"},
                {"Presente", "Stato Asta Presente", 55, ""},
                {"CaricoVert", "CarVert", 45, ""},
                {"Dir", "Dir", 35, ""}});
  // The vertical load is the one cell the user types into.
  elementi_.model.setColumnLocked(elementi_.records.tableDef().position("CaricoVert"), false);
}

void frmTrave::posLabel() {
  context::StructureView& view = context_.structureView();
  const std::optional<std::int64_t> storey = view.pianoSelezionato();
  const std::optional<context::OpenJob>& job = context_.openJob();
  // With no current beam, no selected storey or no open job, there is nothing to place the marker
  // between.
  if (!elementi_.records.hasCurrent() || !storey || !job) {
    view.setMarkerVisible(false);
    return;
  }
  // BarX, BarY of an end column on the selected storey.
  auto end = [&](const char* field) -> std::optional<std::pair<double, double>> {
    const db::Value end = elementi_.records.value(field);
    const auto* numero = std::get_if<std::int64_t>(&end);
    // A null end or a non-integer value in the field counts as a missing end column.
    if (numero == nullptr) return std::nullopt;
    try {
      const std::optional<job::Pilastro> column = job::readColumnAt(context_.database(), job->id, *storey, *numero);
      if (!column || !column->BarX || !column->BarY) return std::nullopt;
      return std::pair{*column->BarX, *column->BarY};
    } catch (const db::Error&) {
      return std::nullopt;
    }
  };
  const auto end1 = end("NumPil1");
  const auto end2 = end("NumPil2");
  if (!end1 || !end2) {
    view.setMarkerVisible(false);
    return;
  }
  // Ends at (2, 0) and (6, 4) give the corner (4, 2), whichever end is listed first.
  const QPointF corner = beamMarkerPoint(end1->first, end1->second, end2->first, end2->second);
  const double w = view.beamLabelWidth();
  // The marker is a square whose side is the beam label's width.
  view.placeMarker(corner.x(), corner.y(), w, w);
  // In any other view the marker is moved, but its visibility is left as it was.
  if (view.selectedView() == 0) view.setMarkerVisible(true);
}

void frmTrave::mostraDatiTrave() {
  // The focus flag is set only while the element grid holds the keyboard focus, so row changes
  // made without that focus hide the marker.
  if (!focusFlag() || !elementi_.records.hasCurrent()) {
    hideMarker();
    return;
  }
  posLabel();
  context_.structureView().setInfoLines({infoLine("Trave ", "Trave"), infoLine("Piano n.", "Piano"),
                                         infoLine("Base = ", "Base"), infoLine("Alt. =  ", "Alt"),
                                         infoLine("Carico Vert. =  ", "CaricoVert")});
}

QString frmTrave::domandaCarico() {
  return QStringLiteral(
      "Carico verticale da assegnare a tutte le travi del piano, in kN/m (positivo se rivolto verso il basso):");
}

void frmTrave::impostaCaricoVerticale() {
  // If typing in the grid could not be stored, the user has already been told and no prompt
  // appears.
  if (!commitTyped()) return;  // told: the command waits for what is typed
  // Centred on this window, as every box is on the window of its command.
  // A load refused, or not stored (another program's lock, a full disk), is
  // asked for again with what was typed.
  ui::chiediFinoASalvato(context_.dialogs(), domandaCarico(), QStringLiteral("Introdurre Carico Verticale."),
                         [this](const QString& answer) {
                           // Read as the load's cell reads it.
                           const db::Result<db::Value> load =
                               job::readTyped("Trave", "CaricoVert", answer.trimmed().toStdString());
                           // The answer is parsed with the rules the CaricoVert cell uses. A
                           // refused value is reported, and returning false brings the prompt
                           // back.
                           if (!load.isOk()) {
                             ui::reportStatus(context_.dialogs(), load.status, kCarVert);
                             return false;
                           }
                           // Not stored: the prompt comes back holding it.
                           return writeEveryElement({{"CaricoVert", load.value}}, ui::ValoriDigitati::Conservati);
                         });
}

}  // namespace editors
