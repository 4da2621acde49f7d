/*
 * Builds, for the structure window, a companion object parented to structure::Centro, which
 * creates floating and hidden controls and answers them through one event filter. The constructor
 * builds these controls, then the compute commands, then the drawing commands. Hidden boxes Text1,
 * Text2, Text3, Text6, Text20 and Text26 carry the wall axis, element index, element kind or wall
 * middle, tool code, wall end and wall base between handlers. Enter in the element list marks a
 * column or beam present or absent and recolours its label, or opens an editor; keys and presses
 * on the handles resize the wall label and fill stato_.
 */
#include "app/legacy/CentroLegacy.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmSez.h"
#include "app/editors/frmTrave.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/legacy/Compagno.h"
#include "app/structure/Centro.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/Bindings.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FieldBinding.h"

namespace legacy {

namespace {

// kRosso and kCiano mark absent members, kVerde a present beam, and kPesca a present column as
// well as the command list's background.
const QColor kRosso(255, 0, 0);
const QColor kPesca(255, 224, 192);
const QColor kCiano(0, 255, 255);
const QColor kVerde(0, 255, 0);

// A box's text read as a number by db::valPointOnly.
double puntoSolo(const QLineEdit* box) { return db::valPointOnly(box->text().toStdString()); }

// The text of a single-precision number, as a box shows it.
QString testo(double x) { return QString::fromStdString(db::boxText(db::Value(double(float(x))))); }

// A position in pixels from a single-precision value.
int pixel(double x) { return qRound(float(x)); }

// The label index that a number names; 0 (no label) unless it is a whole number.
int indice(double i) {
  // 3 gives 3; 2.5, 0 and values past the int range give 0, which idEtichetta treats as no label.
  if (i != std::floor(i) || i < 1 || i > std::numeric_limits<int>::max()) return 0;
  return int(i);
}

// Moves w to a new top in pixels, keeping its x.
void impostaTop(QWidget* w, double top) { w->move(w->x(), pixel(top)); }

// A field of the row `id` as an editor's record set read it for the storey
// shown (none when it holds no such row): what a mark is written over.
std::optional<db::Value> letto(const db::RecordSet& righe, std::int64_t id, const char* campo) {
  // A linear search of the rows the editor holds; a row missing from them gives none.
  for (int r = 0; r < righe.rowCount(); ++r) {
    if (righe.keyAt(r) == id) return righe.valueAt(r, campo);
  }
  return std::nullopt;
}

template <class W>
void mostra(W& window) {
  window.show();
  window.raise();
}

}  // namespace

// aggiungiControlli runs first because rilascioStrumento, connected in installaDisegno, reads its
// Text6 and Text20 boxes. As a child of centro, the object is deleted with it.
CentroLegacy::CentroLegacy(structure::Centro& centro, context::AppContext& context)
    : QObject(&centro), centro_(centro), context_(context) {
  setObjectName("CentroLegacy");
  aggiungiControlli();
  aggiungiComandiCalcolo();
  installaDisegno();
}

CentroLegacy& CentroLegacy::of(structure::Centro& centro) { return companion<CentroLegacy>(centro); }

void CentroLegacy::aggiungiControlli() {
  QWidget* central = centro_.centralWidget();
  ui::DrawingSurface& picture1 = centro_.areaDisegno().drawingSurface();

  // List9 floats on Picture1 in peach, is hidden whenever the drawing moves, and sends its keys
  // through eventFilter.
  comandiElemento_ = new QListWidget(&picture1);
  comandiElemento_->setObjectName("List9");
  comandiElemento_->setGeometry(0, 0, 193, 64);
  QPalette sfondo = comandiElemento_->palette();
  sfondo.setColor(QPalette::Base, kPesca);
  comandiElemento_->setPalette(sfondo);
  QFont serif(QStringLiteral("Serif"));
  serif.setStyleHint(QFont::Serif);
  serif.setPointSizeF(7.5);
  comandiElemento_->setFont(serif);
  comandiElemento_->hide();
  comandiElemento_->installEventFilter(this);
  connect(&picture1, &ui::DrawingSurface::drawingMoved, comandiElemento_, &QWidget::hide);

  // Handles punto1 to punto5 fill indices 1 to 5, each 8 × 7 at x 10k (punto3 sits at x 30), and
  // all pass their events through eventFilter.
  for (int k = 1; k <= 5; ++k) {
    const QByteArray name = "punto" + QByteArray::number(k);
    maniglie_[k] = hiddenButton(central, name.constData(), QString(), QRect(10 * k, 0, 8, 7));
    maniglie_[k]->setMouseTracking(true);  // pointer moves reach it without a button held
    maniglie_[k]->installEventFilter(this);
  }
  // A click on handle 3 records the wall base; handle 5 only changes Picture1's cursor.
  connect(maniglie_[3], &QPushButton::clicked, this, [this] { cliccaPunto3(); });
  connect(maniglie_[5], &QPushButton::clicked, this,
          [this] { centro_.areaDisegno().drawingSurface().setCursor(Qt::SizeBDiagCursor); });
  // The 2D and 3D buttons switch the wall mode and show hints on pointer moves.
  setti2D_ = hiddenButton(central, "SSCommand16", QStringLiteral("2D"), QRect(0, 10, 25, 25));
  setti3D_ = hiddenButton(central, "SSCommand17", QStringLiteral("3D"), QRect(25, 10, 25, 25));
  for (QPushButton* b : {setti2D_, setti3D_}) {
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
  connect(setti2D_, &QPushButton::clicked, this, [this] { modoSetti(false); });
  connect(setti3D_, &QPushButton::clicked, this, [this] { modoSetti(true); });

  // com(0) is the one wall label created here; etichettaSetto finds a label named com(n) for the
  // whole number n in the weight box.
  auto* com0 = new QLabel(QStringLiteral("com(0)"), central);
  com0->setObjectName("com(0)");
  com0->setGeometry(0, 40, 33, 17);
  com0->setAlignment(Qt::AlignCenter);
  com0->setAutoFillBackground(true);
  QPalette grigio = com0->palette();
  grigio.setColor(QPalette::Window, QColor(192, 192, 192));
  com0->setPalette(grigio);
  QFont piccolo = com0->font();
  piccolo.setPointSizeF(6);
  piccolo.setBold(true);
  com0->setFont(piccolo);
  com0->hide();

  // Text3 holds the element kind comandiListaContestuale reads (1 column, 2 beam); scriviMezzeria
  // writes the wall middle into the same box.
  asseSetto_ = holder(centro_, central, "Text1", QStringLiteral("1"));
  indiceElemento_ = holder(centro_, central, "Text2", QStringLiteral("tx2  index pil/trave"));
  tipoElemento_ = holder(centro_, central, "Text3", QStringLiteral("tx3 Pil/trave"));
  codiceStrumento_ = holder(centro_, central, "Text6", QString());
  estremoSetto_ = holder(centro_, central, "Text20", QString());
  baseSetto_ = holder(centro_, central, "Text26", QString());
  // Clearing the drawing resets the element index to 0, which names no label.
  connect(&centro_, &structure::Centro::disegnoPulito, indiceElemento_, [this] { indiceElemento_->setText(QStringLiteral("0")); });

  titoloPiano_ = central->findChild<QLabel*>(QStringLiteral("SSPanel1"));
  // dispid18 starts at 0, and modoSetti sets it to 1 for 3D.
  if (titoloPiano_ != nullptr) titoloPiano_->setProperty("dispid18", 0);
}

// ---- element command list ----

void CentroLegacy::comandiListaContestuale(int key) {
  // Only Return or Enter acts. For kind 1 (columns), rows 0 to 3 show sections, mark absent or
  // present, or open the column. For kind 2 (beams), rows 0 to 4 show sections, mark with one of
  // three signs, or open the beam. The list is hidden after any Enter, whatever the kind.
  const double i = puntoSolo(indiceElemento_);
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  const double kind = puntoSolo(tipoElemento_);
  const int entry = comandiElemento_->currentRow();
  if (kind == 1) {
    if (entry == 0) mostraSezioni();
    if (entry == 1 || entry == 2) segnaPilastro(entry, indice(i));
    if (entry == 3) apriPilastro(i);
  } else if (kind == 2) {
    if (entry == 0) mostraSezioni();
    if (entry >= 1 && entry <= 3) segnaTrave(entry, indice(i));
    if (entry == 4) apriTrave(indice(i));
  }
  comandiElemento_->hide();
}

// 0 when i is not positive or no label has that index; the mark and open commands stop on 0.
std::int64_t CentroLegacy::idEtichetta(int set, int i) const {
  const ui::Overlay::Label* label = i > 0 ? centro_.areaDisegno().overlay().label(set, i) : nullptr;
  return label != nullptr ? label->tag : 0;
}

void CentroLegacy::coloraEtichetta(int set, int i, const QColor& fill) {
  centro_.areaDisegno().overlay().setFill(set, i, fill);
}

// Entry 1 writes "NO" and paints the label red; entry 2 writes "SI" and paints it peach.
void CentroLegacy::segnaPilastro(int entry, int i) {
  const std::optional<context::OpenJob>& job = context_.openJob();
  const std::int64_t id = idEtichetta(structure::kEtichettePilastri, i);
  if (!job || id == 0) return;
  // Stored as every reader compares it: entry 1 (the absent member's red) "NO".
  const char* presente = entry == 1 ? "NO" : "SI";
  try {
    db::RecordSet& pilastri = context_.windows().get<editors::FrmPil>().cursorePilastri();
    // The value the column editor read is passed as the one this write goes over; a result of 0
    // stops before the index and colour change.
    if (job::setColumnPresence(context_.database(), job->id, id, presente, letto(pilastri, id, "Presente")) == 0) {
      return;
    }
    // What a next mark goes over. Not read now, it is told by the column
    // editor itself, which reads its rows again at the notice of this write.
    (void)pilastri.requery();
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  indiceElemento_->setText(testo(i));
  coloraEtichetta(structure::kEtichettePilastri, i, entry == 1 ? kRosso : kPesca);
}

void CentroLegacy::segnaTrave(int entry, int i) {
  const std::optional<context::OpenJob>& job = context_.openJob();
  const std::int64_t id = idEtichetta(structure::kEtichetteTravi, i);
  if (!job || id == 0) return;
  // (presence, AssRif, fill): "NO" with 0 and 1 are the plan's red and cyan, "SI" green.
  const struct {
    const char* presente;
    std::int64_t assRif;
    QColor fill;
  } segni[] = {{"NO", 0, kRosso}, {"NO", 1, kCiano}, {"SI", 0, kVerde}};
  // comandiListaContestuale passes only entries 1 to 3; entry 2, for example, gives "NO", AssRif 1
  // and cyan.
  const auto& segno = segni[entry - 1];
  editors::frmTrave& travi = context_.windows().get<editors::frmTrave>();
  try {
    const std::optional<db::Value> presente = letto(travi.cursoreTravi(), id, "Presente");
    const std::optional<db::Value> assRif = letto(travi.cursoreTravi(), id, "AssRif");
    std::optional<job::BeamPresence> letta;
    // The read pair is passed only when both fields were found in the editor's rows; otherwise
    // none is.
    if (presente && assRif) letta = job::BeamPresence{*presente, *assRif};
    if (job::setBeamPresence(context_.database(), job->id, id, {std::string(segno.presente), segno.assRif}, letta) ==
        0) {
      return;
    }
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  indiceElemento_->setText(testo(i));
  coloraEtichetta(structure::kEtichetteTravi, i, segno.fill);
  // After a write, the beam editor's rows are read again and its position is restored.
  ui::refresh(context_.dialogs(), {&travi.cursoreTravi()});
  travi.riposiziona();
}

void CentroLegacy::apriPilastro(double i) {
  const std::optional<context::OpenJob>& job = context_.openJob();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  if (!job || !piano) return;
  editors::FrmPil& pilastri = context_.windows().get<editors::FrmPil>();
  // A failed bind leaves the editor hidden.
  if (!pilastri.bindStorey(job->id, *piano)) return;
  // A whole number is searched as an integer (12.0 as 12); any other number as a double.
  const db::Value numero = i == std::floor(i) ? db::Value(std::int64_t(i)) : db::Value(i);
  pilastri.cursorePilastri().findFirst("NumPilastro", numero);
  mostra(pilastri);
}

void CentroLegacy::apriTrave(int i) {
  const std::optional<context::OpenJob>& job = context_.openJob();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  const std::int64_t id = idEtichetta(structure::kEtichetteTravi, i);
  if (!job || !piano || id == 0) return;
  const std::optional<job::Trave> trave = job::readBeam(context_.database(), job->id, id);
  if (!trave) return;
  // The beam is found in the editor by its name "NumPil1-NumPil2", for example "3-7".
  const QString nome = QString::fromStdString(db::boxText(job::valueOf(trave->NumPil1))) + QStringLiteral("-") +
                       QString::fromStdString(db::boxText(job::valueOf(trave->NumPil2)));
  editors::frmTrave& travi = context_.windows().get<editors::frmTrave>();
  if (!travi.bindStorey(job->id, *piano)) return;
  travi.cursoreTravi().findFirst("Trave", db::Value(nome.toStdString()));
  mostra(travi);
}

void CentroLegacy::mostraSezioni() { mostra(context_.windows().get<editors::FrmSez>()); }

// ---- wall handles ----

QLabel* CentroLegacy::etichettaSetto() const {
  // The wall label com(n) named by the whole number in the weight box; none for an unreadable or
  // fractional number such as 2.5.
  const std::optional<double> n = ui::typedNumber(centro_.baricentro().casellaPeso()->text());
  if (!n || *n != std::floor(*n)) return nullptr;
  return centro_.centralWidget()->findChild<QLabel*>(QStringLiteral("com(%1)").arg(std::int64_t(*n)));
}

// '+' grows and '-' shrinks the label by PassoManiglia; any other character leaves the height as
// it is.
void CentroLegacy::ridimensiona(QLabel* setto, QChar carattere) {
  int altezza = setto->height();
  if (carattere == QLatin1Char('+')) altezza += PassoManiglia;
  if (carattere == QLatin1Char('-')) altezza -= PassoManiglia;
  if (altezza >= 0) setto->resize(setto->width(), altezza);  // a negative height fails: skipped
}

// Writes the wall's middle, top minus half its height, into Text3: a top of 40 and a height of 17
// give 31.5.
void CentroLegacy::scriviMezzeria(QLabel* setto) { tipoElemento_->setText(testo(setto->y() - setto->height() / 2.0)); }

// Axis "x" writes the height into the Xm box and "y" into the Area box; any other axis returns
// false and writes nothing.
bool CentroLegacy::scriviAltezza(QLabel* setto) {
  const QString asse = asseSetto_->text();
  QLineEdit* box = asse == QLatin1String("x")   ? centro_.baricentro().casellaXm()
                   : asse == QLatin1String("y") ? centro_.baricentro().casellaArea()
                                                : nullptr;
  if (box == nullptr) return false;
  if (setto != nullptr) box->setText(testo(setto->height()));
  return true;
}

// Records the wall base, top minus height, in Text26.
void CentroLegacy::cliccaPunto3() {
  if (QLabel* setto = etichettaSetto()) baseSetto_->setText(testo(setto->y() - setto->height()));
}

// Moves the wall so its top is the recorded base plus its current height, then resizes it by the
// typed character and records its middle and height. Handles 1 and 2 are then aligned on the
// middle and handle 3 on the top; an axis other than x or y stops before any handle moves.
// Example: with handles 7 high, a wall at top 40 and 17 high puts handles 1 and 2 at 35 and handle
// 3 at 43.5, rounded to 44.
void CentroLegacy::tastoPunto3(QChar carattere) {
  QLabel* setto = etichettaSetto();
  if (setto == nullptr) return;  // every statement after the first needs the label
  if (const std::optional<double> riferimento = ui::typedNumber(baseSetto_->text())) {
    impostaTop(setto, *riferimento + setto->height());
  }
  ridimensiona(setto, carattere);
  scriviMezzeria(setto);
  if (!scriviAltezza(setto)) return;
  const double meta = maniglie_[1]->height() / 2.0;
  const double m = setto->y() - setto->height() / 2.0 + meta;
  impostaTop(maniglie_[1], m);
  impostaTop(maniglie_[2], m);
  impostaTop(maniglie_[3], setto->y() + meta);
}

// Works as tastoPunto3 but leaves the wall's top where it is and moves the handles whatever the
// axis, placing handle 4 at top minus height plus half a handle.
void CentroLegacy::tastoPunto4(QChar carattere) {
  QLabel* setto = etichettaSetto();
  if (setto == nullptr) return;
  ridimensiona(setto, carattere);
  scriviMezzeria(setto);
  scriviAltezza(setto);
  const double meta = maniglie_[1]->height() / 2.0;
  const double m = setto->y() - setto->height() / 2.0 + meta;
  impostaTop(maniglie_[1], m);
  impostaTop(maniglie_[2], m);
  impostaTop(maniglie_[4], setto->y() - setto->height() + meta);
}

// Selects tool code 11 and handle 2, and keeps as reference x the index box's number plus half the
// Area box: 4 and 2 give 5.
void CentroLegacy::premiPunto2() {
  codiceStrumento_->setText(QStringLiteral("11"));
  stato_.maniglia = 2;
  const std::optional<double> x = ui::typedNumber(indiceElemento_->text());
  const std::optional<double> larghezza = ui::typedNumber(centro_.baricentro().casellaArea()->text());
  if (x && larghezza) stato_.riferimentoX = testo(*x + *larghezza / 2);
}

// Also records the wall base as cliccaPunto3 does. For axis y, Text20 gets the middle minus half
// the Area box. The reference y is the middle minus half the axis's box, and any other axis stops
// once the handle is set.
void CentroLegacy::premiPunto3() {
  if (QLabel* setto = etichettaSetto()) baseSetto_->setText(testo(setto->y() - setto->height()));
  codiceStrumento_->setText(QStringLiteral("11"));
  stato_.maniglia = 3;
  const QString asse = asseSetto_->text();
  const std::optional<double> mezzeria = ui::typedNumber(tipoElemento_->text());
  const std::optional<double> altezzaY = ui::typedNumber(centro_.baricentro().casellaArea()->text());
  if (asse == QLatin1String("y") && mezzeria && altezzaY) estremoSetto_->setText(testo(*mezzeria - *altezzaY / 2));
  std::optional<double> s;
  if (asse == QLatin1String("x")) {
    s = ui::typedNumber(centro_.baricentro().casellaXm()->text());
  } else if (asse == QLatin1String("y")) {
    s = altezzaY;
  } else {
    return;
  }
  if (mezzeria && s) stato_.riferimentoY = testo(*mezzeria - *s / 2);
}

void CentroLegacy::premiPunto4() {
  codiceStrumento_->setText(QStringLiteral("11"));
  stato_.maniglia = 4;
  const QString asse = asseSetto_->text();
  // w starts at 0, so with an axis other than x or y Text20 gets the middle itself. On axis x, a
  // middle of 31.5 and an Xm of 3 give 33.
  std::optional<double> w = 0.0;
  if (asse == QLatin1String("x")) w = ui::typedNumber(centro_.baricentro().casellaXm()->text());
  if (asse == QLatin1String("y")) w = ui::typedNumber(centro_.baricentro().casellaArea()->text());
  const std::optional<double> mezzeria = ui::typedNumber(tipoElemento_->text());
  if (mezzeria && w) estremoSetto_->setText(testo(*mezzeria + *w / 2));
  const std::optional<double> x = ui::typedNumber(indiceElemento_->text());
  const std::optional<double> larghezza = ui::typedNumber(centro_.baricentro().casellaArea()->text());
  if (x && larghezza) stato_.riferimentoX = testo(*x + *larghezza / 2);
}

// Shows the mode on SSPanel1 and writes "3d" or "2d" as the tool code.
void CentroLegacy::modoSetti(bool treD) {
  if (titoloPiano_ != nullptr) {
    titoloPiano_->setProperty("dispid18", treD ? 1 : 0);
    titoloPiano_->setText(treD ? QStringLiteral("3D") : QStringLiteral("2D"));
  }
  codiceStrumento_->setText(treD ? QStringLiteral("3d") : QStringLiteral("2d"));
}

// The arguments are ignored; only the hint text is set.
void CentroLegacy::suggerimentoAnnullaOperazione(int, int, double, double) {
  centro_.suggerimenti().setTesto(QStringLiteral("Annulla operazione in corso"));
}

// Routes the watched controls' events. Keys in List9 are passed on after comandiListaContestuale,
// so the list still handles them. Characters typed on handles 3 and 4 are consumed, while keys
// with no text pass. Presses on handles 2 to 4 are recorded but not consumed, so handle 3's click
// also reaches cliccaPunto3.
bool CentroLegacy::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == comandiElemento_ && type == QEvent::KeyPress) {
    comandiListaContestuale(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
  if (type == QEvent::KeyPress && (watched == maniglie_[3] || watched == maniglie_[4])) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.isEmpty()) return false;  // not a character
    if (watched == maniglie_[3]) tastoPunto3(typed.front());
    else tastoPunto4(typed.front());
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    if (watched == maniglie_[2]) premiPunto2();
    if (watched == maniglie_[3]) premiPunto3();
    if (watched == maniglie_[4]) premiPunto4();
  }
  // A pointer move is the control's own: the window's background does not see it.
  if (type == QEvent::MouseMove) {
    if (watched == maniglie_[2] || watched == maniglie_[3] || watched == maniglie_[4]) {
      centro_.areaDisegno().drawingSurface().setCursor(Qt::ArrowCursor);
      return true;
    }
    if (watched == setti2D_ || watched == setti3D_) {
      centro_.suggerimenti().setTesto(watched == setti2D_
                                          ? QStringLiteral("Predispone il disegno dei setti in modalità 2D")
                                          : QStringLiteral("Predispone il disegno dei setti in modalità 3D"));
      return true;
    }
  }
  return false;
}

}  // namespace legacy
