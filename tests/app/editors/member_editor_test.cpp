// What the column editor and the beam editor share, tested once for each.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>

#include "EditorFixture.h"
#include "app/db/Schema.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/Fotografia.h"

namespace {

using editors::MemberEditor;

// A column of the element grid that shows.
struct Colonna {
  const char* campo;
  const char* titolo;
  int larghezza;
  const char* primo;  // the first row's text
  bool digitato;      // the user types into it
};

// One editor as the user finds it, on storey 1 of the fixture's job.
struct Editore {
  const char* nome;
  std::function<MemberEditor&(context::AppContext&)> finestra;
  std::function<bool(context::AppContext&)> caricata;
  const char* tabella;
  // Sezione, Base, Alt and Presente of a job's storey, in the grid's order; every section put back to 1.
  db::LiteralSql elementi;
  db::LiteralSql sezione1;
  const char* titolo;  // followed by the storey
  const char* didascalia;
  QSize stretta;
  int larga;
  QStringList numeri;  // the first shown column of the storey's rows
  std::vector<Colonna> colonne;
  QStringList menu;
  const char* menuSezione;
  const char* menuSezionePiano;
  const char* domandaPiano;  // before "Sez n° ..."
  const char* presenzaTutte;
  const char* assenzaTutte;
  const char* foto;
};
// A failure names the editor, not the bytes of its table.
void PrintTo(const Editore& e, std::ostream* os) { *os << e.nome; }

const Editore kPilastri{
    "colonne",
    [](context::AppContext& c) -> MemberEditor& { return c.windows().get<editors::FrmPil>(); },
    [](context::AppContext& c) { return c.windows().isLoaded<editors::FrmPil>(); },
    "Pilastro",
    "SELECT Sezione, Base, Alt, Presente FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 ORDER BY NumPilastro",
    "UPDATE Pilastro SET Sezione = 1, Base = 0.3, Alt = 0.3",
    "PILASTRI DEL PIANO ",
    "PILASTRI",
    {296, 306},
    448,
    {"1", "2", "3", "4"},
    {{"NumPilastro", "Pil", 26, "1", false},
     {"Sezione", "Sez", 26, "1", false},
     {"Base", "Base", 30, "0,30", false},
     {"Alt", "Alt", 30, "0,30", false},
     {"Presente", "Stato Asta Presente", 55, "SI", false},
     {"InterPiano", "HPiano", 40, "3,00", false}},
    {"Cambia Sezione al  Pilastro  in esame", "Cambia Sezione  Pilastro a tutto il Piano in esame",
     "Imposta presenza di tutte le aste", "Imposta assenza di tutte le aste",
     "Esporta Sezioni Pilastro del Piano Selezionato a tutti i Piani", "Chiudi"},
    "mnuCambiaSezPil",
    "mnuCambiaSezPilTuttoPiano",
    "L'operazione modificherà la sezione a tutti i pilastri del piano in esame.  ",
    "Imposta presenza di tutte le aste",
    "Imposta assenza di tutte le aste",
    "frmpil.png",
};

const Editore kTravi{
    "travi",
    [](context::AppContext& c) -> MemberEditor& { return c.windows().get<editors::frmTrave>(); },
    [](context::AppContext& c) { return c.windows().isLoaded<editors::frmTrave>(); },
    "Trave",
    "SELECT Sezione, Base, Alt, Presente FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 ORDER BY NumPil1, NumPil2",
    "UPDATE Trave SET Sezione = 1, Base = 0.3, Alt = 0.3",
    "TRAVI DEL PIANO ",
    "TRAVI DI ELEVAZIONE",
    {343, 327},
    492,
    {"1-2", "1-3", "2-4", "3-4"},
    {{"Trave", "Trave", 35, "1-2", false},
     {"Sezione", "Sez", 26, "1", false},
     {"Base", "Base", 30, "0,30", false},
     {"Alt", "Alt", 30, "0,30", false},
     {"Presente", "Stato Asta Presente", 55, "SI", false},
     {"CaricoVert", "CarVert", 45, "0", true},
     {"Dir", "Dir", 35, "X-X", false}},
    {"Cambia Sezione alla Trave in esame", "Cambia Sezione a tutte le Travi del Piano in esame",
     "Imposta  presenza di tutte le aste del Piano in esame", "Imposta  assenza di  tutte le aste",
     "Imposta Carico Verticale a tutte le Travi del Piano in esame", "Chiudi"},
    "mnuCambiaSezTrave",
    "mnuCambiaSezTraveTuttoPiano",
    "L'operazione modificherà la sezione a tutte le travi del piano in esame.  ",
    "Imposta  presenza di tutte le aste del Piano in esame",
    "Imposta  assenza di  tutte le aste",
    "frmtrave.png",
};

class MemberEditorTest : public modeltest::EditorTest, public testing::WithParamInterface<Editore> {
 protected:
  MemberEditorTest() { editor().bindStorey(scuola, 1); }

  const Editore& e() const { return GetParam(); }
  MemberEditor& editor() { return e().finestra(context); }
  QTableView* grid() { return control<QTableView>(editor(), "DBGrid1"); }
  int posizione(const char* campo) const { return db::table(e().tabella).position(campo); }
  // Sezione, Base, Alt and Presente of the storey's elements, in the grid's order.
  std::vector<std::vector<db::Value>> elementi(std::int64_t storey, std::int64_t job = 0) {
    return db().query(e().elementi, {job != 0 ? job : scuola, storey});
  }
  static std::vector<db::Value> riga(std::int64_t sez, double base, double alt, const char* presente = "SI") {
    return {sez, base, alt, std::string(presente)};
  }
  std::vector<std::vector<db::Value>> tutte(std::int64_t sez, double base, double alt) {
    return std::vector<std::vector<db::Value>>(4, riga(sez, base, alt));
  }
  // The current element (its row in the storey) and section type (Sez).
  void scegli(int row, std::int64_t sez) {
    editor().data1().setAbsolutePosition(row);
    ASSERT_TRUE(editor().data2().findFirst("Sez", sez));
  }
  QString domandaPiano(const char* sez) const {
    return QString::fromUtf8(e().domandaPiano) + QString::fromUtf8(sez) + QStringLiteral(".  Proseguire ?");
  }
};

TEST_P(MemberEditorTest, OpensHiddenNarrowOnTopWithTheElementsOfTheBoundStorey) {
  MemberEditor& window = editor();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(QString::fromUtf8(e().titolo) + "1", window.windowTitle());
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  // The design's width, or more when the title needs it.
  EXPECT_EQ(QSize(std::max(e().stretta.width(), ui::larghezzaTitolo(window.windowTitle())), e().stretta.height()),
            window.size());
  EXPECT_EQ(std::make_optional(std::pair<std::int64_t, std::int64_t>(scuola, 1)), window.boundStorey());

  QAbstractItemModel* m = grid()->model();
  ASSERT_EQ(4, m->rowCount());
  const int primo = posizione(e().colonne.front().campo);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(e().numeri[row], m->index(row, primo).data().toString());
  int visibili = 0;
  for (int c = 0; c < int(db::table(e().tabella).fields.size()); ++c) visibili += grid()->isColumnHidden(c) ? 0 : 1;
  EXPECT_EQ(int(e().colonne.size()), visibili);
  for (const Colonna& s : e().colonne) {
    SCOPED_TRACE(s.titolo);
    const int c = posizione(s.campo);
    EXPECT_FALSE(grid()->isColumnHidden(c));
    EXPECT_EQ(s.titolo, m->headerData(c, Qt::Horizontal).toString());
    EXPECT_GE(grid()->columnWidth(c), s.larghezza);  // wider where its caption needs it
    EXPECT_EQ(s.primo, m->index(0, c).data().toString());
    EXPECT_EQ(s.digitato, bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable));
  }
  EXPECT_EQ(e().didascalia, control<QLabel>(window, "DBGrid1Caption")->text());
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
    EXPECT_FALSE(sezioni->model()->flags(sezioni->model()->index(0, c)) & Qt::ItemIsEditable);
  }
  EXPECT_EQ("0,50", sezioni->model()->index(1, 2).data().toString());  // Sez 2, in table order

  EXPECT_EQ(e().menu, menuTexts(window));
  EXPECT_EQ(QKeySequence(Qt::Key_F2), menuItem(window, e().menuSezione)->shortcut());
  EXPECT_EQ(QKeySequence(Qt::Key_F1), menuItem(window, "MnuChiudi")->shortcut());
  EXPECT_EQ("Cambia Sezione (F2)", control<QAbstractButton>(window, "SSCommand1")->text());
  EXPECT_EQ("Imposta come Asta Presente", control<QAbstractButton>(window, "SSCommand3")->text());
  EXPECT_EQ("Imposta come Asta  Assente", control<QAbstractButton>(window, "SSCommand4")->text());

  // Another storey: its elements, its caption.
  window.bindStorey(scuola, 3);
  EXPECT_EQ(QString::fromUtf8(e().titolo) + "3", window.windowTitle());
  EXPECT_EQ(4, m->rowCount());
  EXPECT_EQ(db::Value(std::int64_t(3)), window.data1().value("Piano"));

  menuItem(window, "MnuChiudi")->trigger();
  EXPECT_FALSE(e().caricata(context));
  EXPECT_FALSE(editor().boundStorey());  // a fresh window on the open job's elements, none of another job
  EXPECT_EQ(12, editor().data1().rowCount());
}

TEST_P(MemberEditorTest, SectionPanelWidensAndNarrowsTheWindowWhereItStands) {
  MemberEditor& window = editor();
  auto* check = control<QCheckBox>(window, "Check1");
  EXPECT_FALSE(check->isChecked());
  const QRect screen = window.screen()->availableGeometry();
  const int alta = e().stretta.height();
  const QPoint prima = window.pos();
  for (auto [ticked, width] : {std::pair{true, e().larga}, std::pair{false, e().stretta.width()}}) {
    width = std::max(width, ui::larghezzaTitolo(window.windowTitle()));
    check->setChecked(ticked);
    EXPECT_EQ(QSize(width, alta), window.size());
    // Nothing else to stand clear of: where it stood, moved left only as far as the screen's edge asks.
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_EQ(std::min(prima.x(), screen.right() + 1 - width), window.x());
    EXPECT_EQ(prima.y(), window.y());
  }
}

// The current element takes the current section (the button, F2), and the
// plan is drawn again; the whole storey after a question, the plan left as
// it is and the grid read again; without a current element or section,
// nothing is written, drawn or asked.
TEST_P(MemberEditorTest, SectionChangesWriteTheirElementsAndRedrawAsTheirScopeSays) {
  const auto prima = snapshot();
  for (const char* come : {"button", "F2"}) {
    SCOPED_TRACE(come);
    const bool pulsante = come[0] == 'b';
    scegli(1, pulsante ? 2 : 5);
    if (pulsante) {
      click(editor(), "SSCommand1");
    } else {
      menuItem(editor(), e().menuSezione)->trigger();
    }
  }
  auto attese = tutte(1, 0.3, 0.3);
  attese[1] = riga(5, 0.6, 0.3);
  EXPECT_EQ(attese, elementi(1));
  EXPECT_EQ(2, view.redraws);
  db().exec(e().sezione1);
  EXPECT_EQ(prima, snapshot());  // nothing else was touched

  // The whole storey: No writes nothing; Sì that storey only.
  scegli(0, 2);
  dialogs.expectYesNo(domandaPiano("Sez n° 2  Base: 0,3  Alt: 0,5"), false);
  menuItem(editor(), e().menuSezionePiano)->trigger();
  EXPECT_EQ(prima, snapshot());
  dialogs.expectYesNo(domandaPiano("Sez n° 2  Base: 0,3  Alt: 0,5"), true);
  editor().bindStorey(scuola, 2);
  menuItem(editor(), e().menuSezionePiano)->trigger();
  for (std::int64_t storey : {1, 2, 3}) {
    EXPECT_EQ(storey == 2 ? tutte(2, 0.3, 0.5) : tutte(1, 0.3, 0.3), elementi(storey)) << storey;
  }
  EXPECT_EQ(tutte(1, 0.3, 0.3), elementi(1, altro));
  EXPECT_EQ(2, view.redraws);
  EXPECT_EQ(4, editor().data1().rowCount());
  EXPECT_EQ("0,50", grid()->model()->index(0, posizione("Alt")).data().toString());  // read again
  db().exec(e().sezione1);

  // Without a current element or a current section: nothing written, drawn or said.
  editor().bindStorey(scuola, 9);
  click(editor(), "SSCommand1");
  editor().bindStorey(scuola, 1);
  editor().data2().setRecordSource({"Sezioni", {{{"Sez", db::Op::Eq, std::int64_t(99)}}}, {}});
  EXPECT_TRUE(editor().data2().refresh().isOk());
  menuItem(editor(), e().menuSezione)->trigger();
  menuItem(editor(), e().menuSezionePiano)->trigger();  // asks nothing either
  EXPECT_EQ(prima, snapshot());
  EXPECT_EQ(2, view.redraws);
}

// Presence of every element after a question (No: nothing), and of the
// current one: written, the plan drawn again.
TEST_P(MemberEditorTest, PresenceOfAllElementsAndOfOneRedraws) {
  const QString assenza = QStringLiteral("Impostare assenza di tutte le aste ?");
  dialogs.expectYesNo(assenza, false);
  menuItem(editor(), "mnuImpostaAssenzaTutteAste")->trigger();
  EXPECT_EQ(0, view.redraws);

  dialogs.expectYesNo(assenza, true);
  menuItem(editor(), "mnuImpostaAssenzaTutteAste")->trigger();
  EXPECT_EQ(1, view.redraws);
  const auto presenze = [&](std::int64_t storey, std::int64_t job = 0) {
    QStringList p;
    for (const auto& r : elementi(storey, job)) p << QString::fromStdString(std::get<std::string>(r[3]));
    return p;
  };
  EXPECT_EQ(QStringList({"NO", "NO", "NO", "NO"}), presenze(1));
  EXPECT_EQ(QStringList({"SI", "SI", "SI", "SI"}), presenze(2));

  editor().data1().setAbsolutePosition(2);
  click(editor(), "SSCommand3");
  EXPECT_EQ(QStringList({"NO", "NO", "SI", "NO"}), presenze(1));
  EXPECT_EQ(2, view.redraws);

  dialogs.expectYesNo(QStringLiteral("Impostare presenza di tutte le aste ?"), true);
  menuItem(editor(), "mnuImpostaPresTutteAste")->trigger();
  for (std::int64_t storey : {1, 2, 3}) EXPECT_EQ(QStringList({"SI", "SI", "SI", "SI"}), presenze(storey));
  editor().data1().setAbsolutePosition(1);
  click(editor(), "SSCommand4");
  EXPECT_EQ(QStringList({"SI", "NO", "SI", "SI"}), presenze(1));
  EXPECT_EQ(4, view.redraws);
  EXPECT_EQ(QStringList({"SI", "SI", "SI", "SI"}), presenze(1, altro));
  EXPECT_EQ(QString::fromUtf8(e().presenzaTutte), menuItem(editor(), "mnuImpostaPresTutteAste")->text());
  EXPECT_EQ(QString::fromUtf8(e().assenzaTutte), menuItem(editor(), "mnuImpostaAssenzaTutteAste")->text());
}

// Up and Down keep the column; what is typed then goes into that column of
// the row reached, never a search on a column that takes nothing. A load
// typed, Down, another typed: both stored, each on its own beam. In a grid
// where nothing is typed, a key finds the row it starts.
TEST_P(MemberEditorTest, UpAndDownKeepTheColumnAndTypingGoesWhereItShows) {
  editor().show();
  editor().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
  QTableView* view = grid();
  const Colonna& ultima = e().colonne.back();
  const auto digitata =
      std::find_if(e().colonne.begin(), e().colonne.end(), [](const Colonna& c) { return c.digitato; });
  const int colonna = posizione(digitata != e().colonne.end() ? digitata->campo : ultima.campo);
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, colonna));
  if (digitata == e().colonne.end()) {
    for (const auto& [tasto, riga] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
      QTest::keyClick(view, tasto);
      EXPECT_EQ(view->model()->index(riga, colonna), view->currentIndex());
    }
    const int numero = posizione(e().colonne.front().campo);
    view->setCurrentIndex(view->model()->index(0, numero));
    QTest::keyClick(view, Qt::Key_3);  // the element whose number starts with 3
    EXPECT_EQ(view->model()->index(2, numero), view->currentIndex());
    return;
  }
  const QStringList carichi = {"30", "31", "32"};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    QTest::keyClicks(view, carichi[r].left(1));  // the first key opens the cell, which takes the others
    QWidget* box = view->indexWidget(view->currentIndex());
    ASSERT_NE(nullptr, box);
    QTest::keyClicks(box, carichi[r].mid(1));
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();  // the row left is saved, its notice read
    EXPECT_EQ(view->model()->index(r + 1, colonna), view->currentIndex());
  }
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(view->model()->index(2, colonna), view->currentIndex());
  std::vector<db::Value> attesi = {30.0, 31.0, 32.0, 0.0};
  std::vector<db::Value> salvati;
  for (const auto& r :
       db().query("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2",
                  {scuola})) {
    salvati.push_back(r[0]);
  }
  EXPECT_EQ(attesi, salvati);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(e().numeri[r], view->model()->index(r, posizione("Trave")).data().toString());
}

// The picture shows the storey's elements, the sections beside them and every caption.
TEST_P(MemberEditorTest, Screenshot) {
  editor().bindStorey(scuola, 2);
  control<QCheckBox>(editor(), "Check1")->setChecked(true);
  editor().show();
  const QImage foto = testsupport::fotografa(editor(), e().foto);
  EXPECT_EQ(editor().size(), foto.size());
  testsupport::expectTestiMostrati(foto, editor());
  auto* elementi = control<QTableView>(editor(), "DBGrid1");
  testsupport::expectRigheMostrate(foto, editor(), *elementi, elementi->model()->rowCount());
  testsupport::expectRigheMostrate(foto, editor(), *control<QTableView>(editor(), "DBGrid2"), 3);
}

INSTANTIATE_TEST_SUITE_P(ColonneETravi, MemberEditorTest, testing::Values(kPilastri, kTravi),
                         [](const testing::TestParamInfo<Editore>& info) { return std::string(info.param.nome); });

}  // namespace
