#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "CentroFixture.h"
#include "PiantaDiProva.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/job/Reads.h"
#include "app/structure/Pianta2D.h"
#include "support/qt/ScrittureRifiutate.h"

namespace {

using structure::Centro;

const QString kApertura = QStringLiteral(
    "Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti interessati della carpenteria in "
    "esame");
const QString kPilastri = QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato");
const QString kPunti = QStringLiteral("Cliccare sui punti interessati della carpenteria in esame");
const QString kNonValidiPiano =
    QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli per il Piano selezionato ?");
const QString kNonValidiTutti =
    QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli per tutti i Piani ?");
const QString kTutti = QStringLiteral("Salvare i valori calcolati per tutti i Piani ? ");

using V = std::vector<db::Value>;

class BaricentroTest : public structuretest::CentroTest {
 protected:
  // Opens the job on storey `storey` and the tool from its menu item.
  void apriStrumento(std::int64_t j, int storey = 1) {
    apri(j);
    centro().scegliRigaPiano(storey - 1);
    dialogs.expectInfo(kApertura);
    item("MnuCalcBaricImpalc")->trigger();
    dialogs.verifyAllUsed();
  }
  void click(const char* name) { control<QPushButton>(name)->click(); }
  // The triangle (0; 0), (1; 0), (1; 1) of free points computed: area 0,5 at (0,67; 0,33).
  void triangolo() {
    liberi();
    for (QPointF p : {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}) punto(p);
    click("Command14");
  }
  void liberi() {
    dialogs.expectInfo(kPunti);
    control<QRadioButton>("Option2")->click();
  }
  // A press and release on the bare drawing.
  void punto(QPointF p) {
    centro().puntatore().puntatorePiantaPremuto(Qt::LeftButton, p);
    centro().puntatore().puntatorePiantaRilasciato(Qt::LeftButton, p);
  }
  // A press and release on column label k, as the user does.
  void pilastro(int k) {
    const ui::Overlay::Label* l = centro().areaDisegno().overlay().label(structure::kEtichettePilastri, k);
    ASSERT_NE(nullptr, l) << k;
    clickAt(l->rect.topLeft() + QPointF(l->rect.width() / 2, -l->rect.height() / 2));  // runs down from its top
  }
  QStringList items(const char* list) {
    QStringList out;
    QListWidget* w = control<QListWidget>(list);
    for (int i = 0; i < w->count(); ++i) out << w->item(i)->text();
    return out;
  }
  QString box(const char* name) { return control<QLineEdit>(name)->text(); }
  V piano(std::int64_t j, int storey) {
    return db()
        .query("SELECT Area, Xm, Ym, WiPiano FROM Piano WHERE NumCantiere = ? AND NumPiano = ?",
               {j, std::int64_t(storey)})
        .at(0);
  }
  std::vector<V> piani() { return db().query("SELECT * FROM Piano ORDER BY NumCantiere, NumPiano"); }
};

TEST_F(BaricentroTest, OpeningShowsThePanelOnThePlanOfTheSelectedStorey) {
  const std::int64_t j = job("Apertura", 3);
  db().exec("UPDATE Piano SET WiPiano = 1850.5 WHERE NumPiano = 2");
  db().exec("UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 3");
  apri(j);
  Centro& c = centro();
  QWidget* panel = control("Picture2");
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(QSize(650, 80), panel->size());
  EXPECT_EQ(QColor(192, 255, 255), panel->palette().color(QPalette::Window));
  EXPECT_EQ("2000", box("Text8"));
  for (const char* name : {"Text4", "Text5", "Text7"}) EXPECT_EQ(name, box(name));
  EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());

  // No storey: nothing.
  c.scegliRigaPiano(-1);
  c.baricentro().avviaCalcoloBaricentro();
  EXPECT_TRUE(panel->isHidden());

  struct Case {
    int storey;
    const char* peso;
  };
  for (const Case& k : {Case{2, "1850,5"}, Case{3, "2500"}}) {
    SCOPED_TRACE(k.storey);
    c.scegliRigaPiano(k.storey - 1);
    c.selectView(2);
    context.modiClick().avvia(context::ModoClick::SelPil);
    control<QListWidget>("List2")->addItem("7");
    dialogs.expectInfo(kApertura);
    // The engine window's way in.
    context.structureView().CalcolaAreaBaric();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(k.peso, box("Text8"));
    EXPECT_EQ(0, c.selectedView());
    EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());
    EXPECT_EQ(context::ModoClick::CalcAreaPilastro, context.modoClick());
    EXPECT_TRUE(items("List2").isEmpty());
    db::RecordSet& cursore = context.windows().get<editors::FrmPiano>().cursorePiani();
    EXPECT_EQ(1, cursore.rowCount());
    EXPECT_EQ(db::Value(std::int64_t(k.storey)), cursore.value("NumPiano"));
  }
}

// The panel lies in the drawing area's upper right corner at every size of
// the window, so the top band stays in reach while the tool is open: a
// storey is chosen in its list with one click, and the panel stays open.
TEST_F(BaricentroTest, ThePanelLeavesTheStoreyListInReach) {
  apriStrumento(job("In vista", 3));
  Centro& c = centro();
  QWidget* panel = control("Picture2");
  auto* piani = control<QListWidget>("List1");
  c.showNormal();
  for (const QSize size : {QSize(801, 600), QSize(1200, 700)}) {
    SCOPED_TRACE(size.width());
    c.resize(size);
    QApplication::processEvents();
    const QRect area = control("Picture5")->geometry();
    EXPECT_EQ(area.topRight(), panel->geometry().topRight());
    EXPECT_TRUE(area.contains(panel->geometry()));
    for (int k = 0; k < piani->count(); ++k) {
      piani->scrollToItem(piani->item(k));
      const QPoint centre = piani->visualItemRect(piani->item(k)).center();
      QWidget* inCima = c.centralWidget()->childAt(piani->viewport()->mapTo(c.centralWidget(), centre));
      ASSERT_EQ(piani->viewport(), inCima) << k;
      QTest::mouseClick(piani->viewport(), Qt::LeftButton, {}, centre);
      EXPECT_EQ(std::optional<std::int64_t>(k + 1), c.pianoSelezionato());
      EXPECT_TRUE(panel->isVisible());
    }
  }
}

// Another storey chosen with the tool open draws its plan again, and the
// clicks go on picking vertices as the option chosen says: columns or points.
TEST_F(BaricentroTest, TheModeChosenStaysOnAnotherStorey) {
  apriStrumento(job("Modo", 3));
  Centro& c = centro();
  c.scegliRigaPiano(1);
  EXPECT_EQ(context::ModoClick::CalcAreaPilastro, context.modoClick());
  pilastro(1);
  EXPECT_EQ(QStringList({"1"}), items("List11"));

  liberi();
  c.scegliRigaPiano(2);
  EXPECT_EQ(std::optional<std::int64_t>(3), c.pianoSelezionato());
  EXPECT_EQ(context::ModoClick::CalcAreaLibera, context.modoClick());
  punto({2, 3});
  EXPECT_EQ("2", items("List2").last());
  EXPECT_EQ("3", items("List3").last());

  // No vertex is picked on a 3D view; back on the plan, the mode is back.
  c.selectView(2);
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  c.selectView(0);
  EXPECT_EQ(context::ModoClick::CalcAreaLibera, context.modoClick());

  // Closed, the tool no longer picks on the next storey's plan.
  click("Command13");
  c.scegliRigaPiano(0);
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
}

// The column deletion started while the area tool picks ends the tool's mode
// through its end: the panel closes, the clicks go to the deletion list, and
// the next storey's plan does not give the clicks back to the area tool.
TEST_F(BaricentroTest, AnotherToolsModeEndsTheAreaTool) {
  apriStrumento(job("Modi", 2));
  Centro& c = centro();
  for (const bool libera : {false, true}) {
    SCOPED_TRACE(libera ? "free points" : "columns");
    if (!control("Picture2")->isVisible()) {
      dialogs.expectInfo(kApertura);
      c.baricentro().avviaCalcoloBaricentro();
    }
    if (libera) liberi();
    ASSERT_TRUE(control("Picture2")->isVisible());
    dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
    c.comandi().avviaCancellaPilastri();
    dialogs.verifyAllUsed();
    EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());
    EXPECT_FALSE(control("Picture2")->isVisible());
    c.scegliRigaPiano(1);
    EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  }
  // A clearing ends the mode too, and the open tool takes the plan again once it is drawn.
  dialogs.expectInfo(kApertura);
  c.baricentro().avviaCalcoloBaricentro();
  c.scegliRigaPiano(0);
  EXPECT_TRUE(control("Picture2")->isVisible());
  EXPECT_EQ(context::ModoClick::CalcAreaLibera, context.modoClick());  // as its option, still "Area Libera", says
}

TEST_F(BaricentroTest, ThePanelShowsItsCaptionsWhole) {
  apriStrumento(job("Didascalie", 1));
  liberi();
  for (QPointF p : {QPointF(1234.07, 1234.07), QPointF(1235.07, 1234.07), QPointF(1235.07, 1235.07),
                    QPointF(1234.07, 1235.07)}) {
    punto(p);
  }
  click("Command14");
  EXPECT_EQ("Coordinate del baricentro: Xm = 1234,57 m   Ym = 1234,57 m", label("Label13"));
  for (const char* name : {"Label12", "Label13", "Label14"}) {
    QLabel* l = control<QLabel>(name);
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width()) << name;
  }
  EXPECT_LE(control("Label14")->geometry().right(), control("Text8")->x());
  // The two saves put their captions on two lines.
  for (auto [name, caption] : {std::pair{"Command3", "Salva per Piano  selez."},
                               std::pair{"Command12", "Salva per tutti i Piani"}}) {
    QPushButton* b = control<QPushButton>(name);
    EXPECT_EQ(QRect(536, 8, 97, 33), b->geometry().translated(0, name == std::string("Command3") ? 0 : -32));
    QLabel* l = b->findChild<QLabel*>();
    ASSERT_NE(nullptr, l) << name;
    EXPECT_EQ(caption, l->text());
    EXPECT_TRUE(l->font().bold());
    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << name;
    for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts)) {
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(word), l->width()) << word.toStdString();
    }
  }
}

TEST_F(BaricentroTest, WorkedOutlinesInFreeMode) {
  const std::int64_t j = job("Libera", 2);
  db().exec("UPDATE Piano SET WiPiano = 2100, Area = 7, Xm = 7, Ym = 7");
  apriStrumento(j, 2);
  liberi();
  Centro& c = centro();
  EXPECT_EQ(context::ModoClick::CalcAreaLibera, context.modoClick());
  EXPECT_FALSE(c.areaDisegno().pilastri());
  EXPECT_TRUE(c.areaDisegno().etichettePilastri().empty());

  struct Case {
    const char* name;
    std::vector<QPointF> vertici;
    const char* area;
    const char *xm, *ym;  // nullptr: no centroid
    double storedArea, storedXm, storedYm;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "Area = 1,0 m2", "0,5", "0,5", 1, 0.5, 0.5},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "Area = 1,0 m2", "0,5", "0,5", 1, 0.5, 0.5},
      {"rectangle", {{1, 1}, {5, 1}, {5, 4}, {1, 4}}, "Area = 12,0 m2", "3,0", "2,5", 12, 3, 2.5},
      {"triangle", {{0, 0}, {1, 0}, {0, 1.5}}, "Area = ,75 m2", "0,33", "0,5", 0.75, 0.33, 0.5},
      {"L", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, "Area = 6,0 m2", "1,5", "1,0", 6, 1.5, 1},
      {"repeated", {{1, 1}, {5, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}}, "Area = 12,0 m2", "3,0", "2,5", 12, 3, 2.5},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "Area = ,0 m2", nullptr, nullptr, 0, 0, 0},
      {"two vertices", {{1, 1}, {3, 4}}, "Area = ,0 m2", nullptr, nullptr, 0, 0, 0},
      {"collinear", {{1.1, 2.3}, {3.7, 4.9}, {6.3, 7.5}}, "Area = ,0 m2", nullptr, nullptr, 0, 0, 0},
  };
  const ui::Pen red{QColor(255, 0, 0)};
  const ui::Pen blueDotted{QColor(0, 0, 255), ui::LineStyle::Dot};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (QPointF p : k.vertici) punto(p);
    // A red cross at each point, kept by the release.
    const auto& kept = c.areaDisegno().drawing().kept();
    ASSERT_GE(kept.size(), 2 * k.vertici.size());
    const auto& arm = std::get<ui::Drawing::Line>(kept[kept.size() - 2]);
    EXPECT_EQ(k.vertici.back() - QPointF(0.5, 0), arm.p1);
    EXPECT_EQ(red, arm.pen);
    EXPECT_EQ(int(k.vertici.size()), control<QListWidget>("List2")->count());

    click("Command14");
    EXPECT_EQ(k.area, label("Label12"));
    const bool valido = k.xm != nullptr;
    EXPECT_EQ(valido ? QString("Coordinate del baricentro: Xm = %1 m   Ym = %2 m").arg(k.xm, k.ym) : QString(),
              label("Label13"));
    // The outline closes from the last vertex; the cross in window text.
    const auto& drawn = c.areaDisegno().drawing().current();
    ASSERT_EQ(k.vertici.size() + (valido ? 2 : 0), drawn.size());
    for (std::size_t i = 0; i < k.vertici.size(); ++i) {
      const auto& l = std::get<ui::Drawing::Line>(drawn[i]);
      EXPECT_EQ(k.vertici[i == 0 ? k.vertici.size() - 1 : i - 1], l.p1);
      EXPECT_EQ(k.vertici[i], l.p2);
      EXPECT_EQ(blueDotted, l.pen);
    }
    if (valido) {
      EXPECT_EQ(ui::Pen{}, std::get<ui::Drawing::Line>(drawn.back()).pen);
    } else {
      EXPECT_EQ("", box("Text5"));
      EXPECT_EQ("", box("Text7"));
      EXPECT_EQ("0", box("Text4"));
    }
    EXPECT_TRUE(items("List2").isEmpty());
    EXPECT_EQ(context::ModoClick::CalcAreaLibera, context.modoClick());

    if (!valido) dialogs.expectYesNo(kNonValidiPiano, true);
    click("Command3");
    dialogs.verifyAllUsed();
    EXPECT_EQ((V{k.storedArea, k.storedXm, k.storedYm, 2100.0}), piano(j, 2));
    EXPECT_EQ((V{7.0, 7.0, 7.0, 2100.0}), piano(j, 1));
    EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  }
}

// One storey with columns at the corners of the worked outlines (Base 0,30, Alt 0,50).
std::int64_t seedColumns(db::Database& db) {
  db.exec("INSERT INTO Cantiere (Nome) VALUES ('Pilastri')");
  const std::int64_t j = structuretest::lastId(db);
  for (std::int64_t s : {1, 2}) db.exec("INSERT INTO Piano (NumCantiere, NumPiano, Alt) VALUES (?, ?, 3)", {j, s});
  const std::pair<double, double> at[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {8, 6}, {11, 6}, {8, 10.5}};
  std::int64_t n = 1;
  for (auto [x, y] : at) {
    db.exec(
        "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Base, Alt, InterPiano, Presente) "
        "VALUES (?, 2, ?, ?, ?, 0.3, 0.5, 3, 'SI')",
        {j, n++, x, y});
  }
  return j;
}

TEST_F(BaricentroTest, ColumnVerticesByPressingTheirLabels) {
  const std::int64_t j = seedColumns(db());
  apriStrumento(j, 2);
  Centro& c = centro();
  ASSERT_EQ(7u, c.areaDisegno().etichettePilastri().size());
  struct Case {
    std::vector<int> labels;
    const char *area, *centroid;
    V stored;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, "Area = 12,0 m2", "Coordinate del baricentro: Xm = 3,0 m   Ym = 2,5 m", {12.0, 3.0, 2.5}},
      {{5, 6, 7, 5}, "Area = 6,75 m2", "Coordinate del baricentro: Xm = 9,0 m   Ym = 7,5 m", {6.75, 9.0, 7.5}},
  };
  for (const Case& k : cases) {
    for (int label : k.labels) pilastro(label);
    QStringList numbers;
    for (int label : k.labels) numbers << QString::number(label);
    EXPECT_EQ(numbers, items("List11"));
    // The column editor stands on the last column pressed.
    EXPECT_EQ(db::Value(std::int64_t(k.labels.back())),
              context.windows().get<editors::FrmPil>().cursorePilastri().value("NumPilastro"));
    click("Command14");
    EXPECT_EQ(k.area, label("Label12"));
    EXPECT_EQ(k.centroid, label("Label13"));
    click("Command3");
    V stored = piano(j, 2);
    stored.pop_back();
    EXPECT_EQ(k.stored, stored);
  }
  // In free mode a label press adds nothing; the bare drawing does. A polygon may mix both.
  liberi();
  punto({20, 15});
  c.areaDisegno().setPilastri(true);
  pilastro(1);
  EXPECT_EQ(QStringList({"20"}), items("List2"));
  dialogs.expectInfo(kPilastri);
  control<QRadioButton>("Option1")->click();
  pilastro(1);
  EXPECT_EQ(QStringList({"20", "1"}), items("List2"));
  EXPECT_EQ(QStringList({"15", "1"}), items("List3"));
  EXPECT_EQ(QStringList({"1"}), items("List11"));
  EXPECT_EQ(V({0.0, 0.0}), db().query("SELECT Area, Xm FROM Piano WHERE NumPiano = 1").at(0));
}

TEST_F(BaricentroTest, AfterTheBuildingViewPressedColumnsGiveTheirOwnPlace) {
  const std::int64_t j = job("Vista", 2);
  db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ? AND NumPilastro = 2", {j});
  apri(j);
  Centro& c = centro();
  c.areaDisegno().setAsteAssenti(false);
  c.selectView(2);
  dialogs.expectInfo(kApertura);
  c.baricentro().avviaCalcoloBaricentro();
  ASSERT_EQ(3u, c.areaDisegno().etichettePilastri().size());  // 1, 3 and 4
  for (int k = 1; k <= 3; ++k) pilastro(k);
  EXPECT_EQ(QStringList({"1", "1", "5"}), items("List2"));
  EXPECT_EQ(QStringList({"1", "5", "5"}), items("List3"));
  EXPECT_EQ(QStringList({"1", "3", "4"}), items("List11"));
}

TEST_F(BaricentroTest, OptionsResetAndClosing) {
  apriStrumento(job("Opzioni", 2));
  Centro& c = centro();
  liberi();
  EXPECT_TRUE(control("List11")->isHidden());
  EXPECT_TRUE(control("Label6")->isHidden());
  dialogs.expectInfo(kPilastri);
  control<QRadioButton>("Option1")->click();
  EXPECT_FALSE(control("List11")->isHidden());
  EXPECT_FALSE(control("Label6")->isHidden());
  EXPECT_TRUE(c.areaDisegno().pilastri());
  EXPECT_EQ(4u, c.areaDisegno().etichettePilastri().size());

  // Reset says so in any mode and invalidates the result.
  for (int k = 1; k <= 3; ++k) pilastro(k);
  click("Command14");
  EXPECT_EQ("Area = 8,0 m2", label("Label12"));
  context.modiClick().termina();
  pilastro(1);
  dialogs.expectInfo(kPilastri);
  click("Command15");
  EXPECT_EQ("", label("Label12"));
  EXPECT_EQ("", label("Label13"));
  for (const char* name : {"Text4", "Text5", "Text7"}) EXPECT_EQ("0", box(name));
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  dialogs.expectYesNo(kNonValidiTutti, false);
  click("Command12");

  // "Chiudi" ends the tool: its mode, its crosses and outline go; reopening
  // keeps the option but picks columns.
  liberi();
  punto({2, 2});
  click("Command13");
  EXPECT_TRUE(control("Picture2")->isHidden());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  for (const ui::Drawing::Primitive& p : c.areaDisegno().drawing().kept()) {
    const auto* l = std::get_if<ui::Drawing::Line>(&p);
    EXPECT_FALSE(l != nullptr && l->pen.colour == ui::Colour(QColor(255, 0, 0)));  // no red cross of a point
  }
  control<QListWidget>("List2")->clear();
  punto({2, 2});
  EXPECT_EQ(0, control<QListWidget>("List2")->count());
  dialogs.expectInfo(kApertura);
  c.baricentro().avviaCalcoloBaricentro();
  EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
  EXPECT_EQ(context::ModoClick::CalcAreaPilastro, context.modoClick());
  EXPECT_TRUE(c.areaDisegno().etichettePilastri().empty());
}

TEST_F(BaricentroTest, SavingForEveryStoreyAndTheWeight) {
  const std::int64_t j = job("Tutti", 3);
  const std::int64_t other = job("Altro", 2);
  db().exec("UPDATE Piano SET Area = 9, Xm = 9, Ym = 9, WiPiano = 9");
  apriStrumento(j, 2);
  for (QPointF p : {QPointF(1, 1), QPointF(5, 1), QPointF(5, 4), QPointF(1, 4)}) {
    centro().puntatore().puntatorePiantaPremuto(Qt::LeftButton, p);  // column mode: the bare drawing adds nothing
  }
  liberi();
  for (QPointF p : {QPointF(1, 1), QPointF(5, 1), QPointF(5, 4), QPointF(1, 4)}) punto(p);
  click("Command14");
  const auto before = piani();
  dialogs.expectYesNo(kTutti, false);
  click("Command12");
  EXPECT_EQ(before, piani());

  // A weight is stored as typed (a point where it cannot group thousands),
  // never rounded, shown as stored, or refused in its box, nothing written;
  // an empty box is a missing weight, as the floor window's.
  struct Case {
    const char* peso;
    db::Value stored;
    const char* why = nullptr;  // refused
  };
  const QString weight = QStringLiteral("Peso Sismico del Piano (Wi)");
  for (const Case& k :
       {Case{"12,6", 12.6}, Case{"14.4", 14.4}, Case{"650,6", 650.6}, Case{"0,4", 0.4},
        Case{"abc", 0.4, "\"abc\" non è un numero"},
        Case{"1.250", 0.4, "\"1.250\" non è un numero: scrivere 1250 se sono migliaia, 1,25 se è un decimale"},
        Case{"", db::Value()}}) {
    SCOPED_TRACE(k.peso);
    control<QLineEdit>("Text8")->setText(k.peso);
    dialogs.expectYesNo(kTutti, true);
    if (k.why) {
      dialogs.expectInfo("Valore non valido per il campo " + weight + ": " + QString::fromUtf8(k.why) +
                         ". Dato non salvato.");
    }
    click("Command12");
    dialogs.verifyAllUsed();
    for (int s = 1; s <= 3; ++s) EXPECT_EQ((V{12.0, 3.0, 2.5, k.stored}), piano(j, s));
    EXPECT_EQ((V{9.0, 9.0, 9.0, 9.0}), piano(other, 1));
    EXPECT_EQ(k.why ? QString::fromUtf8(k.peso) : QString::fromStdString(db::boxText(k.stored)), box("Text8"));
  }

  // The result outlives a floor change, a closing and a reopening; the save writes the floor selected now.
  centro().scegliRigaPiano(0);
  click("Command13");
  dialogs.expectInfo(kApertura);
  centro().baricentro().avviaCalcoloBaricentro();
  EXPECT_EQ("2500", box("Text8"));  // no weight stored
  control<QLineEdit>("Text8")->setText("100");
  click("Command3");
  dialogs.verifyAllUsed();
  EXPECT_EQ((V{12.0, 3.0, 2.5, 100.0}), piano(j, 1));
  EXPECT_EQ((V{12.0, 3.0, 2.5, db::Value()}), piano(j, 2));
  centro().scegliRigaPiano(1);

  // "Calcola" twice: nothing valid; both questions, No writes nothing, Yes zeros and the weight.
  click("Command14");
  EXPECT_EQ("Area = ,0 m2", label("Label12"));
  EXPECT_EQ("", box("Text5"));
  const auto valid = piani();
  dialogs.expectYesNo(kNonValidiPiano, false);
  click("Command3");
  dialogs.expectYesNo(kNonValidiTutti, false);
  click("Command12");
  EXPECT_EQ(valid, piani());
  control<QLineEdit>("Text8")->setText("2000");
  dialogs.expectYesNo(kNonValidiPiano, true);
  click("Command3");
  EXPECT_EQ((V{0.0, 0.0, 0.0, 2000.0}), piano(j, 2));
  EXPECT_EQ((V{12.0, 3.0, 2.5, db::Value()}), piano(j, 3));
  dialogs.expectYesNo(kNonValidiTutti, true);
  click("Command12");
  for (int s = 1; s <= 3; ++s) EXPECT_EQ((V{0.0, 0.0, 0.0, 2000.0}), piano(j, s));
}

// A structure window left loaded keeps nothing of the area tool of the job
// open before, so no save writes one job's area and centre into another.
TEST_F(BaricentroTest, OpeningAnotherJobEmptiesTheTool) {
  const std::int64_t uno = job("Uno", 2);
  const std::int64_t due = job("Due", 3);
  db().exec("UPDATE Piano SET Area = 9, Xm = 9, Ym = 9, WiPiano = 9");
  apriStrumento(uno);
  Centro& c = centro();
  liberi();
  for (QPointF p : {QPointF(1, 1), QPointF(5, 1), QPointF(5, 4), QPointF(1, 4)}) punto(p);
  click("Command14");
  ASSERT_EQ("Area = 12,0 m2", label("Label12"));
  punto({2, 2});
  dialogs.expectInfo(kPilastri);
  control<QRadioButton>("Option1")->click();
  pilastro(1);
  ASSERT_EQ(QStringList({"1"}), items("List11"));
  ASSERT_TRUE(c.areaDisegno().overlay().textListVisible());
  const auto before = piani();

  apri(due);
  ASSERT_EQ(&c, &centro());
  EXPECT_TRUE(control("Picture2")->isHidden());
  EXPECT_EQ("", label("Label12"));
  EXPECT_EQ("", label("Label13"));
  for (const char* name : {"Text4", "Text5", "Text7"}) EXPECT_EQ("0", box(name)) << name;
  for (const char* name : {"List2", "List3", "List11"}) EXPECT_TRUE(items(name).isEmpty()) << name;
  EXPECT_FALSE(c.areaDisegno().overlay().textListVisible());
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  // Neither the red crosses nor the dotted outline of the other job's plan.
  int segni = 0;
  for (const auto* layer : {&c.areaDisegno().drawing().kept(), &c.areaDisegno().drawing().current()}) {
    for (const ui::Drawing::Primitive& p : *layer) {
      const auto* l = std::get_if<ui::Drawing::Line>(&p);
      segni += l != nullptr && (l->pen.colour == ui::Colour(QColor(255, 0, 0)) || l->pen.style == ui::LineStyle::Dot);
    }
  }
  EXPECT_EQ(0, segni);
  dialogs.verifyAllUsed();

  // A save now asks as after "Reset"; reopened, the tool takes job 2's weight.
  dialogs.expectYesNo(kNonValidiTutti, false);
  click("Command12");
  EXPECT_EQ(before, piani());
  dialogs.expectInfo(kApertura);
  c.baricentro().avviaCalcoloBaricentro();
  EXPECT_EQ("9", box("Text8"));
  dialogs.expectYesNo(kNonValidiTutti, true);
  click("Command12");
  for (int s = 1; s <= 3; ++s) EXPECT_EQ((V{0.0, 0.0, 0.0, 9.0}), piano(due, s)) << s;
  for (int s = 1; s <= 2; ++s) EXPECT_EQ((V{9.0, 9.0, 9.0, 9.0}), piano(uno, s)) << s;
}

TEST_F(BaricentroTest, ASaveClosesTheFloorWindowAndStoresItsCoefficientsWithTheJob) {
  const std::int64_t j = job("Coefficienti", 2);
  apri(j);
  item("MnuPiani")->trigger();
  editors::FrmPiano& floors = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(floors.isVisible());
  QComboBox* s = floors.findChild<QComboBox*>("Combo1");
  s->lineEdit()->selectAll();
  QTest::keyClicks(s->lineEdit(), "9");
  dialogs.expectInfo(kApertura);
  centro().baricentro().avviaCalcoloBaricentro();
  triangolo();
  click("Command3");
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_EQ(9.0, (*context.coefficients())[job::Coefficient::S]);
  EXPECT_EQ(9.0, job::readCoefficients(db(), j)[job::Coefficient::S]);
  EXPECT_EQ("9", context.windows().get<editors::FrmPiano>().findChild<QComboBox*>("Combo1")->currentText());

  apri(job("Altro", 2));  // they are the job's: another's opening gives its own
  EXPECT_EQ(6.0, (*context.coefficients())[job::Coefficient::S]);
  apri(j);
  EXPECT_EQ(9.0, (*context.coefficients())[job::Coefficient::S]);
}

// What is typed in the floor window and the panel's values are one save: when
// the panel's write fails neither is stored and the floor window keeps what was typed.
TEST_F(BaricentroTest, TheFloorWindowsTypingAndThePanelsValuesAreOneSave) {
  const std::int64_t j = job("Insieme", 2);
  apriStrumento(j, 2);
  triangolo();
  QLineEdit* altezza = context.windows().get<editors::FrmPiano>().findChild<QLineEdit*>("Text3");
  altezza->selectAll();
  QTest::keyClicks(altezza, "3,5");
  const auto before = piani();
  refuse("BEFORE UPDATE OF Area ON Piano");
  dialogs.expectInfo(testsupport::digitatiConservati(db()));
  click("Command3");
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, piani());
  ASSERT_TRUE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_EQ("3,5", altezza->text());

  db().exec("DROP TRIGGER rifiuta");
  click("Command3");
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_EQ(db::Value(3.5), db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 2", {j}));
  EXPECT_EQ((V{0.5, 0.67, 0.33, 0.0}), piano(j, 2));
}

TEST_F(BaricentroTest, TheSaveKeepsAWeightStoredMeanwhileUnlessTheBoxChangedItToo) {
  const std::int64_t j = job("Peso", 2);
  db().exec("UPDATE Piano SET WiPiano = 9");
  apriStrumento(j, 2);
  triangolo();
  // Another window stores a weight while the box still shows the one read.
  db().exec("UPDATE Piano SET WiPiano = 11 WHERE NumCantiere = ?1 AND NumPiano = 2", {j});
  click("Command3");
  EXPECT_EQ((V{0.5, 0.67, 0.33, 11.0}), piano(j, 2));

  db().exec("UPDATE Piano SET WiPiano = 12 WHERE NumCantiere = ?1 AND NumPiano = 2", {j});
  control<QLineEdit>("Text8")->setText("15");
  const auto before = piani();
  dialogs.expectInfo(testsupport::modificatoAltrove(db(), "del piano 2"));
  click("Command3");
  dialogs.verifyAllUsed();
  EXPECT_EQ(before, piani());
}

// A weight the floor window holds typed goes in with the tool's save, as its
// own: no window changed the weight elsewhere, and every storey takes the
// tool's, the first save and every one after it.
TEST_F(BaricentroTest, SavingForEveryStoreyBesideAWeightTypedInTheFloorWindowIsNoConflict) {
  const std::int64_t j = job("Accanto", 3);
  db().exec("UPDATE Piano SET WiPiano = 900");
  apriStrumento(j, 2);
  triangolo();
  for (const char* typed : {"650", "700"}) {
    SCOPED_TRACE(typed);
    editors::FrmPiano& floors = context.windows().get<editors::FrmPiano>();
    ASSERT_TRUE(floors.mostraPerPiano(j, 2));
    QLineEdit* peso = floors.findChild<QLineEdit*>("Text4");
    peso->selectAll();
    QTest::keyClicks(peso, typed);
    dialogs.expectYesNo(kTutti, true);
    click("Command12");
    dialogs.verifyAllUsed();
    for (int storey = 1; storey <= 3; ++storey) EXPECT_EQ((V{0.5, 0.67, 0.33, 900.0}), piano(j, storey)) << storey;
  }
}

TEST_F(BaricentroTest, AFailedWriteChangesNoStorey) {
  const std::int64_t j = job("Rifiuto", 3);
  apriStrumento(j, 2);
  triangolo();
  const auto before = piani();
  refuse("BEFORE UPDATE ON Piano WHEN NEW.NumPiano = 3");
  dialogs.expectYesNo(kTutti, true);
  dialogs.expectInfo(testsupport::digitatiConservati(db()));  // the panel keeps its values
  click("Command12");
  EXPECT_EQ(before, piani());
  dialogs.verifyAllUsed();
  centro().scegliRigaPiano(2);
  dialogs.expectInfo(testsupport::digitatiConservati(db()));  // the panel keeps its values
  click("Command3");
  EXPECT_EQ(before, piani());
}

}  // namespace
