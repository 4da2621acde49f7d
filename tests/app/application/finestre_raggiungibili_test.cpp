// The windows the structure window opens leave its menu, its buttons, its
// lists and boxes in sight on each screen of the table (1366 x 768 here,
// the others as CTest tests of their own), their frames whole on it with the
// title bar and border a window manager adds, and the job list's
// "Progetto" when the job list is in front: each window stands clear of them
// and of every other window in sight (under a window manager, one it stacks below the maximised
// structure window is not), a small editor kept on top comes forward when its command opens it and gives
// way to the window another command brings forward; the engine window after
// F6 leaves the plan's columns in sight; closing the job closes its windows.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "FinestreDelCentro.h"
#include "app/editors/FrmPiano.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/structure/Pianta2D.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FlexGrid.h"
#include "support/qt/Controlli.h"
#include "support/qt/Schermi.h"

namespace {

using testsupport::corniceWM;

// The window manager's own stacking of the program's windows, and a window raised by it as the user
// raises one by its title bar or Alt+Tab: the program sees no click. Only under a window manager
// (tests/support/qt/sotto-openbox.sh).
class PilaDelGestore {
 public:
  PilaDelGestore() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    x_ = x11 != nullptr ? x11->connection() : nullptr;
    if (x_ == nullptr) return;
    radice_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    pila_ = atomo("_NET_CLIENT_LIST_STACKING");
    attiva_ = atomo("_NET_ACTIVE_WINDOW");
  }
  // The windows bottom to top (_NET_CLIENT_LIST_STACKING on the root).
  std::vector<xcb_window_t> finestre() const {
    std::vector<xcb_window_t> r;
    if (x_ == nullptr) return r;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(x_, xcb_get_property(x_, 0, radice_, pila_, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (p == nullptr) return r;
    const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
    r.assign(w, w + xcb_get_property_value_length(p) / sizeof(xcb_window_t));
    std::free(p);
    return r;
  }
  // `w` made active and raised as a pager asks (_NET_ACTIVE_WINDOW from source 2, the user's),
  // waited for until the window manager stacks it above `sotto`.
  bool alza(const QWidget& w, const QWidget& sotto) const {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = id(w);
    e.type = attiva_;
    e.data.data32[0] = 2;
    xcb_send_event(x_, 0, radice_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(x_);
    return sopra(w, sotto);
  }
  // Waited for (5 s at most): the window manager stacks `w` above `sotto`.
  bool sopra(const QWidget& w, const QWidget& sotto) const {
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
      const std::vector<xcb_window_t> pila = finestre();
      const auto dove = [&](const QWidget& f) { return std::find(pila.begin(), pila.end(), id(f)); };
      if (dove(w) != pila.end() && dove(sotto) < dove(w)) return true;
      if (tempo.elapsed() > 5000) return false;
      QTest::qWait(10);
    }
  }

  // A window's own on the display: a window whose flags changed has a new one, not the widget's.
  static xcb_window_t id(const QWidget& w) {
    return w.windowHandle() != nullptr ? static_cast<xcb_window_t>(w.windowHandle()->winId()) : 0;
  }

 private:
  xcb_atom_t atomo(const char* nome) const {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, std::strlen(nome), nome), nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
  }
  xcb_connection_t* x_ = nullptr;
  xcb_window_t radice_ = 0;
  xcb_atom_t pila_ = XCB_ATOM_NONE, attiva_ = XCB_ATOM_NONE;
};

struct Comandi {
  std::string nome;
  QRect posto;  // on the screen
};

class Raggiungibili : public finestretest::FinestreDelCentro {
 protected:
  // The controls of the structure window that must stay in sight and clickable.
  std::vector<Comandi> delCentro() {
    std::vector<Comandi> r;
    r.push_back({"menu", sulloSchermo(*centro().menuBar())});
    for (const char* c : {"SSCommand32", "SSCommand1", "SSCommand18", "SSCommand4", "SSCommand7", "SSCommand14",
                          "Label6", "SSPanel1", "List1", "SSPanel17", "Combo3", "List10", "Check1", "Check4",
                          "Check2", "Check3", "SSPanel23"}) {
      QWidget* w = centro().centralWidget()->findChild<QWidget*>(QString::fromLatin1(c));
      EXPECT_NE(nullptr, w) << c;
      if (w != nullptr && w->isVisible()) r.push_back({c, sulloSchermo(*w)});
    }
    return r;
  }
  static QRect sulloSchermo(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }
  static std::string testo(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
  }

  // No window shown but the structure window covers any of its controls.
  void nessunComandoCoperto() {
    const std::vector<Comandi> comandi = delCentro();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w == &centro()) continue;
      for (const Comandi& c : comandi) {
        EXPECT_FALSE(corniceWM(*w).intersects(c.posto)) << w->windowTitle().toStdString() << " over " << c.nome;
      }
    }
  }
  // The columns of the plan drawn, on the screen.
  std::vector<QRect> pilastri() {
    const ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
    std::vector<QRect> r;
    for (int k : centro().areaDisegno().etichettePilastri()) {
      const QRectF l = s.overlay().label(structure::kEtichettePilastri, k)->rect;
      const QRectF pixel(s.toPixel(l.topLeft()), s.toPixel(QPointF(l.right(), l.top() - l.height())));
      r.push_back(QRect(s.mapToGlobal(pixel.toAlignedRect().topLeft()), pixel.toAlignedRect().size()));
    }
    return r;
  }
  // The windows shown but the structure window: the program's windows and boxes; the job list
  // only in front, not behind the structure window that opening a job brings forward.
  std::vector<QWidget*> finestreAperte() {
    std::vector<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const Qt::WindowType tipo = w->windowType();
      if (w == &centro() || !w->isVisible() || (tipo != Qt::Window && tipo != Qt::Dialog)) continue;
      if (w == &lista() && !w->isActiveWindow()) continue;
      r.push_back(w);
    }
    return r;
  }
  // What a window shows to read or click, on the screen: its title bar, its
  // menu bar, buttons, boxes, lists, grids and texts; not the panels that hold
  // them, nor a drawing, over which another window may stand.
  static std::vector<Comandi> controlliDi(const QWidget& finestra) {
    std::vector<Comandi> r;
    if (finestra.isWindow()) {
      const QRect cornice = corniceWM(finestra);
      r.push_back({"title bar", QRect(cornice.topLeft(), QPoint(cornice.right(), finestra.geometry().top() - 1))});
    }
    for (const QWidget* c : finestra.findChildren<QWidget*>()) {
      const bool controllo = qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QLabel*>(c) ||
                             qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
                             qobject_cast<const QAbstractItemView*>(c) || qobject_cast<const QMenuBar*>(c) ||
                             qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QTextEdit*>(c) ||
                             qobject_cast<const QPlainTextEdit*>(c);
      if (!controllo || !c->isVisible()) continue;
      // Seen only where its scrolled area shows it.
      QRect posto = sulloSchermo(*c);
      for (const QWidget* p = c->parentWidget(); p != &finestra && p != nullptr; p = p->parentWidget()) {
        posto &= sulloSchermo(*p);
      }
      if (!posto.isEmpty()) r.push_back({c->objectName().toStdString(), posto});
    }
    return r;
  }

  // Each window shown lies whole on the screen, its title bar and border included.
  void nessunaFinestraFuori() {
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* w : finestreAperte()) {
      EXPECT_TRUE(schermo.contains(corniceWM(*w))) << w->windowTitle().toStdString();
    }
  }
  // Out of sight under a window manager: stacked by it below the maximised structure window, which
  // covers it (it leaves its room free).
  bool nascosta(const QWidget& w) {
    const QRect visibile = corniceWM(w) & QGuiApplication::primaryScreen()->geometry();
    if (!centro().isMaximized() || !corniceWM(centro()).contains(visibile)) return false;
    const std::vector<xcb_window_t> pila = PilaDelGestore().finestre();
    const auto sua = std::find(pila.begin(), pila.end(), PilaDelGestore::id(w));
    return sua != pila.end() && std::find(sua, pila.end(), PilaDelGestore::id(centro())) != pila.end();
  }
  // No window in sight stands over another in sight, nor over a control of the structure window,
  // and each window shown lies whole on the screen.
  void nessunaFinestraCoperta() {
    nessunaFinestraFuori();
    std::vector<QWidget*> aperte = finestreAperte();
    std::erase_if(aperte, [this](const QWidget* w) { return nascosta(*w); });
    aperte.push_back(&centro());
    for (QWidget* w : aperte) {
      if (w == &centro()) continue;  // maximised, below the others
      for (QWidget* altra : aperte) {
        if (altra == w) continue;
        if (altra != &centro() && corniceWM(*w).intersects(corniceWM(*altra))) {
          ADD_FAILURE() << w->windowTitle().toStdString() << " " << testo(corniceWM(*w)) << " over "
                        << altra->windowTitle().toStdString() << " " << testo(corniceWM(*altra));
          continue;
        }
        for (const Comandi& c : controlliDi(*altra)) {
          if (corniceWM(*w).intersects(c.posto)) {
            ADD_FAILURE() << w->windowTitle().toStdString() << " " << testo(corniceWM(*w)) << " over " << c.nome
                          << " " << testo(c.posto) << " of " << altra->windowTitle().toStdString();
            break;
          }
        }
      }
    }
  }
  // Each control of each window shown lies whole in the content its window scrolls, where scrolling
  // reaches it: a window shrunk among the others the first time it shows keeps its whole content.
  void nessunControlloTagliato() {
    for (QWidget* w : finestreAperte()) {
      auto* area = w->findChild<QScrollArea*>(QStringLiteral("ScorrimentoFinestra"), Qt::FindDirectChildrenOnly);
      if (area == nullptr || area->widget() == nullptr) continue;
      const QWidget& contenuto = *area->widget();
      for (const Comandi& c : controlliDi(contenuto)) {
        const QRect dentro(contenuto.mapFromGlobal(c.posto.topLeft()), c.posto.size());
        EXPECT_TRUE(contenuto.rect().contains(dentro)) << c.nome << " of " << w->windowTitle().toStdString();
      }
    }
  }
  void chiudiFinestre() {
    for (QWidget* w : finestreAperte()) w->hide();
  }
  // The job's data whole: F6's pre-check passes and the input is written.
  void datiCompleti() {
    db().exec("UPDATE Cantiere SET ModuloElast = 30000");
    db().exec("UPDATE Piano SET Area = 96, Xm = 4, Ym = 3, WiPiano = 2500");
  }
  static bool davanti(QWidget& w) { return QTest::qWaitForWindowActive(&w) && w.isActiveWindow(); }
  static bool inPrimoPiano(QWidget& w) { return w.isVisible() && (w.windowFlags() & Qt::WindowStaysOnTopHint); }
};

TEST_F(Raggiungibili, TheScreenIsOneOfTheTable) {
  const QScreen& schermo = *QGuiApplication::primaryScreen();
  const char* file = std::getenv("BRELVOX_SCHERMO_PROVA");
  const std::string nome = file != nullptr ? file : "schermo-1366x768.json";
  const auto* caso = std::find_if(testsupport::kSchermiProva.begin(), testsupport::kSchermiProva.end(),
                                  [&](const auto& s) { return nome.ends_with(s.file); });
  ASSERT_NE(testsupport::kSchermiProva.end(), caso) << nome;
  EXPECT_EQ(caso->logico, schermo.geometry().size());
  EXPECT_EQ(nome.ends_with("2732x1536.json") ? 2.0 : 1.0, schermo.devicePixelRatio());
  EXPECT_TRUE(centro().isMaximized());
}

TEST_F(Raggiungibili, EveryWindowOpenedLeavesTheCommandsInSight) {
  std::vector<Comando> casi = comandi();
  casi.push_back({"MnuGestCantieri", [this]() -> QWidget& { return lista(); }});
  for (const Comando& c : casi) {
    SCOPED_TRACE(c.voce);
    QWidget& w = apriCon(c);
    testsupport::finestreFerme();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(davanti(w));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(w)));
    nessunaFinestraCoperta();
    // The job list in front: the windows kept on top leave its "Progetto" in sight too.
    if (&w != &lista()) continue;
    const QRect progetto = sulloSchermo(*control(lista(), "SSCommand1"));
    for (QWidget* altra : QApplication::topLevelWidgets()) {
      if (inPrimoPiano(*altra)) {
        EXPECT_FALSE(corniceWM(*altra).intersects(progetto));
      }
    }
  }
}

// Each window opened after each other, on a screen of 1366 x 768: neither
// covers the other, nor the structure window's controls.
TEST_F(Raggiungibili, NoWindowCoversAnotherInEveryPair) {
  const std::vector<Comando> casi = comandi();
  for (const Comando& a : casi) {
    for (const Comando& b : casi) {
      if (std::string(a.voce) == b.voce) continue;
      SCOPED_TRACE(std::string(a.voce) + " then " + b.voce);
      chiudiFinestre();
      apriCon(a);
      apriCon(b);
      testsupport::finestreFerme();
      nessunaFinestraCoperta();
    }
  }
}

// The windows that take room (the floor window, the column and beam editors,
// the frames window, the engine window) opened one after the other, with F6
// failing and passing its pre-check, the editors with and without "Sezioni"
// ticked, in every order of the five (120): after each window opened, every
// window lies whole on the screen, over no other window and no control of the
// structure window. With no room beside the others a window stands over the
// drawing, shrunk where it must be; with none there either, the windows shown
// are shrunk together to make room for it.
TEST_F(Raggiungibili, EveryOrderOfTheWindowsLeavesEveryControlClear) {
  const std::vector<std::string> finestre = {"MnuPiani", "MnuPilastri", "MnuRisult", "MnuTelai", "MnuTravi"};
  std::vector<std::vector<std::string>> tutti;
  std::vector<std::string> ordine = finestre;
  do {
    tutti.push_back(ordine);
  } while (std::next_permutation(ordine.begin(), ordine.end()));
  QWidget& motore = context.windows().get<enginewindow::FormQuenzar>();
  comando("MnuRisult");
  const QSize intera = motore.size();
  const std::pair<const char*, QWidget*> editori[] = {
      {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
      {"MnuTravi", &context.windows().get<editors::frmTrave>()}};
  const auto sezioni = [&](const std::string& voce) -> QCheckBox* {
    for (const auto& [v, editore] : editori) {
      if (voce == v) return testsupport::control<QCheckBox>(*editore, "Check1");
    }
    return nullptr;
  };
  struct Caso {
    const char* nome;
    bool passa;       // F6's pre-check passes
    bool conSezioni;  // "Sezioni" ticked in each editor as it opens
    const std::vector<std::vector<std::string>>& ordini;
  };
  for (const Caso& caso : {Caso{"F6 failing", false, false, tutti}, Caso{"F6 failing, Sezioni", false, true, tutti},
                           Caso{"F6 passing", true, false, tutti}, Caso{"F6 passing, Sezioni", true, true, tutti}}) {
    SCOPED_TRACE(caso.nome);
    if (caso.passa) datiCompleti();
    for (const std::vector<std::string>& voci : caso.ordini) {
      chiudiFinestre();
      for (const auto& [voce, editore] : editori) sezioni(voce)->setChecked(false);
      std::string aperte;
      for (const std::string& voce : voci) {
        aperte += " " + voce;
        SCOPED_TRACE(aperte);
        comando(voce.c_str());
        if (caso.conSezioni && sezioni(voce) != nullptr) sezioni(voce)->setChecked(true);
        testsupport::finestreFerme();
        nessunaFinestraCoperta();
        nessunControlloTagliato();
        if (HasFailure()) return;  // one order told whole is enough
      }
    }
  }
  // Shrunk among the others, the engine window opened alone again takes its whole size back.
  chiudiFinestre();
  comando("MnuRisult");
  EXPECT_EQ(intera, motore.size());
  // Placed again among the others when "Sezioni" widens it, not sent to the screen's centre.
  const QRect schermo = QGuiApplication::primaryScreen()->geometry();
  for (const auto& [voce, editore] : editori) EXPECT_NE(schermo.center(), corniceWM(*editore).center());
}

// A window with no room beside the others the first time it shows (the floor
// window after the editors, the frames and the engine windows, brought by the
// pre-check's row about a box) is shrunk with all its content, or the others
// are: each of their boxes is reached by scrolling, none cut off, and the box
// the row names is scrolled into sight with the focus.
TEST_F(Raggiungibili, AWindowShrunkAsItFirstShowsKeepsItsWholeContent) {
  datiCompleti();
  db().exec("UPDATE Cantiere SET ModuloElast = NULL");
  comando("MnuPilastri");
  testsupport::control<QCheckBox>(context.windows().get<editors::FrmPil>(), "Check1")->setChecked(true);  // "Sezioni"
  comando("MnuTravi");
  testsupport::control<QCheckBox>(context.windows().get<editors::frmTrave>(), "Check1")->setChecked(true);
  comando("MnuTelai");
  comando("MnuRisult");
  enginewindow::FormQuenzar& quenzar = context.windows().get<enginewindow::FormQuenzar>();
  ui::FlexGrid& g = quenzar.grid1();
  int riga = 1;
  while (riga < g.rows() && g.text(riga, 2).trimmed() != "ModElast") ++riga;
  ASSERT_LT(riga, g.rows());
  g.setCurrentCell(riga, 0);
  quenzar.vaiAlProblema();
  ASSERT_TRUE(davanti(piani()));
  testsupport::finestreFerme();

  const auto* area = piani().findChild<QScrollArea*>(QStringLiteral("ScorrimentoFinestra"));
  ASSERT_NE(nullptr, area);
  // Below 1920 x 1080 it is shrunk, or the others are to make room for it; whole on a larger screen.
  if (QGuiApplication::primaryScreen()->geometry().width() < 1920) {
    const std::vector<QWidget*> aperte = finestreAperte();
    EXPECT_TRUE(std::any_of(aperte.begin(), aperte.end(), [](const QWidget* w) {
      const auto* a = w->findChild<QScrollArea*>(QStringLiteral("ScorrimentoFinestra"));
      return a != nullptr && (a->viewport()->width() < a->widget()->width() ||
                              a->viewport()->height() < a->widget()->height());
    }));
  }
  nessunControlloTagliato();
  nessunaFinestraCoperta();
  const QWidget* casella = testsupport::control<QLineEdit>(piani(), "Text19");  // "Modulo Elastico"
  ASSERT_EQ(casella, QApplication::focusWidget());
  const QRect inVista(casella->mapTo(area->viewport(), QPoint(0, 0)), casella->size());
  EXPECT_TRUE(area->viewport()->rect().contains(inVista));
}

// The area tool's panel, over the drawing, is left in sight: the floor window
// open before the tool starts gives way to it, and the windows opened after
// stand clear of it.
TEST_F(Raggiungibili, TheAreaToolsPanelStaysInSight) {
  datiCompleti();
  comando("MnuPiani");
  dialogs.expectInfo(
      QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                     "interessati della carpenteria in esame"));
  centro().CalcolaAreaBaric();
  dialogs.verifyAllUsed();
  ASSERT_TRUE(centro().baricentro().pannello()->isVisible());
  testsupport::finestreFerme();
  nessunaFinestraCoperta();
  for (const char* voce : {"MnuPilastri", "MnuTravi", "MnuTelai", "MnuRisult"}) {
    SCOPED_TRACE(voce);
    comando(voce);
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
  }
}

// F6 shows the engine window where the columns of the plan, which its rows
// about the floor area send the user to click, stay in sight.
TEST_F(Raggiungibili, TheEngineWindowLeavesThePlanInSight) {
  comando("MnuRisult");
  QWidget& motore = context.windows().get<enginewindow::FormQuenzar>();
  ASSERT_TRUE(davanti(motore));
  const std::vector<QRect> colonne = pilastri();
  ASSERT_EQ(6u, colonne.size());
  for (const QRect& p : colonne) EXPECT_FALSE(corniceWM(motore).intersects(p));
  nessunaFinestraCoperta();

  // Brought forward again from a place over the plan, it goes back clear of it.
  motore.move(colonne.front().topLeft());
  comando("MnuRisult");
  ASSERT_TRUE(davanti(motore));
  for (const QRect& p : pilastri()) EXPECT_FALSE(corniceWM(motore).intersects(p));
}

// An editor opened by its button comes forward; another button's window makes
// it give way (no longer above the others), its own button brings it back on top.
TEST_F(Raggiungibili, AnEditorComesForwardAndGivesWayToAnotherCommand) {
  editors::FrmPil& pilastri = context.windows().get<editors::FrmPil>();
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  click(centro(), "SSCommand4");  // "Pilastri (F3)"
  EXPECT_TRUE(inPrimoPiano(pilastri));
  EXPECT_TRUE(davanti(pilastri));

  click(centro(), "SSCommand7");  // "Travi  (F5)"
  EXPECT_TRUE(inPrimoPiano(travi));
  EXPECT_TRUE(davanti(travi));
  EXPECT_TRUE(pilastri.isVisible());
  EXPECT_FALSE(inPrimoPiano(pilastri));

  click(centro(), "SSCommand14");  // "Telai (F4)"
  frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
  EXPECT_TRUE(davanti(telai));
  EXPECT_FALSE(inPrimoPiano(travi));
  EXPECT_FALSE(inPrimoPiano(pilastri));

  click(centro(), "SSCommand4");
  EXPECT_TRUE(inPrimoPiano(pilastri));
  EXPECT_TRUE(davanti(pilastri));
  nessunaFinestraCoperta();
}

// "Chiudi" and the structure window's close box close the job: its windows
// go with it, the frames window first asking about the load typed in it
// (Annulla keeps the job open, every window with it; No drops the load), and
// the job list comes to the front.
TEST_F(Raggiungibili, ClosingTheJobClosesItsWindows) {
  const std::vector<std::pair<const char*, std::function<void()>>> chiusure = {
      {"Chiudi", [this] { comando("MnuChiudi"); }}, {"close box", [this] { centro().close(); }}};
  for (const auto& [come, chiudi] : chiusure) {
    SCOPED_TRACE(come);
    if (!context.windows().isLoaded<structure::Centro>()) {
      lista().apriCantiere();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&centro()));
    }
    for (const char* voce : {"MnuPiani", "MnuTravi", "MnuPilastri", "MnuTelai", "MnuRisult"}) comando(voce);
    frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
    telai.grid1().setText(1, 2, "9");
    testsupport::control<QPushButton>(telai, "SSCommand1")->show();
    const QString domanda = ui::domandaSalvare(telai.windowTitle(), context.nomeCantiereAperto());

    dialogs.expectYesNoCancel(domanda, ui::Answer::Cancel);
    chiudi();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(context.windows().isLoaded<structure::Centro>());
    EXPECT_TRUE(centro().isVisible());
    EXPECT_TRUE(telai.isVisible());
    EXPECT_EQ("9", telai.grid1().text(1, 2));

    dialogs.expectYesNoCancel(domanda, ui::Answer::No);
    chiudi();
    dialogs.verifyAllUsed();
    testsupport::finestreFerme();
    EXPECT_FALSE(context.windows().isLoaded<structure::Centro>());
    EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
    EXPECT_FALSE(context.windows().isLoaded<editors::frmTrave>());
    EXPECT_FALSE(context.windows().isLoaded<editors::FrmPil>());
    EXPECT_FALSE(context.windows().isLoaded<frames::frmTelaio>());
    EXPECT_FALSE(context.windows().isLoaded<enginewindow::FormQuenzar>());
    EXPECT_TRUE(davanti(lista()));
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &lista()) {
        EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
      }
    }
  }
}

// The jump from a pre-check row to the area tool needs the storey on the
// structure window: closed with F1, the engine window stays on screen and says
// why, rather than hiding and leaving no window in sight.
TEST_F(Raggiungibili, TheJumpToTheAreaToolLeavesAWindowInSight) {
  comando("MnuRisult");
  enginewindow::FormQuenzar& quenzar = context.windows().get<enginewindow::FormQuenzar>();
  ui::FlexGrid& g = quenzar.grid1();
  int riga = 1;
  while (riga < g.rows() && g.text(riga, 2) != "Area_Piano") ++riga;
  ASSERT_LT(riga, g.rows());
  const QString piano = g.text(riga, 1);
  // The structure window gone without the job's windows (the job deleted in the job list, say).
  ASSERT_TRUE(context.windows().unload<structure::Centro>());
  dialogs.expectInfo("Il piano " + piano +
                     " non è mostrato nella finestra della struttura: aprire il cantiere da Gestione cantieri, poi "
                     "eseguire di nuovo la verifica (F6).",
                     "Quenzar");
  g.setCurrentCell(riga, 0);
  quenzar.vaiAlProblema();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(quenzar.isVisible());

  // Opened again from the job list, the same row starts the tool with the engine window hidden.
  comando("MnuGestCantieri");
  lista().apriCantiere();
  comando("MnuRisult");
  dialogs.expectInfo(
      QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                     "interessati della carpenteria in esame"));
  g.setCurrentCell(riga, 0);
  quenzar.vaiAlProblema();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(quenzar.isVisible());
  EXPECT_TRUE(centro().isVisible());
  EXPECT_TRUE(centro().baricentro().pannello()->isVisible());
  EXPECT_EQ(std::optional<std::int64_t>(piano.toInt()), centro().pianoSelezionato());
}

}  // namespace

namespace {

class Ricollocate : public Raggiungibili {
 protected:
  // The five windows that take room, opened one after the other.
  void apriLeCinque() {
    for (const char* voce : {"MnuPiani", "MnuPilastri", "MnuTravi", "MnuTelai", "MnuRisult"}) comando(voce);
    testsupport::finestreFerme();
  }
  // The structure window's change laid out and the windows placed again after it.
  void dopoIlCambio() {
    testsupport::finestreFerme();
  }
  // How far from `da` (of the top-left corners) the nearest place is where a frame of `cornice`
  // lies on the screen clear of the other windows shown and of the controls the structure window
  // keeps reachable, with room to spare: 8 pixels each side, the gap the windows keep between them
  // and the frame the test platform adds besides the window manager's, so that any placing may
  // take it. Searched every second pixel; none when there is no such place.
  std::optional<int> distanzaPostoLibero(const QWidget& finestra, QSize cornice, QPoint da) {
    constexpr int kGioco = 8;
    std::vector<QRect> occupati;
    for (QWidget* w : finestreAperte()) {
      if (w != &finestra) occupati.push_back(corniceWM(*w));
    }
    for (const QWidget* c : centro().findChildren<QWidget*>()) {
      if (c->isVisible() && c->property("brelvoxRaggiungibile").toBool()) occupati.push_back(sulloSchermo(*c));
    }
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    std::optional<int> migliore;
    for (int y = schermo.top(); y + cornice.height() <= schermo.bottom() + 1; y += 2) {
      for (int x = schermo.left(); x + cornice.width() <= schermo.right() + 1; x += 2) {
        const QRect posto = QRect(QPoint(x, y), cornice).adjusted(-kGioco, -kGioco, kGioco, kGioco);
        if (std::any_of(occupati.begin(), occupati.end(), [&](const QRect& o) { return o.intersects(posto); })) {
          continue;
        }
        const int d = (QPoint(x, y) - da).manhattanLength();
        if (!migliore || d < *migliore) migliore = d;
      }
    }
    return migliore;
  }
  // The window opened alone at its whole size, then closed.
  QSize dimensioneIntera(const char* voce, QWidget& w) {
    chiudiFinestre();
    comando(voce);
    testsupport::finestreFerme();
    const QSize intera = w.size();
    w.hide();
    return intera;
  }
  // The five windows apriLeCinque opens, each with its command.
  std::vector<std::pair<const char*, QWidget*>> leCinque() {
    return {{"MnuPiani", &piani()},
            {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
            {"MnuTravi", &context.windows().get<editors::frmTrave>()},
            {"MnuTelai", &context.windows().get<frames::frmTelaio>()},
            {"MnuRisult", &context.windows().get<enginewindow::FormQuenzar>()}};
  }
  // Each of them opened alone at its whole size.
  std::map<QWidget*, QSize> intereDelleCinque() {
    std::map<QWidget*, QSize> intere;
    for (const auto& [voce, w] : leCinque()) intere[w] = dimensioneIntera(voce, *w);
    return intere;
  }
};

// Maximised again after it was restored, resized and moved, the structure window
// has every window placed again clear of its controls and of each other;
// restored, resized and moved (as a window manager places it once restored),
// none covers its commands or another window, or leaves the screen; restored, the
// structure window's own frame is on the screen.
TEST_F(Ricollocate, WhenTheStructureWindowIsRestoredResizedOrMaximised) {
  datiCompleti();
  apriLeCinque();
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  const std::vector<std::pair<const char*, std::function<void()>>> cambi = {
      {"restored", [this] { centro().showNormal(); }},
      {"resized", [&] { centro().resize(schermo.width() * 3 / 4, schermo.height() * 3 / 4); }},
      {"moved", [&] { centro().move(schermo.topLeft() + QPoint(schermo.width() / 4, schermo.height() / 4)); }},
      {"maximised", [this] { centro().showMaximized(); }},
  };
  for (const auto& [come, cambia] : cambi) {
    SCOPED_TRACE(come);
    cambia();
    dopoIlCambio();
    nessunaFinestraCoperta();
    // Never shown at its own size before, it is restored with its frame on the screen.
    if (std::string_view(come) == "restored") {
      EXPECT_TRUE(schermo.contains(corniceWM(centro()))) << testo(corniceWM(centro()));
    }
  }
  ASSERT_TRUE(centro().isMaximized());
  nessunControlloTagliato();
}

// A window shown maximised the first time (the frame diagram), restored by the user, stands on the
// screen clear of the structure window's commands, shrunk with its content scrolled where it has no
// room whole: cut in its height alone, it is scrolled up and down only, the screen having the width
// for the bar beside it.
TEST_F(Ricollocate, AWindowShownMaximisedAndRestoredLeavesTheCommandsInSight) {
  datiCompleti();
  context.view<context::DiagramView>().mostra();
  testsupport::finestreFerme();
  QWidget* diagramma = QApplication::activeWindow();
  ASSERT_NE(nullptr, diagramma);
  ASSERT_TRUE(diagramma->isMaximized());
  diagramma->showNormal();
  testsupport::finestreFerme();
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(*diagramma)))
      << testo(corniceWM(*diagramma));
  nessunComandoCoperto();
  nessunControlloTagliato();
  if (auto* area = diagramma->findChild<QScrollArea*>(QStringLiteral("ScorrimentoFinestra"))) {
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
        << area->widget()->minimumWidth() << " across in " << area->viewport()->width();
  }
}

// Maximised again after it was restored (its controls moved, the windows placed again among them,
// some shrunk), the structure window has the windows placed as they are when opened in that order
// on it: each whole before the restore takes its whole size back, none smaller than it was, clear
// of the others and of the controls; what is typed in the floor window stays, with its focus.
TEST_F(Ricollocate, MaximisedAgainAfterARestoreGivesTheWindowsTheirSizeBack) {
  datiCompleti();
  const std::vector<std::vector<const char*>> ordini = {
      {"MnuPiani", "MnuPilastri", "MnuTravi", "MnuTelai", "MnuRisult"},
      {"MnuRisult", "MnuTelai", "MnuPilastri", "MnuPiani", "MnuTravi"},
      {"MnuTravi", "MnuPiani", "MnuPilastri"}};
  for (const std::vector<const char*>& voci : ordini) {
    std::string ordine;
    for (const char* voce : voci) ordine += std::string(" ") + voce;
    SCOPED_TRACE(ordine);
    chiudiFinestre();
    for (const char* voce : voci) comando(voce);
    testsupport::finestreFerme();
    auto* casella = testsupport::control<QLineEdit>(piani(), "Text19");
    piani().activateWindow();
    casella->setFocus();
    casella->setText("12345");
    std::vector<std::tuple<QWidget*, QSize, bool>> prima;
    std::vector<std::pair<QWidget*, QRect>> posti;
    for (QWidget* w : finestreAperte()) {
      prima.emplace_back(w, w->size(), w->findChild<QObject*>(QStringLiteral("DimensioneIntera")) == nullptr);
      posti.emplace_back(w, corniceWM(*w));
    }
    centro().showNormal();
    dopoIlCambio();
    centro().showMaximized();
    dopoIlCambio();
    ASSERT_TRUE(centro().isMaximized());
    const auto misura = [](QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); };
    for (const auto& [w, size, intera] : prima) {
      SCOPED_TRACE(w->windowTitle().toStdString());
      if (intera) {
        EXPECT_EQ(misura(size), misura(w->size()));
      } else {
        EXPECT_GE(qint64(w->width()) * w->height(), qint64(size.width()) * size.height());
      }
    }
    // Back where they stood: the same windows at the same sizes go back to their places.
    for (const auto& [w, posto] : posti) EXPECT_EQ(testo(posto), testo(corniceWM(*w))) << w->windowTitle().toStdString();
    EXPECT_EQ("12345", casella->text().toStdString());
    EXPECT_EQ(casella, piani().focusWidget());
    nessunaFinestraCoperta();
    nessunComandoCoperto();
    nessunControlloTagliato();
    if (HasFailure()) return;
  }
}

// A window the structure window was raised over leaves its room to the next
// window opened: the floor window opened after the engine window, behind the
// structure window, is whole.
TEST_F(Ricollocate, AWindowTheStructureWindowCoversLeavesItsRoomFree) {
  const QSize intera = dimensioneIntera("MnuPiani", piani());
  comando("MnuRisult");
  testsupport::finestreFerme();
  QTest::mouseClick(control(centro(), "Label7"), Qt::LeftButton);  // "Totale piani": the window raised
  centro().raise();
  centro().activateWindow();
  comando("MnuPiani");
  testsupport::finestreFerme();
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(piani())));
  EXPECT_EQ(intera, piani().size());
  nessunComandoCoperto();
}

// A window shrunk among the others takes its whole size back as it is brought forward with the
// others behind the structure window: the frames window, after the five were opened and the
// structure window raised over them. The engine window, shrunk behind the structure window where
// the frames window now stands, is brought forward clear of it, not back where it stood.
TEST_F(Ricollocate, AShrunkWindowBroughtForwardTakesTheRoomTheOthersLeft) {
  datiCompleti();
  QWidget& telai = context.windows().get<frames::frmTelaio>();
  const QSize intera = dimensioneIntera("MnuTelai", telai);
  apriLeCinque();
  comando("MnuTelai");
  testsupport::finestreFerme();
  const bool ristretta = telai.size() != intera;
  QTest::mouseClick(control(centro(), "Label7"), Qt::LeftButton);  // "Totale piani": the window raised
  centro().raise();
  centro().activateWindow();
  testsupport::finestreFerme();
  comando("MnuTelai");
  testsupport::finestreFerme();
  SCOPED_TRACE(ristretta ? "shrunk before" : "whole before");
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(telai)));
  EXPECT_EQ(intera, telai.size());
  nessunComandoCoperto();

  QWidget& motore = context.windows().get<enginewindow::FormQuenzar>();
  comando("MnuRisult");
  testsupport::finestreFerme();
  EXPECT_FALSE(corniceWM(motore).intersects(corniceWM(telai)))
      << testo(corniceWM(motore)) << " over " << testo(corniceWM(telai));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(motore)));
  nessunComandoCoperto();
}

// Which windows the maximised structure window hides is the window manager's stacking, however a
// window came to stand where it stands: the structure window raised by the window manager over the
// engine window, the floor window opened next takes the place it takes alone; the engine window
// raised that way back over the structure window (which the program raised last), the floor window
// opened next leaves it clear. Offscreen the program's own order is the only one (the test above).
TEST_F(Ricollocate, WhatTheWindowManagerRaisesStandsInFront) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "no window manager";
  const PilaDelGestore gestore;
  QWidget& motore = context.windows().get<enginewindow::FormQuenzar>();
  chiudiFinestre();
  comando("MnuPiani");
  testsupport::finestreFerme();
  const QRect sola = corniceWM(piani());
  piani().hide();
  comando("MnuRisult");
  testsupport::finestreFerme();
  {
    SCOPED_TRACE("the structure window raised by the window manager");
    ASSERT_TRUE(gestore.alza(centro(), motore));
    testsupport::finestreFerme();
    comando("MnuPiani");
    testsupport::finestreFerme();
    EXPECT_EQ(testo(sola), testo(corniceWM(piani())));
    nessunComandoCoperto();
  }
  {
    SCOPED_TRACE("the engine window raised by the window manager");
    piani().hide();
    QTest::mouseClick(control(centro(), "Label7"), Qt::LeftButton);  // "Totale piani"
    centro().raise();
    centro().activateWindow();
    ASSERT_TRUE(gestore.sopra(centro(), motore));
    testsupport::finestreFerme();
    ASSERT_TRUE(gestore.alza(motore, centro()));
    testsupport::finestreFerme();
    comando("MnuPiani");
    testsupport::finestreFerme();
    EXPECT_FALSE(corniceWM(piani()).intersects(corniceWM(motore)))
        << testo(corniceWM(piani())) << " over " << testo(corniceWM(motore));
    nessunaFinestraCoperta();
  }
}

// "Sezioni" ticked widens an editor where it stands, to its left: its right
// edge stays (it moves down only as far as the structure window's controls
// ask), whole on the screen. Among other windows it stays where it stands when
// it fits there, else goes to the nearest place where it fits whole, and is
// shrunk only where it fits nowhere.
TEST_F(Ricollocate, SezioniWidensAnEditorWhereItStands) {
  const std::pair<const char*, QWidget*> editori[] = {
      {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
      {"MnuTravi", &context.windows().get<editors::frmTrave>()}};
  for (const auto& [voce, editore] : editori) {
    SCOPED_TRACE(voce);
    chiudiFinestre();
    comando(voce);
    testsupport::finestreFerme();
    const QRect prima = corniceWM(*editore);
    control<QCheckBox>(*editore, "Check1")->setChecked(true);
    testsupport::finestreFerme();
    const QRect dopo = corniceWM(*editore);
    EXPECT_GT(dopo.width(), prima.width());
    EXPECT_EQ(prima.right(), dopo.right());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dopo));
    nessunaFinestraCoperta();
    control<QCheckBox>(*editore, "Check1")->setChecked(false);
  }
  // Over the plan or not: never sent across the screen to leave the plan in sight.
  const std::vector<std::vector<const char*>> ordini = {{"MnuPiani", "MnuPilastri", "MnuTelai", "MnuTravi"},
                                                        {"MnuPiani", "MnuTravi"},
                                                        {"MnuPilastri", "MnuTravi"},
                                                        {"MnuTravi", "MnuPiani", "MnuPilastri"},
                                                        {"MnuPiani", "MnuRisult", "MnuPilastri"}};
  for (const auto& [voce, editore] : editori) {
    control<QCheckBox>(*editore, "Check1")->setChecked(true);
    // Its whole frame, alone on the screen.
    chiudiFinestre();
    comando(voce);
    testsupport::finestreFerme();
    const QSize intera = corniceWM(*editore).size();
    for (const std::vector<const char*>& voci : ordini) {
      if (std::find(voci.begin(), voci.end(), std::string_view(voce)) == voci.end()) continue;
      std::string ordine;
      for (const char* v : voci) ordine += std::string(" ") + v;
      SCOPED_TRACE(std::string(voce) + " widened with" + ordine);
      chiudiFinestre();
      control<QCheckBox>(*editore, "Check1")->setChecked(false);
      for (const char* v : voci) comando(v);
      testsupport::finestreFerme();
      const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
      // Where it stands, as far inside as the screen asks of its wider frame.
      const QRect stava = corniceWM(*editore);
      const QPoint prima(std::clamp(stava.x(), schermo.left(), schermo.right() + 1 - intera.width()),
                         std::clamp(stava.y(), schermo.top(), schermo.bottom() + 1 - intera.height()));
      control<QCheckBox>(*editore, "Check1")->setChecked(true);
      testsupport::finestreFerme();
      const std::optional<int> libero = distanzaPostoLibero(*editore, intera, prima);
      if (editore->findChild<QObject*>(QStringLiteral("DimensioneIntera")) != nullptr) {
        EXPECT_FALSE(libero.has_value()) << "shrunk, with a place " << *libero << " px away";
      } else if (libero) {
        // Under a window manager whose frame is thinner than openbox's usual one (scaled by 2), the
        // program still keeps clear of the usual one: its place may lie that much further.
        const int piuSpessa = QGuiApplication::platformName() == QLatin1String("offscreen")
                                  ? 0
                                  : testsupport::kCorniceWM.left() + testsupport::kCorniceWM.top() +
                                        testsupport::kCorniceWM.right() + testsupport::kCorniceWM.bottom();
        EXPECT_LE((corniceWM(*editore).topLeft() - prima).manhattanLength(), *libero + 4 + piuSpessa);
      }
      nessunaFinestraCoperta();
    }
    control<QCheckBox>(*editore, "Check1")->setChecked(false);
  }
}

// "Gestione cantieri" brings the job list back whole and in front, with one
// window or five open; a job opened from it leaves the structure window on its
// first storey, and its windows opened again placed as before.
TEST_F(Ricollocate, TheJobListComesBackWholeAndAJobSwitchKeepsAStorey) {
  const QSize intera = lista().size();
  const std::int64_t palestra = jobOf("Palestra", 3, 2, 2);
  datiCompleti();
  for (const bool cinque : {false, true}) {
    SCOPED_TRACE(cinque ? "five windows" : "the engine window");
    chiudiFinestre();
    if (cinque) {
      apriLeCinque();
    } else {
      comando("MnuRisult");
    }
    comando("MnuGestCantieri");
    testsupport::finestreFerme();
    EXPECT_TRUE(davanti(lista()));
    EXPECT_EQ(intera, lista().size());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(lista())));
    nessunaFinestraCoperta();
  }
  apri(palestra);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&centro()));
  EXPECT_EQ(std::optional<std::int64_t>(1), centro().pianoSelezionato());
  apriLeCinque();
  nessunaFinestraCoperta();
  nessunComandoCoperto();
  EXPECT_EQ(std::optional<std::int64_t>(1), centro().pianoSelezionato());
}

// Each row of a failing pre-check, the job-wide ones ("S omesso") and each
// storey's, jumps to a storey the job has and leaves the structure window on
// it, its plan drawn; the floor window it opens is whole on the screen with
// the box in sight, among the editors, the frames and the engine windows.
TEST_F(Ricollocate, EveryPreCheckJumpLeavesTheStructureWindowOnAStorey) {
  db().exec("UPDATE Piano SET Alt = NULL, WiPiano = NULL");
  for (const char* voce : {"MnuPilastri", "MnuTravi", "MnuTelai"}) comando(voce);
  centro().scegliRigaPiano(1);
  comando("MnuRisult");
  enginewindow::FormQuenzar& quenzar = context.windows().get<enginewindow::FormQuenzar>();
  ui::FlexGrid& g = quenzar.grid1();
  int saltati = 0;
  for (int riga = 1; riga < g.rows(); ++riga) {
    const QString codice = g.text(riga, 2).trimmed();
    if (codice == "Area_Piano" || codice == "Xm" || codice == "Ym") continue;  // the area tool's own test
    SCOPED_TRACE(g.text(riga, 0).toStdString() + " " + g.text(riga, 1).toStdString());
    const std::optional<std::int64_t> prima = centro().pianoSelezionato();
    g.setCurrentCell(riga, 0);
    quenzar.vaiAlProblema();
    testsupport::finestreFerme();
    ++saltati;
    const std::optional<std::int64_t> piano = centro().pianoSelezionato();
    ASSERT_TRUE(piano.has_value());
    EXPECT_EQ(g.text(riga, 1) == "-" ? *prima : g.text(riga, 1).toLongLong(), *piano);
    EXPECT_NE("Piano inesistente", control<QLabel>(centro(), "Label6")->text());
    EXPECT_FALSE(centro().areaDisegno().etichettePilastri().empty());  // the plan drawn
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(corniceWM(piani())));
    const QWidget* casella = QApplication::focusWidget();
    ASSERT_NE(nullptr, casella);
    ASSERT_EQ(&piani(), casella->window());
    const QRect inVista(casella->mapToGlobal(QPoint(0, 0)), casella->size());
    for (const QWidget* p = casella->parentWidget(); p != &piani(); p = p->parentWidget()) {
      EXPECT_TRUE(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(inVista)) << p->objectName().toStdString();
    }
    nessunaFinestraCoperta();
    nessunControlloTagliato();
  }
  EXPECT_GE(saltati, 5);  // ModElast, each storey's height and weight
}

// With room made for the five windows, each window closed and opened again, "Sezioni" ticked and
// cleared, leave every window clear of the others and of the structure window's controls, its
// content whole; a value typed in the floor window stays as the others open around it.
TEST_F(Ricollocate, AfterRoomWasMadeAWindowClosedOrWidenedLeavesTheOthersClear) {
  datiCompleti();
  const std::pair<const char*, QWidget*> tutte[] = {
      {"MnuPiani", &piani()},
      {"MnuPilastri", &context.windows().get<editors::FrmPil>()},
      {"MnuTravi", &context.windows().get<editors::frmTrave>()},
      {"MnuTelai", nullptr},
      {"MnuRisult", &context.windows().get<enginewindow::FormQuenzar>()}};
  for (const auto& [voce, w] : tutte) {
    if (w == nullptr) continue;
    SCOPED_TRACE(std::string("closed and opened again: ") + voce);
    chiudiFinestre();
    apriLeCinque();
    w->hide();
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
    nessunControlloTagliato();
    comando(voce);
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
    nessunControlloTagliato();
  }
  for (int k : {1, 2}) {
    SCOPED_TRACE(std::string("Sezioni with five open: ") + tutte[k].first);
    chiudiFinestre();
    apriLeCinque();
    control<QCheckBox>(*tutte[k].second, "Check1")->setChecked(true);
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
    nessunControlloTagliato();
    control<QCheckBox>(*tutte[k].second, "Check1")->setChecked(false);
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
  }
  {
    SCOPED_TRACE("typed in the floor window");
    chiudiFinestre();
    comando("MnuPiani");
    testsupport::finestreFerme();
    auto* casella = testsupport::control<QLineEdit>(piani(), "Text19");
    piani().activateWindow();
    casella->setFocus();
    casella->setText("12345");
    for (const char* voce : {"MnuPilastri", "MnuTravi", "MnuTelai", "MnuRisult"}) comando(voce);
    testsupport::finestreFerme();
    EXPECT_EQ("12345", casella->text().toStdString());
    nessunaFinestraCoperta();
  }
}

// An editor shrunk among the others keeps its room as another storey is chosen: its new title does
// not widen it over the window beside it.
TEST_F(Ricollocate, AnEditorShrunkKeepsItsRoomWhenTheStoreyChanges) {
  datiCompleti();
  for (const char* voce : {"MnuPiani", "MnuPilastri", "MnuTelai", "MnuTravi", "MnuRisult"}) comando(voce);
  testsupport::finestreFerme();
  nessunaFinestraCoperta();
  for (const int riga : {1, 0}) {
    SCOPED_TRACE(riga);
    centro().scegliRigaPiano(riga);
    testsupport::finestreFerme();
    nessunaFinestraCoperta();
  }
}

// A window with no room beside the others is not squeezed into a strip of the drawing (the engine
// window 145 px wide, the frames window 67 px high) while room can be made: on the paths users
// take, with the area tool running too, and as a window closes and gives its room back, each window
// shown keeps about half its width and half its height (nine twentieths: the share five windows get
// of a 1280 x 720 screen when room is made), clear of the others and of the controls.
TEST_F(Ricollocate, NoWindowIsSqueezedIntoAStripWhileRoomCanBeMade) {
  datiCompleti();
  const std::map<QWidget*, QSize> intere = intereDelleCinque();
  struct Percorso {
    const char* nome;
    bool conArea;  // the area tool running first
    std::vector<const char*> voci;  // "-" before a command: its window closed
  };
  const Percorso percorsi[] = {
      {"F2 F3 F4 F5 F6", false, {"MnuPiani", "MnuPilastri", "MnuTelai", "MnuTravi", "MnuRisult"}},
      {"F3 F5 F6 F2 F4", false, {"MnuPilastri", "MnuTravi", "MnuRisult", "MnuPiani", "MnuTelai"}},
      {"F4 F5 F6", false, {"MnuTelai", "MnuTravi", "MnuRisult"}},
      // The engine window, shrunk, not stretched into a strip along the room the floor window leaves.
      {"F4 F5, frames closed, F2 F4 F6, floor closed",
       false,
       {"MnuTelai", "MnuTravi", "-MnuTelai", "MnuPiani", "MnuTelai", "MnuRisult", "-MnuPiani"}},
      {"area tool, F3 F4 F5 F6", true, {"MnuPilastri", "MnuTelai", "MnuTravi", "MnuRisult"}}};
  for (const Percorso& p : percorsi) {
    chiudiFinestre();
    if (p.conArea) {
      dialogs.expectInfo(
          QStringLiteral("Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti "
                         "interessati della carpenteria in esame"));
      centro().CalcolaAreaBaric();
      dialogs.verifyAllUsed();
    }
    std::string aperte = p.nome;
    aperte += ":";
    for (const char* voce : p.voci) {
      aperte += std::string(" ") + voce;
      SCOPED_TRACE(aperte);
      if (voce[0] == '-') {
        for (const auto& [v, w] : leCinque()) {
          if (std::string_view(v) == voce + 1) w->hide();
        }
      } else {
        comando(voce);
      }
      testsupport::finestreFerme();
      for (const auto& [w, intera] : intere) {
        if (!w->isVisible()) continue;
        EXPECT_GE(20 * w->width(), 9 * intera.width()) << w->windowTitle().toStdString() << " " << testo(w->geometry());
        EXPECT_GE(20 * w->height(), 9 * intera.height()) << w->windowTitle().toStdString() << " " << testo(w->geometry());
      }
      nessunaFinestraCoperta();
      nessunControlloTagliato();
    }
  }
}

// Windows closed one by one after room was made give it back: after each, no window still shown
// is smaller than it was, none stays shrunk where its whole frame has room now, each is whole on the
// screen and clear of the others and of the controls; a value typed in the floor window, open to
// the end, stays with the focus, and it ends whole.
TEST_F(Ricollocate, AWindowClosedAfterRoomWasMadeGivesTheOthersTheirSizeBack) {
  datiCompleti();
  const std::map<QWidget*, QSize> intere = intereDelleCinque();
  const std::vector<std::pair<const char*, QWidget*>> tutte = leCinque();
  apriLeCinque();
  auto* casella = testsupport::control<QLineEdit>(piani(), "Text19");
  piani().activateWindow();
  casella->setFocus();
  casella->setText("12345");
  const auto area = [](QSize s) { return qint64(s.width()) * s.height(); };
  for (const auto& [voce, chiusa] : {tutte[1], tutte[3], tutte[2], tutte[4]}) {
    SCOPED_TRACE(std::string(voce) + "'s window closed");
    std::vector<std::pair<QWidget*, QSize>> prima;
    for (QWidget* w : finestreAperte()) {
      if (w != chiusa) prima.emplace_back(w, w->size());
    }
    chiusa->close();
    testsupport::finestreFerme();
    for (const auto& [w, size] : prima) {
      SCOPED_TRACE(w->windowTitle().toStdString() + " " + testo(w->geometry()));
      EXPECT_GE(area(w->size()), area(size));
      const QSize intera = intere.at(w);
      if (w->size() != intera) {
        EXPECT_FALSE(distanzaPostoLibero(*w, intera + (corniceWM(*w).size() - w->size()), corniceWM(*w).topLeft()))
            << "shrunk with room for its whole frame";
      }
    }
    EXPECT_EQ("12345", casella->text().toStdString());
    EXPECT_EQ(casella, QApplication::focusWidget());
    nessunaFinestraCoperta();
    nessunComandoCoperto();
    nessunControlloTagliato();
  }
  EXPECT_EQ(intere.at(&piani()), piani().size());
}

// With the structure window and the job list both shown and neither maximised, moving the
// structure window a few times places the other windows again and settles: no window moves
// once the moves are laid out, nor as the structure window's place is told again, and the job
// list stays where it stood, whole and in front.
TEST_F(Ricollocate, MovingTheStructureWindowBesideTheJobListSettles) {
  const QSize intera = lista().size();
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  centro().showNormal();
  centro().resize(schermo.width() / 2, schermo.height() / 2);
  dopoIlCambio();
  apriLeCinque();
  comando("MnuGestCantieri");
  dopoIlCambio();
  ASSERT_TRUE(davanti(lista()));
  const QRect posto = lista().geometry();
  // The moves and resizes of the other windows.
  struct Spostamenti : QObject {
    QObject* centro = nullptr;
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      const bool cambio = e->type() == QEvent::Move || e->type() == QEvent::Resize;
      if (cambio && o != centro && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) ++n;
      return false;
    }
  } spostamenti;
  spostamenti.centro = &centro();
  qApp->installEventFilter(&spostamenti);
  for (int i = 1; i <= 3; ++i) {
    centro().move(schermo.topLeft() + QPoint(schermo.width() * i / 10, schermo.height() * i / 10));
    dopoIlCambio();
  }
  spostamenti.n = 0;
  testsupport::finestreFerme();
  // The window manager telling again where the structure window stands moves nothing.
  for (int i = 0; i < 3; ++i) {
    QMoveEvent ancora(centro().pos(), centro().pos());
    QApplication::sendEvent(&centro(), &ancora);
    dopoIlCambio();
  }
  qApp->removeEventFilter(&spostamenti);
  EXPECT_EQ(0, spostamenti.n);
  EXPECT_EQ(posto, lista().geometry());
  EXPECT_EQ(intera, lista().size());
  EXPECT_TRUE(lista().isActiveWindow());
  EXPECT_TRUE(schermo.contains(corniceWM(lista())));
}

}  // namespace

