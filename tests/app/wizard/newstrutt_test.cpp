#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <functional>

#include "app/editors/FrmPiano.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/wizard/NewStrutt.h"
#include "support/db/AltroProgramma.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Fotografia.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/TastiGriglia.h"

namespace {

using db::Value;
using Rows = std::vector<std::vector<Value>>;
using wizard::NewStrutt;

const QString kNomeNonValido = QStringLiteral("Nome Cantiere non valido");
const QString kPrompt = QStringLiteral("Digitare il nome del Cantiere");
const QString kPromptTitle = QStringLiteral("Inserimento nuovo cantiere");

class NewStruttTest : public modeltest::ModelTest {
 public:  // the case tables call the helpers
  NewStrutt& wizard() { return context.windows().get<NewStrutt>(); }
  ui::FlexGrid& grid(int i) { return wizard().grid(i); }
  QString cell(int i, int r, int c) { return grid(i).text(r, c); }
  QStringList row(int i, int r) {
    QStringList texts;
    for (int c = 0; c < grid(i).cols(); ++c) texts << cell(i, r, c);
    return texts;
  }
  void press(const char* button) { click(wizard(), button); }
  void choose(const char* list, int value) { control<QListWidget>(wizard(), list)->setCurrentRow(value - 1); }
  int page() { return control<QTabWidget>(wizard(), "SSTab1")->currentIndex(); }
  std::vector<bool> visibleTabs() {
    auto* tabs = control<QTabWidget>(wizard(), "SSTab1");
    return {tabs->isTabVisible(0), tabs->isTabVisible(1), tabs->isTabVisible(2)};
  }
  QString caption(const char* label) { return control<QLabel>(wizard(), label)->text(); }

  // The wizard opened from the job list, in front and active.
  void open() {
    click(lista(), "SSCommand5");
    wizard().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard()));
  }
  // The user types into a cell of an editable grid; the edit stays open.
  void typeInCell(int i, int r, int c, const QString& text) {
    grid(i).setFocus();
    grid(i).setCurrentCell(r, c);
    QTest::keyClick(&grid(i), text.at(0).toLatin1());
    QTest::keyClicks(wizard().editor(i).box(), text.mid(1));
  }
  // Floors, grid and lines with the given counts, up to page 2.
  void generate(int floors, int nX, int nY) {
    choose("List1", floors);
    press("SSCommand1");
    press("SSCommand12");
    choose("List2", nX);
    choose("List3", nY);
    press("SSCommand6");
    press("SSCommand7");
    press("SSCommand11");
  }
  // "Salva Struttura" with the name the user types (nullopt: Annulla), then
  // the message expected, if any. `fallisce`: the save fails, and the name is
  // asked again with what was typed, given up (Annulla).
  void save(const std::optional<QString>& name, const QString& message = {}, bool fallisce = false) {
    dialogs.expectInput(kPrompt, name, kPromptTitle);
    if (!message.isEmpty()) dialogs.expectInfo(message);
    if (fallisce) dialogs.expectInput(kPrompt, std::nullopt, kPromptTitle);
    press("Command3");
    dialogs.verifyAllUsed();
    if (fallisce) {
      EXPECT_EQ(name, dialogs.prompts().back().defaultText);
    }
  }
  // The wizard closed, what was made dropped ("Salvare le modifiche?" No).
  void chiudiScartando() {
    if (wizard().digitato()) {
      dialogs.expectYesNoCancel(ui::domandaSalvare(wizard().windowTitle(), QString()), ui::Answer::No);
    }
    wizard().close();
    dialogs.verifyAllUsed();
  }
  // Page 1 with its tables made from the lists.
  void toPage1() {
    press("SSCommand12");
    press("SSCommand6");
    press("SSCommand7");
  }
  Rows all(db::LiteralSql sql) { return db().query(sql); }
  std::int64_t count(db::LiteralSql sql) { return std::get<std::int64_t>(db().queryValue(sql)); }
  std::vector<std::int64_t> counts() {
    return {count("SELECT count(*) FROM Cantiere"), count("SELECT count(*) FROM Piano"),
            count("SELECT count(*) FROM Pilastro"), count("SELECT count(*) FROM Trave"),
            count("SELECT count(*) FROM Telaio"),   count("SELECT count(*) FROM Campata_Telaio")};
  }
};

// The floor window and the wizard never show one row at once: the wizard's
// storeys belong to a job that is not in the database until "Salva
// Struttura" writes it as a new job (and closes the wizard), never over a row
// of a job the floor window shows. So no save of one can come over a value
// typed in the other: a storey height typed in the floor window and not yet
// saved stays typed through the wizard's save, and its own save stores it.
TEST_F(NewStruttTest, AStructureSavedLeavesAHeightTypedInTheFloorWindowToItsOwnSave) {
  const std::int64_t aperto = job("Aperto");
  apri(aperto);
  ASSERT_TRUE(piani().mostraPerPiano(aperto, 1));
  type(control<QLineEdit>(piani(), "Text3"), "4,5");
  open();
  generate(2, 2, 2);
  save(QStringLiteral("Nuovo"));
  EXPECT_EQ(2, count("SELECT count(*) FROM Cantiere"));
  EXPECT_EQ("4,5", control<QLineEdit>(piani(), "Text3")->text());
  click(piani(), "SSCommand11");
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(4.5), db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1", {aperto}));
}

TEST_F(NewStruttTest, LoadsItsDefaultsShowingOnlyPageZero) {
  open();
  NewStrutt& w = wizard();
  EXPECT_EQ("CREAZIONE GUIDATA  DI UNA NUOVA STRUTTURA", w.windowTitle());
  EXPECT_TRUE(w.isMaximized());
  EXPECT_FALSE(w.isModal());
  EXPECT_EQ(0, page());
  EXPECT_EQ((std::vector<bool>{true, false, false}), visibleTabs());
  auto* tabs = control<QTabWidget>(w, "SSTab1");
  EXPECT_EQ(QStringList({"Creazione Piani", "Creazione Struttura Edificio", "Schema Strutturale Edificio"}),
            QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}));

  const struct {
    const char* name;
    int count;
    const char *first, *last, *selected;
  } lists[] = {{"List1", 15, "1", "15", "2"}, {"List2", 200, "1", "200", "4"}, {"List3", 200, "1", "200", "4"}};
  for (const auto& l : lists) {
    auto* list = control<QListWidget>(w, l.name);
    EXPECT_EQ(l.count, list->count()) << l.name;
    EXPECT_EQ(l.first, list->item(0)->text());
    EXPECT_EQ(l.last, list->item(l.count - 1)->text());
    EXPECT_EQ(l.selected, list->currentItem()->text());
  }
  const struct {
    const char* name;
    int count;
    const char *first, *second, *last, *shown;
  } combos[] = {{"Combo1", 61, "1,00", "1,10", "7,00", "3,00"},
                {"Combo2", 61, "1,00", "1,10", "7,00", "3,00"},
                {"Combo4", 181, "1,00", "1,05", "10,00", "4,00"},
                {"Combo5", 181, "1,00", "1,05", "10,00", "4,00"}};
  for (const auto& c : combos) {
    auto* box = control<QComboBox>(w, c.name);
    EXPECT_EQ(c.count, box->count()) << c.name;
    EXPECT_EQ(c.first, box->itemText(0));
    EXPECT_EQ(c.second, box->itemText(1));
    EXPECT_EQ(c.last, box->itemText(c.count - 1));
    EXPECT_EQ(c.shown, box->currentText());
    EXPECT_TRUE(box->isEditable());
  }
  EXPECT_EQ("1,00", control<QLineEdit>(w, "Text1")->text());
  EXPECT_EQ("1,00", control<QLineEdit>(w, "Text2")->text());

  EXPECT_EQ(QStringList({"N° Piano", "H Piano (m)", "Sez Pil  N°", "BaseX Pil (m)", "AltY Pil (m)", "Sez Trave  N°",
                         "Base Trave (m)", "Alt  Trave (m)"}),
            row(0, 0));
  EXPECT_EQ(1, grid(0).rows());
  for (int c = 0; c < 8; ++c) EXPECT_GE(grid(0).columnWidth(c), 73);  // wider where its heading needs it
  EXPECT_EQ(std::pair(1, 4), std::pair(grid(1).rows(), grid(1).cols()));
  for (const char* hidden : {"Grid(0)", "Label10", "Picture1", "Picture2", "SSCommand12"}) {
    EXPECT_FALSE(control<QWidget>(w, hidden)->isVisible()) << hidden;
  }
  for (const char* frame : {"Label9", "Label18", "Label19"}) EXPECT_EQ("PIANO", caption(frame));
  // Editor boxes on the four editable grids only.
  for (int i = 0; i < 9; ++i) {
    auto* box = grid(i).findChild<QLineEdit*>(QStringLiteral("Text(%1)").arg(i));
    EXPECT_EQ(i < 4, box != nullptr) << i;
  }

  // The button only brings the open wizard to the front; the close box discards it.
  click(lista(), "SSCommand5");
  EXPECT_EQ(&w, &wizard());
  w.close();
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
}

TEST_F(NewStruttTest, FloorsTakeTheColumnPickersAndTheBeamPickersSections) {
  open();
  control<QTableView>(wizard(), "DBGrid2")->setCurrentIndex(
      control<QTableView>(wizard(), "DBGrid2")->model()->index(3, 0));  // section 4: 0,30 x 0,60
  EXPECT_EQ(QStringList({"4", "0,3", "0,6"}), QStringList({caption("Label16"), caption("Label14"), caption("Label12")}));
  EXPECT_EQ(QStringList({"1", "0,3", "0,3"}), QStringList({caption("Label3"), caption("Label5"), caption("Label7")}));
  EXPECT_GE(control<QTableView>(wizard(), "DBGrid1")->columnWidth(2), 40);

  control<QComboBox>(wizard(), "Combo1")->setCurrentText("3,5");  // typed, with the two decimals the floors keep
  choose("List1", 3);
  press("SSCommand1");
  ASSERT_EQ(4, grid(0).rows());
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(QStringList({QString::number(r), "3,50", "1", "0,3", "0,3", "4", "0,3", "0,6"}), row(0, r));
  }
  EXPECT_EQ(1, grid(0).row());
  for (const char* shown : {"Grid(0)", "Label10", "Picture1", "Picture2", "SSCommand12"}) {
    EXPECT_TRUE(control<QWidget>(wizard(), shown)->isVisible()) << shown;
  }
  EXPECT_EQ("PIANO N° 1", caption("Label9"));

  // Applica commits an open edit first, then writes through the current cell.
  typeInCell(0, 2, 1, "5,5");
  control<QTableView>(wizard(), "DBGrid1")->setCurrentIndex(
      control<QTableView>(wizard(), "DBGrid1")->model()->index(10, 0));  // section 11: 0,50 x 0,50
  press("SSCommand3");
  EXPECT_EQ(QStringList({"2", "5,50", "11", "0,5", "0,5", "4", "0,3", "0,6"}), row(0, 2));
  EXPECT_EQ(std::pair(2, 4), std::pair(grid(0).row(), grid(0).col()));
  for (const char* frame : {"Label9", "Label18", "Label19"}) EXPECT_EQ("PIANO N° 2", caption(frame));
  EXPECT_EQ(QColor(192, 192, 192), grid(0).cellBackground(2, 4));
  EXPECT_EQ(grid(0).backColor(), grid(0).cellBackground(2, 1));

  control<QComboBox>(wizard(), "Combo2")->setCurrentText("4,20");
  press("SSCommand5");
  EXPECT_EQ("4,20", cell(0, 2, 1));
  EXPECT_EQ(std::pair(2, 1), std::pair(grid(0).row(), grid(0).col()));
  grid(0).setCurrentCell(3, 5);
  press("SSCommand4");
  EXPECT_EQ(QStringList({"3", "3,50", "1", "0,3", "0,3", "4", "0,3", "0,6"}), row(0, 3));
  EXPECT_EQ(std::pair(3, 7), std::pair(grid(0).row(), grid(0).col()));
  EXPECT_EQ(grid(0).backColor(), grid(0).cellBackground(3, 5));

  // A second Crea Piani discards what was applied and typed.
  press("SSCommand1");
  EXPECT_EQ(QStringList({"2", "3,50", "11", "0,5", "0,5", "4", "0,3", "0,6"}), row(0, 2));
}

// The row pressed in a picker is the one applied: a press on the row the
// picker shows only in part, with the hand's slight move towards the edge,
// and a press dragged on over other rows, scroll nothing and choose nothing else.
TEST_F(NewStruttTest, APickerAppliesTheRowPressed) {
  open();
  press("SSCommand1");
  const struct {
    const char* picker;
    const char* apply;
    int firstColumn;
  } pickers[] = {{"DBGrid1", "SSCommand3", 2}, {"DBGrid2", "SSCommand4", 5}};
  for (const auto& k : pickers) {
    SCOPED_TRACE(k.picker);
    auto* view = control<QTableView>(wizard(), k.picker);
    QWidget* viewport = view->viewport();
    const QAbstractItemModel& model = *view->model();
    int cut = -1;  // the first row whose bottom the picker does not show
    for (int r = 0; r < model.rowCount() && cut < 0; ++r) {
      if (view->visualRect(model.index(r, 0)).bottom() >= viewport->height()) cut = r;
    }
    ASSERT_GT(cut, 1);
    const QRect cutRect = view->visualRect(model.index(cut, 0));
    const QPoint onCut(cutRect.center().x(), (cutRect.top() + viewport->height()) / 2);
    const QPoint onFirst = view->visualRect(model.index(0, 0)).center();
    const struct {
      int row;
      QPoint from, to;
    } gestures[] = {{cut, onCut, onCut + QPoint(0, 2)}, {0, onFirst, onCut}};
    for (const auto& g : gestures) {
      view->setCurrentIndex(model.index(cut - 1, 0));
      const int scrolled = view->verticalScrollBar()->value();
      QTest::mousePress(viewport, Qt::LeftButton, {}, g.from);
      QTest::mouseMove(viewport, g.to);
      QTest::qWait(200);  // long enough for the scrolling of a drag near the edge
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, g.to);
      EXPECT_EQ(g.row, view->currentIndex().row());
      EXPECT_EQ(scrolled, view->verticalScrollBar()->value());
      grid(0).setCurrentCell(1, 1);
      press(k.apply);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(model.index(g.row, c).data().toString(), cell(0, 1, k.firstColumn + c)) << g.row << ", " << c;
      }
    }
  }
}

// Another program holds the database: the wizard says its section tables
// could not be read and does not open on empty ones; once let go, the next
// opening reads them, and "Crea Struttura" and the save work.
TEST_F(NewStruttTest, SectionTablesThatCannotBeReadAreSaidSoAndReadAtTheNextOpening) {
  lista().show();
  {
    testsupport::LockOfAnotherProgram lock(tdb.paths().database());
    dialogs.expectInfo(testsupport::letturaInUso(db()));
    testsupport::azioneUtente([&] { click(lista(), "SSCommand5"); });
    dialogs.verifyAllUsed();
    EXPECT_FALSE(wizard().isVisible());
  }
  open();
  for (const char* picker : {"DBGrid1", "DBGrid2"}) {
    EXPECT_EQ(12, control<QTableView>(wizard(), picker)->model()->rowCount()) << picker;
  }
  generate(2, 2, 2);
  EXPECT_EQ(2, page());
  EXPECT_EQ(QStringList({"1", "0,3", "0,3"}), row(4, 1).mid(4, 3));  // the first section, from the picker
  save(QStringLiteral("Prova"));
  EXPECT_EQ((std::vector<std::int64_t>{1, 2, 8, 8, 4, 8}), counts());
}

TEST_F(NewStruttTest, PagesChangeOnlyThroughTheButtonsAndResetAsTheyShould) {
  open();
  press("SSCommand1");
  press("SSCommand12");
  EXPECT_EQ(1, page());
  EXPECT_EQ((std::vector<bool>{false, true, false}), visibleTabs());
  EXPECT_FALSE(control<QWidget>(wizard(), "Picture3")->isVisible());

  choose("List2", 3);
  choose("List3", 2);
  press("SSCommand6");
  EXPECT_TRUE(control<QWidget>(wizard(), "Picture3")->isVisible());
  EXPECT_EQ(QStringList({"4", "5", "6"}), row(1, 1));
  EXPECT_EQ(QStringList({"1", "2", "3"}), row(1, 2));
  EXPECT_EQ(40, grid(1).columnWidth(0));
  typeInCell(1, 2, 2, "30");  // retyped number: in the labels only after Crea Fili Pilastri
  press("SSCommand7");
  EXPECT_TRUE(control<QWidget>(wizard(), "Picture4")->isVisible());
  EXPECT_EQ(QStringList({"Pil n° 1", "Pil n° 2", "Pil n° 30"}), row(2, 0));
  EXPECT_EQ(QStringList({"1,00", "5,00", "9,00"}), row(2, 1));
  EXPECT_EQ(53, grid(2).columnWidth(0));
  EXPECT_EQ(QStringList({"Pil n° 4", "5,00"}), row(3, 1));
  EXPECT_EQ(QStringList({"Pil n° 1", "1,00"}), row(3, 2));

  press("Command1");  // back to page 0: nothing reset
  EXPECT_EQ((std::vector<bool>{true, false, false}), visibleTabs());
  EXPECT_EQ(3, grid(0).rows());
  press("SSCommand12");  // page 1 starts empty again
  EXPECT_FALSE(control<QWidget>(wizard(), "Picture3")->isVisible());
  EXPECT_FALSE(control<QWidget>(wizard(), "Picture4")->isVisible());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(1, grid(i).rows()) << i;

  press("SSCommand6");
  press("SSCommand7");
  press("SSCommand11");
  EXPECT_EQ((std::vector<bool>{false, false, true}), visibleTabs());
  press("Command2");  // back to page 1: the tables stay
  EXPECT_EQ((std::vector<bool>{false, true, false}), visibleTabs());
  EXPECT_EQ(QStringList({"1", "2", "3"}), row(1, 2));
  EXPECT_TRUE(control<QWidget>(wizard(), "Picture4")->isVisible());
}

TEST_F(NewStruttTest, TypedTextsReachTheGeneratedTablesAsTheyStand) {
  open();
  control<QComboBox>(wizard(), "Combo1")->setCurrentText("3,5");
  choose("List1", 1);
  press("SSCommand1");
  press("SSCommand12");
  choose("List2", 3);
  choose("List3", 2);
  press("SSCommand6");
  press("SSCommand7");
  typeInCell(1, 1, 2, "60");   // column 6 renumbered
  typeInCell(2, 1, 1, "5,5");  // X of the second line
  typeInCell(3, 1, 1, "6");    // Y of the top row
  press("SSCommand11");
  ASSERT_EQ(2, page());
  EXPECT_EQ(QStringList({"Piano", "Pil N°", "BarX", "BarY", "Sez N", "BaseX", "AltY", "H IntPiano"}), row(4, 0));
  EXPECT_EQ(QStringList({"1", "60", "9,00", "6", "1", "0,3", "0,3", "3,50"}), row(4, 6));
  EXPECT_EQ(QStringList({"1", "5", "5,5", "6", "1", "0,3", "0,3", "3,50"}), row(4, 5));
  EXPECT_EQ(QStringList({"Telaio ", "Piano", "Trave", "Pil1", "Pil2"}), row(5, 0));
  EXPECT_EQ(QStringList({"2", "1", "5-60", "5", "60"}), row(5, 4));
  EXPECT_EQ(QStringList({"3", "1", "3-60", "3", "60"}), row(6, 3));
  EXPECT_EQ(QStringList({"Dir", "Telaio ", "Piano", "Trave", "Pil1", "Pil2", "Sez Num ", "Base ", "Alt "}), row(7, 0));
  EXPECT_EQ(QStringList({"Y-Y", "3", "1", "3-60", "3", "60", "1", "0,3", "0,3"}), row(7, 7));
  EXPECT_EQ(QStringList({"Piano N°", "H Piano (m)"}), row(8, 0));
  EXPECT_EQ(QStringList({"1", "3,50"}), row(8, 1));
  EXPECT_GE(grid(8).columnWidth(0), 47);
  EXPECT_GE(grid(8).columnWidth(1), 67);

  // The generated tables take no typing.
  grid(4).setFocus();
  QTest::keyClick(&grid(4), '7');
  EXPECT_EQ("1", cell(4, 1, 0));
  EXPECT_EQ(nullptr, grid(4).findChild<QLineEdit*>());
}

// Every table of the wizard: the keys reach each column but the fixed ones,
// and a digit or a paste opens an edit only where the table has its editor;
// the section pickers take none.
TEST_F(NewStruttTest, TheKeysReachEveryTableButItsFixedColumnsAndTypeOnlyWhereItsEditorIs) {
  open();
  generate(1, 2, 2);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    std::set<int> dati;
    for (int c = grid(i).fixedCols(); c < grid(i).cols(); ++c) dati.insert(c);
    const testsupport::GiroConITasti giro = testsupport::giraConITasti(grid(i), i < 4 ? &wizard().editor(i) : nullptr);
    EXPECT_EQ(dati, giro.colonne());
    EXPECT_EQ(i < 4 ? dati : std::set<int>{}, giro.colonneScritte);
  }
  for (const char* picker : {"DBGrid1", "DBGrid2"}) {
    const testsupport::GiroConITasti giro = testsupport::giraConITasti(*control<QTableView>(wizard(), picker));
    EXPECT_EQ((std::set<int>{0, 1, 2}), giro.colonne()) << picker;
    EXPECT_TRUE(giro.colonneScritte.empty()) << picker;
  }
}

// A cell typed into a table is read as it is committed: a refused one says
// why and stays open with its text, and the command that committed it does
// not run; one it takes shows as it will be stored.
TEST_F(NewStruttTest, ATypedCellIsReadAsItIsCommitted) {
  const struct {
    const char* what;
    int i, r, c;
    const char* typed;
    const char* message;  // "" when taken
    const char* shown;
  } cases[] = {
      {"height", 0, 2, 1, "alto", "Valore non valido: piano 2, H Piano (m): \"alto\" non è un numero.", ""},
      {"height rounded", 0, 2, 1, "3,125", "", "3,13"},
      {"section", 0, 1, 5, "0", "Valore non valido: piano 1, Sez Trave  N°: 0 è minore di 1.", ""},
      {"side", 0, 1, 3, "-0,3",
       "Valore non valido: piano 1, BaseX Pil (m): -0,3 è fuori dai limiti ammessi (maggiore di 0 e al più 100).", ""},
      {"number", 1, 2, 1, "x", "Valore non valido: numerazione pilastri, riga 2, colonna 2: \"x\" non è un numero.",
       ""},
      {"X line", 2, 1, 1, "5,00 m", "Valore non valido: fili lungo X, colonna 2: \"5,00 m\" non è un numero.", ""},
      {"Y line", 3, 2, 1, "1.500",
       "Valore non valido: fili lungo Y, riga 2: \"1.500\" non è un numero: scrivere 1500 se sono migliaia, 1,5 "
       "se è un decimale.",
       ""},
      {"X line taken", 2, 1, 1, "5.5", "", "5,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    press("SSCommand1");
    if (c.i > 0) toPage1();
    const int page0 = page();
    typeInCell(c.i, c.r, c.c, QString::fromUtf8(c.typed));
    if (*c.message) dialogs.expectInfo(QString::fromUtf8(c.message));
    press(c.i == 0 ? "SSCommand12" : "SSCommand11");
    dialogs.verifyAllUsed();
    if (*c.message) {
      EXPECT_EQ(page0, page());  // the command did not run
      EXPECT_TRUE(wizard().editor(c.i).isOpen());
      EXPECT_EQ(QString::fromUtf8(c.typed), wizard().editor(c.i).box()->text());
    } else {
      EXPECT_EQ(QString::fromUtf8(c.shown), cell(c.i, c.r, c.c));
    }
    chiudiScartando();
  }
}

TEST_F(NewStruttTest, GuardsRefuseWithTheirMessageAndGenerateNothing) {
  // Each spoils one thing on the way to "Crea Struttura ", from page 0 after "Crea Piani".
  const struct {
    const char* what;
    std::function<void(NewStruttTest&)> spoil;
    const char* message;
  } cases[] = {
      {"repeated",
       [](NewStruttTest& t) {
         t.toPage1();
         t.typeInCell(1, 1, 0, "1");
       },
       "Numero di pilastro ripetuto: 1."},
      {"X line on another",
       [](NewStruttTest& t) {
         t.toPage1();
         t.typeInCell(2, 1, 2, "5,001");
       },
       "Valore non valido: fili lungo X, colonna 3: due fili cadono nello stesso punto."},
      {"stale lines",
       [](NewStruttTest& t) {
         t.toPage1();
         t.choose("List3", 5);
         t.press("SSCommand6");
       },
       "Numero di pilastri cambiato: premere Crea Fili Pilastri."},
      {"too large",
       [](NewStruttTest& t) {
         t.choose("List1", 15);
         t.press("SSCommand1");
         t.choose("List2", 200);
         t.choose("List3", 200);
         t.toPage1();
       },
       "Struttura troppo grande: una tabella supererebbe 32766 righe."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    press("SSCommand1");
    c.spoil(*this);
    dialogs.expectInfo(QString::fromUtf8(c.message));
    press("SSCommand11");
    dialogs.verifyAllUsed();
    EXPECT_EQ(1, page());
    EXPECT_EQ(1, grid(4).rows());
    chiudiScartando();
  }

  const struct {
    const char* box;
    const char* text;
    const char* message;
  } lines[] = {{"Text1", "abc", "Valore non valido: Inizio posiz 1* Pil BarX: \"abc\" non è un numero."},
               {"Text2", "", "Valore non valido: Inizio posiz 1* Pil BarY: la cella è vuota."},
               {"Combo4", "0", "Valore non valido: Interdist. tra Pil Dir X: 0 non è maggiore di 0."},
               {"Combo5", "-4,00", "Valore non valido: Interdist. tra Pil Dir Y: -4 non è maggiore di 0."},
               {"Combo5", "4.000",
                "Valore non valido: Interdist. tra Pil Dir Y: \"4.000\" non è un numero: scrivere 4000 se sono "
                "migliaia, 4 se è un decimale."},
               // Above 0, but the lines written with two decimals would fall on one point.
               {"Combo4", "0,001", "Valore non valido: Interdist. tra Pil Dir X: due fili cadono nello stesso punto."},
               {"Combo5", "0,004", "Valore non valido: Interdist. tra Pil Dir Y: due fili cadono nello stesso punto."}};
  open();
  press("SSCommand1");
  toPage1();
  typeInCell(2, 1, 0, "2,00");  // shown as it will be stored: 2
  for (const auto& l : lines) {
    SCOPED_TRACE(l.box);
    QWidget* box = control<QWidget>(wizard(), l.box);
    auto* edit = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)
                                               : qobject_cast<QComboBox*>(box)->lineEdit();
    const QString kept = edit->text();
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(l.text));
    dialogs.expectInfo(QString::fromUtf8(l.message));
    press("SSCommand7");
    dialogs.verifyAllUsed();
    EXPECT_EQ("2", cell(2, 1, 0));  // the line tables stay as they were
    edit->setText(kept);
  }

  // A storey height refused in its box builds no floors.
  open();
  press("SSCommand1");
  auto* altezza = control<QComboBox>(wizard(), "Combo1")->lineEdit();
  altezza->clear();
  QTest::keyClicks(altezza, "3.000");
  dialogs.expectInfo(
      "Valore non valido: Altezza Interpiano (m): \"3.000\" non è un numero: scrivere 3000 se sono migliaia, 3 se è "
      "un decimale.");
  press("SSCommand1");
  dialogs.verifyAllUsed();
  EXPECT_EQ(3, grid(0).rows());  // the floors of the first press stay
}

// The 3-storey 3 x 2 job of the defaults, row by row from the closed forms:
// column n = 3b + c + 1 at X = 1 + 4c, Y = 1 + 4b (b the grid row from the
// bottom); X frame k is grid row k - 1 from the bottom, Y frame k grid column k - 1.
TEST_F(NewStruttTest, SavedJobHoldsExactlyTheClosedFormsRows) {
  lista();
  open();
  generate(3, 3, 2);
  save(QStringLiteral("Prova"));
  const std::int64_t job = std::get<std::int64_t>(db().queryValue("SELECT NumCantiere FROM Cantiere"));

  Rows pilastri, travi, telai, campate;
  auto number = [](int b, int c) { return std::int64_t(3 * b + c + 1); };
  for (std::int64_t s = 1; s <= 3; ++s) {
    for (int b = 0; b < 2; ++b) {
      for (int c = 0; c < 3; ++c) {
        pilastri.push_back({job, s, number(b, c), 1.0 + 4 * c, 1.0 + 4 * b, std::int64_t{1}, 0.3, 0.3, "SI", 3.0,
                            2500.0});
      }
    }
  }
  auto span = [&](const char* dir, std::int64_t k, std::int64_t s, std::int64_t p1, std::int64_t p2) {
    const std::string name = std::to_string(p1) + "-" + std::to_string(p2);
    travi.push_back({job, s, name, std::int64_t{1}, 0.3, 0.3, "SI", p1, p2, std::string(dir) + "-" + dir, k});
    campate.push_back({job, k, s, dir, name, p1, p2});
  };
  for (int k = 1; k <= 2; ++k) {
    for (std::int64_t s = 1; s <= 3; ++s) {
      for (int c = 0; c < 2; ++c) span("X", k, s, number(k - 1, c), number(k - 1, c + 1));
    }
  }
  for (int k = 1; k <= 3; ++k) {
    for (std::int64_t s = 1; s <= 3; ++s) span("Y", k, s, number(0, k - 1), number(1, k - 1));
  }
  for (std::int64_t k = 1; k <= 2; ++k) telai.push_back({job, k, "R", "X", "2"});
  for (std::int64_t k = 1; k <= 3; ++k) telai.push_back({job, k, "R", "Y", "1"});

  EXPECT_EQ((Rows{{job, "Prova", 200.0, 0.0}}), all("SELECT * FROM Cantiere"));
  EXPECT_EQ((Rows{{job, std::int64_t{1}, 3.0}, {job, std::int64_t{2}, 3.0}, {job, std::int64_t{3}, 3.0}}),
            all("SELECT NumCantiere, NumPiano, Alt FROM Piano ORDER BY rowid"));
  EXPECT_EQ(0, count("SELECT count(*) FROM Piano WHERE WiPiano <> 0 OR Area <> 0 OR Xm <> 0 OR Ym <> 0"));
  EXPECT_EQ(pilastri, all("SELECT NumCantiere, Piano, NumPilastro, BarX, BarY, Sezione, Base, Alt, Presente,"
                          " InterPiano, PesoSpec FROM Pilastro ORDER BY ID"));
  EXPECT_EQ(travi, all("SELECT NumCantiere, Piano, Trave, Sezione, Base, Alt, Presente, NumPil1, NumPil2, Dir,"
                       " TelaioN FROM Trave ORDER BY ID"));
  EXPECT_EQ(telai, all("SELECT NumCantiere, NumTelaio, Tipo, Direzione, NumCampate FROM Telaio ORDER BY ID"));
  EXPECT_EQ(campate, all("SELECT NumCantiere, NumTelaio, NumPiano, Direzione, Trave, Pil1, Pil2"
                         " FROM Campata_Telaio ORDER BY ID"));
  EXPECT_EQ(21u, travi.size());

  // Hand-off: the job list in front on the new job, the wizard gone.
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
  EXPECT_TRUE(lista().isVisible());
  EXPECT_EQ(job, lista().currentJobId());
}

TEST_F(NewStruttTest, NamesAreCheckedAndStoredAsTyped) {
  const struct {
    std::optional<QString> typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{QString(), nullptr},
               {std::nullopt, nullptr},  // Cancel
               {QStringLiteral("   "), nullptr},
               {QString(45, QChar('a')), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
               {QStringLiteral("  Casa"), "  Casa"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(Annulla)").toStdString());
    if (!context.windows().isLoaded<NewStrutt>()) {
      open();
      generate(2, 2, 2);
    }
    const std::vector<std::int64_t> before = counts();
    save(c.typed, c.stored ? QString() : kNomeNonValido);
    if (c.stored) {
      EXPECT_EQ(Value{std::string(c.stored)}, db().queryValue("SELECT Nome FROM Cantiere ORDER BY rowid DESC"));
      EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
    } else {
      EXPECT_EQ(before, counts());
      ASSERT_TRUE(context.windows().isLoaded<NewStrutt>());
      EXPECT_EQ(2, page());
      EXPECT_EQ(9, grid(4).rows());
      EXPECT_EQ(Qt::ArrowCursor, wizard().cursor().shape());
    }
  }
  // The name box takes no more than the 40 characters the job table keeps.
  for (const auto& prompt : dialogs.prompts()) {
    if (prompt.kind == ui::PromptKind::Input) {
      EXPECT_EQ(40, prompt.maxLength);
    }
  }
}

// What was made or typed is asked about before the wizard goes, by its close
// box (Alt+F4) or "Fine Sessione": Annulla stays, No drops it, Sì saves the
// structure made, asking its name, and before it is made says so and stays.
// With nothing typed it goes without a word.
TEST_F(NewStruttTest, ItsWaysOutAskBeforeDroppingWhatWasMade) {
  const auto domanda = [&] { return ui::domandaSalvare(wizard().windowTitle(), QString()); };
  const auto chiudi = [&] {
    bool chiusa = false;
    testsupport::azioneUtente([&] { chiusa = wizard().close(); });
    dialogs.verifyAllUsed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return chiusa;
  };
  open();
  EXPECT_TRUE(chiudi());
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());

  open();
  choose("List1", 3);
  press("SSCommand1");
  dialogs.expectYesNoCancel(domanda(), ui::Answer::Cancel);
  EXPECT_FALSE(chiudi());
  EXPECT_EQ(4, grid(0).rows());
  dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  dialogs.expectYesNoCancel(domanda(), ui::Answer::Yes);
  dialogs.expectInfo(QStringLiteral("Struttura non ancora creata: \"Crea Struttura\" la crea, \"Salva Struttura\" la salva."));
  testsupport::azioneUtente([&] { lista().fineSessione(); });
  dialogs.verifyAllUsed();
  EXPECT_FALSE(context.quitRequested());
  EXPECT_EQ(4, grid(0).rows());
  dialogs.expectYesNoCancel(domanda(), ui::Answer::No);
  EXPECT_TRUE(chiudi());
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
  EXPECT_EQ(0, count("SELECT count(*) FROM Cantiere"));

  open();
  generate(2, 2, 2);
  dialogs.expectYesNoCancel(domanda(), ui::Answer::Yes);
  dialogs.expectInput(kPrompt, QStringLiteral("Chiuso"), kPromptTitle);
  EXPECT_TRUE(chiudi());
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
  EXPECT_EQ(Value{std::string("Chiuso")}, db().queryValue("SELECT Nome FROM Cantiere ORDER BY rowid DESC"));
}

TEST_F(NewStruttTest, FailedWriteLeavesNothingAndTheSaveCanBeRetried) {
  open();
  generate(3, 3, 2);
  db().exec("CREATE TRIGGER tenth_beam BEFORE INSERT ON Trave WHEN (SELECT count(*) FROM Trave) = 9"
            " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  save(QStringLiteral("Prova"), testsupport::digitatiConservati(db()), true);  // the grids as typed
  EXPECT_EQ((std::vector<std::int64_t>{0, 0, 0, 0, 0, 0}), counts());
  ASSERT_TRUE(context.windows().isLoaded<NewStrutt>());
  EXPECT_EQ(2, page());
  EXPECT_EQ(19, grid(4).rows());
  EXPECT_EQ(22, grid(7).rows());

  db().exec("DROP TRIGGER tenth_beam");
  save(QStringLiteral("Prova"));
  EXPECT_EQ(QStringLiteral("Prova"), dialogs.prompts().back().defaultText);  // the name given up, kept
  EXPECT_EQ((std::vector<std::int64_t>{1, 3, 18, 21, 5, 21}), counts());
  EXPECT_FALSE(context.windows().isLoaded<NewStrutt>());
}

// The job table rebuilt by another program while the program runs, its job
// number an ordinary column: the new row's rowid is the number of another
// job, which the save neither takes nor deletes a row of; the save is refused.
TEST_F(NewStruttTest, ASaveTakesOnlyTheNumberItsInsertMadeAndDeletesNoRowOfAnother) {
  const std::int64_t bravo = job("Bravo");
  testsupport::altroProgramma(
      db().path(),
      "PRAGMA foreign_keys = OFF; CREATE TABLE Copia AS SELECT * FROM Cantiere; DROP TABLE Cantiere; "
      "CREATE TABLE Cantiere (NumCantiere INTEGER, Nome TEXT COLLATE NOCASE, Scala REAL DEFAULT 200, "
      "ModuloElast REAL DEFAULT 0); CREATE UNIQUE INDEX Cantiere_Num ON Cantiere(NumCantiere); "
      "INSERT INTO Cantiere (rowid, NumCantiere, Nome, Scala, ModuloElast) "
      "SELECT NumCantiere - 1, NumCantiere, Nome, Scala, ModuloElast FROM Copia; DROP TABLE Copia");
  ASSERT_EQ(db::Value(bravo - 1), db().queryValue("SELECT max(rowid) FROM Cantiere"));
  const std::vector<std::int64_t> prima = counts();
  open();
  generate(1, 2, 2);
  save(QStringLiteral("Alfa"), QStringLiteral("Errore nella scrittura del database ") +
                                   QString::fromStdString(db().path().string()) +
                                   QStringLiteral(": schema non riconosciuto: Cantiere.NumCantiere non è la chiave "
                                                  "delle righe (INTEGER PRIMARY KEY). I valori digitati non sono salvati e "
                                                  "restano nella finestra."),
       true);
  EXPECT_EQ(prima, counts());
  EXPECT_EQ(db::Value(std::int64_t(2)), db().queryValue("SELECT count(*) FROM Piano WHERE NumCantiere = ?1", {bravo}));
}

// Rows another program left under the number the next job takes are not its
// rows: the save is refused naming them, and they stay.
TEST_F(NewStruttTest, RowsLeftUnderTheNextNumberAreNeitherTakenNorDeleted) {
  job("Bravo");
  testsupport::altroProgramma(db().path(), "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro) "
                                           "SELECT seq + 1, 1, 1 FROM sqlite_sequence WHERE name = 'Cantiere'");
  const std::int64_t prossimo = count("SELECT seq + 1 FROM sqlite_sequence WHERE name = 'Cantiere'");
  const std::vector<std::int64_t> prima = counts();
  open();
  generate(1, 2, 2);
  save(QStringLiteral("Alfa"), QStringLiteral("Errore nella scrittura del database %1: dato non ammissibile nel "
                                               "database: tabella Pilastro, campo NumCantiere, valore %2 (righe di "
                                               "un cantiere che non esiste). I valori digitati non sono salvati e restano "
                                               "nella finestra.")
                                   .arg(QString::fromStdString(db().path().string()))
                                   .arg(prossimo),
       true);
  EXPECT_EQ(prima, counts());
}

TEST_F(NewStruttTest, NewJobBecomesTheListsCurrentRowOnlyAndTheWizardStartsAfreshAfterwards) {
  job("Bravo");
  lista().apriCantiere();
  ASSERT_TRUE(context.openJob());
  const std::int64_t bravo = context.openJob()->id;
  const QString caption = context.windows().get<structure::Centro>().windowTitle();

  open();
  generate(1, 2, 2);
  save(QStringLiteral("Alfa"));
  const std::int64_t alfa = std::get<std::int64_t>(db().queryValue("SELECT max(NumCantiere) FROM Cantiere"));
  EXPECT_EQ(alfa, lista().currentJobId());
  auto* names = control<QTableView>(lista(), "DBGrid1");
  EXPECT_EQ("Alfa", names->model()->index(names->currentIndex().row(), 1).data().toString());
  EXPECT_EQ(bravo, context.openJob()->id);
  EXPECT_EQ(caption, context.windows().get<structure::Centro>().windowTitle());

  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  open();
  EXPECT_EQ("2", control<QListWidget>(wizard(), "List1")->currentItem()->text());
  EXPECT_EQ(0, page());
  EXPECT_EQ(1, grid(0).rows());
}

// The storey is chosen by a press on its number ("N° Piano") as on any of
// its cells, and by the keys; the pickers' captions follow.
TEST_F(NewStruttTest, TheStoreyGridChoosesTheStoreyByClickAndByKeys) {
  open();
  choose("List1", 4);
  press("SSCommand1");
  ui::FlexGrid& g = grid(0);
  const auto pianoScelto = [&] {
    for (const char* l : {"Label9", "Label18", "Label19"}) EXPECT_EQ(caption("Label9"), caption(l));
    return caption("Label9");
  };
  const QPoint numero3 = g.visualRect(g.model()->index(3, 0)).center();
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, numero3);
  EXPECT_EQ(3, g.row());
  EXPECT_EQ("PIANO N° 3", pianoScelto());
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ("PIANO N° 4", pianoScelto());
  QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ("PIANO N° 1", pianoScelto());
  // "Applica" of the height writes into the storey chosen so.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 0)).center());
  control<QComboBox>(wizard(), "Combo2")->setCurrentText("4,50");
  press("SSCommand5");
  EXPECT_EQ("4,50", cell(0, 2, 1));
  EXPECT_EQ("3,00", cell(0, 1, 1));
}

// Tab out of an open cell: the cell shows what was typed at once, and the
// focus goes on to the next control; Shift+Tab to the one before.
TEST_F(NewStruttTest, TabOutOfAnOpenCellShowsTheValueAtOnce) {
  open();
  press("SSCommand1");
  for (const bool indietro : {false, true}) {
    SCOPED_TRACE(indietro);
    typeInCell(0, 1, 1, indietro ? "2,75" : "3,25");
    ASSERT_TRUE(wizard().editor(0).isOpen());
    QTest::keyClick(wizard().editor(0).box(), Qt::Key_Tab, indietro ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_FALSE(wizard().editor(0).isOpen());
    EXPECT_EQ(indietro ? "2,75" : "3,25", cell(0, 1, 1));
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(nullptr, f);
    EXPECT_NE(&grid(0), f);
    EXPECT_FALSE(grid(0).isAncestorOf(f));
  }
}

// The picture shows the generated tables, filled, and every caption.
TEST_F(NewStruttTest, Screenshot) {
  open();

  generate(2, 4, 4);
  const QImage foto = testsupport::fotografa(wizard(), "newstrutt.png");
  EXPECT_EQ(wizard().size(), foto.size());
  testsupport::expectTestiMostrati(foto, wizard());
  for (int i = 4; i <= 8; ++i) {
    SCOPED_TRACE(i);
    testsupport::expectRigheMostrate(foto, wizard(), grid(i), grid(i).rows());
  }
}

}  // namespace
