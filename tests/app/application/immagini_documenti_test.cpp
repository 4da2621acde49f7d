// The pictures of the documents, taken from the real windows along a first
// analysis: the job list, the wizard, the structure, frames and engine windows
// and an excerpt of the report. Run by scripts/immagini-documenti.sh with
// BRELVOX_IMMAGINI naming docs/images/; otherwise they go among the test
// artefacts, so that a window the documents show can always still be drawn.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <optional>

#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/Controlli.h"
#include "support/qt/StructureWindowTest.h"
#include "support/qt/TestArtifacts.h"

namespace {

class ImmaginiDocumenti : public testsupport::StructureWindowTest<> {
 protected:
  // The folder the pictures go to, made when missing.
  static QDir cartella() {
    const QByteArray scelta = qgetenv("BRELVOX_IMMAGINI");
    const QString percorso =
        scelta.isEmpty() ? testsupport::testArtifactPath(QStringLiteral("documenti")) : QString::fromLocal8Bit(scelta);
    QDir dir(percorso);
    dir.mkpath(QStringLiteral("."));
    return dir;
  }
  static void salva(const QImage& immagine, const char* nome) {
    ASSERT_FALSE(immagine.isNull()) << nome;
    const QString percorso = cartella().filePath(QString::fromLatin1(nome));
    ASSERT_TRUE(immagine.save(percorso, "PNG")) << percorso.toStdString();
  }
  static void fotografa(QWidget& finestra, const char* nome) {
    ASSERT_TRUE(finestra.isVisible()) << nome;
    salva(finestra.grab().toImage(), nome);
  }
  // Lines of a text file from the first that reads `inizio`, drawn in a
  // fixed-width font on white, as a viewer shows them.
  static QImage testo(const std::string& file, const std::string& inizio, int righe) {
    std::ifstream in(file, std::ios::binary);
    QStringList linee;
    bool trovato = false;
    for (std::string riga; linee.size() < righe && std::getline(in, riga);) {
      if (!riga.empty() && riga.back() == '\r') riga.pop_back();
      trovato = trovato || riga == inizio;
      if (trovato) linee << QString::fromUtf8(riga.data(), static_cast<qsizetype>(riga.size()));
    }
    if (linee.isEmpty()) return {};
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics m(font);
    int larghezza = 0;
    for (const QString& l : linee) larghezza = std::max(larghezza, m.horizontalAdvance(l));
    const int margine = 8;
    QImage immagine(larghezza + 2 * margine, m.lineSpacing() * static_cast<int>(linee.size()) + 2 * margine,
                    QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setFont(font);
    p.setPen(Qt::black);
    for (qsizetype i = 0; i < linee.size(); ++i) {
      p.drawText(margine, margine + m.ascent() + m.lineSpacing() * static_cast<int>(i), linee[i]);
    }
    return immagine;
  }
};

TEST_F(ImmaginiDocumenti, UnPrimoCalcolo) {
  // The wizard, from the job list: two storeys on a grid of 3 x 2 column lines.
  testsupport::click(lista(), "SSCommand5");
  wizard::NewStrutt& procedura = context.windows().get<wizard::NewStrutt>();
  procedura.findChild<QListWidget*>("List1")->setCurrentRow(1);
  for (const char* pulsante : {"SSCommand1", "SSCommand12"}) testsupport::click(procedura, pulsante);
  procedura.findChild<QListWidget*>("List2")->setCurrentRow(2);
  procedura.findChild<QListWidget*>("List3")->setCurrentRow(1);
  for (const char* pulsante : {"SSCommand6", "SSCommand7", "SSCommand11"}) testsupport::click(procedura, pulsante);
  fotografa(procedura, "procedura-guidata.png");
  dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), QStringLiteral("Scuola elementare"),
                      QStringLiteral("Inserimento nuovo cantiere"));
  testsupport::click(procedura, "Command3");
  dialogs.verifyAllUsed();
  const std::optional<std::int64_t> nuovo = lista().currentJobId();
  ASSERT_TRUE(nuovo);
  const std::int64_t job = *nuovo;
  fotografa(lista(), "elenco-cantieri.png");

  // What the floor editor, the area tool and the beams' loads would have stored before an analysis.
  db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
  db().exec("UPDATE Piano SET Area = 32, Xm = 5, Ym = 3, WiPiano = 1000 WHERE NumCantiere = ?1", {job});
  db().exec("UPDATE Trave SET CaricoVert = 25 WHERE NumCantiere = ?1", {job});
  apri(job);
  structure::Centro& struttura = centro();
  struttura.selectView(2);
  fotografa(struttura, "finestra-struttura.png");
  struttura.selectView(0);

  struttura.apriTelai();
  fotografa(context.windows().get<frames::frmTelaio>(), "finestra-telai.png");

  struttura.apriVerificaRisultati();
  enginewindow::FormQuenzar& motore = context.windows().get<enginewindow::FormQuenzar>();
  // The input the frames window writes names no program: the user chooses the space frame.
  QTimer::singleShot(0, &motore, [] {
    QWidget* scelta = QApplication::activeModalWidget();
    ASSERT_NE(nullptr, scelta);
    testsupport::click(*scelta, "CmbOK");
  });
  testsupport::click(motore, "CmbEseguiCalcolo");
  dialogs.verifyAllUsed();
  fotografa(motore, "finestra-motore.png");
  salva(testo(tdb.paths().engineReport().string(), "RISULTATI", 36), "relazione.png");
}

}  // namespace
