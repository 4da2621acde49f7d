// Every save tells the windows showing its rows, which read them again: no
// window shows, or saves against, a value the database no longer holds, and
// only two windows typing the same value is a conflict.

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "support/qt/Controlli.h"
#include "support/qt/ModelFixture.h"

namespace {

constexpr int kCarico = 2;   // the load column of the frames window's grid
constexpr int kIdTrave = 3;  // its beam's ID, hidden
constexpr int kNumPilastro = 3;  // fields of Pilastro and Trave as the editors' grids show them
constexpr int kTrave = 3;
constexpr int kCaricoVert = 10;

// A job of 3 storeys on a 2 x 2 grid opened from the job list: the column
// and beam editors stand on storey 1, the frames window shows frame X1 (the
// beam 1-2 of every storey, storey 1 first).
class AvvisiTest : public modeltest::ModelTest {
 protected:
  AvvisiTest() { apri(scuola); }

  editors::FrmPil& pilastri() { return context.windows().get<editors::FrmPil>(); }
  editors::frmTrave& travi() { return context.windows().get<editors::frmTrave>(); }
  frames::frmTelaio& telai() { return context.windows().get<frames::frmTelaio>(); }
  ui::FlexGrid& griglia() { return telai().grid1(); }
  static QAbstractItemModel* modello(QWidget& editor) { return editor.findChild<QTableView*>("DBGrid1")->model(); }

  void apriTelai() {
    centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
    ASSERT_EQ(4, griglia().rows());
    for (int r = 1; r < 4; ++r) ids.push_back(griglia().text(r, kIdTrave).toLongLong());
  }
  // The event that saved is over: the windows are told.
  static void avvisi() { QCoreApplication::processEvents(); }
  db::Value carico(std::int64_t id) { return db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {id}); }
  // A column of an editor's grid, top to bottom.
  static QStringList colonna(QWidget& editor, int c) {
    QStringList texts;
    QAbstractItemModel* m = modello(editor);
    for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, c).data().toString();
    return texts;
  }

  const std::int64_t scuola = jobOf("Scuola", 3, 2, 2);
  std::vector<std::int64_t> ids;  // the beams of the frames window's rows
};

TEST_F(AvvisiTest, TheFramesGridShowsTheBeamEditorsLoadAndSavesOverIt) {
  apriTelai();
  dialogs.expectInput(editors::frmTrave::domandaCarico(), QStringLiteral("25"),
                      QStringLiteral("Introdurre Carico Verticale."));
  travi().impostaCaricoVerticale();
  avvisi();
  EXPECT_EQ("25", griglia().text(1, kCarico));

  // Typed over what the grid shows: stored, with no refusal (0 too, which the grid read before).
  griglia().setText(1, kCarico, "0");
  griglia().setText(2, kCarico, "12");
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(0.0), carico(ids[0]));
  EXPECT_EQ(db::Value(12.0), carico(ids[1]));
}

TEST_F(AvvisiTest, TheBeamEditorShowsTheFramesSaveAndTakesALoadTypedOverIt) {
  apriTelai();
  ASSERT_EQ("1-2", colonna(travi(), kTrave).value(0));
  griglia().setText(1, kCarico, "12");
  telai().salvaCarichiTravi();
  avvisi();
  EXPECT_EQ("12", colonna(travi(), kCaricoVert).value(0));

  ASSERT_TRUE(modello(travi())->setData(modello(travi())->index(0, kCaricoVert), "7", Qt::EditRole));
  EXPECT_TRUE(travi().commitTyped());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(7.0), carico(ids[0]));
  EXPECT_EQ("7", colonna(travi(), kCaricoVert).value(0));
}

// A load typed in the frames window while the beam editor stores another
// for that beam is the one true conflict: refused at the save, not written over.
TEST_F(AvvisiTest, ALoadTypedInTheFramesWindowOverTheBeamEditorsIsRefused) {
  apriTelai();
  griglia().setText(1, kCarico, "12");
  ASSERT_TRUE(modello(travi())->setData(modello(travi())->index(0, kCaricoVert), "30", Qt::EditRole));
  EXPECT_TRUE(travi().commitTyped());
  avvisi();
  EXPECT_EQ("12", griglia().text(1, kCarico));  // what is typed and not saved stays

  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "della trave 1-2 del piano 1"));
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(30.0), carico(ids[0]));
  EXPECT_EQ("30", griglia().text(1, kCarico));  // shown as stored, to be typed over

  griglia().setText(1, kCarico, "12");
  telai().salvaCarichiTravi();
  EXPECT_EQ(db::Value(12.0), carico(ids[0]));
}

// A beam set absent changes the frame drawn: it is drawn again, and a load
// typed and not saved stays on its beam.
TEST_F(AvvisiTest, TheFramesWindowDrawsAChangedFrameAgainKeepingTheTypedLoads) {
  apriTelai();
  griglia().setText(2, kCarico, "12");  // storey 2
  travi().data1().setAbsolutePosition(0);  // 1-2 of storey 1
  travi().impostaPresenza(false);
  avvisi();
  ASSERT_EQ(3, griglia().rows());
  EXPECT_EQ(QString::number(ids[1]), griglia().text(1, kIdTrave));
  EXPECT_EQ("12", griglia().text(1, kCarico));
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(12.0), carico(ids[1]));
}

// The same with the load's box still open: what is in it stays there, on
// its beam's new row, and goes into that beam.
TEST_F(AvvisiTest, TheFramesWindowDrawsAChangedFrameAgainKeepingTheLoadBeingTyped) {
  apriTelai();
  const db::Value terzo = carico(ids[2]);
  griglia().setFocus();
  griglia().setCurrentCell(2, kCarico);  // storey 2
  QTest::keyClick(&griglia(), Qt::Key_1);  // the first key opens the box, which takes the others
  QTest::keyClick(telai().editor1().box(), Qt::Key_2);
  ASSERT_TRUE(telai().editor1().isOpen());
  travi().data1().setAbsolutePosition(0);  // 1-2 of storey 1
  travi().impostaPresenza(false);
  avvisi();
  ASSERT_EQ(3, griglia().rows());
  ASSERT_TRUE(telai().editor1().isOpen());
  EXPECT_EQ(1, telai().editor1().editRow());
  EXPECT_EQ("12", telai().editor1().box()->text());
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(12.0), carico(ids[1]));
  EXPECT_EQ(terzo, carico(ids[2]));

  // A beam gone takes its open box along: nothing typed lands on another row.
  griglia().setCurrentCell(1, kCarico);
  QTest::keyClicks(&griglia(), "9");
  ASSERT_TRUE(travi().bindStorey(scuola, 2));
  travi().data1().setAbsolutePosition(0);  // 1-2 of storey 2
  travi().impostaPresenza(false);
  avvisi();
  EXPECT_FALSE(telai().editor1().isOpen());
  telai().salvaCarichiTravi();
  EXPECT_EQ(db::Value(12.0), carico(ids[1]));
  EXPECT_EQ(terzo, carico(ids[2]));
}

// A cell of an editor's grid being typed when another storey is picked goes
// into the row it was typed on, not into the new storey's.
TEST_F(AvvisiTest, AStoreyChangeStoresTheCellBeingTypedIntoItsOwnRow) {
  auto caricoDi = [&](int piano) {
    return db().queryValue("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 AND Trave = '1-2'",
                           {scuola, std::int64_t(piano)});
  };
  const db::Value secondo = caricoDi(2);
  travi().show();
  auto* view = travi().findChild<QTableView*>("DBGrid1");
  const QModelIndex cella = view->model()->index(0, kCaricoVert);
  view->setCurrentIndex(cella);
  view->edit(cella);
  auto* box = qobject_cast<QLineEdit*>(view->indexWidget(cella));
  ASSERT_NE(nullptr, box);
  box->selectAll();
  QTest::keyClicks(box, "7");
  centro().scegliRigaPiano(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(db::Value(7.0), caricoDi(1));
  EXPECT_EQ(secondo, caricoDi(2));
  EXPECT_EQ(db::Value(std::int64_t(2)), travi().data1().value("Piano"));
  dialogs.verifyAllUsed();
}

TEST_F(AvvisiTest, TheSectionPanelShowsAndStoresWhatSezioniTipoChanged) {
  db::RecordSet& sezioni = pilastri().data2();
  ASSERT_TRUE(sezioni.findFirst("Sez", std::int64_t(2)));
  ASSERT_EQ("0,3", sezioni.text("Base"));

  editors::SezTipo& tipo = context.windows().get<editors::SezTipo>();
  tipo.open();
  ASSERT_TRUE(modello(tipo)->setData(modello(tipo)->index(1, 1), "0,35", Qt::EditRole));
  context.windows().unload<editors::SezTipo>();  // closing stores it
  avvisi();
  EXPECT_EQ("0,35", sezioni.text("Base"));

  pilastri().cambiaSezione();  // column 1 of storey 1 takes section 2
  EXPECT_EQ(db::Value(0.35), db().queryValue("SELECT Base FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 AND "
                                             "NumPilastro = 1",
                                             {scuola}));
}

TEST_F(AvvisiTest, TheEditorsShowAColumnDeletionAndTakeAnEditAfterIt) {
  ASSERT_EQ(QStringList({"1-2", "1-3", "2-4", "3-4"}), colonna(travi(), kTrave));
  travi().data1().setAbsolutePosition(2);  // 2-4, which the deletion takes away
  editors::SelPil& selPil = context.windows().get<editors::SelPil>();
  selPil.addColumn(2);
  testsupport::control<QListWidget>(selPil, "List1")->setCurrentRow(0);
  dialogs.expectYesNo(
      QStringLiteral("Eliminare il Pilastro N° 2 dalla Pianta ?\n\nIl pilastro sarà eliminato da tutti i piani, con le "
                     "travi e le campate dei telai che vi arrivano; i pilastri seguenti saranno "
                     "rinumerati."),
      true);
  selPil.eliminaPilastro();
  avvisi();
  EXPECT_EQ(QStringList({"1", "2", "3"}), colonna(pilastri(), kNumPilastro));
  EXPECT_EQ(QStringList({"1-2", "2-3"}), colonna(travi(), kTrave));

  ASSERT_TRUE(modello(travi())->setData(modello(travi())->index(1, kCaricoVert), "5", Qt::EditRole));
  EXPECT_TRUE(travi().commitTyped());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(5.0), db().queryValue("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 AND "
                                            "Trave = '2-3'",
                                            {scuola}));
}

}  // namespace
