// A value typed in each window that saves through the bound record sets,
// saved as the window saves, while the save cannot be made for a reason that
// is no fault of the value: another program holding the database past the
// wait, a full disk, the data folder moved. The window says so, the value
// stays where it was typed, and the next save, the cause gone, stores it.
// And the program's end with a value a window cannot store: never dropped
// after the telling.
#include <QAbstractItemModel>
#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmSez.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Centro.h"
#include "app/structure/ScalaDisegno.h"
#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/db/Snapshot.h"
#include "support/qt/Controlli.h"
#include "support/qt/GuastiSalvataggio.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/VieDUscita.h"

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
  bool legge = false;                       // after the failed save, reads to draw what was typed
};

using testsupport::Guasto;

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

class SalvataggiFalliti : public modeltest::ProvaModelloDi<Risposte> {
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
  // The beam editor on storey 1, shown and active: its grid.
  void mostraTravi(QTableView*& griglia) {
    editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
    ASSERT_TRUE(editor.bindStorey(job_, 1));
    editor.show();
    editor.activateWindow();
    griglia = control<QTableView>(editor, "DBGrid1");
    QCoreApplication::processEvents();
  }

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
         ASSERT_TRUE(piani().mostraPerPiano(job_, 1));
       },
       [&](const QString& t) { type(control<QLineEdit>(piani(), "Text3"), t); },
       [&] { click(piani(), "SSCommand11"); }, [&] { return control<QLineEdit>(piani(), "Text3")->text(); },
       [&] { return valore("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1"); }, "4,5", 3.0, 4.5});
  // The seismic coefficients: boxes of the floor window saved with the job, outside its record sets.
  const struct {
    const char* nome;
    const char* casella;
    const char* testo;
    double prima, dopo;
  } coefficienti[] = {{"floor window, S", "Combo1", "9", 6, 9},
                      {"floor window, R", "Text17", "2", 1, 2},
                      {"floor window, E", "Text13", "0,8", 1, 0.8},
                      {"floor window, B", "Text6", "0,8", 1, 0.8},
                      {"floor window, I", "Text5", "1,2", 1, 1.2}};  // in the order S, R, E, B, I
  for (const auto& c : coefficienti) {
    const auto casella = [&, nome = c.casella] {
      QWidget* w = control(piani(), nome);
      auto* combo = qobject_cast<QComboBox*>(w);
      return combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
    };
    finestre.push_back(
        {c.nome,
         [&] {
           db().exec("INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) VALUES (?1, 6, 1, 1, 1, 1) "
                     "ON CONFLICT (NumCantiere) DO UPDATE SET S = 6, R = 1, E = 1, B = 1, I = 1",
                     {job_});
           context.loadCoefficients();
           ASSERT_TRUE(context.windows().unload<editors::FrmPiano>());  // shown afresh with them
           ASSERT_TRUE(piani().mostraPerPiano(job_, 1));
         },
         [casella](const QString& t) { type(casella(), t); }, [&] { click(piani(), "SSCommand11"); },
         [casella] { return casella()->text(); },
         [&, indice = std::size_t(&c - coefficienti)] {
           return db().query("SELECT S, R, E, B, I FROM CoefficientiStruttura WHERE NumCantiere = ?1",
                             {job_})
               .at(0)
               .at(indice);
         },
         c.testo, c.prima, c.dopo});
  }
  const auto scala = [&] { return centro().scala().casella()->lineEdit(); };
  finestre.push_back({"structure window, scale",
                      [&] {
                        db().exec("UPDATE Cantiere SET Scala = 200 WHERE NumCantiere = ?1", {job_});
                        centro().scala().dimenticaScalaLetta();  // over the 200 the job opened with
                        centro().setScaleText("200");
                        centro().subScala();
                      },
                      [&](const QString& t) { type(scala(), t); },
                      [&] { QTest::keyClick(scala(), Qt::Key_Return); }, [&] { return scala()->text(); },
                      [&] { return valore("SELECT Scala FROM Cantiere WHERE NumCantiere = ?1"); }, "100", 200.0,
                      100.0, true});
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
                      [&] { (void)context.windows().get<editors::FrmSez>().memorizzaSospesi(); },  // the box says it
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
         telai = testsupport::control<QTableView>(context.windows().get<frames::frmTelaio>(), "DBGrid1");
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

  const testsupport::GuastiSalvataggio guasti(tdb);
  for (const Finestra& f : finestre) {
    for (const Guasto& g : guasti.tutti()) {
      SCOPED_TRACE(std::string(f.nome) + ", " + g.nome);
      f.apri();
      QCoreApplication::processEvents();  // the notices of the writes above read while the database is free
      dialogs.verifyAllUsed();
      ASSERT_EQ(f.prima, f.salvato());
      f.digita(f.testo);
      g.inizia();
      dialogs.expectInfo(g.avviso);
      if (f.legge && !g.lettura.isEmpty()) dialogs.expectInfo(g.lettura);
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
    ASSERT_TRUE(sezioni.memorizzaSospesi());
    blocco.emplace(tdb.paths().database());  // taken before the windows read the section again
  });
  blocco.reset();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(0.45), db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"));

  testsupport::azioneUtente([&] {
    type(base, "0,5");
    ASSERT_TRUE(sezioni.memorizzaSospesi());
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
  dialogs.expectYesNoCancel(ui::domandaSalvare(editor.windowTitle(), context.nomeCantiereAperto(),
                                               {"Valore non valido per il campo CarVert: \"abc\" non è un numero"}),
                            ui::Answer::No);
  testsupport::azioneUtente([&] { ASSERT_TRUE(context.setOpenJob(context::OpenJob{altro, "Altro", "200"})); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(nullptr, travi->indexWidget(cella));
  EXPECT_EQ(db::Value(7.0),
            valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2"));
  EXPECT_EQ(db::Value(altro), editor.data1().value("NumCantiere"));
}

// A refused load in the beam editor and the user clicking elsewhere, over and
// over: the first click tells the refusal and opens the cell on it again,
// the next ones say nothing and leave the text in its cell, marked; opened
// again by the user and left unchanged, it is told again.
TEST_F(SalvataggiFalliti, ClicksElsewhereTellARefusedCellOnce) {
  QTableView* travi = nullptr;
  ASSERT_NO_FATAL_FAILURE(mostraTravi(travi));
  const QModelIndex cella = travi->model()->index(0, 10);
  const auto clicca = [&](int riga) {
    testsupport::azioneUtente([&] {
      QTest::mouseClick(travi->viewport(), Qt::LeftButton, {}, travi->visualRect(travi->model()->index(riga, 10)).center());
    });
  };
  travi->setCurrentIndex(cella);
  testsupport::azioneUtente([&] { QTest::keyClick(travi, Qt::Key_A); });  // opens the cell on what it types
  ASSERT_NE(nullptr, travi->indexWidget(cella));
  QTest::keyClicks(travi->indexWidget(cella), "bc");

  const QString rifiuto = modeltest::refused("CarVert", "\"abc\" non è un numero");
  dialogs.expectInfo(rifiuto);
  for (int volte = 0; volte < 4; ++volte) clicca(1 + volte % 2);
  dialogs.verifyAllUsed();
  EXPECT_EQ(nullptr, travi->indexWidget(cella));
  EXPECT_EQ("abc", cella.data().toString());
  EXPECT_EQ(QBrush(Qt::red), cella.data(Qt::ForegroundRole).value<QBrush>());

  // Opened again by the user (a double click on it) and left as it is: told again.
  clicca(0);
  testsupport::azioneUtente(
      [&] { QTest::mouseDClick(travi->viewport(), Qt::LeftButton, {}, travi->visualRect(cella).center()); });
  ASSERT_NE(nullptr, travi->indexWidget(cella));
  dialogs.expectInfo(rifiuto);
  clicca(1);
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(0.0),
            valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2"));
}

// A refused load told once and left marked in its cell, then a load typed in
// another row and stored, and another refused in a third row: each refused
// text stays in its cell, and the program's end tells each and names each in
// the question.
TEST_F(SalvataggiFalliti, ARefusedCellStaysWhenAnotherCellIsTyped) {
  editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
  QTableView* travi = nullptr;
  ASSERT_NO_FATAL_FAILURE(mostraTravi(travi));
  const QModelIndex cella = travi->model()->index(0, 10);
  travi->setCurrentIndex(cella);
  travi->edit(cella);
  qobject_cast<QLineEdit*>(travi->indexWidget(cella))->setText("abc");
  const QString rifiuto = modeltest::refused("CarVert", "\"abc\" non è un numero");
  dialogs.expectInfo(rifiuto);
  const QModelIndex altra = travi->model()->index(1, 10);
  testsupport::azioneUtente([&] { travi->setCurrentIndex(altra); });
  testsupport::azioneUtente([&] { travi->setCurrentIndex(altra); });
  dialogs.verifyAllUsed();
  ASSERT_EQ(nullptr, travi->indexWidget(cella));

  testsupport::azioneUtente([&] { digitaCella(travi, 1, 10, "5"); });
  testsupport::azioneUtente([&] { lasciaRiga(travi, 2); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(5.0), valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 "
                                   "ORDER BY NumPil1, NumPil2 LIMIT 1 OFFSET 1"));
  EXPECT_EQ("abc", cella.data().toString());
  EXPECT_EQ(QBrush(Qt::red), cella.data(Qt::ForegroundRole).value<QBrush>());

  // Another text refused in another row: told, and both stay.
  const QModelIndex terza = travi->model()->index(2, 10);
  const QString rifiutoTerza = modeltest::refused("CarVert", "\"xyz\" non è un numero");
  dialogs.expectInfo(rifiutoTerza);
  testsupport::azioneUtente([&] { ASSERT_FALSE(travi->model()->setData(terza, "xyz", Qt::EditRole)); });
  dialogs.verifyAllUsed();
  EXPECT_EQ("abc", cella.data().toString());
  EXPECT_EQ("xyz", terza.data().toString());

  // The cell still open on its text first.
  dialogs.expectInfo(rifiutoTerza);
  dialogs.expectInfo(rifiuto);
  dialogs.expectYesNoCancel(ui::domandaSalvare(editor.windowTitle(), "Falliti",
                                               {"Valore non valido per il campo CarVert: \"xyz\" non è un numero",
                                                "Valore non valido per il campo CarVert: \"abc\" non è un numero"}),
                            ui::Answer::Cancel);
  bool finito = true;
  testsupport::azioneUtente([&] { finito = context.quit(); });
  dialogs.verifyAllUsed();
  EXPECT_FALSE(finito);
}

// A value refused in its cell (a load that is no number in the beam editor, a
// section side of 0 in "Sezioni Tipo"), still open as typed or, told once
// already by a click elsewhere, left marked in its closed cell, and a way
// out of its window: another job, "Fine Sessione", the window's close box,
// the program's end. The refusal is told, then "Salvare le modifiche?"
// naming the window, the job, the field and the refusal: Annulla stays, the
// text in its cell open on it with the focus there; No drops it with its
// cell editor and goes on, nothing stored.
enum class Rifiutato { CarVert, Base };
using testsupport::Uscita;
struct ViaDUscita {
  Rifiutato rifiutato;
  Uscita uscita;
  ui::Answer risposta;
  bool giaDetto;  // told by a click elsewhere before the way out, its cell closed since
};

class ViaDUscitaConUnRifiuto : public SalvataggiFalliti, public testing::WithParamInterface<ViaDUscita> {};

TEST_P(ViaDUscitaConUnRifiuto, IsAskedAboutNamingTheFieldAndNoDropsItWhileAnnullaStays) {
  const ViaDUscita& c = GetParam();
  const std::int64_t altro = job("Altro");
  QTableView* griglia = nullptr;
  int colonna = 0;
  QString testo, rifiuto;
  std::function<db::Value()> salvato;
  if (c.rifiutato == Rifiutato::CarVert) {
    editors::frmTrave& editor = context.windows().get<editors::frmTrave>();
    ASSERT_TRUE(editor.bindStorey(job_, 1));
    editor.show();
    griglia = control<QTableView>(editor, "DBGrid1");
    colonna = 10;
    testo = "abc";
    rifiuto = "Valore non valido per il campo CarVert: \"abc\" non è un numero";
    salvato = [&] {
      return valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2");
    };
  } else {
    editors::SezTipo& tipi = context.windows().get<editors::SezTipo>();
    tipi.open();
    griglia = control<QTableView>(tipi, "DBGrid1");
    colonna = 1;
    testo = "0";
    rifiuto = "Valore non valido per il campo Base(m): 0 è fuori dai limiti ammessi (maggiore di 0 e al più 100)";
    salvato = [&] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); };
  }
  QWidget* finestra = griglia->window();
  finestra->activateWindow();
  QCoreApplication::processEvents();
  const db::Value prima = salvato();
  const QModelIndex cella = griglia->model()->index(0, colonna);
  griglia->setCurrentIndex(cella);
  griglia->edit(cella);
  auto* casella = qobject_cast<QLineEdit*>(griglia->indexWidget(cella));
  ASSERT_NE(nullptr, casella);
  casella->setText(testo);
  if (c.giaDetto) {
    // Another row clicked twice: told the first time, the cell closed on its text the second.
    const QModelIndex altra = griglia->model()->index(1, colonna);
    dialogs.expectInfo(rifiuto + ". Dato non salvato.");
    testsupport::azioneUtente([&] { griglia->setCurrentIndex(altra); });
    testsupport::azioneUtente([&] { griglia->setCurrentIndex(altra); });
    dialogs.verifyAllUsed();
    ASSERT_EQ(nullptr, griglia->indexWidget(cella));
    ASSERT_EQ(testo, cella.data().toString());
  }

  // The section types are no job's: another job opens with the text still in its cell.
  const bool chiede = c.rifiutato != Rifiutato::Base || c.uscita != Uscita::AltroCantiere;
  if (c.uscita == Uscita::FineSessione) dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  if (chiede) {
    dialogs.expectInfo(rifiuto + ". Dato non salvato.");
    dialogs.expectYesNoCancel(
        QStringLiteral("Salvare le modifiche?\n\nFinestra: %1\nCantiere: Falliti\n%2.").arg(finestra->windowTitle(), rifiuto),
        c.risposta);
  }
  const bool uscito = testsupport::esci(context, lista(), c.uscita, altro, [&] { return finestra->close(); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(c.risposta == ui::Answer::No || !chiede, uscito);
  EXPECT_EQ(prima, salvato());
  if (c.risposta == ui::Answer::Cancel || !chiede) {
    EXPECT_TRUE(!c.giaDetto || cella.data().toString() == testo);  // never handed over otherwise
    // Asked about, still on it: the cell open on the refused text, the focus there.
    if (chiede || !c.giaDetto) {
      auto* aperta = qobject_cast<QLineEdit*>(griglia->indexWidget(cella));
      ASSERT_NE(nullptr, aperta);
      EXPECT_EQ(testo, aperta->text());
      EXPECT_TRUE(!chiede || aperta->hasFocus());
    }
  } else if (c.uscita != Uscita::ChiusuraFinestra) {
    EXPECT_EQ(nullptr, griglia->indexWidget(cella));  // dropped with its cell editor
    EXPECT_NE(testo, cella.data().toString());
  }
}

std::vector<ViaDUscita> vieDUscita() {
  std::vector<ViaDUscita> vie;
  for (const Rifiutato r : {Rifiutato::CarVert, Rifiutato::Base}) {
    for (const Uscita u : {Uscita::AltroCantiere, Uscita::FineSessione, Uscita::ChiusuraFinestra,
                           Uscita::FineProgramma}) {
      for (const ui::Answer a : {ui::Answer::Cancel, ui::Answer::No}) {
        for (const bool detto : {false, true}) vie.push_back({r, u, a, detto});
      }
    }
  }
  return vie;
}

std::string nomeViaDUscita(const testing::TestParamInfo<ViaDUscita>& info) {
  static const char* const rifiutati[] = {"CarVert", "Base"};
  static const char* const uscite[] = {"AltroCantiere", "FineSessione", "ChiusuraFinestra", "FineProgramma"};
  return std::string(rifiutati[int(info.param.rifiutato)]) + uscite[int(info.param.uscita)] +
         (info.param.risposta == ui::Answer::No ? "No" : "Annulla") + (info.param.giaDetto ? "GiaDetto" : "");
}

INSTANTIATE_TEST_SUITE_P(Vie, ViaDUscitaConUnRifiuto, testing::ValuesIn(vieDUscita()), nomeViaDUscita);

// A value refused in a box of a window that asks before it goes (the floor
// window's H Piano and seismic coefficient R, the coordinates editor's BarX),
// and the program's end: the question names the field and the refusal as its
// box would state it; Annulla keeps the text in its box, No ends without it.
enum class Casella { HPiano, R, BarX };
class CasellaRifiutata : public SalvataggiFalliti,
                         public testing::WithParamInterface<std::tuple<Casella, ui::Answer>> {};

TEST_P(CasellaRifiutata, IsNamedInTheQuestionAtTheProgramsEnd) {
  const auto [quale, risposta] = GetParam();
  QLineEdit* casella = nullptr;
  QString finestra = "Gestione piani";
  QString rifiuto;
  if (quale == Casella::BarX) {
    editors::CoordPil& coordinate = context.windows().get<editors::CoordPil>();
    coordinate.start();
    const db::Value id = valore("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2");
    coordinate.pickColumn(5, std::get<std::int64_t>(id), 2, "5", "1");
    casella = control<QLineEdit>(coordinate, "Text1");
    finestra = "Modifica Coord. Pilastro N. 2";
    rifiuto = "Coordinata Barx non valida: \"abc\" non è un numero";
  } else {
    ASSERT_TRUE(piani().mostraPerPiano(job_, 1));
    casella = control<QLineEdit>(piani(), quale == Casella::HPiano ? "Text3" : "Text17");
    rifiuto = QStringLiteral("Valore non valido per il campo %1: \"abc\" non è un numero")
                  .arg(quale == Casella::HPiano ? "H Piano (m)" : "R");
  }
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  type(casella, "abc");
  dialogs.expectYesNoCancel(ui::domandaSalvare(finestra, "Falliti", {rifiuto}), risposta);
  bool finito = false;
  testsupport::azioneUtente([&] { finito = context.quit(); });
  dialogs.verifyAllUsed();
  EXPECT_EQ(risposta == ui::Answer::No, finito);
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_TRUE(risposta == ui::Answer::No || casella->text() == "abc");  // kept in its box
}

using CasoCasella = std::tuple<Casella, ui::Answer>;
std::string nomeCasella(const testing::TestParamInfo<CasoCasella>& info) {
  static const char* const nomi[] = {"HPiano", "R", "BarX"};
  return std::string(nomi[int(std::get<0>(info.param))]) +
         (std::get<1>(info.param) == ui::Answer::No ? "No" : "Annulla");
}

INSTANTIATE_TEST_SUITE_P(Caselle, CasellaRifiutata,
                         testing::Combine(testing::Values(Casella::HPiano, Casella::R, Casella::BarX),
                                          testing::Values(ui::Answer::Cancel, ui::Answer::No)),
                         nomeCasella);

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
    ASSERT_TRUE(sezioni.memorizzaSospesi());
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
  dialogs.expectYesNoCancel(ui::domandaSalvare(editor.windowTitle(), context.nomeCantiereAperto()), c.risposta);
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

// A seismic coefficient typed in the floor window, the program's end on a
// full disk: "Sì", the failure told saying the value is kept, and the program
// goes on with the box as typed; the next end asks again, and "Sì" stores it.
TEST_F(SalvataggiFalliti, ACoefficientTypedIsKeptThroughTheProgramsEnd) {
  db().exec("INSERT OR IGNORE INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) VALUES (?1, 6, 1, 1, 1, 1)",
            {job_});
  ASSERT_TRUE(piani().mostraPerPiano(job_, 1));
  QLineEdit* i = control<QLineEdit>(piani(), "Text5");
  type(i, "1,2");
  const QString domanda = ui::domandaSalvare(piani().windowTitle(), context.nomeCantiereAperto());
  std::optional<testsupport::DiscoPieno> disco(std::in_place);
  dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
  dialogs.expectInfo(testsupport::digitatiConservati(db(), "disco pieno"));
  bool finito = true;
  testsupport::azioneUtente([&] { finito = context.quit(); });
  disco.reset();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(finito);
  EXPECT_EQ("1,2", i->text());
  EXPECT_EQ(db::Value(1.0), valore("SELECT I FROM CoefficientiStruttura WHERE NumCantiere = ?1"));

  dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
  testsupport::azioneUtente([&] { finito = context.quit(); });
  dialogs.verifyAllUsed();
  EXPECT_TRUE(finito);
  EXPECT_EQ(db::Value(1.2), valore("SELECT I FROM CoefficientiStruttura WHERE NumCantiere = ?1"));
}

INSTANTIATE_TEST_SUITE_P(Risposte, FineProgramma, testing::ValuesIn(kFini),
                         [](const testing::TestParamInfo<Fine>& info) {
                           std::string nome = info.param.come;
                           std::erase_if(nome, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return nome;
                         });

}  // namespace
