/*
 * Tests the record procedures of the structural data window on the Piano table, through its record
 * set Data2 and three bound boxes. Aggiungi clears the boxes without writing. Salva inserts the
 * new record or updates the current one and leaves it current. Elimina deletes and moves to the
 * next record, and Aggiorna requeries the open job's storeys and stands on the first. A refused
 * write shows "Errore di eventi dei dati:" followed by the database error and leaves both the
 * database and the typed boxes as they were. Further tests cover validation, pointer and error
 * procedures, closing the window, and closing and saving the section editor.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include "LegacyFixture.h"
#include "app/editors/FrmSez.h"
#include "app/legacy/FinestraDatiStrutt.h"
#include "app/legacy/FrmSezLegacy.h"
#include "support/db/Snapshot.h"
#include "support/qt/Controlli.h"

namespace legacytest {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

// The text shown whenever the database refuses a row on a constraint.
const QString kVincolo = QStringLiteral("Errore di eventi dei dati:constraint failed");

class RecordTest : public LegacyTest {
 protected:
  legacy::FinestraDatiStrutt& datiStrutt() { return context.windows().get<legacy::FinestraDatiStrutt>(); }
  // The bound boxes of Data2: NumCantiere, NumPiano, Alt.
  QStringList caselle() {
    QStringList testi;
    for (const char* nome : kCaselle) testi << control<QLineEdit>(datiStrutt(), nome)->text();
    return testi;
  }
  void scriviCaselle(const QStringList& testi) {
    for (std::size_t i = 0; i < std::size(kCaselle); ++i) {
      control<QLineEdit>(datiStrutt(), kCaselle[i])->setText(testi[qsizetype(i)]);
    }
  }
  // Ordered by rowid, so rows appear in the order they were written.
  Rows piani() { return db().query("SELECT NumCantiere, NumPiano, Alt FROM Piano ORDER BY rowid"); }
  // The rowid is the key Data2 reports for its current record.
  db::Value chiave(std::int64_t job, std::int64_t piano) {
    return db().queryValue("SELECT rowid FROM Piano WHERE NumCantiere = ? AND NumPiano = ?", {job, piano});
  }

  // Same order as the columns in piani(): NumCantiere, NumPiano, Alt.
  static constexpr const char* kCaselle[] = {"txtFields(33)", "txtFields(34)", "txtFields(35)"};
};

TEST_F(RecordTest, TheRecordProceduresAddSaveDeleteAndRefreshOnTheStoreys) {
  const std::int64_t j = job("Dati", 2);
  const QString n = QString::number(j);
  context.setOpenJob(context::OpenJob{j, "Dati", "200"});  // the window shows the open job's storeys
  legacy::FinestraDatiStrutt& w = datiStrutt();
  db::RecordSet& data2 = w.data2();
  EXPECT_EQ((QStringList{n, "1", "3"}), caselle());

  // A new record is written only by the save, and is then the current one.
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  w.datiStruttAggiungi();
  EXPECT_EQ((QStringList{"", "", ""}), caselle());
  // Adding changes nothing in the database until the save.
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  // The comma is the decimal separator: "3,5" is stored as 3.5.
  scriviCaselle({n, "3", "3,5"});
  w.datiStruttSalva();
  EXPECT_EQ((Rows{{j, 1, 3.0}, {j, 2, 3.0}, {j, 3, 3.5}}), piani());
  EXPECT_EQ(chiave(j, 3), db::Value(data2.key()));
  // Positions count from 0, so the third record is at 2.
  EXPECT_EQ(2, data2.absolutePosition());
  EXPECT_EQ((QStringList{n, "3", "3,5"}), caselle());

  // The current record is changed in place.
  data2.moveFirst();
  scriviCaselle({n, "1", "4,25"});
  w.datiStruttSalva();
  EXPECT_EQ((Rows{{j, 1, 4.25}, {j, 2, 3.0}, {j, 3, 3.5}}), piani());
  EXPECT_EQ(chiave(j, 1), db::Value(data2.key()));
  // The update left the row count at 3: the current record was changed, not added.
  EXPECT_EQ(3, data2.rowCount());

  // A deletion moves to the next record; after the last there is none.
  w.datiStruttElimina();
  EXPECT_EQ((Rows{{j, 2, 3.0}, {j, 3, 3.5}}), piani());
  // Deleting storey 1 makes storey 2 current and fills the boxes from it.
  EXPECT_EQ(chiave(j, 2), db::Value(data2.key()));
  EXPECT_EQ((QStringList{n, "2", "3"}), caselle());
  data2.moveLast();
  w.datiStruttElimina();
  EXPECT_EQ((Rows{{j, 2, 3.0}}), piani());
  EXPECT_FALSE(data2.hasCurrent());
  EXPECT_TRUE(data2.eof());
  // With no current record, delete and save do nothing and show no message.
  w.datiStruttElimina();
  w.datiStruttSalva();
  EXPECT_EQ((Rows{{j, 2, 3.0}}), piani());

  // A refresh takes in what was written elsewhere and stands on the first record.
  db().exec("INSERT INTO Piano (NumCantiere, NumPiano, Alt) VALUES (?, 7, 2.5)", {j});
  w.datiStruttAggiorna();
  EXPECT_EQ(2, data2.rowCount());
  // After the refresh, storey 7 written directly to the table is counted, and the window stands on
  // the first record again.
  EXPECT_EQ(0, data2.absolutePosition());
  EXPECT_EQ((QStringList{n, "2", "3"}), caselle());

  // Another job opened: the refresh shows its storeys, none of the job before.
  const std::int64_t altro = job("Altro", 3);
  context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
  w.datiStruttAggiorna();
  EXPECT_EQ(3, data2.rowCount());
  EXPECT_EQ((QStringList{QString::number(altro), "1", "3"}), caselle());
  dialogs.verifyAllUsed();
}

TEST_F(RecordTest, ARefusedRecordIsToldAndWritesNothing) {
  const std::int64_t j = job("Dati", 2);
  const QString n = QString::number(j);
  context.setOpenJob(context::OpenJob{j, "Dati", "200"});  // the window shows the open job's storeys
  legacy::FinestraDatiStrutt& w = datiStrutt();
  db::RecordSet& data2 = w.data2();
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  const struct {
    QStringList caselle;
    QString messaggio;
  } nuovi[] = {{{n, "2", "3"}, kVincolo},  // the storey is there already
               {{"", "3", "3"}, kVincolo},
               {{"999", "3", "3"}, kVincolo},  // no such job
               {{n, "3", "abc"}, "Errore di eventi dei dati:datatype mismatch"}};
  for (const auto& c : nuovi) {
    SCOPED_TRACE(c.caselle.join('|').toStdString());
    w.datiStruttAggiungi();
    scriviCaselle(c.caselle);
    dialogs.expectInfo(c.messaggio);
    w.datiStruttSalva();
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, testsupport::snapshot(db()));
    // The window stays in adding mode with the boxes as typed, so the record can be fixed and
    // saved again.
    EXPECT_TRUE(data2.adding());
    EXPECT_EQ(c.caselle, caselle());  // to be put right and saved again
  }

  // On the current record: it keeps its values, and the boxes what was set.
  w.datiStruttAggiorna();
  scriviCaselle({n, "2", "3"});
  dialogs.expectInfo(kVincolo);
  w.datiStruttSalva();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_EQ(chiave(j, 1), db::Value(data2.key()));
  EXPECT_EQ((QStringList{n, "2", "3"}), caselle());

  // A trigger now refuses every delete, so the record stays current and both rows remain.
  refuse("BEFORE DELETE ON Piano");
  dialogs.expectInfo(kVincolo);
  w.datiStruttElimina();
  dialogs.verifyAllUsed();
  EXPECT_EQ(chiave(j, 1), db::Value(data2.key()));
  EXPECT_EQ(2, data2.rowCount());
  EXPECT_EQ((Rows{{j, 1, 3.0}, {j, 2, 3.0}}), piani());
}

TEST_F(RecordTest, TheMessageAndPointerProceduresAndClosing) {
  legacy::FinestraDatiStrutt& w = datiStrutt();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ("DatiStrutt", w.objectName());
  EXPECT_EQ("Dati Strutturali", w.windowTitle());

  bool salva = true;
  w.datiStruttConvalida(3, salva);
  // Neither call clears salva; between them the wait pointer is set, and datiStruttPosizione
  // removes it.
  w.datiStruttConvalida(5, salva);
  EXPECT_TRUE(salva);
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  w.datiStruttPosizione();
  EXPECT_EQ(nullptr, QApplication::overrideCursor());

  int risposta = 2;
  dialogs.expectInfo("Errore di eventi dei dati:constraint failed");
  w.datiStruttErroreDati(19, risposta);
  // The error procedure shows the constraint message and sets its answer argument to 0.
  EXPECT_EQ(0, risposta);

  w.datiStruttChiudi();
  EXPECT_FALSE(context.windows().isLoaded<legacy::FinestraDatiStrutt>());
}

TEST_F(RecordTest, TheSectionWindowClosesAndSaves) {
  for (const char* chiudi : {"MnuChiudi", "SSCommand1"}) {
    // get creates the window again on each pass, since the previous pass unloaded it.
    editors::FrmSez& sezioni = context.windows().get<editors::FrmSez>();
    sezioni.show();
    if (std::string(chiudi) == "MnuChiudi") {
      control<QAction>(sezioni, chiudi)->trigger();
    } else {
      testsupport::click(sezioni, chiudi);
    }
    EXPECT_FALSE(context.windows().isLoaded<editors::FrmSez>()) << chiudi;
  }

  editors::FrmSez& sezioni = context.windows().get<editors::FrmSez>();
  EXPECT_EQ(QKeySequence(Qt::Key_F1), control<QAction>(sezioni, "MnuChiudi")->shortcut());
  EXPECT_EQ("&Salva", control<QAbstractButton>(sezioni, "SSCommand2")->text());
  EXPECT_EQ("&Chiudi", control<QAbstractButton>(sezioni, "SSCommand1")->text());
  db::RecordSet& cursore = sezioni.cursoreSezioni();
  for (bool ultima : {false, true}) {
    if (ultima) cursore.moveLast();
    const std::int64_t riga = cursore.key();
    QLineEdit* base = control<QLineEdit>(sezioni, "Text2");
    base->selectAll();
    base->insert(ultima ? "0,75" : "0,65");  // as typed
    testsupport::click(sezioni, "SSCommand2");
    // Saving stores the typed base on the current row, the first and then the last, and the cursor
    // stays on that row.
    EXPECT_EQ(db::Value(ultima ? 0.75 : 0.65), db().queryValue("SELECT Base FROM Sezioni WHERE rowid = ?", {riga}));
    EXPECT_EQ(riga, cursore.key());
  }
}

}  // namespace
}  // namespace legacytest
