/*
 * Builds the "Coord" box, the four coordinate read-out labels and the clear button, and connects
 * the drawing surface's press, move and release signals to the three pointer handlers. These share
 * one piece of state, pressione_: a press sets it, a move reads it to draw the rubber band, and a
 * release or a change of world width ends it but keeps its point. A release also keeps what was
 * drawn and then emits strumentoRilasciato.
 */
#include "app/structure/PuntatorePianta.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/structure/Suggerimenti.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/Overlay.h"

namespace structure {

namespace {

// The pen the pointer handlers leave: black, solid.
const ui::Pen kPennaNera{QColor(0, 0, 0)};

}  // namespace

PuntatorePianta::PuntatorePianta(Centro& centro, context::AppContext& context, QWidget* central)
    : centro_(centro), context_(context) {
  coord_ = casellaDiControllo(central, "Check3", QStringLiteral("Coord"), false, 4800);
  connect(coord_, &QCheckBox::clicked, this, [this] { mostraCoordinate(); });
  centro_.suggerimenti().aggiungi(coord_, QStringLiteral("Visualizza posizione di X e Y"));
  const struct {
    const char* name;
    const char* caption;
    int left, width;
  } lettura[] = {
      {"Label3", "X", 6480, 225}, {"Label1", "", 6720, 585}, {"Label5", "Y", 7320, 225}, {"Label2", "", 7560, 585}};
  for (const auto& r : lettura) {
    QLabel* l = context::controls::label(central, QString::fromLatin1(r.caption), r.left, 720, r.width, 240);
    l->setObjectName(r.name);
    // Only the captionless labels, Label1 and Label2, get a box; these are indexes 1 and 3, which
    // the move handler writes.
    if (r.caption[0] == '\0') l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Every read-out label starts hidden until mostraCoordinate shows it.
    l->hide();
    letturaCoordinate_.push_back(l);
  }

  // Every change of the world width ends a measurement in progress.
  connect(&centro_.areaDisegno(), &AreaDisegno::larghezzaVistaCambiata, this, [this] { fineMisura(); });

  // Over the drawing area.
  QPushButton* pulisci =
      context::controls::pictureButton(central, "SSCommand5", QStyle::SP_ArrowBack, 5880, 2760, 375, 375);
  pulisci->raise();
  connect(pulisci, &QPushButton::clicked, this, [this] { pulisceUltimaAzione(); });
  centro_.suggerimenti().aggiungi(pulisci, QStringLiteral("Pulisce l'ultima azione non confermata"));

  ui::DrawingSurface* s = &centro_.areaDisegno().drawingSurface();
  connect(s, &ui::DrawingSurface::drawingPressed, this, &PuntatorePianta::puntatorePiantaPremuto);
  connect(s, &ui::DrawingSurface::drawingMoved, this, &PuntatorePianta::puntatorePiantaMovimento);
  connect(s, &ui::DrawingSurface::drawingReleased, this, &PuntatorePianta::puntatorePiantaRilasciato);
}

void PuntatorePianta::puntatorePiantaPremuto(Qt::MouseButton, QPointF world) {
  // In the free-area mode the press point becomes a vertex before it is recorded as the press.
  if (context_.modoClick() == context::ModoClick::CalcAreaLibera) centro_.baricentro().aggiungiVerticeLibero(world);
  // Each press replaces the last one, with its button held.
  pressione_ = Pressione{world};
  AreaDisegno& area = centro_.areaDisegno();
  area.setTravi(false);
  area.setPenna(kPennaNera);
}

void PuntatorePianta::puntatorePiantaMovimento(Qt::MouseButtons, QPointF world) {
  AreaDisegno& area = centro_.areaDisegno();
  ui::Overlay& o = area.overlay();
  o.setHoverVisible(false);
  if (coord()) {
    // The read-out text is updated only while the box is ticked, so hidden labels keep their last
    // values.
    letturaCoordinate_[1]->setText(QString::fromStdString(db::formatMask(world.x(), "##0.0#")));
    letturaCoordinate_[3]->setText(QString::fromStdString(db::formatMask(world.y(), "##0.0#")));
  }
  centro_.setCursor(Qt::CrossCursor);
  if (pulsantePremuto()) {
    const QPointF p0 = pressione_->punto;
    const double dx = p0.x() - world.x(), dy = p0.y() - world.y();
    // A press at (0, 0) with the pointer at (3, 4) gives d = 5.
    const double d = std::sqrt(dx * dx + dy * dy);
    const QString misura = QString::fromStdString(db::formatMask(d, "###0.0#")) + QStringLiteral(" m.");
    const double h = o.hoverHeight(misura);
    // The hover's offset is half its own height, right and down in world y.
    o.setHover({world.x() + h / 2, world.y() - h / 2}, misura);
    o.setHoverVisible(true);
    o.setLine(kLineMisura, {p0, world, {ui::Colour::windowText(), ui::LineStyle::Dot}});
  }
  // Both lines cross the whole drawing, wherever its window stands.
  const ui::World& w = area.drawing().world();
  // The world height can be negative, so min and max put the vertical extent in order.
  const double basso = std::min(w.top, w.top + w.height), alto = std::max(w.top, w.top + w.height);
  const ui::Pen verde{QColor(0, 128, 0)};
  o.setLine(kLineH, {{w.left, world.y()}, {w.left + w.width, world.y()}, verde});
  // With top 10 and height -8, basso = 2 and alto = 10, so the vertical line runs from -6 to 10.
  o.setLine(kLineV, {{world.x(), basso - (alto - basso)}, {world.x(), alto}, verde});
  area.drawingSurface().setCursor(Qt::CrossCursor);
  centro_.suggerimenti().setTesto(QString());
  area.setPenna(kPennaNera);
}

void PuntatorePianta::puntatorePiantaRilasciato(Qt::MouseButton, QPointF world) {
  AreaDisegno& area = centro_.areaDisegno();
  area.overlay().setHoverVisible(false);
  area.overlay().setLineVisible(kLineMisura, false);
  area.setPenna(kPennaNera);
  area.overlay().setFrameVisible(false);
  // What was drawn is kept before the signal, so a receiver's drawing starts a new part that
  // pulisceUltimaAzione can drop alone.
  area.drawing().keep();
  // The measurement ends before the signal, so receivers see no button held.
  fineMisura();
  emit strumentoRilasciato(world);
}

void PuntatorePianta::pulisceUltimaAzione() { centro_.areaDisegno().drawing().drop(); }

void PuntatorePianta::fineMisura() {
  // Only the held flag clears: the point stays for puntoPremuto.
  if (pressione_) pressione_->tenuta = false;
}

bool PuntatorePianta::coord() const { return coord_->isChecked(); }

void PuntatorePianta::setCoord(bool ticked) {
  // An unchanged value does nothing, so the read-out labels are not touched.
  if (coord_->isChecked() == ticked) return;
  coord_->setChecked(ticked);
  mostraCoordinate();
}

void PuntatorePianta::mostraCoordinate() {
  for (QLabel* l : letturaCoordinate_) l->setVisible(coord());
}

}  // namespace structure
