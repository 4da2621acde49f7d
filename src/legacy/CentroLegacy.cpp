/*
 * Creates the structure window's legacy command handler as a QObject child of the Centro; of()
 * finds it again through companion<CentroLegacy>.
 */
#include "legacy/CentroLegacy.h"

#include "legacy/Compagno.h"
#include "model/AppContext.h"
#include "structure/Centro.h"

namespace legacy {

CentroLegacy::CentroLegacy(structure::Centro& centro, model::AppContext& context)
    : QObject(&centro), centro_(centro), context_(context) {
  setObjectName("CentroLegacy");
}

CentroLegacy& CentroLegacy::of(structure::Centro& centro) { return companion<CentroLegacy>(centro); }

}  // namespace legacy
