// The workbench window: its controls, the copy of end coordinates, the cell
// editor on its grids, "Crea OutPut" and "Calcoli".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>

#include "FinestreBanco.h"
#include "TelaioProva.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/FileBanco.h"
#include "support/qt/Fotografia.h"
#include "support/qt/TastiGriglia.h"

namespace {

using workbenchtest::FinestreBanco;

// TEST_F runs each test below on a fresh FinestreBanco fixture; this subclass only gives these
// tests their own suite name.
class DiagrTelTest : public FinestreBanco {};

// The window is checked as built and before it is ever shown: its title, its hidden state, the
// default text of each box and the caption of each button.
TEST_F(DiagrTelTest, ControlsAsDesigned) {
  workbench::DiagrTel& d = diagr();
  EXPECT_EQ("DIAGRAMMA TELAIO", d.windowTitle());
  EXPECT_FALSE(d.isVisible());
  // Each pair is an object name and its expected default text; the name is streamed into the
  // failure, so a mismatch says which box it was.
  const std::pair<const char*, const char*> caselle[] = {{"Text25", "250000"}, {"Text36", "1"},   {"Text33", "250"},
                                                         {"Text34", "2500"},   {"Text35", "3"},   {"Text37", "2000"},
                                                         {"Text38", "100"},    {"Text1", "0"},    {"Text2", "0"}};
  for (const auto& [nome, testo] : caselle) EXPECT_EQ(testo, d.box(nome).text()) << nome;
  // Position and size are given in twips (x 2160, y 120, width 612, height 288), and ui::twipsRect
  // turns them into the rectangle the box must have.
  EXPECT_EQ(ui::twipsRect(2160, 120, 612, 288), d.box("Text25").geometry());
  const std::pair<const char*, const char*> pulsanti[] = {{"Command9", "Calcoli"},
                                                          {"Command11", "Verifica"},
                                                          {"Command1", "Diagramma"},
                                                          {"Command2", "Crea OutPut"},
                                                          {"Command3", "Command3"}};
  for (const auto& [nome, testo] : pulsanti) {
    // control returns a pointer, and a name that finds no push button skips its check, so this
    // loop compares captions only for the buttons it finds.
    if (auto* b = control<QPushButton>(d, nome)) {
      EXPECT_EQ(testo, b->text()) << nome;
    }
  }
  // Captions are gathered from every label first, so each expected text only has to appear on some
  // label, whatever its order or object name.
  QStringList didascalie;
  for (const QLabel* l : d.findChildren<QLabel*>()) didascalie << l->text();
  for (const char* testo : {"N. nodi", "N. aste", "Vincoli esterni n.", "Modulo elastico materiale",
                            "Scala M-N-T  1 cm = kg m/kg/kg", "Max Y (Coord nodo dir --> Y)"}) {
    EXPECT_TRUE(didascalie.contains(QString::fromUtf8(testo))) << testo;
  }

  // The diagram choice list holds exactly three entries in this order, and the first one is
  // selected.
  ASSERT_EQ(3, d.list2().count());
  EXPECT_EQ("Momento", d.list2().item(0)->text());
  EXPECT_EQ("Taglio", d.list2().item(1)->text());
  EXPECT_EQ("Sforzo normale", d.list2().item(2)->text());
  EXPECT_EQ(0, d.list2().currentRow());

  // Grids are named Grid(0) to Grid(2); each starts with 5 rows and 15 columns, one fixed header
  // row and no fixed column, and editor i must use the box Text(i).
  for (int i = 0; i < 3; ++i) {
    ui::FlexGrid* g = control<ui::FlexGrid>(d, QStringLiteral("Grid(%1)").arg(i).toLatin1().constData());
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(5, g->rows());
    EXPECT_EQ(15, g->cols());
    EXPECT_EQ(1, g->fixedRows());
    EXPECT_EQ(0, g->fixedCols());
    EXPECT_EQ(QStringLiteral("Text(%1)").arg(i), d.editor(i).box()->objectName());
  }
  // The node and member accessors must return the same objects the name lookup finds, Grid(0) and
  // Grid(2).
  EXPECT_EQ(&d.grigliaNodi(), control<ui::FlexGrid>(d, "Grid(0)"));
  EXPECT_EQ(&d.grigliaAste(), control<ui::FlexGrid>(d, "Grid(2)"));
  EXPECT_EQ(&d.picture1(), control<ui::DrawingSurface>(d, "Picture1"));
}

TEST_F(DiagrTelTest, CopiaCoordinateEstremiFindsTheNodeByItsLeadingNumber) {
  workbench::DiagrTel& d = diagr();
  // Node 3 appears twice and the first row wins, so ends written as 3, 3.0, 03 or with a leading
  // blank all get 400 and 100, never 999.
  riempi(d.grigliaNodi(), {"Npiano", "Nodo", "Xnodo", "Ynodo"},
         {{"0", "1", "0", "100"}, {"0", "3", "400", "100"}, {"1", "3.0", "999", "999"}, {"1", "7", "800", "450,5"}});
  struct Caso {
    QString estremo;
    QString x, y;
  };
  // 7abc reads as 7; an end with no matching node (5) or with no leading number (abc, empty) gets
  // the last node row's 800 and 450,5, copied as text with its comma.
  const std::vector<Caso> casi = {{"3", "400", "100"}, {"3.0", "400", "100"},  {"03", "400", "100"},
                                  {" 3", "400", "100"}, {"1", "0", "100"},      {"7abc", "800", "450,5"},
                                  {"5", "800", "450,5"}, {"abc", "800", "450,5"}, {"", "800", "450,5"}};
  std::vector<QStringList> aste;
  // Every member row has its left end in column 4 and its right end 1 in column 5, so columns 8
  // and 9 always expect node 1's 0 and 100.
  for (const Caso& c : casi) aste.push_back({"", "", "", "", c.estremo, "1"});
  riempi(d.grigliaAste(), {"Asta N°", "Base", "Alt", "Carico Vert", "Estremo sx", "Estremo dx", "", "", "", ""}, aste);
  // The current cell is moved off row 1, so the check after the click shows that the copy leaves
  // it where it was.
  d.grigliaAste().setCurrentCell(2, 1);

  click(d, "Command3");
  for (std::size_t i = 0; i < casi.size(); ++i) {
    // Grid row 0 is the fixed header, so case i sits on row i + 1.
    const int r = int(i) + 1;
    EXPECT_EQ(casi[i].x, d.grigliaAste().text(r, 6)) << casi[i].estremo.toStdString();
    EXPECT_EQ(casi[i].y, d.grigliaAste().text(r, 7)) << casi[i].estremo.toStdString();
    EXPECT_EQ("0", d.grigliaAste().text(r, 8));
    EXPECT_EQ("100", d.grigliaAste().text(r, 9));
  }
  EXPECT_EQ(2, d.grigliaAste().row());  // cells are read and written where they are

  // No node rows: the coordinates are emptied.
  riempi(d.grigliaNodi(), {"Npiano", "Nodo", "Xnodo", "Ynodo"}, {});
  click(d, "Command3");
  EXPECT_EQ("", d.grigliaAste().text(1, 6));
  EXPECT_EQ("", d.grigliaAste().text(1, 9));
}

// The editor of each grid: typing opens it, Enter commits, Esc drops, Up and
// Down commit and move the row; the keys reach every column.
TEST_F(DiagrTelTest, EachGridHasItsCellEditor) {
  workbench::DiagrTel& d = diagr();
  // The window is shown and activated because the key events below go to the focused widget, which
  // needs an active window.
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ui::FlexGrid& g = *control<ui::FlexGrid>(d, QStringLiteral("Grid(%1)").arg(i).toLatin1().constData());
    QLineEdit* box = d.editor(i).box();
    g.setFocus();
    g.setCurrentCell(2, 1);

    // The first key typed on the grid opens the editor holding that character, so after 2,5 is
    // typed, Enter commits 12,5 and the row stays 2.
    QTest::keyClicks(&g, "1");
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, "2,5");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ("12,5", g.text(2, 1));
    EXPECT_EQ(2, g.row());

    // Esc closes the editor without writing, so the cell keeps 12,5.
    QTest::keyClicks(&g, "9");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ("12,5", g.text(2, 1));

    // Down commits 7 into row 2 and moves to row 3; Up then commits 8 into row 3 and moves back to
    // row 2.
    QTest::keyClicks(&g, "7");
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ("7", g.text(2, 1));
    EXPECT_EQ(3, g.row());
    QTest::keyClicks(&g, "8");
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ("8", g.text(3, 1));
    EXPECT_EQ(2, g.row());
    EXPECT_FALSE(box->isVisible());

    // Every column shows and is typed: the keys reach each of them.
    std::set<int> colonne;
    // The expected set holds every column index, 0 to 14 for these grids.
    for (int c = 0; c < g.cols(); ++c) colonne.insert(c);
    // giraConITasti walks the grid with the keys and this editor; both the columns it reached and
    // the columns it wrote must be the full set.
    const testsupport::GiroConITasti giro = testsupport::giraConITasti(g, &d.editor(i));
    EXPECT_EQ(colonne, giro.colonne());
    EXPECT_EQ(colonne, giro.colonneScritte);
  }
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(DiagrTelTest, CreaOutputWritesTheFilesIntoTheTelaioFolder) {
  // Output goes into a telaio folder inside the test database folder, and that folder must not
  // exist before the click.
  const std::filesystem::path cartella = tdb.folder() / "telaio";
  ASSERT_FALSE(std::filesystem::exists(cartella));
  riempiPortale();
  click(diagr(), "Command2");
  ASSERT_TRUE(std::filesystem::is_directory(cartella));
  // The folder's mode is read with stat; masking with 0777 drops the file-type bits, leaving read,
  // write and execute for the owner alone.
  struct stat info {};
  ASSERT_EQ(0, ::stat(cartella.c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u);
  const std::vector<std::string> data = workbenchtest::righeDi(workbenchtest::contenuto(workbench::file::data(cartella)));
  ASSERT_EQ(13u, data.size());
  EXPECT_EQ("1" + std::string(13, ' ') + "3" + std::string(13, ' ') + "30" + std::string(12, ' ') + "30 ", data[5]);
  EXPECT_EQ(" 0" + std::string(12, ' ') + " 0" + std::string(12, ' ') + " 0 ",
            workbenchtest::righeDi(workbenchtest::contenuto(workbench::file::carico(cartella, 1)))[3]);
  // The inf line joins Text33, Text34, Text35, Text25 and Text36 in that order, as their distinct
  // defaults 250, 2500, 3, 250000 and 1 show.
  EXPECT_EQ("250,2500,3,250000,1\n", workbenchtest::contenuto(workbench::file::inf(cartella)));

  // A text the typed numbers' reader refuses (thousands or a decimal?): told, nothing rewritten.
  diagr().grigliaNodi().setText(2, 2, "500.500");
  dialogs.expectInfo("Dati strutturali sbagliati\tvalore non numerico nella griglia nodi, riga 2, colonna Xnodo");
  click(diagr(), "Command2");
  dialogs.verifyAllUsed();
  EXPECT_EQ(data, workbenchtest::righeDi(workbenchtest::contenuto(workbench::file::data(cartella))));
  // The refusal is shown with no icon.
  EXPECT_EQ(ui::Icon::None, dialogs.prompts().back().icon);
}

TEST_F(DiagrTelTest, CalcoliShowsTheListing) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  d.mostra();
  // Calcoli opens the listing window maximized, puts back the override cursor and raises no
  // dialog.
  click(d, "Command9");
  ASSERT_TRUE(context.windows().isLoaded<workbench::FrmLista>());
  workbench::FrmLista& l = lista();
  EXPECT_TRUE(l.isVisible());
  EXPECT_TRUE(l.isMaximized());
  const QStringList righe = l.listaRisultati().righe();
  ASSERT_EQ(7 + 33, righe.size());
  EXPECT_EQ("CONDIZIONE DI CARICO 1", righe[10]);
  EXPECT_EQ("  1" + QString(11, ' ') + "805" + QString(11, ' ') + "726", righe[29].left(31));
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_FALSE(QApplication::overrideCursor());

  QApplication::processEvents();  // what is pending painted before the picture is taken
  // The listing's picture shows its captions and its lines.
  const QImage foto = testsupport::fotografa(l, "frmlista.png");
  // expectTestiMostrati checks that the captions of the listing window can be found in the
  // picture.
  testsupport::expectTestiMostrati(foto, l);
  // segni must exceed the image width, so a picture with little drawn on it fails.
  EXPECT_GT(testsupport::segni(foto), foto.width());
}

TEST_F(DiagrTelTest, ARefusedAnalysisIsToldAndShowsNoListing) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  // A zero elastic modulus in Text25 is refused before any listing line is written: the window
  // stays hidden and empty, and the wait cursor is gone.
  d.box("Text25").setText("0");
  dialogs.expectInfo("Dati strutturali sbagliati\tmodulo elastico non ammissibile");
  click(d, "Command9");
  dialogs.verifyAllUsed();
  EXPECT_FALSE(lista().isVisible());
  EXPECT_EQ(0, lista().listaRisultati().count());
  EXPECT_FALSE(QApplication::overrideCursor());

  d.box("Text25").setText("250000");
  // Row 3, column 5 is the third member's right end, and there is no node 9.
  d.grigliaAste().setText(3, 5, "9");
  dialogs.expectInfo("Dati strutturali sbagliati\tnodo inesistente per l'asta 3");
  // Called directly, calcolaDatiTelaio reports the refusal through ok; the seven title lines have
  // already been listed, so the node check comes after the title block.
  EXPECT_FALSE(d.calcolaDatiTelaio().ok);
  dialogs.verifyAllUsed();
  EXPECT_EQ(7, lista().listaRisultati().count());  // the title block
}

TEST_F(DiagrTelTest, AnUnusableDataFolderIsToldAsAFileThatCannotBeWritten) {
  // The database folder is made first, so that a plain file can take the place of the telaio
  // folder.
  std::filesystem::create_directories(tdb.folder());
  workbenchtest::scrivi(tdb.folder() / "telaio", "a file, not a folder");
  riempiPortale();
  // The refusal names the telaio path itself, the file that stands where the folder should be.
  dialogs.expectInfo(QString::fromStdString("Dati strutturali sbagliati\timpossibile scrivere il file " +
                                            (tdb.folder() / "telaio").string()));
  EXPECT_FALSE(diagr().calcolaDatiTelaio().ok);
  dialogs.verifyAllUsed();
}

}  // namespace
