#include "app/frames/frmTelaio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/db/RowUpdate.h"
#include "app/editors/frmTrave.h"
#include "app/frames/AvanzamentoFinestra.h"
#include "app/frames/ElevazioneTelaio.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Ranges.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/NumerazioneTelaio.h"
#include "base/TestoMostrabile.h"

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
constexpr double kQuotaMargine = 0.03;   // the least margin round the elevation, a share of its height
constexpr QSize kDimensioniProgetto(728, 195);  // pixels, the window as designed: its least size
constexpr QSize kDimensioniIniziali(860, 360);  // pixels, room for a dozen beam rows
constexpr int kLarghezzaSelettori = 14;         // pixels, the record selectors of the frames list as designed
constexpr int kLarghezzaCarichi = 134;          // pixels, the load grid as designed
constexpr int kAltezzaEtichetta = 9;      // pixels, the beam labels and the load picture
const QString kTitolo = QStringLiteral("Gestione telai");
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

// A read made for a notice shows no progress.
class SenzaAvanzamento : public Avanzamento {
 public:
  void inizia(int) override {}
  void passo() override {}
  void chiudi() override {}
};

// Why a typed frame number is refused, in the user's words.
std::string motivoNumeroRifiutato(const std::string& typed) {
  const std::string numeri =
      "i telai sono numerati con i numeri interi da 1 a " + std::to_string(std::int64_t(job::kMemberNumber.most));
  if (typed.empty()) return "il numero del telaio non può restare vuoto: lega al telaio le sue campate; " + numeri;
  return "\"" + base::testoCitato(typed) + "\" non è un numero di telaio: " + numeri;
}

// The same frame drawn: its top, its columns and its beams, loads aside.
bool stessaGeometria(const ElevazioneTelaio& a, const ElevazioneTelaio& b) {
  auto stessaTrave = [](const ElevazioneTelaio::Trave& x, const ElevazioneTelaio::Trave& y) {
    return x.id == y.id && x.piano == y.piano && x.pil1 == y.pil1 && x.pil2 == y.pil2 && x.x1 == y.x1 &&
           x.x2 == y.x2 && x.y == y.y;
  };
  return a.sommita == b.sommita && a.pilastri == b.pilastri &&
         std::equal(a.travi.begin(), a.travi.end(), b.travi.begin(), b.travi.end(), stessaTrave);
}

}  // namespace

// DBGrid1's cells: a typed Tipo or Dir is stored trimmed and upper-cased when
// it is "R", or "X" / "Y"; anything else is refused with the field's message.
// A frame number, typed or reached by a new direction, that another frame of
// the list has in that direction is refused naming the frame: the engine input
// holds one frame of each number and direction. A new number or direction is
// stored at once with the frame's spans, so that the frame keeps its beams and
// loads; a frame number is a whole number from 1, and an emptied one is
// refused: a frame without its number would leave its spans to none. A new
// number or direction whose write fails for no fault of its own (another
// program's lock, a full disk, the folder moved) stays typed in its cell,
// said so, and is written by the next save: the row left, or the window's.
class frmTelaio::GrigliaTelai : public ui::RecordSetModel {
 public:
  GrigliaTelai(ui::Bindings& bindings, ui::Dialogs& dialogs, db::Database& database)
      : RecordSetModel(bindings), bindings_(bindings), dialogs_(dialogs), database_(database) {}

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return RecordSetModel::setData(index, value, role);
    const int row = index.row();
    if (index.column() == kNumTelaio) {
      const std::string typed = value.toString().toStdString();
      if (typed == records().textAt(row, kNumTelaio)) return true;  // left unchanged
      const std::optional<std::int64_t> numero = db::parseWhole(typed);
      if (!numero || !job::kMemberNumber.holds(double(*numero))) {
        ui::reportStatus(dialogs_, db::Status::refusedBecause("NumTelaio", motivoNumeroRifiutato(typed)),
                         QStringLiteral("NTel"));
        return false;
      }
      if (numero == numeroAt(row)) return true;
      return !numeroUsato(row, *numero, direzioneAt(row)) &&
             (rinumera(row, *numero, records().valueAt(row, kDirezione), {index.column(), value.toString()}) ||
              sospesa_);
    }
    if (index.column() != kTipo && index.column() != kDirezione) return RecordSetModel::setData(index, value, role);
    const std::string v = maiuscoloRifilato(value.toString().toStdString());
    const bool tipo = index.column() == kTipo;
    if (tipo ? v != "R" : (v != "X" && v != "Y")) {
      ui::reportStatus(dialogs_, db::Status::refused(tipo ? "Tipo" : "Direzione", "not a frame's kind or direction"),
                       tipo ? QStringLiteral("Tipo") : QStringLiteral("Dir"));
      return false;
    }
    if (tipo) return RecordSetModel::setData(index, QString::fromStdString(v), role);
    if (v == direzioneAt(row)) return true;
    const std::optional<std::int64_t> numero = numeroAt(row);
    return !(numero && numeroUsato(row, *numero, v)) &&
           (rinumera(row, records().valueAt(row, kNumTelaio), v, {index.column(), value.toString()}) || sospesa_);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (sospesa_ && (role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == sospesa_->cella.colonna &&
        index.row() < records().rowCount() && records().keyAt(index.row()) == sospesa_->chiave) {
      return sospesa_->cella.testo;
    }
    return RecordSetModel::data(index, role);
  }

  // The renumbering typed and not written, written now. False, told, when it
  // still is not (or is refused).
  bool scriviSospesa() {
    if (!sospesa_) return true;
    const Sospesa s = *sospesa_;
    int row = 0;
    while (row < records().rowCount() && records().keyAt(row) != s.chiave) ++row;
    if (row == records().rowCount()) {  // the frame is gone
      sospesa_.reset();
      return true;
    }
    const std::optional<std::int64_t> numero = db::parseWhole(db::boxText(s.numero));
    if (numero && numeroUsato(row, *numero, maiuscoloRifilato(db::boxText(s.direzione)))) return false;
    return rinumera(row, s.numero, s.direzione, s.cella);
  }
  // That renumbering dropped: the cell shows the frame as stored.
  void scartaSospesa() {
    if (!std::exchange(sospesa_, std::nullopt)) return;
    emit dataChanged(index(0, kNumTelaio), index(rowCount() - 1, kDirezione));
  }

 protected:
  bool puoLasciareRiga() override { return scriviSospesa() && RecordSetModel::puoLasciareRiga(); }

 private:
  // A cell as typed: its column and its text.
  struct Digitata {
    int colonna;
    QString testo;
  };
  // A renumbering whose write failed: the frame by its key, the number and
  // direction it is to take, the cell typed.
  struct Sospesa {
    std::int64_t chiave;
    db::Value numero, direzione;
    Digitata cella;
  };

  db::RecordSet& records() const { return bindings_.records(); }
  // A row's values as the list shows them, an edit not yet stored included.
  std::string direzioneAt(int row) const { return maiuscoloRifilato(records().textAt(row, kDirezione)); }
  std::optional<std::int64_t> numeroAt(int row) const { return db::parseWhole(records().textAt(row, kNumTelaio)); }

  void esisteGia(const job::Whole& numero, const std::string& direzione) const {
    dialogs_.info(QString::fromStdString("Il " + nomeTelaio(numero, direzione)) +
                      QStringLiteral(" esiste già: ogni telaio ha un numero diverso da quelli della sua "
                                     "direzione. Dato non salvato."),
                  kTitolo, ui::Icon::Warning);
  }

  // Another row of the list holds frame `numero` in `direzione`: told, naming the frame.
  bool numeroUsato(int row, std::int64_t numero, const std::string& direzione) const {
    for (int r = 0; r < records().rowCount(); ++r) {
      if (r == row || direzioneAt(r) != direzione || numeroAt(r) != numero) continue;
      esisteGia(numero, direzione);
      return true;
    }
    return false;
  }

  // The frame of the row given `numero` in `direzione`, its spans with it, in
  // one write over the row as the list read it; the row then shows what is
  // stored, whatever else typed in it still pending. True when written; a
  // write that failed keeps `cella` as typed (sospesa_).
  bool rinumera(int row, const db::Value& numero, const db::Value& direzione, const Digitata& cella) {
    db::RecordSet& telai = records();
    if (telai.absolutePosition() != row && !telai.setAbsolutePosition(row)) return false;
    const job::FrameKey letto{telai.value("NumTelaio"), telai.value("Direzione")};
    std::optional<job::FrameRenumbering> esito;
    try {
      const std::int64_t cantiere = job::wholeOf(telai.value("NumCantiere")).value_or(0);
      esito = job::renumberFrame(database_, cantiere, telai.key(), letto, {numero, direzione});
    } catch (const db::Error& e) {
      // Not written: kept as typed, for the next save.
      ui::reportStatus(dialogs_, e.status().asFailure(), {}, ui::ValoriDigitati::Conservati);
      sospesa_ = Sospesa{telai.key(), numero, direzione, cella};
      emit dataChanged(index(row, cella.colonna), index(row, cella.colonna));
      return false;
    }
    sospesa_.reset();
    if (esito == job::FrameRenumbering::ChangedElsewhere) {
      std::vector<db::Value> letta;
      for (int f = 0; f < int(telai.tableDef().fields.size()); ++f) letta.push_back(telai.valueAt(row, f));
      ui::reportStatus(dialogs_, db::changedElsewhere(database_, telai.tableDef(), letta), {});
    }
    if (esito == job::FrameRenumbering::SpansTaken) {
      esisteGia(job::wholeOf(numero), maiuscoloRifilato(db::boxText(direzione)));
    }
    telai.restorePending(telai.pending());
    return esito == job::FrameRenumbering::Done;
  }

  ui::Bindings& bindings_;
  ui::Dialogs& dialogs_;
  db::Database& database_;
  std::optional<Sospesa> sospesa_;
};

frmTelaio::frmTelaio(context::AppContext& context)
    : context_(context),
      cursoreTelai_(context.database(), job::rowsOfJob("Telaio", context.openJobId())),
      bindings_(cursoreTelai_, context.dialogs()),
      griglia_(std::make_unique<GrigliaTelai>(bindings_, context.dialogs(), context.database())) {
  setWindowTitle(kTitolo);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  costruisciControlli(central);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<frmTelaio>(); });
  setMinimumSize(kDimensioniProgetto);
  resize(kDimensioniIniziali);
  // Placed now, not first at the showing: the elevation may be drawn before it.
  layout()->activate();
  ui::followResize(*central, [this](QSize area) { dispostiControlli(area); });
}

frmTelaio::~frmTelaio() = default;

void frmTelaio::costruisciControlli(QWidget* central) {
  riquadroTelai_ = new QGroupBox(central);
  riquadroTelai_->setObjectName(QStringLiteral("Frame1"));
  listaTelai_ = new QTableView(riquadroTelai_);
  listaTelai_->setObjectName(QStringLiteral("DBGrid1"));
  listaTelai_->verticalHeader()->setDefaultSectionSize(18);
  listaTelai_->verticalHeader()->setFixedWidth(kLarghezzaSelettori);
  griglia_->attach(listaTelai_);
  // A job of ten frames or more numbers its rows with more digits: the record
  // selectors widen to show them whole and the controls beside move with them.
  QAbstractItemModel* righe = listaTelai_->model();
  // The controls' own area: a window shrunk among others scrolls it, at its size (ui::collocaTraLeAltre).
  const auto ridisponi = [this, central] { dispostiControlli(central->size()); };
  connect(righe, &QAbstractItemModel::modelReset, this, ridisponi);
  connect(righe, &QAbstractItemModel::rowsInserted, this, ridisponi);
  connect(righe, &QAbstractItemModel::rowsRemoved, this, ridisponi);
  connect(listaTelai_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) selezionaTelaio();
          });

  riquadroCarichi_ = new QGroupBox(QStringLiteral("Carico Verticale Trave"), central);
  riquadroCarichi_->setObjectName(QStringLiteral("Frame2"));
  grigliaCarichi_ = new ui::FlexGrid(riquadroCarichi_);
  grigliaCarichi_->setObjectName(QStringLiteral("Grid(1)"));
  grigliaCarichi_->setCols(kColonne);
  editorCarichi_ = new ui::EditorCellaGriglia(*grigliaCarichi_, QStringLiteral("Text(1)"));
  editorCarichi_->setControllo([this](int r, int c, const QString& text) -> std::optional<QString> {
    if (c != kCarico) return text;
    return caricoAccettato(r, text);
  });
  editorCarichi_->setRifiutiNellaCella(true);  // the save checks every cell again
  connect(editorCarichi_, &ui::EditorCellaGriglia::textChanged, this, [this] { salvaCarichi_->show(); });
  // Loads another window saved while a box was open: the rows not typed show them now.
  connect(editorCarichi_, &ui::EditorCellaGriglia::editEnded, this, [this] {
    if (std::exchange(rilettaRinviata_, false)) rileggiCarichi(false);
  });
  connect(grigliaCarichi_, &ui::FlexGrid::enterCell, this, [this] { mostraCaricoTrave(); });
  connect(grigliaCarichi_, &ui::FlexGrid::clicked, this, [this] { evidenziaTraveInPianta(); });

  salvaCarichi_ =
      context::controls::pictureButton(central, "SSCommand1", QStyle::SP_DialogSaveButton, 5325, 1755, 435, 435);
  salvaCarichi_->setToolTip(QStringLiteral("Salva i carichi delle travi"));
  salvaCarichi_->hide();
  connect(salvaCarichi_, &QPushButton::clicked, this, [this] { salvaCarichiTravi(); });

  // The workbench's fill commands: hidden, run by nothing visible.
  diagrammi_ = context::controls::button(central, "SSCommand2", QStringLiteral("Diagrammi"), 5325, 2250, 1000, 375);
  diagrammi_->hide();
  connect(diagrammi_, &QPushButton::clicked, this, [this] { preparaNodiDiagramma(); });
  continuaDiagrammi_ = context::controls::button(central, "Command6", QStringLiteral("Command6 (Continua Diagrammi)"),
                                                 5325, 2700, 1000, 375);
  continuaDiagrammi_->hide();
  connect(continuaDiagrammi_, &QPushButton::clicked, this, [this] { preparaAsteDiagramma(); });

  carichiVerticali_ = new QCheckBox(QStringLiteral("Carichi Verticali"), central);
  carichiVerticali_->setObjectName(QStringLiteral("Check1"));
  connect(carichiVerticali_, &QCheckBox::clicked, this, [this] { disegnaTelaioElevazione(); });

  disegnoTelaio_ = new ui::DrawingSurface(central);
  disegnoTelaio_->setObjectName(QStringLiteral("Picture1"));
  disegnoTelaio_->setAspect(kProporzione);
  connect(disegnoTelaio_, &ui::DrawingSurface::drawingMoved, this,
          [this](Qt::MouseButtons, QPointF world) { mostraCoordinate(world); });
  connect(disegnoTelaio_, &ui::DrawingSurface::labelPressed, this,
          [this](int set, int index, Qt::MouseButton, QPointF) {
            if (set == kEtichetteTravi) selezionaTraveDaEtichetta(index);
          });
}

// At the design size (a central area of 728 x 170) every control stands where it was designed.
// The frames list grows by what its record selectors need beyond their design
// width, the load grid by what its columns and its scroll bar need beyond
// its own: a frame of many rows scrolls down, never sideways off its storeys.
void frmTelaio::dispostiControlli(QSize area) {
  const int h = std::max(area.height(), 170);
  QHeaderView& selettori = *listaTelai_->verticalHeader();
  const int d = std::max(selettori.sizeHint().width(), kLarghezzaSelettori) - kLarghezzaSelettori;
  selettori.setFixedWidth(kLarghezzaSelettori + d);
  int colonne = 2 * grigliaCarichi_->frameWidth() + grigliaCarichi_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grigliaCarichi_->cols(); ++c) {
    if (!grigliaCarichi_->isColumnHidden(c)) colonne += grigliaCarichi_->columnWidth(c);
  }
  const int e = std::max(colonne, kLarghezzaCarichi) - kLarghezzaCarichi;
  riquadroTelai_->setGeometry(4, 0, 196 + d, h);
  listaTelai_->setGeometry(6, 10, 184 + d, h - 16);
  riquadroCarichi_->setGeometry(206 + d, 0, 146 + e, h - 24);
  grigliaCarichi_->setGeometry(6, 18, kLarghezzaCarichi + e, h - 48);
  salvaCarichi_->move(355 + d + e, h - 53);
  carichiVerticali_->setGeometry(210 + d, h - 22, 140, 20);
  disegnoTelaio_->setGeometry(396 + d + e, 4, std::max(area.width(), 728) - 400 - d - e, h - 4);
}

void frmTelaio::load() { move(33, 56); }

bool frmTelaio::confirmLeave() { return lasciaTelaio(); }

bool frmTelaio::haSospesi() const { return carichiDaSalvare(); }

// Its caption shows the pointer's coordinates while it is over the drawing.
QString frmTelaio::nomeFinestra() const { return kTitolo; }

bool frmTelaio::memorizzaSospesi() { return commitTyped(); }

bool frmTelaio::commitTyped() {
  const bool cella = context::controls::memorizzaEditorCella(listaTelai_);
  return griglia_->scriviSospesa() && bindings_.memorizzaSospesi() && cella;
}

void frmTelaio::scartaSospesi() {
  griglia_->scartaSospesa();
  context::controls::scartaDigitatiInGriglia(listaTelai_, cursoreTelai_);
}

void frmTelaio::unloading() {
  if (context_.structureViewLoaded()) context_.structureView().setLoadMarkerVisible(false);
}

void frmTelaio::openJobChanged() {
  salvaCarichi_->hide();
  cursoreTelai_.setRecordSource(job::framesOf(job()));
  ui::refresh(context_.dialogs(), {&cursoreTelai_});
  riposiziona();
  disegnaTelaioElevazione();
}

void frmTelaio::rowsChanged(const db::ChangedTables& tables) {
  // What the list and the elevation show: frames, spans, beams, columns, storey heights.
  const char* const mostrate[] = {"Telaio", "Campata_Telaio", "Trave", "Pilastro", "Piano"};
  if (std::none_of(std::begin(mostrate), std::end(mostrate), [&](const char* t) { return tables.has(t); })) return;
  if (tables.has("Telaio")) {
    // The list read again stands on the same frame: no new frame is drawn by its row change.
    const bool rileggendo = std::exchange(rileggendo_, true);
    bindings_.requery(*this);
    rileggendo_ = rileggendo;
  }
  aggiornaElevazione();
}

void frmTelaio::aggiornaElevazione() {
  const TelaioCorrente t = telaioCorrente();
  ElevazioneTelaio e;
  try {
    SenzaAvanzamento nessuno;
    e = leggiElevazione(context_.database(), job(), t.numTelaio, t.direzione, nessuno);
  } catch (const db::Error&) {
    return;  // not read now: the grid stays as last read, and a save still writes only over it
  }
  if (stessaGeometria(e, elevazione_)) {
    rileggiCarichi(e, false);
    return;
  }
  ridisegnaTenendoDigitati(e);
}

void frmTelaio::ridisegnaTenendoDigitati(const ElevazioneTelaio& e) {
  // Another frame, beams or columns: each load typed and not saved kept on
  // its beam, over the load it was typed over; a load still in its box stays
  // there, on its beam's new row, over the load the cell showed when the box
  // opened (gone with its beam). A refused load stays told: red in its cell,
  // or, in its box, told no more when handed over unchanged.
  struct Digitato {
    QString cella;
    TraveLetta letta;
    std::optional<QString> primaDelRifiuto;  // the cell's text before its refused load
  };
  std::map<std::int64_t, Digitato> digitati;
  const int rigaAperta = editorCarichi_->isOpen() ? editorCarichi_->editRow() : 0;
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    const TraveLetta& letta = righeLette_[std::size_t(r)];
    const QString cella = grigliaCarichi_->text(r, kCarico);
    if (r == rigaAperta || cella != letta.testo) {
      digitati[letta.id] = {cella, letta, editorCarichi_->primaDelRifiuto(r, kCarico)};
    }
  }
  const std::int64_t traveAperta = rigaAperta > 0 && rigaAperta < int(righeLette_.size())
                                       ? righeLette_[std::size_t(rigaAperta)].id
                                       : 0;
  const QString testoAperto = editorCarichi_->box()->text();
  const bool apertoDetto = editorCarichi_->rifiutoDetto();
  mostraElevazione(e);
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    TraveLetta& letta = righeLette_[std::size_t(r)];
    const auto digitato = digitati.find(letta.id);
    if (digitato == digitati.end()) continue;
    const Digitato& d = digitato->second;
    if (d.primaDelRifiuto) {
      editorCarichi_->rimettiRifiuto(r, kCarico, d.cella, *d.primaDelRifiuto);
    } else {
      grigliaCarichi_->setText(r, kCarico, d.cella);
    }
    letta = d.letta;
    if (letta.id == traveAperta) {
      grigliaCarichi_->setCurrentCell(r, kCarico);
      editorCarichi_->riapri(testoAperto, apertoDetto);
      rilettaRinviata_ = true;
    }
  }
  if (!digitati.empty()) salvaCarichi_->show();
}

bool frmTelaio::telaioMostrato() const {
  return chiaveMostrata_ != 0 && cursoreTelai_.hasCurrent() && cursoreTelai_.key() == chiaveMostrata_;
}

bool frmTelaio::carichiDaSalvare() const {
  const ui::EditorCellaGriglia& e = *editorCarichi_;
  if (e.isOpen() && e.box()->text() != grigliaCarichi_->text(e.editRow(), e.editCol())) {
    return true;
  }
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    if (grigliaCarichi_->text(r, kCarico) != righeLette_[std::size_t(r)].testo) return true;
  }
  return false;
}

bool frmTelaio::lasciaTelaio() {
  if (!carichiDaSalvare()) return true;
  // Its caption shows the pointer's coordinates while it is over the drawing.
  return ui::salvareLeModifiche(context_.dialogs(), kTitolo, context_.nomeCantiereAperto(),
                                [this] {
                                  return context_.windows().salvaDi(*this, [this] { return salvaCarichiTravi(); });
                                },
                                [this] { scartaCarichi(); }, carichiRifiutati());
}

void frmTelaio::scartaCarichi() {
  editorCarichi_->annullaEdit();
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    grigliaCarichi_->setText(r, kCarico, righeLette_[std::size_t(r)].testo);
  }
  salvaCarichi_->hide();
  rileggiCarichi(false);  // as stored now
}

std::int64_t frmTelaio::job() const { return context_.openJobId(); }

TelaioCorrente frmTelaio::telaioCorrente() const {
  if (!cursoreTelai_.hasCurrent()) return {};
  const db::Value direzione = cursoreTelai_.value("Direzione");
  const auto* d = std::get_if<std::string>(&direzione);
  return {job::wholeOf(cursoreTelai_.value("NumTelaio")), d != nullptr ? *d : std::string()};
}

// ---- public operations ----

void frmTelaio::riposiziona() {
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
  ui::Drawing& drawing = disegnoTelaio_->drawing();
  drawing.empty();
  drawing.setWorld(0, *S, kProporzione * *S, -*S);
  return true;
}

void frmTelaio::disegnaTelaio() {
  if (!telaioMostrato() && !lasciaTelaio()) {
    cursoreTelai_.gotoKey(chiaveMostrata_);
    return;
  }
  disegnaTelaioElevazione();
}

void frmTelaio::showWindow() { ui::showInFront(*this); }

EsitoScrittura frmTelaio::calcolaFinale(const TelaiComposti& telai) {
  struct Occupato {
    bool& flag;
    explicit Occupato(bool& f) : flag(f) { flag = true; }
    ~Occupato() { flag = false; }
  } occupato(scritturaInCorso_);
  AvanzamentoFinestra avanzamento(context_);
  return scriviInputTelai(context_, telai, avanzamento);
}

std::optional<context::EngineInputFiles> frmTelaio::writeEngineInput(const TelaiComposti& telai) {
  EsitoScrittura esito = calcolaFinale(telai);
  if (!esito.ok) return std::nullopt;
  return context::EngineInputFiles{esito.fileInput, esito.fileOutput, std::move(esito.telai)};
}

// ---- the frames list ----

void frmTelaio::selezionaTelaio() {
  if (scritturaInCorso_ || rileggendo_ || telaioMostrato()) return;
  if (!lasciaTelaio()) {
    // Kept there: the list goes back to the frame drawn.
    cursoreTelai_.gotoKey(chiaveMostrata_);
    return;
  }
  const ui::BusyCursor busy;
  riposiziona();
  disegnaTelaioElevazione();
}

void frmTelaio::mostraCoordinate(QPointF world) {
  setWindowTitle(testoSingolo(world.x()) + QStringLiteral("   ") + testoSingolo(world.y()));
}

// ---- the elevation ----

double frmTelaio::altezzaPixel(int pixels) const {
  const ui::Overlay& overlay = disegnoTelaio_->overlay();
  return pixels * std::abs(double(disegnoTelaio_->drawing().world().height)) / overlay.target().height();
}

void frmTelaio::disegnaTelaioElevazione() {
  const TelaioCorrente t = telaioCorrente();
  ElevazioneTelaio e;
  try {
    AvanzamentoFinestra avanzamento(context_);
    e = leggiElevazione(context_.database(), job(), t.numTelaio, t.direzione, avanzamento);
  } catch (const db::Error& errore) {
    ui::reportStatus(context_.dialogs(), errore.status(), {});
  }
  if (telaioMostrato()) {
    ridisegnaTenendoDigitati(e);
  } else {
    mostraElevazione(e);
  }
}

void frmTelaio::mostraElevazione(const ElevazioneTelaio& e) {
  rilettaRinviata_ = false;
  editorCarichi_->annullaEdit();
  chiaveMostrata_ = cursoreTelai_.hasCurrent() ? cursoreTelai_.key() : 0;
  ui::Overlay& overlay = disegnoTelaio_->overlay();
  overlay.clear(kEtichetteTravi);
  immagineCarico(0, 0, 0, false);
  ui::Drawing& drawing = disegnoTelaio_->drawing();
  drawing.empty();
  grigliaCarichi_->setRows(1);
  grigliaCarichi_->setCols(kColonne);
  const char* titoli[kColonne] = {"Piano", "Trave", "Carico Vert.", "ID_TRAVE", "pos X", "pos y",
                                  "Index", "Barx1", "Bary1",        "Barx2",    "Bary2"};
  // Only the load is typed: the storey and the beam name the row, the
  // columns 0 wide hold its key and the drawing's workings.
  const int larghezze[kColonne] = {500, 600, 800, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int c = 0; c < kColonne; ++c) {
    grigliaCarichi_->setText(0, c, QString::fromLatin1(titoli[c]));
    grigliaCarichi_->setColWidthTwips(c, larghezze[c]);
    grigliaCarichi_->setColLocked(c, c != kCarico);
  }
  grigliaCarichi_->setRowHeightTwips(0, 600);
  dispostiControlli(riquadroTelai_->parentWidget()->size());
  righeLette_.assign(1, TraveLetta{});
  elevazione_ = e;

  inquadraElevazione(e);
  riposiziona();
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
    grigliaCarichi_->addItem(celle.join(QLatin1Char('\t')));
    righeLette_.push_back({b.id, b.piano, job::valueOf(b.carico), celle[kCarico]});
  }

  // A label over each beam row, just above its beam line.
  for (int r = 1; r < grigliaCarichi_->rows(); ++r) {
    ui::Overlay::Label etichetta;
    etichetta.rect = sopraTrave(r);
    etichetta.tag = r;
    etichetta.fill = kGiallo;
    etichetta.visible = carichiVerticali_->isChecked();
    overlay.add(kEtichetteTravi, r, etichetta);
  }
  // Whatever frame was shown before, the new one starts at its first row's load.
  grigliaCarichi_->setCurrentCell(1, kCarico);
  grigliaCarichi_->scrollToTop();
}

void frmTelaio::inquadraElevazione(const ElevazioneTelaio& e) {
  // What the elevation draws: its column lines and beam lines.
  std::optional<QRectF> esteso;
  const auto aggiungi = [&](double x1, double y1, double x2, double y2) {
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    esteso = esteso ? esteso->united(r) : r;
  };
  for (const auto& p : e.pilastri) aggiungi(p.x1, p.y1, p.x2, p.y2);
  for (const auto& b : e.travi) aggiungi(b.x1, b.y, b.x2, b.y);
  // The margins, shares of the height: above and below never less than a
  // beam label and its gap in pixels, so that the labels over the top beams
  // show whole too.
  const int pixel = std::max(1, disegnoTelaio_->drawingRect().height());
  const double quotaY = std::min(0.25, std::max(kQuotaMargine, double(kAltezzaEtichetta + 3) / pixel));
  // The drawing's top as the elevation sets it (1 m over the top beams, the
  // feet 1,5 m over the bottom), grown where the frame would not lie inside
  // with its margins.
  double S = e.sommita;
  if (esteso) {
    S = std::max({S, esteso->height() / (1 - 2 * quotaY), esteso->width() / (kProporzione - 2 * kQuotaMargine)});
  }
  const QPointF angolo = ui::angoloInquadrato(esteso, kProporzione * S, S, kQuotaMargine * S, quotaY * S);
  disegnoTelaio_->drawing().setWorld(angolo.x(), angolo.y() + S, kProporzione * S, -S);
}

// The load picture Image7: a strip of downward arrows, stretched to `width`.
void frmTelaio::immagineCarico(double left, double top, double width, bool visible) {
  ui::Overlay& overlay = disegnoTelaio_->overlay();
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
  auto coordinata = [&](int c) { return ui::typedNumber(grigliaCarichi_->text(r, c)).value_or(0); };
  const double x1 = coordinata(kBarx1), y1 = coordinata(kBary1), x2 = coordinata(kBarx2), y2 = coordinata(kBary2);
  const double h = altezzaPixel(kAltezzaEtichetta);
  return QRectF(x1, y1 + h + 0.05, std::hypot(x2 - x1, y2 - y1), h);
}

void frmTelaio::mostraCaricoTrave() {
  const QRectF striscia = sopraTrave(grigliaCarichi_->row());
  immagineCarico(striscia.left(), striscia.top(), striscia.width(), carichiVerticali_->isChecked());
  ui::Overlay& overlay = disegnoTelaio_->overlay();
  overlay.setMarker({0, 0}, altezzaPixel(kLatoMano));
  overlay.setMarkerVisible(true);
}

// ---- picking a beam ----

void frmTelaio::evidenziaTraveInPianta() {
  const int r = grigliaCarichi_->row();
  if (r < 1) return;
  if (r >= int(righeLette_.size())) return;
  const std::int64_t id = righeLette_[std::size_t(r)].id;
  const int piano = int(righeLette_[std::size_t(r)].piano);
  context::StructureView& centro = context_.structureView();
  if (centro.pianoSelezionato() != piano) centro.scegliRigaPiano(piano - 1);
  editors::frmTrave& travi = context_.windows().get<editors::frmTrave>();
  // What is typed in the beam window is stored before its cursor moves, told once when it cannot be.
  if (!travi.commitTyped()) return;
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
  const ui::Overlay::Label* etichetta = disegnoTelaio_->overlay().label(kEtichetteTravi, k);
  if (etichetta == nullptr) return;
  const int r = int(etichetta->tag);
  grigliaCarichi_->setCurrentCell(r, kCarico);
  // A load refused as its cell was left keeps its box on its own beam.
  if (grigliaCarichi_->row() != r) return;
  grigliaCarichi_->scrollTo(grigliaCarichi_->model()->index(r, kCarico), QAbstractItemView::PositionAtTop);
  editorCarichi_->apriEditGriglia(0);
  evidenziaTraveInPianta();
}

// ---- saving the loads ----

std::optional<QString> frmTelaio::caricoAccettato(int r, const QString& text) {
  const db::Result<db::Value> carico = caricoDellaCella(text);
  if (carico.isOk()) return testo(carico.value);
  const QString rifiuto = rifiutoCarico(r, carico.status);
  ui::RifiutiDetti::annota(rifiuto);
  context_.dialogs().info(rifiuto + QStringLiteral(". Dato non salvato."), kTitolo, ui::Icon::Warning);
  return std::nullopt;
}

QString frmTelaio::rifiutoCarico(int r, const db::Status& why) const {
  return QStringLiteral("Carico non valido per la trave ") + grigliaCarichi_->text(r, kTrave) +
         QStringLiteral(" del piano ") + grigliaCarichi_->text(r, kPiano) + QStringLiteral(": ") +
         QString::fromStdString(why.why);
}

QStringList frmTelaio::carichiRifiutati() const {
  QStringList rifiuti;
  const ui::EditorCellaGriglia& e = *editorCarichi_;
  const bool aperto = e.isOpen() && e.editCol() == kCarico;
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    const QString testo = aperto && e.editRow() == r ? e.box()->text() : grigliaCarichi_->text(r, kCarico);
    if (testo == righeLette_[std::size_t(r)].testo) continue;
    if (const db::Result<db::Value> carico = caricoDellaCella(testo); !carico.isOk()) {
      rifiuti.append(rifiutoCarico(r, carico.status));
    }
  }
  return rifiuti;
}

bool frmTelaio::salvaCarichiTravi() {
  if (!editorCarichi_->confermaEditCella()) return false;
  // Each row by the beam it was read for, over the load read there.
  std::vector<job::BeamLoad> carichi;
  std::vector<int> righe;
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    const TraveLetta& letta = righeLette_[std::size_t(r)];
    const QString testoCarico = grigliaCarichi_->text(r, kCarico);
    if (testoCarico == letta.testo) continue;
    const std::optional<double> carico = db::asDouble(caricoDellaCella(testoCarico).value);
    if (!carico) {
      // Refused, told already and left in its cell: told again by the cell
      // opened for it to be put right.
      grigliaCarichi_->setCurrentCell(r, kCarico);
      editorCarichi_->apriEditGriglia(0);
      editorCarichi_->confermaEditCella();
      return false;
    }
    carichi.push_back({letta.id, *carico, letta.carico});
    righe.push_back(r);
  }
  int scartate = 0;
  {
    const ui::BusyCursor busy;
    try {
      scartate = job::setBeamLoads(context_.database(), job(), carichi);
    } catch (const db::Error& e) {
      // A load another window changed meanwhile shows as it is now, to be
      // typed again over it; a save that could not be made keeps them all.
      const ui::ValoriDigitati restano = ui::valoriDopoIlGuasto(e.status());
      ui::reportStatus(context_.dialogs(), e.status().asFailure(), {}, restano);
      if (restano == ui::ValoriDigitati::Nessuno) rileggiCarichi(true);
      return false;
    }
  }
  // What is stored now is what a later save is made over.
  for (std::size_t i = 0; i < righe.size(); ++i) {
    TraveLetta& letta = righeLette_[std::size_t(righe[i])];
    letta.carico = carichi[i].CaricoVert;
    letta.testo = grigliaCarichi_->text(righe[i], kCarico);
  }
  if (scartate > 0) {
    context_.dialogs().info(QStringLiteral("Attenzione: ") + QString::number(scartate) +
                                QStringLiteral(" righe della griglia non corrispondono a travi dell'archivio: i loro "
                                               "carichi non sono stati salvati."),
                            kTitolo, ui::Icon::Warning);
  }
  salvaCarichi_->hide();
  return true;
}

void frmTelaio::rileggiCarichi(bool lasciaConflitti) {
  const TelaioCorrente t = telaioCorrente();
  try {
    SenzaAvanzamento nessuno;
    rileggiCarichi(leggiElevazione(context_.database(), job(), t.numTelaio, t.direzione, nessuno), lasciaConflitti);
  } catch (const db::Error&) {
    // Not read now: the loads stay as last read, and a save still writes only over them.
  }
}

void frmTelaio::rileggiCarichi(const ElevazioneTelaio& e, bool lasciaConflitti) {
  std::map<std::int64_t, db::Value> ora;
  for (const ElevazioneTelaio::Trave& b : e.travi) ora[b.id] = job::valueOf(b.carico);
  for (int r = 1; r < std::min(grigliaCarichi_->rows(), int(righeLette_.size())); ++r) {
    TraveLetta& letta = righeLette_[std::size_t(r)];
    const auto stored = ora.find(letta.id);
    if (stored == ora.end() || stored->second == letta.carico) continue;
    // A load typed here over one changed there stays, to be refused at its
    // save; so does one being typed in its box, over the load the cell showed
    // when the box opened: the load read now shows once the box closes.
    const bool aperta = editorCarichi_->isOpen() && editorCarichi_->editRow() == r;
    const bool digitato = aperta || grigliaCarichi_->text(r, kCarico) != letta.testo;
    if (digitato && !lasciaConflitti) {
      rilettaRinviata_ = rilettaRinviata_ || aperta;
      continue;
    }
    letta.carico = stored->second;
    letta.testo = testo(stored->second);
    grigliaCarichi_->setText(r, kCarico, letta.testo);
  }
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
                            kTitolo, ui::Icon::Warning);
  } catch (const db::Error& e) {
    ui::reportStatus(context_.dialogs(), e.status(), {});
  }
  return std::nullopt;
}

bool frmTelaio::preparaNodiDiagramma() {
  const std::optional<TelaioBanco> telaio = telaioPerBanco();
  if (!telaio) return false;
  disegnoTelaio_->overlay().clear(kEtichetteTravi);
  maxRisTelaio();
  riposiziona();

  // The skeleton: each column line from the foot line to the storey's top, a circle at every node.
  ui::Drawing& drawing = disegnoTelaio_->drawing();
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
