#pragma once

#include <QMainWindow>

#include "ui/Windows.h"

namespace model {
class AppContext;
}

namespace enginewindow {

// The engine window "Quenzar". For now a placeholder that records the
// pre-check asked of it.
class FormQuenzar : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FormQuenzar(model::AppContext& context);

  // Fills the list of the open job's missing data; does not show the window.
  void Pre_Verifica();
  int preVerificaCalls() const { return preVerificaCalls_; }

 private:
  int preVerificaCalls_ = 0;
};

}  // namespace enginewindow
