/*
 * Exercises the legacy structural-data window and the sections window through the LegacyTest
 * fixture, whose context has the structure window and legacy hooks installed. The first test calls
 * each record procedure of the data window in turn and checks its side effects: the wait cursor,
 * the error dialog and the unloading on close. The second closes the sections window by menu
 * action and by button, then saves an edited base width and checks the stored value and the cursor
 * row.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include "LegacyFixture.h"
#include "legacy/FinestraDatiStrutt.h"
#include "legacy/FrmSezLegacy.h"
#include "model/FrmSez.h"
#include "support/qt/Controlli.h"

namespace legacytest {
namespace {

using RecordTest = LegacyTest;

TEST_F(RecordTest, TheRecordWindowsProcedures) {
  legacy::FinestraDatiStrutt& w = context.windows().get<legacy::FinestraDatiStrutt>();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ("DatiStrutt", w.objectName());
  EXPECT_EQ("Dati Strutturali", w.windowTitle());

  bool salva = true;
  // Both validation calls must leave salva true and set a wait cursor, which only the position
  // procedure clears, so the cursor checks sit between them.
  w.datiStruttConvalida(3, salva);
  w.datiStruttConvalida(5, salva);
  EXPECT_TRUE(salva);
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  w.datiStruttPosizione();
  EXPECT_EQ(nullptr, QApplication::overrideCursor());

  int risposta = 2;
  // The expected message is queued before the call, which shows it through the scripted dialogs.
  dialogs.expectInfo("Errore di eventi dei dati:constraint failed");
  // The answer starts at 2 so that the reset to 0 is visible.
  w.datiStruttErroreDati(19, risposta);
  EXPECT_EQ(0, risposta);

  w.datiStruttAggiungi();
  w.datiStruttElimina();
  w.datiStruttAggiorna();
  w.datiStruttSalva();
  w.datiStruttChiudi();
  // Closing unloads the window, so a later get would build a new one.
  EXPECT_FALSE(context.windows().isLoaded<legacy::FinestraDatiStrutt>());
}

TEST_F(RecordTest, TheSectionWindowClosesAndSaves) {
  // Each pass gets a fresh window, because either way of closing unloads it.
  for (const char* chiudi : {"MnuChiudi", "SSCommand1"}) {
    model::FrmSez& sezioni = context.windows().get<model::FrmSez>();
    sezioni.show();
    if (std::string(chiudi) == "MnuChiudi") {
      control<QAction>(sezioni, chiudi)->trigger();
    } else {
      testsupport::click(sezioni, chiudi);
    }
    EXPECT_FALSE(context.windows().isLoaded<model::FrmSez>()) << chiudi;
  }

  model::FrmSez& sezioni = context.windows().get<model::FrmSez>();
  EXPECT_EQ(QKeySequence(Qt::Key_F1), control<QAction>(sezioni, "MnuChiudi")->shortcut());
  EXPECT_EQ("&Salva", control<QAbstractButton>(sezioni, "SSCommand2")->text());
  EXPECT_EQ("&Chiudi", control<QAbstractButton>(sezioni, "SSCommand1")->text());
  db::RecordSet& cursore = sezioni.cursoreSezioni();
  // The second pass moves to the last row, checking that saving keeps the cursor where it was
  // rather than on the first row.
  for (bool ultima : {false, true}) {
    if (ultima) cursore.moveLast();
    const std::int64_t riga = cursore.key();
    QLineEdit* base = control<QLineEdit>(sezioni, "Text2");
    base->selectAll();
    // The value is typed with a decimal comma and must be stored as 0.65 or 0.75.
    base->insert(ultima ? "0,75" : "0,65");  // as typed
    testsupport::click(sezioni, "SSCommand2");
    EXPECT_EQ(db::Value(ultima ? 0.75 : 0.65), db().queryValue("SELECT Base FROM Sezioni WHERE rowid = ?", {riga}));
    EXPECT_EQ(riga, cursore.key());
  }
}

}  // namespace
}  // namespace legacytest
