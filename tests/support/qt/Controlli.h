#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace testsupport {

// A control of a window by its name; fails the test when missing.
template <class T = QWidget>
T* control(QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(nullptr, found) << name;
  return found;
}

// A click on a button of the window, as the user would make it.
inline void click(QWidget& window, const char* name) {
  if (auto* button = control<QAbstractButton>(window, name)) button->click();
}

// A pointer event on `w` at `at` (pixels) as the window system sends it: a
// press holds its button, a move has none.
inline void mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

// A press and a release of the left button on `w` at `at` (pixels).
inline void clickAt(QWidget& w, QPointF at) {
  mouse(w, QEvent::MouseButtonPress, at);
  mouse(w, QEvent::MouseButtonRelease, at);
}

// Counts the paintings of a widget from its making to its end.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& w) { w.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace testsupport
