// A value typed in each window that saves through the bound record sets,
// saved as the window saves, while the save cannot be made for a reason that
// is no fault of the value: another program holding the database past the
// wait, a full disk, the data folder moved. The window says so, the value
// stays where it was typed, and the next save, the cause gone, stores it.
// And the program's end with a value a window cannot store: never dropped
// after the telling.
#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editors/FrmPiano.h"
#include "app/editors/FrmSez.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/qt/Controlli.h"
#include "support/qt/ModelFixture.h"

namespace {

namespace fs = std::filesystem;


// One window's box or cell, as the user types into it and saves.
struct Finestra {
  const char* nome;
  std::function<void()> apri;               // the window as the user finds it, the value stored as `prima`
  std::function<void(const QString&)> digita;
  std::function<void()> salva;              // as the window saves: its button, or the row left in its grid
  std::function<QString()> mostrato;        // what the box or cell shows
  std::function<db::Value()> salvato;       // the value stored
  QString testo;                            // typed
  db::Value prima, dopo;                    // stored before, and as the typed text stores it
};

// What makes a save fail, for as long as it lasts.
struct Guasto {
  const char* nome;
  const char* motivo;  // as the box says it
  std::function<void()> inizia, finisce;
};

// The scripted answers, and what happens meanwhile as the question comes up
// (another program lets the database go, say).
class Risposte : public testsupport::ScriptedDialogs {
 public:
  std::function<void()> allaDomanda;

 protected:
  ui::Answer choose(const QString& text, const QString& title, ui::Icon icon) override {
    if (allaDomanda) std::exchange(allaDomanda, {})();
    return ScriptedDialogs::choose(text, title, icon);
  }
};

class SalvataggiFalliti : public modeltest::ModelTestOf<Risposte> {
 protected:
  void SetUp() override {
    job_ = job("Falliti");
    apri(job_);
  }

  // A cell of a bound grid typed in, as the view hands an editor's text over.
  static void digitaCella(QTableView* view, int riga, int colonna, const QString& testo) {
    QAbstractItemModel* m = view->model();
    view->setCurrentIndex(m->index(riga, colonna));
    ASSERT_TRUE(m->setData(m->index(riga, colonna), testo, Qt::EditRole));
  }
  // The user's move to another row of a bound grid, which saves the row left.
  static void lasciaRiga(QTableView* view, int riga) {
    view->setCurrentIndex(view->model()->index(riga, view->currentIndex().column()));
  }
  static QString cella(QTableView* view, int riga, int colonna) {
    return view->model()->index(riga, colonna).data().toString();
  }
  db::Value valore(db::LiteralSql sql) { return db().queryValue(sql, {job_}); }

  std::int64_t job_ = 0;
};

TEST_F(SalvataggiFalliti, AValueTypedStaysInItsBoxWhenTheSaveFailsAndTheNextSaveStoresIt) {
  QTableView* travi = nullptr;
  QTableView* sezioniTipo = nullptr;
  QTableView* telai = nullptr;
  const int carico = 10;  // Trave.CaricoVert
  const int numCampate = 5;
  std::vector<Finestra> finestre;
  finestre.push_back(
      {"floor window, H Piano",
       [&] {
         db().exec("UPDATE Piano SET Alt = 3 WHERE NumCantiere = ?1", {job_});
         ASSERT_TRUE(piani().showForStorey(job_, 1));
       },
       [&](const QString& t) { type(control<QLineEdit>(piani(), "Text3"), t); },
       [&] { click(piani(), "SSCommand11"); }, [&] { return control<QLineEdit>(piani(), "Text3")->text(); },
       [&] { return valore("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1"); }, "4,5", 3.0, 4.5});
  finestre.push_back(
      {"beam editor, load",
       [&] {
         db().exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1", {job_});
         editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
         ASSERT_TRUE(editor.bindStorey(job_, 1));
         travi = control<QTableView>(editor, "DBGrid1");
         travi->setCurrentIndex(travi->model()->index(0, carico));
       },
       [&](const QString& t) { digitaCella(travi, 0, carico, t); }, [&] { lasciaRiga(travi, 1); },
       [&] { return cella(travi, 0, carico); },
       [&] {
         return valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2");
       },
       "4,5", 7.0, 4.5});
  finestre.push_back({"section window, Base",
                      [&] {
                        db().exec("UPDATE Sezioni SET Base = 0.3 WHERE Sez = 1");
                        ASSERT_TRUE(context.windows().get<editors::FrmSez>().cursoreSezioni().refresh().isOk());
                      },
                      [&](const QString& t) {
                        QLineEdit* box = control<QLineEdit>(context.windows().get<editors::FrmSez>(), "Text2");
                        type(box, t);
                        emit box->editingFinished();
                      },
                      [&] { (void)context.windows().get<editors::FrmSez>().commitPending(); },  // the box says it
                      [&] { return control<QLineEdit>(context.windows().get<editors::FrmSez>(), "Text2")->text(); },
                      [&] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); }, "0,45", 0.3, 0.45});
  finestre.push_back({"section types, Base",
                      [&] {
                        db().exec("UPDATE Sezioni SET Base = 0.3 WHERE Sez = 1");
                        editors::SezTipo& tipi = context.windows().get<editors::SezTipo>();
                        tipi.open();
                        sezioniTipo = control<QTableView>(tipi, "DBGrid1");
                        sezioniTipo->setCurrentIndex(sezioniTipo->model()->index(0, 1));
                      },
                      [&](const QString& t) { digitaCella(sezioniTipo, 0, 1, t); },
                      [&] { lasciaRiga(sezioniTipo, 1); }, [&] { return cella(sezioniTipo, 0, 1); },
                      [&] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); }, "0,45", 0.3, 0.45});
  finestre.push_back(
      {"frames list, spans",
       [&] {
         if (!context.windows().isLoaded<frames::frmTelaio>()) {
           centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
         }
         telai = context.windows().get<frames::frmTelaio>().dbGrid1();
         telai->setCurrentIndex(telai->model()->index(0, numCampate));
         db().exec("UPDATE Telaio SET NumCampate = '1' WHERE ID = ?1",
                   {context.windows().get<frames::frmTelaio>().cursoreTelai().key()});
         ASSERT_TRUE(context.windows().get<frames::frmTelaio>().cursoreTelai().requery().isOk());
       },
       [&](const QString& t) { digitaCella(telai, 0, numCampate, t); }, [&] { lasciaRiga(telai, 1); },
       [&] { return cella(telai, 0, numCampate); },
       [&] {
         return db().queryValue("SELECT NumCampate FROM Telaio WHERE ID = ?1",
                                {context.windows().get<frames::frmTelaio>().cursoreTelai().keyAt(0)});
       },
       "4", std::string("1"), std::string("4")});  // a text field
  finestre.push_back({"job list, name",
                      [&] {
                        db().exec("UPDATE Cantiere SET Nome = 'Falliti' WHERE NumCantiere = ?1", {job_});
                        lista().aggiornaArchivio();
                      },
                      [&](const QString& t) { digitaCella(control<QTableView>(lista(), "DBGrid1"), 0, 1, t); },
                      [&] { click(lista(), "SSCommand3"); },
                      [&] { return cella(control<QTableView>(lista(), "DBGrid1"), 0, 1); },
                      [&] { return valore("SELECT Nome FROM Cantiere WHERE NumCantiere = ?1"); }, "Mancati",
                      std::string("Falliti"), std::string("Mancati")});

  const fs::path cartella = tdb.folder();
  const fs::path altrove = cartella.string() + "-altrove";
  std::optional<testsupport::LockOfAnotherProgram> blocco;
  std::optional<testsupport::DiscoPieno> disco;
  const Guasto guasti[] = {
      {"another program's lock", "il database è in uso da un altro programma",
       [&] { blocco.emplace(tdb.paths().database()); }, [&] { blocco.reset(); }},
      {"a full disk", "il disco è pieno", [&] { disco.emplace(); }, [&] { disco.reset(); }},
      {"the folder moved", "il database è stato spostato o rimosso: riavviare il programma",
       [&] { fs::rename(cartella, altrove); }, [&] { fs::rename(altrove, cartella); }},
  };
  for (const Finestra& f : finestre) {
    for (const Guasto& g : guasti) {
      SCOPED_TRACE(std::string(f.nome) + ", " + g.nome);
      f.apri();
      QCoreApplication::processEvents();  // the notices of the writes above read while the database is free
      dialogs.verifyAllUsed();
      ASSERT_EQ(f.prima, f.salvato());
      f.digita(f.testo);
      g.inizia();
      dialogs.expectInfo(testsupport::digitatiConservati(db(), g.motivo));
      testsupport::azioneUtente(f.salva);
      g.finisce();
      dialogs.verifyAllUsed();
      EXPECT_EQ(f.prima, f.salvato());
      EXPECT_EQ(f.testo, f.mostrato());

      testsupport::azioneUtente(f.salva);
      dialogs.verifyAllUsed();
      EXPECT_EQ(f.dopo, f.salvato());
      EXPECT_EQ(f.testo, f.mostrato());
    }
  }
}

// One save of a section read again by every window that shows sections (the
// section window that saved it, the section types, the beam editor's panel)
// while another program holds the database: said once, not a box for each
// window; once the database is free, the next notice reads them all.
TEST_F(SalvataggiFalliti, AFailedReadAgainAfterASaveIsSaidOnceForEveryWindow) {
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  ASSERT_TRUE(travi.bindStorey(job_, 1));
  travi.show();
  editors::SezTipo& tipi = context.windows().get<editors::SezTipo>();
  tipi.open();
  editors::FrmSez& sezioni = context.windows().get<editors::FrmSez>();
  sezioni.show();
  QCoreApplication::processEvents();
  QLineEdit* base = control<QLineEdit>(sezioni, "Text2");

  std::optional<testsupport::LockOfAnotherProgram> blocco;
  dialogs.expectInfo(testsupport::datiNonAggiornati(db(), "il database è in uso da un altro programma"));
  testsupport::azioneUtente([&] {
    type(base, "0,45");
    ASSERT_TRUE(sezioni.commitPending());
    blocco.emplace(tdb.paths().database());  // taken before the windows read the section again
  });
  blocco.reset();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(0.45), db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"));

  testsupport::azioneUtente([&] {
    type(base, "0,5");
    ASSERT_TRUE(sezioni.commitPending());
  });
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(0.5), travi.data2().valueAt(0, "Base"));
}

// A cell still open with a refused text, another job opened, "No": the text
// is dropped, not handed back to the row by the editor, and the beam window
// reads the new job.
TEST_F(SalvataggiFalliti, ACellDroppedByNoIsNeitherStoredNorToldAgain) {
  db().exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1", {job_});
  editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
  ASSERT_TRUE(editor.bindStorey(job_, 1));
  editor.show();
  QTableView* travi = control<QTableView>(editor, "DBGrid1");
  const QModelIndex cella = travi->model()->index(0, 10);
  travi->setCurrentIndex(cella);
  travi->edit(cella);
  auto* casella = qobject_cast<QLineEdit*>(travi->indexWidget(cella));
  ASSERT_NE(nullptr, casella);
  casella->setText("abc");

  const std::int64_t altro = job("Altro");
  dialogs.expectInfo(modeltest::refused("CarVert", "\"abc\" non è un numero"));
  dialogs.expectYesNoCancel(ui::domandaSalvare(editor.windowTitle(), context.openJobName()), ui::Answer::No);
  testsupport::azioneUtente([&] { ASSERT_TRUE(context.setOpenJob(context::OpenJob{altro, "Altro", "200"})); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(nullptr, travi->indexWidget(cella));
  EXPECT_EQ(db::Value(7.0),
            valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2"));
  EXPECT_EQ(db::Value(altro), editor.data1().value("NumCantiere"));
}

// A window hidden when the rows saved could not be read again says nothing
// then, and reads them as it is shown: never the rows from before the save.
TEST_F(SalvataggiFalliti, AHiddenWindowThatCouldNotReadAgainReadsAsItIsShown) {
  db().exec("UPDATE Sezioni SET Base = 0.3 WHERE Sez = 1");
  editors::SezTipo& tipi = context.windows().get<editors::SezTipo>();
  tipi.open();
  QTableView* griglia = control<QTableView>(tipi, "DBGrid1");
  tipi.hide();
  editors::FrmSez& sezioni = context.windows().get<editors::FrmSez>();
  ASSERT_TRUE(sezioni.cursoreSezioni().refresh().isOk());
  sezioni.show();
  QCoreApplication::processEvents();
  dialogs.verifyAllUsed();
  ASSERT_EQ("0,3", cella(griglia, 0, 1));

  std::optional<testsupport::LockOfAnotherProgram> blocco;
  dialogs.expectInfo(testsupport::datiNonAggiornati(db(), "il database è in uso da un altro programma"));
  testsupport::azioneUtente([&] {
    type(control<QLineEdit>(sezioni, "Text2"), "0,45");
    ASSERT_TRUE(sezioni.commitPending());
    blocco.emplace(tdb.paths().database());  // taken before the windows read the section again
  });
  blocco.reset();
  dialogs.verifyAllUsed();
  EXPECT_EQ("0,3", cella(griglia, 0, 1));

  tipi.show();
  QCoreApplication::processEvents();
  dialogs.verifyAllUsed();
  EXPECT_EQ("0,45", cella(griglia, 0, 1));
}

// The program's end, a load typed in the beam editor (which does not ask
// before it goes) and another program holding the database: the failed save
// is told, then "Salvare le modifiche?": Annulla, or Sì while the database
// is still held, keeps the program going and the load typed; Sì once it is
// free stores it and ends; No ends without it.
struct Fine {
  const char* come;
  ui::Answer risposta;
  bool libero;  // the database let go as the question comes up
  bool finisce;
  double salvato;
};
const Fine kFini[] = {
    {"Annulla", ui::Answer::Cancel, false, false, 7},
    {"Si, still held", ui::Answer::Yes, false, false, 7},
    {"No", ui::Answer::No, false, true, 7},
    {"Si, let go", ui::Answer::Yes, true, true, 4.5},
};

class FineProgramma : public SalvataggiFalliti, public testing::WithParamInterface<Fine> {};

TEST_P(FineProgramma, AValueAWindowCannotStoreIsAskedAboutAndNeverDroppedAfterTheTelling) {
  const Fine& c = GetParam();
  const QString inUso = testsupport::digitatiConservati(db(), "il database è in uso da un altro programma");
  const auto carico = [&] {
    return valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2");
  };
  db().exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1", {job_});
  editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
  ASSERT_TRUE(editor.bindStorey(job_, 1));
  QTableView* travi = control<QTableView>(editor, "DBGrid1");
  QCoreApplication::processEvents();
  digitaCella(travi, 0, 10, "4,5");

  std::optional<testsupport::LockOfAnotherProgram> blocco(std::in_place, tdb.paths().database());
  if (c.libero) dialogs.allaDomanda = [&] { blocco.reset(); };
  dialogs.expectInfo(inUso);
  dialogs.expectYesNoCancel(ui::domandaSalvare(editor.windowTitle(), context.openJobName()), c.risposta);
  if (c.risposta == ui::Answer::Yes && !c.libero) dialogs.expectInfo(inUso);
  bool finito = false;
  testsupport::azioneUtente([&] { finito = context.quit(); });
  blocco.reset();
  dialogs.verifyAllUsed();
  EXPECT_EQ(c.finisce, finito);
  EXPECT_EQ(c.finisce, context.quitRequested());
  EXPECT_EQ(db::Value(c.salvato), carico());
  if (!c.finisce) {
    EXPECT_EQ("4,5", cella(travi, 0, 10));  // kept where it was typed
  }
}

INSTANTIATE_TEST_SUITE_P(Risposte, FineProgramma, testing::ValuesIn(kFini),
                         [](const testing::TestParamInfo<Fine>& info) {
                           std::string nome = info.param.come;
                           std::erase_if(nome, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return nome;
                         });

}  // namespace
