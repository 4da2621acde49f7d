#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <functional>
#include <tuple>

#include "app/db/RecordSet.h"
#include "app/db/Schema.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/RecordSetModel.h"
#include "support/ErroreStandard.h"
#include "support/TestoItaliano.h"
#include "support/db/AltroProgramma.h"
#include "support/db/JobBuilder.h"
#include "support/db/Snapshot.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/ScrittureRifiutate.h"
#include "support/qt/TastiGriglia.h"

namespace {

// The storeys of one 3-storey job, ordered by number, as the floor editor shows them.
class BoundTest : public testing::Test {
 protected:
  BoundTest() {
    job = testsupport::JobBuilder(tdb.db()).name("Scuola").storeys(3).grid(2, 2).build();
    testsupport::JobBuilder(tdb.db()).name("Asilo").storeys(1).grid(2, 2).build();
    piani.setRecordSource({"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", false}}});
    EXPECT_TRUE(piani.refresh().isOk());
  }

  db::Value stored(int storey, const char* field) {
    db::RecordSet check(tdb.db(), {"Piano", {{{"NumCantiere", db::Op::Eq, job}}, {{"NumPiano", db::Op::Eq, std::int64_t(storey)}}}, {}});
    EXPECT_TRUE(check.refresh().isOk());
    return check.value(field);
  }

  testsupport::TempDatabase tdb;
  std::int64_t job = 0;
  testsupport::ScriptedDialogs dialogs;
  db::RecordSet piani{tdb.db(), db::RecordSource::whole("Piano")};
  ui::Bindings bindings{piani, dialogs};
};

void type(QLineEdit& box, const QString& text) {
  box.selectAll();
  QTest::keyClicks(&box, text);
}

}  // namespace

TEST_F(BoundTest, BoxShowsTheCurrentRowAndStoresOnlyWhatIsTyped) {
  QLineEdit text3;
  ui::FieldBinding alt(&text3, bindings, "alt", "H Piano (m)");
  EXPECT_EQ("3", text3.text());

  text3.setText("7");  // set by code: shown, never stored
  EXPECT_FALSE(piani.hasPending());
  piani.moveNext();
  EXPECT_EQ("3", text3.text());

  type(text3, "3,25");
  EXPECT_TRUE(piani.hasPending());
  piani.moveNext();  // leaving the row stores it
  EXPECT_EQ(db::Value(3.25), stored(2, "Alt"));
  EXPECT_EQ("3", text3.text());
  piani.movePrevious();
  EXPECT_EQ("3,25", text3.text());

  piani.moveLast();
  piani.moveNext();  // at the end: nothing to show
  EXPECT_EQ("", text3.text());
}

TEST_F(BoundTest, RefusedTypedValueIsReportedByCaptionAndNotStored) {
  QLineEdit text3;
  ui::FieldBinding alt(&text3, bindings, "Alt", "H Piano (m)");
  const struct {
    QString typed;
    QString why;
  } refused[] = {{"abc", "\"abc\" non è un numero"},
                 {"30.000", "\"30.000\" non è un numero: scrivere 30000 se sono migliaia, 30 se è un decimale"},
                 {"20000", "20000 è fuori dai limiti ammessi (da -10000 a 10000)"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed.toStdString());
    dialogs.expectInfo("Valore non valido per il campo H Piano (m): " + r.why + ". Dato non salvato.");
    type(text3, r.typed);
    piani.moveNext();  // an implicit commit: the row left, its text dropped
    piani.movePrevious();
    EXPECT_EQ(db::Value(3.0), stored(1, "Alt"));
    EXPECT_EQ("3", text3.text());
    dialogs.verifyAllUsed();
  }

  // The save idiom: the refused text stays in its box, told once; leaving the row drops it untold.
  dialogs.expectInfo("Valore non valido per il campo H Piano (m): \"x\" non è un numero. Dato non salvato.");
  type(text3, "x");
  EXPECT_FALSE(bindings.memorizzaSospesi());
  EXPECT_EQ("x", text3.text());
  EXPECT_EQ(db::Value(3.0), stored(1, "Alt"));
  dialogs.verifyAllUsed();
  piani.moveNext();
  piani.movePrevious();
  EXPECT_EQ("3", text3.text());
  EXPECT_TRUE(bindings.memorizzaSospesi());  // nothing pending: nothing shown
}

// A number typed shows, once its box is left, as it is stored.
TEST_F(BoundTest, ANumberTypedShowsAsStoredOnceItsBoxIsLeft) {
  QLineEdit text3;
  ui::FieldBinding alt(&text3, bindings, "Alt", "H Piano (m)");
  for (const auto& [typed, shown, value] : {std::tuple{"12.5", "12,5", 12.5}, std::tuple{".5", "0,5", 0.5},
                                            std::tuple{"1e3", "1000", 1000.0}, std::tuple{"-0", "0", 0.0}}) {
    SCOPED_TRACE(typed);
    type(text3, typed);
    emit text3.editingFinished();
    EXPECT_EQ(shown, text3.text());
    EXPECT_TRUE(bindings.memorizzaSospesi());
    EXPECT_EQ(db::Value(value), stored(1, "Alt"));
    EXPECT_EQ(shown, text3.text());
  }
}

// A typed value that cannot be stored because another program deleted the
// job meanwhile is said with the file and the reason; the box shows what is stored.
TEST_F(BoundTest, ATypedValueForAJobDeletedMeanwhileIsReportedNotDropped) {
  QLineEdit text3;
  ui::FieldBinding alt(&text3, bindings, "Alt", "H Piano (m)");
  const std::filesystem::path file = tdb.paths().database();
  testsupport::altroProgramma(file, "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(job));
  dialogs.expectInfo("Errore nella scrittura del database " + QString::fromStdString(file.string()) +
                     ": il cantiere non esiste più nel database. Operazione annullata.");
  type(text3, "4,5");
  piani.moveNext();
  piani.movePrevious();
  EXPECT_EQ(db::Value(3.0), stored(1, "Alt"));
  EXPECT_EQ("3", text3.text());
}

// What is typed where no row stands (none read, or the current one deleted)
// has no row to go to: every way of saving it says so, naming the file and
// the reason, writes nothing and shows the box empty again.
TEST_F(BoundTest, ATypedValueWithNoCurrentRowIsSaidSoNotDropped) {
  QLineEdit text3;
  ui::FieldBinding alt(&text3, bindings, "Alt", "H Piano (m)");
  const QString nessunRecord = "Errore nella scrittura del database " +
                               QString::fromStdString(tdb.paths().database().string()) +
                               ": nessun record corrente. Operazione annullata.";
  const struct {
    const char* how;
    std::function<void()> save;
  } saves[] = {
      {"save", [&] { EXPECT_FALSE(bindings.memorizzaSospesi()); }},
      {"save together", [&] { EXPECT_FALSE(ui::Bindings::commitTogether(tdb.db(), {&bindings}).completo); }},
      {"reload", [&] { EXPECT_TRUE(piani.refresh().isOk()); }},
  };
  const testsupport::Snapshot before = testsupport::snapshot(tdb.db());
  for (const auto& s : saves) {
    SCOPED_TRACE(s.how);
    piani.setRecordSource({"Piano", {{{"NumCantiere", db::Op::Eq, std::int64_t(-1)}}}, {}});
    ASSERT_TRUE(piani.refresh().isOk());
    type(text3, "4,5");
    dialogs.expectInfo(nessunRecord);
    s.save();
    dialogs.verifyAllUsed();
    EXPECT_EQ("", text3.text());
    EXPECT_FALSE(piani.hasPending());
  }
  EXPECT_EQ(before, testsupport::snapshot(tdb.db()));

  // Typed after the current row was deleted: said when the cursor moves on,
  // never stored into the row it lands on.
  piani.setRecordSource({"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", false}}});
  ASSERT_TRUE(piani.refresh().isOk());
  ASSERT_TRUE(piani.deleteCurrent().isOk());
  type(text3, "4,5");
  dialogs.expectInfo(nessunRecord);
  EXPECT_TRUE(piani.moveNext());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(3.0), stored(2, "Alt"));
  EXPECT_EQ("3", text3.text());
}

// Another window's save read again while another program holds the
// database: the rows stay as last read, what is typed stays typed, and a
// window showing them says that they may be out of date; a hidden one says
// nothing (it reads its rows again as it is shown).
TEST_F(BoundTest, ARowsReadAgainThatFailsIsSaidByTheWindowShowingThem) {
  tdb.db().limitLockWait(std::chrono::milliseconds(100));
  piani.setPending("Alt", "4,5");
  tdb.db().exec("UPDATE Piano SET Alt = 5 WHERE NumCantiere = ?1 AND NumPiano = 2", {job});
  QWidget window;
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    testsupport::LockOfAnotherProgram lock(tdb.paths().database());
    if (shown) {
      // Shown, it first tries again what it could not read hidden, then the read asked.
      for (int i = 0; i < 2; ++i) {
        dialogs.expectInfo(testsupport::datiNonAggiornati(tdb.db(), "il database è in uso da un altro programma"));
      }
    }
    window.setVisible(shown);
    EXPECT_FALSE(bindings.requery(window));
    dialogs.verifyAllUsed();
    EXPECT_EQ("4,5", piani.text("Alt"));
    EXPECT_EQ(db::Value(3.0), piani.valueAt(1, "Alt"));
  }
  EXPECT_TRUE(bindings.requery(window));
  EXPECT_EQ(db::Value(5.0), piani.valueAt(1, "Alt"));
}

// A save with nothing typed touches no database: another program holding it
// then makes no failure to report.
TEST_F(BoundTest, ASaveWithNothingTypedTouchesNoDatabase) {
  testsupport::LockOfAnotherProgram lock(tdb.paths().database());
  EXPECT_TRUE(ui::Bindings::commitTogether(tdb.db(), {&bindings}).completo);
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST(ReportStatus, AFailureNamesTheFileAndTheReasonAsFarAsTheyAreKnown) {
  const std::string file = "/dati/Dati.db";
  const QString head = "Errore nella scrittura del database /dati/Dati.db: ";
  using db::Reason;
  const struct {
    db::Status status;
    QString shown;
  } cases[] = {
      {db::Status::failure(Reason::ReadOnlyFile, "attempt to write a readonly database", file),
       head + "il file è di sola lettura. Operazione annullata."},
      {db::Status::failure(Reason::ReadOnlyFolder, "attempt to write a readonly database", file),
       head + "la cartella che lo contiene è di sola lettura. Operazione annullata."},
      {db::Status::failure(Reason::Busy, "database is locked", file),
       head + "il database è in uso da un altro programma. Operazione annullata."},
      {db::Status::failure(Reason::Damaged, "database disk image is malformed", file),
       head + "il file è danneggiato. Operazione annullata."},
      {db::Status::failure(Reason::NotADatabase, "file is not a database", file),
       head + "il file non è un database di Brelvox. Operazione annullata."},
      {db::Status::failure(Reason::UnknownSchema, "schema non riconosciuto: manca la tabella Piano", file),
       head + "schema non riconosciuto: manca la tabella Piano. Operazione annullata."},
      {db::Status::failure(Reason::JobGone, "job 3 no longer exists", file),
       head + "il cantiere non esiste più nel database. Operazione annullata."},
      {db::Status::failure(Reason::RowGone, "the row no longer exists", file),
       head + "i dati modificati non esistono più nel database. Operazione annullata."},
      {db::Status::failure(Reason::DiskFull, "database or disk is full", file),
       head + "disco pieno. Operazione annullata."},
      {db::Status::failure(Reason::FileTooLarge, "disk I/O error (/dati/Dati.db: file troppo grande)", file),
       head + "file troppo grande. Operazione annullata."},
      {db::Status::failure(Reason::ReadOnlyMount, "attempt to write a readonly database", file),
       head + "il disco è montato in sola lettura. Operazione annullata."},
      {db::Status::failure(Reason::Interrupted, "interrupted", file),
       head + "l'operazione è durata troppo ed è stata interrotta. Operazione annullata."},
      {db::Status::failure(Reason::Unknown, "disk on fire", file), head + "operazione annullata."},
      {[&] {
         db::Status read = db::Status::failure(Reason::Damaged, "database disk image is malformed", file);
         read.read = true;
         return read;
       }(),
       "Errore nella lettura del database /dati/Dati.db: il file è danneggiato. Operazione annullata."},
      {[&] {
         db::Status read = db::Status::failure(
             Reason::InadmissibleValue,
             "dato non ammissibile nel database: tabella Piano, campo NumPiano, cantiere 3, valore 2000000000", file);
         read.read = true;
         return read;
       }(),
       "Errore nella lettura del database /dati/Dati.db: dato non ammissibile nel database: tabella Piano, campo "
       "NumPiano, cantiere 3, valore 2000000000. Operazione annullata."},
      {db::Status::failure("no current row"), "Errore nella scrittura del database: operazione annullata."},
      {db::Status::refused("Alt", "CHECK constraint failed"),
       "Valore non valido per il campo H Piano (m): dato non salvato."},
      {db::Status::refusedBecause("Alt", "\"x\" non è un numero"),
       "Valore non valido per il campo H Piano (m): \"x\" non è un numero. Dato non salvato."},
  };
  // A failure's box is said on standard error too, the same text and none of
  // SQLite's English; a value refused is the box's alone.
  const auto suErrori = [](const QString& box) {
    return "brelvox: " + (box.at(0).toLower() + box.mid(1)).toStdString() + "\n";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status.message);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expectInfo(c.shown);
    testsupport::ErroreStandard errore;
    EXPECT_FALSE(ui::reportStatus(dialogs, c.status, "H Piano (m)"));
    EXPECT_EQ(c.status.refusedValue() ? "" : suErrori(c.shown), errore.str());
    EXPECT_EQ("", testsupport::paroleInglesi(errore.str(), {file}));
  }
  testsupport::ScriptedDialogs dialogs;
  testsupport::ErroreStandard errore;
  EXPECT_TRUE(ui::reportStatus(dialogs, db::Status::ok(), "H Piano (m)"));  // nothing shown
  EXPECT_EQ("", errore.str());

  // What stops a command part-way: a database failure as above, anything else as such.
  const QString occupato = head + "il database è in uso da un altro programma. Operazione annullata.";
  dialogs.expectInfo(occupato);
  ui::reportFailure(dialogs, db::Error(db::Status::failure(Reason::Busy, "database is locked", file)));
  const QString imprevisto = "Operazione interrotta da un errore imprevisto: bad_variant_access";
  dialogs.expectInfo(imprevisto);
  ui::reportFailure(dialogs, std::runtime_error("bad_variant_access"));
  EXPECT_EQ(suErrori(occupato) + suErrori(imprevisto), errore.str());
}

TEST_F(BoundTest, BoxTakesTheFieldsLength) {
  db::RecordSet archive(tdb.db(), db::RecordSource::whole("Cantiere"));
  EXPECT_TRUE(archive.refresh().isOk());
  ui::Bindings archiveBindings(archive, dialogs);
  QLineEdit nome, scala;
  ui::FieldBinding nomeBinding(&nome, archiveBindings, "Nome", "Nome");
  ui::FieldBinding scalaBinding(&scala, archiveBindings, "Scala", "Scala");
  EXPECT_EQ(40, nome.maxLength());
  EXPECT_EQ(QLineEdit().maxLength(), scala.maxLength());
  EXPECT_EQ("Scuola", nome.text());
  EXPECT_EQ("200", scala.text());
}

TEST_F(BoundTest, GridShowsFieldsByPositionWithColumnSettings) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  // The floor editor's layout: only "Piano N°" shows.
  for (int c = 0; c < model.columnCount(); ++c) model.setColumnHidden(c, c != 1);
  model.setColumnCaption(1, "Piano N°");
  model.setColumnWidth(1, 50);

  EXPECT_EQ(int(db::table("Piano").fields.size()), model.columnCount());
  EXPECT_EQ(3, model.rowCount());
  EXPECT_EQ("2", model.index(1, 1).data().toString());
  EXPECT_EQ("3", model.index(1, 2).data().toString());
  EXPECT_EQ("Piano N°", model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());
  EXPECT_EQ("Alt", model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString());

  piani.setRecordSource({"Piano", {{{"NumCantiere", db::Op::Eq, job}}}, {{"NumPiano", true}}});
  EXPECT_TRUE(piani.refresh().isOk());  // a reset keeps the layout
  EXPECT_EQ("3", model.index(0, 1).data().toString());
  for (int c = 0; c < model.columnCount(); ++c) EXPECT_EQ(c != 1, grid.isColumnHidden(c)) << c;
  // As set, or as wide as its caption "Piano N°" needs.
  EXPECT_GE(grid.columnWidth(1), 50);
  EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->fontMetrics().horizontalAdvance("Piano N°"));

  // A column that shows takes a typed value until it is locked; a hidden one never does.
  EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  model.setColumnLocked(1, true);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.setData(model.index(0, 1), "9", Qt::EditRole));
  EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.setData(model.index(0, 2), "9", Qt::EditRole));
  model.setColumnHidden(2, false);
  EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(piani.hasPending());
}

// The keys reach no hidden column, and a digit or a paste types only into a
// column that shows and is not locked: never into the row's job or key,
// shown or not.
TEST_F(BoundTest, KeysReachNoHiddenColumnAndTypeOnlyIntoAShownUnlockedOne) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  for (int c = 3; c < model.columnCount(); ++c) model.setColumnHidden(c, c != 4);  // NumCantiere, NumPiano, Alt, Area
  model.setColumnLocked(1, true);
  grid.setCurrentIndex(model.index(0, 3));  // a current cell whose column is then hidden moves to one that shows
  model.setColumnHidden(3, true);
  EXPECT_EQ(4, grid.currentIndex().column());
  grid.show();
  grid.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  const auto prima = testsupport::snapshot(tdb.db());

  const testsupport::GiroConITasti giro = testsupport::giraConITasti(grid);
  EXPECT_EQ((std::set<int>{0, 1, 2, 4}), giro.colonne());
  EXPECT_EQ((std::set<int>{2, 4}), giro.colonneScritte);
  EXPECT_EQ(prima, testsupport::snapshot(tdb.db()));

  db::RecordSet travi(tdb.db(), {"Trave", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
  ASSERT_TRUE(travi.refresh().isOk());
  ui::Bindings traviBindings(travi, dialogs);
  ui::RecordSetModel traviModel(traviBindings);
  EXPECT_FALSE(traviModel.flags(traviModel.index(0, 0)) & Qt::ItemIsEditable);  // ID
  EXPECT_TRUE(traviModel.flags(traviModel.index(0, 2)) & Qt::ItemIsEditable);   // Piano: the window says
}

// A text of a million characters stored by another program: a cell shows its
// first thousand (a painting lays out no more), its editor has it whole.
TEST_F(BoundTest, AVeryLongTextShowsItsBeginningAndIsEditedWhole) {
  const std::string lungo = std::string(999, 'a') + "b" + std::string(1 << 20, 'c');
  tdb.db().exec("UPDATE Trave SET Presente = ?1 WHERE NumCantiere = ?2", {lungo, job});
  db::RecordSet travi(tdb.db(), {"Trave", {{{"NumCantiere", db::Op::Eq, job}}}, {}});
  ASSERT_TRUE(travi.refresh().isOk());
  ui::Bindings traviBindings(travi, dialogs);
  ui::RecordSetModel model(traviBindings);
  const QModelIndex cella = model.index(0, db::table("Trave").position("Presente"));
  EXPECT_EQ(QString::fromStdString(lungo.substr(0, 1000)), cella.data(Qt::DisplayRole).toString());
  EXPECT_EQ(QString::fromStdString(lungo), cella.data(Qt::EditRole).toString());
}

TEST_F(BoundTest, GridMasksNumbersAndCanWrapItsHeadersOnTwoLines) {
  tdb.db().exec("UPDATE Piano SET Alt = ? WHERE NumCantiere = ? AND NumPiano = 1", {3.456, job});
  tdb.db().exec("UPDATE Piano SET Alt = NULL WHERE NumCantiere = ? AND NumPiano = 2", {job});
  EXPECT_TRUE(piani.refresh().isOk());
  ui::RecordSetModel model(bindings);
  model.setTwoLineHeaders(true);
  QTableView grid;
  model.attach(&grid);
  model.setColumnMask(1, "0.00");
  model.setColumnMask(2, "0.00");

  auto shown = [&](int row, int column) { return model.index(row, column).data().toString(); };
  EXPECT_EQ(QStringList({"3,46", "", "3,00"}), QStringList({shown(0, 2), shown(1, 2), shown(2, 2)}));
  EXPECT_EQ("1,00", shown(0, 1));  // an integer field too
  EXPECT_EQ("3,456", model.index(0, 2).data(Qt::EditRole).toString());  // the editor takes the box text
  EXPECT_EQ("0", shown(0, 3));  // no mask: the box text

  // A typed value shows as typed until it is stored.
  ASSERT_TRUE(model.setData(model.index(0, 2), "7,5", Qt::EditRole));
  EXPECT_EQ("7,5", shown(0, 2));
  piani.moveNext();
  EXPECT_EQ("7,50", shown(0, 2));
  model.setColumnMask(2, "");
  EXPECT_EQ("7,5", shown(0, 2));

  const QHeaderView* header = grid.horizontalHeader();
  EXPECT_GE(header->height(), 2 * header->fontMetrics().lineSpacing());
  EXPECT_TRUE(header->defaultAlignment() & Qt::TextWordWrap);
  EXPECT_EQ(Qt::ElideNone, header->textElideMode());
}

TEST_F(BoundTest, GridRowAndCursorFollowEachOther) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  EXPECT_EQ(0, grid.currentIndex().row());

  grid.setCurrentIndex(model.index(2, 1));
  EXPECT_EQ(2, piani.absolutePosition());
  piani.moveFirst();
  EXPECT_EQ(0, grid.currentIndex().row());
  EXPECT_EQ(1, grid.currentIndex().column());
  piani.findFirst("NumPiano", std::int64_t(2));
  EXPECT_EQ(1, grid.currentIndex().row());
}

TEST_F(BoundTest, EditedCellIsStoredWhenTheRowIsLeft) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  model.setColumnCaption(1, "Piano N°");

  ASSERT_TRUE(model.setData(model.index(0, 2), "4,5", Qt::EditRole));
  EXPECT_EQ("4,5", model.index(0, 2).data().toString());
  EXPECT_EQ(db::Value(3.0), stored(1, "Alt"));
  grid.setCurrentIndex(model.index(1, 2));
  EXPECT_EQ(db::Value(4.5), stored(1, "Alt"));

  // Storey 2 renumbered 3 collides with storey 3: refused, nothing stored,
  // and the row stays, the value in its cell to be put right.
  dialogs.expectInfo("Valore non valido per il campo Piano N°: dato non salvato.");
  ASSERT_TRUE(model.setData(model.index(1, 1), "3", Qt::EditRole));
  grid.setCurrentIndex(model.index(2, 1));
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(std::int64_t(2)), stored(2, "NumPiano"));
  EXPECT_EQ("3", model.index(1, 1).data().toString());
  EXPECT_EQ(1, grid.currentIndex().row());
  EXPECT_EQ(1, piani.absolutePosition());
  ASSERT_TRUE(model.setData(model.index(1, 1), "5", Qt::EditRole));
  grid.setCurrentIndex(model.index(2, 1));
  EXPECT_EQ(2, piani.absolutePosition());
  EXPECT_EQ(db::Value(std::int64_t(5)), stored(5, "NumPiano"));
  EXPECT_TRUE(db::isNull(stored(2, "NumPiano")));
}

TEST_F(BoundTest, CellEditorTakesTheFieldsLengthAndIsStoredByTheRowChange) {
  db::RecordSet archive(tdb.db(), {"Cantiere", {}, {{"Nome", false}}});
  EXPECT_TRUE(archive.refresh().isOk());
  ui::Bindings archiveBindings(archive, dialogs);
  ui::RecordSetModel model(archiveBindings);
  QTableView grid;
  model.attach(&grid);
  grid.show();
  grid.setCurrentIndex(model.index(0, 1));
  grid.edit(model.index(0, 1));
  auto* editor = grid.findChild<QLineEdit*>();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(40, editor->maxLength());
  EXPECT_EQ("Asilo", editor->text());

  // Moving to another row while the editor is open stores the typed name.
  editor->setText("Asilo nido");
  grid.setCurrentIndex(model.index(1, 1));
  EXPECT_EQ(1, archive.absolutePosition());
  archive.moveFirst();
  EXPECT_EQ(db::Value("Asilo nido"), tdb.db().queryValue("SELECT Nome FROM Cantiere WHERE Nome LIKE 'Asilo%'"));
}

TEST_F(BoundTest, ARefusedCellKeepsItsTextWithItsEditorOpenAgainAndANumberShowsAsStored) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  model.setColumnCaption(2, "H Piano (m)");
  grid.show();
  const QModelIndex cell = model.index(0, 2);
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  type(*editor, "3.400");
  dialogs.expectInfo(
      "Valore non valido per il campo H Piano (m): \"3.400\" non è un numero: scrivere 3400 se sono "
      "migliaia, 3,4 se è un decimale. Dato non salvato.");
  grid.setCurrentIndex(model.index(1, 2));  // the view hands the editor's text over as it leaves the cell
  dialogs.verifyAllUsed();
  QCoreApplication::processEvents();  // the editor opens again on the refused cell, with its text
  EXPECT_EQ(cell, grid.currentIndex());
  editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ("3.400", editor->text());
  EXPECT_EQ(db::Value(3.0), stored(1, "Alt"));

  // Put right, it shows at once as it will be stored.
  ASSERT_TRUE(model.setData(cell, "3.4", Qt::EditRole));
  EXPECT_EQ("3,4", cell.data().toString());
  EXPECT_TRUE(bindings.memorizzaSospesi());
  EXPECT_EQ(db::Value(3.4), stored(1, "Alt"));
}

// Another window's save read again while a cell is being typed: the editor
// stays open on its own row wherever the rows now put it, with what is typed,
// and ending it stores the text there; the other cells show what is stored.
TEST_F(BoundTest, RowsReadAgainLeaveTheCellBeingTypedOnItsRow) {
  ui::RecordSetModel model(bindings);
  QTableView grid;
  model.attach(&grid);
  grid.show();
  const int alt = piani.tableDef().position("Alt");
  QModelIndex cell = model.index(2, alt);  // storey 3
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  type(*editor, "4,5");

  tdb.db().exec("UPDATE Piano SET NumPiano = 0 WHERE NumCantiere = ?1 AND NumPiano = 3", {job});
  tdb.db().exec("UPDATE Piano SET Alt = 8 WHERE NumCantiere = ?1 AND NumPiano = 1", {job});
  ASSERT_TRUE(piani.requery().isOk());
  cell = model.index(0, alt);
  EXPECT_EQ(cell, grid.currentIndex());
  EXPECT_EQ(editor, grid.indexWidget(cell));
  EXPECT_EQ("4,5", editor->text());
  EXPECT_EQ("8", model.index(1, alt).data().toString());

  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the delegate hands the text over once the key is handled
  EXPECT_TRUE(bindings.memorizzaSospesi());
  EXPECT_EQ(db::Value(4.5), stored(0, "Alt"));
  EXPECT_EQ(db::Value(8.0), stored(1, "Alt"));

  // The field itself saved elsewhere while its cell is open: what is typed
  // there is typed over the value the cell showed as it opened, and its
  // save is refused, whatever the rows read again show.
  grid.edit(cell);
  editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  type(*editor, "5");
  tdb.db().exec("UPDATE Piano SET Alt = 9 WHERE NumCantiere = ?1 AND NumPiano = 0", {job});
  ASSERT_TRUE(piani.requery().isOk());
  EXPECT_EQ("5", editor->text());
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  dialogs.expectInfo(testsupport::modificatoAltrove(tdb.db(), "del piano 0", true));
  EXPECT_FALSE(bindings.memorizzaSospesi());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(9.0), stored(0, "Alt"));
  EXPECT_EQ("5", cell.data().toString());  // kept: saved again, it goes over what the other window stored

  // A row gone takes the editor on it along, and what was typed there.
  grid.edit(cell);
  editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
  ASSERT_NE(nullptr, editor);
  type(*editor, "6");
  tdb.db().exec("DELETE FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 0", {job});
  ASSERT_TRUE(piani.requery().isOk());
  QCoreApplication::processEvents();
  EXPECT_EQ(nullptr, grid.indexWidget(grid.currentIndex()));
  EXPECT_TRUE(bindings.memorizzaSospesi());
  EXPECT_EQ(db::Value(8.0), stored(1, "Alt"));
  EXPECT_EQ(db::Value(3.0), stored(2, "Alt"));
}
