/*
 * Lays out the Quenzar window's hidden file frame and wires its two browse buttons to DialogoFile
 * objects, whose chosen names go back to the window as the calculation's input and output files. A
 * DialogoFile shows either its replaceable Mostra function or a non-native QFileDialog, and keeps
 * the last chosen name so the next showing starts from it. An event filter on the two boxes
 * selects their whole text whenever they gain focus.
 */
#include "app/legacy/FormQuenzarLegacy.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/enginewindow/FormQuenzar.h"
#include "app/legacy/Compagno.h"

namespace legacy {

namespace {

// The dialog always stays in open mode; nuovo only switches to AnyFile so that a name not yet on
// disk can be chosen.
std::optional<QString> dialogoQt(QWidget* parent, const QString& filtro, const QString& iniziale, bool nuovo) {
  QFileDialog dialogo(parent);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  dialogo.setFileMode(nuovo ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialogo.setNameFilter(filtro);
  if (!iniziale.isEmpty()) dialogo.selectFile(iniziale);
  // Cancelling, or accepting with nothing selected, gives nullopt so the held name stays as it
  // was.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
  return dialogo.selectedFiles().front();
}

}  // namespace

// On cancel the earlier name is returned, which may be empty on a first showing.
const QString& DialogoFile::apri(QWidget* parent) {
  const std::optional<QString> scelto =
      mostra_ ? mostra_(parent, filtro_, nome_, nuovo_) : dialogoQt(parent, filtro_, nome_, nuovo_);
  if (scelto) nome_ = *scelto;
  return nome_;
}

FormQuenzarLegacy::FormQuenzarLegacy(enginewindow::FormQuenzar& form) : QObject(&form), form_(form) {
  setObjectName("FormQuenzarLegacy");
  // These children must already exist in the window, since all three are used below.
  auto* frmFile = form.findChild<QWidget*>(QStringLiteral("FrmFile"));
  auto* txtFi = form.findChild<QLineEdit*>(QStringLiteral("TxtFi"));
  auto* txtFo = form.findChild<QLineEdit*>(QStringLiteral("TxtFo"));
  // Below the visible area, hidden for the life of the window.
  frmFile->setGeometry(0, form.height() + 10, 600, 70);
  frmFile->hide();
  auto etichetta = [frmFile](const char* nome, const QString& testo, int top) {
    auto* l = new QLabel(testo, frmFile);
    l->setObjectName(nome);
    l->setGeometry(8, top, 100, 24);
  };
  etichetta("LblFi", QStringLiteral("File di input"), 8);
  etichetta("Lblfo", QStringLiteral("File di output"), 38);
  txtFi->setGeometry(112, 8, 380, 24);
  txtFi->hide();
  txtFo->setGeometry(112, 38, 380, 24);
  QPushButton* sfogliaFi = hiddenButton(frmFile, "CmbSfogliaFi", QStringLiteral("Sfoglia"), QRect(500, 8, 90, 24));
  QPushButton* sfogliaFo = hiddenButton(frmFile, "CmbSfogliaFo", QStringLiteral("Sfoglia"), QRect(500, 38, 90, 24));
  sfogliaFi->show();  // inside the hidden frame
  sfogliaFo->show();
  connect(sfogliaFi, &QPushButton::clicked, this, &FormQuenzarLegacy::cmbSfogliaFi);
  connect(sfogliaFo, &QPushButton::clicked, this, &FormQuenzarLegacy::cmbSfogliaFo);
  txtFi->installEventFilter(this);
  txtFo->installEventFilter(this);
}

FormQuenzarLegacy& FormQuenzarLegacy::of(enginewindow::FormQuenzar& form) {
  return companion<FormQuenzarLegacy>(form);
}

void FormQuenzarLegacy::cmbSfogliaFi() {
  // A cancelled dialog with an earlier choice hands that same name to the window again; an empty
  // name changes nothing.
  const QString& nome = cdbFi_.apri(&form_);
  if (!nome.isEmpty()) form_.setFileInputCalcolo(nome);
}

void FormQuenzarLegacy::cmbSfogliaFo() {
  const QString& nome = cdbFo_.apri(&form_);
  if (!nome.isEmpty()) form_.setFileOutputCalcolo(nome);
}

// The filter is installed only on TxtFi and TxtFo, which is what makes the QLineEdit cast below
// hold.
bool FormQuenzarLegacy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    auto* box = static_cast<QLineEdit*>(watched);
    // The event is delivered here by hand, so the filter returns true to keep it from reaching the
    // box a second time.
    box->event(event);  // the box's own focus handling first, then the whole text
    box->selectAll();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace legacy
