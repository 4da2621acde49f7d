/*
 * Reads values from the system settings registry through the context's RegistroSistema and uses
 * them to start the system information program. getKeyValue opens a key, reads one value of at
 * most kCapienza bytes, turns a text or double-word value into a QString and closes the key again.
 * startSysInfo tries a full program path first, then a folder plus MSINFO32.EXE, and shows an
 * information box when neither starts.
 */
#include "app/legacy/FormAboutLegacy.h"

#include <cstddef>
#include <string>

#include "app/context/AppContext.h"
#include "app/enginewindow/formAbout.h"
#include "app/legacy/Compagno.h"
#include "app/ui/AvvioProgramma.h"
#include "app/ui/Dialogs.h"
#include "app/ui/RegistroSistema.h"
#include "base/Percorsi.h"
#include "engine/shell/Testo.h"

namespace legacy {

namespace {

// Byte limit passed to every registry read made by getKeyValue.
constexpr std::size_t kCapienza = 1024;

const QString kChiaveMsinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kChiaveCartella = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

}  // namespace

FormAboutLegacy::FormAboutLegacy(enginewindow::formAbout& about, context::AppContext& context)
    : QObject(&about), context_(context) {
  setObjectName("FormAboutLegacy");
}

FormAboutLegacy& FormAboutLegacy::of(enginewindow::formAbout& about) { return companion<FormAboutLegacy>(about); }

// Each successful open is matched by one chiudi, whether the value is read or not.
bool FormAboutLegacy::getKeyValue(std::uint32_t root, const QString& key, const QString& valueName,
                                  QString& keyVal) {
  ui::RegistroSistema& registro = context_.registroSistema();
  const std::optional<ui::RegistroSistema::Chiave> chiave = registro.apri(root, key);
  if (!chiave) {
    keyVal.clear();
    return false;
  }
  const std::optional<ui::RegistroSistema::Valore> valore = registro.leggi(*chiave, valueName, kCapienza);
  if (!valore) {
    keyVal.clear();
    registro.chiudi(*chiave);
    return false;
  }
  std::string dati(valore->dati.begin(), valore->dati.end());
  // Dropping a trailing zero byte leaves a double word's value unchanged, since that byte is its
  // most significant one.
  if (!dati.empty() && dati.back() == '\0') dati.pop_back();  // a text's final zero
  if (valore->tipo == ui::RegistroSistema::kTesto) {
    keyVal = QString::fromStdString(engine::daWindows1252(dati));
  } else if (valore->tipo == ui::RegistroSistema::kDoppiaParola) {
    std::uint64_t numero = 0;
    // Bytes are taken from last to first, so the first byte ends up lowest: bytes 10 27 00 00 give
    // 0x2710 and "&h2710".
    for (std::size_t k = dati.size(); k-- > 0;) numero = (numero << 8) | static_cast<unsigned char>(dati[k]);
    // A value of any other type still returns true, with keyVal left as the caller passed it.
    keyVal = QStringLiteral("&h") + QString::number(numero, 16).toUpper();
  }
  registro.chiudi(*chiave);
  return true;
}

void FormAboutLegacy::startSysInfo() {
  ui::AvvioProgramma& avvio = context_.avvioProgramma();
  QString percorso;
  if (getKeyValue(ui::RegistroSistema::kLocalMachine, kChiaveMsinfo, QStringLiteral("PATH"), percorso)) {
    // When the PATH value exists but the start fails, the folder value is not tried and the
    // message below follows.
    if (avvio.avvia(percorso, {})) return;
  } else if (getKeyValue(ui::RegistroSistema::kLocalMachine, kChiaveCartella, QStringLiteral("MSINFO"), percorso)) {
    const QString programma = percorso + QStringLiteral("/MSINFO32.EXE");
    // The file must exist before a start is attempted.
    if (base::EsisteFile(programma.toStdString()) && avvio.avvia(programma, {})) return;
  }
  context_.dialogs().info(QStringLiteral("Le informazioni sul sistema non sono disponibili in questa fase"));
}

}  // namespace legacy
