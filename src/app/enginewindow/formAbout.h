#pragma once

#include <QWidget>

#include "app/ui/Windows.h"

namespace context {
class AppContext;
}

namespace enginewindow {

// The About window "Informazioni su Brelvox": the program's icon, title and
// version, the credits and, under an etched rule, the development credits
// and the notice of a version under test; "Chiudi" unloads it. Its legacy
// operations (system information, registry values) are legacy::FormAboutLegacy.
class formAbout : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit formAbout(context::AppContext& context);
};

}  // namespace enginewindow
