#include "app/editors/FrmPiano.h"

#include <QComboBox>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/db/Schema.h"
#include "app/editors/EditorWrites.h"
#include "app/job/Records.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

namespace {


// Inside a frame: four rows of a label and its box, in twips from the frame's corner.
constexpr int kCimaRiga[] = {300, 660, 1020, 1380};
constexpr int kSinistraEtichetta = 120;
constexpr int kSinistraCasella = 1200;
constexpr int kLarghezzaCasella = 975;
constexpr int kAltezzaCasella = 285;

QGroupBox* riquadro(QWidget* parent, const QString& title, int left) {
  auto* group = new QGroupBox(title, parent);
  group->setGeometry(ui::twipsRect(left, 600, 2295, 1815));
  return group;
}

}  // namespace

FrmPiano::FrmPiano(context::AppContext& context)
    : context_(context),
      cursorePiani_(context.database(), job::rowsOfJob("Piano", context.openJobId())),
      cursoreCantiere_(context.database(), job::rowsOfJob("Cantiere", context.openJobId())),
      legamiPiani_(cursorePiani_, context.dialogs()),
      legamiCantiere_(cursoreCantiere_, context.dialogs()),
      griglia_(legamiPiani_) {
  setWindowTitle(QStringLiteral("Gestione piani"));
  // The design's places are tight: a small font lets every label show whole.
  QFont small = font();
  small.setPointSizeF(7.5);
  setFont(small);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  costruisciControlli(central);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<FrmPiano>(); });

  ui::setFixedBorder(*this, QSize(ui::twipsToPx(11865), ui::twipsToPx(2730)));
}

FrmPiano::~FrmPiano() = default;

QLineEdit* FrmPiano::casellaLegata(QWidget* parent, ui::Bindings& bindings, const char* name, const char* field,
                                   const QString& caption, int left, int top) {
  QLineEdit* edit = controls::textBox(parent, name, left, top, kLarghezzaCasella, kAltezzaCasella);
  campi_.push_back(std::make_unique<ui::FieldBinding>(edit, bindings, field, caption));
  return edit;
}

void FrmPiano::costruisciControlli(QWidget* central) {
  auto* salva = controls::pictureButton(central, "SSCommand11", QStyle::SP_DialogSaveButton, 240, 120, 375, 375);
  auto* ricarica = controls::pictureButton(central, "SSCommand9", QStyle::SP_BrowserReload, 600, 120, 375, 375);
  connect(salva, &QPushButton::clicked, this, [this] { salvaPiano(); });
  connect(ricarica, &QPushButton::clicked, this, [this] { aggiornaPiani(); });

  dbGrid1_ = controls::grid(central, "DBGrid1", QStringLiteral("Piano"), 240, 600, 1575, 1695);
  griglia_.attach(dbGrid1_);

  // The storey's weight is a force: the seismic forces take it as the storey's W.
  const QString wiPiano = QStringLiteral("Wi Piano (kN)");
  controls::label(central, wiPiano, 2400, 0, 1440, 240);
  text4_ = casellaLegata(central, legamiPiani_, "Text4", "WiPiano", wiPiano, 3840, 0);

  // Each frame: its rows of (label, box, field); an empty box name is a label alone.
  struct Riga {
    const char* etichetta;
    const char* nome;
    const char* campo;
  };
  auto riempiRiquadro = [this](QGroupBox* group, std::initializer_list<Riga> rows) {
    int r = 0;
    for (const Riga& row : rows) {
      const QString caption = QString::fromUtf8(row.etichetta);
      const int width = row.nome != nullptr ? kSinistraCasella - kSinistraEtichetta
                                            : kSinistraCasella + kLarghezzaCasella - kSinistraEtichetta;
      controls::label(group, caption, kSinistraEtichetta, kCimaRiga[r], width, kAltezzaCasella);
      if (row.nome != nullptr)
        casellaLegata(group, legamiPiani_, row.nome, row.campo, caption, kSinistraCasella, kCimaRiga[r]);
      ++r;
    }
  };
  riempiRiquadro(riquadro(central, QStringLiteral("Coord. Baricentro Masse"), 2280), {{"H Piano (m)", "Text3", "Alt"},
                                                                                      {"Area (mq)", "Text12", "Area"},
                                                                                      {"Xm (m)", "Text10", "Xm"},
                                                                                      {"Ym (m)", "Text11", "Ym"}});
  riempiRiquadro(riquadro(central, QStringLiteral("Schema di Carico N° 1 "), 4680),
                 {{"Sisma Dir---> X", nullptr, nullptr},
                  {"Fx (kN)", "Text7", "FxSchemaCaricoCond1"},
                  {"Fy (kN)", "Text8", "FySchemaCaricoCond1"},
                  {"Mz (kNm)", "Text9", "MzSchemaCaricoCond1"}});
  riempiRiquadro(riquadro(central, QStringLiteral("Schema di Carico N° 2"), 7080),
                 {{"Sisma Dir---> Y", nullptr, nullptr},
                  {"Fx (kN)", "Text16", "FxSchemaCaricoCond2"},
                  {"Fy (kN)", "Text15", "FySchemaCaricoCond2"},
                  {"Mz (kNm)", "Text14", "MzSchemaCaricoCond2"}});
  text3_ = central->findChild<QLineEdit*>("Text3");

  const QString modulo = QStringLiteral("Modulo di Elasticità (N/mm^2)");
  // Its box at the window's right edge: the caption grows to the left, over the free space above the coefficients.
  controls::testoAllargatoASinistra(*new QLabel(central), modulo, ui::twipsRect(9480, 0, 2295, 240));
  text19_ = controls::textBox(central, "Text19", 9480, 240, 2295, kAltezzaCasella);
  campi_.push_back(std::make_unique<ui::FieldBinding>(text19_, legamiCantiere_, "ModuloElast", modulo));

  // The coefficients: unbound boxes showing the open job's, stored with it
  // by the window's save. Places in twips inside the frame.
  QGroupBox* coeff = riquadro(central, QStringLiteral("Coeff. Struttura Edificio"), 9480);
  using job::Coefficient;
  struct PostoCoefficiente {
    Coefficient coefficiente;
    const char* nome;
    int sinistra;
    int cima;
  };
  const PostoCoefficiente places[] = {{Coefficient::S, "Combo1", 480, 360},
                                      {Coefficient::R, "Text17", 1440, 360},
                                      {Coefficient::E, "Text13", 480, 720},
                                      {Coefficient::B, "Text6", 1440, 750},
                                      {Coefficient::I, "Text5", 495, 1110}};
  for (const PostoCoefficiente& place : places) {
    const auto index = std::size_t(place.coefficiente);
    // The letter beside its own box, clear of the box to its left (R and B follow S and E on their rows).
    controls::label(coeff, QString::fromLatin1(job::letterOf(place.coefficiente)), place.sinistra - 300, place.cima,
                    210, kAltezzaCasella)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (place.coefficiente == Coefficient::S) {
      combo1_ = new QComboBox(coeff);
      combo1_->setObjectName(place.nome);
      combo1_->setEditable(true);
      combo1_->setInsertPolicy(QComboBox::NoInsert);  // S is typed only: Enter adds nothing to the list
      combo1_->setGeometry(ui::twipsRect(place.sinistra, place.cima, 615, kAltezzaCasella));
      caselleCoefficienti_[index] = combo1_->lineEdit();
    } else {
      caselleCoefficienti_[index] =
          controls::textBox(coeff, place.nome, place.sinistra, place.cima, 615, kAltezzaCasella);
    }
    ui::showTypedAsStored(caselleCoefficienti_[index], "CoefficientiStruttura", job::letterOf(place.coefficiente));
  }
  mostraCoefficienti();
}

std::optional<double> FrmPiano::salvato(job::Coefficient c) const {
  return mostrati_ ? (*mostrati_)[c] : std::nullopt;
}

db::Result<db::Value> FrmPiano::coefficienteDigitato(job::Coefficient c) const {
  const QString typed = caselleCoefficienti_[std::size_t(c)]->text();
  return job::readTyped("CoefficientiStruttura", job::letterOf(c), typed.toStdString());
}

std::optional<job::Coefficients> FrmPiano::coefficientiDaSalvare(bool& rifiutati) {
  // Stored ones that could not be read show as empty boxes: what is typed
  // replaces them all, a box left empty as missing.
  job::Coefficients nuovi = mostrati_.value_or(job::Coefficients{{}});
  bool digitati = false;
  for (std::size_t i = 0; i < nuovi.values.size(); ++i) {
    const auto c = job::Coefficient(i);
    const QString testo = caselleCoefficienti_[i]->text();
    if (testo.toStdString() == db::boxText(job::valueOf(salvato(c)))) continue;  // as stored
    const db::Result<db::Value> letto = coefficienteDigitato(c);
    if (!letto.isOk()) {
      rifiutati = true;
      ui::reportStatus(context_.dialogs(), letto.status, QString::fromLatin1(job::letterOf(c)));
      continue;
    }
    nuovi[c] = db::asDouble(letto.value);
    digitati = true;
  }
  if (!digitati || nuovi == mostrati_) return std::nullopt;
  return nuovi;
}

void FrmPiano::load() {
  leggi();
  riposiziona();
  ui::centreOnScreen(*this);
  ui::MettiInPrimoPiano(*this);
}

bool FrmPiano::haSospesi() const { return isVisible() && digitatiDaSalvare(); }

bool FrmPiano::confirmLeave() {
  // Loaded hidden, the window is other windows' storey cursor: nothing in it was typed by the user.
  if (!isVisible() || !digitatiDaSalvare()) return true;
  return ui::salvareLeModifiche(context_.dialogs(), windowTitle(), context_.nomeCantiereAperto(),
                                [this] { return context_.windows().salvaDi(*this, [this] { return salvaPiano(); }); },
                                [this] { scartaDigitati(); }, rifiutiDigitati());
}

QStringList FrmPiano::rifiutiDigitati() const {
  QStringList rifiuti = legamiPiani_.rifiutiSospesi() + legamiCantiere_.rifiutiSospesi();
  for (std::size_t i = 0; i < caselleCoefficienti_.size(); ++i) {
    const auto c = job::Coefficient(i);
    if (caselleCoefficienti_[i]->text().toStdString() == db::boxText(job::valueOf(salvato(c)))) continue;
    const db::Result<db::Value> letto = coefficienteDigitato(c);
    if (!letto.isOk()) rifiuti.append(ui::testoRifiuto(letto.status, QString::fromLatin1(job::letterOf(c))));
  }
  return rifiuti;
}

bool FrmPiano::memorizzaSospesi() { return salvaPiano(); }

bool FrmPiano::digitatiDaSalvare() const {
  // A value typed back as it was read is no change.
  const auto cambiati = [](const db::RecordSet& records) {
    return std::any_of(records.pending().begin(), records.pending().end(), [](const auto& typed) {
      return !typed.second.asRead || typed.second.text != db::boxText(*typed.second.asRead);
    });
  };
  if (cambiati(cursorePiani_) || cambiati(cursoreCantiere_)) return true;
  if (jobCoefficienti_ == 0 || jobCoefficienti_ != context_.openJobId()) return false;
  for (std::size_t i = 0; i < caselleCoefficienti_.size(); ++i) {
    const std::string stored = db::boxText(job::valueOf(salvato(job::Coefficient(i))));
    if (caselleCoefficienti_[i]->text().toStdString() != stored) return true;
  }
  return false;
}

void FrmPiano::scartaDigitati() {
  controls::scartaEditorCella(dbGrid1_);
  cursorePiani_.cancelUpdate();
  cursoreCantiere_.cancelUpdate();
  mostraCoefficienti();
}

bool FrmPiano::lasciaPiano() { return !cursorePiani_.hasPending() || legamiPiani_.memorizzaSospesi(); }

bool FrmPiano::seguiPiano(std::int64_t job, std::int64_t storey) {
  if (!lasciaPiano()) return false;
  cursorePiani_.setRecordSource(job::storeysOf(job));
  db::throwIfFailed(cursorePiani_.refresh());
  cursorePiani_.findFirst("NumPiano", storey);
  return true;
}

void FrmPiano::rowsChanged(const db::ChangedTables& tables) {
  std::vector<db::RecordSet*> changed;
  if (tables.has("Piano")) changed.push_back(&cursorePiani_);
  if (tables.has("Cantiere")) changed.push_back(&cursoreCantiere_);
  ui::requery(context_.dialogs(), changed, *this);
}

void FrmPiano::mostraCoefficienti(bool rifiutatiCompresi) {
  jobCoefficienti_ = context_.openJobId();
  mostrati_ = context_.coefficients();
  for (std::size_t i = 0; i < caselleCoefficienti_.size(); ++i) {
    const auto c = job::Coefficient(i);
    if (!rifiutatiCompresi && !coefficienteDigitato(c).isOk()) continue;  // kept to be put right
    caselleCoefficienti_[i]->setText(QString::fromStdString(db::boxText(job::valueOf(salvato(c)))));
  }
}

void FrmPiano::riposiziona() {
  // Only the storey's number shows, whatever fields the table has.
  const db::TableDef& piano = cursorePiani_.tableDef();
  const int numPiano = piano.position("NumPiano");
  for (int column = 0; column < int(piano.fields.size()); ++column) {
    griglia_.setColumnHidden(column, column != numPiano);
  }
  griglia_.setColumnCaption(numPiano, QStringLiteral("Piano N°"));
  griglia_.setColumnWidth(numPiano, 50);
  // The number picks the storey; typed, it would renumber the storey and
  // break the storeys' 1..n that the columns, beams and frames count on.
  griglia_.setColumnLocked(numPiano, true);
}

bool FrmPiano::salvaPiano(const std::function<void()>& also) {
  bool rifiutati = !controls::memorizzaEditorCella(dbGrid1_);
  const std::int64_t job = context_.openJobId();
  // The boxes hold the coefficients of the job they were shown for: once
  // another job is open (the opening saved them already) they are no one's.
  const std::optional<job::Coefficients> coefficienti =
      job != 0 && job == jobCoefficienti_ ? coefficientiDaSalvare(rifiutati) : std::nullopt;
  std::function<void()> scrivi = also;
  if (coefficienti) {
    scrivi = [&] {
      job::saveCoefficients(context_.database(), job, *coefficienti, mostrati_);
      if (also) also();
    };
  }
  // The storey's row, the job's modulus and its coefficients: one save, one transaction.
  const ui::Bindings::Esito esito =
      ui::Bindings::commitTogether(context_.database(), {&legamiPiani_, &legamiCantiere_}, scrivi,
                                   coefficienti || also ? ui::ValoriDigitati::Conservati : ui::ValoriDigitati::Nessuno);
  // Stored, or refused over another window's change: the boxes show what is
  // stored. A save that could not be made leaves them as typed, for the next
  // save (or F6, or the question at the end) to store.
  if (coefficienti && (esito.scritto || esito.cambiatoAltrove)) {
    context_.loadCoefficients();
    mostraCoefficienti(false);
  }
  return esito.completo && !rifiutati;
}

bool FrmPiano::leggi() { return ui::refresh(context_.dialogs(), {&cursoreCantiere_, &cursorePiani_}); }

void FrmPiano::aggiornaPiani() {
  if (!salvaPiano()) return;
  leggi();
  riposiziona();
}

bool FrmPiano::mostraPerPiano(std::int64_t job, std::int64_t storey) {
  if (jobGoneTold(context_.database(), context_.dialogs(), job)) return false;
  if (!lasciaPiano()) {
    ui::showInFront(*this);  // on the storey whose value is refused
    return true;
  }
  cursoreCantiere_.setRecordSource(job::jobRow(job));
  cursorePiani_.setRecordSource(job::storeysOf(job));
  const bool letti = leggi();
  riposiziona();
  if (!letti) return false;
  ui::showInFront(*this);
  cursorePiani_.findFirst("NumPiano", storey);
  return true;
}

QWidget* FrmPiano::casella(Casella which) const {
  switch (which) {
    case Casella::S:
      return combo1_;
    case Casella::R:
    case Casella::E:
    case Casella::B:
    case Casella::I:
      return caselleCoefficienti_[std::size_t(which) - std::size_t(Casella::S)];
    case Casella::HPiano:
      return text3_;
    case Casella::WiPiano:
      return text4_;
    case Casella::ModuloElast:
      return text19_;
  }
  return nullptr;
}

void FrmPiano::fuocoSuCasella(Casella which) {
  ui::showInFront(*this);
  if (QWidget* target = casella(which)) target->setFocus();
}

}  // namespace editors
