#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QWidget;

namespace ui {

// Screen pixels of a length given in twips (15 twips a pixel), rounded: 4300 -> 287.
int twipsToPx(int twips);

// A control's geometry from its place and size in twips.
QRect twipsRect(int left, int top, int width, int height);

// A fixed-border window: the size cannot change and there are no minimise
// and maximise buttons (the close box stays).
void setFixedBorder(QWidget& window, QSize size);

// The width a window needs to show its whole title on the title bar: the
// title as the desktop shows it, followed by the program's name, and room
// for the bar's buttons.
int larghezzaTitolo(const QString& title);
// The window made at least that wide (its least width too, unless fixed),
// now and at each change of its title.
void titoloIntero(QWidget& window);

// The title bar and border a window manager adds around a window, the least a
// window's frame is taken to have: the platform tells a window's own only once
// it is shown, and some never. Those of openbox, measured: 1 pixel left and
// right, a title bar of 20 at the top, a handle of 5 at the bottom.
inline constexpr QMargins kCorniceMinima(1, 20, 1, 5);
// The frame of the window as the platform tells it, never less than kCorniceMinima; for a window
// the window manager has not framed yet, the frame of the last one framed neither maximised nor
// full screen (a maximised window has no side borders), else kCorniceMinima.
QMargins marginiCornice(const QWidget& window);
// The window's frame on the screen, title bar and border included (marginiCornice).
QRect corniceFinestra(const QWidget& window);

// left = (screen width - window width) / 2, top likewise.
void centreOnScreen(QWidget& window);

// The last load step of the small editors: top-most, moved to the screen
// position (10, 10), size kept, as wide as its title. Such a window is kept
// on top while it is in front (showInFront), and gives way (stops being
// top-most) when another window is brought to the front.
void MettiInPrimoPiano(QWidget& window);

// A control that the windows brought to the front never cover (the
// structure window's menu bar, buttons, lists, boxes and read-outs, the job
// list's "Progetto"), as long as the control shows and no maximised window
// stands over it while its own window is not the active one.
// The windows shown are placed again together as the control's window is
// maximised, restored or resized: all at their whole size first, then each in
// the order they were opened, moved as little as it takes; on a maximised
// window, placed as they are when opened in that order on it.
void lasciaRaggiungibile(QWidget& control);

// A window collocaTraLeAltre never shrinks (the job list, whose rows and
// commands are the way back to every job): with no room for it whole beside
// the others, it stands whole over them.
void lasciaIntera(QWidget& window);

// A part of a control that the windows brought to the front leave in sight
// where the screen has room for it (the structure window's drawn plan, whose
// columns are clicked while the other windows are open): `parte` gives it in
// the control's pixels, asked each time a window is placed; an empty one is none.
void lasciaInVista(QWidget& control, std::function<QRect()> parte);

// The one rule that places a window among the others shown: where its frame,
// on the screen, covers no control of another window: the controls marked
// lasciaRaggiungibile, and every window that does not fill the screen, whole
// (a window filling it, the structure window, is otherwise its drawing).
// Opened or brought forward (showInFront), it leaves their parts marked
// lasciaInVista in sight where the screen has room, else goes whole over the
// drawing; shown already and placed again for a change (widened, the structure
// window restored, a window closed), it moves as little as it takes, over the
// drawing or not; with no room for it whole there
// either, it goes in the largest room over the drawing (120 x 80 pixels at
// least), shrunk to it, its content scrolled (opened again, it first takes
// its whole size back); with no such room, room made for it: the windows in
// sight that mark no controls of their own placed again with it, all shrunk
// to the same fraction of their whole size (ui::lasciaIntera's whole), clear
// of each other; with no room even so, over the other windows, never over the
// marked controls, and least over the other windows. Its place when that qualifies and the window is
// shown already (it stays where it stands), else the nearest that does for a
// window shown already, else the highest place that
// does, then the one furthest right: the windows packed from the top right,
// the most room left below them and to their left, where the plan is drawn.
// A window closed or hidden gives its room back: the windows still shrunk placed again by the
// same rule, at their whole size first.
void collocaTraLeAltre(QWidget& window);
// The windows shown over `control`, a control marked lasciaRaggiungibile that has just come into
// sight (a panel over the drawing), placed again among the others (collocaTraLeAltre), clear of it.
void scostaFinestreDa(const QWidget& control);
// A window shrunk by collocaTraLeAltre given back its whole size (before a change of that size).
void ripristinaDimensione(QWidget& window);
// Shown maximised. The first time, it is given a place to be restored to, its frame at the
// screen's top-left corner.
void mostraIngrandita(QWidget& window);

// Shown, restored when minimised (a maximised window stays maximised), raised
// above the other windows and made the active one, with the focus. A window
// neither maximised nor full screen is placed where it covers no control to
// be left reachable (collocaTraLeAltre); one kept on top (MettiInPrimoPiano) is
// top-most again, and every other window kept on top gives way to this one.
void showInFront(QWidget& window);

// Tab and Shift+Tab, also with Ctrl, take the focus from the grid to the
// window's next or previous control, as from any other control: the grid's
// cells are walked by the arrows, and what is typed after a focus key never
// lands in a cell the key moved to.
void tabEsceDallaGriglia(QAbstractItemView& grid);

// The fixed-pitch face of listings on screen and on paper (in place of Courier New).
QFont fixedPitchFont(double pointSize);

// The width of a grid's column that shows its heading whole: `larghezza`, or
// the least more where the heading needs it, on one line, or on the lines of
// a header that wraps its headings (as tall as it is).
int larghezzaConIntestazione(const QHeaderView& header, const QString& intestazione, int larghezza);

// Among the view's columns first..end-1, the one that shows nearest `column`:
// itself, else the first to its right, else the first to its left; -1 when none shows.
int nearestShownColumn(const QTableView& view, int column, int first, int end);

// What Ctrl+V puts into one grid cell: the clipboard's text up to its first
// tab or line end, the first of the cells copied from a sheet; none when the
// clipboard holds no text (nothing copied, or a picture), which would
// otherwise empty the cell.
std::optional<QString> primaCellaCopiata();

// Controls placed by hand in `area` follow its size: `place` runs now with
// the area's size and again at each of its resizes.
void followResize(QWidget& area, std::function<void(QSize)> place);

// The busy pointer for the life of the object.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// A text stored by anyone (a job's name) as a window shows it: a control
// character (NUL, a line end) or a mark that turns the direction of what
// follows becomes U+FFFD, so that the rest is neither cut nor reversed
// (base::testoMostrabile for a UTF-8 text).
QString testoMostrabile(const QString& text);

}  // namespace ui
