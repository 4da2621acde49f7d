#include "app/application/GestCantiere.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/formAbout.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/WindowUtils.h"
#include "app/wizard/NewStrutt.h"

namespace application {

using context::AppContext;
using context::EngineView;
using context::OpenJob;
using context::StructureView;
namespace controls = context::controls;

namespace {

const QString kNessunCantiere =
    QStringLiteral("Operazione non possibile perchè non esiste alcun cantiere in archivio.");
const QString kNessunPiano = QStringLiteral("Il cantiere non contiene piani.");

constexpr int kNome = 1;  // the only grid column shown

// A window of the registry, loaded when absent, shown modeless in front.
template <class W>
void showWindow(AppContext& context) {
  W& window = context.windows().get<W>();
  ui::showInFront(window);
}

// The decorative pictures are plain coloured bands here.
void band(QWidget* parent, const QRect& place) {
  auto* frame = new QFrame(parent);
  frame->setGeometry(place);
  frame->setAutoFillBackground(true);
  QPalette p = frame->palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));
  frame->setPalette(p);
}

// The new-job and delete pictures, drawn in colour like the save and reload
// ones: the style's blank page and trash can look like disabled buttons.
QIcon newJobPicture() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({{5, 2}, {19, 2}, {25, 8}, {25, 30}, {5, 30}}));  // a page with a folded corner
  p.drawPolyline(QPolygonF({{19, 2}, {19, 8}, {25, 8}}));
  p.setPen(QPen(QColor(0, 130, 0), 4.5, Qt::SolidLine, Qt::FlatCap));  // a green plus
  p.drawLine(QPointF(23, 15), QPointF(23, 31));
  p.drawLine(QPointF(15, 23), QPointF(31, 23));
  return QIcon(picture);
}

QIcon deletePicture() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(110, 0, 0), 8.0}, std::pair{QColor(220, 30, 30), 5.0}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));  // a red cross with a dark edge
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
  }
  return QIcon(picture);
}

}  // namespace

GestCantiere::GestCantiere(AppContext& context)
    : context_(context),
      archive_(context.database(), job::jobsByName()),
      bindings_(archive_, context.dialogs()),
      model_(bindings_) {
  setWindowTitle(QString());
  resize(ui::twipsToPx(9105), ui::twipsToPx(7635));
  // The way back to every job: never shrunk among the job's windows, its rows and "Progetto" cut.
  ui::lasciaIntera(*this);
  background_ = new QWidget(this);
  background_->setAutoFillBackground(true);
  QPalette white = background_->palette();
  white.setColor(QPalette::Window, Qt::white);
  background_->setPalette(white);
  background_->setMouseTracking(true);
  background_->installEventFilter(this);
  setCentralWidget(background_);
  costruisciControlli(background_);
  buildMenu();
}

GestCantiere::~GestCantiere() = default;

void GestCantiere::costruisciControlli(QWidget* central) {
  // Decorations first, so that the controls lie over them.
  const int width = ui::twipsToPx(9105);
  band(central, QRect(0, 0, width, ui::twipsToPx(1455)));
  band(central, ui::twipsRect(480, 1680, 2400, 2280));
  band(central, ui::twipsRect(480, 4200, 2400, 2280));
  band(central, QRect(0, ui::twipsToPx(6480), width, ui::twipsToPx(7635 - 6480)));
  auto* listArea = new QFrame(central);
  listArea->setGeometry(ui::twipsRect(3120, 1680, 5415, 4695));
  listArea->setFrameShape(QFrame::Box);

  dbGrid1_ = controls::grid(central, "DBGrid1", QStringLiteral("LISTA CANTIERI"), 3360, 2400, 4935, 3495);
  QPalette teal = dbGrid1_->palette();
  teal.setColor(QPalette::Base, QColor(0, 128, 128));
  teal.setColor(QPalette::Text, Qt::white);
  dbGrid1_->setPalette(teal);
  model_.setColumnLocked(0, true);
  model_.attach(dbGrid1_);
  impostaColonneGrigliaCantieri();
  connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { impostaColonneGrigliaCantieri(); });
  dbGrid1_->installEventFilter(this);
  const QString gridHint = QStringLiteral("Lista cantieri. Premere invio per aprire il modulo Progettazione");
  setHint(dbGrid1_, gridHint);
  // The caption bar belongs to the grid: the pointer over it is over the grid.
  setHint(central->findChild<QLabel*>(QStringLiteral("DBGrid1Caption")), gridHint);

  controls::label(central, QStringLiteral("Ricerca cantiere"), 5040, 1800, 2400, 240);
  text3_ = controls::textBox(central, "Text3", 5040, 2040, 1335, 285);
  QPalette orange = text3_->palette();
  orange.setColor(QPalette::Base, QColor(255, 224, 192));
  text3_->setPalette(orange);
  connect(text3_, &QLineEdit::textChanged, this, [this](const QString& text) { ricercaCantiere(text); });

  auto* nuovo = controls::pictureButton(central, "SSCommand5", newJobPicture(), 3360, 1920, 375, 375);
  auto* salva = controls::pictureButton(central, "SSCommand3", QStyle::SP_DialogSaveButton, 3720, 1920, 375, 375);
  auto* elimina = controls::pictureButton(central, "SSCommand4", deletePicture(), 4080, 1920, 375, 375);
  auto* ricarica = controls::pictureButton(central, "SSCommand2", QStyle::SP_BrowserReload, 4440, 1920, 375, 375);
  auto* licenza =
      controls::pictureButton(central, "SSCommand7", QStyle::SP_FileDialogDetailedView, 8280, 720, 615, 615);
  auto* about = controls::pictureButton(central, "SSCommand8", QStyle::SP_MessageBoxInformation, 8280, 120, 615, 600);
  auto* progetto = controls::button(central, "SSCommand1", QStringLiteral("&Progetto"), 7560, 6600, 1335, 495);
  ui::lasciaRaggiungibile(*progetto);  // the windows kept on top never cover it
  auto* fine = controls::button(central, "SSCommand10", QStringLiteral("F&ine Sessione"), 120, 6600, 1335, 495);

  ssPanel1_ = controls::label(central, QString(), 3360, 6000, 4935, 255);
  ssPanel1_->setObjectName("SSPanel1");
  ssPanel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  connect(nuovo, &QPushButton::clicked, this, [this] { context_.windows().get<wizard::NewStrutt>().open(); });
  connect(salva, &QPushButton::clicked, this, [this] { salvaCantiere(); });
  connect(elimina, &QPushButton::clicked, this, [this] { eliminaCantiere(); });
  connect(ricarica, &QPushButton::clicked, this, [this] { aggiornaArchivio(); });
  connect(licenza, &QPushButton::clicked, this, [this] { showWindow<enginewindow::FormLicenza>(context_); });
  connect(about, &QPushButton::clicked, this, [this] { showWindow<enginewindow::formAbout>(context_); });
  connect(progetto, &QPushButton::clicked, this, [this] { apriCantiere(); });
  connect(fine, &QPushButton::clicked, this, [this] { fineSessione(); });

  setHint(progetto, QStringLiteral("Avvia modulo Progettazione"));
  setHint(fine, QStringLiteral("Chiude ed esce dal programma"));
  setHint(ricarica, QStringLiteral("Reset "));
  setHint(salva, QStringLiteral("Salva"));
  setHint(elimina, QStringLiteral("Elimina Cantiere"));
  setHint(nuovo, QStringLiteral("Inserisce nuovo cantiere"));
  fitHintPanel();
}

void GestCantiere::fitHintPanel() {
  // The designed panel is narrow for its longest hint: a small font, as in
  // the floor editor, fits it on one line; with a wider font a hint goes on
  // to a second line and the panel grows as needed, down to the bottom band.
  QFont small = ssPanel1_->font();
  small.setPointSizeF(7.5);
  ssPanel1_->setFont(small);
  ssPanel1_->setWordWrap(true);
  int height = ssPanel1_->height();
  for (const QString& hint : std::as_const(hints_)) {
    ssPanel1_->setText(hint);
    height = std::max(height, ssPanel1_->heightForWidth(ssPanel1_->width()));
  }
  ssPanel1_->clear();
  ssPanel1_->resize(ssPanel1_->width(), std::min(height, ui::twipsToPx(6480) - ssPanel1_->y()));
}

void GestCantiere::buildMenu() {
  QMenu* utilita = menuBar()->addMenu(QStringLiteral("Utilità"));
  QMenu* area = utilita->addMenu(QStringLiteral("Area Schermo"));
  area->addAction(QStringLiteral("800 * 600"));
  area->addAction(QStringLiteral("1024 * 768"));
  utilita->addAction(QStringLiteral("Elenco Relazioni Tipo"));
  utilita->addAction(QStringLiteral("Configura Driver Stampante"), this, [this] { registraDriverStampa(); });
  utilita->addAction(QStringLiteral("Compatta database"));
  utilita->addAction(QStringLiteral("Ripara database"));
  utilita->addAction(QStringLiteral("Crea Backup dei dati"))->setShortcut(QKeySequence(Qt::Key_F3));
  utilita->addAction(QStringLiteral("Fine sessione"), this, [this] { context_.quit(); });
}

void GestCantiere::setHint(QWidget* control, const QString& hint) {
  hints_.insert(control, hint);
  control->installEventFilter(this);
}

void GestCantiere::load() {
  leggiArchivio();
  ui::centreOnScreen(*this);
}

// ---- the current job ----

std::optional<std::int64_t> GestCantiere::currentJobId() const {
  if (!archive_.hasCurrent()) return std::nullopt;
  return archive_.key();
}

std::string GestCantiere::currentJobName() const { return db::boxText(archive_.value("Nome")); }

// ---- operations ----

void GestCantiere::impostaColonneGrigliaCantieri() {
  for (int column : {0, 2, 3}) model_.setColumnHidden(column, true);
  model_.setColumnWidth(kNome, ui::twipsToPx(4300));
}

void GestCantiere::ricercaCantiere(const QString& text) {
  // The typed text is a bound value, never part of the SQL.
  archive_.setRecordSource(job::jobsNamed(text.toStdString()));
  leggiArchivio();
}

void GestCantiere::aggiornaArchivio() { leggiArchivio(); }

bool GestCantiere::leggiArchivio() {
  archivioLetto_ = bindings_.refresh();
  return archivioLetto_;
}

void GestCantiere::nessunCantiere() {
  // An empty list that could not be read is no empty archive: it is read
  // again, and what it holds is shown for the user to choose from.
  if (!archivioLetto_ && (!leggiArchivio() || archive_.rowCount() > 0)) return;
  context_.dialogs().info(kNessunCantiere);
}

bool GestCantiere::commitNameEdit() {
  const bool cella = controls::memorizzaEditorCella(dbGrid1_);
  return bindings_.memorizzaSospesi() && cella;
}

bool GestCantiere::memorizzaSospesi() { return commitNameEdit(); }

void GestCantiere::salvaCantiere() {
  if (archive_.rowCount() == 0) {
    nessunCantiere();
    return;
  }
  (void)commitNameEdit();  // a name not stored is told, and stays typed in the list
}

bool GestCantiere::cancellaCantiere(std::int64_t job) {
  db::Database& database = context_.database();
  try {
    job::deleteJob(database, job);
    return true;
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return false;
  }
}

void GestCantiere::eliminaCantiere() {
  const std::optional<std::int64_t> job = currentJobId();
  if (!job) {
    nessunCantiere();
    return;
  }
  if (!context_.dialogs().askYesNo(QStringLiteral("Sicuro di eliminare il cantiere ?"))) return;
  eliminaCantiere(*job);
}

void GestCantiere::eliminaCantiere(std::int64_t job) {
  const auto uscita = context_.windows().uscita(this, [this, job] { eliminaCantiere(job); }, job);
  const bool openJob = context_.openJob() && context_.openJob()->id == job;
  // A run of the engine stops before the job's rows go; the job goes at its end.
  if (openJob && context_.viewLoaded<EngineView>() && !context_.view<EngineView>().consentiUscita()) return;
  // What was typed in the job's windows goes in before its rows go, so that
  // closing them afterwards has nothing left to write.
  if (openJob && !context_.windows().sistemaSospesiCantiere()) return;
  if (!cancellaCantiere(job)) return;

  // A name typed into the deleted row has no row left (at a run's end, another row may be the current one).
  if (currentJobId() == job) archive_.cancelUpdate();
  leggiArchivio();
  if (openJob) context_.setOpenJob(std::nullopt);
}

void GestCantiere::apriCantiere() {
  if (!commitNameEdit()) return;  // told: the job opens once its name is stored, or dropped
  const std::optional<std::int64_t> job = currentJobId();
  if (!job) {
    nessunCantiere();
    return;
  }
  apriCantiere(*job, currentJobName());
}

void GestCantiere::apriCantiere(std::int64_t job, const std::string& nome) {
  // Asked while a run of the engine goes on and answered with its stop, the job opens at its end.
  const auto uscita = context_.windows().uscita(this, [this, job, nome] { apriCantiere(job, nome); }, job);
  // The open job opened again: what was typed for it goes in (or is dropped)
  // before it is read, so that it opens with what is stored then (a scale
  // just stored, not the one before). Kept there: nothing opens.
  if (context_.openJob() && context_.openJob()->id == job &&
      (!context_.windows().confirmJobLeave() || !context_.windows().sistemaSospesiCantiere())) {
    return;
  }
  // The job as stored, in one read: one that is gone, or holds a scale or a
  // storey number no window can draw, is told and nothing opens.
  std::optional<job::Cantiere> stored;
  job::Whole top;
  try {
    db::Database& database = context_.database();
    db::Transaction lettura = database.beginRead();
    stored = job::readJob(database, job);
    if (!stored) throw job::jobGone(database, job);
    top = job::topStorey(database, job);
    lettura.commit();
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  if (!top || *top < 1) {
    context_.dialogs().info(kNessunPiano);
    return;
  }
  const int floors = int(*top);

  // What was typed goes to the job it was typed for, or is dropped, as the
  // user answers; then every window bound to the job drops what it kept of
  // that one (ui::RegisteredWindow::JobBinding). Kept there: nothing opens.
  if (!context_.setOpenJob(OpenJob{job, nome, db::boxText(job::valueOf(stored->Scala)),
                                       job::valueOf(stored->Scala)}))
    return;

  StructureView& centro = context_.structureView();
  centro.setFloors(floors);
  centro.setScaleText(QString::fromStdString(context_.openJob()->scaleText));
  centro.subScala();
  centro.scegliRigaPiano(0);
  centro.selectView(0);
  const std::optional<std::int64_t> selected = centro.pianoSelezionato();
  centro.setCaption(QStringLiteral("CANTIERE: ") + context_.nomeCantiereAperto().toUpper() +
                    QStringLiteral("            PIANO: ") + (selected ? QString::number(*selected) : QString()));
  // Also when it was shown already, behind the job list.
  centro.showInFront();
}

void GestCantiere::fineSessione() {
  if (context_.dialogs().askYesNo(QStringLiteral("Volete uscire ? "))) context_.quit();
}

void GestCantiere::registraDriverStampa() {
  ui::BusyCursor busy;
  avviaRegistrazioneControllo(context_);
}

std::vector<bool> GestCantiere::avviaRegistrazioneControllo(AppContext& context) {
  const QString tool = QString::fromStdString((context.programFolder() / "regocx32.exe").string());
  std::vector<bool> avviati;
  for (const char* controllo : {"c:/windows/system/vsview6.ocx", "c:/windows/system32/vsview6.ocx"}) {
    avviati.push_back(context.avvioProgramma().avvia(tool, {QString::fromLatin1(controllo)}));
  }
  return avviati;
}

void GestCantiere::showInFront() {
  ui::showInFront(*this);
}

void GestCantiere::showNewJob(std::int64_t id) {
  archive_.adopt(id);
  showInFront();
}

// ---- events ----

void GestCantiere::closeEvent(QCloseEvent* event) {
  if (context_.dialogs().askYesNo(QStringLiteral("Volete uscire ? ")) && context_.quit()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool GestCantiere::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      if (auto hint = hints_.constFind(watched); hint != hints_.constEnd()) ssPanel1_->setText(*hint);
      break;
    case QEvent::MouseMove:
      if (watched == background_) ssPanel1_->clear();
      break;
    case QEvent::KeyPress:
      // Enter in the grid opens the job, also while a name is being typed
      // (the cell editor leaves the key to the grid).
      if (watched == dbGrid1_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          apriCantiere();
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace application
