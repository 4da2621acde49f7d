#include "app/ui/WindowUtils.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QLayout>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/TestoMostrabile.h"

namespace ui {

int twipsToPx(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

namespace {

class ResizeFollower : public QObject {
 public:
  ResizeFollower(QWidget& area, std::function<void(QSize)> place) : QObject(&area), place_(std::move(place)) {
    area.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) place_(static_cast<QResizeEvent*>(event)->size());
    return false;
  }

 private:
  std::function<void(QSize)> place_;
};

// Ctrl+Tab and Ctrl+Shift+Tab handed on as Tab and Shift+Tab, which move the focus.
class TabSenzaCtrl : public QObject {
 public:
  explicit TabSenzaCtrl(QWidget& grid) : QObject(&grid) { grid.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
  }
};

}  // namespace

std::optional<QString> primaCellaCopiata() {
  const QMimeData* copiato = QApplication::clipboard()->mimeData();
  if (copiato == nullptr || !copiato->hasText()) return std::nullopt;
  QString testo = copiato->text();
  const qsizetype fine = testo.indexOf(QRegularExpression(QStringLiteral("[\t\r\n]")));
  if (fine >= 0) testo.truncate(fine);
  return testo;
}

void tabEsceDallaGriglia(QAbstractItemView& grid) {
  grid.setTabKeyNavigation(false);
  new TabSenzaCtrl(grid);
}

void followResize(QWidget& area, std::function<void(QSize)> place) {
  place(area.size());
  new ResizeFollower(area, std::move(place));
}

namespace {

// The widest of the heading's words (runs of characters between blanks).
int parolaPiuLarga(const QFontMetrics& metrica, const QString& testo) {
  int larghezza = 0;
  qsizetype inizio = 0;
  for (qsizetype i = 0; i <= testo.size(); ++i) {
    if (i < testo.size() && !testo.at(i).isSpace()) continue;
    if (i > inizio) larghezza = std::max(larghezza, metrica.horizontalAdvance(testo.mid(inizio, i - inizio)));
    inizio = i + 1;
  }
  return larghezza;
}

// The least width that shows the heading whole in this header, whatever the
// column is given: on one line, or, in a header that wraps its headings, on
// lines each whole and all within the header's height.
int larghezzaMinimaIntestazione(const QHeaderView& header, const QString& intestazione, int margine) {
  const QFontMetrics metrica = header.fontMetrics();
  // The text as drawn, its glyphs' overhang included.
  const int suUnaRiga = metrica.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, header.height()), Qt::AlignLeft,
                                             intestazione).width() + 2 * margine;
  if (!(header.defaultAlignment() & Qt::TextWordWrap)) return suUnaRiga;
  // Wrapped: no wider than on one line, never narrower than its widest word.
  // A wider column never breaks a line sooner, so that the widths that fit
  // follow the first that does: halving the span finds it in a few layouts.
  const auto ciSta = [&](int w) {
    const QRect area(0, 0, w - 2 * margine, header.height());
    return area.contains(metrica.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, intestazione));
  };
  // `stretta` is known too narrow; `basta` known to fit (one line, when nothing narrower does).
  int stretta = std::min(parolaPiuLarga(metrica, intestazione) + 2 * margine, suUnaRiga) - 1;
  int basta = suUnaRiga;
  while (basta - stretta > 1) {
    const int w = stretta + (basta - stretta) / 2;
    (ciSta(w) ? basta : stretta) = w;
  }
  return basta;
}

}  // namespace

int larghezzaConIntestazione(const QHeaderView& header, const QString& intestazione, int larghezza) {
  const int margine = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  // Measured once for each heading, font and header: the grids fit their
  // columns again whenever their rows change (a storey chosen, a table filled).
  const bool aCapo = header.defaultAlignment() & Qt::TextWordWrap;
  const QString chiave = header.font().key() + QChar(0x1f) +
                         QString::number(header.logicalDpiY()) + QChar(0x1f) + QString::number(margine) +
                         QChar(0x1f) + (aCapo ? QString::number(header.height()) : QString()) + QChar(0x1f) +
                         intestazione;
  static QHash<QString, int> misurate;
  auto trovata = misurate.constFind(chiave);
  if (trovata == misurate.cend()) {
    if (misurate.size() > 10000) misurate.clear();  // fonts and headings come and go: never without bound
    trovata = misurate.insert(chiave, larghezzaMinimaIntestazione(header, intestazione, margine));
  }
  return std::max(larghezza, *trovata);
}

int nearestShownColumn(const QTableView& view, int column, int first, int end) {
  for (int c = std::max(column, first); c < end; ++c) {
    if (!view.isColumnHidden(c)) return c;
  }
  for (int c = std::min(column, end) - 1; c >= first; --c) {
    if (!view.isColumnHidden(c)) return c;
  }
  return -1;
}

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

namespace {

// Changing window flags re-creates the native window and hides it. Shown again, it stays where it
// stood: the new native window would otherwise put its frame where its content was.
void setFlagsKeepingVisibility(QWidget& window, Qt::WindowFlags flags) {
  const bool visible = window.isVisible();
  const QRect dentro = window.geometry();
  window.setWindowFlags(flags);
  if (!visible) return;
  window.setGeometry(dentro);
  window.show();
}

}  // namespace

void setFixedBorder(QWidget& window, QSize size) {
  window.setFixedSize(size);
  const Qt::WindowFlags kept = window.windowFlags() & Qt::WindowStaysOnTopHint;
  setFlagsKeepingVisibility(window, kept | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QFont fixedPitchFont(double pointSize) {
  // DejaVu Sans Mono comes with the program's packages; else the system's own.
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(pointSize);
  return font;
}

int larghezzaTitolo(const QString& title) {
  // The desktops' title bars use a bold face of about the program's size.
  QFont font = QApplication::font();
  font.setBold(true);
  const QString nome = QGuiApplication::applicationDisplayName();
  const QString mostrato = nome.isEmpty() || title.endsWith(nome) ? title : title + QStringLiteral(" \u2014 ") + nome;
  constexpr int kPulsanti = 120;  // the icon and the close, minimise and maximise boxes
  return QFontMetrics(font).horizontalAdvance(mostrato) + kPulsanti;
}

namespace {

// The mark of a window shrunk among the others (DimensioneIntera, below).
const QString kDimensioneIntera = QStringLiteral("DimensioneIntera");

void allargaPerTitolo(QWidget& window) {
  // Shrunk among the others, it keeps its room: its whole size comes back with its title's width.
  if (window.findChild<QObject*>(kDimensioneIntera, Qt::FindDirectChildrenOnly) != nullptr) return;
  const int larghezza = larghezzaTitolo(window.windowTitle());
  if (window.minimumWidth() == window.maximumWidth()) {
    if (window.width() < larghezza) window.setFixedWidth(larghezza);
    return;
  }
  window.setMinimumWidth(std::max(window.minimumWidth(), larghezza));
  if (window.width() < larghezza) window.resize(larghezza, window.height());
}

// Each new title of the window fitted as it comes.
class TitoloIntero : public QObject {
 public:
  explicit TitoloIntero(QWidget& window) : QObject(&window) {
    setObjectName(QStringLiteral("TitoloIntero"));
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange) allargaPerTitolo(*static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void titoloIntero(QWidget& window) {
  allargaPerTitolo(window);
  if (window.findChild<TitoloIntero*>(QStringLiteral("TitoloIntero"), Qt::FindDirectChildrenOnly) == nullptr) {
    new TitoloIntero(window);
  }
}

namespace {

// The frame the platform gives the window: as it tells it once the window is shown, else the one it
// told last for another window neither maximised nor full screen (a window manager draws no side
// borders round those), else kCorniceMinima. A window never shown has none yet, nor has one shown
// before the window manager framed it, and the platform puts the frame, not the window, where it is
// moved: its content lands past the place by the frame.
QMargins marginiPiattaforma(const QWidget& window) {
  static QMargins noti = kCorniceMinima;
  const QRect dentro = window.geometry();
  const QRect fuori = window.frameGeometry();
  if (dentro == fuori) return noti;
  const QMargins proprie(dentro.left() - fuori.left(), dentro.top() - fuori.top(), fuori.right() - dentro.right(),
                         fuori.bottom() - dentro.bottom());
  if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) noti = proprie;
  return proprie;
}

// A window not framed yet whose content's place was set (spostaCornice): shown, its content lands
// there, whatever frame the window manager then adds.
constexpr const char* kContenutoCollocato = "brelvoxContenutoCollocato";
// The frame such a window was taken to get: left, top, right, bottom.
constexpr const char* kCorniceSupposta = "brelvoxCorniceSupposta";

// Where the window's content stands, or will stand once shown: a window framed before and hidden,
// or placed by its content, shows its content where it is set; one moved before it was ever shown
// has its frame there, its content past it by the frame.
QRect contenuto(const QWidget& window) {
  if (window.geometry() != window.frameGeometry() || window.testAttribute(Qt::WA_WState_Created) ||
      window.property(kContenutoCollocato).toBool()) {
    return window.geometry();
  }
  const QMargins piattaforma = marginiPiattaforma(window);
  return QRect(window.pos() + QPoint(piattaforma.left(), piattaforma.top()), window.size());
}

}  // namespace

QMargins marginiCornice(const QWidget& window) {
  const QMargins piattaforma = marginiPiattaforma(window);
  return QMargins(std::max(piattaforma.left(), kCorniceMinima.left()), std::max(piattaforma.top(), kCorniceMinima.top()),
                  std::max(piattaforma.right(), kCorniceMinima.right()),
                  std::max(piattaforma.bottom(), kCorniceMinima.bottom()));
}

QRect corniceFinestra(const QWidget& window) { return contenuto(window).marginsAdded(marginiCornice(window)); }

void centreOnScreen(QWidget& window) {
  const QRect screen = window.screen()->geometry();
  window.move(screen.x() + (screen.width() - window.width()) / 2,
              screen.y() + (screen.height() - window.height()) / 2);
}

namespace {

// The marks a window's controls carry.
constexpr const char* kRaggiungibile = "brelvoxRaggiungibile";
constexpr const char* kIntera = "brelvoxIntera";
constexpr const char* kRicollocaInAttesa = "brelvoxRicollocaInAttesa";
constexpr const char* kRicollocataDa = "brelvoxRicollocataDa";
// Placed as a new one, not moved as little as it takes: as it shows after it was hidden, or as the
// structure window is maximised.
constexpr const char* kComeNuova = "brelvoxComeNuova";
// Brought forward by its command (showInFront): placed clear of the plan where the screen has room.
constexpr const char* kPortataAvanti = "brelvoxPortataAvanti";
// Waiting to be placed again with others (ricollocaAltre): it counts for nothing until then.
constexpr const char* kDaCollocare = "brelvoxDaCollocare";
// Given back the room a window left (pianificaRestituzione): it takes what is free, the others keep theirs.
constexpr const char* kRestituita = "brelvoxRestituita";
constexpr const char* kInPrimoPiano = "brelvoxInPrimoPiano";
// Pixels kept between a window and a control it leaves reachable.
constexpr int kDistacco = 6;

void inPrimoPiano(QWidget& window, bool sopra) {
  if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == sopra) return;
  setFlagsKeepingVisibility(window, window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, sopra));
}

// The part of a control marked lasciaInVista, found by its name (the class has no meta-object of its own).
const QString kParteInVista = QStringLiteral("ParteInVista");
class ParteInVista : public QObject {
 public:
  ParteInVista(QWidget& control, std::function<QRect()> parte) : QObject(&control), parte_(std::move(parte)) {
    setObjectName(kParteInVista);
  }
  QRect parte() const { return parte_(); }

 private:
  std::function<QRect()> parte_;
};

// The windows shown other than `window`: the program's windows and boxes, not its menus, tips or popups,
// nor those waiting to be placed again.
std::vector<QWidget*> altreFinestre(const QWidget& window) {
  std::vector<QWidget*> altre;
  for (QWidget* altra : QApplication::topLevelWidgets()) {
    const Qt::WindowType tipo = altra->windowType();
    if (tipo != Qt::Window && tipo != Qt::Dialog) continue;
    if (altra != &window && altra->isVisible() && !altra->isMinimized() && !altra->property(kDaCollocare).toBool()) {
      altre.push_back(altra);
    }
  }
  return altre;
}

// The window moved so that its frame's top-left corner stands at `at`. One the window manager has
// not framed yet is placed by its content, inside the frame it is taken to get: where a window
// manager puts a window asked for by its frame differs between one never shown and one shown
// again, and between window managers.
void spostaCornice(QWidget& window, QPoint at) {
  if (window.isVisible() && window.geometry() != window.frameGeometry()) {
    window.move(window.pos() + (at - corniceFinestra(window).topLeft()));
    return;
  }
  const QMargins cornice = marginiCornice(window);
  window.setProperty(kContenutoCollocato, true);
  window.setProperty(kCorniceSupposta, QVariantList{cornice.left(), cornice.top(), cornice.right(), cornice.bottom()});
  window.setGeometry(QRect(at + QPoint(cornice.left(), cornice.top()), window.size()));
}

QRect sulloSchermo(const QWidget& control, const QRect& parte) {
  return QRect(control.mapToGlobal(parte.topLeft()), parte.size());
}

// The order in which the windows came to the front (brought forward by showInFront, or clicked):
// the order they stand in where no window manager tells its stacking (ordineDavanti). Not the
// order they were made active in: a window made active as another hides is not raised.
constexpr const char* kDavanti = "brelvoxDavanti";
// When the program last raised the window (brought forward, or clicked), on `orologio`, while the
// window manager does not stack it so yet: it answers some time after the program asks.
constexpr const char* kAlzataChiesta = "brelvoxAlzataChiesta";
// How long a raise the window manager does not show is believed: one it refused is not.
constexpr qint64 kAttesaGestore = 1000;
// Hidden, and perhaps still listed in the window manager's stacking as it stood before: it answers
// the hiding some time after, and what it lists for the window until then is no answer to a raise.
constexpr const char* kNascostaDiRecente = "brelvoxNascostaDiRecente";
qint64 orologio() {
  static const QElapsedTimer avvio = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return avvio.elapsed();
}
qint64 prossimoDavanti() {
  static qint64 n = 0;
  return ++n;
}
// When the window was last shown after it was hidden (a number of the same count).
constexpr const char* kAperta = "brelvoxAperta";
void portaDavanti(QWidget& window) {
  window.setProperty(kDavanti, prossimoDavanti());
  window.setProperty(kAlzataChiesta, orologio());
}

// The window manager's stacking of the windows on an X display, bottom to top
// (_NET_CLIENT_LIST_STACKING on the root): the user raises a window by its title bar or Alt+Tab, and
// the window manager may refuse or delay the program's own raises. Empty with none to tell it
// (offscreen, Wayland, no window manager).
xcb_connection_t* connessioneX() {
  const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}
xcb_atom_t atomoPila(xcb_connection_t* x) {
  static xcb_connection_t* di = nullptr;
  static xcb_atom_t atomo = XCB_ATOM_NONE;
  if (di != x) {
    constexpr std::string_view nome = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, nome.size(), nome.data()), nullptr);
    atomo = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    di = x;
  }
  return atomo;
}
std::vector<xcb_window_t> pilaDelGestore() {
  xcb_connection_t* x = connessioneX();
  if (x == nullptr) return {};
  const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_get_property_reply_t* p = xcb_get_property_reply(
      x, xcb_get_property(x, 0, radice, atomoPila(x), XCB_ATOM_WINDOW, 0, 1 << 16), nullptr);
  if (p == nullptr) return {};
  const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
  std::vector<xcb_window_t> pila(w, w + xcb_get_property_value_length(p) / int(sizeof(xcb_window_t)));
  std::free(p);
  return pila;
}

bool inCima(const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The place of a window in the window manager's stacking, -1 for one it does not list.
// (A window whose flags changed has a new native window: the widget's own id is the old one's.)
qint64 elencata(const QWidget& w, const std::vector<xcb_window_t>& pila) {
  const QWindow* nativa = w.windowHandle();
  if (nativa == nullptr || nativa->handle() == nullptr) return -1;
  const auto i = std::find(pila.begin(), pila.end(), xcb_window_t(nativa->winId()));
  return i == pila.end() ? -1 : i - pila.begin();
}
// As elencata, but -1 too for a window hidden since the window manager last did not list it: where
// it lists it, it lists it as it stood before (shown again, a window is listed anew).
qint64 postoNellaPila(const QWidget& w, const std::vector<xcb_window_t>& pila) {
  return w.property(kNascostaDiRecente).isValid() ? -1 : elencata(w, pila);
}

// The raises the window manager shows end their wait: each window the program raised that it stacks
// above every window shown that came to the front before it (kept on top alike). Those it has not
// shown for kAttesaGestore end it too: refused.
void alzateMostrate(const std::vector<xcb_window_t>& pila) {
  std::vector<QWidget*> mostrate;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType tipo = w->windowType();
    if ((tipo == Qt::Window || tipo == Qt::Dialog) && w->isVisible() && !w->isMinimized()) mostrate.push_back(w);
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->property(kNascostaDiRecente).isValid() && elencata(*w, pila) < 0) {
      w->setProperty(kNascostaDiRecente, QVariant());
    }
  }
  const auto davanti = [](const QWidget* w) { return w->property(kDavanti).toLongLong(); };
  for (QWidget* w : mostrate) {
    if (!w->property(kAlzataChiesta).isValid()) continue;
    const qint64 suo = postoNellaPila(*w, pila);
    const auto sopra = [&](const QWidget* v) {
      return inCima(*v) == inCima(*w) && davanti(v) < davanti(w) && postoNellaPila(*v, pila) > suo;
    };
    const bool mostrata = suo >= 0 && std::none_of(mostrate.begin(), mostrate.end(), sopra);
    if (mostrata || orologio() - w->property(kAlzataChiesta).toLongLong() > kAttesaGestore) {
      w->setProperty(kAlzataChiesta, QVariant());
    }
  }
}

// The windows in the order they stand, bottom to top: the ones kept on top above the others, and as
// the window manager stacks them, but for those the program raised that it does not stack so yet
// (alzateMostrate) and those it does not list (not framed yet, or no window manager telling its
// stacking), which stand above, in the order they came to the front.
std::vector<QWidget*> ordineDavanti(std::vector<QWidget*> finestre) {
  const std::vector<xcb_window_t> pila = pilaDelGestore();
  alzateMostrate(pila);
  const auto chiave = [&](const QWidget* w) {
    const qint64 posto = postoNellaPila(*w, pila);
    const bool sua = posto >= 0 && !w->property(kAlzataChiesta).isValid();
    return std::tuple(inCima(*w), !sua, sua ? posto : w->property(kDavanti).toLongLong());
  };
  std::stable_sort(finestre.begin(), finestre.end(),
                   [&](const QWidget* a, const QWidget* b) { return chiave(a) < chiave(b); });
  return finestre;
}

void pianificaRicollocamento(QWidget& window);
void pianificaRestituzione(const QWidget& window);
void verificaCornice(QWidget& window);
// Also the windows that mark controls followed as they are maximised, restored, resized or moved
// (a window manager places a window restored after it is resized): the controls move, the windows
// shown are placed again; and the window manager's restacking, whose answers to the program's
// raises end their wait (ordineDavanti).
class OrdineDavanti : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit OrdineDavanti(QObject* parent) : QObject(parent) {}

  bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override {
    if (tipo != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(messaggio);
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    xcb_connection_t* x = connessioneX();
    if (x == nullptr || reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom != atomoPila(x)) return false;
    const QWidgetList finestre = QApplication::topLevelWidgets();
    if (std::any_of(finestre.begin(), finestre.end(), [](const QWidget* w) {
          return (w->isVisible() && w->property(kAlzataChiesta).isValid()) || w->property(kNascostaDiRecente).isValid();
        })) {
      alzateMostrate(pilaDelGestore());
    }
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) portaDavanti(*widget->window());
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
        event->type() == QEvent::WindowStateChange) {
      pianificaRicollocamento(*widget);
      verificaCornice(*widget);
    }
    if (event->type() == QEvent::Hide && widget->isWindow()) widget->setProperty(kNascostaDiRecente, true);
    if (event->type() == QEvent::Hide) pianificaRestituzione(*widget);
    return false;
  }
};
void seguiOrdineDavanti() {
  static QPointer<OrdineDavanti> filtro;
  if (filtro == nullptr && qApp != nullptr) {
    filtro = new OrdineDavanti(qApp);
    qApp->installEventFilter(filtro);
    qApp->installNativeEventFilter(filtro);
  }
}

// Out of sight: under a maximised window that stands above its own window
// (the job list behind the structure window), the part of it on the screen
// (a frame against an edge may reach past it). `dalBasso`: the windows shown, bottom to top (ordineDavanti).
bool coperto(const QRect& posto, const QWidget& finestra, const std::vector<QWidget*>& dalBasso) {
  const QRect visibile = posto & finestra.screen()->geometry();
  const auto sua = std::find(dalBasso.begin(), dalBasso.end(), &finestra);
  return std::any_of(sua == dalBasso.end() ? sua : sua + 1, dalBasso.end(), [&](const QWidget* w) {
    return w->isMaximized() && corniceFinestra(*w).contains(visibile);
  });
}

bool grande(const QWidget& finestra) { return finestra.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen); }

struct Riservati {
  std::vector<QRect> segnati;  // the controls marked lasciaRaggiungibile
  std::vector<QRect> finestre;  // the other windows, which are all controls but for a window filling the screen
  std::vector<QWidget*> quali;  // the window of each of `finestre`
};

// What the windows shown other than `window` keep reachable, on the screen,
// each with its margin: the controls they mark, and every window that does not
// fill the screen, whole (its controls fill it). A window filling the screen
// (the structure window) keeps only what it marks: the rest is its drawing.
Riservati controlliRaggiungibili(const QWidget& window) {
  const std::vector<QWidget*> altre = ordineDavanti(altreFinestre(window));
  const auto conMargine = [](const QRect& r) { return r.adjusted(-kDistacco, -kDistacco, kDistacco, kDistacco); };
  Riservati riservati;
  for (QWidget* altra : altre) {
    if (!grande(*altra) && !coperto(corniceFinestra(*altra), *altra, altre)) {
      riservati.finestre.push_back(conMargine(corniceFinestra(*altra)));
      riservati.quali.push_back(altra);
    }
    for (QWidget* c : altra->findChildren<QWidget*>()) {
      if (!c->property(kRaggiungibile).toBool() || !c->isVisible()) continue;
      const QRect posto = sulloSchermo(*c, c->rect());
      if (!coperto(posto, *altra, altre)) riservati.segnati.push_back(conMargine(posto));
    }
  }
  return riservati;
}

// The parts to leave in sight of the windows shown other than `window`, on the screen.
std::vector<QRect> partiInVista(const QWidget& window) {
  std::vector<QRect> parti;
  for (QWidget* altra : altreFinestre(window)) {
    for (const QObject* o : altra->findChildren<QObject*>(kParteInVista)) {
      const auto* control = static_cast<const QWidget*>(o->parent());
      const QRect parte = static_cast<const ParteInVista*>(o)->parte() & control->rect();
      if (control->isVisible() && !parte.isEmpty()) parti.push_back(sulloSchermo(*control, parte));
    }
  }
  return parti;
}

QRect cornice(const QWidget& window, QPoint at) { return QRect(at, corniceFinestra(window).size()); }

bool libero(const QRect& posto, const std::vector<QRect>& riservati) {
  return std::none_of(riservati.begin(), riservati.end(), [&](const QRect& r) { return r.intersects(posto); });
}

}  // namespace

void MettiInPrimoPiano(QWidget& window) {
  window.setProperty(kInPrimoPiano, true);
  inPrimoPiano(window, true);
  window.move(10, 10);
  // Small windows: the design's widths cut their titles on the desktop's bar.
  titoloIntero(window);
}

namespace {

bool segnaControlli(const QWidget& window) {
  const QList<QWidget*> controlli = window.findChildren<QWidget*>();
  return std::any_of(controlli.begin(), controlli.end(), [](const QWidget* c) {
    return c->property(kRaggiungibile).toBool();
  });
}

// The windows placed again with `finestra`, in the order they were opened.
std::vector<QWidget*> daRicollocare(const QWidget& finestra) {
  std::vector<QWidget*> altre = altreFinestre(finestra);
  std::erase_if(altre, [](const QWidget* w) { return grande(*w) || segnaControlli(*w); });
  std::sort(altre.begin(), altre.end(), [](const QWidget* a, const QWidget* b) {
    return a->property(kAperta).toLongLong() < b->property(kAperta).toLongLong();
  });
  return altre;
}

// The windows shown other than `finestra` placed again together among the others, but for those
// filling the screen and those that mark controls of their own (the structure window, the job
// list), which are placed when they come forward: all at their whole size first, then each in the
// order they were opened, those not placed yet counting for nothing, so that they share the room
// as they do when opened in that order. Each moves as little as it takes, but as `finestra` is
// maximised: then each is placed as a new one, as it was when opened on the maximised window.
void ricollocaAltre(const QWidget& finestra) {
  if (!finestra.isVisible()) return;
  const std::vector<QWidget*> altre = daRicollocare(finestra);
  for (QWidget* altra : altre) {
    ripristinaDimensione(*altra);  // shrunk before, it may have room now
    altra->setProperty(kDaCollocare, true);
  }
  const QVariant comeNuove = grande(finestra) ? QVariant(true) : QVariant();
  for (QWidget* altra : altre) {
    altra->setProperty(kDaCollocare, QVariant());
    altra->setProperty(kComeNuova, comeNuove);
    collocaTraLeAltre(*altra);
    altra->setProperty(kComeNuova, QVariant());
  }
}

void ricordaDisposizione(QWidget& window, const QVariantList& dove);
bool ripristinaDisposizione(QWidget& window, const QVariantList& dove);

// Where the window stands: its place and size, maximised or full screen or not; maximised or full
// screen, its size alone (a window manager may tell it once at the corner before the title bar).
QVariantList posizione(const QWidget& window) {
  const QRect dove = grande(window) ? QRect(QPoint(), window.size()) : window.geometry();
  return {dove, int(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))};
}

// Once the change of the window's size or state is laid out, the others placed again; one
// placing for the changes of one turn of the event loop, and none where the window stands as it
// stood at the last one: a place told again (by a window manager, or as a placing moves the
// windows) places nothing again, so that the windows never move each other in turn.
// Back where it stood before (maximised again after a restore), the others stand as they stood
// then, where none of them has changed meanwhile: a window manager tells a change in steps (the
// state before the size), and each step's placing would otherwise leave its mark.
void pianificaRicollocamento(QWidget& window) {
  if (!window.isWindow() || window.property(kRicollocaInAttesa).toBool() || !segnaControlli(window)) return;
  window.setProperty(kRicollocaInAttesa, true);
  QTimer::singleShot(0, &window, [&window] {
    window.setProperty(kRicollocaInAttesa, false);
    const QVariantList dove = posizione(window);
    const QVariantList prima = window.property(kRicollocataDa).toList();
    if (prima == dove) return;
    if (!prima.isEmpty()) ricordaDisposizione(window, prima);
    window.setProperty(kRicollocataDa, dove);
    if (!ripristinaDisposizione(window, dove)) ricollocaAltre(window);
  });
}

}  // namespace

void lasciaRaggiungibile(QWidget& control) {
  seguiOrdineDavanti();
  control.setProperty(kRaggiungibile, true);
}

void lasciaIntera(QWidget& window) { window.setProperty(kIntera, true); }

void lasciaInVista(QWidget& control, std::function<QRect()> parte) { new ParteInVista(control, std::move(parte)); }

namespace {

// `at` moved as little as it takes for the window's frame to lie on the screen (its top-left corner
// when the window is larger).
QPoint dentroLoSchermo(QSize size, QPoint at, const QRect& schermo) {
  return QPoint(std::max(schermo.left(), std::min(at.x(), schermo.right() + 1 - size.width())),
                std::max(schermo.top(), std::min(at.y(), schermo.bottom() + 1 - size.height())));
}

// The area of `posto` that lies over `finestre`.
qint64 sopraFinestre(const QRect& posto, const std::vector<QRect>& finestre) {
  qint64 area = 0;
  for (const QRect& f : finestre) {
    const QRect comune = posto & f;
    area += qint64(comune.width()) * comune.height();
  }
  return area;
}

// Where the window's frame lies on the screen clear of `riservati`:
// `preferito` when it is clear and the window is shown already (it stays
// where it stands, else moves to the nearest such place), else the highest
// such place, then the one furthest right, its edges against theirs (beside, below, above each of them) or
// against the screen's: the windows packed from the top right, the most room
// left below them and to their left, where the plan is drawn. With
// `finestre`, of those places the one least over them. None when there is no
// such place.
std::optional<QPoint> postoPer(QSize size, bool vicino, QPoint preferito, const std::vector<QRect>& riservati,
                               const QRect& schermo, const std::vector<QRect>* finestre = nullptr) {
  const auto quanto = [&](QPoint p) { return finestre ? sopraFinestre(QRect(p, size), *finestre) : 0; };
  if (vicino && libero(QRect(preferito, size), riservati) && quanto(preferito) == 0) return preferito;
  std::vector<int> xs = {preferito.x(), schermo.left(), schermo.right() + 1 - size.width()};
  std::vector<int> ys = {preferito.y(), schermo.top(), schermo.bottom() + 1 - size.height()};
  for (const std::vector<QRect>* rs : {&riservati, finestre}) {
    if (rs == nullptr) continue;
    for (const QRect& r : *rs) {
      xs.insert(xs.end(), {r.right() + 1, r.left() - size.width()});
      ys.insert(ys.end(), {r.bottom() + 1, r.top() - size.height()});
    }
  }
  std::sort(xs.begin(), xs.end(), std::greater<>());
  std::sort(ys.begin(), ys.end());
  // A window shown already moves as little as it can (widened, or the structure window resized).
  const auto distanza = [&](QPoint p) { return vicino ? (p - preferito).manhattanLength() : 0; };
  std::optional<QPoint> migliore;
  qint64 minimo = 0;
  int minima = 0;
  for (int y : ys) {
    for (int x : xs) {
      const QPoint p(x, y);
      if (p != dentroLoSchermo(size, p, schermo) || !libero(QRect(p, size), riservati)) continue;
      const qint64 sopra = quanto(p);
      const int d = distanza(p);
      if (!migliore || sopra < minimo || (sopra == minimo && d < minima)) {
        migliore = p;
        minimo = sopra;
        minima = d;
      }
      if (minimo == 0 && !vicino) return migliore;
    }
  }
  return migliore;
}

std::optional<QPoint> postoFuori(const QWidget& window, QPoint preferito, const std::vector<QRect>& riservati,
                                 const QRect& schermo, const std::vector<QRect>* finestre = nullptr) {
  // Placed again as it first shows, its frame now known, a window is placed as a new one.
  const bool vicino = window.isVisible() && !window.property(kComeNuova).toBool();
  return postoPer(cornice(window, preferito).size(), vicino, preferito, riservati, schermo, finestre);
}

}  // namespace

namespace {

// The least room a window is shrunk to: its menu and a few lines to scroll.
constexpr QSize kStanzaMinima(120, 80);

// The largest room on the screen clear of `riservati`, at least kStanzaMinima, for a window of
// frame `size` and `margini`: the one that shows most of its content (a frame's title bar shows
// none), then the highest, then the one furthest right. Each room starts at an edge (the screen's,
// or just past a reserved rectangle) and reaches the next; none when the screen has no such room.
std::optional<QRect> stanzaPiuGrande(QSize size, const QMargins& margini, const std::vector<QRect>& riservati,
                                     const QRect& schermo) {
  std::vector<int> sinistre = {schermo.left()}, cime = {schermo.top()}, destre = {schermo.right()};
  for (const QRect& r : riservati) {
    sinistre.push_back(r.right() + 1);
    cime.push_back(r.bottom() + 1);
    destre.push_back(r.left() - 1);
  }
  std::optional<QRect> migliore;
  qint64 mostrata = 0;
  const auto area = [&](const QRect& r) {
    const QSize mostrata = size.boundedTo(r.size()).shrunkBy(margini);
    return qint64(std::max(0, mostrata.width())) * std::max(0, mostrata.height());
  };
  for (int t : cime) {
    for (int l : sinistre) {
      if (!schermo.contains(QPoint(l, t))) continue;
      for (int d : destre) {
        if (d < l || d > schermo.right()) continue;
        int fondo = schermo.bottom();
        bool chiusa = false;
        for (const QRect& r : riservati) {
          if (r.left() > d || r.right() < l || r.bottom() < t) continue;
          if (r.top() <= t) chiusa = true;
          fondo = std::min(fondo, r.top() - 1);
        }
        const QRect stanza(QPoint(l, t), QPoint(d, fondo));
        if (chiusa || stanza.width() < kStanzaMinima.width() || stanza.height() < kStanzaMinima.height()) continue;
        const qint64 a = area(stanza);
        const bool meglio = !migliore || a > mostrata ||
                            (a == mostrata && (t < migliore->top() || (t == migliore->top() && d > migliore->right())));
        if (meglio) {
          migliore = stanza;
          mostrata = a;
        }
      }
    }
  }
  return migliore;
}

// A window's size as laid out, kept while it stands shrunk in a smaller room.
class DimensioneIntera : public QObject {
 public:
  DimensioneIntera(QWidget& window, QWidget& contenuto)
      : QObject(&window), size(window.size()), minimo(window.minimumSize()), massimo(window.maximumSize()),
        contenuto(&contenuto) {
    setObjectName(kDimensioneIntera);
  }
  const QSize size, minimo, massimo;
  QPointer<QWidget> contenuto;  // what the scrolled area holds, as large as the whole window showed it
};

DimensioneIntera* trovaDimensioneIntera(const QWidget& window) {
  return window.findChild<DimensioneIntera*>(kDimensioneIntera, Qt::FindDirectChildrenOnly);
}

// The window's content in a scrolled area (as large as the window, scrolled when the window is
// shrunk), put there as the window is first placed.
const QString kScorrimento = QStringLiteral("ScorrimentoFinestra");
QWidget* contenutoScorrevole(QMainWindow& window) {
  if (auto* area = qobject_cast<QScrollArea*>(window.centralWidget()); area && area->objectName() == kScorrimento) {
    return area->widget();
  }
  QWidget* contenuto = window.takeCentralWidget();
  auto* area = new QScrollArea;
  area->setObjectName(kScorrimento);
  area->setFrameShape(QFrame::NoFrame);
  area->setFocusPolicy(Qt::NoFocus);  // the focus stays with the controls
  area->setWidgetResizable(true);
  area->setWidget(contenuto);
  // A control given the focus by the keyboard or by the program (a refused value's box, the
  // engine window's jump to a box) is scrolled whole into sight, not its text cursor alone; one
  // clicked is in sight already. The margin is the one Tab keeps.
  const auto inVista = [area](QWidget* ora) {
    if (ora == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(ora)) return;
    constexpr int kMargine = 50;
    const QRect posto(ora->mapTo(area->widget(), QPoint(0, 0)), ora->size());
    // No wider than the room leaves beside the control: a margin past it would scroll the control out.
    const QSize vista = area->viewport()->size();
    const int mx = std::clamp((vista.width() - posto.width()) / 2, 0, kMargine);
    const int my = std::clamp((vista.height() - posto.height()) / 2, 0, kMargine);
    area->ensureVisible(posto.center().x(), posto.center().y(), posto.width() / 2 + mx, posto.height() / 2 + my);
  };
  QObject::connect(qApp, &QApplication::focusChanged, area, [inVista](QWidget*, QWidget* ora) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) inVista(ora);
  });
  // Shrunk again once the control has the focus (the windows placed again as the window manager
  // maximises the structure window), the window keeps it in sight, once the area has laid out its
  // new size.
  followResize(*area->viewport(), [area, inVista](QSize) {
    QTimer::singleShot(0, area, [area, inVista] { inVista(area->window()->focusWidget()); });
  });
  window.setCentralWidget(area);
  return contenuto;
}

// The window shrunk to `cornice` (its frame), its content scrolled at the size it had; a window of
// fixed size keeps its size fixed, at the smaller one.
void restringi(QMainWindow& window, const QRect& cornice) {
  const bool fissa = window.minimumSize() == window.maximumSize();
  // Measured once, at its whole size: shrunk again (placed anew as it shows, its frame
  // known), it keeps the whole size and content it had.
  if (trovaDimensioneIntera(window) == nullptr) {
    QWidget* contenuto = contenutoScorrevole(window);
    // Laid out now: the content of a window never shown yet has no size of its own
    // (640 x 480), which would cut the controls past it.
    window.layout()->invalidate();
    window.layout()->activate();
    contenuto->setMinimumSize(window.centralWidget()->size());
    new DimensioneIntera(window, *contenuto);
  }
  const QSize size = cornice.marginsRemoved(marginiCornice(window)).size();
  if (fissa) {
    window.setFixedSize(size);
  } else {
    window.setMinimumSize(size.boundedTo(window.minimumSize()));
    window.resize(size);
  }
  spostaCornice(window, cornice.topLeft());
}

// The window's frame at its whole size, before collocaTraLeAltre shrank it.
QSize corniceIntera(const QWidget& window) {
  const DimensioneIntera* intera = trovaDimensioneIntera(window);
  return (intera != nullptr ? intera->size : window.size()).grownBy(marginiCornice(window));
}

// The places of the windows placed again with a window that marks controls, as they stood at each
// of its last few places (pianificaRicollocamento).
const QString kDisposizioni = QStringLiteral("DisposizioniRicordate");
class DisposizioniRicordate : public QObject {
 public:
  explicit DisposizioniRicordate(QWidget& window) : QObject(&window) { setObjectName(kDisposizioni); }
  struct Posto {
    QPointer<QWidget> finestra;
    QRect cornice;     // its frame
    QSize intera;      // its whole frame
    bool ristretta;    // shrunk to `cornice`
  };
  struct Disposizione {
    QVariantList dove;
    std::vector<Posto> posti;
  };
  std::vector<Disposizione> ricordate;  // the latest last
};

DisposizioniRicordate& disposizioni(QWidget& window) {
  auto* d = window.findChild<DisposizioniRicordate*>(kDisposizioni, Qt::FindDirectChildrenOnly);
  return d != nullptr ? *d : *new DisposizioniRicordate(window);
}

void ricordaDisposizione(QWidget& window, const QVariantList& dove) {
  constexpr std::size_t kRicordate = 8;  // a maximised and a restored place, and the steps between
  DisposizioniRicordate::Disposizione d{dove, {}};
  for (QWidget* w : daRicollocare(window)) {
    d.posti.push_back({w, corniceFinestra(*w), corniceIntera(*w), trovaDimensioneIntera(*w) != nullptr});
  }
  auto& ricordate = disposizioni(window).ricordate;
  std::erase_if(ricordate, [&](const auto& r) { return r.dove == dove; });
  ricordate.push_back(std::move(d));
  if (ricordate.size() > kRicordate) ricordate.erase(ricordate.begin());
}

// The windows put back as they stood at `dove`, if the same windows show at the same whole sizes.
bool ripristinaDisposizione(QWidget& window, const QVariantList& dove) {
  const auto& ricordate = disposizioni(window).ricordate;
  const auto trovata = std::find_if(ricordate.begin(), ricordate.end(), [&](const auto& r) { return r.dove == dove; });
  if (trovata == ricordate.end()) return false;
  const std::vector<QWidget*> ora = daRicollocare(window);
  const std::vector<DisposizioniRicordate::Posto>& posti = trovata->posti;
  const bool stesse = ora.size() == posti.size() && std::all_of(posti.begin(), posti.end(), [&](const auto& p) {
    return p.finestra != nullptr && std::find(ora.begin(), ora.end(), p.finestra.data()) != ora.end() &&
           corniceIntera(*p.finestra) == p.intera;
  });
  if (!stesse) return false;
  for (const auto& p : posti) {
    if (p.ristretta) {
      restringi(static_cast<QMainWindow&>(*p.finestra), p.cornice);
    } else {
      ripristinaDimensione(*p.finestra);
      spostaCornice(*p.finestra, p.cornice.topLeft());
    }
  }
  return true;
}

// How much of a window's whole content a frame of `size` shows, in the dimension it cuts most.
double quotaMostrata(const QWidget& window, QSize size) {
  const QSize intera = corniceIntera(window).shrunkBy(marginiCornice(window));
  const QSize mostrata = size.shrunkBy(marginiCornice(window));
  return std::min(double(mostrata.width()) / std::max(1, intera.width()),
                  double(mostrata.height()) / std::max(1, intera.height()));
}

// Room made for `window` among the windows in sight (spazioComune): the window and every other
// one in sight that marks no controls of its own (the editors, the frames and the engine windows,
// not the structure window nor the job list) placed again together, each as a new one, clear of
// the marked controls, of the windows that stay and of each other, all at the same fraction of
// their whole frames, the largest that lets every one of them in (twentieths: none ever under
// kStanzaMinima, a window kept whole or that cannot scroll its content never shrunk), the whole
// ones and then the largest placed first.
struct SpazioComune {
  struct Mobile {
    QWidget* finestra;
    QSize intera;
    bool riducibile;
    QRect posto;
  };
  std::vector<Mobile> mobili;

  // The frame `window` gets.
  QSize per(const QWidget& window) const {
    for (const Mobile& m : mobili) {
      if (m.finestra == &window) return m.posto.size();
    }
    return {};
  }

  void applica() const {
    for (const Mobile& m : mobili) {
      if (m.posto.size() == m.intera) {
        ripristinaDimensione(*m.finestra);
        spostaCornice(*m.finestra, m.posto.topLeft());
      } else {
        restringi(static_cast<QMainWindow&>(*m.finestra), m.posto);
      }
    }
  }
};

// None when even at the least the windows do not fit.
std::optional<SpazioComune> spazioComune(QWidget& window, const Riservati& riservati, const QRect& schermo) {
  using Mobile = SpazioComune::Mobile;
  const auto riducibile = [](const QWidget& w) {
    return qobject_cast<const QMainWindow*>(&w) != nullptr && !w.property(kIntera).toBool();
  };
  SpazioComune spazio{{{&window, corniceIntera(window), riducibile(window), {}}}};
  std::vector<Mobile>& mobili = spazio.mobili;
  std::vector<QRect> fermi = riservati.segnati;
  for (std::size_t i = 0; i < riservati.finestre.size(); ++i) {
    QWidget& altra = *riservati.quali[i];
    if (segnaControlli(altra) || !riducibile(altra)) {
      fermi.push_back(riservati.finestre[i]);
    } else {
      mobili.push_back({&altra, corniceIntera(altra), true, {}});
    }
  }
  std::stable_sort(mobili.begin(), mobili.end(), [](const Mobile& a, const Mobile& b) {
    if (a.riducibile != b.riducibile) return !a.riducibile;
    return qint64(a.intera.width()) * a.intera.height() > qint64(b.intera.width()) * b.intera.height();
  });
  constexpr int kParti = 20;
  for (int parti = kParti; parti > 0; --parti) {
    std::vector<QRect> occupati = fermi;
    bool entrano = true;
    for (Mobile& m : mobili) {
      const QSize size = !m.riducibile ? m.intera
                                       : QSize(m.intera.width() * parti / kParti, m.intera.height() * parti / kParti)
                                             .expandedTo(kStanzaMinima)
                                             .boundedTo(m.intera);
      const std::optional<QPoint> posto = postoPer(size, false, schermo.topLeft(), occupati, schermo);
      if (!posto) {
        entrano = false;
        break;
      }
      m.posto = QRect(*posto, size);
      occupati.push_back(m.posto.adjusted(-kDistacco, -kDistacco, kDistacco, kDistacco));
    }
    if (entrano) return spazio;
  }
  return std::nullopt;
}

}  // namespace

void ripristinaDimensione(QWidget& window) {
  DimensioneIntera* intera = trovaDimensioneIntera(window);
  if (intera == nullptr) return;
  if (intera->contenuto != nullptr) intera->contenuto->setMinimumSize(0, 0);
  // Its whole size asked before its least: a least size larger than the shrunk one would be asked of
  // the window manager first, and its late answer taken later for the whole size.
  window.setMaximumSize(intera->massimo);
  window.resize(intera->size);
  window.setMinimumSize(intera->minimo);
  delete intera;
  // Its title may have changed meanwhile.
  if (window.findChild<TitoloIntero*>(QStringLiteral("TitoloIntero"), Qt::FindDirectChildrenOnly) != nullptr) {
    allargaPerTitolo(window);
  }
}

void collocaTraLeAltre(QWidget& window) {
  auto* principale = qobject_cast<QMainWindow*>(&window);
  if (!window.isVisible()) {
    // Opened again, it takes its whole size back. Its content goes into the scrolled area now, while
    // the window is hidden: moved there as it shows, it would lose the focus and what is being typed.
    ripristinaDimensione(window);
    if (principale != nullptr) contenutoScorrevole(*principale);
  }
  const QRect schermo = window.screen()->availableGeometry();
  const QPoint preferito = dentroLoSchermo(corniceFinestra(window).size(), corniceFinestra(window).topLeft(), schermo);
  Riservati riservati = controlliRaggiungibili(window);
  std::vector<QRect> controlli = riservati.segnati;
  controlli.insert(controlli.end(), riservati.finestre.begin(), riservati.finestre.end());
  // Whole, clear of every control and of the plan drawn; else whole over the plan. A window shown
  // already and placed again for a change (widened by "Sezioni", the structure window restored, a
  // window closed) moves as little as it takes, over the plan or not: never across the screen.
  const bool nuovaOAvanti = !window.isVisible() || window.property(kComeNuova).toBool() ||
                            window.property(kPortataAvanti).toBool();
  std::vector<QRect> tutti = nuovaOAvanti ? partiInVista(window) : std::vector<QRect>();
  tutti.insert(tutti.end(), controlli.begin(), controlli.end());
  for (const std::vector<QRect>* r : {&tutti, &controlli}) {
    if (const std::optional<QPoint> posto = postoFuori(window, preferito, *r, schermo)) {
      spostaCornice(window, *posto);
      return;
    }
  }
  // Else shrunk to the largest room over the plan, its content scrolled; a window kept whole is not.
  // Into a strip of the plan (less than half its width or height) only where room made for it among
  // the windows in sight, all shrunk together, would show no more of it: else room is made. A window
  // given back room takes only what is free.
  const QSize size = cornice(window, preferito).size();
  const std::optional<QRect> stanza = stanzaPiuGrande(size, marginiCornice(window), controlli, schermo);
  const bool riducibile = principale != nullptr && stanza && !window.property(kIntera).toBool();
  const QSize ristretta = riducibile ? size.boundedTo(stanza->size()) : QSize();
  const double quota = riducibile ? quotaMostrata(window, ristretta) : 0.0;
  if ((!riducibile || quota < 0.5) && !window.property(kRestituita).toBool()) {
    const std::optional<SpazioComune> spazio = spazioComune(window, riservati, schermo);
    if (spazio && (!riducibile || quotaMostrata(window, spazio->per(window)) > quota)) {
      spazio->applica();
      return;
    }
  }
  if (riducibile) {
    restringi(*principale, QRect(QPoint(stanza->right() + 1 - ristretta.width(), stanza->top()), ristretta));
    return;
  }
  // Else, with no room even so, over the other windows, never over the controls the structure window marks.
  const std::optional<QPoint> posto = postoFuori(window, preferito, riservati.segnati, schermo, &riservati.finestre);
  spostaCornice(window, posto.value_or(preferito));
}

namespace {

// A window placed before the window manager framed it, once framed: placed again where its frame
// is not the one it was taken to get (a theme's taller title bar, a scaled one), which would
// otherwise reach over what the placement kept it clear of.
void verificaCornice(QWidget& window) {
  const QVariant supposta = window.property(kCorniceSupposta);
  if (!window.isWindow() || !supposta.isValid() || !window.isVisible() ||
      window.geometry() == window.frameGeometry()) {
    return;
  }
  window.setProperty(kCorniceSupposta, QVariant());
  const QMargins vera = marginiCornice(window);
  if (supposta.toList() == QVariantList{vera.left(), vera.top(), vera.right(), vera.bottom()}) return;
  QTimer::singleShot(0, &window, [&window] {
    if (window.isVisible() && !window.isMinimized() && !grande(window)) collocaTraLeAltre(window);
  });
}

// A window standing shrunk placed again from its whole size (collocaTraLeAltre): where that shows
// less of it than it shows now, or squeezes it into a strip (less than half its width or height)
// thinner than it stands in now, and no other window was moved meanwhile to make room, it stays as
// it stood, where that is still clear (behind the structure window, another may have come over it).
void ricollocaIntera(QWidget& window) {
  const QRect prima = corniceFinestra(window);
  const QSize mostrata = window.size();
  const double quotaPrima = quotaMostrata(window, prima.size());
  const Riservati attorno = controlliRaggiungibili(window);
  const bool libera = libero(prima, attorno.segnati) && libero(prima, attorno.finestre);
  const auto cornici = [&window] {
    std::vector<QRect> r;
    for (const QWidget* altra : altreFinestre(window)) r.push_back(corniceFinestra(*altra));
    return r;
  };
  const std::vector<QRect> altrePrima = cornici();
  ripristinaDimensione(window);
  collocaTraLeAltre(window);
  const auto area = [](QSize s) { return qint64(s.width()) * s.height(); };
  const double quota = quotaMostrata(window, corniceFinestra(window).size());
  const bool peggio = area(window.size()) < area(mostrata) || (quota < 0.5 && quota < quotaPrima);
  if (trovaDimensioneIntera(window) != nullptr && libera && peggio && cornici() == altrePrima) {
    restringi(static_cast<QMainWindow&>(window), prima);
  }
}

// The room a window leaves as it is closed or hidden given back, once that is laid out, to the
// windows still shrunk (collocaTraLeAltre): each, in the order they came to the front, placed again
// at its whole size where it fits, else shrunk again in the largest room free (ricollocaIntera),
// none moved to make room. Nothing is hidden or shown again: what is typed in them stays, with the
// focus. None when the window shows again meanwhile (its flags changed), or when no window stands
// shrunk.
void pianificaRestituzione(const QWidget& window) {
  const Qt::WindowType tipo = window.windowType();
  if (!window.isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog)) return;
  QTimer::singleShot(0, qApp, [chiusa = QPointer<const QWidget>(&window)] {
    if (chiusa != nullptr && chiusa->isVisible()) return;
    std::vector<QWidget*> ristrette;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && !w->isMinimized() && !grande(*w) && trovaDimensioneIntera(*w) != nullptr) {
        ristrette.push_back(w);
      }
    }
    std::sort(ristrette.begin(), ristrette.end(), [](const QWidget* a, const QWidget* b) {
      return a->property(kDavanti).toLongLong() < b->property(kDavanti).toLongLong();
    });
    for (QWidget* w : ristrette) {
      if (trovaDimensioneIntera(*w) == nullptr) continue;  // given its size back by another's placing
      w->setProperty(kRestituita, true);
      ricollocaIntera(*w);
      w->setProperty(kRestituita, QVariant());
    }
  });
}

}  // namespace

void scostaFinestreDa(const QWidget& control) {
  const QRect posto = sulloSchermo(control, control.rect()).adjusted(-kDistacco, -kDistacco, kDistacco, kDistacco);
  for (QWidget* altra : altreFinestre(*control.window())) {
    if (!grande(*altra) && corniceFinestra(*altra).intersects(posto)) collocaTraLeAltre(*altra);
  }
}

namespace {

// A frame of `size` shrunk into a room of `stanza`: cut in one dimension alone, it takes in the other
// the scroll bar the cut brings, where the room has it, else the bar would cut that one too.
QSize conBarra(const QWidget& window, QSize size, QSize stanza) {
  const int barra = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  QSize ristretta = size.boundedTo(stanza);
  if (ristretta.height() < size.height() && ristretta.width() == size.width()) {
    ristretta.setWidth(std::min(size.width() + barra, stanza.width()));
  } else if (ristretta.width() < size.width() && ristretta.height() == size.height()) {
    ristretta.setHeight(std::min(size.height() + barra, stanza.height()));
  }
  return ristretta;
}

// The place a window shown maximised is restored to: the screen's top-left corner for one that
// marks controls of its own (the structure window); any other (the results, the frame diagram)
// clear of the controls the others mark, shrunk with its content scrolled where it has no such
// room whole (it is not shown yet: its content moves into the scrolled area unseen).
void luogoDaRipristinata(QWidget& window) {
  const QRect schermo = window.screen()->availableGeometry();
  auto* principale = qobject_cast<QMainWindow*>(&window);
  if (segnaControlli(window)) {
    spostaCornice(window, schermo.topLeft());
    return;
  }
  const std::vector<QRect> segnati = controlliRaggiungibili(window).segnati;
  const QSize size = corniceFinestra(window).size();
  if (const std::optional<QPoint> posto = postoPer(size, false, schermo.topLeft(), segnati, schermo)) {
    spostaCornice(window, *posto);
    return;
  }
  const std::optional<QRect> stanza = stanzaPiuGrande(size, marginiCornice(window), segnati, schermo);
  if (principale != nullptr && stanza && !window.property(kIntera).toBool()) {
    restringi(*principale, QRect(stanza->topLeft(), conBarra(window, size, stanza->size())));
    return;
  }
  spostaCornice(window, schermo.topLeft());
}

}  // namespace

void mostraIngrandita(QWidget& window) {
  // Never shown at its own size, it would have no such place: a window manager restores it where
  // its maximised content stood, the frame past the screen's corner by its border.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Moved)) luogoDaRipristinata(window);
  window.showMaximized();
}

void showInFront(QWidget& window) {
  seguiOrdineDavanti();
  std::vector<QWidget*> inCimaFinora;
  for (QWidget* altra : QApplication::topLevelWidgets()) {
    if (altra != &window && altra->isVisible() && altra->property(kInPrimoPiano).toBool() && inCima(*altra)) {
      inCimaFinora.push_back(altra);
    }
  }
  // Kept on top until now, they stand above every window come forward meanwhile, below this one, in
  // the order they stood (not those another window's coming forward let fall behind before).
  std::sort(inCimaFinora.begin(), inCimaFinora.end(), [](const QWidget* a, const QWidget* b) {
    return a->property(kDavanti).toLongLong() < b->property(kDavanti).toLongLong();
  });
  for (QWidget* altra : inCimaFinora) {
    inPrimoPiano(*altra, false);
    portaDavanti(*altra);
  }
  portaDavanti(window);
  if (window.property(kInPrimoPiano).toBool()) inPrimoPiano(window, true);
  const bool mostrata = window.isVisible();
  if (!mostrata) window.setProperty(kAperta, prossimoDavanti());
  window.setProperty(kPortataAvanti, true);
  // Standing shrunk, it takes its whole size back where the room is free now (the windows beside it
  // closed, or behind the structure window).
  if (mostrata && !grande(window) && trovaDimensioneIntera(window) != nullptr) {
    ricollocaIntera(window);
  } else if (!grande(window)) {
    collocaTraLeAltre(window);
  }
  window.setProperty(kPortataAvanti, QVariant());
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  // Shown again after it was hidden, its native window would put its frame where its content stood.
  if (!mostrata && !grande(window)) window.setGeometry(window.geometry());
  window.show();
  // A window laid out as it is shown (a menu bar's height) may have grown past the place found for
  // it, and its frame is known only now: placed again where it does not stand clear.
  if (!grande(window) && !mostrata) {
    window.setProperty(kComeNuova, true);
    collocaTraLeAltre(window);
    window.setProperty(kComeNuova, QVariant());
  }
  window.raise();
  window.activateWindow();
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

QString testoMostrabile(const QString& text) {
  QString shown = text;
  for (QChar& c : shown) {
    if (base::carattereNascosto(c.unicode())) c = QChar::ReplacementCharacter;
  }
  return shown;
}

}  // namespace ui
