/*
 * Writes one sentence to an error stream as a "brelvox: " line with a lowercase first letter,
 * optionally also showing it in a dialog box; fraseDelBox capitalises such text again for boxes.
 */
#include "app/ui/RigaErrori.h"

namespace ui {

void diciSuErrori(const QString& frase, std::ostream& errori) {
  QString riga = frase;
  // An empty sentence skips the lowering and still yields the bare "brelvox: " line.
  if (!riga.isEmpty()) riga[0] = riga[0].toLower();
  errori << "brelvox: " << riga.toStdString() << '\n';
}

void diciConBox(Dialogs& dialogs, const QString& frase, std::ostream& errori, const QString& titolo, Icon icona) {
  diciSuErrori(frase, errori);
  // The box gets the sentence unchanged, so its first letter keeps its case.
  dialogs.info(frase, titolo, icona);
}

QString fraseDelBox(const std::string& testo) {
  QString frase = QString::fromStdString(testo);
  if (!frase.isEmpty()) frase[0] = frase[0].toUpper();
  return frase;
}

}  // namespace ui
