/*
 * Tests the structure window's command menus, toolbar buttons and function keys on a job of three
 * storeys named "Scuola", opened by the fixture before each test. Each test fires a command
 * through its menu action, its button or its key. It then checks which windows the context's
 * registry has loaded and shown, what their cursors hold and which rows the database keeps.
 * Failures are staged with a lock held by another program, a row deleted by another program, a
 * refusing trigger and a full disk. Each is paired with the message the fake dialogs expect and
 * then verify as used.
 */
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <optional>

#include "CentroFixture.h"
#include "app/editors/CoordPil.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/FlexGrid.h"
#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using structure::Centro;

// Fixture whose constructor creates and opens the job. Its helpers reach registry windows and read
// cursor or table columns as plain value lists.
class ComandiTest : public structuretest::CentroTest {
 protected:
  // The elastic modulus is written before the job opens, so the storey window's job cursor reads
  // 30000 when a command opens it.
  ComandiTest() {
    scuola = job("Scuola", 3);
    db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?", {scuola});
    apri(scuola);
  }
  template <class W>
  W& window() {
    return context.windows().get<W>();
  }
  // Loaded and shown (a window not loaded is not loaded to ask).
  template <class W>
  bool shown() {
    // The load check comes first, so asking about a window never loaded does not have to go
    // through the registry's getter.
    return context.windows().isLoaded<W>() && window<W>().isVisible();
  }
  // The windows the component commands open, gone again.
  void unloadCommandWindows() {
    // All six are unloaded whatever a case opened, so the next case always meets windows freshly
    // opened by its own trigger.
    context.windows().unload<editors::FrmPiano>();
    context.windows().unload<editors::FrmPil>();
    context.windows().unload<editors::frmTrave>();
    context.windows().unload<editors::SezTipo>();
    context.windows().unload<frames::frmTelaio>();
    context.windows().unload<enginewindow::FormQuenzar>();
  }
  // The rows of a cursor, one field, in order.
  static std::vector<db::Value> column(db::RecordSet& rs, const char* field) {
    std::vector<db::Value> values;
    for (int row = 0; row < rs.rowCount(); ++row) values.push_back(rs.valueAt(row, field));
    return values;
  }
  // Beam names of one job in ID order, read straight from the table rather than from a window
  // cursor, so checks see what was actually written.
  std::vector<db::Value> names(std::int64_t job) {
    std::vector<db::Value> values;
    for (const auto& row : db().query("SELECT Trave FROM Trave WHERE NumCantiere = ? ORDER BY ID", {job})) {
      values.push_back(row[0]);
    }
    return values;
  }

  // Job number of "Scuola", set in the constructor; the other job made by the renaming test is
  // kept apart by it.
  std::int64_t scuola = 0;
};

using V = std::vector<db::Value>;
// Integer values, so they compare equal to the 64-bit integers the storey and frame cursors hold.
const db::Value kOne(std::int64_t(1)), kTwo(std::int64_t(2));

// Each of six commands is run from its menu item and, for the four that have one, from its toolbar
// button, and must open its window on the chosen storey.
TEST_F(ComandiTest, ItemsAndButtonsOpenTheWindowsOnTheSelectedStorey) {
  struct Case {
    const char* item;
    const char* button;  // the toolbar button that does the same, if any
    std::function<void()> check;
  };
  const Case cases[] = {
      {"MnuPiani", "SSCommand18",
       [&] {
         editors::FrmPiano& piani = window<editors::FrmPiano>();
         EXPECT_TRUE(piani.isVisible());
         EXPECT_EQ("Gestione piani", piani.windowTitle());
         // Three storey rows, with row index 1 chosen in the loop, so the current storey number is
         // 2.
         EXPECT_EQ(3, piani.cursorePiani().rowCount());
         EXPECT_EQ(kTwo, piani.cursorePiani().value("NumPiano"));
         EXPECT_EQ(db::Value(30000.0), piani.cursoreCantiere().value("ModuloElast"));
       }},
      {"MnuPilastri", "SSCommand4",
       [&] {
         editors::FrmPil& pilastri = window<editors::FrmPil>();
         EXPECT_TRUE(pilastri.isVisible());
         EXPECT_EQ("PILASTRI DEL PIANO 2", pilastri.windowTitle());
         // The four columns of storey 2, and none from the other storeys.
         EXPECT_EQ((V{kTwo, kTwo, kTwo, kTwo}), column(pilastri.cursorePilastri(), "Piano"));
       }},
      {"MnuTravi", "SSCommand7",
       [&] {
         editors::frmTrave& travi = window<editors::frmTrave>();
         EXPECT_TRUE(travi.isVisible());
         EXPECT_EQ("TRAVI DEL PIANO 2", travi.windowTitle());
         EXPECT_EQ((V{kTwo, kTwo, kTwo, kTwo}), column(travi.cursoreTravi(), "Piano"));
       }},
      {"MnuTelai", "SSCommand14",
       [&] {
         frames::frmTelaio& telai = window<frames::frmTelaio>();
         EXPECT_TRUE(telai.isVisible());
         EXPECT_EQ("Gestione telai", telai.windowTitle());
         EXPECT_EQ(4, telai.grid1().rows());  // the first frame drawn: its beams on storeys 1 to 3
         EXPECT_EQ((V{"X", "X", "Y", "Y"}), column(telai.cursoreTelai(), "Direzione"));
         EXPECT_EQ((V{kOne, kTwo, kOne, kTwo}), column(telai.cursoreTelai(), "NumTelaio"));
         // The frame cursor sits on its first row (X, frame 1) after opening.
         EXPECT_EQ(0, telai.cursoreTelai().absolutePosition());
         // The view is drawn again, not left blank: the frames window points its beams out on it.
         EXPECT_FALSE(centro().areaDisegno().drawing().current().empty());
         // The loop starts the SelPil mode before each trigger; opening the frames window has
         // ended it.
         EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
       }},
      {"mnuSezioniTipo", nullptr,
       [&] {
         editors::SezTipo& sezioni = window<editors::SezTipo>();
         EXPECT_TRUE(sezioni.isVisible());
         // Twelve type sections, the first numbered 1.
         EXPECT_EQ(12, sezioni.data1().rowCount());
         EXPECT_EQ(kOne, sezioni.data1().valueAt(0, "Sez"));
       }},
      {"MnuRisult", nullptr,
       [&] {
         enginewindow::FormQuenzar& quenzar = window<enginewindow::FormQuenzar>();
         EXPECT_TRUE(quenzar.isVisible());
         EXPECT_EQ("Quenzar - CANTIERE: SCUOLA", quenzar.windowTitle());  // the job checked
         EXPECT_EQ("Area Piano omesso", quenzar.grid1().text(1, 0));  // the pre-check ran
         // From the building view (index 2) the results command goes back to view 0.
         EXPECT_EQ(0, centro().selectedView());
         EXPECT_EQ(4u, centro().areaDisegno().etichettePilastri().size());
       }},
  };
  for (const Case& c : cases) {
    // Each case runs once per trigger; a null button, as for the type sections and results, is
    // skipped.
    for (const char* trigger : {c.item, c.button}) {
      if (trigger == nullptr) continue;
      SCOPED_TRACE(trigger);
      // Row index 1 is storey 2, which the titles "DEL PIANO 2" check.
      centro().scegliRigaPiano(1);
      centro().selectView(2);  // "Verifica e risultati" returns to the 2D plan
      // A click mode is running when each command fires, which is what lets the frames case show
      // that it is reset.
      context.modiClick().avvia(context::ModoClick::SelPil);
      if (trigger == c.item) {
        item(c.item)->trigger();
      } else {
        control<QPushButton>(c.button)->click();
      }
      c.check();
      // Without this the button run of the same case would find the window already shown by the
      // menu run.
      unloadCommandWindows();
    }
  }
}

// Another program holds the database: each command that reads says so once
// and opens no window on rows it could not read; once let go, the same
// command opens its window.
TEST_F(ComandiTest, ACommandThatCannotReadSaysSoOnceAndWorksOnceLetGo) {
  // Each command is paired with the question of whether its window ended up loaded and visible.
  const struct {
    const char* item;
    std::function<bool()> shown;
  } cases[] = {
      {"MnuPiani", [this] { return shown<editors::FrmPiano>(); }},
      {"MnuPilastri", [this] { return shown<editors::FrmPil>(); }},
      {"MnuTravi", [this] { return shown<editors::frmTrave>(); }},
      {"MnuTelai", [this] { return shown<frames::frmTelaio>(); }},
      {"mnuSezioniTipo", [this] { return shown<editors::SezTipo>(); }},
      {"MnuRisult", [this] { return shown<enginewindow::FormQuenzar>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // The results command leaves view 0 selected, so each case starts from the same view and
    // storey.
    centro().selectView(0);
    centro().scegliRigaPiano(1);  // the editors on the storey, as the user leaves them
    {
      // The lock lives only inside this block, so the retry after it runs against a free database.
      testsupport::LockOfAnotherProgram lock(tdb.paths().database());
      // The read-failure text is expected exactly once; verifyAllUsed then fails the case if the
      // box never appeared.
      dialogs.expectInfo(testsupport::letturaInUso(db()));
      testsupport::azioneUtente([&] { item(c.item)->trigger(); });
      dialogs.verifyAllUsed();
      // No window is left shown on rows that could not be read.
      EXPECT_FALSE(c.shown());
    }
    // The same command, with nothing else changed, now opens its window.
    testsupport::azioneUtente([&] { item(c.item)->trigger(); });
    EXPECT_TRUE(c.shown());
    unloadCommandWindows();
  }
}

// Another program deletes the open job (foreign keys off, as the sqlite3 shell
// has them: its rows stay behind). Every command that reads it says it is gone,
// once, in the read box, and shows no window of it: F2 no empty floor window.
TEST_F(ComandiTest, ACommandOnAJobAnotherProgramDeletedSaysItIsGoneAndShowsNothing) {
  // Storey and view are chosen, and any window closed, while the job still exists; the deletion
  // then happens under an open window.
  centro().selectView(0);
  centro().scegliRigaPiano(1);
  unloadCommandWindows();
  // The delete runs on a separate connection, so this program learns of it only when a command
  // reads.
  testsupport::altroProgramma(tdb.paths().database(),
                              "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(scuola));
  // One message text serves every case: each way of reading the job must report the same loss.
  const QString gone = testsupport::letturaFallita(db(), "il cantiere non esiste più nel database");
  const struct {
    const char* command;
    std::function<void()> run;
    std::function<bool()> shown;
  } cases[] = {
      {"MnuPiani", [this] { item("MnuPiani")->trigger(); }, [this] { return shown<editors::FrmPiano>(); }},
      {"MnuPilastri", [this] { item("MnuPilastri")->trigger(); }, [this] { return shown<editors::FrmPil>(); }},
      {"MnuTravi", [this] { item("MnuTravi")->trigger(); }, [this] { return shown<editors::frmTrave>(); }},
      {"MnuTelai", [this] { item("MnuTelai")->trigger(); }, [this] { return shown<frames::frmTelaio>(); }},
      {"MnuRisult", [this] { item("MnuRisult")->trigger(); }, [this] { return shown<enginewindow::FormQuenzar>(); }},
      {"MnuCalcBaricImpalc", [this] { item("MnuCalcBaricImpalc")->trigger(); },
       [this] { return !centro().baricentro().pannello()->isHidden(); }},
      {"storey", [this] { centro().scegliRigaPiano(0); },
       [this] { return !centro().areaDisegno().etichettePilastri().empty(); }},
      {"building view", [this] { centro().selectView(2); },
       [this] { return !centro().areaDisegno().drawing().current().empty(); }},
      {"job list", [this] { lista().apriCantiere(); }, [] { return false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Registered before each run, so a second message or a missing one fails that case alone.
    dialogs.expectInfo(gone);
    c.run();
    dialogs.verifyAllUsed();
    EXPECT_FALSE(c.shown());
  }
}

TEST_F(ComandiTest, WithoutAStoreyTheStoreyCommandsDoNothing) {
  // -1 leaves no storey row chosen; neither storey command may then open its window.
  centro().scegliRigaPiano(-1);
  item("MnuPilastri")->trigger();
  item("MnuTravi")->trigger();
  EXPECT_FALSE(window<editors::FrmPil>().isVisible());
  EXPECT_FALSE(window<editors::frmTrave>().isVisible());
}

TEST_F(ComandiTest, TheModeCommandsTickTheColumnsAndInstruct) {
  Centro& c = centro();
  // Columns are hidden first, so the command itself must turn them back on and label all four.
  c.areaDisegno().setPilastri(false);
  ASSERT_TRUE(c.areaDisegno().etichettePilastri().empty());
  bool shownAtMessage = true;
  // Runs when the message box shows and records whether the deletion window was already visible
  // then.
  dialogs.onPrompt = [&] { shownAtMessage = window<editors::SelPil>().isVisible(); };
  dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  item("mnuCacellaPilastri")->trigger();
  EXPECT_TRUE(c.areaDisegno().pilastri());
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
  EXPECT_EQ(ui::Icon::None, dialogs.prompts().back().icon);
  EXPECT_FALSE(shownAtMessage);  // the message first, then the deletion window
  EXPECT_TRUE(window<editors::SelPil>().isVisible());

  // Another storey row is chosen and the coordinates window is given a pick, so the command must
  // both change storey and clear that pick.
  c.scegliRigaPiano(2);
  c.areaDisegno().setPilastri(false);
  editors::CoordPil& coord = window<editors::CoordPil>();
  coord.pickColumn(3, 99, 3, "5", "1");
  dialogs.onPrompt = [&] { shownAtMessage = coord.isVisible(); };
  dialogs.expectInfo(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
  item("mnuModifCoordPil")->trigger();
  EXPECT_TRUE(c.areaDisegno().pilastri());
  // The command moves the selection away from the row chosen above; the storey change is also what
  // ends the click mode.
  EXPECT_EQ(std::optional<std::int64_t>(1), c.pianoSelezionato());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());  // the storey changed
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  EXPECT_EQ(ui::Icon::None, dialogs.prompts().back().icon);
  EXPECT_TRUE(shownAtMessage);  // the coordinates window first, then the message
  // Coordinates shown with a decimal comma and two places once the pick is cleared.
  EXPECT_EQ("0,00", coord.findChild<QLineEdit*>("Text1")->text());
  EXPECT_EQ("0,00", coord.findChild<QLineEdit*>("Text2")->text());
  EXPECT_FALSE(coord.pick());
}

// The renaming command names every beam of the open job "NumPil1-NumPil2". It runs all-or-nothing,
// leaves other jobs and frame spans alone, and closes the beam window.
TEST_F(ComandiTest, RenamingNamesEveryBeamOfTheJobAfterItsEnds) {
  const std::int64_t altro = job("Altro", 2);
  // Every beam of every job is named 'x', so any renamed beam stands out.
  db().exec("UPDATE Trave SET Trave = 'x'");
  // An extra storey-3 beam on columns 101 and 1002, whose name "101-1002" must come out whole.
  db().exec("INSERT INTO Trave (NumCantiere, Piano, Trave, NumPil1, NumPil2) VALUES (?, 3, 'y', 101, 1002)",
            {scuola});
  // Snapshot of the frame spans, compared after renaming to show they are untouched.
  const auto spans = db().query("SELECT * FROM Campata_Telaio ORDER BY ID");
  item("MnuTravi")->trigger();
  ASSERT_TRUE(window<editors::frmTrave>().isVisible());

  // An injected failure renames nothing.
  refuse("BEFORE UPDATE ON Trave WHEN NEW.Piano = 3");
  dialogs.expectInfo(structuretest::scritturaFallita(db()));
  item("mnuAggiornaTravi_pil")->trigger();
  V before(12, "x");
  before.push_back("y");
  EXPECT_EQ(before, names(scuola));
  // The beam window is closed even though nothing was written.
  EXPECT_FALSE(context.windows().isLoaded<editors::frmTrave>());

  // "rifiuta" is the trigger the refusal above created.
  db().exec("DROP TRIGGER rifiuta");
  item("mnuAggiornaTravi_pil")->trigger();
  V expected;
  // Expected names are built from each beam's own ends, e.g. 101 and 1002 give "101-1002".
  for (const auto& row : db().query("SELECT NumPil1, NumPil2 FROM Trave WHERE NumCantiere = ? ORDER BY ID", {scuola})) {
    expected.push_back(std::to_string(std::get<std::int64_t>(row[0])) + "-" +
                       std::to_string(std::get<std::int64_t>(row[1])));
  }
  EXPECT_EQ(expected, names(scuola));
  EXPECT_EQ(db::Value("101-1002"), names(scuola).back());  // never cut
  // The other job's eight beams keep 'x'.
  EXPECT_EQ(V(8, "x"), names(altro));
  EXPECT_EQ(spans, db().query("SELECT * FROM Campata_Telaio ORDER BY ID"));

  // A job without beams: nothing written, the beam window closed all the same.
  db().exec("DELETE FROM Trave WHERE NumCantiere = ?", {scuola});
  // Shown again so the no-beam run still has a window to close.
  window<editors::frmTrave>().show();
  item("mnuAggiornaTravi_pil")->trigger();
  EXPECT_FALSE(context.windows().isLoaded<editors::frmTrave>());
}

// The beam window holds a load it could not store (the disk full, free again
// by the time it asks): "Annulla" to "Salvare le modifiche?" keeps it open
// with the load typed, and the renaming that would have closed it waits.
TEST_F(ComandiTest, RenamingWaitsWhenTheBeamWindowKeepsALoadItCouldNotStore) {
  // Every beam gets name 'x' and load 7, so the typed 4,5 and an untouched rename can be told
  // apart.
  db().exec("UPDATE Trave SET Trave = 'x', CaricoVert = 7");
  item("MnuTravi")->trigger();
  editors::frmTrave& travi = window<editors::frmTrave>();
  QTableView* griglia = testsupport::control<QTableView>(travi, "DBGrid1");
  const QModelIndex carico = griglia->model()->index(0, 10);  // Trave.CaricoVert
  griglia->setCurrentIndex(carico);
  // The edit stays pending in the grid model; nothing is stored yet.
  ASSERT_TRUE(griglia->model()->setData(carico, QStringLiteral("4,5"), Qt::EditRole));

  // The full disk is in force when the command starts. It is released from onPrompt, at the first
  // message, so the disk is free by the time the save question comes.
  std::optional<testsupport::DiscoPieno> disco(std::in_place);
  dialogs.onPrompt = [&] { disco.reset(); };
  dialogs.expectInfo(testsupport::digitatiConservati(db(), "disco pieno"));
  // Expected after the disk message; answering Cancel keeps the window and stops the renaming.
  dialogs.expectYesNoCancel(ui::domandaSalvare(travi.windowTitle(), context.nomeCantiereAperto()), ui::Answer::Cancel);
  testsupport::azioneUtente([&] { item("mnuAggiornaTravi_pil")->trigger(); });
  dialogs.verifyAllUsed();
  ASSERT_TRUE(context.windows().isLoaded<editors::frmTrave>());
  EXPECT_EQ("4,5", griglia->model()->index(0, 10).data().toString());
  // No beam was renamed, since the window that had to close first stayed open.
  EXPECT_EQ(V(12, "x"), names(scuola));
}

TEST_F(ComandiTest, VerificaRisultatiDrawsThePlanOnceAndOnlyFromA3DView) {
  Centro& c = centro();
  c.selectView(2);
  // Baseline of drawing drops; the first trigger from the building view must add exactly one.
  const int drops = c.areaDisegno().drawing().dropCount();
  item("MnuRisult")->trigger();
  EXPECT_EQ(0, c.selectedView());
  EXPECT_EQ(drops + 1, c.areaDisegno().drawing().dropCount());
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  // Already on the plan, a second trigger draws nothing more.
  item("MnuRisult")->trigger();
  EXPECT_EQ(drops + 1, c.areaDisegno().drawing().dropCount());
}

TEST_F(ComandiTest, MenusAndToolbarAsDesigned) {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
  };
  struct Menu {
    const char* name;
    const char* title;
    std::vector<Item> items;
  };
  // Expected menus in order, each item with object name, caption and shortcut; an empty key means
  // no shortcut.
  const Menu design[] = {
      {"MnuFile",
       "&File",
       {{"MnuGestCantieri", "Gestione cantieri", {}},
        {"MnuRisult", "Verifica e risultati", Qt::Key_F6},
        {"MnuChiudi", "Chiudi", Qt::Key_F1}}},
      {"MnuComponenti",
       "&Componenti",
       {{"mnuSezioniTipo", "Sezioni Tipo", {}},
        {"MnuPiani", "Piani", Qt::Key_F2},
        {"MnuPilastri", "Pilastri", Qt::Key_F3},
        {"MnuTelai", "Telai", Qt::Key_F4},
        {"MnuTravi", "Travi", Qt::Key_F5}}},
      {"MnuUtil",
       "&Utility",
       {{"MnuCalcBaricImpalc", "Calcola Area e Baricentro impalcato", {}},
        {"mnuModifCoordPil", "Modifica Coordinate Pilastri", {}},
        {"mnuCacellaPilastri", "Cancella Pilastri", {}},
        {"mnuAggiornaTravi_pil", "Aggiornamento Travi- Pilastri", {}}}},
  };
  const QList<QAction*> menus = centro().menuBar()->actions();
  // Exactly three menus, in the order of the design table.
  ASSERT_EQ(3, menus.size());
  for (int m = 0; m < 3; ++m) {
    SCOPED_TRACE(design[m].name);
    QMenu* menu = menus[m]->menu();
    EXPECT_EQ(design[m].name, menu->objectName());
    EXPECT_EQ(design[m].title, menu->title());
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(int(design[m].items.size()), items.size());
    for (int i = 0; i < items.size(); ++i) {
      EXPECT_EQ(design[m].items[std::size_t(i)].name, items[i]->objectName());
      EXPECT_EQ(design[m].items[std::size_t(i)].caption, items[i]->text());
      EXPECT_EQ(design[m].items[std::size_t(i)].key, items[i]->shortcut());
    }
  }
  // Toolbar buttons with their captions, compared character for character.
  const std::pair<const char*, const char*> buttons[] = {
      {"SSCommand18", "Piani (F2)"}, {"SSCommand4", "Pilastri (F3)"},
      {"SSCommand7", "Travi  (F5)"}, {"SSCommand14", "Telai (F4)"},
  };
  for (const auto& [name, caption] : buttons) {
    QPushButton* b = control<QPushButton>(name);
    EXPECT_EQ(caption, b->text());
    // Every toolbar button uses a 7.5-point font.
    EXPECT_EQ(7.5, b->font().pointSizeF());
    // The caption with room either side inside the button's frame.
    EXPECT_GE(b->width() - b->fontMetrics().horizontalAdvance(b->text()), 8) << name;
    // Buttons carry no shortcut of their own; the function keys belong to the menu items, which
    // the key test counts as one trigger each.
    EXPECT_TRUE(b->shortcut().isEmpty());
  }
  // These two buttons show only an icon.
  for (const char* name : {"SSCommand32", "SSCommand1"}) {
    EXPECT_TRUE(control<QPushButton>(name)->text().isEmpty());
    EXPECT_FALSE(control<QPushButton>(name)->icon().isNull());
  }
}

TEST_F(ComandiTest, FunctionKeysTriggerTheirItems) {
  Centro& c = centro();
  // Key clicks reach the shortcuts only when the window is shown and active. It is activated again
  // before each key, since windows opened by earlier keys take the front.
  c.showInFront();
  const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_F2, "MnuPiani"}, {Qt::Key_F3, "MnuPilastri"},
                                                  {Qt::Key_F4, "MnuTelai"}, {Qt::Key_F5, "MnuTravi"},
                                                  {Qt::Key_F6, "MnuRisult"}, {Qt::Key_F1, "MnuChiudi"}};
  for (const auto& [key, name] : keys) {
    SCOPED_TRACE(name);
    QSignalSpy triggered(item(name), &QAction::triggered);
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    // The windows opened by F2 to F6 are still up just before the close.
    if (key == Qt::Key_F1) {
      // Shown by the keys before, the job's windows go with it.
      EXPECT_TRUE(window<editors::FrmPiano>().isVisible());
      EXPECT_TRUE(window<editors::FrmPil>().isVisible());
      EXPECT_TRUE(window<editors::frmTrave>().isVisible());
      EXPECT_EQ("Area Piano omesso", window<enginewindow::FormQuenzar>().grid1().text(1, 0));
    }
    QTest::keyClick(&c, key);
    EXPECT_EQ(1, triggered.count());
  }
  // Closing by F1 unloads the structure window and the job's windows with it.
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::FormQuenzar>());
}

TEST_F(ComandiTest, ClosingClosesTheJobsWindowsAndKeepsTheMode) {
  item("MnuPilastri")->trigger();
  item("MnuTelai")->trigger();
  context.modiClick().avvia(context::ModoClick::SelPil);
  // Closing by the close box unloads the command windows but leaves the SelPil click mode running.
  centro().close();  // the close box
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPil>());
  EXPECT_FALSE(context.windows().isLoaded<frames::frmTelaio>());
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());

  // The frames window's unload hides the load marker of a loaded structure window, and loads none.
  window<frames::frmTelaio>();
  context.windows().unload<frames::frmTelaio>();
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  centro().placeLoadMarker(2, 3);
  centro().setLoadMarkerVisible(true);
  // The marker placed at (2, 3) is a 0.4 by 0.4 square.
  EXPECT_EQ(QRectF(2, 3, 0.4, 0.4), centro().areaDisegno().overlay().marker());
  window<frames::frmTelaio>();
  // With the structure window loaded, unloading the frames window hides its marker.
  context.windows().unload<frames::frmTelaio>();
  EXPECT_FALSE(centro().areaDisegno().overlay().markerVisible());
}

}  // namespace
