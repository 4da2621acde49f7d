/*
 * Runs a prompt-driven frame input on a surface laid over the listing window, built by the
 * constructor, which wires the window's Command1 to esegui and adds a hidden Command2 that shows
 * the frames window. esegui clears the frame in memory, covers the listing through Scena, reads
 * the counts, asks the general data, may copy another frame, then runs the menu. Each menu step
 * rereads the frame's data file through leggendo, asks values one box at a time while echoing them
 * on the surface, repeats while the answer is S, and writes the file back. The report step lays
 * out fixed columns with Report, and the sketch step draws the frame in pages at a typed scale.
 */
#include "app/legacy/InputTelaioInterattivo.h"

#include <QEvent>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <optional>

#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/frames/frmTelaio.h"
#include "app/legacy/Compagno.h"
#include "app/legacy/SuperficieLista.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/PrintService.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/FrmLista.h"
#include "engine/shell/LetturaDati.h"
#include "base/ErroreFile.h"

namespace legacy {

namespace {

// Used twice: printed on the surface, then passed as the prompt of the input box.
const QString kTelaioUguale = QStringLiteral("IL TELAIO CARM E' UGUALE AD ALTRO?(S/N)");
const QString kConferma = QStringLiteral("VUOI RIPETERE?(S/N)");
const QString kScala = QStringLiteral("SCALA LUNGH. 1cm=cm");
// Entries asked per screen page in the node-coordinate and member-load steps.
constexpr std::size_t kPerPagina = 9;
// A sketch of more pages than this draws only the page that stays, (1, 1):
// the others are cleared by the next one without a pause anyway.
constexpr double kPagineMassime = 10000;
// One page of the sketch in drawing cm; multiplied by the scale s it gives the frame cm a page
// covers.
constexpr double kLarghezzaPagina = 22.45, kAltezzaPagina = 16.85;  // drawing cm

// The number ending each line is the one typed at the menu's prompt.
const char* const kOpzioni[] = {
    "DATI GENERALI             1", "COORDINATE NODI           2", "VINCOLI                   3",
    "CARATTERISTICHE ASTE      4", "CARICHI                   5", "GRAFICA                   6",
    "STAMPA                    7", "PROGRAMMA SUCCESSIVO      8", "MENU' PRINCIPALE          9",
};

QString q(const std::string& s) { return QString::fromStdString(s); }
// Print form (number text and a blank; empty: nothing) and number text.
QString pf(const Valore& v) { return q(db::printFieldText(v)); }
// An index is wrapped as a numeric Valore so it prints in the same form as the values.
QString pf(std::size_t i) { return pf(Valore(double(i))); }
QString nt(const Valore& v) { return q(db::strForm(num(v))); }
QString nt(std::size_t i) { return nt(Valore(double(i))); }
QString maschera(const Valore& v, const char* mask) { return q(db::formatReportMask(v, mask)); }

// An empty answer, which a cancelled box also gives, counts as a refusal, while only S or s
// repeats a step; any other answer neither refuses nor repeats.
bool no(const QString& risposta) { return risposta.isEmpty() || risposta == "N" || risposta == "n"; }
bool ripete(const QString& risposta) { return risposta == "S" || risposta == "s"; }

// The pages of n entries, 9 to a page, the last one possibly empty.
std::size_t pagine(std::size_t n) { return n / kPerPagina + 1; }

// A refusal's text as a box begins it: "Impossibile leggere il file ...".
QString testoRifiuto(const workbench::RifiutoBanco& r) {
  // Only the first character is upper-cased; the rest of the refusal's text is kept.
  QString testo = q(r.what());
  if (!testo.isEmpty()) testo[0] = testo[0].toUpper();
  return testo;
}

// Refuses an empty name, one holding '/', and one holding a control character; anything else,
// spaces included, passes.
bool nomeValido(const QString& nome) {
  if (nome.isEmpty() || nome.contains(QLatin1Char('/'))) return false;
  for (QChar c : nome) {
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

// The report's lines, each text placed at a column counted from 1; a line
// that has passed that column goes on in that column of a new line.
class Report {
 public:
  // If the line already reaches the column, a new line is started first, then spaces pad up to it.
  // Example: "NODO " (5 chars) with tab(20, "X") adds 14 spaces, so X is the 20th character. At
  // exactly colonna - 1 chars no new line starts and the text adjoins.
  Report& tab(int colonna, const QString& testo) {
    if (corrente_.size() > colonna - 1) aCapo();
    // The count is never negative, because the check above has already broken any line longer than
    // colonna - 1.
    corrente_ += QString(colonna - 1 - corrente_.size(), QLatin1Char(' '));
    corrente_ += testo;
    return *this;
  }
  Report& testo(const QString& t) {
    corrente_ += t;
    return *this;
  }
  // Pushes even an empty current line, so riga() with no text adds a blank line.
  void aCapo() {
    righe_ << corrente_;
    corrente_.clear();
  }
  void riga(const QString& t = {}) { testo(t).aCapo(); }
  const QStringList& righe() const { return righe_; }

 private:
  QStringList righe_;
  QString corrente_;
};

// While the program runs, its surface covers the listing window's client
// area in place of the listing; the window is shown if it was hidden.
class Scena {
 public:
  // Undone by the destructor on every exit from esegui, exceptions included, since the Scena is
  // built before the try.
  Scena(workbench::FrmLista& lista, SuperficieLista& superficie) : lista_(lista), superficie_(superficie) {
    if (lista_.isHidden()) ui::mostraIngrandita(lista_);
    lista_.listaRisultati().hide();
    superficie_.setGeometry(superficie_.parentWidget()->rect());
    superficie_.show();
    superficie_.raise();
  }
  // The window stays shown, even if it was hidden before the run.
  ~Scena() {
    superficie_.hide();
    lista_.listaRisultati().show();
  }
  Scena(const Scena&) = delete;
  Scena& operator=(const Scena&) = delete;

 private:
  workbench::FrmLista& lista_;
  SuperficieLista& superficie_;
};

// Keeps the surface over the whole client area.
class CopreArea : public QObject {
 public:
  // A child of the surface, so it goes with it; it watches the area's events.
  CopreArea(QWidget& area, QWidget& superficie) : QObject(&superficie), superficie_(superficie) {
    area.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the area handle its own resize as well.
    if (event->type() == QEvent::Resize) superficie_.setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }

 private:
  QWidget& superficie_;
};

}  // namespace

InputTelaioInterattivo::InputTelaioInterattivo(workbench::FrmLista& lista, context::AppContext& context)
    : QObject(&lista), lista_(lista), context_(context) {
  setObjectName("InputTelaioInterattivo");
  QWidget* area = lista.centralWidget();
  // A child of the central area, hidden until a run covers the listing.
  superficie_ = new SuperficieLista(area);
  superficie_->hide();
  new CopreArea(*area, *superficie_);
  connect(&lista.command1(), &QPushButton::clicked, this, &InputTelaioInterattivo::esegui);
  QPushButton* command2 = hiddenButton(area, "Command2", QStringLiteral("Command2"), ui::twipsRect(0, 0, 975, 375));
  connect(command2, &QPushButton::clicked, this, [this] { context_.windows().get<frames::frmTelaio>().show(); });
}

InputTelaioInterattivo& InputTelaioInterattivo::of(workbench::FrmLista& lista) {
  return companion<InputTelaioInterattivo>(lista);
}

std::filesystem::path InputTelaioInterattivo::cartella() const { return context_.paths().dataFolder(); }

// A cancelled box gives an empty string, which the callers handle exactly like an empty answer.
QString InputTelaioInterattivo::chiedi(const QString& prompt) {
  return context_.dialogs().inputText(prompt).value_or(QString());
}

void InputTelaioInterattivo::stampa(const QString& testo, bool aCapo) { superficie_->stampa(testo, aCapo); }

void InputTelaioInterattivo::esegui() {
  lista_.list1().clear();
  lista_.list2().clear();
  // Each run starts from an empty frame and no report destination, so nothing carries over from an
  // earlier click.
  telaio_ = TelaioImmesso{};
  destinazione_.clear();
  Scena scena(lista_, *superficie_);
  try {
    // Reads the counts of the data file under the name the empty frame starts with; a refused file
    // is told and the run goes on.
    leggendo([&] { leggiConteggi(telaio_, fileDati(cartella(), telaio_.nome)); });
    // The start-up pass uses the counts just read, without clearing or rereading, and does not
    // write the file.
    passoDatiGenerali(true);
    stampa(kTelaioUguale);
    // Any answer other than empty, N or n starts the copy.
    if (!no(chiedi(kTelaioUguale))) copiaTelaioUguale();
    menu();
  } catch (const base::ErroreFile& e) {
    context_.dialogs().info(QStringLiteral("Impossibile usare la cartella dei dati: ") + q(base::testoPercorso(e.file)) +
                            QStringLiteral(": ") + q(e.motivo));
  }
}

// A non-numeric answer redraws the menu, and so does a number that rounds outside 1 to 9.
void InputTelaioInterattivo::menu() {
  for (;;) {
    superficie_->pulisci();
    stampa(QStringLiteral("ELENCO OPZIONI"));
    stampa(QStringLiteral("=============="));
    for (const char* opzione : kOpzioni) stampa(QString::fromLatin1(opzione));
    const std::optional<double> scelta = ui::typedNumber(chiedi(QStringLiteral("OPZIONE SCELTA ")));
    if (!scelta) continue;
    switch (engine::arrotondaIntero(*scelta)) {
      case 1: passoDatiGenerali(false); break;
      case 2: passoCoordinateNodi(); break;
      case 3: passoVincoli(); break;
      case 4: passoCaratteristicheAste(); break;
      case 5: passoCarichi(); break;
      case 6: passoGrafica(); break;
      case 7: passoStampa(); break;
      // The only way out of the loop: the application is asked to quit and control returns through
      // esegui.
      case 8:
        context_.dialogs().info(QStringLiteral("qui aggancia calcolo"));
        context_.quit();
        return;
      // Shows its message, then reruns the general data step with clearing and rereading.
      case 9:
        context_.dialogs().info(QStringLiteral("Qui allaccia elenco"));
        passoDatiGenerali(false);
        break;
      default: break;
    }
  }
}

void InputTelaioInterattivo::immettiValore(const QString& titolo, const QString& prompt, Valore& valore) {
  stampa(titolo);
  stampa(prompt);
  offriValore(valore);
}

void InputTelaioInterattivo::immettiDueValori(const QString& titolo, const QString& prompt, Valore& valore1,
                                              Valore& valore2) {
  stampa(titolo);
  stampa(prompt);
  offriValore(valore1);
  offriValore(valore2);
}

// Shows the current value, asks with an empty prompt, keeps the value on an empty answer,
// otherwise parses the text with valPointOnly, and echoes what was taken.
void InputTelaioInterattivo::offriValore(Valore& valore) {
  stampa(pf(valore));
  const QString risposta = chiedi(QString());
  if (!risposta.isEmpty()) valore = db::valPointOnly(risposta.toStdString());
  stampa(pf(valore));
}

// Printed without a line break, so the next output continues on the same line.
QString InputTelaioInterattivo::chiediConferma() {
  stampa(kConferma, false);
  return chiedi(kConferma);
}

void InputTelaioInterattivo::leggiFileDati() {
  leggendo([&] { leggiDati(telaio_, fileDati(cartella(), telaio_.nome)); });
}

// Only a refusal is caught here; any other exception, such as a data-folder error, reaches esegui
// and ends the run.
void InputTelaioInterattivo::leggendo(const std::function<void()>& lettura) {
  try {
    lettura();
  } catch (const workbench::RifiutoBanco& r) {
    context_.dialogs().info(testoRifiuto(r) + QStringLiteral("."));
  }
}

void InputTelaioInterattivo::scriviFileDati() {
  scrivi(fileDati(cartella(), telaio_.nome), righeDati(telaio_, true));
}

void InputTelaioInterattivo::avvisoScrittura(const std::filesystem::path& file, const std::string& motivo) {
  context_.dialogs().info(q(base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Maiuscola, file, motivo)));
}

// scriviRighe gives a reason only on failure; success stays silent.
void InputTelaioInterattivo::scrivi(const std::filesystem::path& file, const std::vector<std::string>& righe) {
  if (std::optional<std::string> motivo = scriviRighe(file, righe)) avvisoScrittura(file, *motivo);
}

// Reads the other frame's data into this frame, writes it under this frame's name, then copies the
// load files of every condition the read count gives. A load file that is refused or missing is
// told and skipped, and the rest are still copied.
void InputTelaioInterattivo::copiaTelaioUguale() {
  TelaioImmesso& t = telaio_;
  stampa(QStringLiteral("IL TELAIO ") + q(t.nome) + QStringLiteral(" A QUALE E' UGUALE?"));
  const QString altro = chiedi(QString());
  if (!nomeValido(altro)) {
    context_.dialogs().info(QStringLiteral("Nome di telaio non valido: ") + altro);
    return;
  }
  const std::filesystem::path dir = cartella();
  const std::filesystem::path sorgente = fileDati(dir, altro.toStdString());
  try {
    // A data file that cannot be read ends the copy before anything is written.
    if (!leggiDati(t, sorgente)) {
      context_.dialogs().info(
          q(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Maiuscola, sorgente, "nessun file copiato.")));
      return;
    }
  } catch (const workbench::RifiutoBanco& r) {
    context_.dialogs().info(testoRifiuto(r) + QStringLiteral(". Nessun file copiato."));
    return;
  }
  const std::filesystem::path dati = fileDati(dir, t.nome);
  context_.dialogs().info(q(dati.filename().string()) + QStringLiteral(" REG COORD"));
  scrivi(dati, righeDati(t, false));
  // NC here is the count read from the other frame's data file.
  for (std::size_t k = 1; k <= voci(t.NC); ++k) {
    const std::filesystem::path carichi = fileCarichi(dir, altro.toStdString(), double(k));
    // apri either throws a refusal or gives an empty optional; each case is told and that
    // condition is skipped.
    std::optional<LettoreTelaio> in;
    try {
      in = LettoreTelaio::apri(carichi);
    } catch (const workbench::RifiutoBanco& r) {
      context_.dialogs().info(testoRifiuto(r) + QStringLiteral(". File non copiato."));
      continue;
    }
    if (!in) {
      context_.dialogs().info(
          q(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Maiuscola, carichi, "file non copiato.")));
      continue;
    }
    leggiCarichi(t, *in);
    scrivi(fileCarichi(dir, t.nome, double(k)), righeCarichi(t));
  }
}

// At start-up the first pass skips the clearing and the rereading; every later pass, and every
// pass from the menu, clears and rereads the data file before asking the counts again.
void InputTelaioInterattivo::passoDatiGenerali(bool avvio) {
  TelaioImmesso& t = telaio_;
  const QString titolo = QStringLiteral("DATI GENERALI TELAIO ") + q(t.nome);
  for (bool primo = true;; primo = false) {
    if (!avvio || !primo) {
      superficie_->pulisci();
      leggiFileDati();
    }
    immettiDueValori(titolo, QStringLiteral("NUM.NODI E ASTE"), t.NN, t.NA);
    immettiValore(titolo, QStringLiteral("NUM.CONDIZ.CARICO"), t.NC);
    immettiValore(titolo, QStringLiteral("NUM.VINCOLI ESTERNI"), t.NV);
    // Called after all four counts are asked and before any step indexes the frame's tables.
    t.adeguaTabelle();
    if (!ripete(chiediConferma())) break;
  }
  // At start-up this step writes nothing; only the menu's passes save the data file.
  if (!avvio) scriviFileDati();
}

void InputTelaioInterattivo::passoCoordinateNodi() {
  TelaioImmesso& t = telaio_;
  const QString titolo = QStringLiteral("COORDINATE NODI TELAIO ") + q(t.nome);
  superficie_->pulisci();
  leggiFileDati();
  // An empty value lists as empty text.
  const auto testoLocale = [](const Valore& v) { return v ? q(db::boxText(db::Value(*v))) : QString(); };
  // Example: 18 nodes make pagine = 3; page 1 asks nodes 1–9 and page 2 asks 10–18, while page 3
  // starts at 19 > 18, asks nothing and still asks for the confirmation.
  for (std::size_t p = 1; p <= pagine(t.nodi()); ++p) {
    do {
      superficie_->pulisci();
      for (std::size_t i = kPerPagina * (p - 1) + 1; i <= std::min(kPerPagina * p, t.nodi()); ++i) {
        immettiDueValori(titolo, QStringLiteral("ASC.-ORD.(cm) NODO ") + nt(i), t.X[i], t.Y[i]);
        // One item is added per entry asked, so a repeated page adds its nodes to the lists again.
        lista_.list1().addItem(testoLocale(t.X[i]));
        lista_.list2().addItem(testoLocale(t.Y[i]));
      }
    } while (ripete(chiediConferma()));
  }
  scriviFileDati();
}

void InputTelaioInterattivo::passoVincoli() {
  TelaioImmesso& t = telaio_;
  // A repeat rereads the data file first, so the nodes typed in the previous pass are read again
  // from what is saved.
  do {
    superficie_->pulisci();
    leggiFileDati();
    for (std::size_t k = 1; k <= t.vincoli(); ++k) {
      immettiValore(QStringLiteral("VINCOLI TELAIO ") + q(t.nome), QStringLiteral("NODO-VINCOLO ") + nt(k),
                    t.nodo[k]);
    }
  } while (ripete(chiediConferma()));
  superficie_->pulisci();
  // Asked per restraint, naming the node typed in the loop above; -1 marks a rigid restraint.
  const QString titolo = QStringLiteral("RIGIDEZZE VINCOLI(-1 per vincolo rigido)");
  do {
    for (std::size_t k = 1; k <= t.vincoli(); ++k) {
      superficie_->pulisci();
      immettiValore(titolo, QStringLiteral("ROTAZIONE NODO") + nt(t.nodo[k]), t.KR[k]);
      immettiValore(titolo, QStringLiteral("TRASL.VERT.NODO ") + nt(t.nodo[k]), t.KV[k]);
      immettiValore(titolo, QStringLiteral("TRASL.ORIZZ.NODO ") + nt(t.nodo[k]), t.KH[k]);
    }
  } while (ripete(chiediConferma()));
  scriviFileDati();
}

void InputTelaioInterattivo::passoCaratteristicheAste() {
  TelaioImmesso& t = telaio_;
  const QString titolo = QStringLiteral("CARATTERISTICHE ASTE TELAIO ") + q(t.nome);
  // Read once before the loop, so a repeat offers the values just typed.
  leggiFileDati();
  do {
    superficie_->pulisci();
    for (std::size_t j = 1; j <= t.aste(); ++j) {
      superficie_->pulisci();
      immettiDueValori(titolo, QStringLiteral("AREA(cmq)-INERZIA(cm^4) ASTA ") + nt(j), t.A[j], t.I[j]);
      immettiDueValori(titolo, QStringLiteral("ESTR.1-ESTR.2 ASTA ") + nt(j), t.E1[j], t.E2[j]);
    }
  } while (ripete(chiediConferma()));
  scriviFileDati();
}

// A missing load file leaves the loads in memory, and the conversion below still applies to them.
// Example: M 150000 kg cm becomes 1500 kgm, and q 0.5 kg/cm becomes 50 kg/m.
void InputTelaioInterattivo::leggiCarichiSchermo(double k) {
  TelaioImmesso& t = telaio_;
  leggendo([&] {
    if (std::optional<LettoreTelaio> in = LettoreTelaio::apri(fileCarichi(cartella(), t.nome, k))) {
      leggiCarichi(t, *in);
    }
  });
  for (std::size_t i = 1; i <= t.nodi(); ++i) t.M[i] = num(t.M[i]) / 100;  // kg cm -> kgm
  for (std::size_t j = 1; j <= t.aste(); ++j) t.q[j] = num(t.q[j]) * 100;  // kg/cm -> kg/m
}

void InputTelaioInterattivo::passoCarichi() {
  TelaioImmesso& t = telaio_;
  // Only condition 1 is asked and written in this step.
  t.NC = 1;  // condition 1 only; the data file keeps its own count
  const double k = 1;
  const std::filesystem::path file = fileCarichi(cartella(), t.nome, k);
  superficie_->pulisci();
  stampa(QStringLiteral("COND.CARICO ") + pf(k));
  // An empty answer, N or n leaves the step before any load file is read or written.
  if (no(chiedi(QStringLiteral("DEVI DARE e/o MODIFICARE I CARICHI (S/N)")))) return;
  context_.dialogs().info(QStringLiteral("1580 ") + q(file.filename().string()));
  leggiCarichiSchermo(k);
  const QString titolo = QStringLiteral("CONDIZIONE DI CARICO ") + q(db::pointForm(k));
  do {
    for (std::size_t i = 1; i <= t.nodi(); ++i) {
      superficie_->pulisci();
      immettiValore(titolo, QStringLiteral("FORZA ORIZZ.(kg) NODO ") + nt(i), t.FO[i]);
      immettiValore(titolo, QStringLiteral("FORZA VERT.(kg) NODO ") + nt(i), t.FV[i]);
      immettiValore(titolo, QStringLiteral("MOMENTO(kgm) NODO ") + nt(i), t.M[i]);
    }
  } while (ripete(chiediConferma()));
  // The inner loop confirms each page, and the outer one then confirms all the pages, so the last
  // page asks twice.
  do {
    superficie_->pulisci();
    for (std::size_t p = 1; p <= pagine(t.aste()); ++p) {
      do {
        superficie_->pulisci();
        for (std::size_t j = kPerPagina * (p - 1) + 1; j <= std::min(kPerPagina * p, t.aste()); ++j) {
          immettiValore(titolo, QStringLiteral("CARICO VERT.(kg/ml) ASTA ") + nt(j), t.q[j]);
        }
      } while (ripete(chiediConferma()));
    }
  } while (ripete(chiediConferma()));
  // The exact inverse of leggiCarichiSchermo, so the file keeps kg cm and kg/cm. Example: 15 kgm
  // typed is stored as 1500.
  for (std::size_t i = 1; i <= t.nodi(); ++i) t.M[i] = num(t.M[i]) * 100;
  for (std::size_t j = 1; j <= t.aste(); ++j) t.q[j] = num(t.q[j]) / 100;
  scrivi(file, righeCarichi(t));
}

// Each condition's loads are read in screen units before printing, so M prints in kgm and q in
// kg/m. The loads left in memory are those of the last condition.
QStringList InputTelaioInterattivo::righeReport() {
  TelaioImmesso& t = telaio_;
  Report r;
  r.riga(QStringLiteral("CARATTERISTICHE GEOMETRICHE E DI CARICO TELAIO ") + q(t.nome));
  r.riga(QString(52, QLatin1Char('=')));
  r.riga();
  r.riga();
  r.tab(10, QStringLiteral("NUMERO DI ASTE = ") + pf(t.NA)).aCapo();
  r.tab(10, QStringLiteral("NUMERO DI NODI = ") + pf(t.NN)).aCapo();
  r.riga();
  r.riga();
  r.riga(QStringLiteral("COORDINATE DEI NODI"));
  r.riga(QString(19, QLatin1Char('-')));
  r.tab(10, QStringLiteral("NODO ")).tab(20, QStringLiteral("X(cm)")).tab(30, QStringLiteral("Y(cm)")).aCapo();
  for (std::size_t i = 1; i <= t.nodi(); ++i) {
    // The Y mask is appended straight after the X mask, so the columns come from the masks' own
    // widths.
    r.tab(10, pf(i)).tab(15, maschera(t.X[i], "   ####.# ")).testo(maschera(t.Y[i], "   ####.# ")).aCapo();
  }
  r.riga();
  r.riga();
  r.riga(QStringLiteral("CARATTERISTICHE GEOMETRICHE ASTE"));
  r.riga(QString(32, QLatin1Char('-')));
  r.riga();
  r.riga();
  r.tab(10, QStringLiteral("ASTA")).tab(20, QStringLiteral("ESTR.1")).tab(30, QStringLiteral("ESTR.2"));
  r.tab(40, QStringLiteral("Area(cmq)")).tab(50, QStringLiteral("Inerzia(cm^4)")).aCapo();
  for (std::size_t j = 1; j <= t.aste(); ++j) {
    r.tab(10, pf(j)).tab(20, maschera(t.E1[j], "##")).tab(30, maschera(t.E2[j], "##"));
    r.tab(40, maschera(t.A[j], "#####")).tab(50, maschera(t.I[j], "######")).aCapo();
  }
  r.riga();
  r.riga();
  for (std::size_t k = 1; k <= voci(t.NC); ++k) {
    leggiCarichiSchermo(double(k));
    r.riga(QStringLiteral("CONDIZIONI DI CARICO ") + pf(k));
    r.riga(QString(21, QLatin1Char('-')));
    r.tab(10, QStringLiteral("CARICHI NODALI")).aCapo();
    r.tab(10, QString(14, QLatin1Char('-'))).aCapo();
    r.tab(10, QStringLiteral("NODO ")).tab(20, QStringLiteral("M(Kgm)")).tab(30, QStringLiteral("FV(Kg)"));
    r.tab(40, QStringLiteral("FO(Kg)")).aCapo();
    for (std::size_t i = 1; i <= t.nodi(); ++i) {
      // The node number is masked like a value; its columns 10, 17 and 27 differ from the header's
      // 20, 30 and 40.
      r.tab(10, maschera(double(i), "##")).tab(17, maschera(t.M[i], "########"));
      r.tab(27, maschera(t.FV[i], "#######   ")).testo(maschera(t.FO[i], "#######   ")).aCapo();
    }
    r.riga();
    r.riga();
    r.tab(10, QStringLiteral("CARICHI VERTICALI SULLE ASTE")).aCapo();
    r.tab(10, QString(28, QLatin1Char('-'))).aCapo();
    r.tab(10, QStringLiteral("ASTA ")).tab(20, QStringLiteral("CAR.VERT.(Kg/m)")).aCapo();
    for (std::size_t j = 1; j <= t.aste(); ++j) r.tab(10, pf(j)).tab(20, maschera(t.q[j], "#####")).aCapo();
  }
  return r.righe();
}

// An answer other than V, S or F keeps the destination chosen earlier in this run; on the first
// pass it is empty, so the report is built (and the load files read) but goes nowhere.
void InputTelaioInterattivo::passoStampa() {
  superficie_->pulisci();
  const QString risposta = chiedi(QStringLiteral("VUOI LA STAMPA SU VIDEO-STAMPANTE-FILE (V-S-F)"));
  leggiFileDati();
  if (risposta == "V" || risposta == "v") destinazione_ = QStringLiteral("SCRN:");
  else if (risposta == "S" || risposta == "s") destinazione_ = QStringLiteral("LPT1:");
  else if (risposta == "F" || risposta == "f") destinazione_ = chiedi(QStringLiteral("DRIVE:NOME FILE"));
  const QStringList righe = righeReport();
  if (destinazione_.isEmpty()) return;
  // Compared ignoring case, so a file name typed as "scrn:" or "lpt1:" goes to the screen or the
  // printer.
  if (destinazione_.compare(QStringLiteral("SCRN:"), Qt::CaseInsensitive) == 0) {
    context_.dialogs().showText(QStringLiteral("Stampa su video"), righe.join(QLatin1Char('\n')));
  } else if (destinazione_.compare(QStringLiteral("LPT1:"), Qt::CaseInsensitive) == 0) {
    ui::avvisaEsitoStampa(context_.dialogs(), context_.printService().stampaRighe(righe, q(telaio_.nome)));
  } else {
    // Relative to the data folder; a typed absolute path replaces the folder, as
    // std::filesystem::path's operator/ does.
    const std::filesystem::path file = cartella() / destinazione_.toStdString();
    std::vector<std::string> testo;
    for (const QString& riga : righe) testo.push_back(riga.toStdString());
    if (std::optional<std::string> motivo = scriviRighe(file, testo)) {
      avvisoScrittura(file, *motivo);
    }
  }
}

void InputTelaioInterattivo::disegnaPagina(int px, int py, double s) {
  const TelaioImmesso& t = telaio_;
  superficie_->pulisci();
  // Page (px, py) covers frame x from (px - 1)·s·22.45 to px·s·22.45 cm, and y likewise with
  // 16.85.
  const double x0 = (px - 1) * s * kLarghezzaPagina, x1 = px * s * kLarghezzaPagina;
  const double y0 = (py - 1) * s * kAltezzaPagina, y1 = py * s * kAltezzaPagina;
  const auto inPagina = [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  const double pxPerCmX = superficie_->logicalDpiX() / 2.54, pxPerCmY = superficie_->logicalDpiY() / 2.54;
  // Maps frame cm to surface pixels: offset from the page's left edge and top, divide by s to get
  // drawing cm, times dpi/2.54. Example: s = 10, page (2, 1), node (300, 100) gives x = 7.55 cm
  // and y = 6.85 cm, about (285, 259) px at 96 dpi.
  const auto punto = [&](double x, double y) {
    return QPointF((x - (px - 1) * kLarghezzaPagina * s) / s * pxPerCmX, (py * kAltezzaPagina * s - y) / s * pxPerCmY);
  };
  for (std::size_t j = 1; j <= t.aste(); ++j) {
    const Valore *xa = t.X.voce(t.E1[j]), *ya = t.Y.voce(t.E1[j]);
    const Valore *xb = t.X.voce(t.E2[j]), *yb = t.Y.voce(t.E2[j]);
    // A member whose end has no X entry is skipped.
    if (xa == nullptr || xb == nullptr) continue;
    // A member is drawn even if it leaves the page; only its number waits for its midpoint to fall
    // inside.
    superficie_->linea(punto(num(*xa), num(*ya)), punto(num(*xb), num(*yb)));
    const double xm = (num(*xa) + num(*xb)) / 2, ym = (num(*ya) + num(*yb)) / 2;
    if (inPagina(xm, ym)) superficie_->scritta(punto(xm, ym), pf(j));
  }
  for (std::size_t i = 1; i <= t.nodi(); ++i) {
    if (inPagina(num(t.X[i]), num(t.Y[i]))) superficie_->scritta(punto(num(t.X[i]), num(t.Y[i])), pf(i));
  }
}

// Shifts every X by 100 cm in memory, after rereading the file, so repeated sketches do not pile
// up the shift. Example: xMax 600, yMax 300 and s = 10 give nx = 3 and ny = 2, so six pages are
// drawn.
void InputTelaioInterattivo::passoGrafica() {
  TelaioImmesso& t = telaio_;
  superficie_->pulisci();
  std::optional<double> s = ui::typedNumber(chiedi(kScala));
  chiedi(QStringLiteral("VUOI LA STAMPA DELLO SCHEMA(S/N)"));  // asked; no printing of the sketch follows
  leggiFileDati();
  double xMax = 0, yMax = 0;
  for (std::size_t i = 1; i <= t.nodi(); ++i) {
    t.X[i] = num(t.X[i]) + 100;
    xMax = std::max(xMax, num(t.X[i]));
    yMax = std::max(yMax, num(t.Y[i]));
  }
  for (;;) {
    // A non-numeric or non-positive scale draws nothing and goes straight to the question about
    // changing it.
    if (s && *s > 0) {
      const double nx = std::floor(xMax / *s / kLarghezzaPagina) + 1, ny = std::floor(yMax / *s / kAltezzaPagina) + 1;
      if (nx * ny > kPagineMassime) {
        disegnaPagina(1, 1, *s);
      } else {
        // Drawn from the last page down to (1, 1); each page clears the surface, so (1, 1) is the
        // one left.
        for (int py = int(ny); py >= 1; --py) {
          for (int px = int(nx); px >= 1; --px) disegnaPagina(px, py, *s);
        }
      }
    }
    // An empty answer, N or n ends the sketch step.
    if (no(chiedi(QStringLiteral("VUOI VARIARE LA SCALA?(s/n)")))) break;
    s = ui::typedNumber(chiedi(kScala));
  }
}

}  // namespace legacy
