#include "app/editors/FrmPil.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <algorithm>

#include "EditorFixture.h"
#include "app/db/Schema.h"
#include "support/db/AltroProgramma.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/Fotografia.h"

namespace {

using editors::FrmPil;

const QString kPianoIntero = QStringLiteral(
    "L'operazione modificherà la sezione a tutti i pilastri del piano in esame.  Sez n° 2  Base: 0,3  "
    "Alt: 0,5.  Proseguire ?");

class FrmPilTest : public modeltest::EditorTest {
 protected:
  FrmPilTest() { pil().bindStorey(scuola, 1); }

  FrmPil& pil() { return context.windows().get<FrmPil>(); }
  QTableView* grid() { return control<QTableView>(pil(), "DBGrid1"); }
  // The current column (0-based row of the storey) and section type (Sez).
  void choose(int row, std::int64_t sez) {
    pil().cursorePilastri().setAbsolutePosition(row);
    ASSERT_TRUE(pil().data2().findFirst("Sez", sez));
  }
  // Sezione, Base, Alt of one column.
  std::vector<db::Value> section(std::int64_t storey, std::int64_t number) {
    return {pilastro(storey, number, "Sezione"), pilastro(storey, number, "Base"), pilastro(storey, number, "Alt")};
  }
  static std::vector<db::Value> sides(std::int64_t sez, double base, double alt) { return {sez, base, alt}; }
};

TEST_F(FrmPilTest, OpensHiddenNarrowOnTopWithTheColumnsOfTheBoundStorey) {
  FrmPil& window = pil();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ("PILASTRI DEL PIANO 1", window.windowTitle());
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // The design's 296 pixels, or more when the title needs them.
  EXPECT_EQ(QSize(std::max(296, ui::larghezzaTitolo(window.windowTitle())), 306), window.size());
  EXPECT_EQ(std::make_optional(std::pair<std::int64_t, std::int64_t>(scuola, 1)), window.boundStorey());

  QAbstractItemModel* m = grid()->model();
  ASSERT_EQ(4, m->rowCount());
  const struct {
    int column;
    const char* caption;
    int width;
    const char* first;
  } shown[] = {{3, "Pil", 26, "1"},
               {6, "Sez", 26, "1"},
               {7, "Base", 30, "0,30"},
               {8, "Alt", 30, "0,30"},
               {9, "Stato Asta Presente", 55, "SI"},
               {10, "HPiano", 40, "3,00"}};
  int visible = 0;
  for (int c = 0; c < int(db::table("Pilastro").fields.size()); ++c) visible += grid()->isColumnHidden(c) ? 0 : 1;
  EXPECT_EQ(6, visible);
  for (const auto& s : shown) {
    SCOPED_TRACE(s.caption);
    EXPECT_FALSE(grid()->isColumnHidden(s.column));
    EXPECT_EQ(s.caption, m->headerData(s.column, Qt::Horizontal).toString());
    EXPECT_EQ(s.width, grid()->columnWidth(s.column));
    EXPECT_EQ(s.first, m->index(0, s.column).data().toString());
    EXPECT_FALSE(m->flags(m->index(0, s.column)) & Qt::ItemIsEditable);
  }
  EXPECT_EQ("PILASTRI", control<QLabel>(window, "DBGrid1Caption")->text());
  EXPECT_EQ(QColor(255, 255, 192), grid()->palette().color(QPalette::Base));
  EXPECT_TRUE(grid()->verticalHeader()->isVisibleTo(&window));
  EXPECT_GE(grid()->horizontalHeader()->height(), 2 * grid()->horizontalHeader()->fontMetrics().lineSpacing());

  auto* sezioni = control<QTableView>(window, "DBGrid2");
  EXPECT_EQ("SEZIONI ", control<QLabel>(window, "DBGrid2Caption")->text());
  EXPECT_EQ(QColor(255, 224, 192), sezioni->palette().color(QPalette::Base));
  const QStringList captions = {"Sez", "Base", "Alt"};
  const int widths[] = {26, 30, 30};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(captions[c], sezioni->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(widths[c], sezioni->columnWidth(c));
  }
  EXPECT_EQ("0,50", sezioni->model()->index(1, 2).data().toString());  // Sez 2, in table order

  EXPECT_EQ(QStringList({"Cambia Sezione al  Pilastro  in esame", "Cambia Sezione  Pilastro a tutto il Piano in esame",
                         "Imposta presenza di tutte le aste", "Imposta assenza di tutte le aste",
                         "Esporta Sezioni Pilastro del Piano Selezionato a tutti i Piani", "Chiudi"}),
            menuTexts(window));
  EXPECT_EQ(QKeySequence(Qt::Key_F2), menuItem(window, "mnuCambiaSezPil")->shortcut());
  EXPECT_EQ(QKeySequence(Qt::Key_F1), menuItem(window, "MnuChiudi")->shortcut());
  EXPECT_EQ("Cambia Sezione (F2)", control<QAbstractButton>(window, "SSCommand1")->text());
  EXPECT_EQ("Imposta come Asta Presente", control<QAbstractButton>(window, "SSCommand3")->text());
  EXPECT_EQ("Imposta come Asta  Assente", control<QAbstractButton>(window, "SSCommand4")->text());

  // Another storey: its columns, its caption.
  window.bindStorey(scuola, 3);
  EXPECT_EQ("PILASTRI DEL PIANO 3", window.windowTitle());
  EXPECT_EQ(4, m->rowCount());
  EXPECT_EQ(db::Value(std::int64_t(3)), window.cursorePilastri().value("Piano"));

  menuItem(window, "MnuChiudi")->trigger();
  EXPECT_FALSE(context.windows().isLoaded<FrmPil>());
  EXPECT_FALSE(pil().boundStorey());  // a fresh window on the open job's columns, none of another job
  EXPECT_EQ(12, pil().cursorePilastri().rowCount());
}

TEST_F(FrmPilTest, SectionPanelWidensAndNarrowsTheWindowCentredEachTime) {
  FrmPil& window = pil();
  auto* check = control<QCheckBox>(window, "Check1");
  EXPECT_FALSE(check->isChecked());
  const QRect screen = window.screen()->geometry();
  for (auto [ticked, width] : {std::pair{true, 448}, std::pair{false, 296}}) {
    width = std::max(width, ui::larghezzaTitolo(window.windowTitle()));
    check->setChecked(ticked);
    EXPECT_EQ(QSize(width, 306), window.size());
    EXPECT_EQ(QPoint((screen.width() - width) / 2, (screen.height() - 306) / 2), window.pos());
  }
}

TEST_F(FrmPilTest, SingleSectionChangeWritesTheCurrentColumnOnlyAndRedraws) {
  const auto before = snapshot();
  for (const char* how : {"button", "F2"}) {
    SCOPED_TRACE(how);
    choose(1, how[0] == 'b' ? 2 : 5);
    if (how[0] == 'b') {
      click(pil(), "SSCommand1");
    } else {
      menuItem(pil(), "mnuCambiaSezPil")->trigger();
    }
  }
  EXPECT_EQ(sides(5, 0.6, 0.3), section(1, 2));
  EXPECT_EQ(2, view.redraws);
  db().exec("UPDATE Pilastro SET Sezione = 1, Base = 0.3, Alt = 0.3");
  EXPECT_EQ(before, snapshot());  // nothing else was touched

  // Without a current column or a current section: nothing written, drawn or said.
  pil().bindStorey(scuola, 9);
  click(pil(), "SSCommand1");
  pil().bindStorey(scuola, 1);
  pil().data2().setRecordSource({"Sezioni", {{{"Sez", db::Op::Eq, std::int64_t(99)}}}, {}});
  EXPECT_TRUE(pil().data2().refresh().isOk());
  menuItem(pil(), "mnuCambiaSezPil")->trigger();
  menuItem(pil(), "mnuCambiaSezPilTuttoPiano")->trigger();  // asks nothing either
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(2, view.redraws);
}

TEST_F(FrmPilTest, WholeStoreySectionChangeAsksThenChangesThatStoreyOnlyWithoutRedraw) {
  choose(0, 2);
  const auto before = snapshot();
  dialogs.expectYesNo(kPianoIntero, false);
  menuItem(pil(), "mnuCambiaSezPilTuttoPiano")->trigger();
  EXPECT_EQ(before, snapshot());

  dialogs.expectYesNo(kPianoIntero, true);
  pil().bindStorey(scuola, 2);
  menuItem(pil(), "mnuCambiaSezPilTuttoPiano")->trigger();
  for (std::int64_t storey : {1, 2, 3}) {
    for (std::int64_t number : {1, 2, 3, 4}) {
      EXPECT_EQ(storey == 2 ? sides(2, 0.3, 0.5) : sides(1, 0.3, 0.3), section(storey, number)) << storey << number;
    }
  }
  EXPECT_EQ(0, view.redraws);
  EXPECT_EQ(4, pil().cursorePilastri().rowCount());
  EXPECT_EQ("0,50", grid()->model()->index(0, 8).data().toString());  // refreshed
}

TEST_F(FrmPilTest, PresenceOfAllColumnsAndOfOneRedraws) {
  dialogs.expectYesNo(QStringLiteral("Impostare assenza di tutte le aste ?"), false);
  menuItem(pil(), "mnuImpostaAssenzaTutteAste")->trigger();
  EXPECT_EQ(0, view.redraws);

  dialogs.expectYesNo(QStringLiteral("Impostare assenza di tutte le aste ?"), true);
  menuItem(pil(), "mnuImpostaAssenzaTutteAste")->trigger();
  EXPECT_EQ(1, view.redraws);
  for (std::int64_t storey : {1, 2}) {
    for (std::int64_t number : {1, 4}) {
      EXPECT_EQ(db::Value(std::string(storey == 1 ? "NO" : "SI")), pilastro(storey, number, "Presente"));
    }
  }

  pil().cursorePilastri().setAbsolutePosition(2);
  click(pil(), "SSCommand3");
  EXPECT_EQ(db::Value(std::string("SI")), pilastro(1, 3, "Presente"));
  EXPECT_EQ(db::Value(std::string("NO")), pilastro(1, 4, "Presente"));
  EXPECT_EQ(2, view.redraws);

  dialogs.expectYesNo(QStringLiteral("Impostare presenza di tutte le aste ?"), true);
  menuItem(pil(), "mnuImpostaPresTutteAste")->trigger();
  EXPECT_EQ(std::vector<db::Value>(12, db::Value(std::string("SI"))), field("Pilastro", "Presente"));
  click(pil(), "SSCommand4");
  EXPECT_EQ(4, view.redraws);
}

TEST_F(FrmPilTest, ExportCopiesTheStoreysSectionsToTheStoreysAbove) {
  const QString question =
      QStringLiteral("Esportare le sezioni dei pilastri del piano selezionato a tutti i piani superiori ?");
  // Storey 2 carries its own sections: column n gets section n + 1.
  for (std::int64_t n : {1, 2, 3, 4}) {
    db().exec(
        "UPDATE Pilastro SET Sezione = ?, Base = ?, Alt = ? WHERE NumCantiere = ? AND Piano = 2 AND NumPilastro = ?",
        {n + 1, 0.1 * double(n), 0.5, scuola, n});
  }
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 3 AND NumPilastro = 4", {scuola});
  const auto before = snapshot();

  dialogs.expectYesNo(question, false);
  pil().bindStorey(scuola, 2);
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  EXPECT_EQ(before, snapshot());

  dialogs.expectYesNo(question, true);
  pil().bindStorey(scuola, 3);  // the top storey: nothing above
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  EXPECT_EQ(before, snapshot());

  dialogs.expectYesNo(question, true);
  pil().bindStorey(scuola, 2);
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  for (std::int64_t n : {1, 2, 3}) EXPECT_EQ(section(2, n), section(3, n)) << n;
  EXPECT_EQ(sides(1, 0.3, 0.3), section(1, 1));  // below: untouched
  EXPECT_EQ(std::vector<db::Value>(8, db::Value(std::int64_t(1))), field("Pilastro", "Sezione", altro));
  EXPECT_EQ(0, view.redraws);

  // A section another program changed since the grid read it is not copied
  // unseen: the copy is refused with the one text, and nothing is written.
  pil().bindStorey(scuola, 2);
  testsupport::altroProgramma(db().path(), "UPDATE Pilastro SET Sezione = 9 WHERE Piano = 2 AND NumPilastro = 1");
  const auto changed = snapshot();
  dialogs.expectYesNo(question, true);
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del pilastro 1 del piano 2"));
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  dialogs.verifyAllUsed();
  EXPECT_EQ(changed, snapshot());
}

TEST_F(FrmPilTest, CheckWarnsOnceForEachSectionWhoseTransposedTypeIsMissing) {
  auto set = [this](std::int64_t storey, std::int64_t number, const db::Value& sez, double base, double alt) {
    db().exec(
        "UPDATE Pilastro SET Sezione = ?, Base = ?, Alt = ? WHERE NumCantiere = ? AND Piano = ? AND NumPilastro = ?",
        {sez, base, alt, scuola, storey, number});
  };
  const struct {
    const char* name;
    std::function<void()> arrange;
    QStringList messages;
  } cases[] = {
      {"transposed type present", [&] { set(1, 1, std::int64_t(2), 0.3, 0.5); }, {}},
      {"absent, on several storeys",
       [&] {
         db().exec("DELETE FROM Sezioni WHERE Sez = 3");
         for (std::int64_t storey : {1, 2, 3}) set(storey, 2, std::int64_t(2), 0.3, 0.5);
       },
       {"Attenzione!! Bisogna creare una sezione  .5 x  .3"}},
      {"square", [&] { set(1, 1, std::int64_t(8), 0.4, 0.4); }, {}},
      {"no section number", [&] { set(1, 1, std::monostate{}, 0.3, 0.6); }, {}},
      {"two missing, by section number",
       [&] {
         db().exec("DELETE FROM Sezioni WHERE Sez IN (3, 6)");
         set(1, 1, std::int64_t(7), 0.4, 0.3);
         set(2, 1, std::int64_t(2), 0.3, 0.5);
         set(3, 3, std::int64_t(2), 0.3, 0.6);  // the first column met gives the sides
       },
       {"Attenzione!! Bisogna creare una sezione  .5 x  .3", "Attenzione!! Bisogna creare una sezione  .3 x  .4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("UPDATE Pilastro SET Sezione = 1, Base = 0.3, Alt = 0.3");
    db().exec("DELETE FROM Sezioni");
    db().exec(
        "INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (1, 0.3, 0.3), (2, 0.3, 0.5), (3, 0.5, 0.3), "
        "(6, 0.3, 0.4), (7, 0.4, 0.3), (8, 0.4, 0.4)");
    c.arrange();
    for (const QString& message : c.messages) dialogs.expectInfo(message);
    pil().verificaSezioni();
    dialogs.verifyAllUsed();
  }
  EXPECT_EQ(0, view.redraws);

  context.setOpenJob(std::nullopt);
  dialogs.expectInfo(modeltest::kNessunCantiereAperto);
  pil().verificaSezioni();
}

TEST_F(FrmPilTest, RowChangeMarksTheColumnOnThePlanOnlyWhileTheGridHasTheFocus) {
  // The application's structure window: its label template is 0,4 m wide at scale 200.
  context.wireView<context::StructureView, structure::Centro>();
  structure::Centro& centro = context.windows().get<structure::Centro>();
  centro.setFloors(3);
  centro.setScaleText("200");
  centro.selectFloor(0);
  centro.selectView(0);
  db().exec(
      "UPDATE Pilastro SET BarX = 4.5, BarY = 2.25, InterPiano = 3.2 WHERE NumCantiere = ? AND Piano = 1 AND "
      "NumPilastro = 3",
      {scuola});
  pil().bindStorey(scuola, 1);

  pil().cursorePilastri().setAbsolutePosition(2);  // a move of the program, no focus
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_TRUE(centro.popup().infoLines().isEmpty());

  focus(grid(), true);
  EXPECT_TRUE(pil().focusFlag());
  grid()->setCurrentIndex(grid()->model()->index(2, 7));  // another column of the same row
  EXPECT_TRUE(centro.markerVisible());
  const QRectF marker = centro.markerRect();
  EXPECT_DOUBLE_EQ(4.3, marker.left());
  EXPECT_DOUBLE_EQ(2.45, marker.top());
  EXPECT_DOUBLE_EQ(0.4, marker.width());
  EXPECT_DOUBLE_EQ(0.4, marker.height());
  EXPECT_EQ(QStringList({"Pilasto n° 3", "Piano n° 1", "Base = 0,3", "Alt =  0,3", "BarX = 4,5", "BarY = 2,25",
                         "H Piano =  3,2"}),
            centro.popup().infoLines());
  EXPECT_TRUE(centro.popup().infoVisible());

  // In a 3D view the frame moves but its visibility stays.
  centro.setMarkerVisible(false);
  centro.selectView(1);
  grid()->setCurrentIndex(grid()->model()->index(0, 7));
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_DOUBLE_EQ(0.8, centro.markerRect().left());
  EXPECT_EQ("Pilasto n° 1", centro.popup().infoLines().value(0));
  centro.selectView(0);
  grid()->setCurrentIndex(grid()->model()->index(1, 7));
  EXPECT_TRUE(centro.markerVisible());

  focus(grid(), false);
  EXPECT_FALSE(pil().focusFlag());
  grid()->setCurrentIndex(grid()->model()->index(3, 7));
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_EQ("Pilasto n° 2", centro.popup().infoLines().value(0));
}

// The picture shows the storey's columns, the sections beside them and every caption.
TEST_F(FrmPilTest, Screenshot) {
  pil().bindStorey(scuola, 2);
  control<QCheckBox>(pil(), "Check1")->setChecked(true);
  pil().show();
  const QImage foto = testsupport::fotografa(pil(), "frmpil.png");
  EXPECT_EQ(pil().size(), foto.size());
  testsupport::expectTestiMostrati(foto, pil());
  auto* columns = control<QTableView>(pil(), "DBGrid1");
  testsupport::expectRigheMostrate(foto, pil(), *columns, columns->model()->rowCount());
  testsupport::expectRigheMostrate(foto, pil(), *control<QTableView>(pil(), "DBGrid2"), 3);
}

}  // namespace
