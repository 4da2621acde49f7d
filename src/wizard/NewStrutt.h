#pragma once

#include <QWidget>

#include "ui/Windows.h"

namespace model {
class AppContext;
}

namespace wizard {

// The new-structure wizard. For now only its window; the job list shows it
// modeless. Its pages and the saving of a new job come with the wizard's own work.
class NewStrutt : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit NewStrutt(model::AppContext& context);
};

}  // namespace wizard
