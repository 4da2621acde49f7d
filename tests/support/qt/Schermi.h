#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>

namespace testsupport {

// The title bar and border a window manager adds around a window, measured
// under openbox (_NET_FRAME_EXTENTS of a window on Xvfb): 1 pixel left and
// right, 20 at the top, 5 at the bottom. The platform of the tests adds its
// own 2 pixels; the windows must stand whole on the screen with these.
inline constexpr QMargins kCorniceWM(1, 20, 1, 5);

// A window's frame as a window manager draws it: the one it tells under a
// real one (tests/support/qt/sotto-openbox.sh), else the measured margins
// round the window (the offscreen platform's own frame is 2 pixels).
inline QRect corniceWM(const QWidget& window) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return window.frameGeometry();
  return window.geometry().marginsAdded(kCorniceWM);
}

// The events of what the program did handled, those it posts as it handles
// them (a window placed again after another moved) too, and under a real
// window manager its answers as well: the windows' frames, places and states
// no longer changing over a few rounds (a window manager moves and frames a
// window some time after the program asks).
inline void finestreFerme() {
  const auto stato = [] {
    QList<QRect> r;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) r << w->frameGeometry() << w->geometry() << QRect(int(w->windowState()), 0, 0, 0);
    }
    return r;
  };
  const bool gestoreVero = QGuiApplication::platformName() != QLatin1String("offscreen");
  const int giriFermi = gestoreVero ? 4 : 2;
  QElapsedTimer tempo;
  tempo.start();
  QApplication::processEvents();
  QList<QRect> prima = stato();
  // Under a window manager every window shown has its frame (title bar and border) once managed.
  const auto incorniciate = [gestoreVero] {
    if (!gestoreVero) return true;
    const QList<QWidget*> finestre = QApplication::topLevelWidgets();
    return std::all_of(finestre.begin(), finestre.end(), [](const QWidget* w) {
      const Qt::WindowType tipo = w->windowType();
      return !w->isVisible() || (tipo != Qt::Window && tipo != Qt::Dialog) || w->frameGeometry() != w->geometry();
    });
  };
  for (int fermi = 0; (fermi < giriFermi || !incorniciate()) && tempo.elapsed() < 5000;) {
    if (gestoreVero) {
      QTest::qWait(20);
    } else {
      QApplication::processEvents();
    }
    const QList<QRect> ora = stato();
    fermi = ora == prima ? fermi + 1 : 0;
    prima = ora;
  }
}

// The screens the windows are tried on: the offscreen platform's file of each
// (tests/support/qt/schermo-*.json, named by BRELVOX_SCHERMO_PROVA) and the
// size the windows see, the last one scaled by 2.
struct SchermoProva {
  const char* file;
  QSize logico;
};
inline constexpr std::array<SchermoProva, 4> kSchermiProva = {{{"schermo-1280x720.json", {1280, 720}},
                                                               {"schermo-1366x768.json", {1366, 768}},
                                                               {"schermo-1920x1080.json", {1920, 1080}},
                                                               {"schermo-2732x1536.json", {1366, 768}}}};

}  // namespace testsupport
