/*
 * Drives frmDelPil, which deletes one column number and renumbers the columns, beams and frame
 * spans of the open job. Commands go through the window's own controls: Text1 takes the number,
 * Command1 deletes, Command2 renumbers, and each success ends in the message Fatto. The helpers
 * read the Pilastro, Trave and Campata_Telaio rows of a single job. A snapshot of the whole
 * database proves that rejected input, refused writes or having no open job change nothing.
 * Another job, seeded beside the open one, must never be touched.
 */
#include <QLineEdit>
#include <QTableView>

#include "LegacyFixture.h"
#include "app/job/Sources.h"
#include "app/legacy/frmDelPil.h"
#include "support/db/Snapshot.h"
#include "support/qt/Controlli.h"
#include "support/qt/TastiGriglia.h"

namespace legacytest {
namespace {

using Rows = std::vector<std::vector<db::Value>>;
const QString kFatto = QStringLiteral("Fatto");

class DelPilTest : public LegacyTest {
 protected:
  legacy::frmDelPil& finestra() { return context.windows().get<legacy::frmDelPil>(); }
  // Types the number as a user would and presses the button, so the window's own parsing of the
  // text is what gets checked.
  void cancella(const QString& n) {
    control<QLineEdit>(finestra(), "Text1")->setText(n);
    testsupport::click(finestra(), "Command1");
  }
  void rinumera() { testsupport::click(finestra(), "Command2"); }

  // Ordered by rowid, so expected lists follow insertion order and renumbering in place keeps each
  // row where it was.
  Rows columns(std::int64_t job) {
    return db().query("SELECT Piano, NumPilastro, BarX, BarY FROM Pilastro WHERE NumCantiere = ? ORDER BY rowid",
                      {job});
  }
  // Sorted by storey and end columns, so the expected list does not depend on how the rows were
  // stored.
  Rows beams(std::int64_t job) {
    return db().query(
        "SELECT Piano, Trave, NumPil1, NumPil2 FROM Trave WHERE NumCantiere = ? ORDER BY Piano, NumPil1, NumPil2", {job});
  }
  Rows spans(std::int64_t job) {
    return db().query("SELECT NumPiano, Trave, Pil1, Pil2 FROM Campata_Telaio WHERE NumCantiere = ? ORDER BY rowid",
                      {job});
  }
  // Whole-database snapshot, compared before and after a command to show every table is as it was.
  testsupport::Snapshot tutto() { return testsupport::snapshot(db()); }
};

// A column row: storey, number, x, y.
std::vector<db::Value> col(std::int64_t s, std::int64_t n, double x, double y) { return {s, n, x, y}; }
std::vector<db::Value> beam(std::int64_t s, const char* name, std::int64_t p1, std::int64_t p2) {
  return {s, std::string(name), p1, p2};
}

TEST_F(DelPilTest, DeleteThenRenumberOnEveryStoreyKeepingTheNames) {
  // Two storeys on a 2 by 2 grid give columns 1 to 4 on each storey; the three-storey job beside
  // it must stay unchanged.
  const std::int64_t id = job("Scuola", 2, 2, 2);
  const std::int64_t altro = job("Altro", 3, 2, 2);
  const Rows altroPrima = columns(altro), altroTravi = beams(altro), altroCampate = spans(altro);
  apri(id);

  dialogs.expectInfo(kFatto);
  // Spaces around the number are accepted.
  cancella(" 2 ");
  dialogs.verifyAllUsed();
  EXPECT_EQ(0, finestra().data1().rowCount());  // the beams of 2: none left
  EXPECT_EQ((Rows{col(1, 1, 1, 1), col(1, 3, 1, 5), col(1, 4, 5, 5), col(2, 1, 1, 1), col(2, 3, 1, 5),
                  col(2, 4, 5, 5)}),
            columns(id));

  dialogs.expectInfo(kFatto);
  // Renumbering closes the gap on each storey: 3 becomes 2 and 4 becomes 3, keeping their
  // coordinates.
  rinumera();
  dialogs.verifyAllUsed();
  const Rows attese = {col(1, 1, 1, 1), col(1, 2, 1, 5), col(1, 3, 5, 5),
                       col(2, 1, 1, 1), col(2, 2, 1, 5), col(2, 3, 5, 5)};
  EXPECT_EQ(attese, columns(id));
  // Beam names keep the old numbers, 1-3 and 3-4, while their end columns take the new ones.
  const Rows travi = {beam(1, "1-3", 1, 2), beam(1, "3-4", 2, 3), beam(2, "1-3", 1, 2), beam(2, "3-4", 2, 3)};
  EXPECT_EQ(travi, beams(id));
  // Spans follow the same mapping: the 3-4 span now joins 2 and 3, the 1-3 span joins 1 and 2.
  for (const auto& span : spans(id)) {
    const bool x = std::get<std::string>(span[1]) == "3-4";
    EXPECT_EQ(db::Value(std::int64_t(x ? 2 : 1)), span[2]);
    EXPECT_EQ(db::Value(std::int64_t(x ? 3 : 2)), span[3]);
  }
  EXPECT_EQ(4u, spans(id).size());
  // Data2: the columns of the last storey numbered.
  EXPECT_EQ(3, finestra().data2().rowCount());
  EXPECT_EQ("2", finestra().data2().text("Piano"));
  EXPECT_EQ("1", control<QLineEdit>(finestra(), "Text2")->text());

  // A second renumbering changes nothing.
  dialogs.expectInfo(kFatto);
  rinumera();
  EXPECT_EQ(attese, columns(id));
  EXPECT_EQ(travi, beams(id));

  EXPECT_EQ(altroPrima, columns(altro));
  EXPECT_EQ(altroTravi, beams(altro));
  EXPECT_EQ(altroCampate, spans(altro));
}

TEST_F(DelPilTest, DeletingReachesEveryStoreyAndNoOtherJob) {
  const std::int64_t id = job("Tre piani", 3, 2, 2);
  const std::int64_t altro = job("Altro", 3, 2, 2);
  const Rows altroPrima = columns(altro);
  apri(id);
  dialogs.expectInfo(kFatto);
  cancella("2");
  for (const auto& c : columns(id)) EXPECT_NE(db::Value(std::int64_t(2)), c[1]);
  // Three storeys of four columns each lose one, leaving 9; each storey's four beams lose the two
  // ending at column 2, leaving 6.
  EXPECT_EQ(9u, columns(id).size());
  for (const auto& b : beams(id)) EXPECT_TRUE(b[2] != db::Value(std::int64_t(2)) && b[3] != db::Value(std::int64_t(2)));
  EXPECT_EQ(6u, beams(id).size());
  for (const auto& s : spans(id)) EXPECT_TRUE(s[2] != db::Value(std::int64_t(2)) && s[3] != db::Value(std::int64_t(2)));
  EXPECT_EQ(altroPrima, columns(altro));

  const auto prima = tutto();
  dialogs.expectInfo(kFatto);
  // A number with no rows still ends in the message, and the snapshot shows nothing was written.
  cancella("9");  // no such column
  EXPECT_EQ(prima, tutto());
}

TEST_F(DelPilTest, OneStoreyAndAnUpperStoreyWithItsOwnColumns) {
  // One storey of three columns in a row; deleting column 2 directly in the table leaves a gap,
  // and renumbering turns 3 into 2, keeping x = 9.
  const std::int64_t una = job("Uno", 1, 3, 1);
  apri(una);
  db().exec("DELETE FROM Pilastro WHERE NumPilastro = 2");
  dialogs.expectInfo(kFatto);
  rinumera();
  EXPECT_EQ((Rows{col(1, 1, 1, 1), col(1, 2, 9, 1)}), columns(una));

  // Storey 2 lacks column 1: its columns 2, 3 become 1, 2 in its own order,
  // while every beam follows storey 1's numbering (1 -> 1, 3 -> 2).
  const std::int64_t due = job("Due", 2, 3, 1);
  apri(due);
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 1 AND NumPilastro = 2", {due});
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 2 AND NumPilastro = 1", {due});
  dialogs.expectInfo(kFatto);
  rinumera();
  EXPECT_EQ((Rows{col(1, 1, 1, 1), col(1, 2, 9, 1), col(2, 1, 5, 1), col(2, 2, 9, 1)}), columns(due));
  EXPECT_EQ((Rows{beam(1, "1-2", 1, 2), beam(1, "2-3", 2, 2), beam(2, "1-2", 1, 2), beam(2, "2-3", 2, 2)}),
            beams(due));
}

TEST_F(DelPilTest, ATypedNumberMustBeWholeAndNothingChangesOtherwise) {
  const std::int64_t id = job("Numeri", 2, 2, 2);
  apri(id);
  job("Altro", 1, 2, 2);
  const auto prima = tutto();
  // Anything that is not a whole number, including text shaped like SQL, is rejected with a
  // message quoting the input, and the database stays as it was.
  for (const QString typed : {"1 or 1=1", "", "abc", "2,5", "1; DROP TABLE Pilastro"}) {
    dialogs.expectInfo(QStringLiteral("Numero di pilastro non valido: ") + typed + QStringLiteral("."));
    cancella(typed);
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, tutto()) << typed.toStdString();
  }
  dialogs.expectInfo(kFatto);
  cancella("3,0");  // a whole number written with its decimals
  // A count of zero shows the decimal form was read as 3 and that column was deleted.
  EXPECT_EQ(db::Value(std::int64_t(0)),
            db().queryValue("SELECT COUNT(*) FROM Pilastro WHERE NumPilastro = 3 AND NumCantiere = ?", {id}));
}

TEST_F(DelPilTest, AFailedRenumberingLeavesEveryRowAndSaysSo) {
  const std::int64_t id = job("Rifiuto", 2, 2, 2);
  apri(id);
  // With column 1 gone everywhere, renumbering must rewrite the numbers on both storeys, and the
  // trigger refuses the writes on storey 2.
  db().exec("DELETE FROM Pilastro WHERE NumPilastro = 1");
  // refuse installs a trigger that rejects the matching write, so the failure comes partway
  // through; the equal snapshot shows none of the earlier writes remain.
  refuse("BEFORE UPDATE OF NumPilastro ON Pilastro WHEN NEW.Piano = 2");
  const auto prima = tutto();
  // The expected message is the one the support code builds from the database's failure.
  dialogs.expectInfo(scritturaFallita(db()));
  rinumera();
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, tutto());
}

// The grids show the rows the commands work on: a key moves through them
// and types nothing, the columns' and beams' numbers least of all.
TEST_F(DelPilTest, ItsGridsTakeNoTypedKey) {
  const std::int64_t id = job("Scuola", 2, 2, 2);
  apri(id);
  legacy::frmDelPil& w = finestra();
  // The grids are filled directly with the job's rows, since no command has run to fill them.
  w.data1().setRecordSource(job::rowsOfJob("Trave", id));
  w.data2().setRecordSource(job::rowsOfJob("Pilastro", id));
  ASSERT_TRUE(w.data1().refresh().isOk() && w.data2().refresh().isOk());
  w.show();
  const auto prima = tutto();
  for (const char* nome : {"DBGrid1", "DBGrid2"}) {
    QTableView* griglia = control<QTableView>(w, nome);
    ASSERT_GT(griglia->model()->rowCount(), 0) << nome;
    // The key walk must reach more than three columns of the grid and write into none of them.
    const testsupport::GiroConITasti giro = testsupport::giraConITasti(*griglia);
    EXPECT_GT(giro.colonne().size(), 3u) << nome;
    EXPECT_TRUE(giro.colonneScritte.empty()) << nome;
  }
  EXPECT_EQ(prima, tutto());
}

TEST_F(DelPilTest, TheWindowsControls) {
  legacy::frmDelPil& w = finestra();
  // The window has never been shown, so these are the values it gets at construction.
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ("ELIMINAZIONE PILASTRI", w.windowTitle());
  EXPECT_EQ("1", control<QLineEdit>(w, "Text1")->text());
  EXPECT_EQ("Cancella Pilastri,Travi e Campate_telaio", control<QAbstractButton>(w, "Command1")->text());
  EXPECT_EQ("RiNumera  Pilastri,Travi e Campate_telaio", control<QAbstractButton>(w, "Command2")->text());
  // No open job: the commands do nothing.
  const auto prima = tutto();
  rinumera();
  cancella("1");
  EXPECT_EQ(prima, tutto());
}

}  // namespace
}  // namespace legacytest
