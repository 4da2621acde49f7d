// Every control that takes typing, in every window of the program, is in one
// table: a box found in a window and missing from it fails the census, so
// that no box escapes the failed-save cases. Each control the table says is
// stored is typed in, then saved as its window saves while the save cannot
// be made for a reason that is no fault of the value (another program
// holding the database past the wait, a full disk, the data folder moved):
// the window says the value is kept, the control still shows it, and the
// next save, the cause gone, stores it. A control that stores nothing is in
// the table with the reason.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FinestreDelCentro.h"
#include "app/application/GestCantiere.h"
#include "app/editors/FrmSez.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/formAbout.h"
#include "app/frames/frmProg.h"
#include "app/job/Writes.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/structure/ScalaDisegno.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/Windows.h"
#include "app/wizard/NewStrutt.h"
#include "app/workbench/ContNodi.h"
#include "app/workbench/DiagrTel.h"
#include "app/workbench/FrmLista.h"
#include "support/db/FileBytes.h"
#include "support/qt/GuastiSalvataggio.h"

namespace {

namespace fs = std::filesystem;

// A control that takes typing, named by its window's class and its own
// name; a grid's column by the grid's name and the column's header:
// "DBGrid1[CarVert]".
struct Nome {
  std::string finestra, controllo;
  auto operator<=>(const Nome&) const = default;
};

// The line edit a control is typed in: itself, or an editable combo box's.
QLineEdit* casellaDi(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

// A line edit that is part of another control taking typing: a combo box's
// or a spin box's own, or the editor of a grid's cell (the cells are counted).
bool parteDiUnAltro(const QWidget& w) {
  for (const QWidget* p = w.parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p)) {
      return true;
    }
  }
  return false;
}

// The columns of a grid that take a typed value: a FlexGrid's with a cell
// editor, each data column not locked; a bound grid's, each column shown
// that its model lets be edited.
std::vector<std::string> colonneDigitabili(const QTableView& griglia) {
  std::vector<std::string> colonne;
  // By its header, or its place when it has none.
  const auto nome = [&](int c, const QString& intestazione) {
    const QString testo = intestazione.simplified();
    return griglia.objectName().toStdString() + "[" + (testo.isEmpty() ? std::to_string(c) : testo.toStdString()) + "]";
  };
  if (const auto* flex = qobject_cast<const ui::FlexGrid*>(&griglia)) {
    if (flex->findChild<ui::EditorCellaGriglia*>() == nullptr) return colonne;  // a list: nothing typed
    for (int c = flex->fixedCols(); c < flex->cols(); ++c) {
      if (!flex->isColLocked(c)) colonne.push_back(nome(c, flex->text(0, c)));
    }
    return colonne;
  }
  const QAbstractItemModel* m = griglia.model();
  if (m == nullptr || m->rowCount() == 0) return colonne;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (!griglia.isColumnHidden(c) && (m->flags(m->index(0, c)) & Qt::ItemIsEditable)) {
      colonne.push_back(nome(c, m->headerData(c, Qt::Horizontal).toString()));
    }
  }
  return colonne;
}

// Every control of a window that takes typing, shown or not.
std::vector<Nome> digitabili(QWidget& finestra) {
  const std::string classe = finestra.metaObject()->className();
  std::vector<Nome> trovati;
  for (QWidget* w : finestra.findChildren<QWidget*>()) {
    bool prende = false;
    if (auto* box = qobject_cast<QLineEdit*>(w)) prende = !box->isReadOnly() && !parteDiUnAltro(*box);
    if (auto* combo = qobject_cast<QComboBox*>(w)) prende = combo->isEditable();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) prende = !spin->isReadOnly();
    if (auto* testo = qobject_cast<QPlainTextEdit*>(w)) prende = !testo->isReadOnly();
    if (auto* testo = qobject_cast<QTextEdit*>(w)) prende = !testo->isReadOnly();
    if (prende) trovati.push_back({classe, w->objectName().toStdString()});
    if (auto* griglia = qobject_cast<QTableView*>(w)) {
      for (const std::string& c : colonneDigitabili(*griglia)) trovati.push_back({classe, c});
    }
  }
  return trovati;
}

// One control of the table. A control whose value is stored: how the user
// finds it, types in it and saves it, what it shows and what is stored.
struct Controllo {
  Nome nome;
  const char* nonSalvato = nullptr;  // why the failed-save cases skip it: it stores nothing
  std::function<void()> apri = {};   // the window as the user finds it, the value stored as `prima`
  std::function<void(const QString&)> digita = {};
  std::function<void()> salva = {};  // as the window saves: its button, the row left, Return
  std::function<QString()> mostrato = {};
  std::function<db::Value()> salvato = {};
  QString testo = {};
  db::Value prima = {}, dopo = {};
  bool legge = false;                  // after the failed save, reads to draw what was typed
  std::function<void()> domande = {};  // the questions the save asks first, answered
  const char* come = "";               // the case, when a control has more than one
  bool chiude = false;                 // the window closes once it has stored what was typed
  bool salvaDigitando = false;         // written as it is typed: the first save is the typing
  std::function<void()> dopoGuasto = {};  // what the failed save asks after telling it, answered
};

using testsupport::Guasto;

class ControlliDigitati : public finestretest::FinestreDelCentro {
 protected:
  ControlliDigitati() : job_(context.openJobId()) {}

  // Every window of the program opened on the job, as the user opens it:
  // the structure window's menu items, then the windows reached from others.
  void apriTutte() {
    for (const Comando& c : comandi()) apriCon(c);
    auto& w = context.windows();
    w.get<editors::FrmSez>().show();
    w.get<workbench::DiagrTel>().show();
    w.get<workbench::FrmLista>().show();
    w.get<workbench::ContNodi>().show();
    w.get<enginewindow::formAbout>().show();
    w.get<enginewindow::FormLicenza>().show();
    w.get<frames::frmProg>().show();
    // The wizard's grids made as far as its last page, each with its columns.
    wizard::NewStrutt& guidata = w.get<wizard::NewStrutt>();
    guidata.open();
    const auto premi = [&](const char* b) { click(guidata, b); };
    const auto scegli = [&](const char* l, int v) { control<QListWidget>(guidata, l)->setCurrentRow(v - 1); };
    scegli("List1", 2);
    premi("SSCommand1");
    premi("SSCommand12");
    scegli("List2", 2);
    scegli("List3", 2);
    premi("SSCommand6");
    premi("SSCommand7");
    premi("SSCommand11");
  }

  std::vector<Controllo> tabella();

  // The cases of one window: each stored control under each fault.
  void provaFinestra(const std::string& finestra);

  // The three faults, each begun and ended by the test.
  const std::vector<Guasto>& guasti() const { return guasti_.tutti(); }
  // The loaded window of a class, by its name.
  static QWidget& finestraDi(const std::string& classe) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (classe == w->metaObject()->className()) return *w;
    }
    ADD_FAILURE() << classe << " is not loaded";
    return *QApplication::topLevelWidgets().front();
  }
  // The job's data whole: F6's pre-check passes and the input is written.
  void datiCompleti() {
    db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job_});
    db().exec("UPDATE Piano SET Area = 96, Xm = 4, Ym = 3, WiPiano = 2500 WHERE NumCantiere = ?1", {job_});
  }

  db::Value valore(db::LiteralSql sql) { return db().queryValue(sql, {job_}); }
  // A bound grid's cell typed in, as the view hands an editor's text over.
  static void digitaCella(QTableView* view, int riga, int colonna, const QString& testo) {
    QAbstractItemModel* m = view->model();
    view->setCurrentIndex(m->index(riga, colonna));
    ASSERT_TRUE(m->setData(m->index(riga, colonna), testo, Qt::EditRole));
  }
  static QString cella(QTableView* view, int riga, int colonna) {
    return view->model()->index(riga, colonna).data().toString();
  }
  // A cell of a FlexGrid typed in, its edit left open.
  static void digitaInGriglia(ui::FlexGrid& griglia, QLineEdit& box, int riga, int colonna, const QString& testo) {
    griglia.setFocus();
    griglia.setCurrentCell(riga, colonna);
    QTest::keyClick(&griglia, testo.at(0).toLatin1());
    QTest::keyClicks(&box, testo.mid(1));
  }

  std::int64_t job_;
  testsupport::GuastiSalvataggio guasti_{tdb};
};

std::vector<Controllo> ControlliDigitati::tabella() {
  std::vector<Controllo> t;
  const auto nonSalvato = [&](const char* finestra, const char* controllo, const char* perche) {
    t.push_back({{finestra, controllo}, perche});
  };

  // ---- the job list ----
  t.push_back({{"application::GestCantiere", "DBGrid1[Nome]"},
               nullptr,
               [=, this] {
                 db().exec("UPDATE Cantiere SET Nome = 'Scuola' WHERE NumCantiere = ?1", {job_});
                 lista().aggiornaArchivio();
                 ASSERT_TRUE(lista().archive().gotoKey(job_));
               },
               [=, this](const QString& s) { digitaCella(control<QTableView>(lista(), "DBGrid1"), 0, 1, s); },
               [=, this] { click(lista(), "SSCommand3"); },
               [=, this] { return cella(control<QTableView>(lista(), "DBGrid1"), 0, 1); },
               [=, this] { return valore("SELECT Nome FROM Cantiere WHERE NumCantiere = ?1"); },
               "Mancati",
               std::string("Scuola"),
               std::string("Mancati")});
  nonSalvato("application::GestCantiere", "Text3", "the search box: it finds a job by its name");

  // ---- the structure window ----
  const auto scala = [=, this] { return centro().scala().casella()->lineEdit(); };
  t.push_back({{"structure::Centro", "Combo3"},
               nullptr,
               [=, this] {
                 db().exec("UPDATE Cantiere SET Scala = 200 WHERE NumCantiere = ?1", {job_});
                 centro().scala().dimenticaScalaLetta();
                 centro().setScaleText("200");
                 centro().subScala();
               },
               [=, this](const QString& s) { type(scala(), s); },
               [=, this] { QTest::keyClick(scala(), Qt::Key_Return); },
               [=, this] { return scala()->text(); },
               [=, this] { return valore("SELECT Scala FROM Cantiere WHERE NumCantiere = ?1"); },
               "100",
               200.0,
               100.0,
               true});
  // The floor area tool's seismic weight, saved for the storey chosen.
  const auto peso = [=, this] { return control<QLineEdit>(centro(), "Text8"); };
  // With the floor window the tool loads as it starts, and without it, as an
  // earlier save of the tool left it (it closes the floor window).
  for (const bool senzaPiani : {false, true}) {
    t.push_back({{"structure::Centro", "Text8"},
                 nullptr,
                 [=, this] {
                   db().exec("UPDATE Piano SET WiPiano = 2000.5 WHERE NumCantiere = ?1 AND NumPiano = 1", {job_});
                   centro().scegliRigaPiano(0);
                   dialogs.expectInfo(
                       QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area "
                                      "dell'impalcato o sui punti interessati della carpenteria in "
                                      "esame"));
                   centro().baricentro().avviaCalcoloBaricentro();
                   if (senzaPiani) {
                     ASSERT_TRUE(context.windows().unload<editors::FrmPiano>());
                   }
                 },
                 [=, this](const QString& s) { type(peso(), s); },
                 [=, this] { click(centro(), "Command3"); },
                 [=, this] { return peso()->text(); },
                 [=, this] { return valore("SELECT WiPiano FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1"); },
                 "2500,5",
                 2000.5,
                 2500.5,
                 false,
                 [=, this] {
                   dialogs.expectYesNo(QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli "
                                                      "per il Piano selezionato ?"),
                                       true);
                 }});
    t.back().come = senzaPiani ? "the floor window closed" : "";
  }
  for (const char* nascosto : {"Text4", "Text5", "Text7"}) {
    nonSalvato("structure::Centro", nascosto, "hidden: the floor area tool's result, computed, never typed");
  }

  // ---- the floor window: the storey's boxes, the job's modulus, the seismic coefficients ----
  const auto apriPiani = [=, this] {
    db().exec(
        "UPDATE Piano SET Alt = 3.25, WiPiano = 2000.5, Area = 30.5, Xm = 2.25, Ym = 2.25, "
        "FxSchemaCaricoCond1 = 0.5, FySchemaCaricoCond1 = 0.5, MzSchemaCaricoCond1 = 0.5, "
        "FxSchemaCaricoCond2 = 0.5, FySchemaCaricoCond2 = 0.5, MzSchemaCaricoCond2 = 0.5 WHERE NumCantiere = ?1",
        {job_});
    db().exec("UPDATE Cantiere SET ModuloElast = 30000.5 WHERE NumCantiere = ?1", {job_});
    db().exec(
        "INSERT INTO CoefficientiStruttura (NumCantiere, S, R, E, B, I) VALUES (?1, 6, 1, 1, 1, 1) "
        "ON CONFLICT (NumCantiere) DO UPDATE SET S = 6, R = 1, E = 1, B = 1, I = 1",
        {job_});
    context.loadCoefficients();
    if (context.windows().isLoaded<editors::FrmPiano>()) {
      ASSERT_TRUE(context.windows().unload<editors::FrmPiano>());
    }  // shown afresh
    ASSERT_TRUE(piani().mostraPerPiano(job_, 1));
  };
  // What the floor window's boxes store, in the order of casellePiani below.
  const auto piano = [this](std::size_t k) {
    return db()
        .query(
            "SELECT Alt, WiPiano, Area, Xm, Ym, FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1, "
            "FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2, ModuloElast, S, R, E, B, I "
            "FROM Piano JOIN Cantiere USING (NumCantiere) JOIN CoefficientiStruttura USING (NumCantiere) "
            "WHERE NumCantiere = ?1 AND NumPiano = 1",
            {job_})
        .at(0)
        .at(k);
  };
  const struct {
    const char* nome;
    const char* testo;
    double prima, dopo;
  } casellePiani[] = {{"Text3", "4,5", 3.25, 4.5},    {"Text4", "2500,5", 2000.5, 2500.5},
                      {"Text12", "40,5", 30.5, 40.5}, {"Text10", "3,5", 2.25, 3.5},
                      {"Text11", "3,5", 2.25, 3.5},   {"Text7", "1,5", 0.5, 1.5},
                      {"Text8", "1,5", 0.5, 1.5},     {"Text9", "1,5", 0.5, 1.5},
                      {"Text16", "1,5", 0.5, 1.5},    {"Text15", "1,5", 0.5, 1.5},
                      {"Text14", "1,5", 0.5, 1.5},    {"Text19", "31000,5", 30000.5, 31000.5},
                      {"Combo1", "9", 6, 9},          {"Text17", "2", 1, 2},
                      {"Text13", "0,8", 1, 0.8},      {"Text6", "0,8", 1, 0.8},
                      {"Text5", "1,2", 1, 1.2}};  // the coefficients S, R, E, B, I last
  for (std::size_t k = 0; k < std::size(casellePiani); ++k) {
    const char* nome = casellePiani[k].nome;
    const auto casella = [this, nome] { return casellaDi(control(piani(), nome)); };
    t.push_back({{"editors::FrmPiano", nome},
                 nullptr,
                 apriPiani,
                 [this, casella](const QString& s) { type(casella(), s); },
                 [=, this] { click(piani(), "SSCommand11"); },
                 [casella] { return casella()->text(); },
                 [piano, k] { return piano(k); },
                 casellePiani[k].testo,
                 casellePiani[k].prima,
                 casellePiani[k].dopo});
  }

  // ---- the bound grids: a cell typed in, saved as its row is left ----
  // `finestra` reaches the window as it is; `azzera` stores the value before
  // and shows the window on it.
  const auto cellaLegata = [&](
                               const char* classe, const char* colonna, std::function<QWidget&()> finestra,
                               std::function<void()> azzera, int c, const char* testo, db::Value prima, db::Value dopo,
                               std::function<db::Value()> salvato, std::function<int()> riga = [] { return 0; }) {
    const auto griglia = [finestra] { return control<QTableView>(finestra(), "DBGrid1"); };
    t.push_back({{classe, std::string("DBGrid1[") + colonna + "]"},
                 nullptr,
                 [finestra, azzera, griglia, c, riga] {
                   azzera();
                   finestra().show();
                   QCoreApplication::processEvents();
                   griglia()->setCurrentIndex(griglia()->model()->index(riga(), c));
                 },
                 [griglia, c, riga](const QString& s) { digitaCella(griglia(), riga(), c, s); },
                 [griglia, c, riga] { griglia()->setCurrentIndex(griglia()->model()->index(riga() == 0 ? 1 : 0, c)); },
                 [griglia, c, riga] { return cella(griglia(), riga(), c); },
                 std::move(salvato),
                 testo,
                 std::move(prima),
                 std::move(dopo)});
  };
  cellaLegata(
      "editors::frmTrave", "CarVert", [this]() -> QWidget& { return context.windows().get<editors::frmTrave>(); },
      [this] {
        db().exec("UPDATE Trave SET CaricoVert = 7.5 WHERE NumCantiere = ?1", {job_});
        ASSERT_TRUE(context.windows().get<editors::frmTrave>().bindStorey(job_, 1));
      },
      10, "4,5", 7.5, 4.5,
      [this] {
        return valore("SELECT CaricoVert FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2");
      });
  const auto sezioni = [this]() -> QWidget& { return context.windows().get<editors::FrmSez>(); };
  const auto tipi = [this]() -> QWidget& { return context.windows().get<editors::SezTipo>(); };
  const auto azzeraSezione = [this] {
    db().exec("UPDATE Sezioni SET Base = 0.3, Altezza = 0.3 WHERE Sez = 1");
    ASSERT_TRUE(context.windows().get<editors::FrmSez>().cursoreSezioni().refresh().isOk());
  };
  const auto azzeraTipo = [this, azzeraSezione] {
    azzeraSezione();
    context.windows().get<editors::SezTipo>().open();
  };
  const auto base = [this] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); };
  const auto altezza = [this] { return db().queryValue("SELECT Altezza FROM Sezioni WHERE Sez = 1"); };
  cellaLegata("editors::FrmSez", "Base m", sezioni, azzeraSezione, 1, "0,45", 0.3, 0.45, base);
  cellaLegata("editors::FrmSez", "Altezza m", sezioni, azzeraSezione, 2, "0,45", 0.3, 0.45, altezza);
  cellaLegata("editors::SezTipo", "Base(m)", tipi, azzeraTipo, 1, "0,45", 0.3, 0.45, base);
  cellaLegata("editors::SezTipo", "Altezza(m)", tipi, azzeraTipo, 2, "0,45", 0.3, 0.45, altezza);
  // The section window's own boxes, saved with the section.
  for (const auto& [nome, salvato] : {std::pair<const char*, std::function<db::Value()>>{"Text2", base},
                                      std::pair<const char*, std::function<db::Value()>>{"Text3", altezza}}) {
    const auto casella = [this, nome] { return control<QLineEdit>(context.windows().get<editors::FrmSez>(), nome); };
    t.push_back({{"editors::FrmSez", nome},
                 nullptr,
                 [=, this] {
                   azzeraSezione();
                   context.windows().get<editors::FrmSez>().show();
                 },
                 [casella](const QString& s) {
                   type(casella(), s);
                   emit casella()->editingFinished();
                 },
                 [this] { (void)context.windows().get<editors::FrmSez>().memorizzaSospesi(); },
                 [casella] { return casella()->text(); },
                 salvato,
                 "0,45",
                 0.3,
                 0.45});
  }
  // The frames list: each frame's number, type, direction and spans.
  const auto telai = [=, this]() -> QWidget& {
    if (!context.windows().isLoaded<frames::frmTelaio>()) comando("MnuTelai");
    return context.windows().get<frames::frmTelaio>();
  };
  // One frame followed by its key: the list is in the frames' order, which a renumbering changes.
  const auto idTelaio = [this] {
    const db::RecordSet& righe = context.windows().get<frames::frmTelaio>().cursoreTelai();
    std::int64_t id = righe.keyAt(0);
    for (int r = 1; r < righe.rowCount(); ++r) id = std::min(id, righe.keyAt(r));
    return id;
  };
  const auto rigaTelaio = [this, idTelaio] {
    const db::RecordSet& righe = context.windows().get<frames::frmTelaio>().cursoreTelai();
    int r = 0;
    while (r < righe.rowCount() && righe.keyAt(r) != idTelaio()) ++r;
    return r;
  };
  const auto telaio = [=, this](const char* campo) {
    const db::Value id = idTelaio();
    const std::string c = campo;
    if (c == "NumTelaio") return db().queryValue("SELECT NumTelaio FROM Telaio WHERE ID = ?1", {id});
    if (c == "Direzione") return db().queryValue("SELECT Direzione FROM Telaio WHERE ID = ?1", {id});
    return db().queryValue("SELECT NumCampate FROM Telaio WHERE ID = ?1", {id});
  };
  // The first frame of the list numbered `numero` in X with two spans, as
  // the window renumbers it (its spans with it).
  const auto azzeraTelaio = [=, this](std::int64_t numero) {
    telai();
    const std::int64_t id = idTelaio();
    const auto ora = db().query("SELECT NumTelaio, Direzione FROM Telaio WHERE ID = ?1", {id}).at(0);
    if (ora.at(0) != db::Value(numero) || ora.at(1) != db::Value(std::string("X"))) {
      ASSERT_EQ(job::FrameRenumbering::Done,
                job::renumberFrame(db(), job_, id, {ora.at(0), ora.at(1)}, {numero, std::string("X")}));
    }
    db().exec("UPDATE Telaio SET NumCampate = '2' WHERE ID = ?1", {id});
    ASSERT_TRUE(context.windows().get<frames::frmTelaio>().cursoreTelai().requery().isOk());
  };
  // The one kind a frame has, "R": typed over a kind stored otherwise, stored as it is written.
  cellaLegata(
      "frames::frmTelaio", "Tipo", telai,
      [=, this] {
        azzeraTelaio(1);
        db().exec("UPDATE Telaio SET Tipo = ' r' WHERE ID = ?1", {idTelaio()});
        ASSERT_TRUE(context.windows().get<frames::frmTelaio>().cursoreTelai().requery().isOk());
      },
      3, "R", std::string(" r"), std::string("R"),
      [=, this] { return db().queryValue("SELECT Tipo FROM Telaio WHERE ID = ?1", {idTelaio()}); }, rigaTelaio);
  // A new number or direction is written at once, as it is typed.
  cellaLegata(
      "frames::frmTelaio", "NTel", telai, [azzeraTelaio] { azzeraTelaio(1); }, 2, "9", std::int64_t(1), std::int64_t(9),
      [telaio] { return telaio("NumTelaio"); }, rigaTelaio);
  t.back().salvaDigitando = true;
  cellaLegata(
      "frames::frmTelaio", "Dir", telai, [azzeraTelaio] { azzeraTelaio(7); }, 4, "Y", std::string("X"),
      std::string("Y"), [telaio] { return telaio("Direzione"); }, rigaTelaio);
  t.back().salvaDigitando = true;
  cellaLegata(
      "frames::frmTelaio", "NCamp", telai, [azzeraTelaio] { azzeraTelaio(1); }, 5, "4", std::string("2"),
      std::string("4"), [telaio] { return telaio("NumCampate"); }, rigaTelaio);

  // ---- the frames window's loads: a cell of its grid, saved by its button ----
  {
    const auto carichi = [=, this]() -> ui::FlexGrid& { return context.windows().get<frames::frmTelaio>().grid1(); };
    const auto riga = [=, this] { return carichi().rows() > 1 ? 1 : 0; };
    t.push_back({{"frames::frmTelaio", "Grid(1)[Carico Vert.]"},
                 nullptr,
                 [=, this] {
                   db().exec("UPDATE Trave SET CaricoVert = 7.5 WHERE NumCantiere = ?1", {job_});
                   if (context.windows().isLoaded<frames::frmTelaio>()) {
                     ASSERT_TRUE(context.windows().unload<frames::frmTelaio>());
                   }
                   telai().show();
                   QCoreApplication::processEvents();
                 },
                 [=, this](const QString& s) {
                   digitaInGriglia(carichi(), *context.windows().get<frames::frmTelaio>().editor1().box(), riga(), 2,
                                   s);
                 },
                 [=, this] { (void)context.windows().get<frames::frmTelaio>().salvaCarichiTravi(); },
                 [=, this] {
                   frames::frmTelaio& f = context.windows().get<frames::frmTelaio>();
                   return f.editor1().isOpen() ? f.editor1().box()->text() : carichi().text(riga(), 2);
                 },
                 [=, this] { return valore("SELECT max(CaricoVert) FROM Trave WHERE NumCantiere = ?1"); },
                 "9,5",
                 7.5,
                 9.5});
  }

  // ---- the coordinates editor: a column picked on the plan, its boxes saved ----
  for (const auto& [nome, campo] : {std::pair{"Text1", 0}, std::pair{"Text2", 1}}) {
    const auto casella = [this, nome] { return control<QLineEdit>(context.windows().get<editors::CoordPil>(), nome); };
    t.push_back(
        {{"editors::CoordPil", nome},
         nullptr,
         [=, this] {
           db().exec("UPDATE Pilastro SET BarX = 1.5, BarY = 1.5 WHERE NumCantiere = ?1 AND NumPilastro = 1", {job_});
           editors::CoordPil& c = context.windows().get<editors::CoordPil>();
           c.start();
           const db::Value id =
               valore("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = 1 ORDER BY Piano LIMIT 1");
           c.pickColumn(0, std::get<std::int64_t>(id), 1, "1,5", "1,5");
         },
         [casella](const QString& s) { type(casella(), s); },
         [=, this] { click(context.windows().get<editors::CoordPil>(), "SSCommand1"); },
         [casella] { return casella()->text(); },
         [=, this] {
           return campo == 0 ? valore(
                                   "SELECT BarX FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = 1 "
                                   "ORDER BY Piano LIMIT 1")
                             : valore(
                                   "SELECT BarY FROM Pilastro WHERE NumCantiere = ?1 AND NumPilastro = 1 "
                                   "ORDER BY Piano LIMIT 1");
         },
         "2,5",
         1.5,
         2.5});
  }
  nonSalvato("editors::CoordPil", "Combo1", "the arrows' step, held while the window is open");

  // ---- the wizard: what is typed on its pages goes into its tables, stored
  // at once as a new job by "Salva Struttura", which then closes it ----
  {
    const auto guidata = [this]() -> wizard::NewStrutt& { return context.windows().get<wizard::NewStrutt>(); };
    // Where a value is typed on the way to the last page: before the storeys
    // are made, on their table, before the column lines are made, on their tables.
    enum Passo { kPrimaDeiPiani, kSuiPiani, kPrimaDeiFili, kSuiFili };
    const auto percorso = [this, guidata](Passo passo, const std::function<void()>& digitaQui) {
      wizard::NewStrutt& w = guidata();
      const auto premi = [&](const char* b) { click(w, b); };
      const auto scegli = [&](const char* l, int v) { control<QListWidget>(w, l)->setCurrentRow(v - 1); };
      if (passo == kPrimaDeiPiani) digitaQui();
      scegli("List1", 1);
      premi("SSCommand1");
      if (passo == kSuiPiani) digitaQui();
      premi("SSCommand12");
      scegli("List2", 2);
      scegli("List3", 2);
      if (passo == kPrimaDeiFili) digitaQui();
      premi("SSCommand6");
      premi("SSCommand7");
      if (passo == kSuiFili) digitaQui();
      premi("SSCommand11");
    };
    // What the new job holds where the wizard's controls go, by its place in
    // the query; none while the job is not there.
    enum Misura {
      kAltPiano,
      kSezPil,
      kBasePil,
      kAltPil,
      kSezTrave,
      kBaseTrave,
      kAltTrave,
      kMinX,
      kMinY,
      kMaxX,
      kMaxY,
      kMaxNumero
    };
    const auto delNuovo = [this](Misura m) {
      const auto righe = db().query(
          "SELECT (SELECT max(Alt) FROM Piano WHERE NumCantiere = j), "
          "(SELECT max(Sezione) FROM Pilastro WHERE NumCantiere = j), "
          "(SELECT max(Base) FROM Pilastro WHERE NumCantiere = j), (SELECT max(Alt) FROM Pilastro WHERE NumCantiere = "
          "j), "
          "(SELECT max(Sezione) FROM Trave WHERE NumCantiere = j), (SELECT max(Base) FROM Trave WHERE NumCantiere = "
          "j), "
          "(SELECT max(Alt) FROM Trave WHERE NumCantiere = j), (SELECT min(BarX) FROM Pilastro WHERE NumCantiere = j), "
          "(SELECT min(BarY) FROM Pilastro WHERE NumCantiere = j), (SELECT max(BarX) FROM Pilastro WHERE NumCantiere = "
          "j), "
          "(SELECT max(BarY) FROM Pilastro WHERE NumCantiere = j), "
          "(SELECT max(NumPilastro) FROM Pilastro WHERE NumCantiere = j) "
          "FROM (SELECT NumCantiere AS j FROM Cantiere WHERE Nome = 'Guidato')");
      return righe.empty() ? db::Value{} : righe.at(0).at(std::size_t(m));
    };
    const auto riga = [&, guidata, percorso, delNuovo](
                          const char* nome, Passo passo, std::function<void(const QString&)> digita,
                          std::function<QString()> mostrato, const char* testo, db::Value dopo, Misura misura) {
      t.push_back({{"wizard::NewStrutt", nome},
                   nullptr,
                   [this, guidata] {
                     // The job an earlier case made, gone with its rows.
                     db().exec(
                         "DELETE FROM Campata_Telaio WHERE NumCantiere IN "
                         "(SELECT NumCantiere FROM Cantiere WHERE Nome = 'Guidato')");
                     db().exec(
                         "DELETE FROM Telaio WHERE NumCantiere IN "
                         "(SELECT NumCantiere FROM Cantiere WHERE Nome = 'Guidato')");
                     db().exec(
                         "DELETE FROM Trave WHERE NumCantiere IN "
                         "(SELECT NumCantiere FROM Cantiere WHERE Nome = 'Guidato')");
                     db().exec(
                         "DELETE FROM Pilastro WHERE NumCantiere IN "
                         "(SELECT NumCantiere FROM Cantiere WHERE Nome = 'Guidato')");
                     db().exec(
                         "DELETE FROM Piano WHERE NumCantiere IN "
                         "(SELECT NumCantiere FROM Cantiere WHERE Nome = 'Guidato')");
                     db().exec("DELETE FROM Cantiere WHERE Nome = 'Guidato'");
                     if (context.windows().isLoaded<wizard::NewStrutt>()) {
                       ASSERT_TRUE(context.windows().unload<wizard::NewStrutt>());
                     }
                     guidata().open();
                   },
                   [percorso, passo, digita](const QString& s) { percorso(passo, [&] { digita(s); }); },
                   [guidata] { click(guidata(), "Command3"); },
                   std::move(mostrato),
                   [delNuovo, misura] { return delNuovo(misura); },
                   testo,
                   db::Value{},
                   dopo,
                   false,
                   [this] {
                     dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), QStringLiteral("Guidato"),
                                         QStringLiteral("Inserimento nuovo cantiere"));
                   }});
      t.back().chiude = true;
      // The name is asked again with what was typed; given up, the next save asks with it.
      t.back().dopoGuasto = [this] {
        dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), std::nullopt,
                            QStringLiteral("Inserimento nuovo cantiere"));
      };
    };
    // A box of a page, typed in.
    const auto casella = [guidata](const char* nome) {
      return [guidata, nome] { return casellaDi(control(guidata(), nome)); };
    };
    const auto inCasella = [casella](const char* nome) {
      return [c = casella(nome)](const QString& s) { type(c(), s); };
    };
    const auto testoDi = [casella](const char* nome) { return [c = casella(nome)] { return c()->text(); }; };
    // A cell of a table, typed in and ended with Enter.
    const auto inCella = [guidata](int i, int r, int c) {
      return [guidata, i, r, c](const QString& s) {
        digitaInGriglia(guidata().grid(i), *guidata().editor(i).box(), r, c, s);
        QTest::keyClick(guidata().editor(i).box(), Qt::Key_Return);
      };
    };
    const auto cellaDi = [guidata](int i, int r, int c) {
      return [guidata, i, r, c] { return guidata().grid(i).text(r, c); };
    };

    riga("Combo1", kPrimaDeiPiani, inCasella("Combo1"), testoDi("Combo1"), "3,5", 3.5, kAltPiano);
    riga(
        "Combo2", kSuiPiani,
        [guidata, c = inCasella("Combo2")](const QString& s) {
          c(s);
          click(guidata(), "SSCommand5");  // "Applica", to the storey chosen
        },
        testoDi("Combo2"), "3,75", 3.75, kAltPiano);
    riga("Grid(0)[H Piano (m)]", kSuiPiani, inCella(0, 1, 1), cellaDi(0, 1, 1), "4,25", 4.25, kAltPiano);
    riga("Grid(0)[Sez Pil N°]", kSuiPiani, inCella(0, 1, 2), cellaDi(0, 1, 2), "2", std::int64_t(2), kSezPil);
    riga("Grid(0)[BaseX Pil (m)]", kSuiPiani, inCella(0, 1, 3), cellaDi(0, 1, 3), "0,35", 0.35, kBasePil);
    riga("Grid(0)[AltY Pil (m)]", kSuiPiani, inCella(0, 1, 4), cellaDi(0, 1, 4), "0,55", 0.55, kAltPil);
    riga("Grid(0)[Sez Trave N°]", kSuiPiani, inCella(0, 1, 5), cellaDi(0, 1, 5), "2", std::int64_t(2), kSezTrave);
    riga("Grid(0)[Base Trave (m)]", kSuiPiani, inCella(0, 1, 6), cellaDi(0, 1, 6), "0,35", 0.35, kBaseTrave);
    riga("Grid(0)[Alt Trave (m)]", kSuiPiani, inCella(0, 1, 7), cellaDi(0, 1, 7), "0,55", 0.55, kAltTrave);
    riga("Text1", kPrimaDeiFili, inCasella("Text1"), testoDi("Text1"), "2", 2.0, kMinX);
    riga("Text2", kPrimaDeiFili, inCasella("Text2"), testoDi("Text2"), "2", 2.0, kMinY);
    riga("Combo4", kPrimaDeiFili, inCasella("Combo4"), testoDi("Combo4"), "5", 6.0, kMaxX);
    riga("Combo5", kPrimaDeiFili, inCasella("Combo5"), testoDi("Combo5"), "5", 6.0, kMaxY);
    riga("Grid(1)[0]", kSuiFili, inCella(1, 1, 0), cellaDi(1, 1, 0), "60", std::int64_t(60), kMaxNumero);
    riga("Grid(1)[1]", kSuiFili, inCella(1, 1, 1), cellaDi(1, 1, 1), "61", std::int64_t(61), kMaxNumero);
    riga("Grid(2)[Pil n° 1]", kSuiFili, inCella(2, 1, 0), cellaDi(2, 1, 0), "0,5", 0.5, kMinX);
    riga("Grid(2)[Pil n° 2]", kSuiFili, inCella(2, 1, 1), cellaDi(2, 1, 1), "9", 9.0, kMaxX);
    riga("Grid(3)[1]", kSuiFili, inCella(3, 1, 1), cellaDi(3, 1, 1), "9", 9.0, kMaxY);
  }

  // ---- the engine window, the workbench: nothing of theirs goes into the database ----
  for (const char* nome : {"TxtFi", "TxtFo", "TxtComodo"}) {
    nonSalvato("enginewindow::FormQuenzar", nome, "hidden: the engine window's file names, held while it is open");
  }
  for (const char* nome : {"Text25", "Text36", "Text33", "Text34", "Text35", "Text37", "Text38", "Text1", "Text2"}) {
    nonSalvato("workbench::DiagrTel", nome, "the workbench's data, written to its own files by its run");
  }
  for (const char* griglia : {"Grid(0)[*]", "Grid(1)[*]", "Grid(2)[*]"}) {
    nonSalvato("workbench::DiagrTel", griglia, "the workbench's data, written to its own files by its run");
  }
  nonSalvato("workbench::ContNodi", "Text1", "the workbench's numbering, held while it is open");
  nonSalvato("workbench::ContNodi", "Text2", "the workbench's numbering, held while it is open");
  return t;
}

// A grid's columns stand in the table one by one, or all at once as "Grid(0)[*]".
std::optional<Controllo> inTabella(const std::vector<Controllo>& t, const Nome& n) {
  const std::string griglia = n.controllo.substr(0, n.controllo.find('[') + 1) + "*]";
  const auto i = std::find_if(t.begin(), t.end(), [&](const Controllo& c) {
    return c.nome == n || (c.nome.finestra == n.finestra && c.nome.controllo == griglia);
  });
  if (i == t.end()) return std::nullopt;
  return *i;
}

// Every window opened: each control that takes typing is in the table, and
// each control of the table is found, so that neither a new box nor a box
// taken away goes unseen.
TEST_F(ControlliDigitati, EveryControlThatTakesTypingInEveryWindowIsInTheTable) {
  apriTutte();
  dialogs.verifyAllUsed();
  const std::vector<Controllo> t = tabella();
  std::set<Nome> trovati;
  // Every window loaded, those the ones opened load besides included.
  for (QWidget* f : QApplication::topLevelWidgets()) {
    if (dynamic_cast<ui::RegisteredWindow*>(f) == nullptr) continue;
    for (const Nome& n : digitabili(*f)) {
      trovati.insert(n);
      EXPECT_TRUE(inTabella(t, n)) << n.finestra << ": " << n.controllo << " takes typing and is not in the table";
    }
  }
  for (const Controllo& c : t) {
    if (c.nome.controllo.ends_with("[*]")) continue;
    EXPECT_TRUE(trovati.contains(c.nome)) << c.nome.finestra << ": " << c.nome.controllo << " is in no window";
  }
}

void ControlliDigitati::provaFinestra(const std::string& finestra) {
  int provati = 0;
  for (const Controllo& c : tabella()) {
    if (c.nome.finestra != finestra || c.nonSalvato != nullptr) continue;
    ++provati;
    for (const Guasto& g : guasti()) {
      SCOPED_TRACE(c.nome.finestra + ", " + c.nome.controllo + ", " + c.come + ", " + g.nome);
      c.apri();
      QCoreApplication::processEvents();  // the notices of the writes above read while the database is free
      dialogs.verifyAllUsed();
      ASSERT_EQ(c.prima, c.salvato());
      if (!c.salvaDigitando) c.digita(c.testo);
      g.inizia();
      if (c.domande) c.domande();
      dialogs.expectInfo(g.avviso);
      if (c.legge && !g.lettura.isEmpty()) dialogs.expectInfo(g.lettura);
      if (c.dopoGuasto) c.dopoGuasto();
      testsupport::azioneUtente([&] { c.salvaDigitando ? c.digita(c.testo) : c.salva(); });
      g.finisce();
      dialogs.verifyAllUsed();
      EXPECT_EQ(c.prima, c.salvato());
      EXPECT_EQ(c.testo, c.mostrato());

      if (c.domande) c.domande();
      testsupport::azioneUtente(c.salva);
      dialogs.verifyAllUsed();
      EXPECT_EQ(c.dopo, c.salvato());
      if (!c.chiude) {
        EXPECT_EQ(c.testo, c.mostrato());
      }
    }
  }
  EXPECT_GT(provati, 0) << finestra << " has no stored control in the table";
}

// The failed-save cases, one window at a time.
class SalvataggioFallitoPerFinestra : public ControlliDigitati, public testing::WithParamInterface<const char*> {};

TEST_P(SalvataggioFallitoPerFinestra, TheTypedValueStaysSaidKeptAndTheNextSaveStoresIt) { provaFinestra(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Finestre, SalvataggioFallitoPerFinestra,
                         testing::Values("application::GestCantiere", "structure::Centro", "editors::FrmPiano",
                                         "editors::frmTrave", "editors::FrmSez", "editors::SezTipo",
                                         "frames::frmTelaio", "editors::CoordPil", "wizard::NewStrutt"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string nome = info.param;
                           return nome.substr(nome.rfind(':') + 1);
                         });

// A control of each kind of save, typed and then settled by the program's
// end ("Fine Sessione", "Volete uscire ?" Sì) or by F6 under each fault: the
// end asks, Sì tells the failure saying the value is kept, the program goes
// on with it typed, and the next end stores it; F6 stops with no input
// written, and the next F6 stores it and writes the input it gives.
struct Uscita {
  const char* finestra;
  const char* controllo;
  bool chiedePrima;                   // at the end, "Salvare le modifiche?" comes before the save
  std::optional<bool> f6ChiedePrima;  // the same at F6; none: not run through F6
  bool salvataPrima = false;          // confirmed first, its own save failing: a scale drawn, not stored
};
const Uscita kUscite[] = {
    {"editors::FrmPiano", "Text5", true, false},                          // a seismic coefficient
    {"editors::FrmPiano", "Text3", true, false},                          // a storey's box
    {"editors::frmTrave", "DBGrid1[CarVert]", false, false},              // a bound grid's cell
    {"frames::frmTelaio", "Grid(1)[Carico Vert.]", true, true},           // the frames window's loads
    {"editors::CoordPil", "Text1", true, std::nullopt},                   // a column's coordinate
    {"structure::Centro", "Combo3", false, std::nullopt, true},           // the scale
    {"structure::Centro", "Text8", true, true},                           // the floor area tool's weight
    {"editors::FrmSez", "Text2", false, std::nullopt},                    // a section's side: not the job's
    {"application::GestCantiere", "DBGrid1[Nome]", false, std::nullopt},  // the job's name
};

void PrintTo(const Uscita& u, std::ostream* os) { *os << u.finestra << ", " << u.controllo; }

std::string nomeUscita(const Uscita& u) {
  std::string nome = std::string(u.finestra) + u.controllo;
  nome = nome.substr(nome.rfind(':') + 1);
  std::erase_if(nome, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
  return nome;
}

// A control of the subset and one of the three faults, by its place.
using UscitaConGuasto = std::tuple<Uscita, int>;

class FineDelProgramma : public ControlliDigitati, public testing::WithParamInterface<UscitaConGuasto> {};

TEST_P(FineDelProgramma, AsksTellsTheValueKeptAndTheNextEndStoresIt) {
  const auto& [u, k] = GetParam();
  const std::optional<Controllo> c = inTabella(tabella(), {u.finestra, u.controllo});
  ASSERT_TRUE(c);
  const Guasto g = guasti().at(std::size_t(k));
  c->apri();
  QCoreApplication::processEvents();
  dialogs.verifyAllUsed();
  ASSERT_EQ(c->prima, c->salvato());
  c->digita(c->testo);
  const QString domanda = ui::domandaSalvare(finestraDi(u.finestra).windowTitle(), context.nomeCantiereAperto());
  const QString uscire = QStringLiteral("Volete uscire ? ");

  // The box of the failed save, and of the read that follows it when that fails too.
  const auto fallito = [&] {
    dialogs.expectInfo(g.avviso);
    if (c->legge && !g.lettura.isEmpty()) dialogs.expectInfo(g.lettura);
  };
  g.inizia();
  if (u.salvataPrima) {
    fallito();
    testsupport::azioneUtente(c->salva);
  }
  dialogs.expectYesNo(uscire, true);
  if (!u.chiedePrima) fallito();
  dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
  fallito();
  testsupport::azioneUtente([&] { lista().fineSessione(); });
  g.finisce();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(context.quitRequested());
  EXPECT_EQ(c->prima, c->salvato());
  EXPECT_EQ(c->testo, c->mostrato());

  dialogs.expectYesNo(uscire, true);
  if (u.chiedePrima) dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
  testsupport::azioneUtente([&] { lista().fineSessione(); });
  dialogs.verifyAllUsed();
  EXPECT_TRUE(context.quitRequested());
  EXPECT_EQ(c->dopo, c->salvato());
}

std::string nomeUscitaConGuasto(const testing::TestParamInfo<UscitaConGuasto>& info) {
  static const char* const guasti[] = {"Blocco", "DiscoPieno", "CartellaSpostata"};
  return nomeUscita(std::get<0>(info.param)) + guasti[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Uscite, FineDelProgramma, testing::Combine(testing::ValuesIn(kUscite), testing::Range(0, 3)),
                         nomeUscitaConGuasto);

class F6 : public ControlliDigitati, public testing::WithParamInterface<Uscita> {};

TEST_P(F6, StopsWithTheValueKeptAndTheNextF6StoresItAndWritesTheInputItGives) {
  const Uscita& u = GetParam();
  const std::optional<Controllo> c = inTabella(tabella(), {u.finestra, u.controllo});
  ASSERT_TRUE(c);
  const fs::path input = tdb.paths().engineInput();
  datiCompleti();
  for (const Guasto& g : guasti()) {
    SCOPED_TRACE(g.nome);
    c->apri();
    QCoreApplication::processEvents();
    comando("MnuRisult");               // the input of the value stored before
    QCoreApplication::processEvents();  // the notices of its writes read while the database is free
    dialogs.verifyAllUsed();
    ASSERT_EQ(c->prima, c->salvato());
    const std::string prima = testsupport::fileBytes(input);
    ASSERT_FALSE(prima.empty());
    fs::remove(input);
    c->digita(c->testo);
    const QString domanda = ui::domandaSalvare(finestraDi(u.finestra).windowTitle(), context.nomeCantiereAperto());

    g.inizia();
    if (*u.f6ChiedePrima) dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
    dialogs.expectInfo(g.avviso);
    testsupport::azioneUtente([&] { comando("MnuRisult"); });
    g.finisce();
    dialogs.verifyAllUsed();
    EXPECT_FALSE(fs::exists(input));
    EXPECT_EQ(c->prima, c->salvato());
    EXPECT_EQ(c->testo, c->mostrato());

    if (*u.f6ChiedePrima) dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
    testsupport::azioneUtente([&] { comando("MnuRisult"); });
    dialogs.verifyAllUsed();
    EXPECT_EQ(c->dopo, c->salvato());
    const std::string dopo = testsupport::fileBytes(input);
    EXPECT_FALSE(dopo.empty());
    EXPECT_NE(prima, dopo);  // written from the value typed
  }
}

std::vector<Uscita> conF6() {
  std::vector<Uscita> u;
  std::copy_if(std::begin(kUscite), std::end(kUscite), std::back_inserter(u),
               [](const Uscita& x) { return x.f6ChiedePrima.has_value(); });
  return u;
}

INSTANTIATE_TEST_SUITE_P(Uscite, F6, testing::ValuesIn(conF6()),
                         [](const testing::TestParamInfo<Uscita>& info) { return nomeUscita(info.param); });

}  // namespace
