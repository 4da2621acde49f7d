/*
 * Builds the fixed 360×160 About window, which holds a label with the text of numeric::kVersione
 * and a "Chiudi" button that unloads the window through the context's window registry.
 */
#include "enginewindow/formAbout.h"

#include <QLabel>
#include <QPushButton>

#include "model/AppContext.h"
#include "numeric/Versione.h"
#include "ui/WindowUtils.h"

namespace enginewindow {

formAbout::formAbout(model::AppContext& context) {
  setWindowTitle(QStringLiteral("Informazioni su Brelvox"));
  ui::setFixedBorder(*this, QSize(360, 160));
  auto* versione = new QLabel(QStringLiteral("Versione ") + QString::fromLatin1(numeric::kVersione), this);
  versione->setObjectName("Versione");
  versione->setGeometry(20, 20, 320, 20);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName("Chiudi");
  chiudi->setGeometry(250, 120, 90, 28);
  // The lambda captures the context by reference, so the context must outlive this window.
  connect(chiudi, &QPushButton::clicked, this, [&context] { context.windows().unload<formAbout>(); });
}

}  // namespace enginewindow
