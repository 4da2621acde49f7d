#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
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

}  // namespace testsupport
