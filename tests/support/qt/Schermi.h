#pragma once

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <array>

namespace testsupport {

// The title bar and border a window manager adds around a window, measured
// under openbox (_NET_FRAME_EXTENTS of a window on Xvfb): 1 pixel left and
// right, 20 at the top, 5 at the bottom. The platform of the tests adds its
// own 2 pixels; the windows must stand whole on the screen with these.
inline constexpr QMargins kCorniceWM(1, 20, 1, 5);

// A window's frame as a window manager draws it.
inline QRect corniceWM(const QWidget& window) { return window.geometry().marginsAdded(kCorniceWM); }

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
