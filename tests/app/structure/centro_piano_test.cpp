#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "CentroFixture.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/SelPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/Drawing.h"
#include "app/ui/WindowUtils.h"
#include "app/ui/Windows.h"
#include "support/db/AltroProgramma.h"

namespace {

using structure::Centro;
using structuretest::CentroTest;

const QString k12 = QStringLiteral("            ");
const QString k14 = QStringLiteral("              ");

// A user's click on item `row` of a list box.
void clickItem(QListWidget* list, int row) {
  const QRect place = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

TEST_F(CentroTest, OpeningAJobShowsStoreyOneAndSelectingAStoreyBindsIt) {
  const std::int64_t scuola = job("Scuola media", 3);
  db().exec("UPDATE Piano SET Alt = 3.5 WHERE NumCantiere = ? AND NumPiano = 2", {scuola});
  apri(scuola);
  Centro& c = centro();
  EXPECT_EQ("CANTIERE: SCUOLA MEDIA" + k12 + "PIANO: 1", c.windowTitle());
  EXPECT_EQ(std::optional<std::int64_t>(1), c.pianoSelezionato());
  EXPECT_EQ(0, c.selectedView());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), c.areaDisegno().etichettePilastri());  // the 2D plan
  EXPECT_EQ("Alt interpiano m 3", label("Label6"));

  c.scegliRigaPiano(1);
  EXPECT_EQ("CANTIERE: SCUOLA MEDIA" + k14 + "PIANO: 2", c.windowTitle());
  EXPECT_EQ("Alt interpiano m 3,5", label("Label6"));
  EXPECT_EQ("Totale piani n. 3", label("Label7"));
  EXPECT_EQ("1", label("Label10"));
  db::RecordSet& piani = context.windows().get<editors::FrmPiano>().cursorePiani();
  EXPECT_EQ(3, piani.rowCount());
  EXPECT_EQ(db::Value(std::int64_t(2)), piani.value("NumPiano"));
  EXPECT_FALSE(context.windows().get<editors::FrmPiano>().isVisible());
  // The editors, bound to storey 2 and not shown.
  editors::FrmPil& pilastri = context.windows().get<editors::FrmPil>();
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  EXPECT_EQ("PILASTRI DEL PIANO 2", pilastri.windowTitle());
  EXPECT_EQ("TRAVI DEL PIANO 2", travi.windowTitle());
  EXPECT_FALSE(pilastri.isVisible());
  EXPECT_FALSE(travi.isVisible());
  auto column = [](db::RecordSet& rs, const char* field) {
    std::vector<db::Value> values;
    for (int row = 0; row < rs.rowCount(); ++row) values.push_back(rs.valueAt(row, field));
    return values;
  };
  using V = std::vector<db::Value>;
  const db::Value two(std::int64_t(2));
  EXPECT_EQ((V{two, two, two, two}), column(pilastri.cursorePilastri(), "Piano"));
  EXPECT_EQ((V{std::int64_t(1), std::int64_t(2), std::int64_t(3), std::int64_t(4)}),
            column(pilastri.cursorePilastri(), "NumPilastro"));
  EXPECT_EQ((V{two, two, two, two}), column(travi.cursoreTravi(), "Piano"));
  EXPECT_EQ((V{"1-2", "1-3", "2-4", "3-4"}), column(travi.cursoreTravi(), "Trave"));  // by NumPil1, NumPil2

  // A user's click on the selected storey runs the selection again.
  c.areaDisegno().overlay().clear(structure::kEtichettePilastri);
  clickItem(c.listaPiani(), 1);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), c.areaDisegno().etichettePilastri());
  // The arrow keys too.
  c.listaPiani()->setFocus();
  QTest::keyClick(c.listaPiani(), Qt::Key_Down);
  EXPECT_EQ(std::optional<std::int64_t>(3), c.pianoSelezionato());
  EXPECT_EQ("CANTIERE: SCUOLA MEDIA" + k14 + "PIANO: 3", c.windowTitle());

  // A job without a name.
  db().exec("UPDATE Cantiere SET Nome = NULL WHERE NumCantiere = ?", {scuola});
  context.setOpenJob(context::OpenJob{scuola, "", "200"});
  c.scegliRigaPiano(0);
  EXPECT_EQ("CANTIERE: " + k14 + "PIANO: 1", c.windowTitle());

  // A name another program stored with a NUL, a line end and a right-to-left
  // override: neither cut nor reversed, each shown as a mark of its own.
  const std::string strano("Scu\0ola\n\u202Emedia", 16);
  db().exec("UPDATE Cantiere SET Nome = ? WHERE NumCantiere = ?", {strano, scuola});
  context.setOpenJob(context::OpenJob{scuola, strano, "200"});
  c.scegliRigaPiano(0);
  EXPECT_EQ(QStringLiteral("CANTIERE: SCU\uFFFDOLA\uFFFD\uFFFDMEDIA") + k14 + "PIANO: 1", c.windowTitle());
}

TEST_F(CentroTest, StoreysAreFoundByNumberNotByPosition) {
  const std::int64_t j = job("Buchi", 4);
  db().exec("DELETE FROM Piano WHERE NumCantiere = ? AND NumPiano = 3", {j});
  db().exec("UPDATE Piano SET Alt = 12.75 WHERE NumCantiere = ? AND NumPiano = 4", {j});
  apri(j);
  EXPECT_EQ(QStringList({"1", "2", "3", "4"}), centro().floors());
  struct Case {
    int index;
    const char *label6, *label7, *label10;
  };
  const Case cases[] = {
      {1, "Alt interpiano m 3", "Totale piani n. 3", "1"},
      {2, "Piano inesistente", "", ""},
      {3, "Alt interpiano m 12,75", "Totale piani n. 3", ""},  // Label10 stays blank once a storey was missing
      {-1, "Piano inesistente", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    centro().scegliRigaPiano(c.index);
    EXPECT_EQ(c.label6, label("Label6"));
    // Shown whole, the right edge at its design place.
    const QLabel* label6 = control<QLabel>("Label6");
    EXPECT_LE(label6->sizeHint().width(), label6->width());
    EXPECT_EQ(ui::twipsRect(6480, 240, 1545, 285).right(), label6->geometry().right());
    EXPECT_EQ(c.label7, label("Label7"));
    EXPECT_EQ(c.label10, label("Label10"));
  }
  // No storey: nothing drawn, nothing to click.
  EXPECT_FALSE(centro().pianoSelezionato());
  EXPECT_TRUE(centro().areaDisegno().drawing().current().empty());
  EXPECT_TRUE(centro().areaDisegno().etichettePilastri().empty());
  centro().areaDisegno().disegnaPianta2D();
  EXPECT_TRUE(centro().areaDisegno().drawing().current().empty());
}

// A file written by another program may hold a text where a number is
// stored: the plan is drawn whole, without a box, a text that reads as a
// number taken as that number; any other text is refused by name.
TEST_F(CentroTest, TextsInNumberColumnsDrawThePlanWholeAsTheirNumbersOrAreRefusedByName) {
  const std::int64_t j = job("Testi", 1, 3, 2);  // columns 1 2 3 over 4 5 6
  testsupport::tipiLiberi(tdb.paths().database());
  apri(j);
  auto drawn = [&] {
    centro().areaDisegno().disegnaPianta2D();
    QStringList out;
    for (const ui::Drawing::Primitive& p : centro().areaDisegno().drawing().current()) {
      if (const auto* r = std::get_if<ui::Drawing::Rect>(&p))
        out << QString("rect (%1,%2)(%3,%4)").arg(r->c1.x()).arg(r->c1.y()).arg(r->c2.x()).arg(r->c2.y());
      if (const auto* l = std::get_if<ui::Drawing::Line>(&p))
        out << QString("line (%1,%2)(%3,%4)").arg(l->p1.x()).arg(l->p1.y()).arg(l->p2.x()).arg(l->p2.y());
    }
    out << QString("%1 labels, %2 markers")
               .arg(centro().areaDisegno().etichettePilastri().size())
               .arg(centro().areaDisegno().etichetteTravi().size());
    out.sort();  // a text sorts after the numbers: the order of the columns may change
    return out;
  };
  auto store = [&](db::LiteralSql sql, db::Value v) { db().exec(sql, {v, j}); };
  auto column = [&](db::Value barX1, db::Value barX2, db::Value numero3, db::Value pil1) {
    store("UPDATE Pilastro SET BarX = ? WHERE NumCantiere = ? AND NumPilastro = 1", barX1);
    store("UPDATE Pilastro SET BarX = ? WHERE NumCantiere = ? AND NumPilastro = 2", barX2);
    store("UPDATE Pilastro SET NumPilastro = ? WHERE NumCantiere = ? AND BarX = 9 AND BarY = 1", numero3);
    store("UPDATE Trave SET NumPil1 = ? WHERE NumCantiere = ? AND Trave = '5-6'", pil1);
  };
  column(db::Value(), 3.5, std::int64_t{3}, std::int64_t{99});
  const QStringList missingAndNumbers = drawn();
  EXPECT_EQ(5, missingAndNumbers.filter("rect").size());  // column 1 without a position
  EXPECT_EQ(4, missingAndNumbers.filter("line").size());  // 1-2, 1-4 and 5-6 not drawn
  column(db::Value(), std::string("3,5"), std::string("3,0"), std::int64_t{99});
  EXPECT_EQ(missingAndNumbers, drawn());
  column(std::string("abc"), std::string("3,5"), std::string("3,0"), std::int64_t{99});
  dialogs.expectInfo(QString::fromStdString("Errore nella lettura del database " + db().path().string() +
                                            ": dato non ammissibile nel database: tabella Pilastro, campo BarX, "
                                            "cantiere " + std::to_string(j) + ", valore abc. Operazione annullata."));
  drawn();
  dialogs.verifyAllUsed();
}

TEST_F(CentroTest, EveryLabelOfTheLastStoreyGoes) {
  const std::int64_t j = job("Dieci", 2, 5, 2);
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 2 AND NumPilastro > 4", {j});
  db().exec("DELETE FROM Trave WHERE NumCantiere = ? AND Piano = 2 AND (NumPil1 > 4 OR NumPil2 > 4)", {j});
  apri(j);
  centro().areaDisegno().setTravi(true);
  EXPECT_EQ(10u, centro().areaDisegno().etichettePilastri().size());
  EXPECT_EQ(13u, centro().areaDisegno().etichetteTravi().size());
  centro().scegliRigaPiano(1);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), centro().areaDisegno().etichettePilastri());
  EXPECT_EQ((std::vector<int>{1, 2, 3}), centro().areaDisegno().etichetteTravi());

  item("MnuGestCantieri")->trigger();
  EXPECT_TRUE(centro().areaDisegno().etichettePilastri().empty());
  EXPECT_TRUE(centro().areaDisegno().etichetteTravi().empty());
  EXPECT_TRUE(centro().areaDisegno().drawing().current().empty());
  EXPECT_TRUE(centro().isVisible());
  EXPECT_TRUE(lista().isVisible());
  EXPECT_EQ(std::optional<std::int64_t>(2), centro().pianoSelezionato());
}

TEST_F(CentroTest, ClickModeEndsWithEveryClearingOnly) {
  apri(job("Modi"));
  struct Case {
    const char* action;
    std::function<void()> run;
    context::ModoClick mode;
  };
  const Case cases[] = {
      {"deletion command", [this] { centro().comandi().avviaCancellaPilastri(); }, context::ModoClick::SelPil},
      {"Travi box", [this] { control<QCheckBox>("Check4")->click(); }, context::ModoClick::SelPil},
      {"Aste Assenti box", [this] { control<QCheckBox>("Check1")->click(); }, context::ModoClick::SelPil},
      {"grid", [this] { control<QPushButton>("SSCommand32")->click(); }, context::ModoClick::SelPil},
      {"floor click", [this] { clickItem(centro().listaPiani(), 1); }, context::ModoClick::Nessuno},
      {"view click", [this] { clickItem(centro().listaViste(), 0); }, context::ModoClick::Nessuno},
      {"clear button", [this] { control<QPushButton>("SSCommand1")->click(); }, context::ModoClick::Nessuno},
      {"Telai", [this] { item("MnuTelai")->trigger(); }, context::ModoClick::Nessuno},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    if (std::string(c.action) == "deletion command") {
      dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
    } else {
      context.modiClick().avvia(context::ModoClick::SelPil);
    }
    c.run();
    EXPECT_EQ(c.mode, context.modoClick());
  }
  // Closing the window closes the column deletion with the job: its mode ends with it.
  context.modiClick().avvia(context::ModoClick::SelPil);
  item("MnuChiudi")->trigger();
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  EXPECT_FALSE(context.windows().isLoaded<editors::SelPil>());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
}

TEST_F(CentroTest, TheWindowKeepsToTheOpenJobWhateverTheJobListShows) {
  const std::int64_t alfa = job("Alfa", 2);
  job("Beta", 5);
  apri(alfa);
  lista().ricercaCantiere("Be");
  ASSERT_NE(alfa, lista().currentJobId());
  centro().scegliRigaPiano(1);
  EXPECT_EQ("Totale piani n. 2", label("Label7"));
  EXPECT_EQ("CANTIERE: ALFA" + k14 + "PIANO: 2", centro().windowTitle());
  EXPECT_EQ(4u, centro().areaDisegno().etichettePilastri().size());
}

// A rename in the job list shows at the next storey selection.
TEST_F(CentroTest, TheCaptionReadsTheJobsNameAtEachSelection) {
  const std::int64_t alfa = job("Alfa", 2);
  apri(alfa);
  QAbstractItemModel* nomi = testsupport::control<QTableView>(lista(), "DBGrid1")->model();
  ASSERT_TRUE(nomi->setData(nomi->index(0, 1), QStringLiteral("Gamma"), Qt::EditRole));
  testsupport::click(lista(), "SSCommand3");
  ASSERT_EQ(db::Value(std::string("Gamma")),
            db().queryValue("SELECT Nome FROM Cantiere WHERE NumCantiere = ?1", {alfa}));
  centro().scegliRigaPiano(1);
  EXPECT_EQ("CANTIERE: GAMMA" + k14 + "PIANO: 2", centro().windowTitle());
}

TEST_F(CentroTest, ViewsAndCheckBoxes) {
  apri(job("Viste"));
  Centro& c = centro();
  // Views 1 and 2 have no labels; a layer box draws the 2D plan over any view, and the list says so.
  for (auto [view, box] : {std::pair{1, "Check4"}, std::pair{2, "Check1"}}) {
    c.selectView(view);
    EXPECT_TRUE(c.areaDisegno().etichettePilastri().empty());
    control<QCheckBox>(box)->click();
    EXPECT_EQ(0, c.selectedView());
    EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  }
  EXPECT_EQ(4u, c.areaDisegno().etichetteTravi().size());  // "Travi" ticked
  EXPECT_FALSE(c.areaDisegno().asteAssenti());

  // Setting a box from code runs its click only on a change.
  const int empties = c.areaDisegno().drawing().emptyCount();
  const std::size_t drops = std::size_t(c.areaDisegno().drawing().dropCount());
  c.areaDisegno().setPilastri(true);
  EXPECT_EQ(drops, std::size_t(c.areaDisegno().drawing().dropCount()));
  c.areaDisegno().setPilastri(false);
  EXPECT_EQ(drops + 1, std::size_t(c.areaDisegno().drawing().dropCount()));
  EXPECT_TRUE(c.areaDisegno().etichettePilastri().empty());
  EXPECT_EQ(empties, c.areaDisegno().drawing().emptyCount());  // no clearing

  // No view selected: the redraw leaves the drawing empty and the labels removed.
  c.selectView(-1);
  EXPECT_EQ(-1, c.selectedView());
  c.disegnaStrutturaSelezionata();
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
  EXPECT_TRUE(c.areaDisegno().etichetteTravi().empty());

  // "Coord" shows and hides the read-out without drawing.
  for (const char* name : {"Label3", "Label1", "Label5", "Label2"}) EXPECT_TRUE(control(name)->isHidden());
  control<QCheckBox>("Check3")->click();
  for (const char* name : {"Label3", "Label1", "Label5", "Label2"}) EXPECT_FALSE(control(name)->isHidden());
  EXPECT_EQ("X", label("Label3"));
  EXPECT_EQ("Y", label("Label5"));
  c.puntatore().setCoord(false);
  for (const char* name : {"Label3", "Label1", "Label5", "Label2"}) EXPECT_TRUE(control(name)->isHidden());
}

TEST_F(CentroTest, AChosenViewIsPaintedOnceWhenWholeAndItsProgressEndsAtTheMaximum) {
  apri(job("Viste", 2, 6, 6));  // a storey of 36 columns and 60 beams
  Centro& c = centro();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  QApplication::processEvents();
  auto* bar = control<QProgressBar>("ProgressBar1");
  std::vector<int> shown;
  QObject::connect(bar, &QProgressBar::valueChanged, &c, [&](int value) { shown.push_back(value); });
  testsupport::PaintCounter paints(c.areaDisegno().drawingSurface());

  const struct {
    int view;
    int members;
  } cases[] = {{2, 192}, {0, 96}, {1, 96}, {0, 96}};
  for (const auto& [view, members] : cases) {
    SCOPED_TRACE(view);
    shown.clear();
    paints.count = 0;
    c.selectView(view);
    EXPECT_EQ(0, paints.count);  // nothing half made on screen
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(0, shown.front());
    EXPECT_EQ(members, shown.back());
    EXPECT_EQ(members, bar->maximum());
    EXPECT_TRUE(bar->isHidden());
    QApplication::processEvents();
    EXPECT_EQ(1, paints.count);
  }
}

TEST_F(CentroTest, WindowLoadsWithItsDesignValues) {
  Centro& c = centro();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(structure::scaleItems(), [&] {
    QStringList items;
    for (int i = 0; i < c.scala().casella()->count(); ++i) items << c.scala().casella()->itemText(i);
    return items;
  }());
  EXPECT_EQ("200", c.scala().scaleText());
  EXPECT_EQ(16, c.areaDisegno().larghezzaVista());
  EXPECT_EQ((ui::World{0, 8, 16, -8}), c.areaDisegno().drawing().world());
  EXPECT_EQ(-1, c.selectedView());
  EXPECT_EQ(3, c.listaViste()->count());
  EXPECT_EQ("Alt Interpiano m", label("Label6"));
  EXPECT_EQ("Totali piani", label("Label7"));
  EXPECT_EQ("1", label("Label10"));
  EXPECT_EQ("Scala 1/100", label("SSPanel23"));
  EXPECT_TRUE(c.areaDisegno().asteAssenti());
  EXPECT_TRUE(c.areaDisegno().pilastri());
  EXPECT_FALSE(c.areaDisegno().travi());
  EXPECT_FALSE(c.puntatore().coord());
  EXPECT_TRUE(control("ProgressBar1")->isHidden());
  EXPECT_FALSE(c.puntatore().pulsantePremuto());
  EXPECT_FALSE(c.puntatore().puntoPremuto());
  EXPECT_EQ(QPoint(8, 80), control("Picture5")->pos());

  // Maximised, the drawing fills the window with 8 px margins, one metre equal on both axes.
  c.showInFront();
  QApplication::processEvents();
  const QWidget* picture5 = control("Picture5");
  EXPECT_EQ(c.centralWidget()->width() - 16, picture5->width());
  EXPECT_EQ(c.centralWidget()->height() - 88, picture5->height());
  EXPECT_GE(picture5->width(), 785);
  EXPECT_GE(picture5->height(), 475);
  const QRect area = c.areaDisegno().drawingSurface().drawingRect();
  EXPECT_NEAR(1.652, double(area.width()) / area.height(), 0.01);
  // The three views shown whole in their box, without scrolling.
  const QListWidget* viste = c.listaViste();
  for (int i = 0; i < 3; ++i) {
    const QRect entry = viste->visualItemRect(viste->item(i));
    EXPECT_TRUE(viste->viewport()->rect().contains(entry)) << i;
    EXPECT_LE(viste->fontMetrics().horizontalAdvance(viste->item(i)->text()), entry.width()) << i;
  }
}

// ---- scale ----

QComboBox* pick(Centro& c, const QString& scale) {
  QComboBox* box = c.scala().casella();
  const int index = box->findText(scale);
  EXPECT_GT(index, 0) << scale.toStdString();
  box->setCurrentIndex(index - 1);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);  // the next item, picked with the arrow key
  return box;
}

TEST_F(CentroTest, PickingAScaleStoresItAndDrawsThePlanInAnyView) {
  const std::int64_t j = job("Scala");
  apri(j);
  Centro& c = centro();
  c.selectView(2);
  context.modiClick().avvia(context::ModoClick::SelPil);
  ASSERT_TRUE(c.areaDisegno().etichettePilastri().empty());
  pick(c, "50");
  EXPECT_EQ(db::Value(50.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  EXPECT_EQ("50", c.scala().scaleText());
  EXPECT_EQ("8,3 * 5,0 m", label("SSPanel8"));
  EXPECT_NEAR(8.250825, c.areaDisegno().drawing().world().width, 1e-5);
  EXPECT_DOUBLE_EQ(0.1, c.areaDisegno().templateSide());
  EXPECT_EQ(0, c.selectedView());  // the plan drawn, as the list says
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
  EXPECT_FALSE(c.puntatore().pulsantePremuto());  // the world width changed

  // Typing starts nothing.
  c.scala().casella()->lineEdit()->selectAll();
  QTest::keyClicks(c.scala().casella()->lineEdit(), "75");
  EXPECT_EQ(db::Value(50.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  EXPECT_EQ("8,3 * 5,0 m", label("SSPanel8"));

  // Reopening the job asks about the scale typed; "No" shows the stored scale.
  ASSERT_EQ(j, lista().currentJobId());
  dialogs.expectYesNoCancel(ui::domandaSalvare(c.windowTitle(), context.nomeCantiereAperto()), ui::Answer::No);
  lista().apriCantiere();
  dialogs.verifyAllUsed();
  EXPECT_EQ("50", centro().scala().scaleText());
  EXPECT_EQ("8,3 * 5,0 m", label("SSPanel8"));
}

TEST_F(CentroTest, AJobWithoutAScaleOpensAt200) {
  const std::int64_t j = job("Scala");
  db().exec("UPDATE Cantiere SET Scala = NULL WHERE NumCantiere = ?", {j});
  apri(j);
  EXPECT_EQ("200", centro().scala().scaleText());
  EXPECT_EQ("33,0 * 20,0 m", label("SSPanel8"));
  EXPECT_DOUBLE_EQ(0.4, centro().areaDisegno().templateSide());
  EXPECT_EQ(4u, centro().areaDisegno().etichettePilastri().size());
}

// A stored scale no drawing can take (not above 0, or wider than any drawing
// the window makes: a grid line a metre) is refused by name and opens
// nothing; the largest it takes opens. A typed one is refused as every typed
// number is, saying why: nothing is stored and the drawing stays; "2.5" reads
// as "2,5" does.
TEST_F(CentroTest, AScaleNoDrawingCanTakeIsRefusedWhenStoredAndWhenTyped) {
  const std::int64_t j = job("Scala");
  for (const char* stored : {"0", "-5", "10000.5"}) {
    SCOPED_TRACE(stored);
    testsupport::altroProgramma(db().path(), std::string("UPDATE Cantiere SET Scala = ") + stored);
    lista().aggiornaArchivio();
    ASSERT_TRUE(lista().archive().gotoKey(j));
    dialogs.expectInfo(testsupport::letturaFallita(
        db(), ("dato non ammissibile nel database: tabella Cantiere, campo Scala, cantiere " + std::to_string(j) +
               ", valore " + db::boxText(*db::parseTyped(stored)))
                  .c_str()));
    lista().apriCantiere();
    dialogs.verifyAllUsed();
    EXPECT_FALSE(context.openJob());
    EXPECT_FALSE(context.structureViewLoaded());
  }

  db().exec("UPDATE Cantiere SET Scala = 10000 WHERE NumCantiere = ?", {j});
  apri(j);
  EXPECT_EQ("10000", centro().scala().scaleText());
  EXPECT_EQ("1650,2 * 998,9 m", label("SSPanel8"));
  // The widest readout and scale, each whole in its panel.
  for (const char* pannello : {"SSPanel8", "SSPanel23"}) {
    const auto* p = centro().findChild<QLabel*>(pannello);
    ASSERT_NE(nullptr, p);
    EXPECT_LE(QFontMetricsF(p->font()).horizontalAdvance(p->text()), p->contentsRect().width()) << pannello;
  }

  const struct {
    const char* typed;
    const char* why;
  } refused[] = {{"20000", "20000 è fuori dai limiti ammessi (maggiore di 0 e al più 10000)"},
                 {"0", "0 è fuori dai limiti ammessi (maggiore di 0 e al più 10000)"},
                 {"abc", "\"abc\" non è un numero"},
                 {"", "\"\" non è un numero"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    centro().setScaleText(r.typed);
    dialogs.expectInfo(QStringLiteral("Valore non valido per il campo Scala: ") + QString::fromUtf8(r.why) +
                       QStringLiteral(". Dato non salvato."));
    centro().scala().impostaScalaDisegno();
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(10000.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
    EXPECT_EQ("10000", centro().scala().scaleText());  // the scale drawn again
    EXPECT_EQ("1650,2 * 998,9 m", label("SSPanel8"));
  }
  centro().setScaleText("62.5");
  centro().scala().impostaScalaDisegno();
  EXPECT_EQ(db::Value(62.5), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  EXPECT_EQ("62.5", centro().scala().scaleText());
}

// The scale is stored over the one the job opened with: another program's
// change of it since is refused with the one text, and the window's next pick
// goes over the scale stored now.
TEST_F(CentroTest, AScaleChangedByAnotherProgramSinceTheJobOpenedIsNotOverwritten) {
  const std::int64_t j = job("Scala");
  apri(j);
  testsupport::altroProgramma(db().path(), "UPDATE Cantiere SET Scala = 300");
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del cantiere Scala"));
  pick(centro(), "100");
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(300.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  pick(centro(), "100");
  EXPECT_EQ(db::Value(100.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  pick(centro(), "150");
  EXPECT_EQ(db::Value(150.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
}

// A scale whose save fails is said to be kept, and drawn; the program's end
// tries it again and then asks: Annulla keeps it, No drops it.
TEST_F(CentroTest, AFailedStoreOfTheScaleSaysSoAndIsAskedAboutAtTheEnd) {
  const std::int64_t j = job("Scala");
  apri(j);
  refuse("BEFORE UPDATE ON Cantiere");
  dialogs.expectInfo(testsupport::digitatiConservati(db()));
  pick(centro(), "100");
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(200.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
  EXPECT_EQ("16,5 * 10,0 m", label("SSPanel8"));  // the window follows the pick
  EXPECT_EQ("100", centro().scala().scaleText());

  const QString domanda = ui::domandaSalvare(centro().windowTitle(), context.nomeCantiereAperto());
  for (const ui::Answer risposta : {ui::Answer::Cancel, ui::Answer::No}) {
    dialogs.expectInfo(testsupport::digitatiConservati(db()));
    dialogs.expectYesNoCancel(domanda, risposta);
    EXPECT_EQ(risposta == ui::Answer::No, context.quit());
    dialogs.verifyAllUsed();
  }
  EXPECT_EQ(db::Value(200.0), db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?", {j}));
}

TEST_F(CentroTest, TheGridIsKeptUnderThePlan) {
  apri(job("Griglia"));
  Centro& c = centro();
  ASSERT_FALSE(c.areaDisegno().drawing().current().empty());
  control<QPushButton>("SSCommand32")->click();
  EXPECT_TRUE(c.areaDisegno().drawing().current().empty());  // the plan's lines dropped, its labels stay
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
  EXPECT_EQ(2 * (34 + 20), int(c.areaDisegno().drawing().kept().size()));
  EXPECT_EQ(ui::Colour(Qt::black), c.areaDisegno().penna().colour);
  EXPECT_EQ(7, c.areaDisegno().dimensioneTesto());
  EXPECT_EQ(-1, c.selectedView());  // the plan is no longer drawn whole
  control<QCheckBox>("Check4")->click();
  EXPECT_EQ(2 * (34 + 20), int(c.areaDisegno().drawing().kept().size()));
  EXPECT_FALSE(c.areaDisegno().drawing().current().empty());
  EXPECT_EQ(structure::kVistaPianta2D, c.selectedView());  // drawn again over the grid
  EXPECT_EQ(ui::Pen{}, c.areaDisegno().penna());
  // Another storey removes the grid.
  c.scegliRigaPiano(1);
  EXPECT_TRUE(c.areaDisegno().drawing().kept().empty());
}

// The grid drops a 3D view whole: the list names no view any more; chosen
// again, the view is drawn and named.
TEST_F(CentroTest, TheGridLeavesNoUndrawnViewNamed) {
  apri(job("Griglia"));
  Centro& c = centro();
  for (int vista : {structure::kVistaPiano3D, structure::kVistaStruttura3D}) {
    c.selectView(vista);
    ASSERT_FALSE(c.areaDisegno().drawing().current().empty());
    control<QPushButton>("SSCommand32")->click();
    EXPECT_TRUE(c.areaDisegno().drawing().current().empty());
    EXPECT_EQ(-1, c.selectedView()) << vista;
    EXPECT_EQ(-1, c.listaViste()->currentRow());
  }
  c.selectView(structure::kVistaStruttura3D);
  EXPECT_FALSE(c.areaDisegno().drawing().current().empty());
  EXPECT_EQ(structure::kVistaStruttura3D, c.selectedView());
}

}  // namespace
