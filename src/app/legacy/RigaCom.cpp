/*
 * Builds a window holding an editable command line for the calculation engine, a button to run it,
 * a list for the report's lines, and a hidden list of headings. The constructor fills in the
 * default line with each argument quoted. eseguiRigaComando accepts the line only if its first
 * word names the engine, deletes any old report, runs the engine with the remaining words, and
 * lists the new report. trovaIntestazione then jumps to the first report line that matches the
 * chosen heading.
 */
#include "app/legacy/RigaCom.h"

#include <QFile>
#include <QProcess>
#include <optional>

#include "app/context/AppContext.h"
#include "app/ui/WindowUtils.h"
#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace legacy {

namespace {

namespace fs = std::filesystem;

// Comparison key: trimmed and upper-cased, so spacing and case do not matter.
QString forma(const QString& testo) { return testo.trimmed().toUpper(); }

QString testoQ(const fs::path& p) { return QString::fromStdString(p.string()); }

// A file as the messages name it.
QString nomeFile(const fs::path& p) { return QString::fromStdString(base::testoPercorso(p)); }

// Whether the two paths name one file, each reached by the walk of every
// path of the program and told by its device and inode.
bool stessoFileDi(const QString& a, const QString& b) {
  // True only if both walks succeed, both files exist and they share device and inode; any failure
  // gives false.
  base::Cammino primo, secondo;
  return !base::cammina(QFile::encodeName(a).toStdString(), primo) && primo.esiste() &&
         !base::cammina(QFile::encodeName(b).toStdString(), secondo) && secondo.esiste() &&
         base::stessoFile(primo.info, secondo.info);
}

}  // namespace

// A non-empty argument with no space or quote is kept as is; otherwise it is wrapped in quotes and
// each quote inside is tripled, as QProcess::splitCommand reads back. Example: a"b becomes
// "a"""b", and an empty argument becomes "".
QString argomentoRiga(const QString& argomento) {
  if (!argomento.contains(QLatin1Char(' ')) && !argomento.contains(QLatin1Char('"')) && !argomento.isEmpty()) {
    return argomento;
  }
  QString dentro = argomento;
  dentro.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
  return QStringLiteral("\"") + dentro + QStringLiteral("\"");
}

RigaCom::RigaCom(context::AppContext& context) : context_(context) {
  setWindowTitle(QStringLiteral("g"));
  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  QFont grassetto = text1_->font();
  grassetto.setPointSizeF(9.75);
  grassetto.setBold(true);
  text1_->setFont(grassetto);
  text1_->setGeometry(8, 8, 720, 26);
  auto* command1 = new QPushButton(QStringLiteral("Command1"), this);
  command1->setObjectName("Command1");
  command1->setGeometry(736, 8, 120, 26);
  list1_ = new QListWidget(this);
  list1_->setObjectName("List1");
  list1_->setFont(ui::fixedPitchFont(9.75));
  list1_->setUniformItemSizes(true);
  list1_->setGeometry(8, 72, 720, 480);
  list2_ = new QListWidget(this);
  list2_->setObjectName("List2");
  list2_->setGeometry(736, 72, 320, 200);
  list2_->hide();
  auto* command2 = new QPushButton(QStringLiteral("Command2 Vai e trova"), this);
  command2->setObjectName("Command2");
  command2->setGeometry(736, 280, 160, 26);
  text2_ = new QLineEdit(QStringLiteral("Text2"), this);
  text2_->setObjectName("Text2");
  text2_->setGeometry(8, 40, 720, 26);
  resize(1064, 560);

  for (const char* intestazione :
       {"DATI GEOMETRICI DELL'INSIEME SPAZIALE", "TABELLA DEI TIPI DI SEZIONE", "ALTEZZA DEI PIANI",
        "LUCI E SEZIONI DELLE TRAVI", "SEZIONI DEI PILASTRI", "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI",
        "SCHEMA DI CARICO N. 1", "SCHEMA DI CARICO N. 2", "SCHEMA DI CARICO N. 3"}) {
    list2_->addItem(QString::fromLatin1(intestazione));
  }
  // If the data folder cannot be resolved, the line keeps only the program and the switches.
  QString riga = argomentoRiga(programma()) + QStringLiteral("  /PROG=SPA /E");
  try {
    riga += QLatin1Char(' ') + argomentoRiga(QStringLiteral("/INP=") + testoQ(context_.paths().legacyInput())) +
            QLatin1Char(' ') + argomentoRiga(QStringLiteral("/OUT=") + testoQ(fileReport()));
  } catch (const base::ErroreFile&) {
    // No data folder: a run says why.
  }
  text1_->setText(riga);

  connect(command1, &QPushButton::clicked, this, &RigaCom::eseguiRigaComando);
  connect(command2, &QPushButton::clicked, this, &RigaCom::trovaIntestazione);
  // Selecting a report line copies its text into Text2.
  connect(list1_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* corrente) {
    if (corrente != nullptr) text2_->setText(corrente->text());
  });
}

QString RigaCom::programma() const { return programmaMotore(context_.programFolder()); }

fs::path RigaCom::fileReport() const { return context_.paths().dataFolder() / "QUENZAR" / "EDIFICIO.OUT"; }

void RigaCom::eseguiRigaComando() {
  const QString motore = programma();
  QStringList argomenti = QProcess::splitCommand(text1_->text());
  const QString primo = argomenti.isEmpty() ? QString() : argomenti.takeFirst();
  // The typed first word must be "quenzar" or the engine's own file; it is never run itself, the
  // engine path is, with the remaining words as arguments.
  const bool ilMotore = primo == QStringLiteral("quenzar") || (!primo.isEmpty() && stessoFileDi(primo, motore));
  if (!ilMotore) {
    context_.dialogs().info(
        QStringLiteral("Riga di comando non valida: si può avviare soltanto il programma di calcolo ") + motore +
            QStringLiteral("."),
        ui::defaultTitle(), ui::Icon::Warning);
    return;
  }

  fs::path report;
  EsitoMotore esito;
  try {
    report = fileReport();
    // The run's report is its own: none of an earlier run is left to be read
    // for it, and a run whose old report stays (a folder that cannot be
    // written) is not started.
    std::optional<base::ErroreFile> errore = base::creaCartella(report.parent_path(), 0700);
    // The old report is deleted only once its folder exists; any error sets a reason, and the run
    // below is skipped.
    if (!errore) errore = base::rimuoviFile(report);
    if (errore) esito.motivo = nomeFile(errore->file) + QStringLiteral(": ") + QString::fromStdString(errore->motivo);
  } catch (const base::ErroreFile& e) {
    esito.motivo = nomeFile(e.file) + QStringLiteral(": ") + QString::fromStdString(e.motivo);
  }
  if (esito.motivo.isEmpty()) esito = EsecutoreMotore().esegui(motore, argomenti);
  if (!esito.avviato) {
    avvisaMancatoAvvio(context_.dialogs(), motore, esito.motivo);
    return;
  }
  std::string motivo;
  // No lines and no reason means the engine wrote no report; a reason means the report could not
  // be read.
  const std::optional<QStringList> righe = leggiReport(report, motivo);
  list1_->clear();
  if (!righe) {
    list2_->hide();
    context_.dialogs().info(
        motivo.empty() ? QStringLiteral("Il file dei risultati ") + nomeFile(report) +
                             QStringLiteral(" non è stato scritto.")
                       : QString::fromStdString(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Maiuscola,
                                                                      report, motivo, "dei risultati")) +
                             QStringLiteral("."),
        ui::defaultTitle(), ui::Icon::Warning);
    return;
  }
  list1_->addItems(*righe);
  if (list1_->count() == 0) {
    list2_->hide();
    return;
  }
  list2_->show();
  // Selecting the first line also fills Text2 through the currentItemChanged connection.
  list1_->setCurrentRow(0);
  list1_->setFocus();
}

void RigaCom::trovaIntestazione() {
  const QListWidgetItem* scelta = list2_->currentItem();
  // With no heading selected the key is empty, which matches the first blank or all-space report
  // line.
  const QString intestazione = forma(scelta != nullptr && scelta->isSelected() ? scelta->text() : QString());
  for (int i = 0; i < list1_->count(); ++i) {
    if (forma(list1_->item(i)->text()) == intestazione) {
      list1_->setCurrentRow(i);
      list1_->scrollToItem(list1_->item(i));
      return;
    }
  }
}

}  // namespace legacy
