#include "app/frames/frmTelaio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <cmath>
#include <cstdio>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/editors/frmTrave.h"
#include "app/frames/AvanzamentoFinestra.h"
#include "app/frames/ElevazioneTelaio.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/NumerazioneTelaio.h"

namespace frames {

namespace {

// Fields of Telaio shown by DBGrid1.
constexpr int kNumTelaio = 2;
constexpr int kTipo = 3;
constexpr int kDirezione = 4;
constexpr int kNumCampate = 5;

// Columns of Grid(1).
enum Colonna { kPiano, kTrave, kCarico, kIdTrave, kPosX, kPosY, kIndice, kBarx1, kBary1, kBarx2, kBary2, kColonne };

constexpr double kProporzione = 2.55;    // width to height of Picture1's drawing
constexpr int kAltezzaEtichetta = 9;      // pixels, the beam labels and the load picture
constexpr int kLatoMano = 16;             // pixels, the pointing-hand marker
constexpr int kLineaCarico = 100;         // overlay line ids of the load picture, from here
constexpr int kFrecceCarico = 6;
constexpr double kBaseScheletro = 1;     // m, the skeleton's foot line (the feet at 100 cm)
constexpr double kRaggioNodo = 0.6;      // m, the node circles
const QColor kGiallo(255, 255, 192);

// A number as a single-precision value shows itself: at most 7 significant
// digits, decimal comma ("2,5", "3", "1,234568E+07").
QString testoSingolo(double v) {
  const float f = static_cast<float>(v);
  if (f == 0) return QStringLiteral("0");
  char testo[32];
  std::snprintf(testo, sizeof testo, "%.7G", double(f));
  return QString::fromLatin1(testo).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString testo(const db::Value& v) { return QString::fromStdString(db::boxText(v)); }
QString testo(double x) { return testo(db::Value(x)); }

// The load of a grid cell, read as every typed number is (an empty cell is 0).
db::Result<db::Value> caricoDellaCella(const QString& text) {
  return job::readTyped("Trave", "CaricoVert", text.toStdString());
}

}  // namespace

// DBGrid1's cells: a typed Tipo or Dir is stored trimmed and upper-cased when
// it is "R", or "X" / "Y"; anything else is refused with the field's message.
// A frame number, typed or reached by a new direction, that another frame of
// the list has in that direction is refused naming the frame: the engine input
// holds one frame of each number and direction.
class frmTelaio::GrigliaTelai : public ui::RecordSetModel {
 public:
  GrigliaTelai(ui::Bindings& bindings, ui::Dialogs& dialogs)
      : RecordSetModel(bindings), bindings_(bindings), dialogs_(dialogs) {}

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return RecordSetModel::setData(index, value, role);
    if (index.column() == kNumTelaio) {
      const std::optional<std::int64_t> numero = db::parseWhole(value.toString().toStdString());
      if (numero && numeroUsato(index.row(), *numero, direzioneAt(index.row()))) return false;
      return RecordSetModel::setData(index, value, role);
    }
    if (index.column() != kTipo && index.column() != kDirezione) return RecordSetModel::setData(index, value, role);
    const std::string v = maiuscoloRifilato(value.toString().toStdString());
    const bool tipo = index.column() == kTipo;
    if (tipo ? v != "R" : (v != "X" && v != "Y")) {
      ui::reportStatus(dialogs_, db::Status::refused(tipo ? "Tipo" : "Direzione", "not a frame's kind or direction"),
                       tipo ? QStringLiteral("Tipo") : QStringLiteral("Dir"));
      return false;
    }
    if (!tipo) {
      const std::optional<std::int64_t> numero = numeroAt(index.row());
      if (numero && numeroUsato(index.row(), *numero, v)) return false;
    }
    return RecordSetModel::setData(index, QString::fromStdString(v), role);
  }

 private:
  db::RecordSet& records() const { return bindings_.records(); }
  // A row's values as the list shows them, an edit not yet stored included.
  std::string direzioneAt(int row) const { return maiuscoloRifilato(records().textAt(row, kDirezione)); }
  std::optional<std::int64_t> numeroAt(int row) const { return db::parseWhole(records().textAt(row, kNumTelaio)); }

  // Another row of the list holds frame `numero` in `direzione`: told, naming the frame.
  bool numeroUsato(int row, std::int64_t numero, const std::string& direzione) const {
    for (int r = 0; r < records().rowCount(); ++r) {
      if (r == row || direzioneAt(r) != direzione || numeroAt(r) != numero) continue;
      dialogs_.info(QString::fromStdString("Il " + nomeTelaio(numero, direzione)) +
                        QStringLiteral(" esiste già: ogni telaio ha un numero diverso da quelli della sua "
                                       "direzione. Dato non salvato."),
                    QStringLiteral("Gestione telai"), ui::Icon::Warning);
      return true;
    }
    return false;
  }

  ui::Bindings& bindings_;
  ui::Dialogs& dialogs_;
};

frmTelaio::frmTelaio(context::AppContext& context)
    : context_(context),
      cursoreTelai_(context.database(), job::rowsOfJob("Telaio", context.openJobId())),
      bindings_(cursoreTelai_, context.dialogs()),
      griglia_(std::make_unique<GrigliaTelai>(bindings_, context.dialogs())) {
  setWindowTitle(QStringLiteral("Gestione telai"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  buildControls(central);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<frmTelaio>(); });
  resize(728, 195);
}

frmTelaio::~frmTelaio() = default;

void frmTelaio::buildControls(QWidget* central) {
  auto* frame1 = new QGroupBox(central);
  frame1->setGeometry(4, 0, 196, 170);
  dbGrid1_ = new QTableView(frame1);
  dbGrid1_->setObjectName(QStringLiteral("DBGrid1"));
  dbGrid1_->setGeometry(6, 10, 184, 154);
  dbGrid1_->verticalHeader()->setDefaultSectionSize(18);
  dbGrid1_->verticalHeader()->setFixedWidth(14);
  griglia_->attach(dbGrid1_);
  connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) selezionaTelaio();
          });

  auto* frame2 = new QGroupBox(QStringLiteral("Carico Verticale Trave"), central);
  frame2->setGeometry(206, 0, 146, 146);
  grid1_ = new ui::FlexGrid(frame2);
  grid1_->setObjectName(QStringLiteral("Grid(1)"));
  grid1_->setGeometry(6, 18, 134, 122);
  grid1_->setCols(kColonne);
  editor1_ = new ui::EditorCellaGriglia(*grid1_, QStringLiteral("Text(1)"), ui::EditorCellaGriglia::Keys::Navigation);
  editor1_->setControllo([this](int r, int c, const QString& text) -> std::optional<QString> {
    if (c != kCarico) return text;
    return caricoAccettato(r, text);
  });
  connect(editor1_, &ui::EditorCellaGriglia::textChanged, this, [this] { ssCommand1_->show(); });
  connect(grid1_, &ui::FlexGrid::enterCell, this, [this] { mostraCaricoTrave(); });
  connect(grid1_, &ui::FlexGrid::clicked, this, [this] { evidenziaTraveInPianta(); });

  ssCommand1_ = context::controls::pictureButton(central, "SSCommand1", QStyle::SP_DialogSaveButton, 5325, 1755,
                                                 435, 435);
  ssCommand1_->setToolTip(QStringLiteral("Salva i carichi delle travi"));
  ssCommand1_->hide();
  connect(ssCommand1_, &QPushButton::clicked, this, [this] { salvaCarichiTravi(); });

  // The workbench's fill commands: hidden, run by nothing visible.
  ssCommand2_ = context::controls::button(central, "SSCommand2", QStringLiteral("Diagrammi"), 5325, 2250, 1000, 375);
  ssCommand2_->hide();
  connect(ssCommand2_, &QPushButton::clicked, this, [this] { preparaNodiDiagramma(); });
  command6_ = context::controls::button(central, "Command6", QStringLiteral("Command6 (Continua Diagrammi)"), 5325,
                                        2700, 1000, 375);
  command6_->hide();
  connect(command6_, &QPushButton::clicked, this, [this] { preparaAsteDiagramma(); });

  check1_ = new QCheckBox(QStringLiteral("Carichi Verticali"), central);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setGeometry(210, 148, 140, 20);
  connect(check1_, &QCheckBox::clicked, this, [this] { disegnaTelaioElevazione(); });

  picture1_ = new ui::DrawingSurface(central);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setAspect(kProporzione);
  picture1_->setGeometry(396, 4, 328, 166);
  connect(picture1_, &ui::DrawingSurface::drawingMoved, this,
          [this](Qt::MouseButtons, QPointF world) { mostraCoordinate(world); });
  connect(picture1_, &ui::DrawingSurface::labelPressed, this, [this](int set, int index, Qt::MouseButton, QPointF) {
    if (set == kEtichetteTravi) selezionaTraveDaEtichetta(index);
  });
}

void frmTelaio::load() { move(33, 56); }

void frmTelaio::commitPending() { commitTyped(); }

void frmTelaio::commitTyped() {
  context::controls::commitOpenCellEditor(dbGrid1_);
  bindings_.commitPending();
}

void frmTelaio::unloading() {
  if (context_.structureViewLoaded()) context_.structureView().setLoadMarkerVisible(false);
}

void frmTelaio::openJobChanged() {
  // The open job deleted: no job's frames to show.
  if (job() == 0) {
    context_.windows().unload<frmTelaio>();
    return;
  }
  commitPending();
  ssCommand1_->hide();
  cursoreTelai_.setRecordSource(job::framesOf(job()));
  ui::refresh(context_.dialogs(), {&cursoreTelai_});
  repos();
  disegnaTelaioElevazione();
}

std::int64_t frmTelaio::job() const { return context_.openJobId(); }

TelaioCorrente frmTelaio::telaioCorrente() const {
  if (!cursoreTelai_.hasCurrent()) return {};
  const db::Value direzione = cursoreTelai_.value("Direzione");
  const auto* d = std::get_if<std::string>(&direzione);
  return {job::wholeOf(cursoreTelai_.value("NumTelaio")), d != nullptr ? *d : std::string()};
}

// ---- public operations ----

void frmTelaio::repos() {
  griglia_->setColumnHidden(0, true);
  griglia_->setColumnHidden(1, true);
  const struct {
    int colonna;
    int larghezza;
    const char* titolo;
  } colonne[] = {{kNumTelaio, 35, "NTel"}, {kTipo, 35, "Tipo"}, {kDirezione, 35, "Dir"}, {kNumCampate, 40, "NCamp"}};
  for (const auto& c : colonne) {
    griglia_->setColumnHidden(c.colonna, false);
    griglia_->setColumnWidth(c.colonna, c.larghezza);
    griglia_->setColumnCaption(c.colonna, QString::fromLatin1(c.titolo));
  }
}

bool frmTelaio::maxRisTelaio() {
  const TelaioCorrente t = telaioCorrente();
  std::optional<double> S;
  try {
    S = sommitaElevazione(context_.database(), job(), t.numTelaio, t.direzione);
  } catch (const db::Error& e) {
    ui::reportStatus(context_.dialogs(), e.status(), {});
  }
  if (!S) return false;
  ui::Drawing& drawing = picture1_->drawing();
  drawing.empty();
  drawing.setWorld(0, *S, kProporzione * *S, -*S);
  return true;
}

void frmTelaio::disegnaTelaio() { disegnaTelaioElevazione(); }

EsitoScrittura frmTelaio::calcolaFinale(const job::Snapshot& dati) {
  struct Occupato {
    bool& flag;
    explicit Occupato(bool& f) : flag(f) { flag = true; }
    ~Occupato() { flag = false; }
  } occupato(scritturaInCorso_);
  AvanzamentoFinestra avanzamento(context_);
  return scriviInputTelai(context_, dati, avanzamento);
}

std::optional<context::EngineInputFiles> frmTelaio::writeEngineInput(const job::Snapshot& dati) {
  const EsitoScrittura esito = calcolaFinale(dati);
  if (!esito.ok) return std::nullopt;
  return context::EngineInputFiles{esito.fileInput, esito.fileOutput};
}

// ---- the frames list ----

void frmTelaio::selezionaTelaio() {
  if (scritturaInCorso_) return;
  const ui::BusyCursor busy;
  repos();
  disegnaTelaioElevazione();
}

void frmTelaio::mostraCoordinate(QPointF world) {
  setWindowTitle(testoSingolo(world.x()) + QStringLiteral("   ") + testoSingolo(world.y()));
}

// ---- the elevation ----

double frmTelaio::altezzaPixel(int pixels) const {
  const ui::Overlay& overlay = picture1_->overlay();
  return pixels * std::abs(double(picture1_->drawing().world().height)) / overlay.target().height();
}

void frmTelaio::disegnaTelaioElevazione() {
  editor1_->annullaEdit();
  ui::Overlay& overlay = picture1_->overlay();
  overlay.clear(kEtichetteTravi);
  immagineCarico(0, 0, 0, false);
  ui::Drawing& drawing = picture1_->drawing();
  drawing.empty();
  grid1_->setRows(1);
  grid1_->setCols(kColonne);
  const char* titoli[kColonne] = {"Piano", "Trave", "Carico Vert.", "ID_TRAVE", "pos X", "pos y",
                                  "Index", "Barx1", "Bary1",        "Barx2",    "Bary2"};
  const int larghezze[kColonne] = {500, 600, 800, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int c = 0; c < kColonne; ++c) {
    grid1_->setText(0, c, QString::fromLatin1(titoli[c]));
    grid1_->setColWidthTwips(c, larghezze[c]);
  }
  grid1_->setRowHeight(0, ui::twipsToPx(600));
  carichiLetti_.assign(1, QString());

  const TelaioCorrente t = telaioCorrente();
  ElevazioneTelaio e;
  try {
    AvanzamentoFinestra avanzamento(context_);
    e = leggiElevazione(context_.database(), job(), t.numTelaio, t.direzione, avanzamento);
  } catch (const db::Error& errore) {
    ui::reportStatus(context_.dialogs(), errore.status(), {});
  }
  drawing.setWorld(0, e.sommita, kProporzione * e.sommita, -e.sommita);
  repos();
  const ui::Pen penna;  // WindowText, solid
  for (const auto& p : e.pilastri) drawing.line({p.x1, p.y1}, {p.x2, p.y2}, penna);
  int k = 1;
  for (const auto& b : e.travi) {
    drawing.line({b.x1, b.y}, {b.x2, b.y}, penna);
    const QStringList celle = {QString::number(b.piano),
                               QString::number(b.pil1) + QLatin1Char('-') + QString::number(b.pil2),
                               testo(job::valueOf(b.carico)),
                               QString::number(b.id),
                               QString(),
                               QString(),
                               QString::number(k++),
                               testo(b.x1),
                               testo(b.y),
                               testo(b.x2),
                               testo(b.y)};
    grid1_->addItem(celle.join(QLatin1Char('\t')));
    carichiLetti_.push_back(celle[kCarico]);
  }

  // A label over each beam row, just above its beam line.
  for (int r = 1; r < grid1_->rows(); ++r) {
    grid1_->setCurrentCell(r, grid1_->col());
    ui::Overlay::Label etichetta;
    etichetta.rect = sopraTrave(r);
    etichetta.tag = r;
    etichetta.fill = kGiallo;
    etichetta.visible = check1_->isChecked();
    overlay.add(kEtichetteTravi, r, etichetta);
  }
}

// The load picture Image7: a strip of downward arrows, stretched to `width`.
void frmTelaio::immagineCarico(double left, double top, double width, bool visible) {
  ui::Overlay& overlay = picture1_->overlay();
  const double h = visible ? altezzaPixel(kAltezzaEtichetta) : 0;
  const double bottom = top - h;
  const ui::Pen blu{ui::Colour(Qt::blue)};
  int id = kLineaCarico;
  overlay.setLine(id++, {{left, top}, {left + width, top}, blu, visible});
  for (int i = 0; i <= kFrecceCarico; ++i) {
    const double x = left + width * i / kFrecceCarico;
    overlay.setLine(id++, {{x, top}, {x, bottom}, blu, visible});
    overlay.setLine(id++, {{x, bottom}, {x - width / (4 * kFrecceCarico), bottom + h / 3}, blu, visible});
    overlay.setLine(id++, {{x, bottom}, {x + width / (4 * kFrecceCarico), bottom + h / 3}, blu, visible});
  }
}

QRectF frmTelaio::sopraTrave(int r) const {
  auto numero = [&](int c) { return db::parseLocale(grid1_->text(r, c).toStdString()).value_or(0); };
  const double x1 = numero(kBarx1), y1 = numero(kBary1), x2 = numero(kBarx2), y2 = numero(kBary2);
  const double h = altezzaPixel(kAltezzaEtichetta);
  return QRectF(x1, y1 + h + 0.05, std::hypot(x2 - x1, y2 - y1), h);
}

void frmTelaio::mostraCaricoTrave() {
  const QRectF striscia = sopraTrave(grid1_->row());
  immagineCarico(striscia.left(), striscia.top(), striscia.width(), check1_->isChecked());
  ui::Overlay& overlay = picture1_->overlay();
  overlay.setMarker({0, 0}, altezzaPixel(kLatoMano));
  overlay.setMarkerVisible(true);
}

// ---- picking a beam ----

void frmTelaio::evidenziaTraveInPianta() {
  const int r = grid1_->row();
  if (r < 1) return;
  const auto id = std::int64_t(db::valPointOnly(grid1_->text(r, kIdTrave).toStdString()));
  const int piano = int(db::valPointOnly(grid1_->text(r, kPiano).toStdString()));
  context::StructureView& centro = context_.structureView();
  if (centro.selectedFloor() != piano) centro.selectFloor(piano - 1);
  editors::frmTrave& travi = context_.windows().get<editors::frmTrave>();
  if (!travi.cursoreTravi().findFirst("ID", id)) {
    if (!travi.bindStorey(job(), piano) || !travi.cursoreTravi().findFirst("ID", id)) {
      centro.setMarkerVisible(false);
      centro.setLoadMarkerVisible(false);
      return;
    }
  }
  travi.posLabel();
  centro.setMarkerVisible(true);
  const QRectF marca = centro.markerRect();
  centro.placeLoadMarker(marca.left() + marca.width(), marca.top() - marca.width());
  centro.setLoadMarkerVisible(true);
}

void frmTelaio::selezionaTraveDaEtichetta(int k) {
  const ui::Overlay::Label* etichetta = picture1_->overlay().label(kEtichetteTravi, k);
  if (etichetta == nullptr) return;
  const int r = int(etichetta->tag);
  grid1_->setCurrentCell(r, kCarico);
  grid1_->scrollTo(grid1_->model()->index(r, kCarico), QAbstractItemView::PositionAtTop);
  editor1_->apriEditGriglia(0);
  evidenziaTraveInPianta();
}

// ---- saving the loads ----

std::optional<QString> frmTelaio::caricoAccettato(int r, const QString& text) {
  const db::Result<db::Value> carico = caricoDellaCella(text);
  if (carico.isOk()) return testo(carico.value);
  context_.dialogs().info(QStringLiteral("Carico non valido per la trave ") + grid1_->text(r, kTrave) +
                              QStringLiteral(" del piano ") + grid1_->text(r, kPiano) + QStringLiteral(": ") +
                              QString::fromStdString(carico.status.why) + QStringLiteral(". Dato non salvato."),
                          QStringLiteral("Gestione telai"), ui::Icon::Warning);
  return std::nullopt;
}

void frmTelaio::salvaCarichiTravi() {
  if (!editor1_->confermaEditCella()) return;
  int scartate = 0;
  {
    std::vector<job::BeamLoad> carichi;
    std::vector<int> righe;
    for (int r = 1; r < grid1_->rows(); ++r) {
      const QString testoCarico = grid1_->text(r, kCarico);
      if (r < int(carichiLetti_.size()) && testoCarico == carichiLetti_[std::size_t(r)]) continue;
      const auto id = db::parseWhole(grid1_->text(r, kIdTrave).toStdString());
      const std::optional<double> carico = db::asDouble(caricoDellaCella(testoCarico).value);
      if (!carico) {
        // Not typed here (the box refuses it): the cell opened for it to be put right.
        caricoAccettato(r, testoCarico);
        grid1_->setCurrentCell(r, kCarico);
        editor1_->apriEditGriglia(0);
        return;
      }
      if (id) {
        carichi.push_back({*id, *carico});
        righe.push_back(r);
      } else {
        ++scartate;
      }
    }
    const ui::BusyCursor busy;
    try {
      scartate += job::setBeamLoads(context_.database(), job(), carichi);
    } catch (const db::Error& e) {
      ui::reportFailure(context_.dialogs(), e);
      return;
    }
    // What is stored now is what a later save compares with.
    carichiLetti_.resize(std::size_t(grid1_->rows()));
    for (int r : righe) carichiLetti_[std::size_t(r)] = grid1_->text(r, kCarico);
  }
  if (scartate > 0) {
    context_.dialogs().info(QStringLiteral("Attenzione: ") + QString::number(scartate) +
                                QStringLiteral(" righe della griglia non corrispondono a travi dell'archivio: i loro "
                                               "carichi non sono stati salvati."),
                            QStringLiteral("Gestione telai"), ui::Icon::Warning);
  }
  ssCommand1_->hide();
}

}  // namespace frames

namespace frames {

// ---- the workbench's fill ----

namespace {

void riempiGriglia(ui::FlexGrid& griglia, const QStringList& titoli, const Righe& righe) {
  griglia.setRows(1);
  griglia.setCols(int(titoli.size()));
  for (int c = 0; c < int(titoli.size()); ++c) griglia.setText(0, c, titoli[c]);
  for (const auto& riga : righe) {
    QStringList celle;
    for (const std::string& cella : riga) celle << QString::fromStdString(cella);
    griglia.addItem(celle.join(QLatin1Char('\t')));
  }
}

}  // namespace

std::optional<TelaioBanco> frmTelaio::telaioPerBanco() {
  const TelaioCorrente t = telaioCorrente();
  try {
    return leggiTelaioBanco(context_.database(), job(), t.numTelaio, t.direzione);
  } catch (const TelaioNonValido& e) {
    context_.dialogs().info(QStringLiteral("Impossibile preparare il diagramma: ") + QString::fromStdString(e.what()),
                            QStringLiteral("Gestione telai"), ui::Icon::Warning);
  } catch (const db::Error& e) {
    ui::reportStatus(context_.dialogs(), e.status(), {});
  }
  return std::nullopt;
}

bool frmTelaio::preparaNodiDiagramma() {
  const std::optional<TelaioBanco> telaio = telaioPerBanco();
  if (!telaio) return false;
  picture1_->overlay().clear(kEtichetteTravi);
  maxRisTelaio();
  repos();

  // The skeleton: each column line from the foot line to the storey's top, a circle at every node.
  ui::Drawing& drawing = picture1_->drawing();
  const ui::Pen penna;
  double z = kBaseScheletro;
  for (std::size_t k = 0; k < telaio->piani.size(); ++k) {
    z += telaio->piani[k].alt;
    for (const TelaioBanco::Pilastro& c : telaio->piani[k].pilastri) {
      drawing.line({c.ascissa, kBaseScheletro}, {c.ascissa, z}, penna);
      if (k == 0) drawing.circle({c.ascissa, kBaseScheletro}, kRaggioNodo, penna);
      drawing.circle({c.ascissa, z}, kRaggioNodo, penna);
    }
  }

  context::DiagramView& banco = context_.view<context::DiagramView>();
  riempiGriglia(banco.grigliaNodi(), {"Npiano", "Nodo", "Xnodo", "Ynodo", "F.Orizz", "F.Vert", "Momento"},
                righeNodi(*telaio));
  riempiGriglia(banco.grigliaVincoli(), {"", "", "", ""}, righeVincoli(*telaio));
  riempiAste(*telaio);
  return true;
}

bool frmTelaio::preparaAsteDiagramma() {
  const std::optional<TelaioBanco> telaio = telaioPerBanco();
  if (!telaio) return false;
  riempiAste(*telaio);
  return true;
}

void frmTelaio::riempiAste(const TelaioBanco& telaio) {
  // The end nodes of member m from the numbering of a regular frame of these counts;
  // the numbering window shows it.
  const workbench::NumerazioneTelaio num =
      workbench::numeraNodiAste(double(telaio.numPiani()), double(telaio.numLinee()));
  context_.view<context::NumberingView>().mostraNumerazione(telaio.numPiani(), telaio.numLinee());
  auto nodo = [](const std::vector<std::string>& nodi, std::size_t i) { return i < nodi.size() ? nodi[i] : std::string(); };

  Righe aste = righeAste(telaio);
  for (std::size_t i = 0; i < aste.size(); ++i) {
    aste[i].push_back(nodo(num.inizio, i));
    aste[i].push_back(nodo(num.fine, i));
  }
  context::DiagramView& diagramma = context_.view<context::DiagramView>();
  riempiGriglia(diagramma.grigliaAste(),
                {"Asta N°", "Base", "Alt", "Carico Vert", "Estremo sx", "Estremo dx", "CoordEstSxX", "CoordEstSxY",
                 "CoordEstDxX", "CoordEstDxY"},
                aste);
  diagramma.copiaCoordinateEstremi();
  diagramma.mostra();
}

}  // namespace frames
