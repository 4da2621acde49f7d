/*
 * Links the drawing surface's label signals to the plan popups, and owns the overlay marks that
 * other windows place. A left click on a column label or a beam marker reads the member through
 * the label's tag and fills the info list. It then frames the member, and for columns also feeds
 * the selection and coordinate windows. Moving over a label sets the hover text. The class keeps
 * no state of its own: every mark lives in the overlay of Centro's AreaDisegno, so what one
 * handler places, another window can read or hide.
 */
#include "app/structure/PopupPianta.h"

#include <optional>

#include "app/context/AppContext.h"
#include "app/db/Database.h"
#include "app/editors/CoordPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/frmTrave.h"
#include "app/job/Reads.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/structure/Pianta2D.h"
#include "app/structure/Suggerimenti.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/Overlay.h"

namespace structure {

namespace {

// The room between the area tool's panel and the list below it, in pixels.
constexpr int kScartoInfo = 8;

}  // namespace

PopupPianta::PopupPianta(Centro& centro, context::AppContext& context) : centro_(centro), context_(context) {
  ui::DrawingSurface* s = &centro_.areaDisegno().drawingSurface();
  // Other buttons are ignored, and a set other than the two plan sets does nothing.
  connect(s, &ui::DrawingSurface::labelClicked, this, [this](int set, int k, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    if (set == kEtichettePilastri) infoPilastroPianta(k);
    if (set == kEtichetteTravi) infoTravePianta(k);
  });
  connect(s, &ui::DrawingSurface::labelMoved, this, [this](int set, int k) {
    if (set == kEtichettePilastri) etichettaPilastroPianta(k);
    if (set == kEtichetteTravi) etichettaTravePianta(k);
  });
  // A click on the info list hides it.
  connect(s, &ui::DrawingSurface::textListClicked, this, [this] { setInfoVisible(false); });
}

void PopupPianta::infoPilastroPianta(int k) {
  ui::Overlay& overlay = centro_.areaDisegno().overlay();
  const ui::Overlay::Label* found = overlay.label(kEtichettePilastri, k);
  // Nothing is shown while no storey is selected.
  if (found == nullptr || !centro_.pianoSelezionato()) return;
  // The label is copied before any window call, so the steps below use its values even if the
  // overlay changes meanwhile.
  const ui::Overlay::Label label = *found;
  std::optional<job::Pilastro> c;
  passo(context_.dialogs(), [&] { c = job::readColumn(context_.database(), label.tag); });
  // A row that was not read leaves an empty Pilastro, so the lines show only their headings. The
  // storey line is left empty on purpose in that case.
  const job::Pilastro row = c.value_or(job::Pilastro{});
  const QString barX = testoCasella(row.BarX), barY = testoCasella(row.BarY);
  setInfoLines({QStringLiteral("Pilasto n° ") + testoCasella(row.NumPilastro),
                QStringLiteral("Piano n° ") + (c ? testoCasella(row.Piano) : QString()),
                QStringLiteral("Base = ") + testoCasella(row.Base), QStringLiteral("Alt =  ") + testoCasella(row.Alt),
                QStringLiteral("BarX = ") + barX, QStringLiteral("BarY = ") + barY,
                QStringLiteral("H Piano =  ") + testoCasella(row.InterPiano)});
  setInfoVisible(true);
  // The frame takes the label's own rect.
  placeMarker(label.rect.left(), label.rect.top(), label.rect.width(), label.rect.height());
  setMarkerVisible(true);
  ui::Windows<context::AppContext>& windows = context_.windows();
  // In column-selection mode a click also adds the column's number, but only when the row has one.
  if (context_.modoClick() == context::ModoClick::SelPil && row.NumPilastro) {
    passo(context_.dialogs(), [&] { windows.get<editors::SelPil>().addColumn(int(*row.NumPilastro)); });
  }
  // The coordinate window receives the index, the row ID, the caption as a number (0 if the
  // caption does not parse), and the position texts.
  if (windows.isLoaded<editors::CoordPil>() && windows.get<editors::CoordPil>().isVisible()) {
    passo(context_.dialogs(),
          [&] { windows.get<editors::CoordPil>().pickColumn(k, label.tag, label.caption.toLongLong(), barX, barY); });
  }
}

void PopupPianta::infoTravePianta(int k) {
  AreaDisegno& area = centro_.areaDisegno();
  ui::Overlay& overlay = area.overlay();
  if (overlay.label(kEtichetteTravi, k) == nullptr || !centro_.pianoSelezionato()) return;
  // The marker is resized to the template side before its tag is read.
  overlay.resize(kEtichetteTravi, k, area.templateSide(), area.templateSide());
  const std::int64_t id = overlay.label(kEtichetteTravi, k)->tag;
  // The beam window is moved to the row with this ID before the row is read here.
  passo(context_.dialogs(), [&] { context_.windows().get<editors::frmTrave>().trovaElemento("ID", id); });
  std::optional<job::Trave> b;
  passo(context_.dialogs(), [&] { b = job::readBeam(context_.database(), id); });
  const job::Trave row = b.value_or(job::Trave{});
  // Missing end numbers leave the title as "Trave -".
  setInfoLines({QStringLiteral("Trave ") + testoCasella(row.NumPil1) + "-" + testoCasella(row.NumPil2),
                QStringLiteral("Piano n.") + (b ? testoCasella(row.Piano) : QString()),
                QStringLiteral("Base = ") + testoCasella(row.Base), QStringLiteral("Alt. =  ") + testoCasella(row.Alt),
                QStringLiteral("Carico Vert. =  ") + testoCasella(row.CaricoVert)});
  setInfoVisible(true);
  // The beam window's row handler may have moved the frame: the marker is looked up again.
  if (const ui::Overlay::Label* marker = overlay.label(kEtichetteTravi, k)) {
    placeMarker(marker->rect.left(), marker->rect.top(), marker->rect.width(), marker->rect.height());
    setMarkerVisible(true);
  }
}

void PopupPianta::etichettaPilastroPianta(int k) {
  ui::Overlay& overlay = centro_.areaDisegno().overlay();
  const ui::Overlay::Label* label = overlay.label(kEtichettePilastri, k);
  if (label == nullptr) return;
  const QRectF place = label->rect;
  std::optional<job::Pilastro> c;
  passo(context_.dialogs(), [&] { c = job::readColumn(context_.database(), label->tag); });
  // The hover sits right of the label and one label height lower in y. A rect at left 2, top 5 and
  // size 0.5 by 0.5 puts it at (2.5, 4.5).
  overlay.setHover({place.left() + place.width(), place.top() - place.height()},
                   QStringLiteral("Pil N° ") + (c ? testoCasella(c->NumPilastro) : QString()));
  overlay.setHoverVisible(true);
}

void PopupPianta::etichettaTravePianta(int k) {
  ui::Overlay& overlay = centro_.areaDisegno().overlay();
  const ui::Overlay::Label* marker = overlay.label(kEtichetteTravi, k);
  if (marker == nullptr) return;
  // The tooltip line shows the marker's index.
  centro_.suggerimenti().setTesto(QString::number(k));
  const QRectF place = marker->rect;
  std::optional<job::Trave> b;
  passo(context_.dialogs(), [&] { b = job::readBeam(context_.database(), marker->tag); });
  overlay.setHover(
      {place.left() + place.width(), place.top() - place.height()},
      QStringLiteral("Trave ") + (b ? testoCasella(b->NumPil1) + "-" + testoCasella(b->NumPil2) : QStringLiteral("-")));
  overlay.setHoverVisible(true);
}

// ---- the marks ----

void PopupPianta::placeMarker(double left, double top, double width, double height) {
  centro_.areaDisegno().overlay().setFrame(QRectF(left, top, width, height));
}

void PopupPianta::setMarkerVisible(bool visible) { centro_.areaDisegno().overlay().setFrameVisible(visible); }

bool PopupPianta::markerVisible() const { return centro_.areaDisegno().overlay().frameVisible(); }

QRectF PopupPianta::markerRect() const { return centro_.areaDisegno().overlay().frame(); }

void PopupPianta::placeLoadMarker(double left, double top) {
  AreaDisegno& area = centro_.areaDisegno();
  // The load marker's side is always the drawing area's template side.
  area.overlay().setMarker({left, top}, area.templateSide());
}

void PopupPianta::setLoadMarkerVisible(bool visible) { centro_.areaDisegno().overlay().setMarkerVisible(visible); }

void PopupPianta::setInfoLines(const QStringList& lines) {
  ui::Overlay& overlay = centro_.areaDisegno().overlay();
  overlay.setTextLines(lines);
  // Any earlier selection in the list is cleared.
  overlay.setTextListSelection(-1);
  collocaInfo();
}

void PopupPianta::collocaInfo() {
  ui::Overlay& overlay = centro_.areaDisegno().overlay();
  // The anchor is reset first, so the list returns to its default corner when the panel is hidden
  // or does not overlap it.
  overlay.setTextListAnchor(std::nullopt);
  const QWidget* pannello = centro_.baricentro().pannello();
  if (pannello->isHidden()) return;
  // The panel stands over the drawing's upper right corner: the list goes
  // below it, where the user reads the column's data while picking.
  const ui::DrawingSurface& superficie = centro_.areaDisegno().drawingSurface();
  // The panel's position is mapped from its parent into the surface's coordinates, so both rects
  // are compared in one frame.
  const QRect sopra(superficie.mapFrom(pannello->parentWidget(), pannello->pos()), pannello->size());
  const QRect angolo = overlay.textListRect(overlay.target());
  // With a panel bottom of 120, the list's top goes to 129: bottom() + 1 is the first row below
  // the panel, plus the 8-pixel gap.
  if (angolo.intersects(sopra)) overlay.setTextListAnchor(QPoint(angolo.left(), sopra.bottom() + 1 + kScartoInfo));
}

void PopupPianta::setInfoVisible(bool visible) { centro_.areaDisegno().overlay().setTextListVisible(visible); }

void PopupPianta::hidePointerLabel() { centro_.areaDisegno().overlay().setHoverVisible(false); }

}  // namespace structure
