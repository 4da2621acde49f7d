#include "app/ui/WindowUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cmath>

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

}  // namespace

QString primaCellaCopiata() {
  QString testo = QApplication::clipboard()->text();
  const qsizetype fine = testo.indexOf(QRegularExpression(QStringLiteral("[\t\r\n]")));
  if (fine >= 0) testo.truncate(fine);
  return testo;
}

void followResize(QWidget& area, std::function<void(QSize)> place) {
  place(area.size());
  new ResizeFollower(area, std::move(place));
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

// Changing window flags re-creates the native window and hides it.
void setFlagsKeepingVisibility(QWidget& window, Qt::WindowFlags flags) {
  const bool visible = window.isVisible();
  window.setWindowFlags(flags);
  if (visible) window.show();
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

void centreOnScreen(QWidget& window) {
  const QRect screen = window.screen()->geometry();
  window.move(screen.x() + (screen.width() - window.width()) / 2,
              screen.y() + (screen.height() - window.height()) / 2);
}

void MettiInPrimoPiano(QWidget& window) {
  setFlagsKeepingVisibility(window, window.windowFlags() | Qt::WindowStaysOnTopHint);
  window.move(10, 10);
}

void showInFront(QWidget& window) {
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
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
