/*
 * Builds a fixed-size modal dialog that asks which kind of input file to run, offering three radio
 * options in a group box plus OK and Annulla buttons. The constructor empties the engine window's
 * chosen program, so cancelling or closing the dialog leaves it empty. OK writes the code of the
 * checked option and then accepts. Only the space-frame option is enabled, and it starts checked.
 */
#include "app/enginewindow/FormSceltaProgramma.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/enginewindow/FormQuenzar.h"
#include "app/ui/WindowUtils.h"

namespace enginewindow {

namespace {

// Places each option at a fixed height inside the group box, with the same left edge and size for
// all three.
QRadioButton* opzione(QWidget* parent, const char* name, const QString& caption, int top, bool enabled) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(QString::fromLatin1(name));
  option->setGeometry(16, top, 240, 24);
  option->setEnabled(enabled);
  return option;
}

QPushButton* pulsante(QWidget* parent, const char* name, const QString& caption, int left) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Both buttons share the row at y 150, below the group box, which ends at 136.
  button->setGeometry(left, 150, 100, 30);
  return button;
}

}  // namespace

FormSceltaProgramma::FormSceltaProgramma(FormQuenzar& quenzar)
    : QDialog(&quenzar, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      quenzar_(quenzar) {
  setObjectName(QStringLiteral("FormSceltaProgramma"));
  setWindowTitle(QStringLiteral("Tipologia del file di input"));
  setFixedSize(300, 194);
  ui::titoloIntero(*this);
  setModal(true);
  auto* scelta = new QGroupBox(QStringLiteral("Scelta tipologia"), this);
  scelta->setGeometry(12, 10, 276, 126);
  opbRET_ = opzione(scelta, "OpbRET", QStringLiteral("Telaio a maglie rettangolari"), 26, false);
  opbGEN_ = opzione(scelta, "OpbGEN", QStringLiteral("Telaio piano generico"), 58, false);
  opbSPA_ = opzione(scelta, "OpbSPA", QStringLiteral("Telaio spaziale"), 90, true);
  opbSPA_->setChecked(true);
  QPushButton* cmbOK = pulsante(this, "CmbOK", QStringLiteral("OK"), 40);
  QPushButton* cmbAnnulla = pulsante(this, "CmbAnnulla", QStringLiteral("Annulla"), 160);
  cmbOK->setDefault(true);
  connect(cmbOK, &QPushButton::clicked, this, [this] { ok(); });
  connect(cmbAnnulla, &QPushButton::clicked, this, &QDialog::reject);
  quenzar_.setProgrammaScelto(QString());
}

void FormSceltaProgramma::ok() {
  // Pairs each option with the code it writes. Radio buttons that share a parent exclude one
  // another, so at most one matches. If none is checked, the value stays empty as the constructor
  // left it.
  const std::pair<QRadioButton*, const char*> risposte[] = {{opbRET_, "RET"}, {opbGEN_, "GEN"}, {opbSPA_, "SPA"}};
  for (const auto& [opzione, risposta] : risposte) {
    if (opzione->isChecked()) quenzar_.setProgrammaScelto(QString::fromLatin1(risposta));
  }
  accept();
}

}  // namespace enginewindow
