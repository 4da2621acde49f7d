/*
 * Builds the licence window by hand at fixed pixel positions: a stretched picture filling the
 * whole 520 x 420 area, a title, a read-only text box filled from a resource file, and a close
 * button that unloads the window through the application context.
 */
#include "app/enginewindow/FormLicenza.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/context/AppContext.h"
#include "app/ui/WindowUtils.h"

namespace enginewindow {

FormLicenza::FormLicenza(context::AppContext& context) {
  setWindowTitle(QStringLiteral("Licenza d'uso"));
  ui::setFixedBorder(*this, QSize(520, 420));
  QPalette bianco = palette();
  bianco.setColor(QPalette::Window, Qt::white);
  setPalette(bianco);
  setAutoFillBackground(true);

  // Created first so that the later siblings are drawn over it, as a background.
  auto* immagine = new QLabel(this);
  immagine->setObjectName(QStringLiteral("Image1"));
  immagine->setPixmap(QPixmap(QStringLiteral(":/enginewindow/licenza.png")));
  immagine->setScaledContents(true);
  immagine->setGeometry(0, 0, 520, 420);

  auto* titolo = new QLabel(QStringLiteral("Licenza d'uso del programma Brelvox"), this);
  titolo->setObjectName(QStringLiteral("Label1"));
  titolo->setAlignment(Qt::AlignCenter);
  QFont grande = titolo->font();
  // Half again the inherited size, so a 10-point font becomes 15-point.
  grande.setPointSizeF(grande.pointSizeF() * 1.5);
  grande.setBold(true);
  titolo->setFont(grande);
  titolo->setGeometry(20, 12, 480, 36);

  auto* testo = new QPlainTextEdit(this);
  testo->setObjectName(QStringLiteral("Text1"));
  testo->setReadOnly(true);
  testo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFile licenza(QStringLiteral(":/enginewindow/licenza.txt"));
  // If the resource cannot be opened, the box stays empty; the bytes are read as UTF-8.
  if (licenza.open(QIODevice::ReadOnly)) testo->setPlainText(QString::fromUtf8(licenza.readAll()));
  testo->setGeometry(20, 56, 480, 306);

  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName("Chiudi");
  chiudi->setGeometry(210, 374, 100, 30);
  // The lambda holds the context by reference, so the context must outlive this window.
  connect(chiudi, &QPushButton::clicked, this, [&context] { context.windows().unload<FormLicenza>(); });
}

void FormLicenza::load() { ui::centreOnScreen(*this); }

}  // namespace enginewindow
