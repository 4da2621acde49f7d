/*
 * Gives the wizard window its title and a 640 by 480 size.
 */
#include "wizard/NewStrutt.h"

namespace wizard {

NewStrutt::NewStrutt(model::AppContext&) {
  setWindowTitle(QStringLiteral("CREAZIONE GUIDATA  DI UNA NUOVA STRUTTURA"));
  resize(640, 480);
}

}  // namespace wizard
