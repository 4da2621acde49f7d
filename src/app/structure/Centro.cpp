#include "app/structure/Centro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <exception>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/context/Views.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/db/RecordSet.h"
#include "app/editors/CoordPil.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/Bindings.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FieldBinding.h"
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

const QString kPianoInesistente = QStringLiteral("Piano inesistente");

// The pen the pointer handlers leave: black, solid.
const ui::Pen kPennaNera{QColor(0, 0, 0)};

QString text(const db::Value& v) { return QString::fromStdString(db::boxText(v)); }
QString text(double v) { return text(db::Value(v)); }
QString text(std::int64_t v) { return text(db::Value(v)); }
QString text(const job::Number& v) { return text(job::valueOf(v)); }
QString text(const job::Whole& v) { return text(job::valueOf(v)); }

QFont smallText() {
  QFont font = QApplication::font();
  font.setPointSizeF(7.5);
  return font;
}

QLabel* panel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
  QLabel* p = context::controls::label(parent, caption, left, top, width, height);
  p->setObjectName(name);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  p->setAlignment(Qt::AlignCenter);
  return p;
}

// Label6 at its design place; a text longer than the place widens it to the
// left, into the free space after the toolbar, so the whole height shows.
void placeLabel6(QLabel* label, const QString& text) {
  const QRect design = ui::twipsRect(6480, 240, 1545, 285);
  label->setText(text);
  const int width = std::max(design.width(), label->sizeHint().width());
  label->setGeometry(design.x() + design.width() - width, design.y(), width, design.height());
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked, int left) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(ticked);
  box->setGeometry(ui::twipsRect(left, 720, caption.size() * 105 + 300, 240));
  return box;
}

QLineEdit* holder(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->hide();
  return box;
}

}  // namespace

Centro::Centro(context::AppContext& context) : context_(context) {
  auto* central = new QWidget(this);
  central->setObjectName("Centro");
  central->setMouseTracking(true);
  central->installEventFilter(this);
  setCentralWidget(central);
  buildToolbar(central);
  buildRows(central);

  picture5_ = new QWidget(central);
  picture5_->setObjectName("Picture5");
  picture1_ = new ui::DrawingSurface(picture5_);
  picture1_->setObjectName("Picture1");
  picture1_->setCursor(Qt::CrossCursor);
  central->setMinimumSize(kDrawingLeft + kDrawingMinimum.width() + kDrawingMargin,
                          kDrawingTop + kDrawingMinimum.height() + kDrawingMargin);
  layoutDrawing();
  connectDrawing();

  larghezzaVista_ = holder(central, "Text22", QStringLiteral("16"));  // the initial 16 x 8 world
  t3_ = holder(central, "T3", QStringLiteral("T3"));
  t4_ = holder(central, "T4", QStringLiteral("T4"));
  t5_ = holder(central, "T5", QStringLiteral("T5"));
  // Every change of the world width ends a measurement in progress.
  connect(larghezzaVista_, &QLineEdit::textChanged, this, [this] { t5_->setText(QStringLiteral("0")); });

  // Over the drawing area.
  QPushButton* ssCommand5 =
      context::controls::pictureButton(central, "SSCommand5", QStyle::SP_ArrowBack, 5880, 2760, 375, 375);
  ssCommand5->raise();
  connect(ssCommand5, &QPushButton::clicked, this, [this] { pulisceUltimaAzione(); });
  setHint(ssCommand5, QStringLiteral("Pulisce l'ultima azione non confermata"));
  buildPannelloBaricentro(central);

  buildMenus();
  resize(central->minimumSize() + QSize(0, menuBar()->sizeHint().height()));
}

Centro::~Centro() = default;

void Centro::buildToolbar(QWidget* central) {
  using context::controls::button;
  using context::controls::pictureButton;
  QPushButton* griglia = pictureButton(central, "SSCommand32", QStyle::SP_FileDialogDetailedView, 120, 0, 375, 375);
  QPushButton* pulisci = pictureButton(central, "SSCommand1", QStyle::SP_DialogResetButton, 480, 0, 375, 375);
  QPushButton* piani = button(central, "SSCommand18", QStringLiteral("Piani (F2)"), 960, 0, 855, 375);
  QPushButton* pilastri = button(central, "SSCommand4", QStringLiteral("Pilastri (F3)"), 1800, 0, 855, 375);
  QPushButton* travi = button(central, "SSCommand7", QStringLiteral("Travi  (F5)"), 2640, 0, 855, 375);
  QPushButton* telai = button(central, "SSCommand14", QStringLiteral("Telai (F4)"), 3480, 0, 855, 375);
  QFont captions(QStringLiteral("Serif"));
  captions.setStyleHint(QFont::Serif);
  captions.setPointSizeF(7.5);
  captions.setStretch(QFont::SemiCondensed);  // as narrow as the design's face, where the system has one
  for (QPushButton* b : {piani, pilastri, travi, telai}) {
    b->setFont(captions);
    b->setStyleSheet(QStringLiteral("padding: 0px"));
  }
  // The windows kept on top leave the commands in sight.
  for (QPushButton* b : {griglia, pulisci, piani, pilastri, travi, telai}) ui::lasciaRaggiungibile(*b);
  connect(griglia, &QPushButton::clicked, this, [this] { disegnaGriglia(); });
  connect(pulisci, &QPushButton::clicked, this, [this] { pulisciDisegno(); });
  connect(piani, &QPushButton::clicked, this, [this] { apriPiani(); });
  connect(pilastri, &QPushButton::clicked, this, [this] { apriPilastriPiano(); });
  connect(travi, &QPushButton::clicked, this, [this] { apriTraviPiano(); });
  connect(telai, &QPushButton::clicked, this, [this] { apriTelai(); });
  setHint(pulisci, QStringLiteral("Pulisce disegno a tutto schermo"));
  setHint(griglia, QStringLiteral("Attiva grid di riferimento."));

  label6_ = context::controls::label(central, QStringLiteral("Alt Interpiano m"), 6480, 240, 1545, 285);
  label6_->setObjectName("Label6");
  label6_->setFrameStyle(QFrame::Box | QFrame::Plain);
  label6_->setFont(smallText());

  panel(central, "SSPanel1", QStringLiteral("Piano"), 8040, 0, 735, 240);
  listaPiani_ = new QListWidget(central);
  listaPiani_->setObjectName("List1");
  listaPiani_->setGeometry(ui::twipsRect(8160, 240, 615, 645));

  QLabel* scala = panel(central, "SSPanel17", QStringLiteral("Scala"), 8880, 0, 735, 240);
  setHint(scala, QStringLiteral("Scala di rappresentazione"));
  scalaDisegno_ = new QComboBox(central);
  scalaDisegno_->setObjectName("Combo3");
  scalaDisegno_->setEditable(true);
  scalaDisegno_->setInsertPolicy(QComboBox::NoInsert);
  scalaDisegno_->addItems(scaleItems());
  scalaDisegno_->setEditText(QStringLiteral("200"));
  scalaDisegno_->setGeometry(ui::twipsRect(8880, 240, 735, 315));
  // A pick from the list (mouse or arrow keys); typing starts nothing.
  connect(scalaDisegno_, &QComboBox::activated, this, [this] { impostaScalaDisegno(); });

  listaViste_ = new QListWidget(central);
  listaViste_->setObjectName("List10");
  listaViste_->setGeometry(ui::twipsRect(9720, 0, 2175, 645));
  listaViste_->addItems({QStringLiteral("Disegna 2D Piano"), QStringLiteral("Disegna 3D Piano"),
                         QStringLiteral("Disegna 3D Struttura")});
  listaViste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The design's three entries whole and one above the other in the box's place.
  listaViste_->setFont(smallText());
  listaViste_->setCurrentRow(-1);
  listaViste_->clearSelection();

  // A click runs the list's handler also on the selected item; the arrow keys run it on a change.
  for (QListWidget* list : {listaPiani_, listaViste_}) list->viewport()->installEventFilter(this);
  connect(listaPiani_, &QListWidget::currentRowChanged, this, [this] { selezionaPiano(); });
  connect(listaViste_, &QListWidget::currentRowChanged, this, [this] { disegnaVistaSelezionata(); });
  for (QWidget* w : std::initializer_list<QWidget*>{listaPiani_, scalaDisegno_, listaViste_}) {
    ui::lasciaRaggiungibile(*w);
  }
}

void Centro::buildRows(QWidget* central) {
  label7_ = context::controls::label(central, QStringLiteral("Totali piani"), 120, 720, 945, 240);
  label7_->setObjectName("Label7");
  label10_ = context::controls::label(central, QStringLiteral("1"), 1080, 720, 375, 240);
  label10_->setObjectName("Label10");
  // The storey count grows over Label10 when it is longer than its place.
  label7_->setFont(smallText());
  label7_->setAutoFillBackground(true);
  label7_->raise();

  check1_ = checkBox(central, "Check1", QStringLiteral("Aste Assenti"), true, 1560);
  check4_ = checkBox(central, "Check4", QStringLiteral("Travi"), false, 3000);
  check2_ = checkBox(central, "Check2", QStringLiteral("Pilastri"), true, 3840);
  check3_ = checkBox(central, "Check3", QStringLiteral("Coord"), false, 4800);
  for (QCheckBox* box : {check1_, check2_, check4_}) {
    connect(box, &QCheckBox::clicked, this, [this] { disegnaPianta2D(); });
  }
  connect(check3_, &QCheckBox::clicked, this, [this] { mostraCoordinate(); });
  setHint(check3_, QStringLiteral("Visualizza posizione di X e Y"));

  const struct {
    const char* name;
    const char* caption;
    int left, width;
  } readout[] = {{"Label3", "X", 6480, 225}, {"Label1", "", 6720, 585}, {"Label5", "Y", 7320, 225},
                 {"Label2", "", 7560, 585}};
  for (const auto& r : readout) {
    QLabel* l = context::controls::label(central, QString::fromLatin1(r.caption), r.left, 720, r.width, 240);
    l->setObjectName(r.name);
    if (r.caption[0] == '\0') l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->hide();
    coordinate_.push_back(l);
  }

  pannelloSuggerimenti_ = panel(central, "SSPanel16", QString(), 120, 960, 6975, 240);
  pannelloSuggerimenti_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pannelloAreaLavoro_ = panel(central, "SSPanel8", QString(), 7080, 960, 1245, 240);
  pannelloAreaLavoro_->setFont(smallText());
  setHint(pannelloAreaLavoro_, QStringLiteral("Area di lavoro"));
  // The design's "Scala 1/100" until the first scale; then the scale drawn.
  scalaMostrata_ = panel(central, "SSPanel23", QStringLiteral("Scala 1/100"), 8280, 960, 1215, 240);
  scalaMostrata_->setFont(smallText());
  progressBar1_ = new QProgressBar(central);
  progressBar1_->setObjectName("ProgressBar1");
  progressBar1_->setGeometry(ui::twipsRect(9720, 960, 2175, 240));
  progressBar1_->setTextVisible(false);
  progressBar1_->hide();
}

void Centro::buildMenus() {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
    void (Centro::*run)();
  };
  struct Menu {
    const char* name;
    const char* title;
    std::vector<Item> items;
  };
  const Menu menus[] = {
      {"MnuFile",
       "&File",
       {{"MnuGestCantieri", "Gestione cantieri", {}, &Centro::apriGestioneCantieri},
        {"MnuRisult", "Verifica e risultati", QKeySequence(Qt::Key_F6), &Centro::apriVerificaRisultati},
        {"MnuChiudi", "Chiudi", QKeySequence(Qt::Key_F1), &Centro::chiudi}}},
      {"MnuComponenti",
       "&Componenti",
       {{"mnuSezioniTipo", "Sezioni Tipo", {}, &Centro::apriSezioniTipo},
        {"MnuPiani", "Piani", QKeySequence(Qt::Key_F2), &Centro::apriPiani},
        {"MnuPilastri", "Pilastri", QKeySequence(Qt::Key_F3), &Centro::apriPilastriPiano},
        {"MnuTelai", "Telai", QKeySequence(Qt::Key_F4), &Centro::apriTelai},
        {"MnuTravi", "Travi", QKeySequence(Qt::Key_F5), &Centro::apriTraviPiano}}},
      {"MnuUtil",
       "&Utility",
       {{"MnuCalcBaricImpalc", "Calcola Area e Baricentro impalcato", {}, &Centro::avviaCalcoloBaricentro},
        {"mnuModifCoordPil", "Modifica Coordinate Pilastri", {}, &Centro::avviaModificaCoordPilastri},
        {"mnuCacellaPilastri", "Cancella Pilastri", {}, &Centro::avviaCancellaPilastri},
        {"mnuAggiornaTravi_pil", "Aggiornamento Travi- Pilastri", {}, &Centro::aggiornaNomiTravi}}},
  };
  ui::lasciaRaggiungibile(*menuBar());
  for (const Menu& m : menus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title));
    menu->setObjectName(m.name);
    for (const Item& item : m.items) {
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(item.name);
      action->setShortcut(item.key);
      connect(action, &QAction::triggered, this, [this, run = item.run] { (this->*run)(); });
    }
  }
}

void Centro::connectDrawing() {
  ui::DrawingSurface* s = picture1_;
  connect(s, &ui::DrawingSurface::drawingPressed, this, &Centro::puntatorePiantaPremuto);
  connect(s, &ui::DrawingSurface::drawingMoved, this, &Centro::puntatorePiantaMovimento);
  connect(s, &ui::DrawingSurface::drawingReleased, this, &Centro::puntatorePiantaRilasciato);
  connect(s, &ui::DrawingSurface::labelPressed, this, [this](int set, int k) {
    if (set == kEtichettePilastri) aggiungiVerticePilastro(k);
  });
  connect(s, &ui::DrawingSurface::labelClicked, this, [this](int set, int k, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    if (set == kEtichettePilastri) infoPilastroPianta(k);
    if (set == kEtichetteTravi) infoTravePianta(k);
  });
  connect(s, &ui::DrawingSurface::labelMoved, this, [this](int set, int k) {
    if (set == kEtichettePilastri) etichettaPilastroPianta(k);
    if (set == kEtichetteTravi) etichettaTravePianta(k);
  });
  connect(s, &ui::DrawingSurface::textListClicked, this, [this] { setInfoVisible(false); });
  connect(s, &ui::DrawingSurface::marginMoved, this, [this] { bareSurface(); });
}

void Centro::layoutDrawing() {
  const QSize client = centralWidget()->size();
  const QSize size(std::max(kDrawingMinimum.width(), client.width() - kDrawingLeft - kDrawingMargin),
                   std::max(kDrawingMinimum.height(), client.height() - kDrawingTop - kDrawingMargin));
  picture5_->setGeometry(QRect(QPoint(kDrawingLeft, kDrawingTop), size));
  picture1_->setGeometry(QRect(QPoint(0, 0), size));
  if (picture2_ != nullptr) collocaPannelloBaricentro();
}

void Centro::setHint(QWidget* control, const QString& hint) {
  hints_.insert(control, hint);
  control->installEventFilter(this);
}

bool Centro::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget()) {
    if (event->type() == QEvent::Resize) layoutDrawing();
    // Moves over a control that does not follow the pointer reach the window too.
    if (event->type() == QEvent::MouseMove &&
        centralWidget()->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
      bareSurface();
    }
    return false;
  }
  if (watched == picture2_ && event->type() == QEvent::MouseMove) {
    setCursor(Qt::ArrowCursor);
    return false;
  }
  if (hints_.contains(watched) && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
    setSuggerimento(hints_.value(watched));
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

void Centro::bareSurface() {
  setCursor(Qt::ArrowCursor);
  setSuggerimento(QString());
}

void Centro::choose(QListWidget* list, int index, void (Centro::*handler)()) {
  {
    const QSignalBlocker blocker(list);
    list->setCurrentRow(index);
    if (index < 0) list->clearSelection();
  }
  (this->*handler)();
}

std::int64_t Centro::job() const { return context_.openJobId(); }

bool Centro::step(const std::function<void()>& work) const {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    ui::reportFailure(context_.dialogs(), e);
    return false;
  }
}

// ---- context::StructureView ----

void Centro::setFloors(int n) {
  const QSignalBlocker blocker(listaPiani_);
  listaPiani_->clear();
  for (int floor = 1; floor <= n; ++floor) listaPiani_->addItem(QString::number(floor));
}

QStringList Centro::floors() const {
  QStringList items;
  for (int i = 0; i < listaPiani_->count(); ++i) items << listaPiani_->item(i)->text();
  return items;
}

void Centro::setScaleText(const QString& text) { scalaDisegno_->setEditText(text); }

QString Centro::scaleText() const { return scalaDisegno_->currentText(); }

QString Centro::larghezzaVista() const { return larghezzaVista_->text(); }

void Centro::selectFloor(int index) { choose(listaPiani_, index, &Centro::selezionaPiano); }

void Centro::selectView(int index) { choose(listaViste_, index, &Centro::disegnaVistaSelezionata); }

std::optional<int> Centro::selectedFloor() const {
  const QListWidgetItem* item = listaPiani_->currentItem();
  if (item == nullptr) return std::nullopt;
  bool ok = false;
  const int storey = item->text().toInt(&ok);
  return ok ? std::optional<int>(storey) : std::nullopt;
}

int Centro::selectedView() const { return listaViste_->currentRow(); }

void Centro::setCaption(const QString& caption) { setWindowTitle(caption); }

void Centro::showInFront() {
  showMaximized();
  raise();
  activateWindow();
}

void Centro::disegnaStrutturaSelezionata() { disegnaVistaSelezionata(); }

void Centro::placeMarker(double left, double top, double width, double height) {
  overlay().setFrame(QRectF(left, top, width, height));
}

void Centro::setMarkerVisible(bool visible) { overlay().setFrameVisible(visible); }

bool Centro::markerVisible() const { return picture1_->overlay().frameVisible(); }

QRectF Centro::markerRect() const { return picture1_->overlay().frame(); }

void Centro::placeLoadMarker(double left, double top) { overlay().setMarker({left, top}, templateSide_); }

void Centro::setLoadMarkerVisible(bool visible) { overlay().setMarkerVisible(visible); }

void Centro::setInfoLines(const QStringList& lines) {
  overlay().setTextLines(lines);
  overlay().setTextListAnchor(std::nullopt);
  overlay().setTextListSelection(-1);
}

void Centro::setInfoVisible(bool visible) { overlay().setTextListVisible(visible); }

QStringList Centro::infoLines() const { return picture1_->overlay().textLines(); }

bool Centro::infoVisible() const { return picture1_->overlay().textListVisible(); }

QSizeF Centro::columnLabelSize(int index) const {
  if (index == 0) return {templateSide_, templateSide_};
  const ui::Overlay::Label* label = picture1_->overlay().label(kEtichettePilastri, index);
  return label != nullptr ? label->rect.size() : QSizeF();
}

void Centro::moveColumnLabel(int index, double left, double top) {
  overlay().move(kEtichettePilastri, index, left, top);
}

void Centro::hidePointerLabel() { overlay().setHoverVisible(false); }

void Centro::CalcolaAreaBaric() { avviaCalcoloBaricentro(); }

void Centro::openJobChanged() {
  scalaLetta_.reset();
  azzeraStrumentoArea();
  pulisciDisegno();
  t5_->setText(QStringLiteral("0"));
  label6_->clear();
  label7_->clear();
}

void Centro::rowsChanged(const db::ChangedTables& tables) {
  if (!tables.has("Piano")) return;
  // A notice opens no box: a read that fails now leaves what is shown.
  try {
    if (const std::optional<int> f = selectedFloor()) mostraDatiPiano(*f);
    rileggiPeso();
  } catch (const db::Error&) {
  }
}

void Centro::mostraDatiPiano(std::int64_t storey) {
  db::Database& db = context_.database();
  const std::optional<job::Piano> row = job::readStorey(db, job(), storey);
  const std::int64_t count = job::storeyCount(db, job());
  if (!row) {
    placeLabel6(label6_, kPianoInesistente);
    label7_->clear();
    label10_->clear();
    return;
  }
  placeLabel6(label6_, QStringLiteral("Alt interpiano m ") + text(row->Alt));
  label7_->setText(QStringLiteral("Totale piani n. ") + text(count));
  label7_->adjustSize();
}

// ---- storey and view ----

void Centro::selezionaPiano() {
  const std::optional<int> f = selectedFloor();
  auto pianoInesistente = [this] {
    placeLabel6(label6_, kPianoInesistente);
    label7_->clear();
    label10_->clear();
  };
  if (!f) {
    step([this] { pulisciDisegno(); });
    pianoInesistente();
    return;
  }
  const std::int64_t storey = *f;
  db::Database& db = context_.database();
  // A job that is gone is told once, not by each read of the selection.
  if (editors::jobGoneTold(db, context_.dialogs(), job())) {
    step([this] { pulisciDisegno(); });
    label6_->clear();
    label7_->clear();
    return;
  }
  step([this] { pulisciDisegno(); });
  step([this] { disegnaVistaSelezionata(); });
  // A failed read ends the selection, told once: the editors stay on the storey they show.
  // A value refused in the floor window keeps that window on its storey.
  const bool letto = step([&] { context_.windows().get<editors::FrmPiano>().seguiPiano(job(), storey); }) &&
                     step([&] { mostraDatiPiano(storey); });
  if (letto) {
    step([&] {
      if (context_.windows().get<editors::FrmPil>().bindStorey(job(), storey)) {
        context_.windows().get<editors::frmTrave>().bindStorey(job(), storey);
      }
    });
  } else {
    label6_->clear();
    label7_->clear();
  }
  // The name as stored now: a rename in the job list shows at the next selection.
  QString name;
  step([&] {
    if (const std::optional<job::Cantiere> cantiere = job::readJob(db, job())) {
      name = ui::testoMostrabile(QString::fromStdString(cantiere->Nome.value_or(std::string())));
    }
  });
  setWindowTitle(QStringLiteral("CANTIERE: ") + name.toUpper() + QStringLiteral("              PIANO: ") +
                 QString::number(storey));
}

void Centro::disegnaVistaSelezionata() {
  // The old picture stays on screen until the new one is whole.
  const ui::DrawingSurface::Batch batch(*picture1_);
  pulisciDisegno();
  switch (selectedView()) {
    case 0:
      disegnaPianta2D();
      riprendiModoArea();
      break;
    case 1: disegnaPiano3D(); break;
    case 2: disegnaStruttura3D(); break;
    default: break;
  }
}

void Centro::inquadra() {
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

void Centro::pulisciDisegno() {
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
  for (int line : {kLineH, kLineV, kLine4}) o.setLineVisible(line, false);
  disegnoDaRifare_ = false;
  context_.setModoClick(QString());
  emit disegnoPulito();
}

void Centro::disegnaPianta2D() {
  const std::optional<int> f = selectedFloor();
  if (!f) return;
  conAvanzamento([&](ui::PacedProgress& avanza) {
    step([&] {
      structure::disegnaPianta2D(context_.database(), job(), *f, {asteAssenti(), pilastri(), travi()}, templateSide_,
                                 drawing(), overlay(), [&](int done, int total) {
                                   avanza.setMaximum(std::max(total, 1));
                                   avanza.setValue(done);
                                 });
    });
    inquadra();
  });
  pen_ = ui::Pen{};
}

void Centro::disegnaPiano3D() {
  const std::optional<int> f = selectedFloor();
  if (!f) return;
  vista3D([&](const Avanzamento& avanza) {
    return structure::disegnaPiano3D(context_.database(), job(), *f, asteAssenti(), pen_, drawing(), avanza);
  });
}

void Centro::disegnaStruttura3D() {
  vista3D([&](const Avanzamento& avanza) {
    return structure::disegnaStruttura3D(context_.database(), job(), asteAssenti(), pen_, drawing(), avanza);
  });
}

void Centro::vista3D(const std::function<db::Status(const Avanzamento&)>& view) {
  const ui::BusyCursor busy;
  db::Status status;
  conAvanzamento([&](ui::PacedProgress& avanza) {
    step([&] {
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

void Centro::conAvanzamento(const std::function<void(ui::PacedProgress&)>& draw) {
  const ui::DrawingSurface::Batch batch(*picture1_);
  ui::PacedProgress avanza(*progressBar1_);
  avanza.setValue(0);
  progressBar1_->show();
  draw(avanza);
  avanza.show();
  progressBar1_->hide();
}

void Centro::rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                           const QString& presente) {
  registraTrave3DX(drawing(), pen_, presente, x1, y1, x2, y2, b, d1, d2);
}

void Centro::rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                           const QString& presente, double altPil1, double altPil2) {
  registraTrave3DY(drawing(), pen_, presente, x1, y1, x2, y2, b, d1, d2, altPil1, altPil2);
}

// ---- scale and grid ----

void Centro::subScala() {
  std::optional<double> scale = scaleOfText(scaleText());
  if (!scale) {
    scale = kDefaultScale;
    setScaleText(QStringLiteral("200"));
  }
  drawing().empty();
  drawing().setBackground({});
  const WorldWindow w = worldWindowOfScale(*scale);
  larghezzaVista_->setText(w.widthText);
  drawing().setWorld(0, w.height, w.width, -w.height);
  pannelloAreaLavoro_->setText(w.readout);
  scalaMostrata_->setText(QStringLiteral("Scala 1/") + text(*scale));
  templateSide_ = w.labelSide;
}

void Centro::impostaScalaDisegno() {
  // Read as every typed number: a text that is no scale is refused, saying
  // why, and nothing is stored or drawn anew.
  const std::string text = scaleText().toStdString();
  db::Result<db::Value> typed = job::readTyped("Cantiere", "Scala", text);
  if (typed.isOk() && db::isNull(typed.value)) typed.status = db::Status::refusedBecause("Scala", db::notANumber(text));
  if (!ui::reportStatus(context_.dialogs(), typed.status, QStringLiteral("Scala"))) return;
  const double v = *db::asDouble(typed.value);
  if (context_.openJob()) {
    try {
      job::setScale(context_.database(), job(), v, scalaLetta_ ? scalaLetta_ : context_.openJob()->scale);
      scalaLetta_ = v;
    } catch (const db::Error& e) {
      ui::reportFailure(context_.dialogs(), e);
      if (e.status().reason == db::Reason::ChangedElsewhere) rileggiScala();
    }
  }
  subScala();
  disegnaPianta2D();
}

void Centro::rileggiScala() {
  // Told already: the scale stored now is the one a next pick goes over.
  try {
    if (const std::optional<job::Cantiere> c = job::readJob(context_.database(), job())) {
      scalaLetta_ = job::valueOf(c->Scala);
    }
  } catch (const db::Error&) {
    // Not read: the next pick is refused again, and told.
  }
}

void Centro::disegnaGriglia() {
  pen_.colour = QColor(128, 128, 0);
  const ui::BusyCursor busy;
  textSize_ = 7;
  structure::disegnaGriglia(drawing(), ui::typedNumber(larghezzaVista()).value_or(0),
                            {drawing().world().left, drawing().world().top + drawing().world().height});
  pen_.colour = QColor(Qt::black);
}

// ---- inspection popups ----

void Centro::infoPilastroPianta(int k) {
  const ui::Overlay::Label* found = overlay().label(kEtichettePilastri, k);
  if (found == nullptr || !selectedFloor()) return;
  const ui::Overlay::Label label = *found;
  std::optional<job::Pilastro> c;
  step([&] { c = job::readColumn(context_.database(), label.tag); });
  const job::Pilastro row = c.value_or(job::Pilastro{});
  const QString barX = text(row.BarX), barY = text(row.BarY);
  setInfoLines({QStringLiteral("Pilasto n° ") + text(row.NumPilastro),
                QStringLiteral("Piano n° ") + (c ? text(row.Piano) : QString()), QStringLiteral("Base = ") + text(row.Base),
                QStringLiteral("Alt =  ") + text(row.Alt), QStringLiteral("BarX = ") + barX,
                QStringLiteral("BarY = ") + barY, QStringLiteral("H Piano=  ") + text(row.InterPiano)});
  setInfoVisible(true);
  placeMarker(label.rect.left(), label.rect.top(), label.rect.width(), label.rect.height());
  setMarkerVisible(true);
  ui::Windows<context::AppContext>& windows = context_.windows();
  if (context_.modoClick() == QStringLiteral("SelPil") && row.NumPilastro) {
    step([&] { windows.get<editors::SelPil>().addColumn(int(*row.NumPilastro)); });
  }
  if (windows.isLoaded<editors::CoordPil>() && windows.get<editors::CoordPil>().isVisible()) {
    step([&] {
      windows.get<editors::CoordPil>().pickColumn(k, label.tag, label.caption.toLongLong(), barX, barY);
    });
  }
}

void Centro::infoTravePianta(int k) {
  if (overlay().label(kEtichetteTravi, k) == nullptr || !selectedFloor()) return;
  overlay().resize(kEtichetteTravi, k, templateSide_, templateSide_);
  const std::int64_t id = overlay().label(kEtichetteTravi, k)->tag;
  step([&] { context_.windows().get<editors::frmTrave>().cursoreTravi().findFirst("ID", id); });
  std::optional<job::Trave> b;
  step([&] { b = job::readBeam(context_.database(), id); });
  const job::Trave row = b.value_or(job::Trave{});
  setInfoLines({QStringLiteral("Trave ") + text(row.NumPil1) + "-" + text(row.NumPil2),
                QStringLiteral("Piano n.") + (b ? text(row.Piano) : QString()), QStringLiteral("Base = ") + text(row.Base),
                QStringLiteral("Alt. =  ") + text(row.Alt), QStringLiteral("Carico Vert. =  ") + text(row.CaricoVert)});
  setInfoVisible(true);
  // The beam window's row handler may have moved the frame: the marker is looked up again.
  if (const ui::Overlay::Label* marker = overlay().label(kEtichetteTravi, k)) {
    placeMarker(marker->rect.left(), marker->rect.top(), marker->rect.width(), marker->rect.height());
    setMarkerVisible(true);
  }
}

void Centro::etichettaPilastroPianta(int k) {
  const ui::Overlay::Label* label = overlay().label(kEtichettePilastri, k);
  if (label == nullptr) return;
  const QRectF place = label->rect;
  std::optional<job::Pilastro> c;
  step([&] { c = job::readColumn(context_.database(), label->tag); });
  overlay().setHover({place.left() + place.width(), place.top() - place.height()},
                     QStringLiteral("Pil N° ") + (c ? text(c->NumPilastro) : QString()));
  overlay().setHoverVisible(true);
}

void Centro::etichettaTravePianta(int k) {
  const ui::Overlay::Label* marker = overlay().label(kEtichetteTravi, k);
  if (marker == nullptr) return;
  setSuggerimento(QString::number(k));
  const QRectF place = marker->rect;
  std::optional<job::Trave> b;
  step([&] { b = job::readBeam(context_.database(), marker->tag); });
  overlay().setHover({place.left() + place.width(), place.top() - place.height()},
                     QStringLiteral("Trave ") + (b ? text(b->NumPil1) + "-" + text(b->NumPil2) : QStringLiteral("-")));
  overlay().setHoverVisible(true);
}

// ---- pointer on the drawing ----

void Centro::puntatorePiantaPremuto(Qt::MouseButton, QPointF world) {
  if (context_.modoClick() == QStringLiteral("Calc_Area_Libera")) aggiungiVerticeLibero(world);
  t3_->setText(text(world.x()));
  t4_->setText(text(world.y()));
  t5_->setText(QStringLiteral("1"));
  setTravi(false);
  pen_ = kPennaNera;
}

void Centro::puntatorePiantaMovimento(Qt::MouseButtons, QPointF world) {
  ui::Overlay& o = overlay();
  o.setHoverVisible(false);
  pen_.colour = kPennaNera.colour;
  if (coord()) {
    coordinate_[1]->setText(QString::fromStdString(db::formatMask(world.x(), "##0.0#")));
    coordinate_[3]->setText(QString::fromStdString(db::formatMask(world.y(), "##0.0#")));
  }
  setCursor(Qt::CrossCursor);
  if (ui::typedNumber(pressione()) == 1.0) {
    const std::optional<double> x0 = ui::typedNumber(t3_->text());
    const std::optional<double> y0 = ui::typedNumber(t4_->text());
    if (x0 && y0) {
      const double d = std::sqrt((*x0 - world.x()) * (*x0 - world.x()) + (*y0 - world.y()) * (*y0 - world.y()));
      const QString misura = QString::fromStdString(db::formatMask(d, "###0.0#")) + QStringLiteral(" m.");
      const double h = o.hoverHeight(misura);
      o.setHover({world.x() + h / 2, world.y() - h / 2}, misura);
      o.setHoverVisible(true);
      o.setLine(kLine4, {{*x0, *y0}, world, {ui::Colour::windowText(), ui::LineStyle::Dot}});
    }
  }
  // Both lines cross the whole drawing, wherever its window stands.
  const ui::World& w = drawing().world();
  const double basso = std::min(w.top, w.top + w.height), alto = std::max(w.top, w.top + w.height);
  const ui::Pen verde{QColor(0, 128, 0)};
  o.setLine(kLineH, {{w.left, world.y()}, {w.left + w.width, world.y()}, verde});
  o.setLine(kLineV, {{world.x(), basso - (alto - basso)}, {world.x(), alto}, verde});
  picture1_->setCursor(Qt::CrossCursor);
  setSuggerimento(QString());
  pen_ = kPennaNera;
}

void Centro::puntatorePiantaRilasciato(Qt::MouseButton, QPointF world) {
  overlay().setHoverVisible(false);
  overlay().setLineVisible(kLine4, false);
  pen_ = kPennaNera;
  setMarkerVisible(false);
  drawing().keep();
  t5_->setText(QStringLiteral("0"));
  emit strumentoRilasciato(world);
}

void Centro::pulisceUltimaAzione() { drawing().drop(); }

// ---- commands ----

void Centro::apriPiani() {
  step([this] { context_.windows().get<editors::FrmPiano>().showForStorey(job(), listaPiani_->currentRow() + 1); });
}

void Centro::apriPilastriPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::FrmPil>(); });
}

void Centro::apriTraviPiano() {
  apriEditorePiano([this]() -> editors::MemberEditor& { return context_.windows().get<editors::frmTrave>(); });
}

void Centro::apriEditorePiano(const std::function<editors::MemberEditor&()>& editor) {
  const ui::BusyCursor busy;
  const std::optional<int> f = selectedFloor();
  if (!f) return;
  editors::MemberEditor& window = editor();
  bool letti = false;
  step([&] { letti = window.bindStorey(job(), *f); });
  if (letti) ui::showInFront(window);
}

void Centro::apriTelai() {
  const ui::BusyCursor busy;
  if (editors::jobGoneTold(context_.database(), context_.dialogs(), job())) return;
  context::FramesView& telai = context_.view<context::FramesView>();
  const bool letti = step([&] {
    telai.cursoreTelai().setRecordSource(job::framesOf(job()));
    db::throwIfFailed(telai.cursoreTelai().refresh());
  });
  if (!letti) return;  // told: the frames window is not shown
  // The view drawn again (ModoClick ends), not left blank: the frames window
  // points its beams out on the plan.
  disegnaVistaSelezionata();
  step([&] { telai.repos(); });
  step([&] { telai.disegnaTelaio(); });
  telai.showWindow();
}

void Centro::apriSezioniTipo() { context_.windows().get<editors::SezTipo>().open(); }

void Centro::apriVerificaRisultati() {
  const ui::BusyCursor busy;
  // The choice of the view draws the plan.
  if (selectedView() > 0) selectView(0);
  context::EngineView& quenzar = context_.view<context::EngineView>();
  if (quenzar.preVerifica()) quenzar.showWindow();
}

void Centro::apriGestioneCantieri() {
  const ui::BusyCursor busy;
  drawing().empty();
  overlay().clear(kEtichettePilastri);
  overlay().clear(kEtichetteTravi);
  disegnoDaRifare_ = true;
  context_.view<context::JobListView>().showInFront();
}

void Centro::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Back from the job list: the view blanked there is drawn again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && disegnoDaRifare_ && context_.openJob()) {
    disegnaVistaSelezionata();
  }
}

void Centro::avviaCancellaPilastri() {
  setPilastri(true);
  context_.setModoClick(QStringLiteral("SelPil"));
  context_.dialogs().info(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  ui::showInFront(context_.windows().get<editors::SelPil>());
}

void Centro::avviaModificaCoordPilastri() {
  setPilastri(true);
  if (listaPiani_->currentRow() != 0) selectFloor(0);
  step([this] { context_.windows().get<editors::CoordPil>().start(); });
  context_.dialogs().info(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
}

void Centro::aggiornaNomiTravi() {
  const ui::BusyCursor busy;
  // Closed first: what was typed in it is stored, and no cursor keeps the old names.
  context_.windows().unload<editors::frmTrave>();
  if (!context_.openJob()) return;
  try {
    job::renameBeams(context_.database(), job());
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
  }
}

void Centro::chiudi() { context_.windows().unload<Centro>(); }

// ---- state ----

ui::Drawing& Centro::drawing() { return picture1_->drawing(); }

ui::Overlay& Centro::overlay() { return picture1_->overlay(); }

std::vector<int> Centro::etichettePilastri() const { return picture1_->overlay().indices(kEtichettePilastri); }

std::vector<int> Centro::etichetteTravi() const { return picture1_->overlay().indices(kEtichetteTravi); }

bool Centro::asteAssenti() const { return check1_->isChecked(); }
bool Centro::pilastri() const { return check2_->isChecked(); }
bool Centro::travi() const { return check4_->isChecked(); }
bool Centro::coord() const { return check3_->isChecked(); }

void Centro::setBox(QCheckBox* box, bool ticked, const std::function<void()>& click) {
  if (box->isChecked() == ticked) return;
  box->setChecked(ticked);
  click();
}

void Centro::setAsteAssenti(bool ticked) { setBox(check1_, ticked, [this] { disegnaPianta2D(); }); }
void Centro::setPilastri(bool ticked) { setBox(check2_, ticked, [this] { disegnaPianta2D(); }); }
void Centro::setTravi(bool ticked) { setBox(check4_, ticked, [this] { disegnaPianta2D(); }); }
void Centro::setCoord(bool ticked) { setBox(check3_, ticked, [this] { mostraCoordinate(); }); }

void Centro::mostraCoordinate() {
  for (QLabel* l : coordinate_) l->setVisible(coord());
}

QString Centro::suggerimento() const { return pannelloSuggerimenti_->text(); }

void Centro::setSuggerimento(const QString& hint) { pannelloSuggerimenti_->setText(hint); }

QString Centro::pressione() const { return t5_->text(); }


}  // namespace structure
