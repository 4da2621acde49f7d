#include "app/structure/Centro.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/context/Views.h"
#include "app/db/Database.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/job/Reads.h"
#include "app/structure/CentroComune.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/WindowUtils.h"

namespace structure {

namespace {

const QString kPianoInesistente = QStringLiteral("Piano inesistente");

// Label6 at its design place; a text longer than the place widens it to the
// left, into the free space after the toolbar, so the whole height shows.
void placeLabel6(QLabel* label, const QString& text) {
  context::controls::testoAllargatoASinistra(*label, text, ui::twipsRect(6480, 240, 1545, 285));
}

}  // namespace

Centro::Centro(context::AppContext& context) : context_(context) {
  auto* central = new QWidget(this);
  central->setObjectName("Centro");
  central->setMouseTracking(true);
  central->installEventFilter(this);
  setCentralWidget(central);
  suggerimenti_ = std::make_unique<Suggerimenti>(*this, central);
  buildToolbar(central);

  totalePiani_ = context::controls::label(central, QStringLiteral("Totali piani"), 120, 720, 945, 240);
  totalePiani_->setObjectName("Label7");
  segnoPiano_ = context::controls::label(central, QStringLiteral("1"), 1080, 720, 375, 240);
  segnoPiano_->setObjectName("Label10");
  // The storey count grows over Label10 when it is longer than its place.
  totalePiani_->setFont(testoPiccolo());
  totalePiani_->setAutoFillBackground(true);
  totalePiani_->raise();

  areaDisegno_ = std::make_unique<AreaDisegno>(*this, context_, central);
  // Never narrower than the top row, whose view list stands after the scale box grown to its largest scale.
  const int rigaInAlto = listaViste_->geometry().right() + 1 + ui::twipsToPx(120);
  central->setMinimumWidth(std::max(central->minimumWidth(), rigaInAlto));
  puntatore_ = std::make_unique<PuntatorePianta>(*this, context_, central);
  popup_ = std::make_unique<PopupPianta>(*this, context_);
  baricentro_ = std::make_unique<BaricentroImpalcato>(*this, context_, central);
  comandi_ = std::make_unique<ComandiCentro>(*this, context_);
  scala_->seguiClicSullaPianta(areaDisegno_->drawingSurface());  // after the plan's tools: before them at a press
  connect(&areaDisegno_->drawingSurface(), &ui::DrawingSurface::marginMoved, suggerimenti_.get(),
          &Suggerimenti::superficieNuda);
  ordinaTab();

  comandi_->costruisciMenu();
  lasciaComandiInVista();
  resize(central->minimumSize() + QSize(0, menuBar()->sizeHint().height()));
}

Centro::~Centro() = default;

void Centro::buildToolbar(QWidget* central) {
  using context::controls::button;
  using context::controls::pictureButton;
  QPushButton* griglia = pictureButton(central, "SSCommand32", QStyle::SP_FileDialogDetailedView, 120, 0, 375, 375);
  QPushButton* pulisci = pictureButton(central, "SSCommand1", QStyle::SP_DialogResetButton, 480, 0, 375, 375);
  // A little wider than the design's 855 twips, one step apart: "Pilastri (F3)" filled its button edge to edge.
  QPushButton* piani = button(central, "SSCommand18", QStringLiteral("Piani (F2)"), 960, 0, 960, 375);
  QPushButton* pilastri = button(central, "SSCommand4", QStringLiteral("Pilastri (F3)"), 1935, 0, 960, 375);
  QPushButton* travi = button(central, "SSCommand7", QStringLiteral("Travi  (F5)"), 2910, 0, 960, 375);
  QPushButton* telai = button(central, "SSCommand14", QStringLiteral("Telai (F4)"), 3885, 0, 960, 375);
  QFont captions(QStringLiteral("Serif"));
  captions.setStyleHint(QFont::Serif);
  captions.setPointSizeF(7.5);
  captions.setStretch(QFont::SemiCondensed);  // as narrow as the design's face, where the system has one
  for (QPushButton* b : {piani, pilastri, travi, telai}) {
    b->setFont(captions);
    b->setStyleSheet(QStringLiteral("padding: 0px"));
  }
  connect(griglia, &QPushButton::clicked, this, [this] { disegnaGriglia(); });
  connect(pulisci, &QPushButton::clicked, this, [this] { pulisciDisegno(); });
  connect(piani, &QPushButton::clicked, this, [this] { comandi_->apriPiani(); });
  connect(pilastri, &QPushButton::clicked, this, [this] { comandi_->apriPilastriPiano(); });
  connect(travi, &QPushButton::clicked, this, [this] { comandi_->apriTraviPiano(); });
  connect(telai, &QPushButton::clicked, this, [this] { comandi_->apriTelai(); });
  suggerimenti_->aggiungi(pulisci, QStringLiteral("Pulisce disegno a tutto schermo"));
  suggerimenti_->aggiungi(griglia, QStringLiteral("Attiva grid di riferimento."));

  altezzaPiano_ = context::controls::label(central, QStringLiteral("Alt Interpiano m"), 6480, 240, 1545, 285);
  altezzaPiano_->setObjectName("Label6");
  altezzaPiano_->setFrameStyle(QFrame::Box | QFrame::Plain);
  altezzaPiano_->setFont(testoPiccolo());

  pannello(central, "SSPanel1", QStringLiteral("Piano"), 8040, 0, 735, 240);
  listaPiani_ = new QListWidget(central);
  listaPiani_->setObjectName("List1");
  listaPiani_->setGeometry(ui::twipsRect(8160, 240, 615, 645));

  scala_ = std::make_unique<ScalaDisegno>(*this, context_, central);

  listaViste_ = new QListWidget(central);
  listaViste_->setObjectName("List10");
  listaViste_->setGeometry(ui::twipsRect(9720, 0, 2175, 645));
  // The scale box grows to hold the largest scale: the list keeps its distance after it.
  const QRect scala = scala_->casella()->geometry();
  listaViste_->move(std::max(listaViste_->x(), scala.right() + 1 + ui::twipsToPx(105)), listaViste_->y());
  listaViste_->addItems({QStringLiteral("Disegna 2D Piano"), QStringLiteral("Disegna 3D Piano"),
                         QStringLiteral("Disegna 3D Struttura")});
  listaViste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The design's three entries whole and one above the other in the box's place.
  listaViste_->setFont(testoPiccolo());
  listaViste_->setCurrentRow(-1);
  listaViste_->clearSelection();

  // A click runs the list's handler also on the selected item; the arrow keys run it on a change.
  for (QListWidget* list : {listaPiani_, listaViste_}) list->viewport()->installEventFilter(this);
  connect(listaPiani_, &QListWidget::currentRowChanged, this, [this] { selezionaPiano(); });
  connect(listaViste_, &QListWidget::currentRowChanged, this, [this] { disegnaVistaSelezionata(); });
}

void Centro::lasciaComandiInVista() {
  // The windows opened from here stand clear of the menu, the toolbar, the
  // storey's height and count, the storey and view lists, the scale (its box
  // marks itself), the layer boxes with the scale drawn, the hint line, the
  // working area's read-out and the button over the drawing that drops the
  // last action, and where the screen has room, of the plan drawn, whose
  // columns are clicked meanwhile.
  ui::lasciaRaggiungibile(*menuBar());
  for (const char* nome : {"SSCommand32", "SSCommand1", "SSCommand18", "SSCommand4", "SSCommand7", "SSCommand14",
                           "Label6", "Label7", "Label10", "SSPanel1", "List1", "SSPanel17", "List10", "Check1",
                           "Check4", "Check2", "Check3", "SSPanel23", "SSPanel16", "SSPanel8", "SSCommand5"}) {
    ui::lasciaRaggiungibile(*centralWidget()->findChild<QWidget*>(QString::fromLatin1(nome)));
  }
  const ui::DrawingSurface& superficie = areaDisegno_->drawingSurface();
  ui::lasciaInVista(areaDisegno_->drawingSurface(), [&superficie] { return superficie.parteDisegnata(); });
}

void Centro::ordinaTab() {
  // The parts place their controls one part after the other; the "Coord" box
  // of the pointer tools stands after the layer boxes of the drawing area.
  QWidget::setTabOrder(centralWidget()->findChild<QCheckBox*>(QStringLiteral("Check2")),
                       centralWidget()->findChild<QCheckBox*>(QStringLiteral("Check3")));
}

bool Centro::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget()) {
    // The parts are made in the constructor: the last one made, every part is there.
    if (event->type() == QEvent::Resize && baricentro_) {
      areaDisegno_->colloca(centralWidget()->size());
      baricentro_->colloca(areaDisegno_->cornice());
      popup_->collocaInfo();
    }
    // Moves over a control that does not follow the pointer reach the window too.
    if (event->type() == QEvent::MouseMove &&
        centralWidget()->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
      suggerimenti_->superficieNuda();
    }
    return false;
  }
  for (QListWidget* list : {listaPiani_, listaViste_}) {
    if (watched != list->viewport()) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = list->indexAt(mouse->position().toPoint());
      if (mouse->button() != Qt::LeftButton || !index.isValid()) return true;
      list->setFocus(Qt::MouseFocusReason);
      choose(list, index.row(), list == listaPiani_ ? &Centro::selezionaPiano : &Centro::disegnaVistaSelezionata);
      return true;
    }
    // The second press of a double click is no click of the list.
    return event->type() == QEvent::MouseButtonDblClick;
  }
  return QMainWindow::eventFilter(watched, event);
}

void Centro::choose(QListWidget* list, int index, void (Centro::*handler)()) {
  // The area tool's weight typed for the storey shown is asked about before another is chosen.
  if (list == listaPiani_ && index != list->currentRow() && !baricentro_->chiediPesoDigitato(windowTitle())) return;
  {
    const QSignalBlocker blocker(list);
    list->setCurrentRow(index);
    if (index < 0) list->clearSelection();
  }
  (this->*handler)();
}

std::int64_t Centro::job() const { return context_.openJobId(); }

bool Centro::step(const std::function<void()>& work) const { return passo(context_.dialogs(), work); }

// ---- context::StructureView ----

void Centro::setFloors(int n) {
  const QSignalBlocker blocker(listaPiani_);
  listaPiani_->clear();
  for (int floor = 1; floor <= n; ++floor) listaPiani_->addItem(QString::number(floor));
}

void Centro::setScaleText(const QString& text) { scala_->setScaleText(text); }

void Centro::subScala() { scala_->subScala(); }

void Centro::scegliRigaPiano(int row) { choose(listaPiani_, row, &Centro::selezionaPiano); }

void Centro::selectView(int index) { choose(listaViste_, index, &Centro::disegnaVistaSelezionata); }

std::optional<std::int64_t> Centro::pianoSelezionato() const {
  const QListWidgetItem* item = listaPiani_->currentItem();
  if (item == nullptr) return std::nullopt;
  bool ok = false;
  const std::int64_t storey = item->text().toLongLong(&ok);
  return ok ? std::optional<std::int64_t>(storey) : std::nullopt;
}

int Centro::selectedView() const { return listaViste_->currentRow(); }

void Centro::setCaption(const QString& caption) { setWindowTitle(caption); }

void Centro::showInFront() {
  ui::mostraIngrandita(*this);
  ui::showInFront(*this);
}

void Centro::disegnaStrutturaSelezionata() { disegnaVistaSelezionata(); }

double Centro::columnLabelWidth() const { return areaDisegno_->templateSide(); }

double Centro::beamLabelWidth() const { return areaDisegno_->templateSide(); }

void Centro::placeMarker(double left, double top, double width, double height) {
  popup_->placeMarker(left, top, width, height);
}

void Centro::setMarkerVisible(bool visible) { popup_->setMarkerVisible(visible); }

bool Centro::markerVisible() const { return popup_->markerVisible(); }

QRectF Centro::markerRect() const { return popup_->markerRect(); }

void Centro::placeLoadMarker(double left, double top) { popup_->placeLoadMarker(left, top); }

void Centro::setLoadMarkerVisible(bool visible) { popup_->setLoadMarkerVisible(visible); }

void Centro::setInfoLines(const QStringList& lines) { popup_->setInfoLines(lines); }

void Centro::setInfoVisible(bool visible) { popup_->setInfoVisible(visible); }

QSizeF Centro::columnLabelSize(int index) const { return areaDisegno_->columnLabelSize(index); }

void Centro::moveColumnLabel(int index, double left, double top) { areaDisegno_->moveColumnLabel(index, left, top); }

void Centro::hidePointerLabel() { popup_->hidePointerLabel(); }

void Centro::CalcolaAreaBaric() { baricentro_->avviaCalcoloBaricentro(); }

// ---- the open job ----

void Centro::openJobChanged() {
  scala_->dimenticaScalaLetta();
  baricentro_->azzeraStrumentoArea();
  pulisciDisegno();
  puntatore_->fineMisura();
  altezzaPiano_->clear();
  totalePiani_->clear();
}

bool Centro::confirmLeave() {
  return scala_->chiediScalaDigitata(windowTitle()) && baricentro_->chiediPesoDigitato(windowTitle());
}

bool Centro::haSospesi() const { return scala_->digitataInSospeso() || baricentro_->pesoInSospeso(); }

bool Centro::memorizzaSospesi() { return scala_->salvaScala() && baricentro_->salvaPeso(); }

void Centro::scartaSospesi() {
  scala_->scartaScala();
  baricentro_->scartaPeso();
}

void Centro::rowsChanged(const db::ChangedTables& tables) {
  if (!tables.has("Piano")) return;
  // A notice opens no box: a read that fails now leaves what is shown.
  try {
    if (const std::optional<std::int64_t> f = pianoSelezionato()) mostraDatiPiano(*f);
    baricentro_->rileggiPeso();
  } catch (const db::Error&) {
  }
}

void Centro::chiudiCantiere() {
  const auto uscita = context_.windows().uscita(this, [this] { chiudiCantiere(); });
  if (context_.windows().scaricaFinestreCantiere(*this)) (void)context_.windows().unload<Centro>();
}

void Centro::closeEvent(QCloseEvent* event) {
  // Unloaded, or kept with the job; the registry hides it either way.
  event->ignore();
  chiudiCantiere();
}

void Centro::unloading() {
  if (context_.viewLoaded<context::JobListView>()) context_.view<context::JobListView>().showInFront();
}

void Centro::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Back from the job list: the view blanked there is drawn again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && disegnoDaRifare_ && context_.openJob()) {
    disegnaVistaSelezionata();
  }
}

// ---- storey and view ----

QStringList Centro::floors() const {
  QStringList items;
  for (int i = 0; i < listaPiani_->count(); ++i) items << listaPiani_->item(i)->text();
  return items;
}

void Centro::setAltezzaPianoVisibile(bool visible) { altezzaPiano_->setVisible(visible); }

void Centro::mostraDatiPiano(std::int64_t storey) {
  db::Database& db = context_.database();
  const std::optional<job::Piano> row = job::readStorey(db, job(), storey);
  const std::int64_t count = job::storeyCount(db, job());
  if (!row) {
    mostraPianoInesistente();
    return;
  }
  placeLabel6(altezzaPiano_, QStringLiteral("Alt interpiano m ") + testoCasella(row->Alt));
  totalePiani_->setText(QStringLiteral("Totale piani n. ") + testoCasella(count));
  totalePiani_->adjustSize();
}

void Centro::mostraPianoInesistente() {
  placeLabel6(altezzaPiano_, kPianoInesistente);
  totalePiani_->clear();
  segnoPiano_->clear();
}

void Centro::selezionaPiano() {
  const std::optional<std::int64_t> f = pianoSelezionato();
  if (!f) {
    step([this] { pulisciDisegno(); });
    mostraPianoInesistente();
    return;
  }
  const std::int64_t storey = *f;
  // A job that is gone is told once, not by each read of the selection.
  if (editors::jobGoneTold(context_.database(), context_.dialogs(), job())) {
    step([this] { pulisciDisegno(); });
    altezzaPiano_->clear();
    totalePiani_->clear();
    return;
  }
  step([this] { pulisciDisegno(); });
  step([this] { disegnaVistaSelezionata(); });
  if (!legaCursoriAlPiano(storey)) {
    altezzaPiano_->clear();
    totalePiani_->clear();
  }
  mostraTitoloPiano(storey);
}

bool Centro::legaCursoriAlPiano(std::int64_t storey) {
  // A failed read ends the binding, told once: the editors stay on the storey they show.
  // A value refused in the floor window keeps that window on its storey.
  const bool letto = step([&] { context_.windows().get<editors::FrmPiano>().seguiPiano(job(), storey); }) &&
                     step([&] { mostraDatiPiano(storey); });
  if (!letto) return false;
  step([&] {
    if (context_.windows().get<editors::FrmPil>().bindStorey(job(), storey)) {
      context_.windows().get<editors::frmTrave>().bindStorey(job(), storey);
    }
  });
  return true;
}

void Centro::mostraTitoloPiano(std::int64_t storey) {
  // The name as stored now: a rename in the job list shows at the next selection.
  QString name;
  step([&] {
    if (const std::optional<job::Cantiere> cantiere = job::readJob(context_.database(), job())) {
      name = ui::testoMostrabile(QString::fromStdString(cantiere->Nome.value_or(std::string())));
    }
  });
  setWindowTitle(QStringLiteral("CANTIERE: ") + name.toUpper() + QStringLiteral("              PIANO: ") +
                 QString::number(storey));
}

void Centro::disegnaVistaSelezionata() {
  // The old picture stays on screen until the new one is whole.
  const ui::DrawingSurface::Batch batch(areaDisegno_->drawingSurface());
  pulisciDisegno();
  switch (selectedView()) {
    case kVistaPianta2D:
      areaDisegno_->disegnaPianta2D();
      baricentro_->riprendiModoArea();
      break;
    case kVistaPiano3D:
      areaDisegno_->disegnaPiano3D();
      break;
    case kVistaStruttura3D:
      areaDisegno_->disegnaStruttura3D();
      break;
    default: break;
  }
}

void Centro::segnaVistaDisegnata(int index) {
  const QSignalBlocker blocker(listaViste_);
  listaViste_->setCurrentRow(index);
}

void Centro::disegnaGriglia() {
  // The grid drops what was drawn since the last keep: the 3D views whole, the
  // plan's beams. The view is then no longer what the list would name.
  const bool vistaTolta = !areaDisegno_->drawing().current().empty();
  areaDisegno_->disegnaGriglia();
  if (vistaTolta) segnaVistaDisegnata(-1);
}

void Centro::lasciaDisegnoVuoto() {
  areaDisegno_->drawing().empty();
  areaDisegno_->overlay().clear(kEtichettePilastri);
  areaDisegno_->overlay().clear(kEtichetteTravi);
  disegnoDaRifare_ = true;
}

void Centro::pulisciDisegno() {
  areaDisegno_->pulisci();
  disegnoDaRifare_ = false;
  context_.modiClick().termina();
  emit disegnoPulito();
}

}  // namespace structure
