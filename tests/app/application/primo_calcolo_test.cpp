// "A first analysis" (docs/first-analysis.md, the README's first link)
// followed through the windows, from a fresh data folder to the report, step
// by step as the document writes it: every text it quotes in double quotes
// for a step is looked up in the windows (and boxes) of that step, every
// value it gives to type is the one typed here, and the lines it quotes for
// the engine window's end line are the ones shown. A document and windows
// that part fail here.
//
// Along the way the pictures of the documents are taken, when
// scripts/immagini-documenti.sh runs it with BRELVOX_IMMAGINI naming
// docs/images/; in the suite they are not taken, as nothing compares them.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>

#include "app/editors/FrmPiano.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/Controlli.h"
#include "support/qt/StructureWindowTest.h"
#include "support/qt/VisoreRegistrato.h"

namespace {

// The steps of the walk: "**N. ...**" opens step N, which runs to the next
// step; the pictures' lines are left out.
std::map<int, QString> passiDelPercorso() {
  QFile file(QStringLiteral(BRELVOX_SOURCE_DIR "/docs/first-analysis.md"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QString sezione = QString::fromUtf8(file.readAll());
  std::map<int, QString> passi;
  static const QRegularExpression apertura(QStringLiteral("^\\*\\*(\\d+)\\. "));
  int corrente = 0;
  for (const QString& riga : sezione.split(QLatin1Char('\n'))) {
    if (const QRegularExpressionMatch m = apertura.match(riga); m.hasMatch()) corrente = m.captured(1).toInt();
    if (corrente > 0 && !riga.startsWith(QStringLiteral("!["))) passi[corrente] += riga + QLatin1Char(' ');
  }
  return passi;
}

QString normale(QString testo) {
  testo.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));  // a menu's or button's key letter
  return testo.simplified();
}

// The texts between `apri` and `chiudi` in a step, as one line each.
QStringList citati(const QString& passo, const QString& segno) {
  QStringList out;
  const QRegularExpression citazione(QRegularExpression::escape(segno) + QStringLiteral("([^") + segno +
                                     QStringLiteral("]+)") + QRegularExpression::escape(segno));
  for (const QRegularExpressionMatch& m : citazione.globalMatch(passo)) out << normale(m.captured(1));
  return out;
}

// What a window shows in words: its title, menus and items, buttons, labels,
// frames, tabs, hints and tooltips, list items and grid cells; and the hint a
// bar shows as the pointer enters a button.
QStringList testiDi(QWidget& finestra) {
  QStringList t{finestra.windowTitle()};
  QList<QLabel*> barre;
  for (QLabel* l : finestra.findChildren<QLabel*>()) {
    if (l->objectName().startsWith(QStringLiteral("SSPanel"))) barre << l;
  }
  for (QWidget* c : finestra.findChildren<QWidget*>()) {
    t << c->toolTip() << c->accessibleName();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      t << b->text();
      QEvent entra(QEvent::Enter);
      QApplication::sendEvent(b, &entra);
      for (QLabel* barra : barre) t << barra->text();
    }
    if (auto* l = qobject_cast<QLabel*>(c)) t << l->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) t << g->title();
    if (auto* m = qobject_cast<QMenu*>(c)) t << m->title();
    if (auto* tab = qobject_cast<QTabWidget*>(c)) {
      for (int i = 0; i < tab->count(); ++i) t << tab->tabText(i);
    }
    if (auto* v = qobject_cast<QTableView*>(c); v != nullptr && v->model() != nullptr) {
      const QAbstractItemModel& m = *v->model();
      for (int col = 0; col < m.columnCount(); ++col) {
        t << m.headerData(col, Qt::Horizontal).toString();
        for (int r = 0; r < std::min(m.rowCount(), 40); ++r) t << m.index(r, col).data().toString();
      }
    }
    if (auto* list = qobject_cast<QListWidget*>(c)) {
      for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    }
  }
  for (QAction* a : finestra.findChildren<QAction*>()) t << a->text();
  for (QString& s : t) s = normale(s);
  return t;
}

bool trovato(const QString& citato, const QStringList& testi) {
  for (const QString& t : testi) {
    if (t == citato || (citato.size() > 3 && t.contains(citato))) return true;
  }
  return false;
}

class PrimoCalcolo : public testsupport::StructureWindowTest<> {
 protected:
  PrimoCalcolo() {
    auto v = std::make_unique<testsupport::VisoreRegistrato>();
    visore = v.get();
    context.setViewer(std::move(v));
  }

  // Every text step `n` quotes is shown by one of `finestre` (or by a box of
  // the step, in `altri`); every value it has typed here is in it.
  void verificaPasso(int n, std::initializer_list<QWidget*> finestre, const QStringList& digitati = {},
                     QStringList altri = {}) {
    SCOPED_TRACE("step " + std::to_string(n));
    ASSERT_TRUE(passi.count(n));
    verificati.push_back(n);
    for (QWidget* f : finestre) altri << testiDi(*f);
    for (const QString& citato : citati(passi[n], QStringLiteral("\""))) {
      EXPECT_TRUE(trovato(citato, altri)) << citato.toStdString();
    }
    const QStringList codice = citati(passi[n], QStringLiteral("`"));
    for (const QString& valore : digitati) EXPECT_TRUE(codice.contains(valore)) << valore.toStdString();
  }
  // The end line the step quotes, its folder and time left out ("…").
  void verificaRiga(int n, const QString& mostrata) {
    const QStringList righe = citati(passi[n], QStringLiteral("`")).filter(QStringLiteral("…"));
    ASSERT_EQ(1, righe.size()) << n;
    QString modello;
    for (const QString& parte : righe[0].split(QStringLiteral("…"))) {
      modello += (modello.isEmpty() ? QString() : QStringLiteral(".+")) + QRegularExpression::escape(parte);
    }
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(modello)).match(mostrata).hasMatch())
        << n << ": " << mostrata.toStdString() << " / " << righe[0].toStdString();
  }

  // The documents' pictures' folder, named by the documents' script; none in the suite.
  static std::optional<QDir> cartella() {
    const QByteArray scelta = qgetenv("BRELVOX_IMMAGINI");
    if (scelta.isEmpty()) return std::nullopt;
    QDir dir(QString::fromLocal8Bit(scelta));
    dir.mkpath(QStringLiteral("."));
    return dir;
  }
  static void salva(const std::function<QImage()>& immagine, const char* nome) {
    const std::optional<QDir> dir = cartella();
    if (!dir) return;
    const QImage fatta = immagine();
    ASSERT_FALSE(fatta.isNull()) << nome;
    const QString percorso = dir->filePath(QString::fromLatin1(nome));
    ASSERT_TRUE(fatta.save(percorso, "PNG")) << percorso.toStdString();
  }
  static void fotografa(QWidget& finestra, const char* nome) {
    ASSERT_TRUE(finestra.isVisible()) << nome;
    salva([&finestra] { return finestra.grab().toImage(); }, nome);
  }
  // Lines of a text file from the first that reads `inizio`, drawn in a
  // fixed-width font on white, as a viewer shows them.
  static QImage testo(const std::string& file, const std::string& inizio, int righe) {
    std::ifstream in(file, std::ios::binary);
    QStringList linee;
    bool trovato = false;
    for (std::string riga; linee.size() < righe && std::getline(in, riga);) {
      if (!riga.empty() && riga.back() == '\r') riga.pop_back();
      trovato = trovato || riga == inizio;
      if (trovato) linee << QString::fromUtf8(riga.data(), static_cast<qsizetype>(riga.size()));
    }
    if (linee.isEmpty()) return {};
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics m(font);
    int larghezza = 0;
    for (const QString& l : linee) larghezza = std::max(larghezza, m.horizontalAdvance(l));
    const int margine = 8;
    QImage immagine(larghezza + 2 * margine, m.lineSpacing() * static_cast<int>(linee.size()) + 2 * margine,
                    QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setFont(font);
    p.setPen(Qt::black);
    for (qsizetype i = 0; i < linee.size(); ++i) {
      p.drawText(margine, margine + m.ascent() + m.lineSpacing() * static_cast<int>(i), linee[i]);
    }
    return immagine;
  }

  static void scegli(QWidget& finestra, const char* lista, const QString& voce) {
    auto* l = testsupport::control<QListWidget>(finestra, lista);
    const QList<QListWidgetItem*> voci = l->findItems(voce, Qt::MatchExactly);
    ASSERT_EQ(1, voci.size()) << lista << " " << voce.toStdString();
    l->setCurrentItem(voci[0]);
  }
  // Where the plan shows the label of column `numero`, in pixels of the drawing.
  QPointF etichetta(const QString& numero) {
    structure::Centro& c = centro();
    for (int k : c.areaDisegno().etichettePilastri()) {
      const ui::Overlay::Label* l = c.areaDisegno().overlay().label(structure::kEtichettePilastri, k);
      if (l == nullptr || l->caption != numero) continue;
      return c.areaDisegno().drawingSurface().toPixel(l->rect.topLeft() +
                                                      QPointF(l->rect.width() / 2, -l->rect.height() / 2));
    }
    ADD_FAILURE() << "no label of column " << numero.toStdString();
    return {};
  }
  // A press on the plan's label of column `numero`, as the user makes it.
  void pilastro(const QString& numero) {
    testsupport::clickAt(centro().areaDisegno().drawingSurface(), etichetta(numero));
  }
  QStringList testiBox(std::size_t da) const {
    QStringList t;
    for (std::size_t k = da; k < dialogs.prompts().size(); ++k) {
      t << normale(dialogs.prompts()[k].text) << normale(dialogs.prompts()[k].title);
    }
    return t;
  }

  std::map<int, QString> passi = passiDelPercorso();
  std::vector<int> verificati;
  testsupport::VisoreRegistrato* visore = nullptr;
};

TEST_F(PrimoCalcolo, ComeIlReadme) {
  using testsupport::click;
  // The README leads to the walk before anything else.
  QFile readme(QStringLiteral(BRELVOX_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString testa = QString::fromUtf8(readme.readAll()).section(QStringLiteral("\n## "), 0, 0);
  EXPECT_TRUE(testa.contains(QStringLiteral("](docs/first-analysis.md)")));

  const QString nome = QStringLiteral("Scuola");
  ASSERT_TRUE(db().query("SELECT * FROM Cantiere").empty());

  // 1. The job list, shown first: its first button opens the wizard.
  lista().show();
  verificaPasso(1, {&lista()});
  fotografa(lista(), "elenco-cantieri.png");
  click(lista(), "SSCommand5");
  wizard::NewStrutt& procedura = context.windows().get<wizard::NewStrutt>();
  ASSERT_TRUE(procedura.isVisible());

  // 2. The wizard: two storeys, 3 x 2 columns, saved under a name.
  scegli(procedura, "List1", QStringLiteral("2"));
  click(procedura, "SSCommand1");
  click(procedura, "SSCommand12");
  scegli(procedura, "List2", QStringLiteral("3"));
  scegli(procedura, "List3", QStringLiteral("2"));
  for (const char* pulsante : {"SSCommand6", "SSCommand7", "SSCommand11"}) click(procedura, pulsante);
  verificaPasso(2, {&procedura}, {QStringLiteral("2"), QStringLiteral("3"), nome});
  fotografa(procedura, "procedura-guidata.png");
  dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), nome,
                      QStringLiteral("Inserimento nuovo cantiere"));
  click(procedura, "Command3");
  dialogs.verifyAllUsed();
  ASSERT_TRUE(lista().currentJobId());

  // 3. The structure window, and the pre-check naming the nine values left empty.
  click(lista(), "SSCommand1");
  ASSERT_TRUE(context.openJob());
  structure::Centro& struttura = centro();
  // The storeys' list between the storey's height and "Scala", the views' list beside "Scala", at the top.
  const auto dove = [&struttura](const char* nome) {
    const QWidget* w = testsupport::control<QWidget>(struttura, nome);
    return QRect(w->mapTo(&struttura, QPoint(0, 0)), w->size());
  };
  EXPECT_LT(dove("Label6").right(), dove("List1").left());
  EXPECT_LT(dove("List1").right(), dove("SSPanel17").left());
  EXPECT_LT(dove("SSPanel17").right(), dove("List10").left());
  EXPECT_LT(dove("List10").top(), dove("List1").bottom());
  struttura.selectView(2);
  fotografa(struttura, "finestra-struttura.png");
  struttura.selectView(0);
  testsupport::control<QAction>(struttura, "MnuRisult")->trigger();
  enginewindow::FormQuenzar& motore = context.windows().get<enginewindow::FormQuenzar>();
  ASSERT_TRUE(motore.isVisible());
  EXPECT_EQ(1 + 9, testsupport::control<QTableView>(motore, "Grid1")->model()->rowCount());
  verificaPasso(3, {&lista(), &struttura, &motore});
  fotografa(motore, "verifica-dati.png");

  // 4. The area tool: the outline through four corner columns, saved with the weight for every storey.
  const QString kApertura = QStringLiteral(
      "Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti interessati della carpenteria "
      "in esame");
  dialogs.expectInfo(kApertura);
  testsupport::control<QAction>(struttura, "MnuCalcBaricImpalc")->trigger();
  const QStringList angoli = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("4")};
  // Lower left, lower right, upper right, upper left, as the step says.
  const QPointF basso = etichetta(angoli[0]);
  EXPECT_LT(basso.x(), etichetta(angoli[1]).x());
  EXPECT_DOUBLE_EQ(basso.y(), etichetta(angoli[1]).y());
  EXPECT_GT(basso.y(), etichetta(angoli[2]).y());
  EXPECT_DOUBLE_EQ(etichetta(angoli[1]).x(), etichetta(angoli[2]).x());
  EXPECT_DOUBLE_EQ(basso.x(), etichetta(angoli[3]).x());
  EXPECT_DOUBLE_EQ(etichetta(angoli[2]).y(), etichetta(angoli[3]).y());
  for (const QString& k : angoli) pilastro(k);
  QStringList cliccati;  // the panel's list "Pilastri"
  const auto* numeri = testsupport::control<QListWidget>(struttura, "List11");
  EXPECT_TRUE(numeri->isVisible());
  for (int i = 0; i < numeri->count(); ++i) cliccati << numeri->item(i)->text();
  EXPECT_EQ(angoli, cliccati);
  click(struttura, "Command14");
  const QString peso = QStringLiteral("1000");
  testsupport::control<QLineEdit>(struttura, "Text8")->setText(peso);
  const QString salvaTutti = QStringLiteral("Salvare i valori calcolati per tutti i Piani ? ");
  verificaPasso(4, {&struttura}, angoli + QStringList{peso}, {normale(salvaTutti), QStringLiteral("Sì")});
  fotografa(struttura, "strumento-area.png");
  dialogs.expectYesNo(salvaTutti, true);
  click(struttura, "Command12");
  click(struttura, "Command13");
  dialogs.verifyAllUsed();

  // 5. The floor window: the elastic modulus typed, stored on closing.
  click(struttura, "SSCommand18");
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(piani.isVisible());
  const QString modulo = QStringLiteral("30000");
  QLineEdit* casellaModulo = testsupport::control<QLineEdit>(piani, "Text19");
  EXPECT_EQ("0", casellaModulo->text());  // the wizard's, which the pre-check counts as missing
  QTest::keyClick(casellaModulo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(casellaModulo, modulo);
  const QString domanda = ui::domandaSalvare("Gestione piani", nome);
  verificaPasso(5, {&struttura, &piani}, {modulo}, {domanda, QStringLiteral("Sì")});
  fotografa(piani, "finestra-piani.png");
  dialogs.expectYesNoCancel(domanda, ui::Answer::Yes);
  for (QAction* a : piani.findChildren<QAction*>()) {
    if (a->text() == QStringLiteral("Chiudi")) a->trigger();
  }
  dialogs.verifyAllUsed();
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());

  // 6. The beams' loads, storey by storey, from the beam editor; the frames window shows them.
  click(struttura, "SSCommand7");
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  const QString carico = QStringLiteral("25");
  for (int piano : {0, 1}) {
    struttura.scegliRigaPiano(piano);
    dialogs.expectInput(editors::frmTrave::domandaCarico(), carico, QStringLiteral("Introdurre Carico Verticale."));
    testsupport::control<QAction>(travi, "mnuImpostaCaricoVertAtutteLeTRavi")->trigger();
    dialogs.verifyAllUsed();
  }
  click(struttura, "SSCommand14");
  frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
  verificaPasso(6, {&struttura, &travi, &telai}, {carico});
  fotografa(telai, "finestra-telai.png");

  // What the walk's values give, stored as the windows stored them.
  EXPECT_EQ((std::vector<db::Value>{30000.0}), db().query("SELECT ModuloElast FROM Cantiere").at(0));
  for (const auto& riga : db().query("SELECT Area, Xm, Ym, WiPiano FROM Piano")) {
    EXPECT_EQ((std::vector<db::Value>{32.0, 5.0, 3.0, 1000.0}), riga);
  }
  EXPECT_TRUE(db().query("SELECT * FROM Trave WHERE CaricoVert IS NOT 25").empty());

  // 7. F6 in the structure window again: nothing missing, the input written, the engine window in sight.
  testsupport::control<QAction>(struttura, "MnuRisult")->trigger();
  ASSERT_TRUE(motore.isVisible());
  EXPECT_EQ(1, testsupport::control<QTableView>(motore, "Grid1")->model()->rowCount());
  EXPECT_TRUE(std::filesystem::exists(tdb.paths().engineInput()));
  verificaPasso(7, {&struttura, &motore});
  verificaRiga(7, testsupport::control<QLabel>(motore, "LblEsito")->text());

  // 8. The run, through the program-type dialog, which shows once the run, in its own thread, asks.
  QStringList scelta;
  QTimer attesaScelta;
  QObject::connect(&attesaScelta, &QTimer::timeout, &motore, [&scelta, &attesaScelta] {
    QWidget* dialogo = QApplication::activeModalWidget();
    if (dialogo == nullptr) return;
    attesaScelta.stop();
    scelta = testiDi(*dialogo);
    click(*dialogo, "CmbOK");
  });
  attesaScelta.start(1);
  click(motore, "CmbEseguiCalcolo");
  EXPECT_FALSE(attesaScelta.isActive());
  dialogs.verifyAllUsed();
  verificaPasso(8, {&motore}, {}, scelta);
  verificaRiga(8, testsupport::control<QLabel>(motore, "LblEsito")->text());
  fotografa(motore, "finestra-motore.png");

  // 9. The report, opened in the viewer.
  const std::filesystem::path relazione = tdb.paths().engineReport();
  ASSERT_GT(std::filesystem::file_size(relazione), 0u);
  click(motore, "CmbMostraOutput");
  EXPECT_EQ(std::vector<std::filesystem::path>{relazione}, visore->avvii);
  verificaPasso(9, {&motore});
  salva([&relazione] { return testo(relazione.string(), "RISULTATI", 36); }, "relazione.png");

  // Every step of the walk was followed.
  std::vector<int> tutti;
  for (const auto& [n, testo] : passi) tutti.push_back(n);
  EXPECT_EQ(tutti, verificati);
}

}  // namespace
