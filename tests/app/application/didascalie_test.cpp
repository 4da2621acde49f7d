// Every text the user reads in the windows shows whole at the default font
// on a screen of 1366 x 768: each window's title on its bar, and each label,
// button, box, group title, tab, list row and grid heading within its
// control, the control itself within its window. The windows are opened as
// the user opens them, from the job list through the wizard, the structure
// window and its commands to the engine window and its boxes; a new cut in
// any of them fails here. A grid's cell cut at its column's or the grid's
// edge is readable whole in its tooltip.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/enginewindow/FormSceltaProgramma.h"
#include "app/enginewindow/formAbout.h"
#include "app/frames/frmProg.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/ModelFixture.h"

namespace {

// Where a text of a control is cut, and how.
std::string dove(const QWidget& w, const QString& testo, const char* come) {
  return w.metaObject()->className() + std::string(" ") + w.objectName().toStdString() + " \"" +
         testo.toStdString() + "\": " + come;
}

// The text laid out at `width` breaks its lines at blanks only (never
// inside "-->", say), besides its own line ends.
bool righeSpezzateAgliSpazi(const QString& testo, const QFont& font, int width) {
  const QStringList paragrafi = testo.split(QLatin1Char('\n'));
  if (paragrafi.size() > 1) {
    return std::all_of(paragrafi.begin(), paragrafi.end(),
                       [&](const QString& p) { return righeSpezzateAgliSpazi(p, font, width); });
  }
  QTextLayout layout(testo, font);
  QTextOption opzione;
  opzione.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opzione);
  layout.beginLayout();
  std::vector<int> fini;
  for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
    riga.setLineWidth(width);
    fini.push_back(riga.textStart() + riga.textLength());
  }
  layout.endLayout();
  for (std::size_t k = 0; k + 1 < fini.size(); ++k) {
    if (!testo.at(fini[k] - 1).isSpace() && !testo.at(fini[k]).isSpace()) return false;
  }
  return true;
}

// The text drawn in `area` with `flags` lies inside it, its lines broken at blanks.
bool entra(const QFontMetrics& fm, const QFont& font, const QRect& area, int flags, const QString& testo) {
  if (!area.contains(fm.boundingRect(area, flags, testo))) return false;
  return !(flags & Qt::TextWordWrap) || righeSpezzateAgliSpazi(testo, font, area.width());
}

class Controllo {
 public:
  explicit Controllo(QWidget& finestra) : finestra_(finestra) {}

  std::vector<std::string> tagli() {
    if (!finestra_.isMaximized() && finestra_.width() < ui::larghezzaTitolo(finestra_.windowTitle())) {
      tagli_.push_back("the title \"" + finestra_.windowTitle().toStdString() + "\" on the window's bar");
    }
    for (QWidget* w : finestra_.findChildren<QWidget*>()) {
      if (!w->isVisible() || w->window() != &finestra_) continue;
      if (auto* l = qobject_cast<QLabel*>(w)) etichetta(*l);
      if (auto* b = qobject_cast<QAbstractButton*>(w)) pulsante(*b);
      if (auto* g = qobject_cast<QGroupBox*>(w)) riquadro(*g);
      if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && !c->isEditable()) casellaScelta(*c);
      if (auto* e = qobject_cast<QLineEdit*>(w)) casella(*e);
      if (auto* t = qobject_cast<QTabBar*>(w)) schede(*t);
      if (auto* v = qobject_cast<QTableView*>(w)) griglia(*v);
      if (auto* v = qobject_cast<QListWidget*>(w)) lista(*v);
    }
    return tagli_;
  }

 private:
  // The control lies inside every control that holds it, and inside the window.
  bool inVista(const QWidget& w, const QString& testo) {
    const QRect posto(w.mapTo(&finestra_, QPoint(0, 0)), w.size());
    QRect visto = posto & finestra_.rect();
    for (const QWidget* p = w.parentWidget(); p != &finestra_; p = p->parentWidget()) {
      visto &= QRect(p->mapTo(&finestra_, QPoint(0, 0)), p->size());
    }
    if (visto == posto) return true;
    tagli_.push_back(dove(w, testo, "not whole in the window"));
    return false;
  }
  void taglio(const QWidget& w, const QString& testo, const char* come) { tagli_.push_back(dove(w, testo, come)); }

  void etichetta(const QLabel& l) {
    const QString testo = l.text();
    if (testo.isEmpty() || !l.pixmap().isNull() || Qt::mightBeRichText(testo) || !inVista(l, testo)) return;
    const int m = l.margin();
    const QRect area = l.contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(l.alignment()) | (l.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
    if (!entra(l.fontMetrics(), l.font(), area, flags, testo)) taglio(l, testo, "cut in its label");
  }

  void pulsante(const QAbstractButton& b) {
    const QString testo = b.text();
    if (testo.isEmpty() || !b.icon().isNull() || !inVista(b, testo)) return;
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = testo;
    QStyle::SubElement contenuto = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&b) != nullptr) contenuto = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&b) != nullptr) contenuto = QStyle::SE_RadioButtonContents;
    const QRect area = b.style()->subElementRect(contenuto, &opt, &b);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!entra(b.fontMetrics(), b.font(), QRect(area.x(), 0, area.width(), b.height()), flags, testo)) {
      taglio(b, testo, "cut in its button");
    }
  }

  void riquadro(const QGroupBox& g) {
    if (g.title().isEmpty() || !inVista(g, g.title())) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.textAlignment = g.alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.lineWidth = 1;
    const QRect titolo = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    if (!g.rect().contains(titolo)) taglio(g, g.title(), "its title cut by the box");
  }

  void casellaScelta(const QComboBox& c) {
    const QString testo = c.currentText();
    if (testo.isEmpty() || !inVista(c, testo)) return;
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.currentText = testo;
    const QRect area = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    if (c.fontMetrics().horizontalAdvance(testo) > area.width()) taglio(c, testo, "cut in its box");
  }

  void casella(const QLineEdit& e) {
    const QString testo = e.text();
    if (testo.isEmpty() || e.echoMode() != QLineEdit::Normal || !inVista(e, testo)) return;
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    const QMargins m = e.textMargins();
    // The box keeps 2 pixels either side of its text.
    const int area = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).width() - m.left() -
                     m.right() - 4;
    if (e.fontMetrics().horizontalAdvance(testo) > area) taglio(e, testo, "cut in its box");
  }

  void schede(const QTabBar& t) {
    for (int i = 0; i < t.count(); ++i) {
      if (!t.isTabVisible(i)) continue;
      const int serve = t.fontMetrics().horizontalAdvance(t.tabText(i)) +
                        t.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &t);
      if (t.tabRect(i).width() < serve) taglio(t, t.tabText(i), "cut in its tab");
    }
  }

  // The headings, then the cells that show: a cell's text wider than the part
  // of its column in sight gives the whole text in its tooltip.
  void griglia(QTableView& v) {
    const QHeaderView& h = *v.horizontalHeader();
    const int margine = h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
    QAbstractItemModel& modello = *v.model();
    for (int c = 0; c < modello.columnCount(); ++c) {
      if (v.isColumnHidden(c) || v.columnWidth(c) == 0) continue;
      const QString testo = modello.headerData(c, Qt::Horizontal).toString();
      if (testo.isEmpty() || !h.isVisible()) continue;
      const QVariant allineamento = modello.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
      const int flags =
          (allineamento.isValid() ? allineamento.toInt() : int(h.defaultAlignment())) | Qt::TextShowMnemonic;
      const QRect area(margine, 0, h.sectionSize(c) - 2 * margine, h.height());
      if (!entra(h.fontMetrics(), h.font(), area, flags, testo)) taglio(v, testo, "its heading cut");
      // A heading begun in sight and cut by the grid's edge.
      const int inizio = h.sectionViewportPosition(c);
      const QRect scritta = h.fontMetrics().boundingRect(area.translated(inizio, 0), flags, testo);
      if (inizio >= 0 && inizio < h.width() && scritta.right() >= h.width()) {
        taglio(v, testo, "its heading cut by the grid's edge");
      }
    }
    const QRect vista = v.viewport()->rect();
    const int margineCella = 2 * (v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1);
    for (int r = 0; r < modello.rowCount(); ++r) {
      for (int c = 0; c < modello.columnCount(); ++c) {
        const QModelIndex i = modello.index(r, c);
        const QRect cella = v.visualRect(i);
        // The rows in sight, the columns that show in part at least.
        const bool inVista = vista.contains(QRect(vista.left(), cella.top(), 1, cella.height()));
        if (v.isColumnHidden(c) || cella.isEmpty() || !inVista || !cella.intersects(vista)) continue;
        const QString testo = i.data().toString();
        // Laid out with fractional advances: a text a fraction of a pixel too wide is elided.
        const int largo = int(std::ceil(QFontMetricsF(v.font()).horizontalAdvance(testo)));
        if (largo + margineCella <= (cella & vista).width()) continue;
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint centro = (cella & vista).center();
        QHelpEvent domanda(QEvent::ToolTip, centro, v.viewport()->mapToGlobal(centro));
        QApplication::sendEvent(v.viewport(), &domanda);
        if (!QToolTip::isVisible() || QToolTip::text() != testo) taglio(v, testo, "cut in its cell, with no tooltip");
      }
    }
  }

  void lista(const QListWidget& l) {
    const int margine = 2 * (l.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &l) + 1);
    for (int r = 0; r < l.count(); ++r) {
      const QRect riga = l.visualItemRect(l.item(r));
      if (!l.viewport()->rect().contains(QRect(0, riga.top(), 1, riga.height()))) continue;
      if (l.fontMetrics().horizontalAdvance(l.item(r)->text()) + margine > l.viewport()->width()) {
        taglio(l, l.item(r)->text(), "cut in its list");
      }
    }
  }

  QWidget& finestra_;
  std::vector<std::string> tagli_;
};

class Didascalie : public modeltest::ModelTest {
 protected:
  // The desktop shows the program's name after each title.
  Didascalie() { QApplication::setApplicationDisplayName(QStringLiteral("Brelvox")); }
  ~Didascalie() override { QApplication::setApplicationDisplayName(QString()); }

  // The window shown, laid out, and every text of it whole.
  static void interi(QWidget& finestra, const char* quale) {
    ASSERT_TRUE(finestra.isVisible()) << quale;
    QApplication::processEvents();
    for (const std::string& t : Controllo(finestra).tagli()) ADD_FAILURE() << quale << ": " << t;
  }
  void voce(QWidget& finestra, const char* nome) { finestra.findChild<QAction*>(QString::fromLatin1(nome))->trigger(); }
  static void scegli(QWidget& finestra, const char* lista, int riga) {
    testsupport::control<QListWidget>(finestra, lista)->setCurrentRow(riga);
  }
};

TEST_F(Didascalie, EveryTextOfEveryWindowShowsWhole) {
  lista().show();
  interi(lista(), "the job list");

  // The wizard, page by page: 4 storeys on 4 x 4 columns.
  click(lista(), "SSCommand5");
  wizard::NewStrutt& procedura = context.windows().get<wizard::NewStrutt>();
  interi(procedura, "the wizard, at its opening");
  scegli(procedura, "List1", 3);
  click(procedura, "SSCommand1");
  interi(procedura, "the wizard, the storeys made");
  click(procedura, "SSCommand12");
  interi(procedura, "the wizard's second page");
  for (const char* pulsante : {"SSCommand6", "SSCommand7"}) click(procedura, pulsante);
  interi(procedura, "the wizard's second page, the column lines made");
  click(procedura, "SSCommand11");
  interi(procedura, "the wizard's third page");
  dialogs.expectInput(QStringLiteral("Digitare il nome del Cantiere"), QStringLiteral("Scuola"),
                      QStringLiteral("Inserimento nuovo cantiere"));
  click(procedura, "Command3");
  dialogs.verifyAllUsed();

  // The structure window and the windows of its commands.
  click(lista(), "SSCommand1");
  structure::Centro& struttura = centro();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&struttura));
  interi(struttura, "the structure window");
  dialogs.expectInfo(QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                                    "interessati della carpenteria in esame"));
  voce(struttura, "MnuCalcBaricImpalc");
  interi(struttura, "the structure window with the area tool");
  dialogs.verifyAllUsed();
  const std::pair<const char*, QWidget*> comandi[] = {
      {"MnuPiani", &piani()},
      {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
      {"MnuTravi", &context.windows().get<editors::frmTrave>()},
      {"MnuTelai", &context.windows().get<frames::frmTelaio>()},
      {"mnuSezioniTipo", &context.windows().get<editors::SezTipo>()}};
  for (const auto& [comando, finestra] : comandi) {
    voce(struttura, comando);
    interi(*finestra, comando);
  }
  for (QWidget* editore : std::initializer_list<QWidget*>{&context.windows().get<editors::FrmPil>(),
                                                          &context.windows().get<editors::frmTrave>()}) {
    ui::showInFront(*editore);
    testsupport::control<QCheckBox>(*editore, "Check1")->setChecked(true);  // the sections beside
    interi(*editore, "an editor with its sections");
  }
  dialogs.expectInfo(QStringLiteral("Cliccare sui Pilastri da Eliminare"));
  voce(struttura, "mnuCacellaPilastri");
  interi(context.windows().get<editors::SelPil>(), "the column deletion");
  dialogs.expectInfo(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
  voce(struttura, "mnuModifCoordPil");
  interi(context.windows().get<editors::CoordPil>(), "the coordinates editor");
  dialogs.verifyAllUsed();

  // The engine window: the pre-check's rows, then the input written and its options.
  voce(struttura, "MnuRisult");
  enginewindow::FormQuenzar& motore = context.windows().get<enginewindow::FormQuenzar>();
  interi(motore, "the engine window after a pre-check that finds data missing");
  db().exec("UPDATE Cantiere SET ModuloElast = 30000");
  db().exec("UPDATE Piano SET Area = 196, Xm = 7, Ym = 7, WiPiano = 2500");
  // A column off its frame's line: a notice row longer than the list is wide.
  db().exec("UPDATE Pilastro SET BarY = BarY + 0.25 WHERE NumPilastro = 2 AND Piano = 1");
  voce(struttura, "MnuRisult");
  ASSERT_EQ(2, motore.grid1().rows());
  interi(motore, "the engine window, its input written with a notice");
  frames::frmProg& avanzamento = context.windows().get<frames::frmProg>();
  avanzamento.show();
  interi(avanzamento, "the progress window");
  enginewindow::FormSceltaProgramma scelta(motore);
  scelta.show();
  interi(scelta, "the program choice");
  voce(motore, "mnuLicenza");
  interi(context.windows().get<enginewindow::FormLicenza>(), "the licence");
  context.windows().get<enginewindow::FormLicenza>().close();
  voce(motore, "mnuInformazioni");
  interi(context.windows().get<enginewindow::formAbout>(), "About");
}

}  // namespace
