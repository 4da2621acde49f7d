// "Esegui calcolo" in a thread of its own: the window paints and shows the
// run's steps while it goes on, "Interrompi calcolo" stops it with nothing
// written, and the window and the job stay until it ends.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuenzarFixture.h"
#include "app/application/GestCantiere.h"
#include "app/editors/FrmPiano.h"
#include "app/structure/Centro.h"
#include "app/structure/ScalaDisegno.h"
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

  // `passo` at each turn of the window's event loop (a timer of 5 ms) while
  // a run of the window loaded now goes on (one loaded later is not looked at).
  void durante(std::function<void()> passo) {
    orologio.setInterval(5);
    QObject::connect(&orologio, &QTimer::timeout, [this, passo, finestra = QPointer(&quenzar())] {
      if (!finestra || !finestra->calcoloInCorso()) return;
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

// Every way out the user may take while a run goes on, and how the user
// answers "Interrompere il calcolo?": Sì stops the run, and the way out is
// taken once the run has ended; No lets the run go on (it is stopped
// afterwards with its button) and the way out is never taken; after
// "Interrompi calcolo" the way out asks nothing and waits for the run's end.
// Whatever the answer, the run leaves no report and no temporary file.
enum class Via { ChiusuraQuenzar, Esci, FineSessione, ChiusuraLista, ChiusuraCentro, AltroCantiere, Eliminazione, F6 };
enum class Risposta { Si, No, GiaInterrotto };

struct ViaDUscita {
  const char* nome;
  Via via;
  Risposta risposta;
};

// A job open with the structure window, the job list and the engine window,
// another job in the list, and a run that waits for its stop.
class VieDUscita : public Disparte {
 protected:
  VieDUscita() {
    job = lavoroCompleto();
    altro = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
    context.windows().get<structure::Centro>().show();
    lista().aggiornaArchivio();
    consegna();
    calcoloCheAttende();
  }

  application::GestCantiere& lista() { return context.windows().get<application::GestCantiere>(); }

  // The questions the way out asks before the run's, answered Sì.
  void domandePrima(Via via) {
    if (via == Via::FineSessione || via == Via::ChiusuraLista) {
      dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
    } else if (via == Via::Eliminazione) {
      dialogs.expectYesNo(QStringLiteral("Sicuro di eliminare il cantiere ?"), true);
    }
  }

  // The way out as the user takes it.
  void esci(Via via) {
    switch (via) {
      case Via::ChiusuraQuenzar:
        quenzar().close();
        break;
      case Via::Esci:
        quenzar().findChild<QAction*>(QStringLiteral("mnuEsci"))->trigger();
        break;
      case Via::FineSessione:
        lista().fineSessione();
        break;
      case Via::ChiusuraLista:
        lista().close();
        break;
      case Via::ChiusuraCentro:
        context.windows().get<structure::Centro>().close();
        break;
      case Via::AltroCantiere:
        ASSERT_TRUE(lista().archive().gotoKey(altro));
        lista().apriCantiere();
        break;
      case Via::Eliminazione:
        ASSERT_TRUE(lista().archive().gotoKey(job));
        lista().eliminaCantiere();
        break;
      case Via::F6:
        context.windows().get<structure::Centro>().findChild<QAction*>(QStringLiteral("MnuRisult"))->trigger();
        break;
    }
  }

  // The way out has been taken.
  bool presa(Via via) {
    switch (via) {
      case Via::ChiusuraQuenzar:
        return !context.windows().isLoaded<enginewindow::FormQuenzar>();
      case Via::Esci:
      case Via::FineSessione:
      case Via::ChiusuraLista:
        return context.quitRequested();
      case Via::ChiusuraCentro:
        return !context.windows().isLoaded<structure::Centro>() &&
               !context.windows().isLoaded<enginewindow::FormQuenzar>();
      case Via::AltroCantiere:
        return context.openJobId() == altro;
      case Via::Eliminazione:
        return !context.openJob() &&
               db().queryValue("SELECT COUNT(*) FROM Cantiere WHERE NumCantiere = ?1", {job}) == db::Value(std::int64_t(0));
      case Via::F6:
        return esito().startsWith(QStringLiteral("File di input "));  // written again by the check
    }
    return false;
  }

  std::int64_t job = 0;
  std::int64_t altro = 0;
};

class VieDUscitaDisparte : public VieDUscita, public testing::WithParamInterface<ViaDUscita> {};

TEST_P(VieDUscitaDisparte, TheWayOutIsTakenAsAnsweredAndTheRunLeavesNothing) {
  const ViaDUscita caso = GetParam();
  int volte = 0;
  durante([&] {
    // Once the run waits for its stop in its first step.
    if (volte > 0 || esito() != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    ++volte;
    domandePrima(caso.via);
    if (caso.risposta == Risposta::GiaInterrotto) {
      pulsante("CmbInterrompiCalcolo")->click();
    } else {
      dialogs.expectYesNo(kInterrompere, caso.risposta == Risposta::Si, kTitoloInCorso);
    }
    esci(caso.via);
    dialogs.verifyAllUsed();
    // Nothing of the way out while the run goes on: the job, its rows and the windows stay.
    EXPECT_TRUE(quenzar().calcoloInCorso());
    EXPECT_FALSE(presa(caso.via));
    EXPECT_EQ(job, context.openJobId());
    if (caso.risposta == Risposta::No) pulsante("CmbInterrompiCalcolo")->click();
  });
  eseguiConOK();
  EXPECT_EQ(1, volte);
  ASSERT_EQ(1u, corse.size()) << esito().toStdString();
  // Stopped by its user, with nothing written.
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::contenuto(temporanei.percorso()));
  if (caso.risposta == Risposta::No) {
    // Even once the turn of the event loop after the run has come.
    QCoreApplication::processEvents();
    EXPECT_FALSE(presa(caso.via));
    EXPECT_EQ(job, context.openJobId());
  } else {
    EXPECT_TRUE(QTest::qWaitFor([&] { return presa(caso.via); }));
  }
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::vector<std::string>(), testsupport::temporaneiDi(tdb.paths().engineReport()));
}

std::vector<ViaDUscita> vieDUscita() {
  const std::pair<const char*, Via> vie[] = {{"ChiusuraQuenzar", Via::ChiusuraQuenzar},
                                             {"Esci", Via::Esci},
                                             {"FineSessione", Via::FineSessione},
                                             {"ChiusuraLista", Via::ChiusuraLista},
                                             {"ChiusuraCentro", Via::ChiusuraCentro},
                                             {"AltroCantiere", Via::AltroCantiere},
                                             {"Eliminazione", Via::Eliminazione},
                                             {"F6", Via::F6}};
  const std::pair<const char*, Risposta> risposte[] = {
      {"Si", Risposta::Si}, {"No", Risposta::No}, {"GiaInterrotto", Risposta::GiaInterrotto}};
  std::vector<ViaDUscita> casi;
  for (const auto& [nomeVia, via] : vie) {
    for (const auto& [nomeRisposta, risposta] : risposte) casi.push_back({nomeVia, via, risposta});
  }
  return casi;
}

std::string nomeCaso(const testing::TestParamInfo<ViaDUscita>& info) {
  const char* risposte[] = {"Si", "No", "GiaInterrotto"};
  return std::string(info.param.nome) + "_" + risposte[int(info.param.risposta)];
}

INSTANTIATE_TEST_SUITE_P(Disparte, VieDUscitaDisparte, testing::ValuesIn(vieDUscita()), nomeCaso);

// Two ways out taken during one run, the first answered with its stop, the
// second asking nothing: each is taken at the run's end, in the order the
// user took them, neither lost to the other.
struct DueVie {
  const char* nome;
  Via prima;
  Via seconda;
};

class DueVieDUscita : public VieDUscita, public testing::WithParamInterface<DueVie> {};

TEST_P(DueVieDUscita, BothAreTakenAtTheRunsEndInTheirOrder) {
  const DueVie caso = GetParam();
  int volte = 0;
  durante([&] {
    if (volte > 0 || esito() != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    ++volte;
    dialogs.expectYesNo(kInterrompere, true, kTitoloInCorso);
    esci(caso.prima);
    esci(caso.seconda);
    dialogs.verifyAllUsed();
    EXPECT_FALSE(presa(caso.prima));
    EXPECT_FALSE(presa(caso.seconda));
  });
  eseguiConOK();
  EXPECT_EQ(1, volte);
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return presa(caso.prima) && presa(caso.seconda); }))
      << "first " << presa(caso.prima) << ", second " << presa(caso.seconda);
  dialogs.verifyAllUsed();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::contenuto(temporanei.percorso()));
}

INSTANTIATE_TEST_SUITE_P(Disparte, DueVieDUscita,
                         testing::Values(DueVie{"AltroCantiereThenChiusuraQuenzar", Via::AltroCantiere,
                                                Via::ChiusuraQuenzar},
                                         DueVie{"ChiusuraQuenzarThenAltroCantiere", Via::ChiusuraQuenzar,
                                                Via::AltroCantiere},
                                         DueVie{"EsciThenChiusuraQuenzar", Via::Esci, Via::ChiusuraQuenzar}),
                         [](const testing::TestParamInfo<DueVie>& info) { return std::string(info.param.nome); });

// The program's end while a run goes on and a scale typed, not stored, in
// the structure window loaded before the engine window: the run is asked
// about first, so that "No" leaves the scale typed as it was, neither saved
// nor dropped for an end that does not come; after "Sì" the scale is asked
// about at the run's end, when the end is taken.
class DomandeInOrdine : public VieDUscita, public testing::WithParamInterface<bool> {};

TEST_P(DomandeInOrdine, TheRunIsAskedAboutBeforeTheValuesTypedElsewhere) {
  const bool ferma = GetParam();
  structure::Centro& centro = context.windows().get<structure::Centro>();
  QLineEdit* casella = centro.scala().casella()->lineEdit();
  casella->selectAll();
  QTest::keyClicks(casella, "75");
  ASSERT_TRUE(context.windows().haSospesi());
  const QString salvare = ui::domandaSalvare(centro.windowTitle(), context.nomeCantiereAperto());
  int volte = 0;
  durante([&] {
    if (volte > 0 || esito() != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    ++volte;
    dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
    dialogs.expectYesNo(kInterrompere, ferma, kTitoloInCorso);
    lista().fineSessione();
    dialogs.verifyAllUsed();
    EXPECT_EQ(QStringLiteral("75"), centro.scala().scaleText());
    EXPECT_TRUE(context.windows().haSospesi());
    if (!ferma) pulsante("CmbInterrompiCalcolo")->click();
    // At the run's end, the end taken again asks about the scale still typed: Sì stores it.
    if (ferma) dialogs.expectYesNoCancel(salvare, ui::Answer::Yes);
  });
  eseguiConOK();
  EXPECT_EQ(1, volte);
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  if (ferma) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.quitRequested(); }));
    EXPECT_EQ(db::Value(75.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {job}));
  } else {
    QCoreApplication::processEvents();
    EXPECT_FALSE(context.quitRequested());
    EXPECT_EQ(QStringLiteral("75"), centro.scala().scaleText());
    EXPECT_TRUE(context.windows().haSospesi());
    EXPECT_EQ(db::Value(200.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {job}));
  }
  dialogs.verifyAllUsed();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
  EXPECT_EQ(std::vector<std::string>(), testsupport::contenuto(temporanei.percorso()));
}

INSTANTIATE_TEST_SUITE_P(Disparte, DomandeInOrdine, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Si" : "No"; });

// F6 pressed twice while a run goes on, answered with its stop and then
// after "Interrompi calcolo": the check waits once, and runs once at the
// run's end. A height the floor window refuses makes each check say so.
TEST_F(VieDUscita, F6TakenTwiceDuringARunChecksOnceAtItsEnd) {
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(piani.mostraPerPiano(job, 1));
  QLineEdit* alt = piani.findChild<QLineEdit*>("Text3");
  alt->selectAll();
  QTest::keyClicks(alt, "abc");
  int volte = 0;
  durante([&] {
    if (volte > 0 || esito() != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    ++volte;
    dialogs.expectYesNo(kInterrompere, true, kTitoloInCorso);
    esci(Via::F6);
    pulsante("CmbInterrompiCalcolo")->click();
    esci(Via::F6);
    dialogs.verifyAllUsed();
    dialogs.expectInfo(
        QStringLiteral("Valore non valido per il campo H Piano (m): \"abc\" non è un numero. Dato non salvato."),
        ui::defaultTitle());
  });
  const std::size_t prima = dialogs.prompts().size();
  eseguiConOK();
  EXPECT_EQ(1, volte);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.prompts().size() > prima + 1; }));
  QCoreApplication::processEvents();  // a second check, queued with the first, would have spoken by now
  EXPECT_EQ(prima + 2, dialogs.prompts().size());  // "Interrompere il calcolo?" and the one check's refusal
  dialogs.verifyAllUsed();
}

// The structure window closed while a run goes on and a height typed, not
// stored, in the floor window loaded before the engine window: the run is
// asked about before any window goes, so that "No" keeps every window and
// the height typed; after "Sì" the close is taken at the run's end, and the
// height is asked about then: Sì stores it, No drops it.
struct ChiusuraConDigitati {
  const char* nome;
  bool ferma;
  ui::Answer salva;
};

class ChiusuraCentroConDigitati : public VieDUscita, public testing::WithParamInterface<ChiusuraConDigitati> {};

TEST_P(ChiusuraCentroConDigitati, TheRunIsAskedAboutBeforeAnyWindowGoes) {
  const ChiusuraConDigitati caso = GetParam();
  // The floor window loaded before the engine window, so unloaded first.
  ASSERT_TRUE(context.windows().unload<enginewindow::FormQuenzar>());
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(piani.mostraPerPiano(job, 1));
  consegna();
  calcoloCheAttende();
  QLineEdit* alt = piani.findChild<QLineEdit*>("Text3");
  alt->selectAll();
  QTest::keyClicks(alt, "3,5");
  ASSERT_TRUE(context.windows().haSospesi());
  const db::Value altPrima = db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1", {job});
  int volte = 0;
  durante([&] {
    if (volte > 0 || esito() != QLatin1String("Calcolo in corso: lettura del telaio 1 di 3.")) return;
    ++volte;
    dialogs.expectYesNo(kInterrompere, caso.ferma, kTitoloInCorso);
    esci(Via::ChiusuraCentro);
    dialogs.verifyAllUsed();
    EXPECT_TRUE(context.windows().isLoaded<editors::FrmPiano>());
    EXPECT_TRUE(context.windows().isLoaded<structure::Centro>());
    EXPECT_EQ(QStringLiteral("3,5"), alt->text());
    EXPECT_TRUE(context.windows().haSospesi());
    if (!caso.ferma) pulsante("CmbInterrompiCalcolo")->click();
    if (caso.ferma) dialogs.expectYesNoCancel(ui::domandaSalvare("Gestione piani", "Prova"), caso.salva);
  });
  eseguiConOK();
  EXPECT_EQ(1, volte);
  EXPECT_TRUE(interrottoDallUtente(esito(), quenzar().fileOutputCalcolo())) << esito().toStdString();
  const auto altDopo = [&] {
    return db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1", {job});
  };
  if (caso.ferma) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return presa(Via::ChiusuraCentro); }));
    EXPECT_EQ(caso.salva == ui::Answer::Yes ? db::Value(3.5) : altPrima, altDopo());
  } else {
    QCoreApplication::processEvents();
    EXPECT_FALSE(presa(Via::ChiusuraCentro));
    EXPECT_EQ(QStringLiteral("3,5"), alt->text());
    EXPECT_TRUE(context.windows().haSospesi());
    EXPECT_EQ(altPrima, altDopo());
  }
  dialogs.verifyAllUsed();
  EXPECT_FALSE(fs::exists(tdb.paths().engineReport()));
}

INSTANTIATE_TEST_SUITE_P(Disparte, ChiusuraCentroConDigitati,
                         testing::Values(ChiusuraConDigitati{"No", false, ui::Answer::Cancel},
                                         ChiusuraConDigitati{"SiThenSaved", true, ui::Answer::Yes},
                                         ChiusuraConDigitati{"SiThenDropped", true, ui::Answer::No}),
                         [](const testing::TestParamInfo<ChiusuraConDigitati>& info) {
                           return std::string(info.param.nome);
                         });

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
