#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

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

// left = (screen width - window width) / 2, top likewise.
void centreOnScreen(QWidget& window);

// The last load step of the small editors: top-most, moved to the screen
// position (10, 10), size kept.
void MettiInPrimoPiano(QWidget& window);

// Shown, restored when minimised (a maximised window stays maximised), raised
// above the other windows and made the active one, with the focus.
void showInFront(QWidget& window);

// The fixed-pitch face of listings on screen and on paper (in place of Courier New).
QFont fixedPitchFont(double pointSize);

// Among the view's columns first..end-1, the one that shows nearest `column`:
// itself, else the first to its right, else the first to its left; -1 when none shows.
int nearestShownColumn(const QTableView& view, int column, int first, int end);

// What Ctrl+V puts into one grid cell: the clipboard's text up to its first
// tab or line end, the first of the cells copied from a sheet.
QString primaCellaCopiata();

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
