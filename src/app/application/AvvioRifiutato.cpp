/*
 * Reports a refused start to the user twice: a lower-case line on standard error, then the same
 * text as the box's sentence.
 */
#include "app/application/AvvioRifiutato.h"

namespace application {

void diciAllAvvio(ui::Dialogs& dialogs, std::ostream& errori, const std::string& testo) {
  errori << "brelvox: " << testo << '\n';
  dialogs.info(fraseDelBox(testo));
}

QString fraseDelBox(const std::string& testo) {
  QString frase = QString::fromStdString(testo);
  // An empty text is left as it is; otherwise only the first character is capitalised.
  if (!frase.isEmpty()) frase[0] = frase[0].toUpper();
  return frase;
}

}  // namespace application
