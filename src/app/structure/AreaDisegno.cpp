#include "app/structure/AreaDisegno.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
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

}  // namespace

AreaDisegno::AreaDisegno(Centro& centro, context::AppContext& context, QWidget* central)
    : centro_(centro), context_(context) {
  asteAssenti_ = casellaDiControllo(central, "Check1", QStringLiteral("Aste Assenti"), true, 1560);
  travi_ = casellaDiControllo(central, "Check4", QStringLiteral("Travi"), false, 3000);
  pilastri_ = casellaDiControllo(central, "Check2", QStringLiteral("Pilastri"), true, 3840);
  for (QCheckBox* box : {asteAssenti_, pilastri_, travi_}) {
    connect(box, &QCheckBox::clicked, this, [this] { disegnaPianta2D(); });
  }

  areaLavoro_ = pannello(central, "SSPanel8", QString(), 7080, 960, 1245, 240);
  areaLavoro_->setFont(testoPiccolo());
  centro_.suggerimenti().aggiungi(areaLavoro_, QStringLiteral("Area di lavoro"));
  // The design's "Scala 1/100" until the first scale; then the scale drawn.
  scalaMostrata_ = pannello(central, "SSPanel23", QStringLiteral("Scala 1/100"), 8280, 960, 1215, 240);
  scalaMostrata_->setFont(testoPiccolo());
  avanzamento_ = new QProgressBar(central);
  avanzamento_->setObjectName("ProgressBar1");
  avanzamento_->setGeometry(ui::twipsRect(9720, 960, 2175, 240));
  avanzamento_->setTextVisible(false);
  avanzamento_->hide();

  cornice_ = new QWidget(central);
  cornice_->setObjectName("Picture5");
  superficie_ = new ui::DrawingSurface(cornice_);
  superficie_->setObjectName("Picture1");
  superficie_->setCursor(Qt::CrossCursor);
  central->setMinimumSize(kDrawingLeft + kDrawingMinimum.width() + kDrawingMargin,
                          kDrawingTop + kDrawingMinimum.height() + kDrawingMargin);
  colloca(central->size());
}

ui::Drawing& AreaDisegno::drawing() { return superficie_->drawing(); }

ui::Overlay& AreaDisegno::overlay() { return superficie_->overlay(); }

const ui::Overlay& AreaDisegno::overlay() const { return superficie_->overlay(); }

void AreaDisegno::colloca(QSize client) {
  const QSize size(std::max(kDrawingMinimum.width(), client.width() - kDrawingLeft - kDrawingMargin),
                   std::max(kDrawingMinimum.height(), client.height() - kDrawingTop - kDrawingMargin));
  cornice_->setGeometry(QRect(QPoint(kDrawingLeft, kDrawingTop), size));
  superficie_->setGeometry(QRect(QPoint(0, 0), size));
}

QRect AreaDisegno::cornice() const { return cornice_->geometry(); }

// ---- world window ----

void AreaDisegno::applicaScala(double scale) {
  drawing().empty();
  drawing().setBackground({});
  const WorldWindow w = worldWindowOfScale(scale);
  setLarghezzaVista(w.width);
  drawing().setWorld(0, w.height, w.width, -w.height);
  areaLavoro_->setText(w.readout);
  scalaMostrata_->setText(QStringLiteral("Scala 1/") + testoCasella(scale));
  templateSide_ = w.labelSide;
}

void AreaDisegno::setLarghezzaVista(double larghezza) {
  if (larghezza == larghezzaVista_) return;
  larghezzaVista_ = larghezza;
  emit larghezzaVistaCambiata();
}

void AreaDisegno::inquadra() {
  std::optional<QRectF> esteso = ui::estensione(drawing().current());
  for (int set : {kEtichettePilastri, kEtichetteTravi}) {
    for (int k : overlay().indices(set)) {
      const ui::Overlay::Label* l = overlay().label(set, k);
      const QRectF r(l->rect.left(), l->rect.top() - l->rect.height(), l->rect.width(), l->rect.height());
      esteso = esteso ? esteso->united(r) : r;
    }
  }
  const ui::World& w = drawing().world();
  const double larghezza = w.width, altezza = std::fabs(w.height);
  const double margine = margineInquadratura(larghezza);
  const QPointF angolo = ui::angoloInquadrato(esteso, larghezza, altezza, margine, margine);
  drawing().setWorld(angolo.x(), angolo.y() + altezza, larghezza, -altezza);
}

void AreaDisegno::disegnaGriglia() {
  penna_.colour = QColor(128, 128, 0);
  const ui::BusyCursor busy;
  dimensioneTesto_ = 7;
  structure::disegnaGriglia(drawing(), larghezzaVista_,
                            {drawing().world().left, drawing().world().top + drawing().world().height});
  penna_.colour = QColor(Qt::black);
}

// ---- views ----

void AreaDisegno::pulisci() {
  ui::Overlay& o = overlay();
  o.clear(kEtichettePilastri);
  o.clear(kEtichetteTravi);
  o.clear(kEtichetteTrave);
  drawing().empty();
  o.setFrameVisible(false);
  o.setMarkerVisible(false);
  // What the popups and the pointer showed of the drawing before goes with it:
  // no "Pil N°" or "Piano n°" of another storey or job stays over the new one.
  o.setHoverVisible(false);
  o.setTextListVisible(false);
  for (int line : {kLineH, kLineV, kLineMisura}) o.setLineVisible(line, false);
}

void AreaDisegno::disegnaPianta2D() {
  const std::optional<std::int64_t> f = centro_.selectedStorey();
  if (!f) return;
  conAvanzamento([&](ui::PacedProgress& avanza) {
    passo(context_.dialogs(), [&] {
      structure::disegnaPianta2D(context_.database(), context_.openJobId(), *f, {asteAssenti(), pilastri(), travi()},
                                 templateSide_, drawing(), overlay(), [&](int done, int total) {
                                   avanza.setMaximum(std::max(total, 1));
                                   avanza.setValue(done);
                                 });
    });
    inquadra();
  });
  penna_ = ui::Pen{};
}

void AreaDisegno::disegnaPiano3D() {
  const std::optional<std::int64_t> f = centro_.selectedStorey();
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
        if (repaint) avanza.show();
      });
    });
    inquadra();
  });
  ui::reportStatus(context_.dialogs(), status, {});
}

void AreaDisegno::conAvanzamento(const std::function<void(ui::PacedProgress&)>& draw) {
  const ui::DrawingSurface::Batch batch(*superficie_);
  ui::PacedProgress avanza(*avanzamento_);
  avanza.setValue(0);
  avanzamento_->show();
  draw(avanza);
  avanza.show();
  avanzamento_->hide();
}

void AreaDisegno::rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                                const QString& presente) {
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
  if (index == 0) return {templateSide_, templateSide_};
  const ui::Overlay::Label* label = overlay().label(kEtichettePilastri, index);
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
  if (box->isChecked() == ticked) return;
  box->setChecked(ticked);
  disegnaPianta2D();
}

void AreaDisegno::setAsteAssenti(bool ticked) { impostaStrato(asteAssenti_, ticked); }
void AreaDisegno::setPilastri(bool ticked) { impostaStrato(pilastri_, ticked); }
void AreaDisegno::setTravi(bool ticked) { impostaStrato(travi_, ticked); }

}  // namespace structure
