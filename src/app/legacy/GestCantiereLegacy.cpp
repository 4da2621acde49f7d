#include "app/legacy/GestCantiereLegacy.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <optional>
#include <string>

#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/legacy/Compagno.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/Dialogs.h"
#include "app/ui/WindowUtils.h"
#include "base/Descrittore.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace legacy {

namespace {

// The flag file's first value by the leading-number rule.
double valoreFlag(const std::string& testo) {
  const std::string riga = testo.substr(0, testo.find('\n'));
  return db::valPointOnly(riga.substr(0, riga.find(',')));
}

// The flag file anew with one number, written as a printed number is (a blank
// for the sign). A failure is silent.
void scriviFlag(const std::filesystem::path& file, int valore) {
  static_cast<void>(base::sostituisciFile(file, " " + std::to_string(valore) + "\n"));
}

}  // namespace

GestCantiereLegacy::GestCantiereLegacy(application::GestCantiere& lista, context::AppContext& context)
    : QObject(&lista), lista_(lista), context_(context) {
  setObjectName("GestCantiereLegacy");
  QWidget* central = lista.centralWidget();
  ssPanel1_ = central->findChild<QLabel*>(QStringLiteral("SSPanel1"));
  text1_ = holder(lista, central, "Text1", QString());
  text1_->setReadOnly(true);
  text2_ = holder(lista, central, "Text2", QString());
  numero_ = std::make_unique<ui::FieldBinding>(text1_, lista.bindings(), "NumCantiere", QStringLiteral("NumCantiere"));
  nome_ = std::make_unique<ui::FieldBinding>(text2_, lista.bindings(), "Nome", QStringLiteral("Nome"));
  for (QLineEdit* box : {text1_, text2_}) box->installEventFilter(this);
}

GestCantiereLegacy::~GestCantiereLegacy() = default;

GestCantiereLegacy& GestCantiereLegacy::of(application::GestCantiere& lista) {
  return companion<GestCantiereLegacy>(lista);
}

void GestCantiereLegacy::verificaDriverStampante() {
  const std::filesystem::path cartella = context_.programFolder();
  const std::filesystem::path flag = cartella / "driver.txt";
  std::optional<std::string> testo;
  base::ErroreFile errore;
  if (!base::leggiFileSeEsiste(flag, testo, errore)) {
    // There, but no file to read or rewrite (a FIFO, a folder): left as it is.
    context_.dialogs().info(
        QString::fromStdString(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Maiuscola, errore)) +
            QStringLiteral("."),
        ui::defaultTitle(), ui::Icon::Warning);
    return;
  }
  if (!testo) scriviFlag(flag, 0);  // missing: it reads as 0
  if (testo && valoreFlag(*testo) == 1) return;

  const ui::BusyCursor busy;
  // A start that fails counts as the missing file: 0 is written.
  for (bool avviato : application::GestCantiere::avviaRegistrazioneControllo(context_)) {
    if (!avviato) scriviFlag(flag, 0);
  }
  scriviFlag(flag, 1);
}

void GestCantiereLegacy::controlloTasto(int& keyAscii) {
  if (keyAscii == 45) return;
  if (keyAscii == 46) keyAscii = 44;
  if (keyAscii == 8 || keyAscii == 44) return;
  if (keyAscii < 48 || keyAscii > 57) keyAscii = 0;
}

bool GestCantiereLegacy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && ssPanel1_ != nullptr) {
    if (watched == text1_) ssPanel1_->setText(QStringLiteral("Numero cantiere"));
    if (watched == text2_) ssPanel1_->setText(QStringLiteral("Nominativo del cantiere"));
  }
  if (event->type() == QEvent::FocusOut && watched == text2_) {
    (void)lista_.bindings().memorizzaSospesi();  // what is not stored is told, and stays typed in its row
  }
  return false;
}

}  // namespace legacy
