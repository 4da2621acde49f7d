#include "app/enginewindow/formAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/context/AppContext.h"
#include "app/enginewindow/Documenti.h"
#include "app/ui/WindowUtils.h"
#include "base/Versione.h"

namespace enginewindow {

namespace {

QLabel* etichetta(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// The document of the seismic forces where the install puts it.
QString documentoSismico(const context::AppContext& context) {
  return QString::fromStdString((cartellaDocumenti(context.programFolder()) / "docs" / "seismic.md").string());
}

}  // namespace

formAbout::formAbout(context::AppContext& context) {
  const QString titolo = ui::defaultTitle();
  setWindowTitle(QStringLiteral("Informazioni su ") + titolo);
  ui::setFixedBorder(*this, QSize(420, 330));

  auto* icona = new QLabel(this);
  icona->setObjectName(QStringLiteral("picIcon"));
  icona->setPixmap(QPixmap(QStringLiteral(":/enginewindow/brelvox.png")));
  icona->setGeometry(16, 16, 32, 32);
  setWindowIcon(QIcon(QStringLiteral(":/enginewindow/brelvox.png")));

  QLabel* nome = etichetta(this, "lblTitle", titolo, QRect(60, 12, 300, 36));
  QFont grande = nome->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.8);
  grande.setBold(true);
  nome->setFont(grande);
  etichetta(this, "Versione", QStringLiteral("Versione ") + QString::fromLatin1(base::kVersione),
            QRect(60, 50, 300, 20));
  etichetta(this, "lblDescription",
            QStringLiteral("Calcolo di edifici a telai in cemento armato su impalcati rigidi, "
                           "con analisi statica e modale."),
            QRect(20, 80, 380, 36));
  QLabel* ipotesi = etichetta(
      this, "lblIpotesi",
      QStringLiteral("Le ipotesi di calcolo delle forze sismiche sono descritte in\n") + documentoSismico(context),
      QRect(20, 120, 380, 36));
  ipotesi->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is, never read as markup
  ipotesi->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The etched rule: a grey line with a white one beside it.
  auto* linea = new QFrame(this);
  linea->setObjectName(QStringLiteral("Line1"));
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  linea->setGeometry(16, 164, 388, 4);

  etichetta(this, "lblSviluppo", QStringLiteral("Sviluppo del software: gruppo di sviluppo di Brelvox."),
            QRect(20, 174, 380, 20));
  etichetta(this, "lblDisclaimer",
            QStringLiteral("Versione in prova: gli errori riscontrati possono essere segnalati al servizio di "
                           "assistenza del programma."),
            QRect(20, 198, 380, 36));

  // Where the jobs are kept: the one place the program says so (removing the
  // package leaves the folder and its jobs).
  QLabel* cartella =
      etichetta(this, "lblCartellaDati",
                QStringLiteral("Cartella dei dati: ") +
                    ui::testoMostrabile(QString::fromStdString(context.paths().dataFolder().string())),
                QRect(20, 240, 380, 36));
  cartella->setTextFormat(Qt::PlainText);  // a folder named like markup is shown by its name
  cartella->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName("Chiudi");
  chiudi->setGeometry(160, 284, 100, 30);
  connect(chiudi, &QPushButton::clicked, this, [&context] { context.windows().unload<formAbout>(); });
}

}  // namespace enginewindow
