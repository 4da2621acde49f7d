#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/ui/WindowUtils.h"
#include "TelaiFixture.h"
#include "app/db/NumberText.h"
#include "app/application/GestCantiere.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmProg.h"
#include "app/frames/frmTelaio.h"
#include "app/job/Ranges.h"
#include "app/structure/Centro.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "support/db/AltroProgramma.h"
#include "support/db/JobBuilder.h"
#include "support/qt/Controlli.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/TastiGriglia.h"
#include "support/qt/ScrittureRifiutate.h"
#include "support/qt/TestArtifacts.h"

namespace {

using frames::frmTelaio;
// The question before the loads typed for the job of apri() are dropped.
const QString kSalvare = ui::domandaSalvare("Gestione telai", "Telai");
using Linea = std::tuple<double, double, double, double>;

class FinestraTelai : public framestest::TelaiTest {
 protected:
  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }
  frmTelaio& telai() { return context.windows().get<frmTelaio>(); }
  ui::FlexGrid& griglia() { return telai().grid1(); }
  ui::Overlay& overlay() { return telai().picture1().overlay(); }

  // A job of the wizard, opened from the job list, its frames window opened by "Telai".
  std::int64_t apri(int storeys, int nX, int nY) {
    const std::int64_t job = testsupport::JobBuilder(db()).name("Telai").storeys(storeys).grid(nX, nY).build();
    apriCantiere(job);
    return job;
  }
  void apriCantiere(std::int64_t job) {
    application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
    lista.aggiornaArchivio();
    ASSERT_TRUE(lista.archive().gotoKey(job));
    lista.apriCantiere();
    centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
    ASSERT_TRUE(telai().isVisible());
  }
  // A cell of the frames list typed in and ended with Enter.
  void scriviCella(int row, int column, const QString& text) {
    QTableView* view = testsupport::control<QTableView>(telai(), "DBGrid1");
    const QModelIndex cella = view->model()->index(row, column);
    view->setCurrentIndex(cella);
    view->edit(cella);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cella));
    ASSERT_NE(nullptr, editor);
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits the editor once the key is handled
  }
  // The frames list's current row, as a click on it sets it.
  void riga(int r) {
    QTableView* view = testsupport::control<QTableView>(telai(), "DBGrid1");
    view->setCurrentIndex(view->model()->index(r, 2));
  }
  // A click of the mouse on a row of the frames list, the event over.
  void cliccaRiga(int r) {
    QTableView* view = testsupport::control<QTableView>(telai(), "DBGrid1");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(r, 2)).center());
    QApplication::processEvents();
  }
  std::vector<Linea> linee() const {
    std::vector<Linea> l;
    for (const auto& p : const_cast<FinestraTelai*>(this)->telai().picture1().drawing().current()) {
      if (const auto* line = std::get_if<ui::Drawing::Line>(&p)) {
        EXPECT_EQ(ui::Pen{}, line->pen);
        l.emplace_back(line->p1.x(), line->p1.y(), line->p2.x(), line->p2.y());
      }
    }
    return l;
  }
  QStringList colonna(int c) {
    QStringList texts;
    for (int r = 1; r < griglia().rows(); ++r) texts << griglia().text(r, c);
    return texts;
  }
  void scrivi(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }
  QLineEdit* box() { return telai().editor1().box(); }
  void premiEtichetta(int k) {
    const ui::Overlay::Label* l = overlay().label(frmTelaio::kEtichetteTravi, k);
    ASSERT_NE(nullptr, l);
    ui::DrawingSurface& s = telai().picture1();
    const QPointF at = s.toPixel(l->rect.center() - QPointF(0, l->rect.height()));
    QMouseEvent press(QEvent::MouseButtonPress, at, s.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, s.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&s, &release);
  }
  db::Value carico(std::int64_t id) { return db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {id}); }
};

TEST_F(FinestraTelai, OpensAsTheTelaiCommandDoesAndDrawsTheFirstFrame) {
  // Three storeys of 3 m, the frame along X over columns at x = 1, 5, 9 and 13.
  apri(3, 4, 2);
  frmTelaio& w = telai();
  EXPECT_EQ("Gestione telai", w.windowTitle());
  // Not at its design place (33, 56), over the structure window's toolbar: below it.
  const QWidget* toolbar = centro().centralWidget()->findChild<QWidget*>(QStringLiteral("SSCommand14"));
  EXPECT_GT(w.frameGeometry().top(), toolbar->mapToGlobal(QPoint(0, toolbar->height())).y());
  EXPECT_EQ(QSize(860, 360), w.size());
  EXPECT_EQ(QSize(728, 195), w.minimumSize());  // as designed
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w.scritturaInCorso());
  EXPECT_FALSE(w.check1()->isChecked());
  EXPECT_FALSE(testsupport::control<QPushButton>(w, "SSCommand1")->isVisible());
  QMenu* file = w.menuBar()->actions().at(0)->menu();
  EXPECT_EQ("&File", file->title());
  EXPECT_EQ(QKeySequence(Qt::Key_F1), file->actions().at(0)->shortcut());

  QTableView* lista = testsupport::control<QTableView>(w, "DBGrid1");
  QStringList visibili;
  std::vector<int> larghezzeLista;
  for (int c = 0; c < lista->model()->columnCount(); ++c) {
    if (lista->isColumnHidden(c)) continue;
    visibili << lista->model()->headerData(c, Qt::Horizontal).toString();
    larghezzeLista.push_back(lista->columnWidth(c));
  }
  EXPECT_EQ(QStringList({"NTel", "Tipo", "Dir", "NCamp"}), visibili);
  // As designed, 35 pixels each, and "NCamp" wider than its 40, as its heading needs.
  EXPECT_EQ((std::vector<int>{35, 35, 35}), std::vector<int>(larghezzeLista.begin(), larghezzeLista.begin() + 3));
  EXPECT_GT(larghezzeLista[3], 40);
  EXPECT_EQ(job::Whole(1), w.telaioCorrente().numTelaio);
  EXPECT_EQ("X", w.telaioCorrente().direzione);

  // The drawing: T = 11,5, world 29,325 wide; columns from the base line to
  // the top of each storey, beams at 4,5, 7,5 and 10,5.
  EXPECT_EQ((ui::World{0, 11.5f, 29.325f, -11.5f}), w.picture1().drawing().world());
  EXPECT_DOUBLE_EQ(2.55, w.picture1().aspect());
  std::vector<Linea> attese;
  for (double top : {4.5, 7.5, 10.5}) {
    for (double x : {1, 5, 9, 13}) attese.emplace_back(x, 1.5, x, top);
    for (double x : {1, 5, 9}) attese.emplace_back(x, top, x + 4, top);
  }
  std::vector<Linea> disegnate = linee();
  std::sort(attese.begin(), attese.end());
  std::sort(disegnate.begin(), disegnate.end());
  EXPECT_EQ(attese, disegnate);

  // Nine beam rows, storey 1 first; labels 1 to 9 over them, hidden.
  ui::FlexGrid& g = griglia();
  EXPECT_EQ(10, g.rows());
  QStringList titoli;
  for (int c = 0; c < 11; ++c) titoli << g.text(0, c);
  EXPECT_EQ(QStringList({"Piano", "Trave", "Carico Vert.", "ID_TRAVE", "pos X", "pos y", "Index", "Barx1", "Bary1",
                         "Barx2", "Bary2"}),
            titoli);
  const int larghezze[11] = {33, 40, 53};
  // Hidden but for the first three, which are wider where their headings need it.
  for (int c = 0; c < 11; ++c) {
    if (larghezze[c] == 0) EXPECT_EQ(0, g.columnWidth(c)) << c;
    else EXPECT_GE(g.columnWidth(c), larghezze[c]) << c;
  }
  EXPECT_EQ(QStringList({"1", "1", "1", "2", "2", "2", "3", "3", "3"}), colonna(0));
  EXPECT_EQ(QStringList({"1-2", "2-3", "3-4", "1-2", "2-3", "3-4", "1-2", "2-3", "3-4"}), colonna(1));
  EXPECT_EQ(QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), colonna(6));
  EXPECT_EQ(QStringList({"4,5", "4,5", "4,5", "7,5", "7,5", "7,5", "10,5", "10,5", "10,5"}), colonna(8));
  EXPECT_EQ(std::pair(1, 2), std::pair(g.row(), g.col()));  // the first beam's load
  const std::vector<int> indici = overlay().indices(frmTelaio::kEtichetteTravi);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}), indici);
  const double h = 9 * 11.5 / w.picture1().drawingRect().height();
  for (int k : indici) {
    const ui::Overlay::Label* l = overlay().label(frmTelaio::kEtichetteTravi, k);
    EXPECT_EQ(k, l->tag);
    EXPECT_FALSE(l->visible);
    EXPECT_EQ(QColor(255, 255, 192), l->fill);
    EXPECT_EQ("", l->caption);
    const double y = 1.5 + 3 * ((k + 2) / 3);
    EXPECT_NEAR(1 + 4 * ((k - 1) % 3), l->rect.left(), 1e-9);
    EXPECT_NEAR(y + h + 0.05, l->rect.top(), 1e-9);
    EXPECT_NEAR(4, l->rect.width(), 1e-9);
    EXPECT_NEAR(h, l->rect.height(), 1e-9);
  }

  // "Carichi Verticali" draws again with the labels shown.
  QTest::mouseClick(w.check1(), Qt::LeftButton);
  EXPECT_TRUE(overlay().label(frmTelaio::kEtichetteTravi, 5)->visible);
  EXPECT_FALSE(context.windows().isLoaded<frames::frmProg>());
}

// A frames window left open when another job is opened shows that job's
// frames and loads; the loads typed for the other and not saved go, and a
// save then writes nothing.
// Loads typed and not saved, then another job opened from the job list:
// asked first. Annulla keeps the job open and the loads typed; No drops them
// and Sì saves them, and the other job opens, its frames shown.
TEST_F(FinestraTelai, AnotherJobsOpeningAsksAboutTheTypedLoadsAndShowsItsFrames) {
  const std::int64_t primo = apri(2, 3, 2);
  const std::int64_t trave = griglia().text(1, 3).toLongLong();
  const db::Value letto = carico(trave);
  const std::int64_t altro = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
  application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
  for (const ui::Answer risposta : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(int(risposta));
    if (context.openJobId() != primo) apriCantiere(primo);
    telai().grid1().setText(1, 2, "9");
    testsupport::control<QPushButton>(telai(), "SSCommand1")->show();
    dialogs.expectYesNoCancel(kSalvare, risposta);
    lista.aggiornaArchivio();
    ASSERT_TRUE(lista.archive().gotoKey(altro));
    lista.apriCantiere();
    dialogs.verifyAllUsed();
    EXPECT_EQ(risposta == ui::Answer::Cancel ? primo : altro, context.openJobId());
    EXPECT_EQ(risposta == ui::Answer::Yes ? db::Value(9.0) : letto, carico(trave));
    if (risposta == ui::Answer::Cancel) {
      EXPECT_EQ("9", griglia().text(1, 2));
    }
  }

  db::RecordSet& frames = telai().cursoreTelai();
  ASSERT_GT(frames.rowCount(), 0);
  for (int r = 0; r < frames.rowCount(); ++r) EXPECT_EQ(db::Value(altro), frames.valueAt(r, "NumCantiere"));
  EXPECT_FALSE(testsupport::control<QPushButton>(telai(), "SSCommand1")->isVisibleTo(&telai()));
  ASSERT_EQ(2, griglia().rows());  // the first frame, of one storey and one beam
  EXPECT_EQ(db::Value(altro),
            db().queryValue("SELECT NumCantiere FROM Trave WHERE ID = ?1", {griglia().text(1, 3).toLongLong()}));

  const auto prima = db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID");
  telai().salvaCarichiTravi();
  EXPECT_EQ(prima, db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID"));
  EXPECT_EQ(3u, dialogs.prompts().size());
}

// A frame's number typed and its row not left, then the open job deleted
// from the job list: the window goes with the job and says nothing of rows
// that are gone.
TEST_F(FinestraTelai, TheOpenJobsDeletionTakesTheWindowWithNoWordOfItsRows) {
  const std::int64_t job = apri(1, 2, 2);
  QTableView* view = testsupport::control<QTableView>(telai(), "DBGrid1");
  const QModelIndex cella = view->model()->index(0, 2);  // NumTelaio
  view->setCurrentIndex(cella);
  view->edit(cella);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cella));
  ASSERT_NE(nullptr, editor);
  editor->selectAll();
  QTest::keyClicks(editor, "9");
  QTest::keyClick(editor, Qt::Key_Return);

  application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
  lista.aggiornaArchivio();
  ASSERT_TRUE(lista.archive().gotoKey(job));
  dialogs.expectYesNo(QStringLiteral("Sicuro di eliminare il cantiere ?"), true);
  lista.eliminaCantiere();
  dialogs.verifyAllUsed();
  EXPECT_EQ(1u, dialogs.prompts().size());
  EXPECT_FALSE(context.windows().isLoaded<frmTelaio>());
  EXPECT_EQ(db::Value(std::int64_t(0)), db().queryValue("SELECT COUNT(*) FROM Telaio WHERE NumCantiere = ?1", {job}));
}

// Keys typed into the frames list while its current cell is a hidden one
// (the row's key, where the list starts) change nothing the user cannot
// see: opening another job then has nothing pending and says nothing.
TEST_F(FinestraTelai, KeysTypedOnAHiddenColumnChangeNothing) {
  const std::int64_t primo = apri(1, 2, 2);
  QTableView* view = testsupport::control<QTableView>(telai(), "DBGrid1");
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, 0));  // ID
  QTest::keyClicks(view, "12.5");
  QTest::keyClick(view, Qt::Key_Return);
  const std::int64_t secondo = testsupport::JobBuilder(db()).name("Altro").storeys(1).grid(2, 2).build();
  apriCantiere(secondo);
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_EQ(db::Value(std::int64_t(4)), db().queryValue("SELECT COUNT(*) FROM Telaio WHERE NumCantiere = ?1", {primo}));
}

// The frames list's keys reach no hidden column (the row's key and job) and
// type into the four that show.
TEST_F(FinestraTelai, TheFramesListsKeysReachNoHiddenColumn) {
  apri(1, 2, 2);
  telai().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&telai()));
  const auto prima = db().query("SELECT * FROM Telaio ORDER BY ID");
  const testsupport::GiroConITasti giro =
      testsupport::giraConITasti(*testsupport::control<QTableView>(telai(), "DBGrid1"));
  EXPECT_EQ((std::set<int>{2, 3, 4, 5}), giro.colonne());
  EXPECT_EQ((std::set<int>{2, 3, 4, 5}), giro.colonneScritte);
  EXPECT_FALSE(telai().cursoreTelai().hasPending());
  EXPECT_EQ(prima, db().query("SELECT * FROM Telaio ORDER BY ID"));
  EXPECT_TRUE(dialogs.prompts().empty());
}

// The window grows from its design size: the lists take its height, the
// drawing the rest of its width; the load grid's header stays above its rows.
TEST_F(FinestraTelai, TheWindowGrowsAndTheLoadGridWithIt) {
  apri(3, 4, 2);
  frmTelaio& w = telai();
  ui::FlexGrid& g = griglia();
  w.resize(100, 100);
  EXPECT_EQ(QSize(728, 195), w.size());
  const int righeProgetto = g.viewport()->height() / g.rowHeight(1);
  const QRect disegnoProgetto = w.picture1().geometry();
  // The windows placed again after the structure window's opening first, which shrinks one too
  // tall for the room the structure window's controls leave.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  ui::ripristinaDimensione(w);
  w.resize(1200, 700);
  QCoreApplication::processEvents();
  const QWidget* area = w.centralWidget();
  EXPECT_GT(g.viewport()->height() / g.rowHeight(1), righeProgetto + 20);
  EXPECT_EQ(area->height() - 16, testsupport::control<QTableView>(w, "DBGrid1")->height());
  EXPECT_EQ(QRect(disegnoProgetto.topLeft(), QPoint(area->width() - 5, area->height() - 1)), w.picture1().geometry());
  // The check box and the save button stay below the grid.
  EXPECT_LT(g.mapTo(area, QPoint(0, g.height())).y(), w.check1()->geometry().top());
  EXPECT_GT(w.check1()->geometry().top(), 600);
  EXPECT_GT(testsupport::control<QPushButton>(w, "SSCommand1")->geometry().top(), 600);
}

// The record selectors number the frames list's rows: a job of ten frames or
// more shows its two-digit numbers whole, the list's columns still side by
// side within it and the load box beside it, not over it. A frame of many
// storeys scrolls its loads down, its storey column in sight.
TEST_F(FinestraTelai, TheFramesListAndTheLoadGridShowTheirColumnsWhole) {
  for (const auto& [storeys, nX, nY] : {std::tuple{1, 2, 2}, std::tuple{12, 6, 6}}) {
    SCOPED_TRACE(testing::Message() << storeys << " storeys, " << nX << " x " << nY);
    apri(storeys, nX, nY);
    QTableView& lista = *testsupport::control<QTableView>(telai(), "DBGrid1");
    const QHeaderView& selettori = *lista.verticalHeader();
    QApplication::processEvents();
    const int margine = 2 * selettori.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &selettori);
    ASSERT_EQ(nX + nY, lista.model()->rowCount());
    for (int r = 0; r < lista.model()->rowCount(); ++r) {
      const QString numero = lista.model()->headerData(r, Qt::Vertical).toString();
      EXPECT_LE(selettori.fontMetrics().horizontalAdvance(numero) + margine, selettori.width()) << numero.toStdString();
    }
    int colonne = 0;
    for (int c = 0; c < lista.model()->columnCount(); ++c) colonne += lista.isColumnHidden(c) ? 0 : lista.columnWidth(c);
    EXPECT_LE(colonne, lista.viewport()->width());
    const QWidget& riquadroTelai = *lista.parentWidget();
    EXPECT_LE(riquadroTelai.geometry().right(), telai().grid1().parentWidget()->geometry().left());
    EXPECT_LE(riquadroTelai.geometry().right(), telai().picture1().geometry().left());
    ui::FlexGrid& carichi = griglia();
    ASSERT_EQ(storeys * (nX - 1) + 1, carichi.rows());
    EXPECT_EQ(0, carichi.horizontalScrollBar()->maximum());
    EXPECT_EQ(storeys > 1, carichi.verticalScrollBar()->isVisible());
    EXPECT_LE(carichi.parentWidget()->geometry().right(), telai().picture1().geometry().left());
    context.windows().unload<frmTelaio>();
  }
}

// Another frame shows its loads from the first row, whatever row the frame
// before was scrolled to; the headings stay in view while the rows scroll.
TEST_F(FinestraTelai, AFrameChangeStartsAtTheFirstRow) {
  apri(3, 4, 2);
  frmTelaio& w = telai();
  ui::FlexGrid& g = griglia();
  w.resize(w.minimumSize());
  QCoreApplication::processEvents();
  const QRect intestazione = g.horizontalHeader()->geometry();
  g.setCurrentCell(9, 2);
  ASSERT_GT(g.verticalScrollBar()->value(), 0);
  EXPECT_EQ(intestazione, g.horizontalHeader()->geometry());
  EXPECT_TRUE(g.horizontalHeader()->isVisible());
  EXPECT_EQ("Carico Vert.", g.model()->headerData(2, Qt::Horizontal).toString());

  riga(1);  // X2
  EXPECT_EQ(std::pair(1, 2), std::pair(g.row(), g.col()));
  EXPECT_EQ(0, g.verticalScrollBar()->value());
  EXPECT_TRUE(g.viewport()->rect().contains(g.cellRect()));
}

TEST_F(FinestraTelai, ARowChangeRedrawsUnlessTheWriterRuns) {
  apri(2, 3, 2);
  EXPECT_EQ(QStringList({"1-2", "2-3", "1-2", "2-3"}), colonna(1));
  riga(1);  // X2
  EXPECT_EQ(QStringList({"4-5", "5-6", "4-5", "5-6"}), colonna(1));
  telai().setScritturaInCorso(true);
  riga(2);  // Y1: nothing drawn
  EXPECT_EQ(QStringList({"4-5", "5-6", "4-5", "5-6"}), colonna(1));
  telai().setScritturaInCorso(false);
  riga(3);
  EXPECT_EQ(QStringList({"2-5", "2-5"}), colonna(1));
  riga(0);
  EXPECT_EQ(QStringList({"1-2", "2-3", "1-2", "2-3"}), colonna(1));
}

TEST_F(FinestraTelai, TypedDirectionsAndKindsAreChecked) {
  const std::int64_t job = apri(1, 2, 2);
  auto stored = [&](const char* field) {
    std::vector<db::Value> v;
    for (const auto& r : db().query("SELECT Direzione, Tipo FROM Telaio WHERE NumCantiere = ?1 ORDER BY ID", {job})) {
      v.push_back(r[std::string(field) == "Direzione" ? 0 : 1]);
    }
    return v;
  };
  scriviCella(0, 2, "3");  // a number no frame along Y has
  scriviCella(0, 4, " y");
  scriviCella(0, 3, "r ");
  riga(1);
  using V = std::vector<db::Value>;
  EXPECT_EQ((V{"Y", "X", "Y", "Y"}), stored("Direzione"));
  EXPECT_EQ((V{"R", "R", "R", "R"}), stored("Tipo"));

  dialogs.expectInfo("Valore non valido per il campo Dir: dato non salvato.");
  scriviCella(1, 4, "Z");
  dialogs.expectInfo("Valore non valido per il campo Tipo: dato non salvato.");
  scriviCella(1, 3, "G");
  riga(2);
  dialogs.verifyAllUsed();
  EXPECT_EQ((V{"Y", "X", "Y", "Y"}), stored("Direzione"));
  EXPECT_EQ((V{"R", "R", "R", "R"}), stored("Tipo"));
}

// One frame of each number in a direction: a number, or a direction, that
// would make a second one is refused naming the frame, and nothing is stored.
TEST_F(FinestraTelai, AFrameNumberTakenInItsDirectionIsRefused) {
  const std::int64_t job = apri(1, 2, 2);  // X1, X2, Y1, Y2
  auto telaiSalvati = [&] {
    std::vector<std::pair<db::Value, db::Value>> v;
    for (const auto& r : db().query("SELECT NumTelaio, Direzione FROM Telaio WHERE NumCantiere = ?1 ORDER BY ID", {job})) {
      v.emplace_back(r[0], r[1]);
    }
    return v;
  };
  const auto prima = telaiSalvati();
  const auto rifiuto = [&](const char* telaio) {
    dialogs.expectInfo(QStringLiteral("Il telaio %1 esiste già: ogni telaio ha un numero diverso da quelli della sua "
                                      "direzione. Dato non salvato.")
                           .arg(telaio),
                       "Gestione telai");
  };
  rifiuto("1 in direzione X");
  scriviCella(1, 2, " 1");
  rifiuto("2 in direzione Y");
  scriviCella(1, 4, "y");
  riga(2);
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  EXPECT_EQ(prima, telaiSalvati());

  // A free number, then the direction where it is free too.
  scriviCella(1, 2, "3");
  scriviCella(1, 4, "y");
  riga(0);
  dialogs.verifyAllUsed();
  using P = std::pair<db::Value, db::Value>;
  EXPECT_EQ(P(std::int64_t{3}, "Y"), telaiSalvati()[1]);
}

// A frame is what its spans say: renumbered in the list it takes them along
// in the same write, and keeps its beams, elevation and loads, so that the
// engine input F6 writes is the one written before. A number that is empty
// or no frame number, a row another window changed, or spans already filed
// under the new number are refused, and nothing moves.
TEST_F(FinestraTelai, AFrameRenumberedInTheListKeepsItsSpansBeamsAndLoads) {
  const std::int64_t job = apri(2, 2, 2);  // X1 (columns 1-2), X2 (3-4), Y1, Y2
  db().exec("UPDATE Trave SET CaricoVert = 10 + ID WHERE NumCantiere = ?1", {job});
  db().exec("UPDATE Piano SET Area = 16, Xm = 3, Ym = 3, WiPiano = 400 WHERE NumCantiere = ?1", {job});
  const std::vector<std::string> prima = scritto();
  auto campate = [&] {
    return db().query("SELECT NumTelaio, Direzione, count(*) FROM Campata_Telaio WHERE NumCantiere = ?1 "
                      "GROUP BY NumTelaio, Direzione ORDER BY Direzione, NumTelaio",
                      {job});
  };
  using R = std::vector<std::vector<db::Value>>;
  const auto x = [](std::int64_t n) { return std::vector<db::Value>{n, "X", std::int64_t(2)}; };
  const auto y = [](std::int64_t n) { return std::vector<db::Value>{n, "Y", std::int64_t(2)}; };

  scriviCella(1, 2, "5");
  EXPECT_EQ((R{x(1), x(5), y(1), y(2)}), campate());
  riga(0);
  riga(1);
  EXPECT_EQ(QStringList({"3-4", "3-4"}), colonna(1));
  EXPECT_EQ(prima, scritto());

  // Each refusal says why: an emptied number, and one that is no frame's.
  const QString numeri =
      QStringLiteral("i telai sono numerati con i numeri interi da 1 a 2147483647. Dato non salvato.");
  for (const char* numero : {"", "0", "2,5"}) {
    SCOPED_TRACE(numero);
    dialogs.expectInfo(QStringLiteral("Valore non valido per il campo NTel: ") +
                       (*numero == '\0' ? QStringLiteral("il numero del telaio non può restare vuoto: lega al telaio "
                                                         "le sue campate; ")
                                        : QStringLiteral("\"%1\" non è un numero di telaio: ").arg(numero)) +
                       numeri);
    scriviCella(1, 2, numero);
    dialogs.verifyAllUsed();
    EXPECT_EQ("5", testsupport::control<QTableView>(telai(), "DBGrid1")->model()->index(1, 2).data().toString());
  }
  db().exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
            "VALUES (?1, 6, 1, 'X', 1, 2)",
            {job});
  dialogs.expectInfo("Il telaio 6 in direzione X esiste già: ogni telaio ha un numero diverso da quelli della sua "
                     "direzione. Dato non salvato.",
                     "Gestione telai");
  scriviCella(1, 2, "6");
  db().exec("DELETE FROM Campata_Telaio WHERE NumTelaio = 6");
  testsupport::altroProgramma(tdb.paths().database(), "UPDATE Telaio SET NumTelaio = 7 WHERE NumTelaio = 5");
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del telaio 5 X"));
  scriviCella(1, 2, "8");
  dialogs.verifyAllUsed();
  EXPECT_EQ("7", testsupport::control<QTableView>(telai(), "DBGrid1")->model()->index(1, 2).data().toString());
  EXPECT_EQ((R{x(1), x(5), y(1), y(2)}), campate());

  // A new direction takes the spans along too.
  db().exec("UPDATE Campata_Telaio SET NumTelaio = 7 WHERE NumTelaio = 5");
  scriviCella(1, 4, "y");
  dialogs.verifyAllUsed();
  EXPECT_EQ((R{x(1), y(1), y(2), y(7)}), campate());
}

TEST_F(FinestraTelai, TheCaptionReadsThePointer) {
  apri(1, 2, 2);
  telai().mostraCoordinate({2.5, 3});
  EXPECT_EQ("2,5   3", telai().windowTitle());
  telai().mostraCoordinate({0.1, 1234567.89});
  EXPECT_EQ("0,1   1234568", telai().windowTitle());
  // The pointer moved over the drawing by the user.
  ui::DrawingSurface& s = telai().picture1();
  const QPoint at = s.drawingRect().center();
  QTest::mouseMove(&s, at);
  const QPointF mondo = s.toWorld(at);
  EXPECT_EQ(QString::number(float(mondo.x()), 'g', 7).replace('.', ',') + "   " +
                QString::number(float(mondo.y()), 'g', 7).replace('.', ','),
            telai().windowTitle());
}

TEST_F(FinestraTelai, UnloadingHidesTheLoadMarkerOnlyOfALoadedPlan) {
  apri(1, 2, 2);
  centro().placeLoadMarker(1, 1);
  centro().setLoadMarkerVisible(true);
  telai().findChild<QAction*>(QStringLiteral("Chiudi"))->trigger();
  EXPECT_FALSE(context.windows().isLoaded<frmTelaio>());
  EXPECT_FALSE(centro().areaDisegno().overlay().markerVisible());

  context.windows().unload<structure::Centro>();
  telai();
  context.windows().unload<frmTelaio>();
  EXPECT_FALSE(context.structureViewLoaded());
}

TEST_F(FinestraTelai, ElevationFollowsPresenceAndDirection) {
  // The same three storeys along Y: abscissae from BarY.
  const std::int64_t job = testsupport::JobBuilder(db()).name("Y").storeys(3).grid(2, 4).build();
  apriCantiere(job);
  riga(4);  // after the four frames along X
  EXPECT_EQ("Y", telai().telaioCorrente().direzione);
  EXPECT_EQ(QStringList({"1-3", "3-5", "5-7", "1-3", "3-5", "5-7", "1-3", "3-5", "5-7"}), colonna(1));
  EXPECT_EQ((QStringList{"1", "5", "9", "1", "5", "9", "1", "5", "9"}), colonna(7));

  // Beam 3-5 of storey 2 absent, and of storey 3 ("no" as "NO") and 5-7 of
  // storey 3 (NULL, as the engine input leaves it out); column 5 absent on
  // storey 1; column 7 absent everywhere; beam 1-3 of storey 1 has no row.
  db().exec("UPDATE Trave SET Presente = 'NO' WHERE Piano = 2 AND NumPil1 = 3 AND NumPil2 = 5");
  db().exec("UPDATE Trave SET Presente = 'no' WHERE Piano = 3 AND NumPil1 = 3");
  db().exec("UPDATE Trave SET Presente = NULL WHERE Piano = 3 AND NumPil1 = 5");
  db().exec("DELETE FROM Trave WHERE Piano = 1 AND NumPil1 = 1 AND NumPil2 = 3");
  db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE (Piano = 1 AND NumPilastro = 5) OR NumPilastro = 7");
  telai().disegnaTelaio();
  EXPECT_EQ(QStringList({"3-5", "5-7", "1-3", "5-7", "1-3"}), colonna(1));
  EXPECT_EQ(QStringList({"1", "2", "3", "4", "5"}), colonna(6));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), overlay().indices(frmTelaio::kEtichetteTravi));
  const std::vector<Linea> l = linee();
  auto conta = [&](const Linea& x) { return std::count(l.begin(), l.end(), x); };
  EXPECT_EQ(0, conta({9, 1.5, 9, 4.5}));   // column 5 on storey 1
  EXPECT_EQ(1, conta({9, 1.5, 9, 7.5}));   // drawn from the base line on storey 2
  EXPECT_EQ(0, conta({13, 1.5, 13, 10.5}));  // column 7 nowhere
  EXPECT_EQ(1, conta({9, 7.5, 13, 7.5}));    // a beam at an absent column is drawn
  EXPECT_EQ(0, conta({9, 10.5, 13, 10.5}));  // an absent beam is not
  EXPECT_EQ(0, conta({5, 7.5, 9, 7.5}));

  // A smaller frame leaves no label of the larger one.
  db().exec("DELETE FROM Trave WHERE Piano > 1");
  telai().disegnaTelaio();
  EXPECT_EQ((std::vector<int>{1, 2}), overlay().indices(frmTelaio::kEtichetteTravi));
  EXPECT_EQ(3, griglia().rows());
}

// Every frame lies whole in its drawing, with a margin all round, whatever
// the window's size: the feet of storey 1, the top beams with their labels,
// the first and the last column; a frame too wide or too tall for the
// design's top is drawn smaller, not cut.
TEST_F(FinestraTelai, EveryFrameIsDrawnWholeWithAMargin) {
  const std::int64_t largo = cantiere("Largo");
  piano(largo, 1, 3, 100);
  for (int c = 1; c <= 7; ++c) pilastro(largo, 1, c, 5.0 * (c - 1), 0);
  telaioCompleto(largo, 1, "X", {1, 2, 3, 4, 5, 6, 7}, {1});
  // A span on the highest storey number a job may have, far above the others: drawn on the top line.
  campata(largo, 1, "X", job::kMostStoreys, 1, 2);
  trave(largo, job::kMostStoreys, 1, 2, 1.0);
  pilastro(largo, job::kMostStoreys, 1, 0, 0);
  pilastro(largo, job::kMostStoreys, 2, 5, 0);
  const std::int64_t alto = cantiere("Alto");
  std::vector<int> piani;
  for (int p = 1; p <= 15; ++p) {
    piano(alto, p, 7, 100);
    for (int c = 1; c <= 2; ++c) pilastro(alto, p, c, 4.0 * (c - 1), 0);
    piani.push_back(p);
  }
  telaioCompleto(alto, 1, "X", {1, 2}, piani);

  for (const std::int64_t job : {largo, alto}) {
    apriCantiere(job);
    telai().check1()->click();  // the labels over the beams, shown
    for (const QSize finestra : {QSize(728, 195), QSize(860, 360), QSize(1500, 900)}) {
      SCOPED_TRACE(std::to_string(job) + " " + std::to_string(finestra.width()));
      telai().resize(finestra);
      telai().disegnaTelaio();
      const ui::DrawingSurface& s = telai().picture1();
      const QRect area = s.drawingRect().adjusted(2, 2, -2, -2);
      for (const auto& [x1, y1, x2, y2] : linee()) {
        EXPECT_TRUE(area.contains(s.toPixel({x1, y1}).toPoint())) << x1 << " " << y1;
        EXPECT_TRUE(area.contains(s.toPixel({x2, y2}).toPoint())) << x2 << " " << y2;
      }
      for (int k : overlay().indices(frmTelaio::kEtichetteTravi)) {
        EXPECT_LE(area.top(), s.toPixel(overlay().label(frmTelaio::kEtichetteTravi, k)->rect.topLeft()).y()) << k;
      }
    }
    telai().check1()->click();
  }
  EXPECT_EQ(16, griglia().rows());  // the tall frame's 15 beams
  apriCantiere(largo);
  EXPECT_EQ(8, griglia().rows());
  EXPECT_EQ(QString::number(job::kMostStoreys), griglia().text(7, 0));
}

// Tab, Shift+Tab and Ctrl+Tab take the focus from the frames list to the load
// grid and back; what is typed after them lands in the control the focus went
// to, never in a cell of the list the key would have moved to.
TEST_F(FinestraTelai, TabGoesFromTheFramesListToTheLoadGridAndBack) {
  apri(2, 3, 2);
  telai().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&telai()));
  QTableView* lista = testsupport::control<QTableView>(telai(), "DBGrid1");
  const auto prima = db().query("SELECT * FROM Telaio ORDER BY ID");
  for (const Qt::KeyboardModifiers ctrl : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    SCOPED_TRACE(int(ctrl));
    lista->setFocus();
    lista->setCurrentIndex(lista->model()->index(0, 4));  // the last column of frame 1
    QTest::keyClick(lista, Qt::Key_Tab, ctrl);
    EXPECT_EQ(&griglia(), QApplication::focusWidget());
    EXPECT_EQ(0, lista->currentIndex().row());
    QTest::keyClick(&griglia(), Qt::Key_Backtab, ctrl | Qt::ShiftModifier);
    EXPECT_EQ(lista, QApplication::focusWidget());
    QTest::keyClick(lista, Qt::Key_Tab, ctrl);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    telai().editor1().confermaEditCella();
    EXPECT_EQ("7", griglia().text(griglia().row(), 2));
    telai().editor1().annullaEdit();
  }
  EXPECT_EQ(prima, db().query("SELECT * FROM Telaio ORDER BY ID"));
  EXPECT_EQ(0, lista->currentIndex().row());
}

TEST_F(FinestraTelai, TheGoldenFramesElevationRendered) {
  prova();
  apriCantiere(context.openJob()->id);
  riga(1);  // X2: column 6 absent on storey 2
  ui::DrawingSurface& s = telai().picture1();
  const QSize size(510, 200);
  const QString png = testsupport::testArtifactPath("telaio_x2.png");
  ASSERT_TRUE(testsupport::salvaPng(s.drawing(), png, size));
  const QImage image(png);
  const QRect target(QPoint(0, 0), size);
  const QColor testo = QGuiApplication::palette().color(QPalette::WindowText);
  // Column 4 (x = 0) half-way up storey 1; column 6 (x = 8,5) half-way up storey 2.
  const ui::Drawing& d = s.drawing();
  EXPECT_EQ(testo, image.pixelColor(d.pixel({0, 3.25}, target)));
  EXPECT_EQ(testo, image.pixelColor(d.pixel({8.5, 3.25}, target)));
  EXPECT_EQ(QColor(Qt::white), image.pixelColor(d.pixel({8.5, 6.5}, target)));
  EXPECT_EQ(testo, image.pixelColor(d.pixel({4, 6.5}, target)));
}

// ---- editing the loads ----

class CarichiTravi : public FinestraTelai {
 protected:
  void SetUp() override {
    apri(3, 3, 2);  // frame X1: beams 1-2 and 2-3 on storeys 1 to 3
    telai().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&telai()));
    ASSERT_EQ(7, griglia().rows());
    for (int r = 1; r < 7; ++r) ids.push_back(griglia().text(r, 3).toLongLong());
  }
  void cella(int r, int c) { griglia().setCurrentCell(r, c); }
  // A click on row r's load.
  void clicca(int r) {
    QTest::mouseClick(griglia().viewport(), Qt::LeftButton, {},
                      griglia().visualRect(griglia().model()->index(r, 2)).center());
  }
  // Beam 1-2's load typed 21 in the beam editor (its cell given, the row not
  // left) and 22 in this window's grid, neither saved: `carVert`, the beam
  // editor's cell.
  void digitaCarichiInDueFinestre(QModelIndex& carVert) {
    editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
    ASSERT_TRUE(travi.bindStorey(context.openJobId(), 1));
    ASSERT_TRUE(travi.cursoreTravi().findFirst("ID", ids[0]));
    auto* vista = travi.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    carVert = vista->model()->index(travi.cursoreTravi().absolutePosition(), 10);
    vista->setCurrentIndex(carVert);
    ASSERT_TRUE(vista->model()->setData(carVert, "21", Qt::EditRole));
    griglia().setFocus();
    cella(1, 2);
    scrivi(&griglia(), "2");
    scrivi(box(), "2");
    QTest::keyClick(box(), Qt::Key_Return);
  }
  std::vector<std::int64_t> ids;
};

TEST_F(CarichiTravi, TheBoxOpensCommitsAndMoves) {
  griglia().setFocus();
  cella(2, 2);
  scrivi(&griglia(), "5");
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ("5", box()->text());
  EXPECT_EQ(1, box()->cursorPosition());
  EXPECT_TRUE(testsupport::control<QPushButton>(telai(), "SSCommand1")->isVisibleTo(&telai()));
  QTest::keyClick(box(), Qt::Key_Return);
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ("5", griglia().text(2, 2));

  // Esc drops the text; Backspace clears the cell, F2 opens its own text to be added to.
  QTest::keyClick(&griglia(), Qt::Key_Backspace);
  EXPECT_EQ("", box()->text());
  scrivi(box(), "0");
  QTest::keyClick(box(), Qt::Key_Escape);
  EXPECT_EQ("5", griglia().text(2, 2));
  QTest::keyClick(&griglia(), Qt::Key_F2);
  scrivi(box(), "0");
  QTest::keyClick(box(), Qt::Key_Return);
  EXPECT_EQ("50", griglia().text(2, 2));

  // Up on row 1 stays there; Down on the last row too; elsewhere the row moves.
  cella(1, 2);
  scrivi(&griglia(), "7");
  QTest::keyClick(box(), Qt::Key_Up);
  EXPECT_EQ("7", griglia().text(1, 2));
  EXPECT_EQ(1, griglia().row());
  cella(6, 2);
  scrivi(&griglia(), "8");
  QTest::keyClick(box(), Qt::Key_Down);
  EXPECT_EQ("8", griglia().text(6, 2));
  EXPECT_EQ(6, griglia().row());
  scrivi(&griglia(), "9");
  QTest::keyClick(box(), Qt::Key_Up);
  EXPECT_EQ("9", griglia().text(6, 2));
  EXPECT_EQ(5, griglia().row());
  // Another cell made current while the box is open: the edited cell gets the text.
  const QString terza = griglia().text(3, 2);
  scrivi(&griglia(), "4");
  cella(3, 2);
  EXPECT_EQ("4", griglia().text(5, 2));
  EXPECT_EQ(terza, griglia().text(3, 2));
}

// The load grid's keys reach the storey, the beam and the load, never the
// hidden key and workings beside them; only the load is typed, and a save
// writes the load of the row it was typed on, every other row as it was.
TEST_F(CarichiTravi, KeysReachNoHiddenColumnAndASaveWritesOnlyTheRowsShown) {
  const auto prima = db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID");
  const testsupport::GiroConITasti giro = testsupport::giraConITasti(griglia(), &telai().editor1());
  EXPECT_EQ((std::set<int>{0, 1, 2}), giro.colonne());
  EXPECT_EQ((std::set<int>{2}), giro.colonneScritte);
  EXPECT_EQ(prima, db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID"));

  // Right and End from the load stay on it; what is typed then is its load.
  griglia().setFocus();
  cella(2, 2);
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_End}) QTest::keyClick(&griglia(), k);
  EXPECT_EQ(std::pair(2, 2), std::pair(griglia().row(), griglia().col()));
  scrivi(&griglia(), "5");
  QTest::keyClick(box(), Qt::Key_Return);
  QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
  auto attesi = prima;
  for (auto& riga : attesi) {
    if (riga[0] == db::Value(ids[1])) riga[1] = db::Value(5.0);
  }
  EXPECT_EQ(attesi, db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID"));
  for (int r = 1; r < 7; ++r) EXPECT_EQ(QString::number(ids[std::size_t(r - 1)]), griglia().text(r, 3));
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(CarichiTravi, SaveWritesEveryRowAsANumber) {
  const QStringList testi = {"2,5", "12.5", "", "-3", "1,25E1", "0"};
  for (int r = 1; r <= 6; ++r) griglia().setText(r, 2, testi[r - 1]);
  testsupport::control<QPushButton>(telai(), "SSCommand1")->show();
  QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
  EXPECT_FALSE(testsupport::control<QPushButton>(telai(), "SSCommand1")->isVisibleTo(&telai()));
  const std::vector<db::Value> attesi = {2.5, 12.5, 0.0, -3.0, 12.5, 0.0};
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(attesi[i], carico(ids[i])) << i;
  // What is being typed is saved too.
  cella(1, 2);
  scrivi(&griglia(), "6");
  QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
  EXPECT_EQ(db::Value(6.0), carico(ids[0]));
  // Drawn again: the loads as saved.
  telai().disegnaTelaio();
  EXPECT_EQ(QStringList({"6", "12,5", "0", "-3", "12,5", "0"}), colonna(2));
}

// A load is stored as typed or refused: a text that is no number in the
// user's format, or whose point may group thousands, is told naming the beam
// and stays in its open cell, wherever the edit was to end.
TEST_F(CarichiTravi, ALoadThatIsNoNumberIsRefusedAndStaysInEdit) {
  const auto rifiuto = [&](const char* trave, const char* testo) {
    dialogs.expectInfo(QStringLiteral("Carico non valido per la trave %1: %2. Dato non salvato.")
                           .arg(trave, QString::fromStdString(db::notANumber(testo))),
                       "Gestione telai");
  };
  const struct {
    const char* testo;
    std::optional<double> salvato;
    const char* mostrato = "";  // the cell once taken: as stored
  } casi[] = {{"12.5", 12.5, "12,5"}, {"12,5", 12.5, "12,5"}, {"1e3", 1000.0, "1000"}, {".5", 0.5, "0,5"},
              {"1.250", std::nullopt}, {"abc", std::nullopt}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    griglia().setFocus();
    cella(1, 2);
    const QString testo = QString::fromUtf8(c.testo);
    scrivi(&griglia(), testo.left(1));  // the first key opens the box, which takes the others
    scrivi(box(), testo.mid(1));
    if (!c.salvato) {
      const QString prima = griglia().text(1, 2);
      rifiuto("1-2 del piano 1", c.testo);
      QTest::keyClick(box(), Qt::Key_Return);  // Enter: told, the box stays
      dialogs.verifyAllUsed();
      EXPECT_TRUE(box()->isVisible());
      EXPECT_EQ(1, griglia().row());
      // Handed over again unchanged (a move by the keys): told no more, left in its cell in red.
      QTest::keyClick(box(), Qt::Key_Down);
      dialogs.verifyAllUsed();
      EXPECT_FALSE(box()->isVisible());
      EXPECT_EQ(c.testo, griglia().text(1, 2));
      EXPECT_TRUE(griglia().isMarkedRefused(1, 2));
      cella(3, 2);  // a move by a click
      rifiuto("1-2 del piano 1", c.testo);
      telai().salvaCarichiTravi();  // the save tells it again and opens its cell
      dialogs.verifyAllUsed();
      EXPECT_TRUE(box()->isVisible());
      EXPECT_EQ(c.testo, box()->text());
      EXPECT_EQ(1, griglia().row());
      EXPECT_EQ(2, griglia().col());
      QTest::keyClick(box(), Qt::Key_Escape);  // drops it: the cell as it was
      EXPECT_EQ(prima, griglia().text(1, 2));
      EXPECT_FALSE(griglia().isMarkedRefused(1, 2));
      continue;
    }
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(c.mostrato, griglia().text(1, 2));
    telai().salvaCarichiTravi();
    EXPECT_EQ(db::Value(*c.salvato), carico(ids[0]));
  }
  // A cell filled without the box is refused at the save, which writes nothing and opens it.
  griglia().setText(2, 2, "5");
  griglia().setText(4, 2, "20 kN/m");
  rifiuto("2-3 del piano 2", "20 kN/m");
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_NE(db::Value(5.0), carico(ids[1]));
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ(4, griglia().row());
}

// A refused load is told once, as the bound grids tell theirs: the clicks
// that follow on other cells tell it no more, the box closes and the cell
// keeps the text in red; the way out still names it.
TEST_F(CarichiTravi, ARefusedLoadIsToldOnceAndLeftInItsCellInRed) {
  clicca(1);
  scrivi(&griglia(), "a");
  scrivi(box(), "bc");
  const QString rifiuto = QStringLiteral("Carico non valido per la trave 1-2 del piano 1: \"abc\" non è un numero");
  dialogs.expectInfo(rifiuto + QStringLiteral(". Dato non salvato."), "Gestione telai");
  for (int r = 2; r < 7; ++r) clicca(r);
  clicca(2);
  dialogs.verifyAllUsed();
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ("abc", griglia().text(1, 2));
  EXPECT_EQ(QColor(Qt::red), griglia().model()->index(1, 2).data(Qt::ForegroundRole).value<QColor>());
  EXPECT_EQ(2, griglia().row());

  dialogs.expectYesNoCancel(ui::domandaSalvare("Gestione telai", "Telai", {rifiuto}), ui::Answer::Cancel);
  EXPECT_FALSE(telai().close());
  dialogs.verifyAllUsed();
  EXPECT_EQ("abc", griglia().text(1, 2));

  // Typed over, the cell takes the load and its red goes.
  clicca(1);
  scrivi(&griglia(), "5");
  QTest::keyClick(box(), Qt::Key_Return);
  EXPECT_EQ("5", griglia().text(1, 2));
  EXPECT_FALSE(griglia().isMarkedRefused(1, 2));
}

// The frame drawn again with the typed loads kept (Check1 clicked, a column
// moved in another window) keeps a refused load told: in its open box,
// handed over unchanged, it goes into its cell with no second box; in its
// cell it stays red, the clicks that follow tell it no more, and Esc on it
// still puts back the load it was typed over.
TEST_F(CarichiTravi, ARefusedLoadStaysToldAndRedWhenTheFrameIsDrawnAgain) {
  const QString rifiuto = QStringLiteral("Carico non valido per la trave 1-2 del piano 1: \"abc\" non è un numero");
  const QColor rosso(Qt::red);
  const auto colore = [&] { return griglia().model()->index(1, 2).data(Qt::ForegroundRole).value<QColor>(); };
  const struct {
    const char* come;
    std::function<void()> ridisegna;
  } modi[] = {
      {"Check1", [&] { QTest::mouseClick(telai().check1(), Qt::LeftButton); }},
      {"a column moved",
       [&] {
         db().exec("UPDATE Pilastro SET BarX = BarX + 0.5 WHERE NumCantiere = ?1 AND NumPilastro = 3",
                   {context.openJobId()});
         db().exec("UPDATE Trave SET Piano = Piano WHERE ID = ?1", {ids[1]});  // a notice of the change
         QCoreApplication::processEvents();
       }},
  };
  for (const auto& m : modi) {
    SCOPED_TRACE(m.come);
    const QString letto = griglia().text(1, 2);
    const QRectF primaEtichetta = telai().picture1().overlay().label(frmTelaio::kEtichetteTravi, 2)->rect;
    clicca(1);
    scrivi(&griglia(), "a");
    scrivi(box(), "bc");
    dialogs.expectInfo(rifiuto + QStringLiteral(". Dato non salvato."), "Gestione telai");
    QTest::keyClick(box(), Qt::Key_Return);  // told, the box stays
    dialogs.verifyAllUsed();
    const std::size_t detti = dialogs.prompts().size();
    ASSERT_TRUE(box()->isVisible());

    m.ridisegna();
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ("abc", box()->text());
    clicca(3);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ("abc", griglia().text(1, 2));
    EXPECT_EQ(rosso, colore());

    m.ridisegna();
    EXPECT_EQ("abc", griglia().text(1, 2));
    EXPECT_EQ(rosso, colore());
    for (int r = 2; r < 7; ++r) clicca(r);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(detti, dialogs.prompts().size());
    if (std::string(m.come) == "a column moved") {
      EXPECT_NE(primaEtichetta, telai().picture1().overlay().label(frmTelaio::kEtichetteTravi, 2)->rect);  // drawn again
    }

    clicca(1);
    QTest::keyClick(&griglia(), Qt::Key_F2);
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_EQ(letto, griglia().text(1, 2));
    EXPECT_FALSE(griglia().isMarkedRefused(1, 2));
    EXPECT_FALSE(telai().carichiDaSalvare());
  }
}

// Two loads refused, one left red in its cell and one told in its open box,
// keep their beams when a beam above them is deleted in another window and
// their rows move up: neither is told again, the red one stays red, and Esc
// on each puts back its own beam's load.
TEST_F(CarichiTravi, RefusedLoadsFollowTheirBeamsWhenARowAboveIsDeleted) {
  const auto rifiuto = [&](int r, const char* testo) {
    return QStringLiteral("Carico non valido per la trave ") + griglia().text(r, 1) + QStringLiteral(" del piano ") +
           griglia().text(r, 0) + QStringLiteral(": \"") + QString::fromLatin1(testo) +
           QStringLiteral("\" non è un numero. Dato non salvato.");
  };
  const auto rosso = [&](int r) { return griglia().isMarkedRefused(r, 2); };
  const QString letto3 = griglia().text(3, 2), letto5 = griglia().text(5, 2);
  clicca(3);
  scrivi(&griglia(), "a");
  scrivi(box(), "bc");
  dialogs.expectInfo(rifiuto(3, "abc"), "Gestione telai");
  clicca(5);  // told, the box stays on row 3
  clicca(5);  // left in its cell in red
  ASSERT_TRUE(rosso(3));
  scrivi(&griglia(), "x");
  scrivi(box(), "yz");
  dialogs.expectInfo(rifiuto(5, "xyz"), "Gestione telai");
  QTest::keyClick(box(), Qt::Key_Return);
  dialogs.verifyAllUsed();
  const std::size_t detti = dialogs.prompts().size();
  ASSERT_TRUE(box()->isVisible());

  db().exec("DELETE FROM Trave WHERE ID = ?1", {ids[0]});
  QCoreApplication::processEvents();
  ASSERT_EQ(6, griglia().rows());
  EXPECT_EQ(QString::number(ids[2]), griglia().text(2, 3));
  EXPECT_EQ("abc", griglia().text(2, 2));
  EXPECT_TRUE(rosso(2));
  EXPECT_FALSE(rosso(3));
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ(4, telai().editor1().editRow());
  EXPECT_EQ("xyz", box()->text());
  clicca(1);
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ("xyz", griglia().text(4, 2));
  EXPECT_TRUE(rosso(4));
  for (int r = 1; r < 6; ++r) clicca(r);
  EXPECT_EQ(detti, dialogs.prompts().size());
  for (int r = 1; r < 6; ++r) EXPECT_EQ(r == 2 || r == 4, rosso(r)) << r;

  for (const auto& [r, letto] : {std::pair(2, letto3), std::pair(4, letto5)}) {
    clicca(r);
    QTest::keyClick(&griglia(), Qt::Key_F2);
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_EQ(letto, griglia().text(r, 2)) << r;
    EXPECT_FALSE(rosso(r)) << r;
  }
  EXPECT_FALSE(telai().carichiDaSalvare());
  EXPECT_EQ(detti, dialogs.prompts().size());
}

// Loads the beam editor set while the grid showed the frame stay: the save
// writes the rows typed in the grid, not the rows as they were read.
TEST_F(CarichiTravi, ASaveWritesOnlyTheTypedRowsAndKeepsTheBeamEditorsLoads) {
  centro().scegliRigaPiano(0);
  dialogs.expectInput(editors::frmTrave::domandaCarico(), QStringLiteral("25"),
                      QStringLiteral("Introdurre Carico Verticale."));
  context.windows().get<editors::frmTrave>().impostaCaricoVerticale();
  dialogs.verifyAllUsed();
  ASSERT_EQ(db::Value(25.0), carico(ids[0]));
  const QString lettoRiga2 = griglia().text(2, 2);

  griglia().setFocus();
  cella(3, 2);
  scrivi(&griglia(), "4");
  QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
  const std::vector<db::Value> attesi = {25.0, 25.0, 4.0};
  for (std::size_t i = 0; i < attesi.size(); ++i) EXPECT_EQ(attesi[i], carico(ids[i])) << i;
  EXPECT_EQ(lettoRiga2, griglia().text(2, 2));  // the grid still shows what it read

  // A second save of rows already saved writes nothing over a later change.
  db().exec("UPDATE Trave SET CaricoVert = 8 WHERE ID = ?1", {ids[2]});
  telai().salvaCarichiTravi();
  EXPECT_EQ(db::Value(8.0), carico(ids[2]));
  EXPECT_EQ(1u, dialogs.prompts().size());
}

// Each row goes into the beam it was read for, whatever its hidden cells
// say; a beam gone since is told and passed over.
TEST_F(CarichiTravi, EachRowIsSavedIntoItsBeamAndABeamGoneIsReported) {
  db().exec("DELETE FROM Trave WHERE ID = ?1", {ids[1]});
  griglia().setText(4, 3, "x");
  griglia().setText(5, 3, QString::number(ids[0]));
  for (int r = 1; r <= 6; ++r) griglia().setText(r, 2, QString::number(r));
  dialogs.expectInfo(
      "Attenzione: 1 righe della griglia non corrispondono a travi dell'archivio: i loro carichi non sono stati "
      "salvati.",
      "Gestione telai");
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  for (std::size_t i : {0u, 2u, 3u, 4u, 5u}) EXPECT_EQ(db::Value(double(i + 1)), carico(ids[i])) << i;
}

TEST_F(CarichiTravi, AFailedSaveKeepsEverythingAndTheButton) {
  const auto prima = db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID");
  // Rows 5 and 6 hold the beams of storey 3: the rows before them are written, then undone.
  db().exec("CREATE TRIGGER rifiuta BEFORE UPDATE ON Trave WHEN NEW.Piano = 3 BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
  for (int r = 1; r <= 6; ++r) griglia().setText(r, 2, "9");
  testsupport::control<QPushButton>(telai(), "SSCommand1")->show();
  dialogs.expectInfo(testsupport::digitatiConservati(db()));
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID"));
  EXPECT_TRUE(testsupport::control<QPushButton>(telai(), "SSCommand1")->isVisibleTo(&telai()));
}

// Another program deleted the open job (foreign keys off, as the sqlite3 shell
// has them: its beams stay behind): the save says the job is gone and writes
// into no beam of it.
TEST_F(CarichiTravi, AJobThatIsGoneTakesNoLoadAndIsToldGone) {
  const auto prima = db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID");
  db().exec("PRAGMA foreign_keys = OFF");
  db().exec("DELETE FROM Cantiere WHERE NumCantiere = ?1", {context.openJobId()});
  db().exec("PRAGMA foreign_keys = ON");
  for (int r = 1; r <= 6; ++r) griglia().setText(r, 2, "9");
  testsupport::control<QPushButton>(telai(), "SSCommand1")->show();
  dialogs.expectInfo(QStringLiteral("Errore nella scrittura del database ") + QString::fromStdString(db().path().string()) +
                     QStringLiteral(": il cantiere non esiste più nel database. I valori digitati non sono salvati e restano nella "
                                    "finestra."));
  telai().salvaCarichiTravi();
  dialogs.verifyAllUsed();
  EXPECT_EQ(prima, db().query("SELECT ID, CaricoVert FROM Trave ORDER BY ID"));
  EXPECT_TRUE(testsupport::control<QPushButton>(telai(), "SSCommand1")->isVisibleTo(&telai()));
}

// A load typed in its cell with the box left open, the beam editor storing
// another load for the same beam meanwhile: the frames window's save is
// refused naming the beam editor and the load it stored, which stays, whether the frame
// read again draws the same or (a column moved) is drawn again. Shown as
// stored then, the load typed again over it is saved.
TEST_F(CarichiTravi, ALoadTypedInAnOpenCellOverAnotherWindowsSaveIsRefused) {
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  for (const bool ridisegnato : {false, true}) {
    SCOPED_TRACE(ridisegnato);
    const QString letto = griglia().text(1, 2);
    griglia().setFocus();
    cella(1, 2);
    scrivi(&griglia(), "3");
    scrivi(box(), "0");

    ASSERT_TRUE(travi.bindStorey(context.openJobId(), 1));
    ASSERT_TRUE(travi.cursoreTravi().findFirst("ID", ids[0]));
    QAbstractItemModel* m = travi.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
    ASSERT_TRUE(m->setData(m->index(travi.cursoreTravi().absolutePosition(), 10), "50", Qt::EditRole));
    travi.show();  // the user's save there, in the beam editor
    travi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&travi));
    EXPECT_TRUE(travi.commitTyped());
    telai().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&telai()));
    if (ridisegnato) {
      db().exec("UPDATE Pilastro SET BarX = BarX + 0.5 WHERE NumCantiere = ?1 AND NumPilastro = 3",
                {context.openJobId()});
      db().exec("UPDATE Trave SET Piano = Piano WHERE ID = ?1", {ids[1]});  // a notice of the change
    }
    QCoreApplication::processEvents();  // the notice of the saves read
    ASSERT_EQ(db::Value(50.0), carico(ids[0]));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ("30", box()->text());
    EXPECT_EQ(letto, griglia().text(1, 2));  // the cell as it showed when typing began

    dialogs.expectInfo(
        testsupport::modificatoDallaFinestra(db(), "della trave 1-2 del piano 1", travi.windowTitle(), "CaricoVert 50"));
    QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(50.0), carico(ids[0]));
    EXPECT_EQ("50", griglia().text(1, 2));  // shown as stored, to be typed again over it

    cella(1, 2);
    scrivi(&griglia(), "3");
    scrivi(box(), "0");
    QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
    EXPECT_EQ(db::Value(30.0), carico(ids[0]));
    db().exec("UPDATE Trave SET CaricoVert = 0 WHERE ID = ?1", {ids[0]});
    QCoreApplication::processEvents();
  }
  // Nothing typed over it: a box opened and closed again shows the load another window stored meanwhile.
  cella(2, 2);
  QTest::keyClick(&griglia(), Qt::Key_F2);
  db().exec("UPDATE Trave SET CaricoVert = 12 WHERE ID = ?1", {ids[1]});
  QCoreApplication::processEvents();
  EXPECT_EQ("0", griglia().text(2, 2));
  QTest::keyClick(box(), Qt::Key_Return);
  EXPECT_EQ("12", griglia().text(2, 2));
  EXPECT_FALSE(telai().carichiDaSalvare());
}

// The other way round: a load typed in the beam editor and not yet saved
// (its cell given, the row not left), the same beam's load typed in this
// window and saved. The beam editor still shows what was typed there, and
// leaving its row refuses it naming the row, this window (by its name, not
// the coordinates its caption shows) and the load saved here, never writing
// over it without a word; the load typed stays typed.
TEST_F(CarichiTravi, ALoadTypedInTheBeamEditorIsNotReplacedByThisWindowsSave) {
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  QModelIndex carVert;
  ASSERT_NO_FATAL_FAILURE(digitaCarichiInDueFinestre(carVert));
  telai().mostraCoordinate({2.5, 3});  // the pointer over the drawing: the caption shows where
  QTest::mouseClick(testsupport::control<QPushButton>(telai(), "SSCommand1"), Qt::LeftButton);
  QCoreApplication::processEvents();  // the notice of the save read by the beam editor
  ASSERT_EQ(db::Value(22.0), carico(ids[0]));
  EXPECT_EQ("21", carVert.data().toString());

  dialogs.expectInfo(testsupport::modificatoDallaFinestra(db(), "della trave 1-2 del piano 1", "Gestione telai",
                                                         "CaricoVert 22", true));
  (void)travi.commitTyped();
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(22.0), carico(ids[0]));
  EXPECT_EQ("21", carVert.data().toString());
}

// The same at the program's end with a third window active (the structure
// window, where the user ends): the frames window asks first and "Sì" saves
// its load; the beam editor's save refused then names the frames window,
// whose load it is, not the window that happened to be active.
TEST_F(CarichiTravi, ASaveAtTheEndIsNamedByTheWindowThatMadeIt) {
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  QModelIndex carVert;
  ASSERT_NO_FATAL_FAILURE(digitaCarichiInDueFinestre(carVert));
  centro().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&centro()));

  dialogs.expectYesNoCancel(ui::domandaSalvare(telai().windowTitle(), context.nomeCantiereAperto()), ui::Answer::Yes);
  dialogs.expectInfo(testsupport::modificatoDallaFinestra(db(), "della trave 1-2 del piano 1", "Gestione telai",
                                                         "CaricoVert 22", true));
  dialogs.expectYesNoCancel(ui::domandaSalvare(travi.windowTitle(), context.nomeCantiereAperto()), ui::Answer::Cancel);
  EXPECT_FALSE(context.quit());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(22.0), carico(ids[0]));
  EXPECT_EQ("21", carVert.data().toString());
}

// Loads typed and not saved, then another frame chosen in the list or the
// window closed: asked first. Annulla stays on the frame, the list back on
// it (the frame shown the one highlighted, also after a click on another),
// the loads as typed; No drops them; Sì saves them, and a save refused (a
// load that is no number) keeps the frame and the window as they are.
// Drawn again (the "Carichi Verticali" box), the frame keeps its loads typed.
TEST_F(CarichiTravi, LeavingAFrameOrTheWindowAsksAboutTheTypedLoads) {
  const db::Value letto = carico(ids[0]);
  const QString testoLetto = griglia().text(1, 2);
  const auto chiuso = [&] { return !context.windows().isLoaded<frmTelaio>(); };
  const struct {
    const char* come;
    std::function<void()> lascia;
    std::function<bool()> lasciato;
  } modi[] = {
      {"another frame", [&] { riga(1); }, [&] { return griglia().text(1, 3).toLongLong() != ids[0]; }},
      {"another frame, clicked", [&] { cliccaRiga(1); },
       [&] { return griglia().text(1, 3).toLongLong() != ids[0]; }},
      {"another frame, the down arrow",
       [&] {
         QTest::keyClick(testsupport::control<QTableView>(telai(), "DBGrid1"), Qt::Key_Down);
         QApplication::processEvents();
       },
       [&] { return griglia().text(1, 3).toLongLong() != ids[0]; }},
      {"Chiudi", [&] { telai().findChild<QAction*>(QStringLiteral("Chiudi"))->trigger(); }, chiuso},
      {"the close box", [&] { telai().close(); }, chiuso},
  };
  const struct {
    ui::Answer risposta;
    const char* digitato;
    bool lascia;
  } risposte[] = {{ui::Answer::Cancel, "9", false},
                  {ui::Answer::No, "9", true},
                  {ui::Answer::Yes, "abc", false},
                  {ui::Answer::Yes, "9", true}};
  for (const auto& m : modi) {
    for (const auto& r : risposte) {
      SCOPED_TRACE(testing::Message() << m.come << " " << int(r.risposta) << " " << r.digitato);
      if (chiuso()) centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
      riga(0);
      db().exec("UPDATE Trave SET CaricoVert = ?1 WHERE ID = ?2", {letto, ids[0]});
      telai().disegnaTelaio();
      griglia().setText(1, 2, QString::fromUtf8(r.digitato));
      testsupport::control<QPushButton>(telai(), "SSCommand1")->show();
      QTest::mouseClick(telai().check1(), Qt::LeftButton);  // drawn again: the typed load stays
      EXPECT_EQ(QString::fromUtf8(r.digitato), griglia().text(1, 2));

      // A load refused is named in the question, as its box states it.
      const bool rifiutato = std::string(r.digitato) == "abc";
      const QString rifiuto = QStringLiteral("Carico non valido per la trave 1-2 del piano 1: ") +
                              QString::fromStdString(db::notANumber("abc"));
      dialogs.expectYesNoCancel(rifiutato ? ui::domandaSalvare("Gestione telai", "Telai", {rifiuto}) : kSalvare,
                                r.risposta);
      if (rifiutato) dialogs.expectInfo(rifiuto + QStringLiteral(". Dato non salvato."), QStringLiteral("Gestione telai"));
      m.lascia();
      dialogs.verifyAllUsed();
      EXPECT_EQ(r.lascia, m.lasciato());
      const bool salvato = r.risposta == ui::Answer::Yes && r.lascia;
      EXPECT_EQ(salvato ? db::Value(9.0) : letto, carico(ids[0]));
      if (!r.lascia) {
        EXPECT_EQ(0, testsupport::control<QTableView>(telai(), "DBGrid1")->currentIndex().row());
        EXPECT_EQ(0, telai().cursoreTelai().absolutePosition());
        QApplication::processEvents();
        const QItemSelectionModel* evidenziati = testsupport::control<QTableView>(telai(), "DBGrid1")->selectionModel();
        EXPECT_TRUE(evidenziati->isSelected(testsupport::control<QTableView>(telai(), "DBGrid1")->currentIndex()));
        EXPECT_FALSE(evidenziati->rowIntersectsSelection(1, {}));
        EXPECT_EQ(ids[0], griglia().text(1, 3).toLongLong());
        EXPECT_TRUE(telai().carichiDaSalvare());
        telai().editor1().annullaEdit();
        griglia().setText(1, 2, testoLetto);  // put back by hand: nothing to ask
      }
    }
  }
}

TEST_F(CarichiTravi, PickingABeamPointsItOutOnThePlan) {
  centro().scegliRigaPiano(0);
  // A beam of storey 3 while the plan shows storey 1: the plan switches first.
  cella(5, 0);
  QTest::mouseClick(griglia().viewport(), Qt::LeftButton, {}, griglia().visualRect(griglia().model()->index(5, 0)).center());
  EXPECT_EQ(3, centro().pianoSelezionato());
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  EXPECT_EQ(db::Value(ids[4]), travi.cursoreTravi().value("ID"));
  const ui::Overlay& plan = centro().areaDisegno().overlay();
  EXPECT_TRUE(plan.frameVisible());
  EXPECT_TRUE(plan.markerVisible());
  const QRectF marca = plan.frame();
  EXPECT_EQ(QPointF(marca.left() + marca.width(), marca.top() - marca.width()), plan.marker().topLeft());

  // After a save the beam cursor is as it was: the next pick still finds its beam.
  telai().salvaCarichiTravi();
  centro().setLoadMarkerVisible(false);
  centro().setMarkerVisible(false);
  telai().selezionaTraveDaEtichetta(6);
  EXPECT_EQ(6, griglia().row());
  EXPECT_EQ(2, griglia().col());
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ(griglia().text(6, 2), box()->text());
  EXPECT_EQ(db::Value(ids[5]), travi.cursoreTravi().value("ID"));
  EXPECT_TRUE(plan.frameVisible());
  EXPECT_TRUE(plan.markerVisible());

  // A beam gone from the database: both markers hidden.
  db().exec("DELETE FROM Trave WHERE ID = ?1", {ids[0]});
  cella(1, 0);
  telai().evidenziaTraveInPianta();
  EXPECT_EQ(1, centro().pianoSelezionato());
  EXPECT_FALSE(plan.frameVisible());
  EXPECT_FALSE(plan.markerVisible());
}

TEST_F(CarichiTravi, ALabelPressOpensItsLoadAndTheLoadPictureFollowsTheRow) {
  QTest::mouseClick(telai().check1(), Qt::LeftButton);
  premiEtichetta(4);
  EXPECT_EQ(4, griglia().row());
  EXPECT_EQ(2, griglia().col());
  EXPECT_TRUE(box()->isVisible());
  EXPECT_TRUE(box()->hasFocus() || !telai().isActiveWindow());
  EXPECT_EQ(2, centro().pianoSelezionato());
  // The load picture lies over the current row's beam, as its label does.
  const ui::Overlay::Label* etichetta = overlay().label(frmTelaio::kEtichetteTravi, 4);
  const ui::Overlay::Line* bordo = overlay().line(100);
  ASSERT_NE(nullptr, bordo);
  EXPECT_TRUE(bordo->visible);
  EXPECT_NEAR(etichetta->rect.left(), bordo->p1.x(), 1e-9);
  EXPECT_NEAR(etichetta->rect.top(), bordo->p1.y(), 1e-9);
  EXPECT_NEAR(etichetta->rect.right(), bordo->p2.x(), 1e-9);
  EXPECT_TRUE(overlay().markerVisible());
  EXPECT_EQ(QPointF(0, 0), overlay().marker().topLeft());
  // Without "Carichi Verticali" the labels and the picture stay hidden.
  QTest::mouseClick(telai().check1(), Qt::LeftButton);
  cella(2, 0);
  EXPECT_FALSE(overlay().line(100)->visible);
  EXPECT_FALSE(overlay().label(frmTelaio::kEtichetteTravi, 2)->visible);
}

// A label pressed while a load is being typed: the typed load stays, in its
// box when it is the label's own beam, in its cell when the label is
// another's; a load refused keeps its box on its beam.
TEST_F(CarichiTravi, ALabelPressedWhileALoadIsTypedKeepsIt) {
  QTest::mouseClick(telai().check1(), Qt::LeftButton);
  premiEtichetta(4);
  scrivi(box(), "7");
  premiEtichetta(4);
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ("07", box()->text());
  premiEtichetta(2);
  EXPECT_EQ("7", griglia().text(4, 2));  // as it will be stored
  EXPECT_EQ(2, griglia().row());
  EXPECT_TRUE(box()->isVisible());
  box()->setText("abc");
  dialogs.expectInfo(QStringLiteral("Carico non valido per la trave 2-3 del piano 1: \"abc\" non è un numero. Dato non salvato."),
                     QStringLiteral("Gestione telai"));
  premiEtichetta(5);
  dialogs.verifyAllUsed();
  EXPECT_EQ(2, griglia().row());
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ("abc", box()->text());

  // Its window closed: the question names the refused load; Annulla keeps it in its box.
  dialogs.expectYesNoCancel(
      ui::domandaSalvare("Gestione telai", "Telai",
                         {QStringLiteral("Carico non valido per la trave 2-3 del piano 1: \"abc\" non è un numero")}),
      ui::Answer::Cancel);
  EXPECT_FALSE(telai().close());
  dialogs.verifyAllUsed();
  EXPECT_EQ("abc", box()->text());
}

// ---- the writer from the window ----

TEST_F(FinestraTelai, CalcolaFinaleWritesTheGoldenFileWithTheBusyFlag) {
  prova();
  struct Flag : QObject {
    explicit Flag(frmTelaio& w) : w(w) { qApp->installEventFilter(this); }
    ~Flag() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
      if (qobject_cast<frames::frmProg*>(o) && e->type() == QEvent::Show) visti.push_back(w.scritturaInCorso());
      return false;
    }
    frmTelaio& w;
    std::vector<bool> visti;
  } flag(telai());
  const frames::EsitoScrittura esito = telai().calcolaFinale(frames::TelaiComposti(letto()));
  EXPECT_TRUE(esito.ok);
  EXPECT_EQ(std::vector<bool>({true}), flag.visti);
  EXPECT_FALSE(telai().scritturaInCorso());
  EXPECT_EQ(framestest::leggiFile(std::filesystem::path(BRELVOX_SOURCE_DIR) / "tests/app/frames/golden/prova.inp"),
            framestest::leggiFile(esito.fileInput));
  EXPECT_FALSE(telai().isVisible());

  db().exec("DELETE FROM Telaio");
  db().exec("DELETE FROM Campata_Telaio");
  dialogs.expectInfo("Impossibile scrivere il file dati: il cantiere non contiene telai.", framestest::kTitoloErrore);
  EXPECT_FALSE(telai().calcolaFinale(frames::TelaiComposti(letto())).ok);
  EXPECT_FALSE(telai().scritturaInCorso());
  EXPECT_FALSE(context.windows().isLoaded<frames::frmProg>());
}

}  // namespace
