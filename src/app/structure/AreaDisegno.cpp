/*
 * Lays out and drives the structure window's drawing area: the layer check boxes, the working-area
 * and scale readouts, the progress bar, and a frame holding the drawing surface and two scroll
 * bars. applicaScala sets the world window for a scale. Each plan or 3D drawing fills the surface
 * inside one batch while the progress bar runs. inquadra then frames what was drawn, and
 * aggiornaBarre fits the bars to it. Moving a bar calls scorri, which shifts the world window
 * inside the framed rectangle; inquadrato_ and the two step sizes are the state these three share.
 */
#include "app/structure/AreaDisegno.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/context/AppContext.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Pianta2D.h"
#include "app/structure/PuntatorePianta.h"
#include "app/structure/Suggerimenti.h"
#include "app/ui/Bindings.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/PacedProgress.h"
#include "app/ui/WindowUtils.h"

namespace structure {

namespace {

// The drawing area's place in the window's client area: its top-left corner,
// the margin kept to the right and below, and its least size.
constexpr int kDrawingLeft = 8;
constexpr int kDrawingTop = 80;
constexpr int kDrawingMargin = 8;
constexpr QSize kDrawingMinimum(785, 475);
// A scroll bar's steps over the length of the world window.
constexpr int kPassiFinestra = 1000;
// The most steps of a scroll bar over the whole view, well within an int.
constexpr int kPassiMassimi = 1'000'000'000;

}  // namespace

AreaDisegno::AreaDisegno(Centro& centro, context::AppContext& context, QWidget* central)
    : centro_(centro), context_(context) {
  asteAssenti_ = casellaDiControllo(central, "Check1", QStringLiteral("Aste Assenti"), true, 1560);
  travi_ = casellaDiControllo(central, "Check4", QStringLiteral("Travi"), false, 3000);
  pilastri_ = casellaDiControllo(central, "Check2", QStringLiteral("Pilastri"), true, 3840);
  for (QCheckBox* box : {asteAssenti_, pilastri_, travi_}) {
    // A click on any layer box redraws the 2D plan, whatever view is shown at the time.
    connect(box, &QCheckBox::clicked, this, [this] { disegnaPianta2D(); });
  }

  // Wide enough for the readout of the largest scale, "1650,2 * 998,9 m"; the scale's panel beside it.
  areaLavoro_ = pannello(central, "SSPanel8", QString(), 7080, 960, 1395, 240);
  areaLavoro_->setFont(testoPiccolo());
  centro_.suggerimenti().aggiungi(areaLavoro_, QStringLiteral("Area di lavoro"));
  // The design's "Scala 1/100" until the first scale; then the scale drawn.
  scalaMostrata_ = pannello(central, "SSPanel23", QStringLiteral("Scala 1/100"), 8430, 960, 1215, 240);
  scalaMostrata_->setFont(testoPiccolo());
  avanzamento_ = new QProgressBar(central);
  avanzamento_->setObjectName("ProgressBar1");
  avanzamento_->setGeometry(ui::twipsRect(9720, 960, 2175, 240));
  // Only the x is taken from the view list; the y stays that of the twips geometry.
  avanzamento_->move(centro_.listaViste()->x(), avanzamento_->y());  // under the view list
  avanzamento_->setTextVisible(false);
  // Hidden until conAvanzamento shows it for a drawing.
  avanzamento_->hide();

  cornice_ = new QWidget(central);
  cornice_->setObjectName("Picture5");
  // Its bare part around the drawing is the window's surface, as for the hint line.
  cornice_->setMouseTracking(true);
  // The filter only watches mouse moves on the frame, to reset the hint line.
  cornice_->installEventFilter(this);
  superficie_ = new ui::DrawingSurface(cornice_);
  superficie_->setObjectName("Picture1");
  superficie_->setCursor(Qt::CrossCursor);
  barraOrizzontale_ = new QScrollBar(Qt::Horizontal, cornice_);
  barraOrizzontale_->setObjectName("ScorrimentoOrizzontale");
  barraVerticale_ = new QScrollBar(Qt::Vertical, cornice_);
  barraVerticale_->setObjectName("ScorrimentoVerticale");
  for (QScrollBar* barra : {barraOrizzontale_, barraVerticale_}) {
    // A bar stays hidden until aggiornaBarre finds the framed content larger than the window; any
    // value change then moves the view through scorri.
    barra->hide();
    connect(barra, &QScrollBar::valueChanged, this, [this] { scorri(); });
  }
  // The least client size holding the least drawing area with its offsets: 8+785+8 = 801 by
  // 80+475+8 = 563 pixels.
  central->setMinimumSize(kDrawingLeft + kDrawingMinimum.width() + kDrawingMargin,
                          kDrawingTop + kDrawingMinimum.height() + kDrawingMargin);
  // The first layout, from the client size at construction.
  colloca(central->size());
}

bool AreaDisegno::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cornice_ && event->type() == QEvent::MouseMove) centro_.suggerimenti().superficieNuda();
  // Returns false so that the move still reaches the frame itself.
  return false;
}

ui::Drawing& AreaDisegno::drawing() { return superficie_->drawing(); }

ui::Overlay& AreaDisegno::overlay() { return superficie_->overlay(); }

const ui::Overlay& AreaDisegno::overlay() const { return superficie_->overlay(); }

void AreaDisegno::colloca(QSize client) {
  // For example, a client of 1000 by 700 gives a frame of 984 by 612; a smaller client keeps the
  // 785 by 475 least size.
  const QSize size(std::max(kDrawingMinimum.width(), client.width() - kDrawingLeft - kDrawingMargin),
                   std::max(kDrawingMinimum.height(), client.height() - kDrawingTop - kDrawingMargin));
  cornice_->setGeometry(QRect(QPoint(kDrawingLeft, kDrawingTop), size));
  // Picture1 is the drawing's rectangle, the bars beside it and never over
  // it; their room is kept while they are hidden, so that the drawing does
  // not move when they come and go.
  const int spessore = barraOrizzontale_->sizeHint().height();
  // The drawing is the largest rectangle of the surface's aspect that is centred in the frame less
  // one bar thickness on each axis.
  const QRect disegno = ui::largestCentredRect(size - QSize(spessore, spessore), superficie_->aspect());
  superficie_->setGeometry(disegno);
  // bottom() and right() of a QRect are inclusive, hence the +1 so the bars sit just outside the
  // drawing.
  barraOrizzontale_->setGeometry(disegno.left(), disegno.bottom() + 1, disegno.width(), spessore);
  barraVerticale_->setGeometry(disegno.right() + 1, disegno.top(), spessore, disegno.height());
}

QRect AreaDisegno::cornice() const { return cornice_->geometry(); }

// ---- world window ----

void AreaDisegno::applicaScala(double scale) {
  // A new scale discards what was drawn and the background.
  drawing().empty();
  drawing().setBackground({});
  const WorldWindow w = worldWindowOfScale(scale);
  scalaDisegnata_ = scale;
  setLarghezzaVista(w.width);
  // The negative height makes world y grow upward, from 0 at the bottom to w.height at the top.
  drawing().setWorld(0, w.height, w.width, -w.height);
  // Nothing is framed any more, so aggiornaBarre hides both bars.
  inquadrato_.reset();
  aggiornaBarre();
  areaLavoro_->setText(w.readout);
  scalaMostrata_->setText(QStringLiteral("Scala 1/") + testoCasella(scale));
  // The label side returned for this scale becomes the size of the column-label template, which
  // columnLabelSize gives for index 0.
  templateSide_ = w.labelSide;
}

void AreaDisegno::setLarghezzaVista(double larghezza) {
  // Emits only when the width actually changes.
  if (larghezza == larghezzaVista_) return;
  larghezzaVista_ = larghezza;
  emit larghezzaVistaCambiata();
}

void AreaDisegno::inquadra(bool sulCentro) {
  // The extent is that of the drawing, widened by every column and beam label.
  std::optional<QRectF> esteso = ui::estensione(drawing().current());
  for (int set : {kEtichettePilastri, kEtichetteTravi}) {
    for (int k : overlay().indices(set)) {
      const ui::Overlay::Label* l = overlay().label(set, k);
      // A label's rect is turned into one reaching from its top down by its height, since world y
      // grows upward.
      const QRectF r(l->rect.left(), l->rect.top() - l->rect.height(), l->rect.width(), l->rect.height());
      esteso = esteso ? esteso->united(r) : r;
    }
  }
  const ui::World& w = drawing().world();
  const double larghezza = w.width, altezza = std::fabs(w.height);
  const double margine = margineInquadratura(larghezza);
  QPointF angolo = ui::angoloInquadrato(esteso, larghezza, altezza, margine, margine);
  // With centring asked and content wider than the window plus margins, the window is centred on
  // the content. For example, content 0..30 and a window of 20 give a left of 15 - 10 = 5.
  if (esteso && sulCentro && esteso->width() + 2 * margine > larghezza) {
    angolo.setX(esteso->center().x() - larghezza / 2);
  }
  drawing().setWorld(angolo.x(), angolo.y() + altezza, larghezza, -altezza);
  inquadrato_.reset();
  // The framed rectangle includes the margins; with nothing drawn it stays empty and the bars
  // hide.
  if (esteso) inquadrato_ = esteso->adjusted(-margine, -margine, margine, margine);
  aggiornaBarre();
}

void AreaDisegno::aggiornaBarre() {
  const ui::World& w = drawing().world();
  // `oltre`: how far the window's start stands from the start of what is framed.
  const auto imposta = [](QScrollBar* barra, double& passo, std::optional<double> lunghezza, double finestra,
                          double oltre) {
    // Blocked so that setting the range and value does not call scorri while the bar is being set
    // up.
    const QSignalBlocker blocker(barra);
    // The small tolerance keeps a rounding difference from showing a bar that has nowhere to go.
    const bool serve = lunghezza && *lunghezza > finestra * (1 + 1e-9);
    barra->setVisible(serve);
    if (!serve) return;
    // A window tiny beside the view (a scale near 0) takes longer steps, so
    // that the bar's range stays a whole number that reaches the far end.
    const double corsa = *lunghezza - finestra;
    // For example, content 30 long and a window of 20 give corsa 10 and passo max(0.02, 1e-8) =
    // 0.02. That makes a range of 0..500, a page step of 1000 and a single step of 50.
    passo = std::max(finestra / kPassiFinestra, corsa / kPassiMassimi);
    barra->setRange(0, int(std::ceil(corsa / passo)));
    barra->setPageStep(std::max(1, int(std::lround(finestra / passo))));
    barra->setSingleStep(std::max(1, barra->pageStep() / 20));
    barra->setValue(int(std::lround(oltre / passo)));
  };
  const double larghezza = w.width, altezza = std::fabs(w.height);
  const std::optional<QRectF>& f = inquadrato_;
  imposta(barraOrizzontale_, passoOrizzontale_, f ? std::optional(f->width()) : std::nullopt, larghezza,
          f ? w.left - f->left() : 0);
  // Downward from the top of what is framed.
  imposta(barraVerticale_, passoVerticale_, f ? std::optional(f->height()) : std::nullopt, altezza,
          f ? f->bottom() - w.top : 0);
}

void AreaDisegno::scorri() {
  // Without framed content there is no range to map the bars onto.
  if (!inquadrato_) return;
  const ui::World& w = drawing().world();
  const double larghezza = w.width, altezza = std::fabs(w.height);
  double left = w.left, top = w.top;
  if (!barraOrizzontale_->isHidden()) {
    // min keeps the window's right edge within the framed right edge despite the rounding of whole
    // steps.
    left = std::min(inquadrato_->left() + barraOrizzontale_->value() * passoOrizzontale_,
                    inquadrato_->right() - larghezza);
  }
  if (!barraVerticale_->isHidden()) {
    // max keeps the window's lower edge at or above the framed lower edge.
    top = std::max(inquadrato_->bottom() - barraVerticale_->value() * passoVerticale_, inquadrato_->top() + altezza);
  }
  // An axis whose bar is hidden keeps its current start.
  drawing().setWorld(left, top, larghezza, -altezza);
}

void AreaDisegno::disegnaGriglia() {
  // The grid is drawn in olive with text size 7, then the pen is set back to black.
  penna_.colour = QColor(128, 128, 0);
  const ui::BusyCursor busy;
  dimensioneTesto_ = 7;
  // The origin passed is the window's left and bottom: top plus the negative height.
  structure::disegnaGriglia(drawing(), larghezzaVista_,
                            {drawing().world().left, drawing().world().top + drawing().world().height});
  penna_.colour = QColor(Qt::black);
}

// ---- views ----

void AreaDisegno::pulisci() {
  ui::Overlay& o = overlay();
  // Clears the three label sets, the drawing, the framing and bars, then hides every overlay item
  // left from the previous view.
  o.clear(kEtichettePilastri);
  o.clear(kEtichetteTravi);
  o.clear(kEtichetteTrave);
  drawing().empty();
  inquadrato_.reset();
  aggiornaBarre();
  o.setFrameVisible(false);
  o.setMarkerVisible(false);
  // What the popups and the pointer showed of the drawing before goes with it:
  // no "Pil N°" or "Piano n°" of another storey or job stays over the new one.
  o.setHoverVisible(false);
  o.setTextListVisible(false);
  for (int line : {kLineH, kLineV, kLineMisura}) o.setLineVisible(line, false);
}

void AreaDisegno::disegnaPianta2D() {
  const std::optional<std::int64_t> f = centro_.pianoSelezionato();
  // With no storey selected nothing is drawn and the view list is left as it was.
  if (!f) return;
  conAvanzamento([&](ui::PacedProgress& avanza) {
    passo(context_.dialogs(), [&] {
      structure::disegnaPianta2D(context_.database(), context_.openJobId(), *f, {asteAssenti(), pilastri(), travi()},
                                 templateSide_, drawing(), overlay(), [&](int done, int total) {
                                   // A maximum of at least 1 keeps a total of 0 from giving the
                                   // bar an empty range.
                                   avanza.setMaximum(std::max(total, 1));
                                   avanza.setValue(done);
                                 });
    });
    // The plan is framed without centring; the 3D views pass true.
    inquadra();
  });
  // After the plan the pen goes back to its default.
  penna_ = ui::Pen{};
  // Drawn also from the layer boxes and the scale whatever the view chosen:
  // the list says what the drawing shows.
  centro_.segnaVistaDisegnata(kVistaPianta2D);
}

void AreaDisegno::disegnaPiano3D() {
  const std::optional<std::int64_t> f = centro_.pianoSelezionato();
  if (!f) return;
  vista3D([&](const Avanzamento& avanza) {
    return structure::disegnaPiano3D(context_.database(), context_.openJobId(), *f, asteAssenti(), penna_, drawing(),
                                     avanza);
  });
}

void AreaDisegno::disegnaStruttura3D() {
  vista3D([&](const Avanzamento& avanza) {
    return structure::disegnaStruttura3D(context_.database(), context_.openJobId(), asteAssenti(), penna_, drawing(),
                                         avanza);
  });
}

void AreaDisegno::vista3D(const std::function<db::Status(const Avanzamento&)>& view) {
  const ui::BusyCursor busy;
  db::Status status;
  conAvanzamento([&](ui::PacedProgress& avanza) {
    passo(context_.dialogs(), [&] {
      status = view([&](int done, int total, bool repaint) {
        avanza.setMaximum(std::max(total, 1));
        avanza.setValue(done);
        // A repaint request shows the progress at once rather than at its usual pace.
        if (repaint) avanza.show();
      });
    });
    inquadra(true);
  });
  // The status is reported after conAvanzamento returns, with the bar already hidden.
  ui::reportStatus(context_.dialogs(), status, {});
}

void AreaDisegno::conAvanzamento(const std::function<void(ui::PacedProgress&)>& draw) {
  // One Batch spans the whole drawing and ends when this method returns, after the bar is hidden.
  const ui::DrawingSurface::Batch batch(*superficie_);
  ui::PacedProgress avanza(*avanzamento_);
  avanza.setValue(0);
  avanzamento_->show();
  draw(avanza);
  // A last show before the bar is hidden again.
  avanza.show();
  avanzamento_->hide();
}

void AreaDisegno::rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                                const QString& presente) {
  // The beam is drawn with the window's current pen, which the 3D views share.
  registraTrave3DX(drawing(), penna_, presente, x1, y1, x2, y2, b, d1, d2);
}

void AreaDisegno::rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                                const QString& presente, double altPil1, double altPil2) {
  registraTrave3DY(drawing(), penna_, presente, x1, y1, x2, y2, b, d1, d2, altPil1, altPil2);
}

// ---- the plan's labels ----

std::vector<int> AreaDisegno::etichettePilastri() const { return overlay().indices(kEtichettePilastri); }

std::vector<int> AreaDisegno::etichetteTravi() const { return overlay().indices(kEtichetteTravi); }

QSizeF AreaDisegno::columnLabelSize(int index) const {
  // Index 0 is the template: a square of the side set by the last scale.
  if (index == 0) return {templateSide_, templateSide_};
  const ui::Overlay::Label* label = overlay().label(kEtichettePilastri, index);
  // An index that is not among the column labels gives an empty size.
  return label != nullptr ? label->rect.size() : QSizeF();
}

void AreaDisegno::moveColumnLabel(int index, double left, double top) {
  overlay().move(kEtichettePilastri, index, left, top);
}

// ---- layer boxes ----

bool AreaDisegno::asteAssenti() const { return asteAssenti_->isChecked(); }
bool AreaDisegno::pilastri() const { return pilastri_->isChecked(); }
bool AreaDisegno::travi() const { return travi_->isChecked(); }

void AreaDisegno::impostaStrato(QCheckBox* box, bool ticked) {
  // An unchanged box causes no redraw. setChecked does not emit clicked, so the plan below is
  // drawn only once.
  if (box->isChecked() == ticked) return;
  box->setChecked(ticked);
  disegnaPianta2D();
}

void AreaDisegno::setAsteAssenti(bool ticked) { impostaStrato(asteAssenti_, ticked); }
void AreaDisegno::setPilastri(bool ticked) { impostaStrato(pilastri_, ticked); }
void AreaDisegno::setTravi(bool ticked) { impostaStrato(travi_, ticked); }

}  // namespace structure
