/*
 * Builds the hidden controls that the legacy load hooks add to a window.
 */
#include "app/legacy/Compagno.h"

#include <QWidget>

namespace legacy {

QLineEdit* holder(QWidget& window, QWidget* parent, const char* name, const QString& designText) {
  // The search covers all of the window's descendants, so a box found there keeps its own text,
  // not designText.
  if (auto* found = window.findChild<QLineEdit*>(QString::fromLatin1(name))) return found;
  auto* box = new QLineEdit(designText, parent);
  box->setObjectName(name);
  box->hide();
  return box;
}

QPushButton* hiddenButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  button->hide();
  return button;
}

}  // namespace legacy
