#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace structure {

// The hint line PannelloSuggerimenti (SSPanel16) of the structure window: the
// hint of the control the pointer enters or moves over, cleared with the
// arrow pointer on the window's bare surface.
class Suggerimenti : public QObject {
  Q_OBJECT

 public:
  // `finestra`: the window whose pointer the bare surface sets.
  Suggerimenti(QWidget& finestra, QWidget* central);

  // The hint the line shows while the pointer is over `control`.
  void aggiungi(QWidget* control, const QString& hint);
  QString testo() const;
  void setTesto(const QString& hint);
  // The pointer over the window outside every control.
  void superficieNuda();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& finestra_;
  QLabel* pannello_ = nullptr;
  QHash<QObject*, QString> suggerimenti_;
};

}  // namespace structure
