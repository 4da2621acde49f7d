#pragma once

#include <QWidget>

#include "ui/Windows.h"

namespace model {
class AppContext;
}

namespace enginewindow {

// The About window: "Informazioni su Brelvox", the version line and "Chiudi",
// which unloads it.
class formAbout : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit formAbout(model::AppContext& context);
};

}  // namespace enginewindow
