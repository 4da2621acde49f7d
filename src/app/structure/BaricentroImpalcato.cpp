// The floor area and centre-of-mass tool of the structure window: the panel
// Picture2, the vertices picked on the plan, the computation and the saves.

#include "app/structure/BaricentroImpalcato.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/structure/AreaBaricentro.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/structure/Pianta2D.h"
#include "app/structure/PopupPianta.h"
#include "app/ui/Bindings.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/Overlay.h"
#include "app/ui/WindowUtils.h"
#include "app/ui/Windows.h"

namespace structure {

namespace {

const QString kCliccaPilastri = QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato");
const QString kCliccaPunti = QStringLiteral("Cliccare sui punti interessati della carpenteria in esame");
const QString kPeso = QStringLiteral("Peso Sismico del Piano (Wi)");

// The weight box for a stored weight: 2500 when it is none.
QString pesoMostrato(const db::Value& wiPiano) {
  return db::isNull(wiPiano) ? QStringLiteral("2500") : testoCasella(wiPiano);
}

QPushButton* comando(QWidget* panel, const char* name, const QString& caption, bool bold, int left, int top, int width,
                     int height) {
  QPushButton* b = context::controls::button(panel, name, caption, left, top, width, height);
  QFont f = b->font();
  f.setBold(bold);
  b->setFont(f);
  return b;
}

QLabel* etichetta(QWidget* panel, const char* name, const QString& caption, int left, int top, int width, int height) {
  QLabel* l = context::controls::label(panel, caption, left, top, width, height);
  l->setObjectName(name);
  return l;
}

// A command whose caption goes on to a second line where one is too narrow for
// it (the button is two lines high); the caption is a label on the button.
QPushButton* comandoADueRighe(QWidget* panel, const char* name, const QString& caption, int left, int top, int width,
                              int height) {
  QPushButton* b = comando(panel, name, {}, true, left, top, width, height);
  b->setAccessibleName(caption);
  auto* testo = new QLabel(caption, b);
  testo->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
  testo->setFont(b->font());
  testo->setWordWrap(true);
  testo->setAlignment(Qt::AlignCenter);
  testo->setGeometry(b->rect().adjusted(3, 1, -3, -1));
  testo->setAttribute(Qt::WA_TransparentForMouseEvents);
  return b;
}

// A result text wider than its label at the panel's font is shown in a
// narrower face of that font where the system has one, then in smaller sizes
// down to 5.5 points.
void adattaTesto(QLabel* label, const QFont& font) {
  const int room = label->contentsRect().width() - 2 * label->margin();
  auto entra = [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(label->text()) <= room; };
  QFont f = font;
  if (!entra(f)) f.setStretch(QFont::SemiCondensed);
  while (f.pointSizeF() > 5.5 && !entra(f)) f.setPointSizeF(std::max(5.5, f.pointSizeF() - 0.25));
  label->setFont(f);
}

QListWidget* listaNascosta(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->hide();
  return list;
}

std::vector<Vertice> vertici(const QListWidget* xs, const QListWidget* ys) {
  std::vector<Vertice> out;
  for (int i = 0; i < xs->count(); ++i) {
    const QListWidgetItem* y = ys->item(i);
    out.push_back(
        {ui::typedNumber(xs->item(i)->text()).value_or(0), y != nullptr ? ui::typedNumber(y->text()).value_or(0) : 0});
  }
  return out;
}

}  // namespace

BaricentroImpalcato::BaricentroImpalcato(Centro& centro, context::AppContext& context, QWidget* central)
    : centro_(centro), context_(context) {
  verticiX_ = listaNascosta(central, "List2");
  verticiY_ = listaNascosta(central, "List3");

  pannello_ = new QWidget(central);
  pannello_->setObjectName("Picture2");
  pannello_->resize(650, 80);
  pannello_->setAutoFillBackground(true);
  QPalette background = pannello_->palette();
  background.setColor(QPalette::Window, QColor(192, 255, 255));
  pannello_->setPalette(background);
  pannello_->setFont(testoPiccolo());
  pannello_->setMouseTracking(true);
  pannello_->installEventFilter(this);

  sceltaPilastri_ = new QRadioButton(QStringLiteral("Pilastri"), pannello_);
  sceltaPilastri_->setObjectName("Option1");
  sceltaPilastri_->setGeometry(ui::twipsRect(120, 120, 1455, 255));
  sceltaPilastri_->setChecked(true);
  sceltaLibera_ = new QRadioButton(QStringLiteral("Area Libera"), pannello_);
  sceltaLibera_->setObjectName("Option2");
  sceltaLibera_->setGeometry(ui::twipsRect(120, 480, 1455, 255));
  connect(sceltaPilastri_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) sceltaVerticiPilastri();
  });
  connect(sceltaLibera_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) sceltaVerticiLiberi();
  });

  QPushButton* calcola = comando(pannello_, "Command14", QStringLiteral("Calcola"), true, 1440, 360, 855, 375);
  testoArea_ = etichetta(pannello_, "Label12", {}, 2400, 120, 3735, 255);
  testoBaricentro_ = etichetta(pannello_, "Label13", {}, 2400, 480, 3735, 255);
  // Its caption ends before the weight box and widens to the left when the font needs it.
  QLabel* label14 =
      etichetta(pannello_, "Label14", QStringLiteral("Peso Sismico del Piano (Wi)"), 2520, 840, 2130, 285);
  const int largo = std::max(label14->width(), label14->sizeHint().width());
  label14->setGeometry(label14->geometry().right() + 1 - largo, label14->y(), largo, label14->height());
  peso_ = context::controls::textBox(pannello_, "Text8", 4680, 840, 735, 285);
  peso_->setText(QStringLiteral("2000"));
  ui::showTypedAsStored(peso_, "Piano", "WiPiano");
  etichetta(pannello_, "Label15", QStringLiteral("(kN)"), 5520, 840, 495, 285);
  etichetta(pannello_, "Label16", QStringLiteral("Pilastri"), 7200, 0, 615, 240);
  numeriPilastri_ = new QListWidget(pannello_);
  numeriPilastri_->setObjectName("List11");
  numeriPilastri_->setGeometry(ui::twipsRect(7200, 240, 615, 840));
  QPalette yellow = numeriPilastri_->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  numeriPilastri_->setPalette(yellow);
  QPushButton* reset = comando(pannello_, "Command15", QStringLiteral("Reset"), false, 6240, 120, 735, 375);
  QPushButton* chiudi = comando(pannello_, "Command13", QStringLiteral("Chiudi"), false, 6240, 600, 735, 375);
  QPushButton* salvaPiano =
      comandoADueRighe(pannello_, "Command3", QStringLiteral("Salva per Piano  selez."), 8040, 120, 1455, 495);
  QPushButton* salvaTutti =
      comandoADueRighe(pannello_, "Command12", QStringLiteral("Salva per tutti i Piani"), 8040, 600, 1455, 495);
  connect(calcola, &QPushButton::clicked, this, [this] { calcolaAreaBaricentro(); });
  connect(reset, &QPushButton::clicked, this, [this] { azzeraPoligonoImpalcato(); });
  connect(chiudi, &QPushButton::clicked, this, [this] { chiudiPannelloBaricentro(); });
  connect(salvaPiano, &QPushButton::clicked, this, [this] { salvaBaricentroPiano(); });
  connect(salvaTutti, &QPushButton::clicked, this, [this] { salvaBaricentroTuttiPiani(); });

  // Hidden below the visible part; their design texts are no numbers.
  auto nascosto = [this](const char* name) {
    QLineEdit* box = context::controls::textBox(pannello_, name, 120, 1320, 735, 285);
    box->setText(QString::fromLatin1(name));
    box->hide();
    return box;
  };
  area_ = nascosto("Text4");
  xm_ = nascosto("Text5");
  ym_ = nascosto("Text7");

  pannello_->hide();
  pannello_->raise();
  // Its boxes and buttons are worked while the other windows are open: they stand clear of it.
  ui::lasciaRaggiungibile(*pannello_);
  colloca(centro_.areaDisegno().cornice());
  connect(&centro_.areaDisegno().drawingSurface(), &ui::DrawingSurface::labelPressed, this, [this](int set, int k) {
    if (set == kEtichettePilastri) aggiungiVerticePilastro(k);
  });
}

// Over the top band the panel would hide the storey list, and every storey
// would cost closing the tool, choosing the storey and opening it again. The
// drawing area's upper right corner is the part a plan reaches last: plans
// grow from the world's origin in the lower left.
void BaricentroImpalcato::colloca(QRect area) { pannello_->move(area.right() + 1 - pannello_->width(), area.top()); }

bool BaricentroImpalcato::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pannello_ && event->type() == QEvent::MouseMove) centro_.setCursor(Qt::ArrowCursor);
  return false;
}

std::int64_t BaricentroImpalcato::job() const { return context_.openJobId(); }

void BaricentroImpalcato::avviaCalcoloBaricentro() {
  const std::optional<std::int64_t> f = centro_.pianoSelezionato();
  if (!f) return;
  // Started again, the tool reads the weight afresh: one typed is asked about first.
  if (!chiediPesoDigitato(centro_.windowTitle())) return;
  // A job that is gone is told once, and no tool starts on its storey.
  if (editors::jobGoneTold(context_.database(), context_.dialogs(), job())) return;
  QString peso = pesoMostrato({});
  bool tenuto = false;
  const bool letto = passo(context_.dialogs(), [&] {
    editors::FrmPiano& piano = context_.windows().get<editors::FrmPiano>();
    // A value refused in the floor window keeps it on its storey: the tool does not start on another's weight.
    tenuto = !piano.lasciaPiano();
    if (tenuto) return;
    db::RecordSet& piani = piano.cursorePiani();
    piani.setRecordSource(job::storeyRow(job(), *f));
    db::throwIfFailed(piani.refresh());
    piano.riposiziona();
    if (piani.hasCurrent()) peso = pesoMostrato(piani.value("WiPiano"));
    pesoLetto_.reset();
    if (piani.hasCurrent()) pesoLetto_ = job::StoreyWeight{piani.key(), *f, piani.value("WiPiano")};
  });
  if (!letto || tenuto) return;  // told: the tool does not start without the storey's weight
  centro_.pulisciDisegno();
  centro_.selectView(kVistaPianta2D);
  peso_->setText(peso);
  pesoFermo_ = peso;
  pannello_->show();
  ui::scostaFinestreDa(*pannello_);  // shown under the windows open before the tool started
  svuotaListe();
  context_.dialogs().info(QStringLiteral(
      "Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti interessati della carpenteria "
      "in esame"));
  avviaModo(context::ModoClick::CalcAreaPilastro);
}

void BaricentroImpalcato::sceltaVerticiPilastri() {
  avviaModo(context::ModoClick::CalcAreaPilastro);
  centro_.areaDisegno().setPilastri(true);
  context_.dialogs().info(kCliccaPilastri);
  numeriPilastri_->show();
  centro_.setAltezzaPianoVisibile(true);
}

void BaricentroImpalcato::sceltaVerticiLiberi() {
  centro_.areaDisegno().setPilastri(false);
  avviaModo(context::ModoClick::CalcAreaLibera);
  context_.dialogs().info(kCliccaPunti);
  numeriPilastri_->hide();
  centro_.setAltezzaPianoVisibile(false);
}

void BaricentroImpalcato::riprendiModoArea() {
  if (pannello_->isHidden() || centro_.selectedView() != kVistaPianta2D) return;
  avviaModo(sceltaLibera_->isChecked() ? context::ModoClick::CalcAreaLibera : context::ModoClick::CalcAreaPilastro);
}

void BaricentroImpalcato::avviaModo(context::ModoClick modo) {
  context_.modiClick().avvia(modo, [this](context::ModoClick seguente) {
    // Another tool's mode takes the plan: the panel closes, or the next plan drawn would give it
    // back to this tool. A clearing leaves it open, to go on picking on the plan drawn again.
    const bool diQuesto =
        seguente == context::ModoClick::CalcAreaPilastro || seguente == context::ModoClick::CalcAreaLibera;
    if (seguente != context::ModoClick::Nessuno && !diQuesto) pannello_->hide();
  });
}

void BaricentroImpalcato::aggiungiVerticePilastro(int k) {
  const ui::Overlay::Label* found = centro_.areaDisegno().overlay().label(kEtichettePilastri, k);
  if (found == nullptr) return;
  const std::int64_t id = found->tag;
  const QString numero = found->caption;
  passo(context_.dialogs(), [&] { context_.windows().get<editors::FrmPil>().trovaElemento("ID", id); });
  if (context_.modoClick() != context::ModoClick::CalcAreaPilastro) return;
  passo(context_.dialogs(), [&] {
    const std::optional<job::Pilastro> c = job::readColumn(context_.database(), id);
    if (!c || !c->BarX || !c->BarY) return;
    verticiX_->addItem(testoCasella(job::valueOf(c->BarX)));
    verticiY_->addItem(testoCasella(job::valueOf(c->BarY)));
    numeriPilastri_->addItem(numero);
  });
}

void BaricentroImpalcato::aggiungiVerticeLibero(QPointF world) {
  AreaDisegno& disegno = centro_.areaDisegno();
  const ui::Pen rossa{QColor(255, 0, 0)};
  verticiX_->addItem(testoCasella(world.x()));
  verticiY_->addItem(testoCasella(world.y()));
  disegno.drawing().line({world.x() - 0.5, world.y()}, {world.x() + 0.5, world.y()}, rossa);
  disegno.drawing().line({world.x(), world.y() - 0.5}, {world.x(), world.y() + 0.5}, rossa);
  // The cross in red, then the pen back in the window's text colour.
  disegno.setPenna(ui::Pen{ui::Colour::windowText()});
}

void BaricentroImpalcato::calcolaAreaBaricentro() {
  const std::vector<Vertice> v = vertici(verticiX_, verticiY_);
  const AreaBaricentro r = structure::calcolaAreaBaricentro(v);
  AreaDisegno& disegno = centro_.areaDisegno();
  ui::Drawing& d = disegno.drawing();
  const ui::Pen contorno{QColor(0, 0, 255), ui::LineStyle::Dot};
  d.drop();
  if (!v.empty()) {
    QPointF from(v.back().x, v.back().y);
    for (const Vertice& p : v) {
      d.line(from, {p.x, p.y}, contorno);
      from = {p.x, p.y};
    }
  }
  disegno.setPenna(ui::Pen{});
  if (r.valido) {
    d.line({r.xc - 0.5, r.yc}, {r.xc + 0.5, r.yc}, disegno.penna());
    d.line({r.xc, r.yc - 0.5}, {r.xc, r.yc + 0.5}, disegno.penna());
  }
  testoArea_->setText(testoArea(r));
  testoBaricentro_->setText(testoBaricentro(r));
  for (QLabel* l : {testoArea_, testoBaricentro_}) adattaTesto(l, pannello_->font());
  area_->setText(testoCasella(std::fabs(r.area)));
  xm_->setText(r.valido ? testoCasella(r.xc) : QString());
  ym_->setText(r.valido ? testoCasella(r.yc) : QString());
  risultatoValido_ = r.valido;
  svuotaListe();
}

void BaricentroImpalcato::azzeraPoligonoImpalcato() {
  svuotaRisultati();
  context_.dialogs().info(kCliccaPilastri);
}

void BaricentroImpalcato::azzeraStrumentoArea() {
  svuotaRisultati();
  pesoLetto_.reset();
  pannello_->hide();
  centro_.popup().setInfoVisible(false);
}

void BaricentroImpalcato::svuotaRisultati() {
  testoArea_->clear();
  testoBaricentro_->clear();
  svuotaListe();
  for (QLineEdit* box : {area_, xm_, ym_}) box->setText(QStringLiteral("0"));
  risultatoValido_ = false;
}

void BaricentroImpalcato::chiudiPannelloBaricentro() {
  if (!chiediPesoDigitato(centro_.windowTitle())) return;
  pannello_->hide();
  // What the tool drew (outline, crosses, popups) goes, and so does its click mode.
  centro_.disegnaVistaSelezionata();
}

void BaricentroImpalcato::svuotaListe() {
  verticiX_->clear();
  verticiY_->clear();
  numeriPilastri_->clear();
}

bool BaricentroImpalcato::scriviValoriPiano(std::optional<std::int64_t> piano) {
  // The weight is typed: stored as typed (an empty box as a missing weight), or refused in its box.
  const db::Result<db::Value> pesoDigitato = job::readTyped("Piano", "WiPiano", peso_->text().toStdString());
  if (!pesoDigitato.isOk()) {
    ui::reportStatus(context_.dialogs(), pesoDigitato.status, kPeso);
    peso_->setFocus();
    return false;
  }
  peso_->setText(testoCasella(pesoDigitato.value));
  const ValoriPiano v = valoriDaSalvare(area_->text(), xm_->text(), ym_->text());
  const job::Number peso = db::asDouble(pesoDigitato.value);
  // The weight goes to every storey, and to a storey other than the one the
  // tool read it on; there, only when the box changed it (another window's
  // change of it stays), and over the weight read.
  const bool digitato = !pesoLetto_ || db::asDouble(pesoLetto_->WiPiano) != peso;
  const bool scriviPeso = !piano || !pesoLetto_ || *piano != pesoLetto_->NumPiano || digitato;
  std::optional<job::StoreyWeight> letto = pesoLetto_;
  std::optional<db::Value> prima;
  if (letto) {
    try {
      prima = pesoOra(letto->NumPiano);
    } catch (const db::Error&) {
      // Not read: the save that follows tells why.
    }
  }
  const auto scrivi = [&] {
    // What the floor window held typed goes in first, in this same save (the
    // tool closes that window): the weight it stores counts as read here.
    if (letto && prima == letto->WiPiano) letto->WiPiano = pesoOra(letto->NumPiano);
    job::setStoreyCentre(context_.database(), job(), piano,
                         {v.area, v.xm, v.ym, scriviPeso ? std::optional<job::Number>(peso) : std::nullopt}, letto);
  };
  const bool scritto = context_.windows().isLoaded<editors::FrmPiano>()
                           ? context_.windows().get<editors::FrmPiano>().salvaPiano(scrivi)
                           : salvaValoriPiano(scrivi);
  if (!scritto) return false;
  pesoFermo_ = peso_->text();
  pesoLetto_ = letto;
  if (scriviPeso && pesoLetto_ && (!piano || *piano == pesoLetto_->NumPiano)) pesoLetto_->WiPiano = job::valueOf(peso);
  return true;
}

bool BaricentroImpalcato::salvaValoriPiano(const std::function<void()>& scrivi) {
  try {
    scrivi();
    return true;
  } catch (const db::Error& e) {
    // Not written: the weight typed and the result stay in the panel, for
    // the next save; refused over another window's change, the user looks again.
    ui::reportStatus(context_.dialogs(), e.status().asFailure(), {}, ui::valoriDopoIlGuasto(e.status()));
    return false;
  } catch (const std::exception& e) {
    ui::reportFailure(context_.dialogs(), e);
    return false;
  }
}

void BaricentroImpalcato::rileggiPeso() {
  if (!pesoLetto_) return;
  // Nothing typed in the box: it follows the weight stored now.
  const db::Value ora = pesoOra(pesoLetto_->NumPiano);
  if (!pesoInSospeso()) peso_->setText(pesoMostrato(ora));
  if (peso_->text() == pesoMostrato(ora)) {
    pesoLetto_->WiPiano = ora;
    pesoFermo_ = peso_->text();
  }
}

bool BaricentroImpalcato::pesoInSospeso() const { return pesoLetto_ && peso_->text() != pesoFermo_; }

bool BaricentroImpalcato::chiediPesoDigitato(const QString& finestra) {
  if (!pesoInSospeso()) return true;
  QStringList rifiuti;
  if (const db::Result<db::Value> digitato = job::readTyped("Piano", "WiPiano", peso_->text().toStdString());
      !digitato.isOk()) {
    rifiuti.append(ui::testoRifiuto(digitato.status, kPeso));
  }
  return ui::salvareLeModifiche(context_.dialogs(), finestra, context_.nomeCantiereAperto(),
                                [this] { return salvaPeso(); }, [this] { scartaPeso(); }, rifiuti);
}

bool BaricentroImpalcato::salvaPeso() {
  if (!pesoInSospeso()) return true;
  const db::Result<db::Value> digitato = job::readTyped("Piano", "WiPiano", peso_->text().toStdString());
  if (!digitato.isOk()) {
    ui::reportStatus(context_.dialogs(), digitato.status, kPeso);
    return false;
  }
  const job::StoreyWeight letto = *pesoLetto_;
  if (!salvaValoriPiano([&] { job::setStoreyWeight(context_.database(), job(), letto, digitato.value); })) {
    return false;
  }
  pesoLetto_->WiPiano = digitato.value;
  peso_->setText(pesoMostrato(digitato.value));
  pesoFermo_ = peso_->text();
  return true;
}

void BaricentroImpalcato::scartaPeso() {
  if (!pesoLetto_) return;
  try {
    pesoLetto_->WiPiano = pesoOra(pesoLetto_->NumPiano);
  } catch (const db::Error&) {
    // Not read: the weight read stands.
  }
  peso_->setText(pesoMostrato(pesoLetto_->WiPiano));
  pesoFermo_ = peso_->text();
}

db::Value BaricentroImpalcato::pesoOra(std::int64_t piano) const {
  const std::optional<job::Piano> ora = job::readStorey(context_.database(), job(), piano);
  return ora ? job::valueOf(ora->WiPiano) : db::Value{};
}

void BaricentroImpalcato::salvaBaricentroPiano() {
  if (!risultatoValido_ &&
      !context_.dialogs().askYesNo(
          QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli per il Piano selezionato ?"))) {
    return;
  }
  const std::optional<std::int64_t> f = centro_.pianoSelezionato();
  if (f && !scriviValoriPiano(std::int64_t(*f))) return;
  context_.windows().unload<editors::FrmPiano>();
  svuotaListe();
}

void BaricentroImpalcato::salvaBaricentroTuttiPiani() {
  const QString domanda =
      risultatoValido_
          ? QStringLiteral("Salvare i valori calcolati per tutti i Piani ? ")
          : QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli per tutti i Piani ?");
  if (!context_.dialogs().askYesNo(domanda)) return;
  const ui::BusyCursor busy;
  if (!scriviValoriPiano(std::nullopt)) return;
  svuotaListe();
  context_.windows().unload<editors::FrmPiano>();
}

}  // namespace structure
