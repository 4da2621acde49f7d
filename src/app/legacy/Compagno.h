#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <stdexcept>
#include <string>

class QWidget;

// What the legacy companions share: finding a companion on its window, and
// the hidden controls the load hooks add.
namespace legacy {

// The companion C of a window: its direct child of that class. Throws
// std::logic_error when the window has none (installa was not called).
template <class C>
C& companion(QObject& window) {
  C* found = window.findChild<C*>(QString(), Qt::FindDirectChildrenOnly);
  if (found == nullptr) {
    throw std::logic_error(std::string("no legacy companion ") + C::staticMetaObject.className());
  }
  return *found;
}

// The text box `name` of the window, wherever it lies in it; when there is
// none, a new hidden box under `parent` holding the design text.
QLineEdit* holder(QWidget& window, QWidget* parent, const char* name, const QString& designText);

// A hidden button under `parent` at a place in pixels.
QPushButton* hiddenButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);

}  // namespace legacy
