/*
 * A placeholder engine window whose pre-check only counts how often it was asked.
 */
#include "enginewindow/FormQuenzar.h"

#include "model/AppContext.h"

namespace enginewindow {

FormQuenzar::FormQuenzar(model::AppContext&) { setWindowTitle(QStringLiteral("Quenzar")); }

void FormQuenzar::Pre_Verifica() { ++preVerificaCalls_; }

}  // namespace enginewindow
