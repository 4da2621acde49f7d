/*
 * Wires the section window's close and save controls, looked up by object name; a control that is
 * not found is simply left unconnected. Both close controls unload the FrmSez window through the
 * context's window registry, and the save button runs salvaSezione.
 */
#include "app/legacy/FrmSezLegacy.h"

#include <QAction>
#include <QPushButton>

#include "app/context/AppContext.h"
#include "app/editors/FrmSez.h"
#include "app/legacy/Compagno.h"

namespace legacy {

FrmSezLegacy::FrmSezLegacy(editors::FrmSez& sezioni, context::AppContext& context)
    : QObject(&sezioni), sezioni_(sezioni) {
  setObjectName("FrmSezLegacy");
  // The lambda captures the context by reference, so the AppContext must outlive these
  // connections.
  const auto chiudi = [&context] { context.windows().unload<editors::FrmSez>(); };
  if (auto* menu = sezioni.findChild<QAction*>(QStringLiteral("MnuChiudi"))) {
    connect(menu, &QAction::triggered, this, chiudi);
  }
  if (auto* button = sezioni.findChild<QPushButton*>(QStringLiteral("SSCommand1"))) {
    connect(button, &QPushButton::clicked, this, chiudi);
  }
  if (auto* button = sezioni.findChild<QPushButton*>(QStringLiteral("SSCommand2"))) {
    connect(button, &QPushButton::clicked, this, [this] { salvaSezione(); });
  }
}

FrmSezLegacy& FrmSezLegacy::of(editors::FrmSez& sezioni) { return companion<FrmSezLegacy>(sezioni); }

void FrmSezLegacy::salvaSezione() {
  (void)sezioni_.memorizzaSospesi();  // what is not stored is told, and stays typed in its box
}

}  // namespace legacy
