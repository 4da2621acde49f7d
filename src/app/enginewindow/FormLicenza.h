#pragma once

#include <QWidget>

#include "app/ui/Windows.h"

namespace context {
class AppContext;
}

namespace enginewindow {

// The licence window "Licenza d'uso": white, centred when it loads, a title,
// the picture behind everything, the licence text (read-only) and "&Chiudi",
// which unloads it.
class FormLicenza : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FormLicenza(context::AppContext& context);

 protected:
  void load() override;
};

}  // namespace enginewindow
