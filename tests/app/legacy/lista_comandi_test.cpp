/*
 * Tests the command list List9 on the drawing centre. Text3 gives the element kind (1 columns, 2
 * beams), Text2 the label index, and the chosen row plus a key selects the action. Enter or Return
 * acts and always closes the list. Entries 1 and 2 store the presence (for beams also AssRif) and
 * repaint the label. Entry 3 of a column and entry 4 of a beam open that element's editor, and
 * entry 0 opens the section editor. Helpers find labels by the row ID kept in their tag and sum up
 * the stored presences, so a test can check that nothing was written.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <variant>

#include "LegacyFixture.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmSez.h"
#include "app/editors/frmTrave.h"
#include "app/legacy/CentroLegacy.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/Overlay.h"

namespace legacytest {
namespace {

using structure::kEtichettePilastri;
using structure::kEtichetteTravi;

class ListaComandiTest : public LegacyTest {
 protected:
  void SetUp() override {
    list9 = control<QListWidget>("List9");
    // The design leaves List9 empty, so every test fills it; only the row number counts.
    list9->addItems({"Sezioni", "Assente", "Presente / riferimento", "Editor", "Chiudi", "Chiudi"});
  }

  // The element in Text3 and Text2, the entry, then a key on the shown list.
  void premi(const QString& kind, const QString& index, int entry, int key = Qt::Key_Return) {
    control<QLineEdit>("Text3")->setText(kind);
    control<QLineEdit>("Text2")->setText(index);
    // An entry of -1 leaves no current row.
    list9->setCurrentRow(entry);
    // The key is only acted on by the shown list, and the tests check that it hides itself.
    list9->show();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(list9, &event);
  }
  QString text2() { return control<QLineEdit>("Text2")->text(); }

  const ui::Overlay::Label& etichetta(int set, int i) { return *centro().areaDisegno().overlay().label(set, i); }
  // The label of the set whose element has this ID.
  int indice(int set, std::int64_t id) {
    for (int i : centro().areaDisegno().overlay().indices(set)) {
      // A label's tag holds the database ID of its element.
      if (etichetta(set, i).tag == id) return i;
    }
    ADD_FAILURE() << "no label for " << id;
    // ADD_FAILURE marks the test failed but lets it continue, so 0 is returned.
    return 0;
  }
  std::int64_t idTrave(std::int64_t job, int piano, const char* nome) {
    return std::get<std::int64_t>(db().queryValue(
        "SELECT ID FROM Trave WHERE NumCantiere = ? AND Piano = ? AND Trave = ?", {job, std::int64_t(piano),
                                                                                     std::string(nome)}));
  }
  // Every presence and AssRif of the job's members, in ID order.
  std::string stato() {
    std::string out;
    for (const auto& r : db().query("SELECT ID, Presente FROM Pilastro ORDER BY ID")) {
      // boxText renders each value as the boxes would show it, so NULL and numbers compare as
      // text.
      out += db::boxText(r[0]) + ":" + db::boxText(r[1]) + " ";
    }
    for (const auto& r : db().query("SELECT ID, Presente, AssRif FROM Trave ORDER BY ID")) {
      out += db::boxText(r[0]) + ":" + db::boxText(r[1]) + "/" + db::boxText(r[2]) + " ";
    }
    return out;
  }

  QListWidget* list9 = nullptr;
};

TEST_F(ListaComandiTest, MarksStoreThePresenceEveryReaderComparesAndPaintTheLabel) {
  const std::int64_t id = job("Segni", 1, 2, 2);
  apri(id);
  centro().areaDisegno().setTravi(true);  // the beam markers
  const struct {
    int kind, entry;
    const char* presente;
    double assRif;
    QColor fill;
  } cases[] = {{1, 1, "NO", 0, QColor(255, 0, 0)},   {1, 2, "SI", 0, QColor(255, 224, 192)},
               {2, 1, "NO", 0, QColor(255, 0, 0)},   {2, 2, "NO", 1, QColor(0, 255, 255)},
               {2, 3, "SI", 0, QColor(0, 255, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " entry " << c.entry);
    const int set = c.kind == 1 ? kEtichettePilastri : kEtichetteTravi;
    const int i = 2;
    const std::int64_t row = etichetta(set, i).tag;
    // Only the leading whole number of Text2 is used and written back, so "2,9 (segnato)" gives
    // label 2.
    premi(QString::number(c.kind), QStringLiteral("2,9 (segnato)"), c.entry);  // the leading number: 2
    EXPECT_TRUE(list9->isHidden());
    EXPECT_EQ("2", text2());
    EXPECT_EQ(c.fill, etichetta(set, i).fill);
    if (c.kind == 1) {
      EXPECT_EQ(db::Value(std::string(c.presente)),
                db().queryValue("SELECT Presente FROM Pilastro WHERE ID = ?", {row}));
    } else {
      const auto r = db().query("SELECT Presente, AssRif FROM Trave WHERE ID = ?", {row});
      EXPECT_EQ(db::Value(std::string(c.presente)), r.at(0)[0]);
      EXPECT_EQ(db::Value(c.assRif), r.at(0)[1]);
      // The beam editor's cursor shows the stored mark.
      editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
      // The beam editor's cursor is reopened on the same row, showing the value just stored.
      ASSERT_TRUE(travi.cursoreTravi().gotoKey(row));
      EXPECT_EQ(c.presente, travi.cursoreTravi().text("Presente"));
    }
  }
}

TEST_F(ListaComandiTest, AnAbsentColumnIsDrawnAbsentAfterTheNextFloorClick) {
  const std::int64_t id = job("Assente", 1, 2, 2);
  apri(id);
  const int i = indice(kEtichettePilastri,
                       std::get<std::int64_t>(db().queryValue(
                           "SELECT ID FROM Pilastro WHERE NumCantiere = ? AND NumPilastro = 4", {id})));
  auto assenti = [&] {
    int n = 0;
    // An absent column is drawn as a DashDotDot rectangle, so counting those counts absent
    // columns.
    for (const auto& p : centro().areaDisegno().drawing().current()) {
      if (const auto* r = std::get_if<ui::Drawing::Rect>(&p)) n += r->pen.style == ui::LineStyle::DashDotDot;
    }
    return n;
  };
  ASSERT_EQ(0, assenti());

  premi("1", QString::number(i), 1);
  EXPECT_EQ(0, assenti());  // a mark does not redraw
  // Choosing the floor row redraws the plan; only then is the stored absence drawn and the label
  // hidden.
  centro().scegliRigaPiano(0);
  EXPECT_EQ(1, assenti());
  EXPECT_FALSE(etichetta(kEtichettePilastri, i).visible);

  premi("1", QString::number(i), 2);
  // Marking the column present and redrawing restores the solid drawing and the label.
  centro().scegliRigaPiano(0);
  EXPECT_EQ(0, assenti());
  EXPECT_TRUE(etichetta(kEtichettePilastri, i).visible);
}

TEST_F(ListaComandiTest, OnlyEnterActsAndEveryEnterClosesTheList) {
  apri(job("Chiusura", 1, 2, 2));
  const std::string prima = stato();
  const struct {
    const char* caso;
    QString kind, index;
    int entry, key;
    bool aperta;
  } cases[] = {
      {"another key", "1", "1", 1, Qt::Key_Down, true}, {"kind 3", "3", "1", 1, Qt::Key_Return, false},
      {"no entry", "1", "1", -1, Qt::Key_Enter, false}, {"no such label", "1", "99", 1, Qt::Key_Return, false},
      {"label 0", "2", "0", 3, Qt::Key_Return, false},  {"column entry 4", "1", "1", 4, Qt::Key_Return, false},
      {"beam entry 5", "2", "1", 5, Qt::Key_Return, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caso);
    premi(c.kind, c.index, c.entry, c.key);
    EXPECT_EQ(c.aperta, !list9->isHidden());
    // Text2 keeps its text, since every index here is already a plain number.
    EXPECT_EQ(c.index, text2());
  }
  EXPECT_EQ(prima, stato());
  EXPECT_FALSE(context.windows().get<editors::FrmPil>().isVisible());
  EXPECT_FALSE(context.windows().get<editors::frmTrave>().isVisible());
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmSez>());
}

TEST_F(ListaComandiTest, EditorEntriesOpenTheEditorOnTheElementOfTheFloorShown) {
  const std::int64_t id = job("Editori", 2, 4, 4);
  apri(id);
  centro().areaDisegno().setTravi(true);
  // Floor row 1 shows the second storey, so the editors open on Piano 2.
  centro().scegliRigaPiano(1);

  // Text2 is the column number, whatever label it names.
  premi("1", "12", 3);
  editors::FrmPil& pilastri = context.windows().get<editors::FrmPil>();
  EXPECT_TRUE(pilastri.isVisible());
  EXPECT_EQ("12", pilastri.cursorePilastri().text("NumPilastro"));
  EXPECT_EQ("2", pilastri.cursorePilastri().text("Piano"));
  EXPECT_TRUE(list9->isHidden());

  const int i = indice(kEtichetteTravi, idTrave(id, 2, "3-7"));
  // The beam editor is chosen by the label's index, unlike the column editor above.
  premi("2", QString::number(i), 4);
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  EXPECT_TRUE(travi.isVisible());
  EXPECT_EQ("3-7", travi.cursoreTravi().text("Trave"));
  EXPECT_EQ("2", travi.cursoreTravi().text("Piano"));

  premi("2", "1", 0);
  EXPECT_TRUE(context.windows().get<editors::FrmSez>().isVisible());
}

TEST_F(ListaComandiTest, TheIndexIsANumberNeverText) {
  apri(job("Iniezione", 1, 2, 2));
  const std::int64_t riga3 = etichetta(kEtichettePilastri, 3).tag;
  // Everything after the leading 3 is dropped, so exactly one column, label 3's, is marked absent.
  premi("1", "3' or '1'='1", 1);
  EXPECT_EQ("3", text2());
  EXPECT_EQ(db::Value(std::int64_t(1)), db().queryValue("SELECT COUNT(*) FROM Pilastro WHERE Presente = 'NO'"));
  EXPECT_EQ(db::Value(std::string("NO")), db().queryValue("SELECT Presente FROM Pilastro WHERE ID = ?", {riga3}));
}

TEST_F(ListaComandiTest, AFailedWriteKeepsTheFillAndTheIndexText) {
  apri(job("Rifiuto", 1, 2, 2));
  // The database now refuses every update of Pilastro, so the mark fails with the standard write
  // error.
  refuse("BEFORE UPDATE ON Pilastro");
  const QColor prima = etichetta(kEtichettePilastri, 1).fill;
  dialogs.expectInfo(scritturaFallita(db()));
  premi("1", "1 ", 1);
  EXPECT_EQ(prima, etichetta(kEtichettePilastri, 1).fill);
  // On a failed write Text2 is not normalized: "1 " stays as typed, the fill stays as before, and
  // the list still closes.
  EXPECT_EQ("1 ", text2());
  EXPECT_TRUE(list9->isHidden());
}

TEST_F(ListaComandiTest, APointerMoveOverTheBareDrawingHidesTheList) {
  list9->show();
  // drawingMoved with no button stands in for moving the pointer over the drawing outside any
  // control.
  centro().areaDisegno().drawingSurface().drawingMoved(Qt::NoButton, QPointF(1, 1));
  EXPECT_TRUE(list9->isHidden());
}

}  // namespace
}  // namespace legacytest
