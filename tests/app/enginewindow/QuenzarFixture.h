#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/enginewindow/FormSceltaProgramma.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/structure/Centro.h"
#include "app/ui/FlexGrid.h"
#include "engine/shell/Calcolo.h"
#include "support/CartellaProva.h"
#include "support/ConfigurazioneProva.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Controlli.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/VisoreRegistrato.h"

namespace quenzartest {

namespace fs = std::filesystem;

using testsupport::leggiFile;

// The user's answers to the program choice: each opening of
// FormSceltaProgramma takes the next scripted button ("CmbOK" or
// "CmbAnnulla"), clicked by a single-shot timer once the dialog shows. An
// opening nobody scripted fails the test and is cancelled.
class SceltaProgramma : public QObject {
 public:
  SceltaProgramma() { qApp->installEventFilter(this); }
  ~SceltaProgramma() override {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(risposte.empty()) << risposte.size() << " answers of the program choice unused";
  }

  std::deque<const char*> risposte;
  int aperture = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<enginewindow::FormSceltaProgramma*>(watched) : nullptr;
    if (dialog == nullptr) return false;
    ++aperture;
    const char* pulsante = "CmbAnnulla";
    if (risposte.empty()) {
      ADD_FAILURE() << "the program choice was not expected";
    } else {
      pulsante = risposte.front();
      risposte.pop_front();
    }
    QTimer::singleShot(0, dialog, [dialog, pulsante] { dialog->findChild<QPushButton*>(pulsante)->click(); });
    return false;
  }
};

// A data folder and database, a program folder, no command line, scripted
// dialogs, a recording viewer, the application context with the windows
// wired as the application wires them (the database's lock waits tied to the
// event loop, shorter).
class QuenzarTest : public testing::Test {
 public:
  QuenzarTest() { prepara(); }
  // The program's end a test asked (AppContext::quit) tells every event loop
  // of the thread to end at once, those started afterwards too; the
  // application's loop, run out here as the program's would be, takes it,
  // so that the next test's loops run.
  ~QuenzarTest() override {
    if (!context.quitRequested()) return;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
  }

 protected:
  // The data folder is `cartellaDati`, made inside the database's folder.
  explicit QuenzarTest(const fs::path& cartellaDati) : percorsi(tdb.folder() / cartellaDati) {
    fs::create_directory(percorsi.dataFolder());
    prepara();
  }

 private:
  void prepara() {
    testsupport::legaAttesaBloccoProva(tdb.db());
    application::collegaFinestre(context);
    context.setProgramFolder(programma.percorso().string());
    context.setArgomenti({});
    auto v = std::make_unique<testsupport::VisoreRegistrato>();
    visore = v.get();
    context.setViewer(std::move(v));
  }

 public:
  db::Database& db() { return tdb.db(); }
  enginewindow::FormQuenzar& quenzar() { return context.windows().get<enginewindow::FormQuenzar>(); }

  // A job of 2 storeys on 3 x 2 columns with everything the analysis needs, opened.
  std::int64_t lavoroCompleto() {
    const std::int64_t job = testsupport::JobBuilder(db()).name("Prova").storeys(2).grid(3, 2).build();
    db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
    db().exec("UPDATE Piano SET Area = 32, Xm = 5, Ym = 3, WiPiano = 1000 WHERE NumCantiere = ?1", {job});
    context.setOpenJob(context::OpenJob{job, "Prova", "200"});
    return job;
  }
  // The open job's coefficients stored with it, as the floor window's save stores them, and loaded.
  void memorizzaCoefficienti(const job::Coefficients& c) {
    job::saveCoefficients(db(), context.openJobId(), c, job::readCoefficients(db(), context.openJobId()));
    context.loadCoefficients();
  }
  // The pre-check of a complete job: the input written and handed over.
  void consegna() {
    quenzar().preVerifica();
    ASSERT_TRUE(testsupport::control(quenzar(), "PannelloOpzioni")->isVisible());
  }

  // A complete job opened, its input handed over and the engine's run
  // recorded: "Esegui calcolo" is ready.
  void pronto() {
    lavoroCompleto();
    consegna();
    registraCalcolo();
  }
  // "Esegui calcolo" clicked, the program choice answered OK.
  void eseguiConOK() {
    SceltaProgramma scelta;
    scelta.risposte = {"CmbOK"};
    pulsante("CmbEseguiCalcolo")->click();
  }

  template <class T = QWidget>
  T* control(const char* name) {
    return testsupport::control<T>(quenzar(), name);
  }
  QAbstractButton* pulsante(const char* name) { return control<QAbstractButton>(name); }
  // The option controls that are ticked or selected, in panel order.
  QStringList scelte() {
    QStringList s;
    for (const char* name : {"ChbDefEst", "ChbDefTag", "OpbSI", "OpbST", "ChbStampaRig", "OpbSRSS", "OpbCQC", "ChbOutRid",
                             "ChbNodiComuni"}) {
      if (pulsante(name)->isChecked()) s << QString::fromLatin1(name);
    }
    return s;
  }
  bool pulsantiAttivi() {
    return pulsante("CmbEseguiCalcolo")->isEnabled() && pulsante("CmbMostraInput")->isEnabled() &&
           pulsante("CmbMostraOutput")->isEnabled();
  }
  bool pulsantiDisattivi() {
    return !pulsante("CmbEseguiCalcolo")->isEnabled() && !pulsante("CmbMostraInput")->isEnabled() &&
           !pulsante("CmbMostraOutput")->isEnabled();
  }
  // A double click on a row of Grid1 as the system delivers it: a click, then the double click.
  void doppioClic(int riga) {
    ui::FlexGrid& g = quenzar().grid1();
    const QPoint centro = g.visualRect(g.model()->index(riga, 0)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, centro);
  }
  // The rows of Grid1 under its heading: "message|floor|code".
  QStringList righe() {
    const ui::FlexGrid& g = quenzar().grid1();
    QStringList r;
    for (int i = 1; i < g.rows(); ++i) r << g.text(i, 0) + "|" + g.text(i, 1) + "|" + g.text(i, 2);
    return r;
  }

  // The run of the engine with a space-frame driver that records what it
  // receives (and whether the three buttons were disabled meanwhile, read in
  // the window's thread, the run waiting) and then does `effetto`.
  struct Corsa {
    engine::ImpostazioniCalcolo impostazioni;
    bool pulsantiDisattivi;
  };
  void registraCalcolo(std::function<void(engine::Esecuzione&)> effetto = {}) {
    enginewindow::FormQuenzar* finestra = &quenzar();
    finestra->setFunzioneCalcolo([this, finestra, effetto](engine::ImpostazioniCalcolo& imp,
                                                           engine::PortaCalcolo& porta) {
      engine::TabellaProgrammi programmi;
      programmi.SPA = [this, finestra, effetto](engine::Esecuzione& run) {
        bool disattivi = false;
        QMetaObject::invokeMethod(
            finestra, [this, &disattivi] { disattivi = pulsantiDisattivi(); }, Qt::BlockingQueuedConnection);
        corse.push_back({run.impostazioni, disattivi});
        if (effetto) effetto(run);
      };
      return engine::EseguiCalcolo(imp, porta, programmi);
    });
  }

  // No settings file of the user's or the system's reaches the window.
  testsupport::ConfigurazioneProva configurazione;
  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  testsupport::CartellaProva programma;
  db::AppPaths percorsi = tdb.paths();
  context::AppContext context{tdb.db(), dialogs, percorsi};
  testsupport::VisoreRegistrato* visore = nullptr;
  std::vector<Corsa> corse;
};

}  // namespace quenzartest
