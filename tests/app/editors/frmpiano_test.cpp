#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <functional>
#include <string>
#include <tuple>

#include "app/db/Schema.h"
#include "app/job/Reads.h"
#include "support/db/AltroProgramma.h"
#include "support/db/Snapshot.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Fotografia.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/ScrittureRifiutate.h"
#include "support/qt/TastiGriglia.h"

namespace {

using job::Coefficient;
using editors::FrmPiano;

// The question before typed values are dropped, naming the window and the
// job, and below them a value refused as its box states it, if any.
QString salvare(const char* cantiere, const QString& rifiuto = {}) {
  return QStringLiteral("Salvare le modifiche?\n\nFinestra: Gestione piani\nCantiere: ") + QString::fromUtf8(cantiere) +
         (rifiuto.isEmpty() ? QString() : QStringLiteral("\n") + rifiuto + QStringLiteral("."));
}

class FrmPianoTest : public modeltest::ModelTest {
 protected:
  QLineEdit* box(const char* name) { return control<QLineEdit>(piani(), name); }
  QComboBox* combo1() { return control<QComboBox>(piani(), "Combo1"); }
  QAbstractItemModel* grid() { return control<QTableView>(piani(), "DBGrid1")->model(); }
  QAction* chiudi() {
    QMenu* file = piani().menuBar()->actions().at(0)->menu();
    EXPECT_EQ("&File", file->title());
    return file->actions().at(0);
  }
  // The five coefficient boxes, in the order S, R, E, B, I.
  QStringList coefficientBoxes() {
    QStringList texts{combo1()->currentText()};
    for (const char* name : {"Text17", "Text13", "Text6", "Text5"}) texts << box(name)->text();
    return texts;
  }
  db::Value storey(std::int64_t job, std::int64_t number, const char* field) {
    db::RecordSet rs(db(), {"Piano", {{{"NumCantiere", db::Op::Eq, job}}, {{"NumPiano", db::Op::Eq, number}}}, {}});
    EXPECT_TRUE(rs.refresh().isOk());
    return rs.value(field);
  }
  void setModulus(std::int64_t job, double value) {
    db().exec("UPDATE Cantiere SET ModuloElast = ? WHERE NumCantiere = ?", {value, job});
  }
};

TEST_F(FrmPianoTest, LoadsHiddenOnceOnTopAtTheCornerWithItsDesignCursors) {
  const std::int64_t alfa = job("Alfa", 2);
  const std::int64_t beta = job("Beta", 3);
  setModulus(alfa, 12000);
  setModulus(beta, 21000);
  context.setOpenJob(context::OpenJob{beta, "Beta", "200"});
  FrmPiano& window = piani();
  EXPECT_EQ(&window, &piani());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ("Gestione piani", window.windowTitle());
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QSize(791, 182), window.size());
  EXPECT_EQ(QSize(791, 182), window.maximumSize());

  // Before any window narrows them: the open job's storeys and modulus, nothing of another job.
  EXPECT_EQ(3, window.cursorePiani().rowCount());
  EXPECT_EQ(beta, window.cursoreCantiere().key());
  EXPECT_EQ("21000", box("Text19")->text());

  auto* view = control<QTableView>(window, "DBGrid1");
  const std::vector<db::FieldDef>& fields = db::table("Piano").fields;
  for (int column = 0; column < int(fields.size()); ++column) {
    EXPECT_EQ(fields[column].name != "NumPiano", view->isColumnHidden(column)) << fields[column].name;
  }
  EXPECT_EQ(50, view->columnWidth(1));
  EXPECT_EQ("Piano N°", grid()->headerData(1, Qt::Horizontal).toString());
  EXPECT_EQ(QStringList({"6", "1", "1", "1", "1"}), coefficientBoxes());
}

// Each coefficient's letter reads beside its own box, clear of every box of
// its frame (R and B follow the S and E boxes on their rows).
TEST_F(FrmPianoTest, TheCoefficientLettersStandClearOfTheBoxes) {
  piani().show();
  QWidget* riquadro = combo1()->parentWidget();
  int lettere = 0;
  for (QLabel* l : riquadro->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (!QStringList({"S", "R", "E", "B", "I"}).contains(l->text())) continue;
    ++lettere;
    const QRect scritta = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), l->text());
    const QRect nelRiquadro(l->mapTo(riquadro, scritta.topLeft()), scritta.size());
    for (QWidget* casella : riquadro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<QLabel*>(casella) != nullptr) continue;
      EXPECT_FALSE(nelRiquadro.adjusted(-3, 0, 3, 0).intersects(casella->geometry()))
          << l->text().toStdString() << " by " << casella->objectName().toStdString();
    }
  }
  EXPECT_EQ(5, lettere);
}

TEST_F(FrmPianoTest, ShowForStoreyStandsOnTheStoreyOfTheOpenJob) {
  const std::int64_t alfa = job("Alfa", 2);
  const std::int64_t beta = job("Beta", 3);
  setModulus(alfa, 21000);
  setModulus(beta, 30000.5);
  db().exec("UPDATE Piano SET Alt = ? WHERE NumCantiere = ? AND NumPiano = 2", {3.25, beta});
  lista().archive().moveNext();
  click(lista(), "SSCommand1");
  ASSERT_EQ(beta, context.openJob()->id);
  lista().archive().moveFirst();  // the list's current row is not what the floor editor follows

  piani().mostraPerPiano(context.openJob()->id, 1);
  lista().show();
  lista().activateWindow();  // the user went on elsewhere; the floor button again:
  QCoreApplication::processEvents();
  ASSERT_EQ(&lista(), QApplication::activeWindow());
  piani().mostraPerPiano(context.openJob()->id, 2);
  EXPECT_TRUE(piani().isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(&piani(), QApplication::activeWindow());  // the keyboard goes to it (F1 closes it)
  EXPECT_EQ(3, grid()->rowCount());
  EXPECT_EQ(db::Value(std::int64_t(2)), piani().cursorePiani().value("NumPiano"));
  EXPECT_EQ(1, control<QTableView>(piani(), "DBGrid1")->currentIndex().row());
  EXPECT_EQ("3,25", box("Text3")->text());
  EXPECT_EQ("30000,5", box("Text19")->text());
}

TEST_F(FrmPianoTest, SaveStoresTypedValuesAndReloadShowsTheStoredOnes) {
  const std::int64_t alfa = job("Alfa", 3);
  piani().mostraPerPiano(alfa, 2);
  type(box("Text3"), "3,5");
  type(box("Text19"), "25000");
  EXPECT_EQ(db::Value(3.0), storey(alfa, 2, "Alt"));
  click(piani(), "SSCommand11");
  EXPECT_EQ(db::Value(3.5), storey(alfa, 2, "Alt"));
  EXPECT_EQ(db::Value(25000.0), stored("Cantiere", "NumCantiere", alfa, "ModuloElast"));
  EXPECT_EQ(db::Value(std::int64_t(2)), piani().cursorePiani().value("NumPiano"));  // still on the storey

  db().exec("UPDATE Piano SET WiPiano = 800 WHERE NumCantiere = ? AND NumPiano = 1", {alfa});
  click(piani(), "SSCommand9");
  EXPECT_EQ(0, piani().cursorePiani().absolutePosition());
  EXPECT_EQ("800", box("Text4")->text());
}

// The storey's row and the job's modulus are one save: when the second write
// fails neither is stored, what was typed stays in the boxes, and the next
// save stores both.
TEST_F(FrmPianoTest, ASaveFailingHalfWayStoresNothingAndKeepsWhatWasTyped) {
  const std::int64_t alfa = job("Alfa", 2);
  setModulus(alfa, 21000);
  piani().mostraPerPiano(alfa, 2);
  type(box("Text3"), "3,5");
  type(box("Text19"), "25000");
  testsupport::refuse(db(), "BEFORE UPDATE ON Cantiere");
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  dialogs.expectInfo(testsupport::digitatiConservati(db()));
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_EQ("3,5", box("Text3")->text());
  EXPECT_EQ("25000", box("Text19")->text());

  db().exec("DROP TRIGGER rifiuta");
  click(piani(), "SSCommand11");
  EXPECT_EQ(db::Value(3.5), storey(alfa, 2, "Alt"));
  EXPECT_EQ(db::Value(25000.0), stored("Cantiere", "NumCantiere", alfa, "ModuloElast"));
}

// The forces stored by another window while this one shows the storey: a
// weight typed here goes in beside them; a force typed over them is refused
// by name and leaves them as stored, the force typed kept in its box: saved
// again, it goes over theirs.
TEST_F(FrmPianoTest, ASaveKeepsWhatAnotherWindowStoredMeanwhile) {
  const std::int64_t alfa = job("Alfa", 2);
  piani().mostraPerPiano(alfa, 2);
  db().exec("UPDATE Piano SET FxSchemaCaricoCond1 = 46.67 WHERE NumCantiere = ?1 AND NumPiano = 2", {alfa});
  type(box("Text4"), "12");
  click(piani(), "SSCommand11");
  EXPECT_EQ(db::Value(12.0), storey(alfa, 2, "WiPiano"));
  EXPECT_EQ(db::Value(46.67), storey(alfa, 2, "FxSchemaCaricoCond1"));

  db().exec("UPDATE Piano SET FxSchemaCaricoCond1 = 93.33 WHERE NumCantiere = ?1 AND NumPiano = 2", {alfa});
  type(box("Text7"), "5");
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del piano 2", true));
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_EQ("5", box("Text7")->text());
  click(piani(), "SSCommand11");
  EXPECT_EQ(db::Value(5.0), storey(alfa, 2, "FxSchemaCaricoCond1"));
}

// The job was deleted by another program while the window showed it: after
// the reload no row stands in the window, and the modulus typed then is not
// dropped without a word: the save says there is no current record and
// writes nothing.
TEST_F(FrmPianoTest, ASaveWithNoCurrentRecordSaysSoAndWritesNothing) {
  const std::int64_t alfa = job("Alfa", 2);
  piani().mostraPerPiano(alfa, 1);
  testsupport::altroProgramma(tdb.paths().database(),
                              "PRAGMA foreign_keys = ON; DELETE FROM Cantiere WHERE NumCantiere = " +
                                  std::to_string(alfa));
  click(piani(), "SSCommand9");
  ASSERT_EQ(0, grid()->rowCount());
  type(box("Text19"), "25000");
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  dialogs.expectInfo("Errore nella scrittura del database " + QString::fromStdString(tdb.paths().database().string()) +
                     ": nessun record corrente. Operazione annullata.");
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_EQ("", box("Text19")->text());
}

// Another program holds the database: the floor button and the reload say
// the storeys could not be read and show no storey (a hidden window stays
// hidden, a shown one shows empty boxes); once let go, each works again.
TEST_F(FrmPianoTest, ADatabaseHeldByAnotherProgramIsSaidSoAndShowsNoStoreyUntilLetGo) {
  const std::int64_t alfa = job("Alfa", 2);
  setModulus(alfa, 21000);
  db().exec("UPDATE Piano SET Alt = 3.25 WHERE NumCantiere = ? AND NumPiano = 2", {alfa});
  piani();
  const struct {
    const char* how;
    std::function<void()> read;
    const char* height;  // of the storey it then stands on
  } cases[] = {
      {"floor button", [&] { piani().mostraPerPiano(alfa, 2); }, "3,25"},
      {"reload", [&] { click(piani(), "SSCommand9"); }, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const bool shown = piani().isVisible();
    QCoreApplication::processEvents();  // the notices of the writes above read before the lock is taken
    {
      testsupport::LockOfAnotherProgram lock(tdb.paths().database());
      dialogs.expectInfo(testsupport::letturaInUso(db()));
      testsupport::azioneUtente(c.read);
      dialogs.verifyAllUsed();
      EXPECT_EQ(shown, piani().isVisible());
      EXPECT_EQ(0, grid()->rowCount());
      for (const char* name : {"Text3", "Text4", "Text19"}) EXPECT_EQ("", box(name)->text()) << name;
    }
    testsupport::azioneUtente(c.read);
    EXPECT_TRUE(piani().isVisible());
    EXPECT_EQ(2, grid()->rowCount());
    EXPECT_EQ(c.height, box("Text3")->text());
    EXPECT_EQ("21000", box("Text19")->text());
  }
}

// The storey list picks a storey: its number is never typed (it would
// renumber the storey and leave the storeys' 1..n with a gap), a digit goes to
// the storey of that number, and no key reaches a hidden field.
TEST_F(FrmPianoTest, TheStoreyListSelectsAndNeverRenumbers) {
  const std::int64_t alfa = job("Alfa", 3);
  piani().mostraPerPiano(alfa, 1);
  piani().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&piani()));
  auto* view = control<QTableView>(piani(), "DBGrid1");
  const auto numeri = [&] { return db().query("SELECT NumPiano FROM Piano WHERE NumCantiere = ? ORDER BY NumPiano", {alfa}); };
  const auto prima = numeri();

  view->setFocus();
  view->setCurrentIndex(grid()->index(0, 1));
  QTest::keyClick(view, Qt::Key_3);
  EXPECT_EQ(db::Value(std::int64_t(3)), piani().cursorePiani().value("NumPiano"));
  QTest::keyClick(view, Qt::Key_5);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_FALSE(grid()->setData(grid()->index(1, 1), "5", Qt::EditRole));

  const testsupport::GiroConITasti giro = testsupport::giraConITasti(*view);
  EXPECT_EQ((std::set<int>{db::table("Piano").position("NumPiano")}), giro.colonne());
  EXPECT_TRUE(giro.colonneScritte.empty());
  chiudi()->trigger();
  EXPECT_EQ(prima, numeri());
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(FrmPianoTest, RefusedBoxIsReportedAndKeepsItsTextWhileTheRowsOtherValuesAreStored) {
  const std::int64_t alfa = job("Alfa", 2);
  setModulus(alfa, 21000);
  const struct {
    const char* box;
    const char* typed;
    const char* caption;
    const char* why;    // "" for a refusal of the database's
    const char* shown;  // what the refused box shows after the save
  } cases[] = {
      {"Text3", "3.400", "H Piano (m)",
       "\"3.400\" non è un numero: scrivere 3400 se sono migliaia, 3,4 se è un decimale", "3.400"},
      {"Text3", "abc", "H Piano (m)", "\"abc\" non è un numero", "abc"},
      {"Text3", "20000", "H Piano (m)", "20000 è fuori dai limiti ammessi (da -10000 a 10000)", "20000"},
      {"Text4", "1,5,0", "Wi Piano (kN)", "\"1,5,0\" non è un numero", "1,5,0"},
      {"Text10", "30.000", "Xm (m)", "\"30.000\" non è un numero: scrivere 30000 se sono migliaia, 30 se è un decimale",
       "30.000"},
      {"Text19", "30.000", "Modulo di Elasticità (N/mm^2)",
       "\"30.000\" non è un numero: scrivere 30000 se sono migliaia, 30 se è un decimale", "30.000"},
  };
  // Valid values typed with the refused one.
  const struct {
    const char* box;
    const char* field;
    double before;
    const char* typed;
    double after;
  } good[] = {{"Text3", "Alt", 3, "3,25", 3.25},
              {"Text4", "WiPiano", 0, "8.5", 8.5},
              {"Text7", "FxSchemaCaricoCond1", 0, "120", 120},
              {"Text10", "Xm", 0, "4,75", 4.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    db().exec("UPDATE Piano SET Alt = 3, WiPiano = 0, FxSchemaCaricoCond1 = 0, Xm = 0");
    piani().mostraPerPiano(alfa, 2);
    const QString caption = QString::fromUtf8(c.caption);
    dialogs.expectInfo(*c.why ? modeltest::refused(caption, QString::fromUtf8(c.why)) : modeltest::refused(caption));
    for (const auto& g : good) {
      if (std::string(g.box) != c.box) type(box(g.box), QString::fromUtf8(g.typed));
    }
    type(box(c.box), QString::fromUtf8(c.typed));
    click(piani(), "SSCommand11");
    dialogs.verifyAllUsed();

    for (const auto& g : good) {
      const bool refusedBox = std::string(g.box) == c.box;
      EXPECT_EQ(db::Value(refusedBox ? g.before : g.after), storey(alfa, 2, g.field)) << g.field;
    }
    EXPECT_EQ(db::Value(21000.0), stored("Cantiere", "NumCantiere", alfa, "ModuloElast"));
    EXPECT_EQ(QString::fromUtf8(c.shown), box(c.box)->text());
    // Kept until the user drops it (no job is open: the question names none), named in the question.
    const QString rifiuto = QStringLiteral("Valore non valido per il campo ") + caption +
                            (*c.why ? QStringLiteral(": ") + QString::fromUtf8(c.why) : QString());
    dialogs.expectYesNoCancel(salvare("", rifiuto), ui::Answer::No);
    chiudi()->trigger();
    dialogs.verifyAllUsed();
  }
  EXPECT_EQ(2u, db().query("SELECT NumPiano FROM Piano WHERE NumCantiere = ?", {alfa}).size());
}

// A storey's value refused as another storey is chosen (in the window's
// own list, by the structure window's storey, by the floor button) keeps the
// window on its storey, the value in its box, until it is put right (then
// the change goes through, storing it) or dropped by the user.
TEST_F(FrmPianoTest, ARefusedValueKeepsItsStoreyUntilPutRightOrDropped) {
  const std::int64_t alfa = job("Alfa", 3);
  apri(alfa);
  piani().mostraPerPiano(alfa, 1);
  auto* view = control<QTableView>(piani(), "DBGrid1");
  const QString rifiuto = modeltest::refused("Wi Piano (kN)", "\"abc\" non è un numero");
  const struct {
    const char* come;
    std::function<void()> cambia;  // to storey 2
  } cambi[] = {
      {"the window's list", [&] { view->setCurrentIndex(grid()->index(1, 1)); }},
      {"the structure window's storey", [&] { centro().scegliRigaPiano(1); }},
      {"the area tool on storey 2", [&] { centro().baricentro().avviaCalcoloBaricentro(); }},  // does not start
      {"the floor button", [&] { EXPECT_TRUE(piani().mostraPerPiano(alfa, 2)); }},
      {"the reload", [&] { click(piani(), "SSCommand9"); }},
  };
  type(box("Text4"), "abc");
  for (const auto& c : cambi) {
    SCOPED_TRACE(c.come);
    dialogs.expectInfo(rifiuto);
    c.cambia();
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(std::int64_t(1)), piani().cursorePiani().value("NumPiano"));
    EXPECT_EQ(0, view->currentIndex().row());
    EXPECT_EQ("abc", box("Text4")->text());
  }
  type(box("Text4"), "2,5");
  view->setCurrentIndex(grid()->index(1, 1));
  EXPECT_EQ(db::Value(std::int64_t(2)), piani().cursorePiani().value("NumPiano"));
  EXPECT_EQ(db::Value(2.5), storey(alfa, 1, "WiPiano"));

  type(box("Text4"), "x");
  dialogs.expectInfo(modeltest::refused("Wi Piano (kN)", "\"x\" non è un numero"));
  EXPECT_FALSE(piani().seguiPiano(alfa, 3));
  const QString x = QStringLiteral("Valore non valido per il campo Wi Piano (kN): \"x\" non è un numero");
  dialogs.expectYesNoCancel(salvare("Alfa", x), ui::Answer::Cancel);  // kept
  chiudi()->trigger();
  EXPECT_TRUE(context.windows().isLoaded<FrmPiano>());
  EXPECT_EQ("x", box("Text4")->text());
  dialogs.expectYesNoCancel(salvare("Alfa", x), ui::Answer::No);  // dropped
  chiudi()->trigger();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(context.windows().isLoaded<FrmPiano>());
  EXPECT_EQ(db::Value(0.0), storey(alfa, 2, "WiPiano"));
  EXPECT_TRUE(piani().seguiPiano(alfa, 3));
  EXPECT_EQ(db::Value(std::int64_t(3)), piani().cursorePiani().value("NumPiano"));
}

// The coefficients are stored with their job by the window's save (its
// button, its closing, F6, the opening of another job): each job opens with
// its own, one without stored ones with 6, 1, 1, 1, 1. A number shows as it
// is stored once its box is left; a refused one stays in its box, told.
TEST_F(FrmPianoTest, CoefficientsAreStoredWithTheirJob) {
  const std::int64_t alfa = job("Alfa", 2);
  const std::int64_t beta = job("Beta", 2);
  apri(alfa);
  ASSERT_TRUE(piani().mostraPerPiano(alfa, 1));
  EXPECT_EQ(QStringList({"6", "1", "1", "1", "1"}), coefficientBoxes());
  combo1()->lineEdit()->selectAll();
  QTest::keyClicks(combo1()->lineEdit(), "9");
  QTest::keyClick(combo1()->lineEdit(), Qt::Key_Return);  // Enter keeps the list of S empty
  EXPECT_EQ(0, combo1()->count());
  type(box("Text5"), "1.2");
  emit box("Text5")->editingFinished();
  EXPECT_EQ(QStringList({"9", "1", "1", "1", "1,2"}), coefficientBoxes());
  EXPECT_EQ(job::Coefficients{}, context.coefficients());  // typed, not yet stored

  dialogs.expectYesNoCancel(salvare("Alfa"), ui::Answer::Yes);
  chiudi()->trigger();  // "Chiudi" unloads the window, storing what was typed as the user answers
  EXPECT_FALSE(context.windows().isLoaded<FrmPiano>());
  job::Coefficients attesi;
  attesi[Coefficient::S] = 9;
  attesi[Coefficient::I] = 1.2;
  EXPECT_EQ(attesi, job::readCoefficients(db(), alfa));
  EXPECT_EQ(attesi, context.coefficients());
  EXPECT_EQ(QStringList({"9", "1", "1", "1", "1,2"}), coefficientBoxes());  // a fresh window shows them

  apri(beta);  // another job: its own
  ASSERT_TRUE(piani().mostraPerPiano(beta, 1));
  EXPECT_EQ(job::Coefficients{}, context.coefficients());
  EXPECT_EQ(QStringList({"6", "1", "1", "1", "1"}), coefficientBoxes());
  type(box("Text17"), "abc");
  box("Text13")->clear();
  dialogs.expectInfo(modeltest::refused("R", "\"abc\" non è un numero"));
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  job::Coefficients senzaE;
  senzaE[Coefficient::E] = std::nullopt;  // an emptied box: missing, as the pre-check says
  EXPECT_EQ(senzaE, job::readCoefficients(db(), beta));
  EXPECT_EQ(QStringList({"6", "abc", "", "1", "1"}), coefficientBoxes());

  // Another job: asked first; saved, the refused value keeps the job open, the window as it was.
  const QString r = QStringLiteral("Valore non valido per il campo R: \"abc\" non è un numero");
  dialogs.expectYesNoCancel(salvare("Beta", r), ui::Answer::Yes);
  dialogs.expectInfo(modeltest::refused("R", "\"abc\" non è un numero"));
  lista().aggiornaArchivio();
  ASSERT_TRUE(lista().archive().gotoKey(alfa));
  lista().apriCantiere();
  dialogs.verifyAllUsed();
  EXPECT_EQ(beta, context.openJobId());
  EXPECT_EQ(QStringList({"6", "abc", "", "1", "1"}), coefficientBoxes());
  dialogs.expectYesNoCancel(salvare("Beta", r), ui::Answer::No);  // dropped: the other job opens
  apri(alfa);
  dialogs.verifyAllUsed();
  EXPECT_EQ(attesi, context.coefficients());
  EXPECT_EQ(QStringList({"9", "1", "1", "1", "1,2"}), coefficientBoxes());
  EXPECT_EQ(senzaE, job::readCoefficients(db(), beta));
}

// A coefficient typed over one another program stored since the window showed
// it is refused with the one text, nothing written, and the window then shows
// what is stored; one typed beside it goes in. A coefficient the seismic
// forces cannot take is refused where it is typed, saying why.
TEST_F(FrmPianoTest, ACoefficientIsSavedOverTheOneShownAndWithinItsRange) {
  const std::int64_t alfa = job("Alfa", 2);
  apri(alfa);
  piani().mostraPerPiano(alfa, 1);
  testsupport::altroProgramma(db().path(),
                              "INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) SELECT NumCantiere, 9, "
                              "0.8, 1, 1, 1 FROM Cantiere");
  type(box("Text5"), "1,2");  // I, which the other program left as it was
  click(piani(), "SSCommand11");
  job::Coefficients attesi;
  attesi[Coefficient::S] = 9;
  attesi[Coefficient::R] = 0.8;
  attesi[Coefficient::I] = 1.2;
  EXPECT_EQ(attesi, job::readCoefficients(db(), alfa));

  testsupport::altroProgramma(db().path(), "UPDATE CoefficientiStruttura SET S = 12");
  combo1()->lineEdit()->selectAll();
  QTest::keyClicks(combo1()->lineEdit(), "6");
  const testsupport::Snapshot prima = testsupport::snapshot(db());
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "dei coefficienti sismici"));
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
  EXPECT_EQ(QStringList({"12", "0,8", "1", "1", "1,2"}), coefficientBoxes());

  for (const auto& [casella, testo, perche] :
       {std::tuple{"Text17", "-1", "-1 è fuori dai limiti ammessi (da 0 a 10)"},
        std::tuple{"Text5", "12", "12 è fuori dai limiti ammessi (da 0 a 10)"}}) {
    SCOPED_TRACE(casella);
    type(box(casella), testo);
    dialogs.expectInfo(modeltest::refused(casella == std::string("Text17") ? "R" : "I", perche));
    click(piani(), "SSCommand11");
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, testsupport::snapshot(db()));
    EXPECT_EQ(testo, box(casella)->text());
    box(casella)->setText(casella == std::string("Text17") ? "0,8" : "1,2");
  }
  combo1()->lineEdit()->selectAll();
  QTest::keyClicks(combo1()->lineEdit(), "1,5");
  dialogs.expectInfo(modeltest::refused("S", "1,5 è fuori dai limiti ammessi (da 2 a 102)"));
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, testsupport::snapshot(db()));
}

TEST_F(FrmPianoTest, FocusBoxShowsTheWindowWithTheFocusInTheBox) {
  const std::pair<FrmPiano::Casella, const char*> boxes[] = {
      {FrmPiano::Casella::S, "Combo1"},      {FrmPiano::Casella::R, "Text17"},
      {FrmPiano::Casella::E, "Text13"},      {FrmPiano::Casella::B, "Text6"},
      {FrmPiano::Casella::I, "Text5"},       {FrmPiano::Casella::HPiano, "Text3"},
      {FrmPiano::Casella::WiPiano, "Text4"}, {FrmPiano::Casella::ModuloElast, "Text19"},
  };
  for (const auto& [which, name] : boxes) {
    SCOPED_TRACE(name);
    piani().fuocoSuCasella(which);
    EXPECT_TRUE(piani().isVisible());
    QWidget* focused = piani().focusWidget();
    ASSERT_NE(nullptr, focused);
    QWidget* expected = control(piani(), name);
    EXPECT_TRUE(focused == expected || expected->isAncestorOf(focused)) << focused->objectName().toStdString();
  }
}

TEST_F(FrmPianoTest, Screenshot) {
  const std::int64_t alfa = job("Scuola elementare", 2);
  setModulus(alfa, 30000);
  piani().mostraPerPiano(alfa, 1);
  // The picture shows the storeys and every caption, box and value.
  const QImage foto = testsupport::fotografa(piani(), "frmpiano.png");
  EXPECT_EQ(QSize(791, 182), foto.size());
  testsupport::expectTestiMostrati(foto, piani());
  auto* storeys = control<QTableView>(piani(), "DBGrid1");
  testsupport::expectRigheMostrate(foto, piani(), *storeys, storeys->model()->rowCount());
}

}  // namespace
