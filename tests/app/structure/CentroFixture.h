#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/DrawingSurface.h"
#include "support/qt/Controlli.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/StructureWindowTest.h"

namespace structuretest {

using testsupport::scritturaFallita;

// Scripted dialogs that also run `onPrompt` when a box shows (to see what is on screen then).
class Dialogs : public testsupport::ScriptedDialogs {
 public:
  std::function<void()> onPrompt;

 protected:
  bool message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) override {
    if (onPrompt) onPrompt();
    return ScriptedDialogs::message(kind, text, title, icon);
  }
};

// The structure window's world, with dialogs that can look at the screen.
class CentroTest : public testsupport::StructureWindowTest<Dialogs> {
 protected:
  std::int64_t job(const std::string& name, int storeys = 3, int nX = 2, int nY = 2) {
    return jobOf(name, storeys, nX, nY);
  }

  // A control of the structure window by its name; fails the test when missing.
  template <class T = QWidget>
  T* control(const char* name) {
    return testsupport::control<T>(centro(), name);
  }
  QString label(const char* name) { return control<QLabel>(name)->text(); }
  QAction* item(const char* name) { return control<QAction>(name); }

  // The pointer on the drawing at a world point.
  void mouse(QEvent::Type type, QPointF world, Qt::MouseButton button = Qt::LeftButton) {
    ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
    testsupport::mouse(s, type, s.toPixel(world), button);
  }
  void clickAt(QPointF world) {
    ui::DrawingSurface& s = centro().areaDisegno().drawingSurface();
    testsupport::clickAt(s, s.toPixel(world));
  }
  void hoverAt(QPointF world) { mouse(QEvent::MouseMove, world); }
};

}  // namespace structuretest
