/*
 * Tests of the columns editor on the fixture's job: copying one storey's column sections to the
 * storeys above, warning about sections whose transposed type is missing, and marking the current
 * column on the structure window's plan. Each test binds the editor to a storey, drives its menu,
 * check or grid, then compares stored rows, the expected dialogs and the plan's marker and text
 * overlay. Writes by another program are expected to be refused with no row changed.
 */
#include "app/editors/FrmPil.h"

#include <QAction>
#include <QTableView>
#include <algorithm>

#include "EditorFixture.h"
#include "support/db/AltroProgramma.h"

namespace {

using editors::FrmPil;

class FrmPilTest : public modeltest::EditorTest {
 protected:
  // Every test starts with the editor bound to storey 1 of scuola.
  FrmPilTest() { pil().bindStorey(scuola, 1); }

  FrmPil& pil() { return context.windows().get<FrmPil>(); }
  QTableView* grid() { return control<QTableView>(pil(), "DBGrid1"); }
  // Sezione, Base, Alt of one column.
  std::vector<db::Value> section(std::int64_t storey, std::int64_t number) {
    // Returned in the order Sezione, Base, Alt, so it compares directly with sides().
    return {pilastro(storey, number, "Sezione"), pilastro(storey, number, "Base"), pilastro(storey, number, "Alt")};
  }
  static std::vector<db::Value> sides(std::int64_t sez, double base, double alt) { return {sez, base, alt}; }
};

TEST_F(FrmPilTest, ExportCopiesTheStoreysSectionsToTheStoreysAbove) {
  const QString question =
      QStringLiteral("Esportare le sezioni dei pilastri del piano selezionato a tutti i piani superiori ?");
  // Storey 2 carries its own sections: column n gets section n + 1.
  for (std::int64_t n : {1, 2, 3, 4}) {
    db().exec(
        "UPDATE Pilastro SET Sezione = ?, Base = ?, Alt = ? WHERE NumCantiere = ? AND Piano = 2 AND NumPilastro = ?",
        {n + 1, 0.1 * double(n), 0.5, scuola, n});
  }
  // With column 4 gone from storey 3, only columns 1 to 3 have a copy above to compare. Storey 2's
  // column 3, for example, holds (4, 0.3, 0.5).
  db().exec("DELETE FROM Pilastro WHERE NumCantiere = ? AND Piano = 3 AND NumPilastro = 4", {scuola});
  const auto before = snapshot();

  // Answering No must leave every table exactly as snapshotted.
  dialogs.expectYesNo(question, false);
  pil().bindStorey(scuola, 2);
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  EXPECT_EQ(before, snapshot());

  dialogs.expectYesNo(question, true);
  // Answering Yes on storey 3 also changes nothing, since no storey lies above it.
  pil().bindStorey(scuola, 3);  // the top storey: nothing above
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  EXPECT_EQ(before, snapshot());

  dialogs.expectYesNo(question, true);
  pil().bindStorey(scuola, 2);
  menuItem(pil(), "mnuExportSezAtuttiPiani")->trigger();
  for (std::int64_t n : {1, 2, 3}) EXPECT_EQ(section(2, n), section(3, n)) << n;
  EXPECT_EQ(sides(1, 0.3, 0.3), section(1, 1));  // below: untouched
  // The other job's eight columns keep section 1, so the export touches only scuola's rows.
  EXPECT_EQ(std::vector<db::Value>(8, db::Value(std::int64_t(1))), field("Pilastro", "Sezione", altro));
  EXPECT_EQ(0, view.redraws);

  // A section another program changed since the grid read it is not copied
  // unseen: the copy is refused with the one text, and nothing is written.
  pil().bindStorey(scuola, 2);
  // The change comes after bindStorey read storey 2, so the grid holds a stale section 1 for
  // column 1.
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
         // Dropping section 3 (0.5 x 0.3) leaves section 2's transpose missing. Three storeys use
         // section 2, yet only one warning is expected.
         db().exec("DELETE FROM Sezioni WHERE Sez = 3");
         for (std::int64_t storey : {1, 2, 3}) set(storey, 2, std::int64_t(2), 0.3, 0.5);
       },
       {"Attenzione!! Bisogna creare una sezione  .5 x  .3"}},
      {"square", [&] { set(1, 1, std::int64_t(8), 0.4, 0.4); }, {}},
      {"no section number", [&] { set(1, 1, std::monostate{}, 0.3, 0.6); }, {}},
      {"two missing, by section number",
       [&] {
         // Section 7 (0.4 x 0.3) now needs the missing 6, and section 2 needs the missing 3. The
         // warning for section 2 comes first, ahead of section 7's.
         db().exec("DELETE FROM Sezioni WHERE Sez IN (3, 6)");
         set(1, 1, std::int64_t(7), 0.4, 0.3);
         set(2, 1, std::int64_t(2), 0.3, 0.5);
         set(3, 3, std::int64_t(2), 0.3, 0.6);  // the first column met gives the sides
       },
       {"Attenzione!! Bisogna creare una sezione  .5 x  .3", "Attenzione!! Bisogna creare una sezione  .3 x  .4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset: every column on section 1 at 0.3 x 0.3, and a fixed section
    // table.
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

  // With no job open, the check only reports that no job is open.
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
  centro.scegliRigaPiano(0);
  centro.selectView(0);
  db().exec(
      "UPDATE Pilastro SET BarX = 4.5, BarY = 2.25, InterPiano = 3.2 WHERE NumCantiere = ? AND Piano = 1 AND "
      "NumPilastro = 3",
      {scuola});
  pil().bindStorey(scuola, 1);

  // A row move made by the program, with no grid focus, neither shows the marker nor writes the
  // overlay.
  pil().cursorePilastri().setAbsolutePosition(2);  // a move of the program, no focus
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_TRUE(centro.areaDisegno().overlay().textLines().isEmpty());

  focus(grid(), true);
  EXPECT_TRUE(pil().focusFlag());
  grid()->setCurrentIndex(grid()->model()->index(2, 7));  // another column of the same row
  EXPECT_TRUE(centro.markerVisible());
  const QRectF marker = centro.markerRect();
  // The frame is centred on the column: left = BarX 4.5 − 0.2 = 4.3, and top = BarY 2.25 + 0.2 =
  // 2.45.
  EXPECT_DOUBLE_EQ(4.3, marker.left());
  EXPECT_DOUBLE_EQ(2.45, marker.top());
  EXPECT_DOUBLE_EQ(0.4, marker.width());
  EXPECT_DOUBLE_EQ(0.4, marker.height());
  EXPECT_EQ(QStringList({"Pilasto n° 3", "Piano n° 1", "Base = 0,3", "Alt =  0,3", "BarX = 4,5", "BarY = 2,25",
                         "H Piano =  3,2"}),
            centro.areaDisegno().overlay().textLines());
  EXPECT_TRUE(centro.areaDisegno().overlay().textListVisible());

  // In a 3D view the frame moves but its visibility stays.
  centro.setMarkerVisible(false);
  // In view 1 the frame moves to column 1 (left 0.8) but stays hidden, as it was set.
  centro.selectView(1);
  grid()->setCurrentIndex(grid()->model()->index(0, 7));
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_DOUBLE_EQ(0.8, centro.markerRect().left());
  EXPECT_EQ("Pilasto n° 1", centro.areaDisegno().overlay().textLines().value(0));
  centro.selectView(0);
  grid()->setCurrentIndex(grid()->model()->index(1, 7));
  EXPECT_TRUE(centro.markerVisible());

  // Once focus leaves, row changes no longer follow. The overlay still names column 2, from the
  // last focused row 1, not the row 3 now current.
  focus(grid(), false);
  EXPECT_FALSE(pil().focusFlag());
  grid()->setCurrentIndex(grid()->model()->index(3, 7));
  EXPECT_FALSE(centro.markerVisible());
  EXPECT_EQ("Pilasto n° 2", centro.areaDisegno().overlay().textLines().value(0));
}

}  // namespace
