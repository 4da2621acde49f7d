/*
 * Tests the frames window's two hidden commands, "Diagrammi" and "Continua Diagrammi". They turn
 * the selected frame of a job into the workbench's node, restraint and member grids and redraw the
 * frame's skeleton. A fixture writes storeys, columns, beams and frame spans straight into the
 * tables. It opens the frames window on a chosen row of its list and reads the grids and drawn
 * circles back as plain rows and tuples. The cases cover the worked example, a frame along Y, the
 * continue command alone, ten storeys, every refusal reason, and the elevation scale set by
 * maxRisTelaio.
 */
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "TelaiFixture.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FlexGrid.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"
#include "support/qt/Controlli.h"
#include "support/qt/Fotografia.h"

namespace {

using frames::frmTelaio;
using workbench::ContNodi;
using workbench::DiagrTel;

// Caption under which every refusal message is expected to appear.
const QString kTitolo = QStringLiteral("Gestione telai");

// The frames window's hidden fill commands on a job written straight into the tables.
class RiempimentoBanco : public framestest::TelaiTest {
 protected:
  // Writes one Piano row. Alt is a db::Value so a case can store NULL or 0. The X frame reads the
  // scheme-1 pair (fx1, mz1) and the Y frame the scheme-2 pair (fy2, mz2): 60,54 kN gives 6173,36
  // kg along X, and 20 kN gives 2039,43 kg along Y.
  void pianoCarichi(std::int64_t job, int numero, db::Value alt, double fx1, double mz1, double fy2, double mz2) {
    db().exec(
        "INSERT INTO Piano (NumCantiere, NumPiano, Alt, FxSchemaCaricoCond1, MzSchemaCaricoCond1, "
        "FySchemaCaricoCond2, MzSchemaCaricoCond2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {job, std::int64_t(numero), alt, fx1, mz1, fy2, mz2});
  }
  // Writes one Pilastro row. BarX is a db::Value so a case can leave a column without its
  // position.
  void colonna(std::int64_t job, int piano, int numero, db::Value x, double y, double base, double alt,
               const char* presente = "SI") {
    db().exec(
        "INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Base, Alt, Presente) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {job, std::int64_t(piano), std::int64_t(numero), x, y, base, alt, std::string(presente)});
  }
  // Writes one present Trave row. The load is a db::Value so an empty load can be stored and must
  // stay an empty cell.
  void travata(std::int64_t job, int piano, int a, int b, db::Value carico, double base = 0.3, double alt = 0.6) {
    db().exec(
        "INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2, Base, Alt, CaricoVert, Presente) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'SI')",
        {job, std::int64_t(piano), std::int64_t(a), std::int64_t(b), base, alt, carico});
  }

  // The worked example: frame 1 along X over columns 5, 6, 7 at BarX 1, 5, 9
  // (BarY 2, 6, 10; the same frame along Y is frame 2), storeys of 3 and 3,5 m.
  std::int64_t esempio() {
    // Both storeys get the same three columns and two beams, so the frames are regular and the
    // node numbering runs 3 per storey.
    const std::int64_t job = cantiere("Esempio");
    pianoCarichi(job, 1, 3.0, 60.54, 10, 30, 20);
    pianoCarichi(job, 2, 3.5, 40, 5, 20, 2.5);
    for (int s = 1; s <= 2; ++s) {
      colonna(job, s, 5, 1.0, 2, 0.3, 0.5);
      colonna(job, s, 6, 5.0, 6, 0.3, 0.5);
      // Column 7 of storey 2 is stored absent and 0,55 high, yet the member grid still lists it as
      // member 8 with height 55.
      colonna(job, s, 7, 9.0, 10, 0.3, s == 2 ? 0.55 : 0.5, s == 2 ? "NO" : "SI");
      // Storey 1 load 25 kN/m becomes 2549,29 kg/m; storey 2's -10 becomes -1019,72 with its sign
      // kept.
      travata(job, s, 5, 6, s == 1 ? 25.0 : -10.0);
      travata(job, s, 6, 7, db::Value());
    }
    // Frame 1 (X) and frame 2 (Y) are given the same spans, so the same columns serve both
    // directions.
    for (const auto& [numero, direzione] : {std::pair{1, "X"}, {2, "Y"}}) {
      telaio(job, numero, direzione);
      for (int s = 1; s <= 2; ++s) {
        campata(job, numero, direzione, s, 6, 7);  // stored out of order: read by (Pil1, Pil2)
        campata(job, numero, direzione, s, 5, 6);
      }
    }
    return job;
  }

  frmTelaio& telai() { return context.windows().get<frmTelaio>(); }
  DiagrTel& banco() { return context.windows().get<DiagrTel>(); }

  // The frames window of the open job as the "Telai" command opens it, on row r of its list.
  frmTelaio& apri(int r = 0) {
    frmTelaio& w = telai();
    w.cursoreTelai().setRecordSource(
        {"Telaio", {{{"NumCantiere", db::Op::Eq, context.openJob()->id}}}, {{"Direzione", false}, {"NumTelaio", false}}});
    EXPECT_TRUE(w.cursoreTelai().refresh().isOk());
    w.riposiziona();
    w.show();
    QTableView* view = testsupport::control<QTableView>(w, "DBGrid1");
    view->setCurrentIndex(view->model()->index(r, 2));
    w.disegnaTelaio();
    return w;
  }

  // Row 0 of a FlexGrid is its header, so the returned rows include it.
  static std::vector<QStringList> righe(const ui::FlexGrid& g) {
    std::vector<QStringList> r;
    for (int i = 0; i < g.rows(); ++i) {
      QStringList riga;
      for (int c = 0; c < g.cols(); ++c) riga << g.text(i, c);
      r.push_back(riga);
    }
    return r;
  }
  // Collects every circle of the current drawing as (x, y, radius), requiring each to use the
  // default pen.
  std::vector<std::tuple<double, double, double>> cerchi() {
    std::vector<std::tuple<double, double, double>> c;
    for (const auto& p : telai().picture1().drawing().current()) {
      if (const auto* k = std::get_if<ui::Drawing::Circle>(&p)) {
        EXPECT_EQ(ui::Pen{}, k->pen);
        c.emplace_back(k->centre.x(), k->centre.y(), k->radius);
      }
    }
    return c;
  }
};

TEST_F(RiempimentoBanco, TheWorkedExampleFillsTheThreeGridsAndShowsTheWorkbench) {
  esempio();
  frmTelaio& w = apri();
  EXPECT_FALSE(testsupport::control<QPushButton>(w, "SSCommand2")->isVisible());
  EXPECT_EQ("Diagrammi", testsupport::control<QPushButton>(w, "SSCommand2")->text());
  EXPECT_FALSE(testsupport::control<QPushButton>(w, "Command6")->isVisible());
  EXPECT_EQ("Command6 (Continua Diagrammi)", testsupport::control<QPushButton>(w, "Command6")->text());
  ASSERT_NE(nullptr, w.picture1().overlay().label(frmTelaio::kEtichetteTravi, 1));

  // click() runs the command although the button is hidden.
  testsupport::control<QPushButton>(w, "SSCommand2")->click();
  // A successful run asks nothing.
  EXPECT_TRUE(dialogs.prompts().empty());
  DiagrTel& d = banco();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.isMaximized());
  EXPECT_FALSE(d.isModal());

  // Storey forces and moments in kg and kgm: 60,54 kN -> 6173,36; 10 kN·m -> 1019,72.
  const std::vector<QStringList> nodi = {
      {"Npiano", "Nodo", "Xnodo", "Ynodo", "F.Orizz", "F.Vert", "Momento"},
      {"0", "1", "100", "100", "0", "0", "1019,72"},
      {"0", "2", "500", "100", "0", "0", "1019,72"},
      {"0", "3", "900", "100", "0", "0", "1019,72"},
      {"1", "4", "100", "400", "6173,36", "0", "1019,72"},
      {"1", "5", "500", "400", "6173,36", "0", "1019,72"},
      {"1", "6", "900", "400", "6173,36", "0", "1019,72"},
      {"2", "7", "100", "750", "4078,86", "0", "509,86"},
      {"2", "8", "500", "750", "4078,86", "0", "509,86"},
      {"2", "9", "900", "750", "4078,86", "0", "509,86"}};
  // Nodes go storey by storey from the foot (storey 0), in cm. X is BarX times 100. Y is 100 plus
  // the heights below: 100, 100+300, 400+350. Foot nodes carry storey 1's moment and no horizontal
  // force.
  EXPECT_EQ(nodi, righe(d.grigliaNodi()));
  const std::vector<QStringList> vincoli = {
      {"", "", "", ""}, {"1", "-1", "-1", "-1"}, {"2", "-1", "-1", "-1"}, {"3", "-1", "-1", "-1"}};
  // The restraint grid has a blank header row, then each foot node with -1 in all three columns.
  EXPECT_EQ(vincoli, righe(d.grigliaVincoli()));

  // Columns first on each storey, then its beams; a column's end node has its blank;
  // 25 kN/m -> 2549,29, an empty load stays empty, a negative one keeps its sign.
  const std::vector<QStringList> aste = {
      {"Asta N°", "Base", "Alt", "Carico Vert", "Estremo sx", "Estremo dx", "CoordEstSxX", "CoordEstSxY",
       "CoordEstDxX", "CoordEstDxY"},
      {"1", "30", "50", "0", "1", " 4", "100", "100", "100", "400"},
      {"2", "30", "50", "0", "2", " 5", "500", "100", "500", "400"},
      {"3", "30", "50", "0", "3", " 6", "900", "100", "900", "400"},
      {"4", "30", "60", "2549,29", "4", "5", "100", "400", "500", "400"},
      {"5", "30", "60", "", "5", "6", "500", "400", "900", "400"},
      {"6", "30", "50", "0", "4", " 7", "100", "400", "100", "750"},
      {"7", "30", "50", "0", "5", " 8", "500", "400", "500", "750"},
      {"8", "30", "55", "0", "6", " 9", "900", "400", "900", "750"},
      {"9", "30", "60", "-1019,72", "7", "8", "100", "750", "500", "750"},
      {"10", "30", "60", "", "8", "9", "500", "750", "900", "750"}};
  EXPECT_EQ(aste, righe(d.grigliaAste()));

  // The numbering window is filled but not shown. For this two-storey, three-column example its
  // fields read 2 and 3, and its title counts 9 nodes and 10 members.
  ContNodi& numerazione = context.windows().get<ContNodi>();
  EXPECT_FALSE(numerazione.isVisible());
  EXPECT_EQ("2", testsupport::control<QLineEdit>(numerazione, "Text1")->text());
  EXPECT_EQ("3", numerazione.text2().text());
  EXPECT_EQ("Nodi n. 9          Aste n. 10", numerazione.windowTitle());

  // The skeleton: the beam labels gone, the world from S = max(6,5, 9) + 2,5,
  // a line per column and storey from the foot line, a circle at every node.
  EXPECT_EQ(nullptr, w.picture1().overlay().label(frmTelaio::kEtichetteTravi, 1));
  // S = max(total height 6,5, span 9) + 2,5 = 11,5. The third world value is 2,55·S = 29,325, and
  // the fourth is -S.
  EXPECT_EQ((ui::World{0, 11.5f, 29.325f, -11.5f}), w.picture1().drawing().world());
  std::vector<std::tuple<double, double, double>> attesi;
  // Circles sit at the nodes in metres: x 1, 5, 9; y 1 (the foot line), 4, 7,5; radius 0,6.
  for (double y : {1.0, 4.0, 7.5}) {
    for (double x : {1.0, 5.0, 9.0}) attesi.emplace_back(x, y, 0.6);
  }
  auto c = cerchi();
  // Sorting by y then x makes the check independent of drawing order.
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<1>(a), std::get<0>(a)) < std::tie(std::get<1>(b), std::get<0>(b));
  });
  EXPECT_EQ(attesi, c);
  int linee = 0;
  for (const auto& p : w.picture1().drawing().current()) {
    if (const auto* l = std::get_if<ui::Drawing::Line>(&p)) {
      ++linee;
      EXPECT_EQ(l->p1.x(), l->p2.x());
      EXPECT_EQ(1.0, l->p1.y());
    }
  }
  // One vertical line per column per storey, 3 × 2, each starting at the foot line y = 1.
  EXPECT_EQ(6, linee);

  // A second run leaves the same grids.
  testsupport::control<QPushButton>(w, "SSCommand2")->click();
  EXPECT_EQ(nodi, righe(d.grigliaNodi()));
  EXPECT_EQ(vincoli, righe(d.grigliaVincoli()));
  EXPECT_EQ(aste, righe(d.grigliaAste()));
  EXPECT_EQ(9u, cerchi().size());

  QApplication::processEvents();  // what is pending painted before the picture is taken
  // The workbench's picture shows its captions and the grids filled.
  const QImage foto = testsupport::fotografa(d, "diagrtel.png");
  testsupport::expectTestiMostrati(foto, d);
  for (ui::FlexGrid* g : {&d.grigliaNodi(), &d.grigliaAste()}) {
    testsupport::expectRigheMostrate(foto, d, *g, g->rows());
  }
}

TEST_F(RiempimentoBanco, AYFrameTakesBarYAndTheSecondLoadScheme) {
  esempio();
  // Row 1 of the list is frame 2 along Y.
  frmTelaio& w = apri(1);
  ASSERT_EQ("Y", w.telaioCorrente().direzione);
  // Called directly, preparaNodiDiagramma returns true once the grids are filled.
  ASSERT_TRUE(w.preparaNodiDiagramma());
  const ui::FlexGrid& nodi = banco().grigliaNodi();
  // Along Y, BarY gives the abscissa: 2 m becomes 200, 10 m becomes 1000. The moments and forces
  // come from scheme 2: 20 kN·m gives 2039,43 and 2,5 gives 254,93.
  EXPECT_EQ((QStringList{"0", "1", "200", "100", "0", "0", "2039,43"}), righe(nodi)[1]);
  EXPECT_EQ((QStringList{"2", "9", "1000", "750", "2039,43", "0", "254,93"}), righe(nodi)[9]);
  // S = max(6,5, 10) + 2,5.
  EXPECT_EQ((ui::World{0, 12.5f, 31.875f, -12.5f}), w.picture1().drawing().world());
}

TEST_F(RiempimentoBanco, ContinuaDiagrammiAloneFindsNoNodeRows) {
  esempio();
  frmTelaio& w = apri();
  // Without a prior "Diagrammi" run, the member grid gets its 10 members but no node coordinates,
  // because the node grid still holds only the rows it was loaded with.
  testsupport::control<QPushButton>(w, "Command6")->click();
  DiagrTel& d = banco();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(11, d.grigliaAste().rows());
  EXPECT_EQ((QStringList{"1", "30", "50", "0", "1", " 4", "", "", "", ""}), righe(d.grigliaAste())[1]);
  EXPECT_EQ(5, d.grigliaNodi().rows());  // as loaded: the node grid is only read
}

// With ten storeys, the storey column must read 0..10 in numeric order, so level 10 comes after 9
// and not after 1.
TEST_F(RiempimentoBanco, TenStoreysSortLevelTenAfterNine) {
  const std::int64_t job = cantiere("Alto");
  telaio(job, 1, "x ");  // the direction trimmed and upper-cased
  for (int s = 1; s <= 10; ++s) {
    pianoCarichi(job, s, 3.0, 0, 0, 0, 0);
    colonna(job, s, 1, 0.0, 0, 0.3, 0.3);
    colonna(job, s, 2, 4.0, 0, 0.3, 0.3);
    travata(job, s, 1, 2, 0.0);
    campata(job, 1, "X", s, 1, 2);
  }
  frmTelaio& w = apri();
  ASSERT_TRUE(w.preparaNodiDiagramma());
  const auto nodi = righe(banco().grigliaNodi());
  ASSERT_EQ(23u, nodi.size());
  for (int r = 1; r <= 22; ++r) {
    // Two nodes per level: row r is on storey (r-1)/2, with x alternating 0 and 400.
    EXPECT_EQ(QString::number((r - 1) / 2), nodi[std::size_t(r)][0]) << r;
    EXPECT_EQ(QString::number(r), nodi[std::size_t(r)][1]);
    EXPECT_EQ(r % 2 == 1 ? "0" : "400", nodi[std::size_t(r)][2]);
  }
  // Top ordinate is 100 + 10 × 300 = 3100. The 30 members are 20 columns and 10 beams.
  EXPECT_EQ("3100", nodi[22][3]);
  EXPECT_EQ("Nodi n. 22          Aste n. 30", context.windows().get<ContNodi>().windowTitle());
}

// Each case spoils the worked example one way: the reason is told, nothing changes.
TEST_F(RiempimentoBanco, AFrameThatCannotBeHandedOverChangesNothing) {
  // The expected message tail, the spoiling write, and the list row to select (1 for the case that
  // spoils frame 1 only).
  struct Caso {
    const char* motivo;
    std::function<void(db::Database&, std::int64_t)> guasta;
    int riga = 0;
  };
  const std::vector<Caso> casi = {
      {"nessun telaio selezionato.", [](db::Database& d, std::int64_t) { d.exec("DELETE FROM Telaio"); }},
      {"la direzione del telaio non è X né Y.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Telaio SET Direzione = 'Z' WHERE NumTelaio = 1"); },
       1},
      {"il telaio non ha campate al piano 1.", [](db::Database& d, std::int64_t) { d.exec("DELETE FROM Campata_Telaio"); }},
      {"il telaio non ha campate al piano 2.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Campata_Telaio SET NumPiano = 3 WHERE NumPiano = 2"); }},
      {"i pilastri del piano 2 non sono quelli del piano 1.",
       [](db::Database& d, std::int64_t) {
         // Removes the X frame's storey-2 span 6-7, so storey 2 has columns 5 and 6 while storey 1
         // has 5, 6 and 7.
         d.exec("DELETE FROM Campata_Telaio WHERE NumPiano = 2 AND Pil1 = 6 AND Direzione = 'X'");
       }},
      {"manca il piano 2 o la sua altezza.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Piano SET Alt = NULL WHERE NumPiano = 2"); }},
      {"manca il piano 1 o la sua altezza.", [](db::Database& d, std::int64_t) { d.exec("DELETE FROM Piano"); }},
      {"manca il piano 1 o la sua altezza.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Piano SET Alt = 0 WHERE NumPiano = 1"); }},
      {"manca la posizione del pilastro 6 al piano 2.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Pilastro SET BarX = NULL WHERE Piano = 2 AND NumPilastro = 6"); }},
      {"manca la posizione del pilastro 7 al piano 1.",
       [](db::Database& d, std::int64_t) { d.exec("DELETE FROM Pilastro WHERE Piano = 1 AND NumPilastro = 7"); }},
      {"manca la sezione del pilastro 5 al piano 1.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Pilastro SET Alt = NULL WHERE Piano = 1 AND NumPilastro = 5"); }},
      {"manca la trave 6-7 al piano 2 o la sua sezione.",
       [](db::Database& d, std::int64_t) { d.exec("DELETE FROM Trave WHERE Piano = 2 AND NumPil1 = 6"); }},
      {"manca la trave 5-6 al piano 1 o la sua sezione.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Trave SET Base = NULL WHERE Piano = 1 AND NumPil1 = 5"); }},
      {"i pilastri del piano 2 non sono in ordine di ascissa crescente.",
       [](db::Database& d, std::int64_t) { d.exec("UPDATE Pilastro SET BarX = 5 WHERE Piano = 2 AND NumPilastro = 7"); }},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.motivo);
    {
      // Each case starts from empty tables, cleared in one transaction, before the example is
      // rebuilt and spoiled.
      db::Transaction t = db().begin();
      db().exec("DELETE FROM Telaio");
      db().exec("DELETE FROM Campata_Telaio");
      db().exec("DELETE FROM Piano");
      db().exec("DELETE FROM Pilastro");
      db().exec("DELETE FROM Trave");
      t.commit();
    }
    caso.guasta(db(), esempio());
    frmTelaio& w = apri(caso.riga);
    // The drawing state before the click, so the test can show a refusal leaves world, primitives
    // and beam labels untouched.
    const ui::World mondo = w.picture1().drawing().world();
    const std::size_t disegno = w.picture1().drawing().current().size();
    const bool etichetta = w.picture1().overlay().label(frmTelaio::kEtichetteTravi, 1) != nullptr;

    // Both commands must refuse with the same words.
    for (QPushButton* comando :
         {testsupport::control<QPushButton>(w, "SSCommand2"), testsupport::control<QPushButton>(w, "Command6")}) {
      // The expected warning is queued before the click and must be consumed by it.
      dialogs.expectInfo(QStringLiteral("Impossibile preparare il diagramma: ") + QString::fromUtf8(caso.motivo), kTitolo);
      comando->click();
      dialogs.verifyAllUsed();
      EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    }
    // A refusal opens neither the workbench nor the numbering window.
    EXPECT_FALSE(context.windows().isLoaded<DiagrTel>());
    EXPECT_FALSE(context.windows().isLoaded<ContNodi>());
    EXPECT_EQ(mondo, w.picture1().drawing().world());
    EXPECT_EQ(disegno, w.picture1().drawing().current().size());
    EXPECT_EQ(etichetta, w.picture1().overlay().label(frmTelaio::kEtichetteTravi, 1) != nullptr);
    // Unloaded so the next case reopens a fresh window.
    context.windows().unload<frmTelaio>();
  }
}

TEST_F(RiempimentoBanco, TheElevationScaleTakesTheLargerOfHeightAndLength) {
  struct Caso {
    std::vector<double> altezze;
    double xc;
    const char* direzione;
    ui::World mondo;
  };
  const Caso casi[] = {
      {{3, 3, 3.5}, 8, "X", {0, 12, 30.6f, -12}},
      {{3}, 16, "X", {0, 18.5f, 47.175f, -18.5f}},
      {{3}, 16, "Y", {0, 18.5f, 47.175f, -18.5f}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.xc);
    const std::int64_t job = cantiere("Scala");
    // For a Y frame the span length goes into BarY and 40 into BarX, so reading the wrong
    // coordinate would give S = 42,5.
    const bool y = caso.direzione == std::string("Y");
    telaio(job, 1, caso.direzione);
    for (int s = 1; s <= int(caso.altezze.size()); ++s) {
      pianoCarichi(job, s, caso.altezze[std::size_t(s - 1)], 0, 0, 0, 0);
      // Every storey gets the span 1-2. Case 1 (heights 3, 3, 3,5; length 8) gives S = 9,5 + 2,5 =
      // 12. The 16 m cases give S = 16 + 2,5 = 18,5.
      campata(job, 1, caso.direzione, s, 1, 2);
    }
    // The abscissa along the frame's direction; the other one would give another scale.
    colonna(job, 1, 1, 0.0, 0, 0.3, 0.3);
    colonna(job, 1, 2, y ? 40.0 : caso.xc, y ? caso.xc : 40, 0.3, 0.3);
    frmTelaio& w = apri();
    // A line drawn beforehand must be cleared by maxRisTelaio, which leaves the drawing empty.
    w.picture1().drawing().line({0, 0}, {1, 1}, ui::Pen{});
    EXPECT_TRUE(w.maxRisTelaio());
    EXPECT_EQ(caso.mondo, w.picture1().drawing().world());
    EXPECT_TRUE(w.picture1().drawing().current().empty());
    context.windows().unload<frmTelaio>();
  }

  // Missing data: the drawing as it was.
  db().exec("DELETE FROM Piano WHERE NumPiano = 1");
  frmTelaio& w = apri();
  w.picture1().drawing().setWorld(0, 5, 10, -5);
  w.picture1().drawing().line({0, 0}, {1, 1}, ui::Pen{});
  const std::size_t disegno = w.picture1().drawing().current().size();
  EXPECT_FALSE(w.maxRisTelaio());
  EXPECT_EQ((ui::World{0, 5, 10, -5}), w.picture1().drawing().world());
  EXPECT_EQ(disegno, w.picture1().drawing().current().size());
}

}  // namespace
