/*
 * Builds the fixed-size licence window. Its "Chiudi" button unloads the window through the
 * context's window registry, and load() centres the window on screen each time it is loaded.
 */
#include "enginewindow/FormLicenza.h"

#include <QPushButton>

#include "model/AppContext.h"
#include "ui/WindowUtils.h"

namespace enginewindow {

FormLicenza::FormLicenza(model::AppContext& context) {
  setWindowTitle(QStringLiteral("Licenza d'uso"));
  ui::setFixedBorder(*this, QSize(360, 160));
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName("Chiudi");
  chiudi->setGeometry(250, 120, 90, 28);
  connect(chiudi, &QPushButton::clicked, this, [&context] { context.windows().unload<FormLicenza>(); });
}

void FormLicenza::load() { ui::centreOnScreen(*this); }

}  // namespace enginewindow
