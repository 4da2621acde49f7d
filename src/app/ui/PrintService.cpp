/*
 * Turns a print outcome into a message for the user: nothing on success, a notice naming the PDF's
 * path, or a warning that carries the failure's reason.
 */
#include "app/ui/PrintService.h"

#include "app/ui/Dialogs.h"

namespace ui {

void avvisaEsitoStampa(Dialogs& dialogs, const EsitoStampa& esito) {
  switch (esito.tipo) {
    // A printed list needs no notice.
    case EsitoStampa::Tipo::Stampata: break;
    case EsitoStampa::Tipo::Pdf:
      dialogs.info(QStringLiteral("Nessuna stampante disponibile: la lista è stata salvata in ") + esito.percorso +
                   QStringLiteral("."));
      break;
    case EsitoStampa::Tipo::Fallita:
      dialogs.info(QStringLiteral("Stampa non riuscita: la lista non è stata stampata (") + esito.motivo +
                       QStringLiteral(")."),
                   defaultTitle(), Icon::Warning);
      break;
  }
}

}  // namespace ui
