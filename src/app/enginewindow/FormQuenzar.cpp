#include "app/enginewindow/FormQuenzar.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPiano.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/Documenti.h"
#include "app/enginewindow/FormSceltaProgramma.h"
#include "app/enginewindow/formAbout.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/RigidezzaPiani.h"
#include "app/job/Reads.h"
#include "app/job/Snapshot.h"
#include "app/job/Sources.h"
#include "app/ui/Bindings.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/RigaErrori.h"
#include "app/ui/WindowUtils.h"
#include "base/ErroreFile.h"
#include "base/Percorsi.h"
#include "base/SostituzioneFile.h"
#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/spaceframe/CalcoloZolmir.h"

namespace enginewindow {

namespace {

// Makes each missing folder of the absolute path `cartella`, from the top,
// private to the user as configuration folders are; stops at the first
// that cannot be made.
void creaCartelleMancanti(const std::filesystem::path& cartella) {
  std::filesystem::path parziale;
  for (const std::filesystem::path& parte : cartella) {
    parziale /= parte;
    if (parziale == parziale.root_path()) continue;
    if (base::creaCartella(parziale, 0700)) return;
  }
}

// A file name as the system's bytes, shown as text, and back.
QString nomeMostrato(const std::filesystem::path& nome) {
  return QFile::decodeName(QByteArray::fromStdString(nome.native()));
}
std::filesystem::path percorsoDi(const QString& nome) { return QFile::encodeName(nome).toStdString(); }

const QString kTitoloVisualizzazione = QStringLiteral("Errore nella visualizazione");
const QString kTitoloApertura = QStringLiteral("Errore nell'apertura del file");

// What opens the description of a pre-check row that tells without stopping the run.
const QString kAvviso = QStringLiteral("Avviso: ");

// Column widths of Grid1 in twips: the code column is one twip wide, hidden.
constexpr int kLarghezze[] = {4600, 600, 1};
// Pixels: the central area as designed, the window's least.
constexpr QSize kAreaProgetto(680, 470);

// Runs one reading of the pre-check or one step of a jump; a failing one is skipped.
template <class F>
void passo(F&& lavoro) {
  try {
    lavoro();
  } catch (const std::exception&) {
  }
}

engine::EsitoCalcolo eseguiCalcolo(engine::ImpostazioniCalcolo& impostazioni, engine::PortaCalcolo& porta) {
  static const engine::TabellaProgrammi programmi{engine::CalcoloDaskel, engine::CalcoloPlovet,
                                                 spaceframe::EseguiCalcoloZolmir};
  return engine::EseguiCalcolo(impostazioni, porta, programmi);
}

QCheckBox* casella(QWidget* parent, const char* name, const QString& caption, int top) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(10, top, 200, 22);
  return box;
}

QRadioButton* opzione(QWidget* parent, const char* name, const QString& caption, int top, bool selected) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(QString::fromLatin1(name));
  option->setGeometry(10, top, 200, 22);
  option->setChecked(selected);
  return option;
}

// Each option's tooltip names the engine program's switch it stands for and
// the one the program takes without switches: the boxes here start clear,
// the program starts with /DE and /RIG.
void suggerimentiOpzioni(QWidget& pannello) {
  engine::ImpostazioniCalcolo quenzar;
  engine::ImpostazioniPredefinite(quenzar);
  // After what the option's own tooltip says, if it has one.
  const auto suggerisci = [&pannello](const char* nome, const char* interruttori, const char* predefinito,
                                      const char* chiave) {
    QAbstractButton* opzione = pannello.findChild<QAbstractButton*>(QString::fromLatin1(nome));
    const QString proprio = opzione->toolTip();
    opzione->setToolTip((proprio.isEmpty() ? QString() : proprio + QLatin1Char(' ')) +
                        QStringLiteral("Interruttore di quenzar: %1 (senza interruttori quenzar usa %2). "
                                       "Chiave di quenzar.ini: %3.")
                            .arg(QString::fromLatin1(interruttori), QString::fromLatin1(predefinito),
                                 QString::fromLatin1(chiave)));
  };
  const auto scelta = [](bool vero, const char* si, const char* no) { return vero ? si : no; };
  suggerisci("ChbDefEst", "/DE se spuntata, /NDE se no", scelta(quenzar.DefEst, "/DE", "/NDE"), "DEFEST");
  suggerisci("ChbDefTag", "/DT se spuntata, /NDT se no", scelta(quenzar.DefTag, "/DT", "/NDT"), "DEFTAG");
  suggerisci("ChbStampaRig", "/RIG se spuntata, /NRIG se no", scelta(quenzar.CalcRig, "/RIG", "/NRIG"), "CALCRIG");
  suggerisci("ChbOutRid", "/OR se spuntata, /NOR se no", scelta(quenzar.OutRid, "/OR", "/NOR"), "OUTRID");
  suggerisci("ChbNodiComuni", "/NC se spuntata, /NNC se no", scelta(quenzar.NodiComuni, "/NC", "/NNC"),
             "NODICOMUNI");
  const char* combinazione = scelta(quenzar.SovrCQC, "/S=CQC", "/S=SRSS");
  suggerisci("OpbSRSS", "/S=SRSS", combinazione, "SOVRCQC=FALSE");
  suggerisci("OpbCQC", "/S=CQC", combinazione, "SOVRCQC=TRUE");
  const char* unita = scelta(quenzar.SistInt, "/SI", "/ST");
  suggerisci("OpbSI", "/SI", unita, "SISTINT=TRUE");
  suggerisci("OpbST", "/ST", unita, "SISTINT=FALSE");
}

QGroupBox* cornice(QWidget* parent, const QString& title, const QRect& place) {
  auto* group = new QGroupBox(title, parent);
  group->setGeometry(place);
  return group;
}

// The time of the line that tells the end of a write or a run: two runs in
// one minute tell apart.
QString adesso() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// The line that tells how a run ended, at `ora`, with its report.
QString testoEsito(engine::EsitoCalcolo esito, const QString& ora, const QString& report) {
  using engine::EsitoCalcolo;
  switch (esito) {
    case EsitoCalcolo::Completato:
      return QStringLiteral("Calcolo terminato alle %1: relazione %2.").arg(ora, report);
    case EsitoCalcolo::Interrotto:
      return QStringLiteral("Calcolo interrotto alle %1 da un errore nei dati: la relazione %2 termina con i "
                            "messaggi dell'interruzione.")
          .arg(ora, report);
    case EsitoCalcolo::ErroreNumerico:
      return QStringLiteral("Calcolo non riuscito alle %1 per un errore numerico: la relazione %2 termina con il "
                            "messaggio dell'errore.")
          .arg(ora, report);
    case EsitoCalcolo::ErroreFile:
      return QStringLiteral("Calcolo non eseguito alle %1: errore nei file di input o di output, la relazione %2 "
                            "non è stata scritta.")
          .arg(ora, report);
    case EsitoCalcolo::NessunProgramma:
      return QStringLiteral("Calcolo non eseguito alle %1: nessun programma scelto.").arg(ora);
    case EsitoCalcolo::MemoriaEsaurita:
      return QStringLiteral("Calcolo non riuscito alle %1: memoria esaurita, la relazione %2 non è stata scritta.")
          .arg(ora, report);
    case EsitoCalcolo::Annullato:
      return QStringLiteral("Calcolo interrotto alle %1 dall'utente: la relazione %2 non è stata scritta.")
          .arg(ora, report);
  }
  return {};
}

// The step a run starts, as the line under the options tells it.
QString testoFase(engine::FaseCalcolo fase, int passo, int totale) {
  using engine::FaseCalcolo;
  switch (fase) {
    case FaseCalcolo::LetturaTelai:
      return QStringLiteral("lettura del telaio %1 di %2").arg(passo).arg(totale);
    case FaseCalcolo::CondensazioneTelai:
      return QStringLiteral("condensazione del telaio %1 di %2").arg(passo).arg(totale);
    case FaseCalcolo::SistemaImpalcati:
      return QStringLiteral("soluzione del sistema degli impalcati");
    case FaseCalcolo::SchemiDiCarico:
      return QStringLiteral("schema di carico %1").arg(passo);
  }
  return {};
}

// What the box of "Nodi comuni ai telai" says of its cost: the shared nodes
// are one block of the storeys' system, which grows with their number.
const QString kCostoNodiComuni = QStringLiteral(
    "Con migliaia di nodi comuni il calcolo chiede più tempo e memoria (20 x 20 pilastri su 15 piani: 6000 nodi "
    "comuni, secondi di calcolo e centinaia di MB); un calcolo in corso si può interrompere.");

QPushButton* pulsante(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  return button;
}

// After a run of the frames' input that found the structure's system
// singular, what keeps the building from standing, in the job's words.
void spiegaFermata(context::AppContext& context, engine::EsitoCalcolo esito) {
  if (esito != engine::EsitoCalcolo::ErroreNumerico) return;
  job::Snapshot dati;
  try {
    dati = job::Snapshot::read(context.database(), context.openJobId());
  } catch (const db::Error&) {
    return;  // the engine's own box has said what it could
  }
  std::string cause;
  for (const frames::Instabilita& c : frames::instabilita(frames::TelaiComposti(dati))) {
    cause += (cause.empty() ? "" : "; ") + ("piano " + std::to_string(c.piano) + ", " + c.messaggio);
  }
  if (cause.empty()) cause = "nessun piano risulta privo di telai; verificare i pilastri e le travi assenti dei telai";
  context.dialogs().info(
      QString::fromStdString("Il calcolo non ha potuto risolvere il sistema della struttura: " + cause + "."),
      QStringLiteral("Calcolo interrotto"), ui::Icon::Warning);
}

}  // namespace

// What the run asks of the window: its message boxes, the program choice, its
// progress and its stop. The run calls it from its own thread: the boxes are
// shown in the window's, the run waiting for their answer; the progress goes
// through the window's event loop, the run going on.
class FormQuenzar::Porta : public engine::PortaCalcolo {
 public:
  explicit Porta(FormQuenzar& finestra) : finestra_(finestra) {}

  void messaggio(const std::string& titolo, const std::string& testo, base::Icona icona) override {
    nellaFinestra([&] {
      finestra_.context_.dialogs().info(QString::fromStdString(testo), QString::fromStdString(titolo),
                                        icona == base::Icona::Esclamazione ? ui::Icon::Warning : ui::Icon::None);
    });
  }

  // One box naming the file and why, as the database's boxes do; the same line on stderr.
  void erroreFile(const std::string& motivo) override {
    const std::string testo = engine::kTestoErroreFile + (motivo.empty() ? "" : ": " + motivo);
    nellaFinestra([&] {
      ui::diciConBox(finestra_.context_.dialogs(), QString::fromStdString(testo), std::cerr,
                     QString::fromStdString(engine::kTitoloErroreFile), ui::Icon::Warning);
    });
  }

  std::string ScegliProgramma() override {
    std::string scelto;
    nellaFinestra([&] {
      FormSceltaProgramma scelta(finestra_);
      scelta.exec();
      scelto = finestra_.programmaScelto().toStdString();
    });
    return scelto;
  }

  void NotificaFase(engine::FaseCalcolo fase, int passo, int totale) override {
    FormQuenzar* finestra = &finestra_;
    QMetaObject::invokeMethod(
        finestra, [finestra, fase, passo, totale] { finestra->mostraFase(fase, passo, totale); },
        Qt::QueuedConnection);
  }

  const std::atomic<bool>* richiestaAnnullamento() override { return &finestra_.annulla_; }

 private:
  // `lavoro` done in the window's thread, the caller waiting for it.
  template <class F>
  void nellaFinestra(F lavoro) {
    if (QThread::currentThread() == finestra_.thread()) {
      lavoro();
    } else {
      QMetaObject::invokeMethod(&finestra_, lavoro, Qt::BlockingQueuedConnection);
    }
  }

  FormQuenzar& finestra_;
};

// The window while a run goes on: "Interrompi calcolo" in the place of
// "Esegui calcolo", the bar shown, the check, Grid1 and the options disabled
// (the run reads none of them, and a new input written meanwhile would not be
// the one that runs); all as it was at its end.
class FormQuenzar::CalcoloInCorso {
 public:
  explicit CalcoloInCorso(FormQuenzar& f) : f_(f) {
    f_.inCorso_ = true;
    f_.annulla_ = false;
    f_.dopoIlCalcolo_.clear();
    std::vector<QWidget*> comandi{f_.verifica_, f_.grid1_};
    for (QGroupBox* gruppo : f_.pannello_->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
      comandi.push_back(gruppo);
    for (QWidget* w : comandi) {
      attivi_.emplace_back(w, w->isEnabled());
      w->setEnabled(false);
    }
    f_.cmbEseguiCalcolo_->hide();
    f_.cmbInterrompiCalcolo_->setEnabled(true);
    f_.cmbInterrompiCalcolo_->show();
    f_.barraCalcolo_->setRange(0, 0);
    f_.barraCalcolo_->show();
    f_.lblEsito_->setText(QStringLiteral("Calcolo in corso: lettura dei dati."));
  }
  ~CalcoloInCorso() {
    f_.barraCalcolo_->hide();
    f_.cmbInterrompiCalcolo_->hide();
    f_.cmbEseguiCalcolo_->show();
    for (auto [w, attivo] : attivi_) w->setEnabled(attivo);
    f_.inCorso_ = false;
  }
  CalcoloInCorso(const CalcoloInCorso&) = delete;
  CalcoloInCorso& operator=(const CalcoloInCorso&) = delete;

 private:
  FormQuenzar& f_;
  std::vector<std::pair<QWidget*, bool>> attivi_;
};

// The three buttons of the panel disabled for the life of the object.
class FormQuenzar::PulsantiOccupati {
 public:
  explicit PulsantiOccupati(FormQuenzar& f) : f_(f) {
    f_.cmbEseguiCalcolo_->setEnabled(false);
    f_.cmbMostraInput_->setEnabled(false);
    f_.cmbMostraOutput_->setEnabled(false);
  }
  ~PulsantiOccupati() { f_.mostraStato(); }
  PulsantiOccupati(const PulsantiOccupati&) = delete;
  PulsantiOccupati& operator=(const PulsantiOccupati&) = delete;

 private:
  FormQuenzar& f_;
};

FormQuenzar::FormQuenzar(context::AppContext& context) : context_(context), funzioneCalcolo_(eseguiCalcolo) {
  setWindowTitle(QStringLiteral("Quenzar"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  costruisciControlli(central);
  buildMenus();
  const QSize progetto(kAreaProgetto.width(), kAreaProgetto.height() + menuBar()->sizeHint().height());
  setMinimumSize(progetto);
  resize(progetto);
  layout()->activate();
  ui::followResize(*central, [this](QSize area) { dispostiControlli(area); });
}

FormQuenzar::~FormQuenzar() = default;

void FormQuenzar::costruisciControlli(QWidget* central) {
  grid1_ = new ui::FlexGrid(central);
  grid1_->setObjectName(QStringLiteral("Grid1"));
  connect(grid1_, &ui::FlexGrid::doubleClicked, this, [this] { vaiAlProblema(); });
  connect(grid1_, &ui::FlexGrid::characterTyped, this, [this](int code) {
    if (code == 13) vaiAlProblema();
  });
  connect(grid1_, &ui::FlexGrid::enterCell, this, [this](int row, int) { evidenziaRiga(row, true); });
  connect(grid1_, &ui::FlexGrid::leaveCell, this, [this](int row, int) { evidenziaRiga(row, false); });

  label1_ = new QLabel(QStringLiteral("Operare con  doppio click  sulla voce da verificare"), central);
  label1_->setObjectName(QStringLiteral("Label1"));
  verifica_ = pulsante(central, "SSCommand3", QStringLiteral("&Verifica"), QRect(392, 10, 120, 30));
  connect(verifica_, &QPushButton::clicked, this, [this] { preVerifica(); });

  pannello_ = new QWidget(central);
  pannello_->setObjectName(QStringLiteral("PannelloOpzioni"));
  pannello_->resize(660, 180);
  pannello_->hide();
  QGroupBox* modalita = cornice(pannello_, QStringLiteral("Modalità operative"), QRect(0, 0, 215, 80));
  chbDefEst_ = casella(modalita, "ChbDefEst", QStringLiteral("Deformabilità estensionale"), 22);
  chbDefTag_ = casella(modalita, "ChbDefTag", QStringLiteral("Deformabilità a taglio"), 48);
  QGroupBox* sistema = cornice(pannello_, QStringLiteral("Sistema di misura"), QRect(222, 0, 215, 80));
  opbSI_ = opzione(sistema, "OpbSI", QStringLiteral("Sistema Internazionale"), 22, true);
  opbST_ = opzione(sistema, "OpbST", QStringLiteral("Sistema tecnico"), 48, false);
  QGroupBox* output = cornice(pannello_, QStringLiteral("Opzioni di output"), QRect(0, 88, 215, 52));
  chbStampaRig_ = casella(output, "ChbStampaRig", QStringLiteral("Stampa rigidezza"), 22);
  QGroupBox* modale = cornice(pannello_, QStringLiteral("Analisi Modale"), QRect(444, 0, 215, 106));
  opbSRSS_ = opzione(modale, "OpbSRSS", QStringLiteral("SRSS"), 22, true);
  opbCQC_ = opzione(modale, "OpbCQC", QStringLiteral("CQC"), 48, false);
  chbOutRid_ = casella(modale, "ChbOutRid", QStringLiteral("Output ridotto"), 74);
  // Beyond the frames' own method: every node two frames hold moves
  // vertically once, so a column of both directions shortens once. Only
  // columns that shorten leave the node free to move, hence the tie to
  // "Deformabilità estensionale".
  QGroupBox* spazio = cornice(pannello_, QStringLiteral("Telai nello spazio"), QRect(222, 88, 215, 52));
  chbNodiComuni_ = casella(spazio, "ChbNodiComuni", QStringLiteral("Nodi comuni ai telai"), 22);
  chbNodiComuni_->setToolTip(QStringLiteral(
      "Se spuntata, ogni nodo comune a due telai ha un solo spostamento verticale nel calcolo; l'input scritto "
      "non cambia. Richiede la deformabilità estensionale."));
  chbNodiComuni_->setToolTip(chbNodiComuni_->toolTip() + QLatin1Char(' ') + kCostoNodiComuni);
  chbNodiComuni_->setEnabled(false);
  suggerimentiOpzioni(*pannello_);
  cmbMostraInput_ = pulsante(pannello_, "CmbMostraInput", QStringLiteral("Mostra Input"), QRect(0, 148, 215, 30));
  cmbEseguiCalcolo_ =
      pulsante(pannello_, "CmbEseguiCalcolo", QStringLiteral("Esegui calcolo"), QRect(222, 148, 215, 30));
  cmbMostraOutput_ = pulsante(pannello_, "CmbMostraOutput", QStringLiteral("Mostra Output"), QRect(444, 148, 215, 30));
  connect(cmbMostraInput_, &QPushButton::clicked, this, [this] { mostraInput(); });
  connect(cmbEseguiCalcolo_, &QPushButton::clicked, this, [this] { avviaCalcolo(); });
  connect(cmbMostraOutput_, &QPushButton::clicked, this, [this] { mostraOutput(); });
  // In the place of "Esegui calcolo" while a run goes on; the bar in the
  // panel's one free place, under "Analisi Modale": the window keeps its size.
  cmbInterrompiCalcolo_ = pulsante(pannello_, "CmbInterrompiCalcolo", QStringLiteral("Interrompi calcolo"),
                                   cmbEseguiCalcolo_->geometry());
  cmbInterrompiCalcolo_->hide();
  connect(cmbInterrompiCalcolo_, &QPushButton::clicked, this, [this] { interrompiCalcolo(); });
  barraCalcolo_ = new QProgressBar(pannello_);
  barraCalcolo_->setObjectName(QStringLiteral("BarraCalcolo"));
  barraCalcolo_->setGeometry(444, 114, 215, 22);
  barraCalcolo_->setTextVisible(false);  // the line under the options names the step
  barraCalcolo_->hide();
  // The run takes the option as it is then: the notices of the input written say what it will do.
  connect(chbDefEst_, &QCheckBox::toggled, this, [this](bool estensibili) {
    if (avvisi_) mostraAvvisi();
    chbNodiComuni_->setEnabled(estensibili);
  });

  // The report numbers the frames 1..n in the order the input holds them; the
  // list says which of the job's frames each is, before and after a run.
  lblTelai_ = new QLabel(QStringLiteral("Telai della relazione"), central);
  lblTelai_->setObjectName(QStringLiteral("LblTelai"));
  lstTelai_ = new QListWidget(central);
  lstTelai_->setObjectName(QStringLiteral("LstTelai"));
  // The end of the last write or run: without it a run leaves the window as it was.
  lblEsito_ = new QLabel(central);
  lblEsito_->setObjectName(QStringLiteral("LblEsito"));
  lblEsito_->setWordWrap(true);
  lblEsito_->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is, never read as markup
  lblEsito_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  lblEsito_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The boxes that show the names of the run's files and the program choice's
  // answer; the window keeps them in its members, these only mirror them.
  auto* frmFile = new QWidget(central);
  frmFile->setObjectName(QStringLiteral("FrmFile"));
  frmFile->hide();
  txtFi_ = new QLineEdit(frmFile);
  txtFi_->setObjectName(QStringLiteral("TxtFi"));
  txtFo_ = new QLineEdit(frmFile);
  txtFo_->setObjectName(QStringLiteral("TxtFo"));
  txtComodo_ = new QLineEdit(central);
  txtComodo_->setObjectName(QStringLiteral("TxtComodo"));
  txtComodo_->hide();
}

// At the design size every control stands where it was designed.
void FormQuenzar::dispostiControlli(QSize area) {
  const QSize a = area.expandedTo(kAreaProgetto);
  const int gx = a.width() - kAreaProgetto.width();
  const int gy = a.height() - kAreaProgetto.height();
  grid1_->setGeometry(10, 10, 372 + gx, 200 + gy);
  label1_->setGeometry(10, 214 + gy, 372 + gx, 18);
  verifica_->move(392 + gx, 10);
  lblTelai_->setGeometry(392 + gx, 48, 278, 18);
  lstTelai_->setGeometry(392 + gx, 66, 278, 166 + gy);
  pannello_->move(10, 240 + gy);
  lblEsito_->setGeometry(10, 426 + gy, 660 + gx, 38);
}

void FormQuenzar::buildMenus() {
  const auto voce = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  voce(file, "mnuModificaIni", QStringLiteral("&Modifica file di inizializazione"), [this] { modificaFileIni(); });
  voce(file, "mnuEsci", QStringLiteral("&Esci"), [this] {
    // At once, unless a window holds what was typed and not stored: then as "Fine Sessione" asks.
    if (context_.windows().haSospesi() && !context_.dialogs().askYesNo(QStringLiteral("Volete uscire ? "))) return;
    context_.quit();
  });
  QMenu* aiuto = menuBar()->addMenu(QStringLiteral("&?"));
  voce(aiuto, "mnuLicenza", QStringLiteral("&Licenza"), [this] { apriLicenza(); });
  voce(aiuto, "mnuDocumentazione", QStringLiteral("&Documentazione"), [this] { documentazione(); });
  voce(aiuto, "mnuInformazioni", QStringLiteral("&Infotmazioni su Quenzar"), [this] { apriInformazioni(); });
}

void FormQuenzar::load() {
  ui::centreOnScreen(*this);
  engine::ImpostazioniPredefinite(impostazioni_);
  engine::CampiImpostati campi;
  // A settings file too large to read, or with an option neither true nor
  // false, is said, and the defaults stand; so is each place passed over
  // because another user could have chosen its settings.
  std::vector<base::ErroreFile> nonLetti;
  const auto rifiuto = engine::LeggiFileIni(impostazioni_, context_.programFolder().string(), &campi, &nonLetti);
  if (rifiuto) nonLetti.push_back(*rifiuto);
  for (const base::ErroreFile& file : nonLetti) {
    context_.dialogs().info(
        QString::fromStdString(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Maiuscola, file)) +
            QStringLiteral("."),
        ui::defaultTitle(), ui::Icon::Warning);
  }
  engine::LeggiRigaComando(impostazioni_, context_.argomenti(), &campi);
  // The folder in which each space-frame run makes its private one; nothing is made here.
  if (impostazioni_.CartellaTemp.empty()) impostazioni_.CartellaTemp = base::CartellaWindows();
  compilaFrom(impostazioni_, campi);
}

// ---- fields ----

QString FormQuenzar::fileInputCalcolo() const { return nomeMostrato(fileInput_); }

void FormQuenzar::setFileInputCalcolo(const QString& nome) { setPercorsoInputCalcolo(percorsoDi(nome)); }

void FormQuenzar::setPercorsoInputCalcolo(const std::filesystem::path& nome) {
  fileInput_ = nome;
  txtFi_->setText(nomeMostrato(nome));
  impostazioni_.TipoProgramma.clear();
  inputDaiTelai_ = false;
  calcolatoInput_ = false;
  setWindowTitle(QStringLiteral("Quenzar"));  // an input of no job's
  mostraTelai({});
  avvisi_.reset();  // the notices were of the input before
  esito_.clear();
  fermo_.clear();
  mostraStato();
}

QString FormQuenzar::fileOutputCalcolo() const { return nomeMostrato(fileOutput_); }

void FormQuenzar::setFileOutputCalcolo(const QString& nome) { setPercorsoOutputCalcolo(percorsoDi(nome)); }

void FormQuenzar::setPercorsoOutputCalcolo(const std::filesystem::path& nome) {
  fileOutput_ = nome;
  txtFo_->setText(nomeMostrato(nome));
}

QString FormQuenzar::programmaScelto() const { return programmaScelto_; }

void FormQuenzar::setProgrammaScelto(const QString& risposta) {
  programmaScelto_ = risposta;
  txtComodo_->setText(risposta);
}

void FormQuenzar::compilaFrom(bool OutRid, bool CalcRig, bool SovrCQC, bool DefEst, bool DefTag, bool SistInt,
                              const QString& FI, const QString& FO) {
  engine::ImpostazioniCalcolo i;
  i.OutRid = OutRid;
  i.CalcRig = CalcRig;
  i.SovrCQC = SovrCQC;
  i.DefEst = DefEst;
  i.DefTag = DefTag;
  i.SistInt = SistInt;
  i.FileInp = percorsoDi(FI).native();
  i.FileOut = percorsoDi(FO).native();
  using engine::Campo;
  compilaFrom(i, {Campo::OutRid, Campo::CalcRig, Campo::SovrCQC, Campo::DefEst, Campo::DefTag, Campo::SistInt,
                  Campo::FileInp, Campo::FileOut});
}

void FormQuenzar::compilaFrom(const engine::ImpostazioniCalcolo& i, const engine::CampiImpostati& campi) {
  using engine::Campo;
  const auto impostato = [&campi](Campo c) { return campi.contains(c); };
  if (impostato(Campo::OutRid)) chbOutRid_->setChecked(i.OutRid);
  if (impostato(Campo::CalcRig)) chbStampaRig_->setChecked(i.CalcRig);
  if (impostato(Campo::SovrCQC)) (i.SovrCQC ? opbCQC_ : opbSRSS_)->setChecked(true);
  if (impostato(Campo::DefEst)) chbDefEst_->setChecked(i.DefEst);
  if (impostato(Campo::DefTag)) chbDefTag_->setChecked(i.DefTag);
  if (impostato(Campo::SistInt)) (i.SistInt ? opbSI_ : opbST_)->setChecked(true);
  if (impostato(Campo::NodiComuni)) chbNodiComuni_->setChecked(i.NodiComuni);
  if (impostato(Campo::FileInp)) {
    const std::string tipo = impostazioni_.TipoProgramma;
    setPercorsoInputCalcolo(i.FileInp);
    impostazioni_.TipoProgramma = tipo;
  }
  if (impostato(Campo::FileOut)) setPercorsoOutputCalcolo(i.FileOut);
}

// ---- pre-check ----

bool FormQuenzar::preVerifica() {
  if (!consentiUscita()) return false;
  const std::int64_t job = context_.openJobId();
  // What is typed in the windows counts, settled before the job is read: the
  // floor window stores it, and what it cannot store stops the check, which
  // would go on with the value stored before (the window has said why); the
  // frames window and the coordinates editor ask about theirs, as when
  // another job opens, Annulla stopping the check with nothing written; the
  // other windows store theirs, and a value one of them refuses stops the
  // check too. Settled later, a load saved at the question would miss the
  // input that F6 writes from the job read now.
  if (context_.windows().isLoaded<editors::FrmPiano>() && !context_.windows().get<editors::FrmPiano>().salvaPiano()) {
    return false;
  }
  if (!context_.windows().confirmJobLeave()) return false;
  if (!context_.windows().memorizzaTuttiSospesi()) return false;

  // One reading of the job for the check and for the writer; no rows of a job
  // that could not be read are shown as missing data. No open job is one the
  // job list deleted: it is gone as a read of it would find.
  job::Snapshot dati;
  try {
    if (job == 0) throw job::jobGone(context_.database(), job);
    dati = job::Snapshot::read(context_.database(), job);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    // The input of an earlier write may no longer be the job as stored now.
    if (inputDaiTelai_) cmbEseguiCalcolo_->setEnabled(false);
    return false;
  }
  const std::string nome = dati.cantiere ? dati.cantiere->Nome.value_or(std::string()) : std::string();
  // Checked, the open job is the window's, whatever the check finds: no
  // frames of another job's input are listed as its report's.
  mostraCantiere(ui::testoMostrabile(QString::fromStdString(nome)));
  mostraTelai({});

  ui::FlexGrid& g = *grid1_;
  avvisi_.reset();
  g.setRows(1);
  g.setCols(3);
  for (int c = 0; c < 3; ++c) g.setColWidthTwips(c, kLarghezze[c]);
  g.setText(0, 0, QStringLiteral("Descrizione"));
  g.setText(0, 1, QStringLiteral("Piano"));
  g.setText(0, 2, QStringLiteral("Oper"));
  const auto riga = [&g](const QString& messaggio, const QString& piano, const QString& codice) {
    g.addItem(messaggio + QLatin1Char('\t') + piano + QLatin1Char('\t') + codice);
  };

  const char* lettere[] = {"S", "R", "E", "B", "I"};
  for (std::size_t k : frames::coefficientiMancanti(dati.coefficienti.value())) {
    const QString lettera = QString::fromLatin1(lettere[k]);
    riga(lettera + QStringLiteral(" omesso"), QStringLiteral("-"), lettera);
  }

  const std::optional<double> modulo = dati.cantiere ? dati.cantiere->ModuloElast : std::nullopt;
  if (!modulo || *modulo <= 0) riga(QStringLiteral("Modulo Elastico omesso"), QStringLiteral("-"), QStringLiteral("ModElast"));

  // The storey height must be above 0; the others only not empty and not 0.
  const struct {
    const char* messaggio;
    const char* codice;
  } voci[] = {{"H Piano omesso", "H_Piano"}, {"Area Piano omesso", "Area_Piano"}, {"Xm omesso", "Xm"},
              {"Ym omesso", "Ym"},           {"Wi Piano omesso", "Wi_Piano"}};
  for (const frames::DatoMancante& d : frames::datiPianiMancanti(dati.piani, true)) {
    const auto& voce = voci[std::size_t(d.dato)];
    riga(QString::fromUtf8(voce.messaggio), QString::number(d.piano), QString::fromLatin1(voce.codice));
  }
  // The job's frames, composed once for the check, the writer and the stop before the run.
  const frames::TelaiComposti telai(dati);
  // A building the frames cannot hold up is not run: the engine would only say "matrice singolare".
  for (const frames::Instabilita& i : frames::instabilita(telai)) {
    riga(QString::fromStdString(i.messaggio), QString::number(i.piano), QStringLiteral("Telai"));
  }
  const int mancanti = g.rows() - 1;
  // A description is never cut: its column is as wide as the longest (and the user may widen it more).
  g.autoSize(0);

  if (mancanti == 0) {
    // Told of the input written, and of no input the writer refuses.
    if (generaInputCalcolo(telai)) elencaAvvisi(telai);
  } else {
    // The input of an earlier write no longer stands for the job as it is now.
    fermo_ = QStringLiteral(
                 "La verifica dei dati del cantiere %1 ha trovato %2 dati mancanti o non validi, elencati "
                 "sopra: completarli, poi eseguire di nuovo la verifica (F6) prima del calcolo.")
                 .arg(ui::testoMostrabile(QString::fromStdString(nome)))
                 .arg(g.rows() - 1);
    mostraStato();
  }
  return true;
}

void FormQuenzar::elencaAvvisi(const frames::TelaiComposti& telai) {
  avvisi_ = AvvisiInput{frames::pilastriFuoriLinea(telai), frames::telaiSempreEstensibili(telai),
                        frames::nodiCondivisi(telai), frames::quasiLabili(telai)};
  mostraAvvisi();
}

void FormQuenzar::mostraAvvisi() {
  grid1_->setRows(1);
  std::vector<frames::Avviso> avvisi = avvisi_->fuoriLinea;
  // With extensible members asked for, the generic frames are computed as asked.
  if (!chbDefEst_->isChecked()) avvisi.insert(avvisi.end(), avvisi_->generici.begin(), avvisi_->generici.end());
  avvisi.insert(avvisi.end(), avvisi_->comuni.begin(), avvisi_->comuni.end());
  avvisi.insert(avvisi.end(), avvisi_->quasiLabili.begin(), avvisi_->quasiLabili.end());
  for (const frames::Avviso& a : avvisi) {
    const QString piano = a.piano == 0 ? QStringLiteral("-") : QString::number(a.piano);
    grid1_->addItem(kAvviso + QString::fromStdString(a.messaggio) + QLatin1Char('\t') + piano +
                    QStringLiteral("\tAvviso"));
  }
  grid1_->autoSize(0);
}

void FormQuenzar::openJobChanged() {
  avvisi_.reset();
  grid1_->setRows(1);
  // Also the same job opened again: what was typed since the write may have been stored with it.
  if (inputDaiTelai_) {
    fermo_ = cantiereInput_ == context_.openJobId()
                 ? QStringLiteral(
                       "Il cantiere %1 è stato aperto di nuovo: eseguire la verifica (F6) per scriverne "
                       "l'input com'è ora prima del calcolo.")
                       .arg(nomeCantiereInput_)
                 : QStringLiteral(
                       "Il file di input è stato scritto per il cantiere %1, non per il cantiere aperto: "
                       "eseguire la verifica (F6) del cantiere aperto prima del calcolo.")
                       .arg(nomeCantiereInput_);
    // A failed check of another job named that job: the window is the input's again.
    mostraInputScritto();
  } else if (!fermo_.isEmpty()) {
    // The stop of a check (or of a write) of the job before: its rows are gone, so
    // is the job; the input is no job's and the open one is still to be checked.
    setWindowTitle(QStringLiteral("Quenzar"));
    fermo_ = QStringLiteral("Eseguire la verifica (F6) del cantiere aperto prima del calcolo.");
  }
  mostraStato();
}

bool FormQuenzar::fileDiAltroCantiere() const { return inputDaiTelai_ && cantiereInput_ != context_.openJobId(); }

void FormQuenzar::mostraStato() {
  if (inCorso_) return;  // the run's line and buttons; the state is shown again at its end
  lblEsito_->setText(fermo_.isEmpty() ? esito_ : fermo_);
  cmbEseguiCalcolo_->setEnabled(fermo_.isEmpty());
  // The files of another job's input are not offered as the open job's.
  cmbMostraInput_->setEnabled(!fileDiAltroCantiere());
  cmbMostraOutput_->setEnabled(!fileDiAltroCantiere());
}

void FormQuenzar::showWindow() { ui::showInFront(*this); }

void FormQuenzar::evidenziaRiga(int row, bool corrente) {
  if (row < 1) return;
  const QColor colore = corrente ? QColor(255, 255, 0) : QColor(Qt::white);
  for (int c = 0; c < grid1_->cols(); ++c) grid1_->setCellBackground(row, c, colore);
}

void FormQuenzar::mostraCantiere(const QString& nome) {
  setWindowTitle(QStringLiteral("Quenzar - CANTIERE: ") + nome.toUpper());
}

void FormQuenzar::mostraInputScritto() {
  mostraCantiere(nomeCantiereInput_);
  mostraTelai(telaiInput_);
}

void FormQuenzar::mostraTelai(const std::vector<std::string>& telai) {
  lstTelai_->clear();
  for (std::size_t k = 0; k < telai.size(); ++k) {
    lstTelai_->addItem(QStringLiteral("TELAIO N. %1: %2").arg(k + 1).arg(QString::fromStdString(telai[k])));
  }
}

void FormQuenzar::calcolaASolWi() { vaiAlProblema(); }

void FormQuenzar::vaiAlProblema() {
  const int r = grid1_->row();
  auto piano = std::int64_t(db::valPointOnly(grid1_->text(r, 1).toStdString()));
  const QString codice = grid1_->text(r, 2).trimmed();
  if (piano >= 1) {
    passo([&] { context_.structureView().scegliRigaPiano(int(piano) - 1); });
  } else if (context_.structureViewLoaded()) {
    // A row of the whole job ("-") names no storey: the structure window stays on the one it
    // shows, with its plan and its editors, and the floor window opens on that one.
    piano = context_.structureView().pianoSelezionato().value_or(0);
  }

  using Casella = editors::FrmPiano::Casella;
  const struct {
    const char* codice;
    Casella box;
  } caselle[] = {{"S", Casella::S},
                 {"R", Casella::R},
                 {"E", Casella::E},
                 {"B", Casella::B},
                 {"I", Casella::I},
                 {"H_Piano", Casella::HPiano},
                 {"ModElast", Casella::ModuloElast},
                 {"Wi_Piano", Casella::WiPiano}};
  for (const auto& c : caselle) {
    if (codice != QLatin1String(c.codice)) continue;
    const std::int64_t job = context_.openJobId();
    editors::FrmPiano& piani = context_.windows().get<editors::FrmPiano>();
    if (piani.mostraPerPiano(job, piano)) piani.fuocoSuCasella(c.box);
    return;
  }
  if (codice == QLatin1String("Area_Piano") || codice == QLatin1String("Xm") || codice == QLatin1String("Ym")) {
    // The tool starts only on a storey the structure window shows: closed
    // with F1 (loaded again, it shows no job) or holding fewer storeys, this
    // window would hide and leave nothing on screen.
    if (!context_.structureView().pianoSelezionato()) {
      context_.dialogs().info(QStringLiteral("Il piano %1 non è mostrato nella finestra della struttura: aprire il "
                                             "cantiere da Gestione cantieri, poi eseguire di nuovo la verifica (F6).")
                                  .arg(piano),
                              QStringLiteral("Quenzar"), ui::Icon::Warning);
      return;
    }
    hide();
    passo([this] { context_.structureView().CalcolaAreaBaric(); });
  }
}

// ---- input and run ----

void FormQuenzar::generaInputCalcolo() {
  const std::int64_t job = context_.openJobId();
  job::Snapshot dati;
  try {
    dati = job::Snapshot::read(context_.database(), job);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    fermo_ =
        QStringLiteral("Il cantiere non è stato letto alle %1: il file di input non è stato scritto.").arg(adesso());
    mostraStato();
    return;
  }
  generaInputCalcolo(frames::TelaiComposti(dati));
}

bool FormQuenzar::generaInputCalcolo(const frames::TelaiComposti& composti) {
  const ui::BusyCursor busy;
  const job::Snapshot& dati = composti.dati();
  context::FramesView& telai = context_.view<context::FramesView>();
  telai.cursoreTelai().setRecordSource(job::framesOf(dati.job));
  const bool letti = ui::refresh(context_.dialogs(), {&telai.cursoreTelai()});
  const std::optional<context::EngineInputFiles> scritti = letti ? telai.writeEngineInput(composti) : std::nullopt;
  if (!scritti) {
    // The read or the writer has said why; the file of an earlier write is not run as if current.
    fermo_ = QStringLiteral("Il file di input non è stato scritto alle %1: il calcolo non può essere eseguito.")
                 .arg(adesso());
    mostraStato();
    return false;
  }
  setPercorsoInputCalcolo(scritti->input);
  setPercorsoOutputCalcolo(scritti->report);
  inputDaiTelai_ = true;
  fermataRigida_ = frames::fermataInestensibile(composti);
  cantiereInput_ = dati.job;
  const std::string nome = dati.cantiere ? dati.cantiere->Nome.value_or(std::string()) : std::string();
  nomeCantiereInput_ = ui::testoMostrabile(QString::fromStdString(nome));
  telaiInput_ = scritti->telai;
  mostraInputScritto();
  esito_ = QStringLiteral("File di input %1 scritto alle %2; il calcolo non è ancora stato eseguito.")
               .arg(fileInputCalcolo(), adesso());
  mostraStato();
  // Placed as it is shown (showWindow), never shown first and placed after:
  // placed again before the desktop has framed it, its title bar would land
  // over the structure window's lists.
  if (!isVisible()) showWindow();
  pannello_->show();
  return true;
}

void FormQuenzar::leggiOpzioniFinestra() {
  impostazioni_.OutRid = chbOutRid_->isChecked();
  impostazioni_.CalcRig = chbStampaRig_->isChecked();
  impostazioni_.SovrCQC = opbCQC_->isChecked();
  impostazioni_.DefEst = chbDefEst_->isChecked();
  impostazioni_.DefTag = chbDefTag_->isChecked();
  impostazioni_.SistInt = opbSI_->isChecked();
  // The engine ties every common node (/NC) on the input as written: the
  // tie has that one home, so nothing is ever tied twice.
  impostazioni_.NodiComuni = chbDefEst_->isChecked() && chbNodiComuni_->isChecked();
  impostazioni_.FileInp = fileInput_.native();
  impostazioni_.FileOut = fileOutput_.native();
}

void FormQuenzar::avviaCalcolo() {
  if (inCorso_) return;
  calcolaInput();
  // The ways out the user took during the run, answering with its stop, taken
  // again once the run and its click are over, as the user's next actions,
  // in the order taken.
  for (auto& uscita : std::exchange(dopoIlCalcolo_, {})) {
    QMetaObject::invokeMethod(this, [uscita] { uscita(); }, Qt::QueuedConnection);
  }
}

void FormQuenzar::calcolaInput() {
  if (inputDaiTelai_ && cantiereInput_ != context_.openJobId()) {
    context_.dialogs().info(QStringLiteral("Il file di input è stato scritto per il cantiere ") + nomeCantiereInput_ +
                                QStringLiteral(", che non è il cantiere aperto: eseguire la verifica (F6) del cantiere "
                                               "aperto prima del calcolo."),
                            QStringLiteral("Quenzar"), ui::Icon::Warning);
    return;
  }
  const PulsantiOccupati occupati(*this);
  leggiOpzioniFinestra();
  // What the engine would stop on with inextensible columns is said before the run, in the job's words.
  if (inputDaiTelai_ && !impostazioni_.DefEst && fermataRigida_) {
    context_.dialogs().info(QString::fromStdString(*fermataRigida_), QStringLiteral("Calcolo non eseguito"),
                            ui::Icon::Warning);
    return;
  }
  // The frames window writes international units with no units record.
  if (opbST_->isChecked() && inputDaiTelai_ &&
      !context_.dialogs().askOkCancel(
          QStringLiteral("Il file di input scritto dalla finestra dei telai usa il Sistema Internazionale (kN, m, "
                         "N/mm²): con il Sistema tecnico i risultati non sono corretti. Eseguire comunque il calcolo?"),
          QStringLiteral("Sistema di misura"), ui::Icon::Warning)) {
    return;
  }
  const engine::EsitoCalcolo esito = calcolaInDisparte();
  // A run stopped leaves the report of before, if any, which is not this input's.
  if (esito != engine::EsitoCalcolo::Annullato) calcolatoInput_ = true;
  if (inputDaiTelai_) spiegaFermata(context_, esito);
  setPercorsoOutputCalcolo(impostazioni_.FileOut);
  (impostazioni_.SistInt ? opbSI_ : opbST_)->setChecked(true);
  esito_ = testoEsito(esito, adesso(), fileOutputCalcolo());
}

engine::EsitoCalcolo FormQuenzar::calcolaInDisparte() {
  const CalcoloInCorso inCorso(*this);
  Porta porta(*this);
  engine::ImpostazioniCalcolo impostazioni = impostazioni_;
  engine::EsitoCalcolo esito = engine::EsitoCalcolo::Completato;
  std::exception_ptr errore;
  std::atomic<bool> finito{false};
  std::thread motore([&] {
    try {
      esito = funzioneCalcolo_(impostazioni, porta);
    } catch (...) {
      errore = std::current_exception();
    }
    finito = true;
    // Wakes the window's thread, which waits for its next event.
    QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
  });
  // The window's events handled until the run's end, with no event loop of
  // its own: the program's end (QCoreApplication::exit) leaves every event
  // loop at once, and the window would then wait for a run that waits for it
  // (a box, the program choice).
  while (!finito) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  motore.join();
  impostazioni_ = impostazioni;
  if (errore) std::rethrow_exception(errore);
  return esito;
}

void FormQuenzar::mostraFase(engine::FaseCalcolo fase, int passo, int totale) {
  // A step told as the run ended, or after its stop was asked, tells nothing.
  if (!inCorso_ || annulla_) return;
  lblEsito_->setText(QStringLiteral("Calcolo in corso: %1.").arg(testoFase(fase, passo, totale)));
  if (totale > 1) {
    barraCalcolo_->setRange(0, totale);
    barraCalcolo_->setValue(passo - 1);
  } else {
    barraCalcolo_->setRange(0, 0);  // one long step, or steps not counted beforehand
  }
}

void FormQuenzar::interrompiCalcolo() {
  if (!inCorso_ || annulla_) return;
  annulla_ = true;
  cmbInterrompiCalcolo_->setEnabled(false);
  lblEsito_->setText(QStringLiteral("Calcolo in corso: interruzione richiesta, nessuna relazione sarà scritta."));
}

bool FormQuenzar::chiediDiInterrompere() {
  if (!context_.dialogs().askYesNo(
          QStringLiteral("Il calcolo è in corso: fino alla sua fine la finestra Quenzar resta aperta, il cantiere "
                         "aperto non cambia e il file di input non viene scritto di nuovo. Interrompere il calcolo?"),
          QStringLiteral("Calcolo in corso"), ui::Icon::Warning)) {
    return false;
  }
  interrompiCalcolo();
  return true;
}

bool FormQuenzar::consentiUscita() {
  if (!inCorso_) return true;
  // Once its stop is asked, the run is not asked about again: the way out waits for its end.
  // Each way out waits: a later one does not take the place of one before.
  if (annulla_ || chiediDiInterrompere()) {
    const ui::WindowSlots::Uscita uscita = context_.windows().uscitaChiesta();
    const auto giaInAttesa = [&](const ui::WindowSlots::Uscita& u) { return u.stessa(uscita); };
    if (uscita && std::none_of(dopoIlCalcolo_.begin(), dopoIlCalcolo_.end(), giaInAttesa)) {
      dopoIlCalcolo_.push_back(uscita);
    }
  }
  return false;
}

bool FormQuenzar::confirmLeave() { return consentiUscita(); }

// ---- viewing ----

void FormQuenzar::mostraInput() { mostraFile(fileInput_, QStringLiteral("input")); }

void FormQuenzar::mostraOutput() {
  if (inputDaiTelai_ && !calcolatoInput_) {
    context_.dialogs().info(QStringLiteral("Il calcolo del file di input del cantiere ") + nomeCantiereInput_ +
                                QStringLiteral(" non è ancora stato eseguito: non c'è ancora un file di output."),
                            kTitoloVisualizzazione, ui::Icon::Warning);
    return;
  }
  mostraFile(fileOutput_, QStringLiteral("output"));
}

void FormQuenzar::modificaFileIni() {
  std::filesystem::path file = engine::FileIniInUso(context_.programFolder().string());
  if (file.empty()) file = engine::FileIniUtente();
  mostraFile(file, QStringLiteral("inizializazione"), true);
}

void FormQuenzar::mostraFile(const std::filesystem::path& file, const QString& quale, bool creaCartelle) {
  ui::Dialogs& dialogs = context_.dialogs();
  ui::FileViewer& viewer = context_.viewer();
  // The file as the boxes name it: "di output /dati/edif.out".
  const QString ilFile = file.empty() ? quale : quale + QLatin1Char(' ') + nomeMostrato(file);
  // The program tried and the system's reason, never a program not looked for.
  const auto senzaVisore = [&](int errore) {
    dialogs.info(QStringLiteral("Attenzione non è stato possibile avviare il programma ") + viewer.program() +
                     QStringLiteral(" (") + QString::fromStdString(base::motivoDiSistema(errore)) +
                     QStringLiteral("): impossibile visualizzare il file di ") + ilFile,
                 kTitoloVisualizzazione, ui::Icon::Warning);
  };
  if (const int errore = viewer.unavailable()) return senzaVisore(errore);
  if (file.empty()) {
    if (!dialogs.askOkCancel(
            QStringLiteral("Attenzione non è stato specificato il file di ") + quale +
                QStringLiteral(": creare un nuovo documento?"),
            kTitoloApertura, ui::Icon::Warning)) {
      return;
    }
  } else if (!base::EsisteFile(file.native())) {
    if (!dialogs.askOkCancel(QStringLiteral("Attenzione non è stato trovato il file di ") + quale +
                                 QStringLiteral(": creare un nuovo documento?"),
                             kTitoloApertura, ui::Icon::Warning)) {
      return;
    }
    // Created empty only where nothing stands (a link not followed): a
    // folder, a pipe or anything else there is left alone, never opened. One
    // that cannot be made is the viewer's to say, as it opens the name.
    if (creaCartelle) creaCartelleMancanti(file.parent_path());
    static_cast<void>(base::creaFileNuovo(file.native(), ""));
  }
  // A program that starts and then cannot show the file (xdg-open with no
  // handler for it) says why only on its standard error: its end is told here.
  const QString programma = viewer.program();
  const auto fine = [&dialogs, programma, ilFile](const ui::FineVisore& esito) {
    if (esito.riuscito()) return;
    dialogs.info(QStringLiteral("Attenzione il programma ") + programma +
                     QStringLiteral(" non ha potuto visualizzare il file di ") + ilFile + QStringLiteral(": ") +
                     esito.motivo() + QLatin1Char('.'),
                 kTitoloVisualizzazione, ui::Icon::Warning);
  };
  if (const int errore = viewer.start(file, fine)) senzaVisore(errore);
}

void FormQuenzar::documentazione() {
  // The installed README: it leads to every other document.
  const std::filesystem::path file = cartellaDocumenti(context_.programFolder()) / "README.md";
  if (!base::EsisteFile(file.native())) {
    context_.dialogs().info(QStringLiteral("Attenzione non è stato trovato il file della documentazione ") +
                                QString::fromStdString(file.string()) + QStringLiteral("."),
                            kTitoloApertura, ui::Icon::Warning);
    return;
  }
  mostraFile(file, QStringLiteral("documentazione"));
}

// ---- About and licence ----

template <class W>
void FormQuenzar::apriModale() {
  W& finestra = context_.windows().get<W>();
  // Modality changes only while hidden.
  if (finestra.isVisible()) finestra.hide();
  finestra.setWindowModality(Qt::ApplicationModal);
  ui::showInFront(finestra);
}

void FormQuenzar::apriLicenza() { apriModale<FormLicenza>(); }

void FormQuenzar::apriInformazioni() { apriModale<formAbout>(); }

}  // namespace enginewindow
