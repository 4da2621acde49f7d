// "Esegui calcolo" in a thread of its own: the window paints and shows the
// run's steps while it goes on, "Interrompi calcolo" stops it with nothing
// written, and the window and the job stay until it ends.
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include "QuenzarFixture.h"
#include "engine/numeric/Annullamento.h"
#include "support/qt/Fotografia.h"

namespace quenzartest {
namespace {

using namespace std::chrono_literals;

const QString kInterrompere = QStringLiteral(
    "Il calcolo è in corso: fino alla sua fine la finestra Quenzar resta aperta, il cantiere aperto non cambia e il "
    "file di input non viene scritto di nuovo. Interrompere il calcolo?");
const QString kTitoloInCorso = QStringLiteral("Calcolo in corso");

// The paint events of the engine window's controls while a run goes on.
class Dipinti : public QObject {
 public:
  explicit Dipinti(enginewindow::FormQuenzar& f) : f_(f) { qApp->installEventFilter(this); }
  ~Dipinti() override { qApp->removeEventFilter(this); }
  int quanti = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && w != nullptr && w->window() == &f_ && f_.calcoloInCorso()) ++quanti;
    return false;
  }

 private:
  enginewindow::FormQuenzar& f_;
};

class Disparte : public QuenzarTest {
 protected:
  // The run's temporary files go into `temporanei`.
  Disparte() { context.setArgomenti({"/TEM=" + temporanei.percorso().string()}); }

  // A driver that prints, keeps a temporary file, starts step 1 of 3 of the
  // frames' reading and then waits for its stop, checking for it as the
  // engine's loops do; a stop that never comes fails after a minute.
  void calcoloCheAttende() {
    registraCalcolo([](engine::Esecuzione& run) {
      run.report.riga("parte stampata");
      run.file.apriScrittura(3, run.creaFileTemporaneo("delle matrici"), run.fileTemporaneo("delle matrici"));
      run.file.out(3) << "1\n";
      run.fase(engine::FaseCalcolo::LetturaTelai, 1, 3);
      for (const auto limite = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < limite;) {
        numeric::verificaAnnullamento();
        std::this_thread::sleep_for(1ms);
      }
      ADD_FAILURE() << "the run was never stopped";
    });
  }

  // `passo` at each turn of the window's event loop (a timer of 5 ms) while a run goes on.
  void durante(std::function<void()> passo) {
    orologio.setInterval(5);
    QObject::connect(&orologio, &QTimer::timeout, [this, passo] {
      if (!quenzar().calcoloInCorso()) return;
      ++battiti;
      passo();
    });
    orologio.start();
  }

  QString esito() { return control<QLabel>("LblEsito")->text(); }

  testsupport::CartellaProva temporanei;
  QTimer orologio;
  int battiti = 0;
};

// The line of a run its user stopped, with the report it names.
bool interrottoDallUtente(const QString& testo, const QString& report) {
  QString senzaOra = testo;
  senzaOra.replace(QRegularExpression(QStringLiteral("^Calcolo interrotto alle \\d\\d:\\d\\d:\\d\\d ")),
                   QStringLiteral("Calcolo interrotto alle <ora> "));
  return senzaOra == QStringLiteral("Calcolo interrotto alle <ora> dall'utente: la relazione ") + report +
                         QStringLiteral(" non è stata scritta.");
}

TEST_F(Disparte, TheWindowPaintsShowsTheStepAndStopsWithNothingWritten) {
  pronto();
  calcoloCheAttende();
  Dipinti dipinti(quenzar());
  const QSize dimensione = quenzar().size();
  QString lineaVista;
  int massimo = -1, valore = -1;
  durante([&] {
    auto* barra = control<QProgressBar>("BarraCalcolo");
    const QString linea = esito();
    if (linea != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    lineaVista = linea;
    massimo = barra->maximum();
    valore = barra->value();
    // Painted, "Esegui calcolo" away and its stop in its place, the other commands waiting.
    if (dipinti.quanti == 0 || !barra->isVisible()) return;
    EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isVisible());
    EXPECT_EQ(pulsante("CmbEseguiCalcolo")->geometry(), pulsante("CmbInterrompiCalcolo")->geometry());
    // The bar in a free place of the panel, the window as large as before.
    for (QWidget* w : control("PannelloOpzioni")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w != barra && w->isVisible()) {
        EXPECT_FALSE(w->geometry().intersects(barra->geometry())) << w->objectName().toStdString();
      }
    }
    EXPECT_TRUE(control("PannelloOpzioni")->rect().contains(barra->geometry()));
    EXPECT_EQ(dimensione, quenzar().size());
    testsupport::fotografa(quenzar(), QStringLiteral("formquenzar-calcolo.png"));
    EXPECT_FALSE(pulsante("SSCommand3")->isEnabled());
    EXPECT_FALSE(pulsante("ChbDefEst")->isEnabled());
    EXPECT_FALSE(pulsante("CmbMostraOutput")->isEnabled());
    pulsante("CmbInterrompiCalcolo")->click();
  });
  eseguiConOK();
  EXPECT_GT(battiti, 0);
  EXPECT_GT(dipinti.quanti, 0);
  EXPECT_EQ(QStringLiteral("Calcolo in corso: lettura del telaio 1 di 3."), lineaVista);
  EXPECT_EQ(3, massimo);
  EXPECT_EQ(0, valore);
  ASSERT_EQ(1u, corse.size());
  // Nothing written: no report, nothing beside it, no temporary file.
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::contenuto(temporanei.percorso()));
  // The window as before the run; its input never ran to a report.
  EXPECT_TRUE(pulsante("CmbEseguiCalcolo")->isVisible());
  EXPECT_FALSE(pulsante("CmbInterrompiCalcolo")->isVisible());
  EXPECT_FALSE(control("BarraCalcolo")->isVisible());
  EXPECT_TRUE(pulsantiAttivi());
  EXPECT_TRUE(pulsante("SSCommand3")->isEnabled());
  dialogs.expectInfo(QStringLiteral("Il calcolo del file di input del cantiere Prova non è ancora stato eseguito: non "
                                    "c'è ancora un file di output."),
                     QStringLiteral("Errore nella visualizazione"));
  pulsante("CmbMostraOutput")->click();
  dialogs.verifyAllUsed();
}

// Closed, checked again (F6) or left by the program while a run goes on, the
// window stays and says why, offering the stop: No lets the run go on, Sì
// stops it, and the window stays all the same.
TEST_F(Disparte, WhileARunGoesOnTheWindowAndTheJobStay) {
  pronto();
  calcoloCheAttende();
  int domande = 0;
  durante([&] {
    if (domande == 0) {
      ++domande;
      dialogs.expectYesNo(kInterrompere, false, kTitoloInCorso);
      quenzar().close();
      EXPECT_TRUE(quenzar().isVisible());
      dialogs.expectYesNo(kInterrompere, false, kTitoloInCorso);
      EXPECT_FALSE(quenzar().preVerifica());
      dialogs.expectYesNo(kInterrompere, false, kTitoloInCorso);
      EXPECT_FALSE(context.windows().confirmAllLeave());  // the program's end asks them all
      EXPECT_TRUE(quenzar().calcoloInCorso());
      dialogs.expectYesNo(kInterrompere, true, kTitoloInCorso);
      quenzar().close();
    }
  });
  eseguiConOK();
  dialogs.verifyAllUsed();
  EXPECT_EQ(1, domande);
  EXPECT_TRUE(quenzar().isVisible());
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
}

// The large job of 15 storeys on 20 x 20 columns, "Nodi comuni ai telai"
// ticked (6,000 shared nodes), run by the engine itself: the frames counted
// on the bar as they are read, then the run stopped in its longest step,
// the storeys' system with the shared nodes, with nothing written. How long
// the stop took is printed.
TEST_F(Disparte, ALargeJobWithCommonNodesStopsInItsLongestStep) {
  const std::int64_t job = testsupport::JobBuilder(db()).name("Torre").storeys(15).grid(20, 20).build();
  db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
  db().exec("UPDATE Piano SET Area = 400, Xm = 40, Ym = 40, WiPiano = 4000 WHERE NumCantiere = ?1", {job});
  context.setOpenJob(context::OpenJob{job, "Torre", "200"});
  consegna();
  pulsante("ChbDefEst")->click();
  pulsante("ChbNodiComuni")->click();
  // The line at each move of the bar.
  QStringList passi;
  QObject::connect(control<QProgressBar>("BarraCalcolo"), &QProgressBar::valueChanged, [&] { passi << esito(); });
  std::chrono::steady_clock::time_point fermato;
  durante([&] {
    const QString linea = esito();
    if (linea == QLatin1String("Calcolo in corso: soluzione del sistema degli impalcati.") &&
        pulsante("CmbInterrompiCalcolo")->isEnabled()) {
      fermato = std::chrono::steady_clock::now();
      pulsante("CmbInterrompiCalcolo")->click();
    }
  });
  eseguiConOK();
  const auto attesa = std::chrono::steady_clock::now() - fermato;
  std::cout << "stopped in " << std::chrono::duration<double>(attesa).count() << " s\n";
  EXPECT_TRUE(passi.contains(QStringLiteral("Calcolo in corso: lettura del telaio 2 di 40.")));
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::contenuto(temporanei.percorso()));
  EXPECT_TRUE(dialogs.prompts().empty());
}

}  // namespace
}  // namespace quenzartest
