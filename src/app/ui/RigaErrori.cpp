#include "app/ui/RigaErrori.h"

namespace ui {

void diciSuErrori(const QString& frase, std::ostream& errori) {
  QString riga = frase;
  if (!riga.isEmpty()) riga[0] = riga[0].toLower();
  errori << "brelvox: " << riga.toStdString() << '\n';
}

}  // namespace ui
