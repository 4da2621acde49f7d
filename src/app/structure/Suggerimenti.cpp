/*
 * Shows a control's hint in one panel label when the pointer enters or moves over that control,
 * using a filter installed on each control registered by aggiungi. superficieNuda sets the arrow
 * cursor on the window and empties the label.
 */
#include "app/structure/Suggerimenti.h"

#include <QEvent>
#include <QLabel>

#include "app/structure/CentroComune.h"

namespace structure {

Suggerimenti::Suggerimenti(QWidget& finestra, QWidget* central) : finestra_(finestra) {
  pannello_ = pannello(central, "SSPanel16", QString(), 120, 960, 6975, 240);
  pannello_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Suggerimenti::aggiungi(QWidget* control, const QString& hint) {
  // Registering the same control again replaces its hint, since the hash keeps one entry per
  // control.
  suggerimenti_.insert(control, hint);
  control->installEventFilter(this);
}

QString Suggerimenti::testo() const { return pannello_->text(); }

void Suggerimenti::setTesto(const QString& hint) { pannello_->setText(hint); }

void Suggerimenti::superficieNuda() {
  finestra_.setCursor(Qt::ArrowCursor);
  setTesto(QString());
}

bool Suggerimenti::eventFilter(QObject* watched, QEvent* event) {
  if (suggerimenti_.contains(watched) && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
    setTesto(suggerimenti_.value(watched));
  }
  // Returning false lets every event still reach the control itself.
  return false;
}

}  // namespace structure
