/*
 * Builds the frames window over a cursor on the whole Telaio table. Repos and Disegna_Telaio only
 * record their names, and unloading hides the structure window's load marker.
 */
#include "frames/frmTelaio.h"

#include "model/AppContext.h"

namespace frames {

frmTelaio::frmTelaio(model::AppContext& context)
    : context_(context), cursoreTelai_(context.database(), db::RecordSource::whole("Telaio")) {
  setWindowTitle(QStringLiteral("Gestione telai"));
}

void frmTelaio::Repos() { calls_ << QStringLiteral("Repos"); }

void frmTelaio::Disegna_Telaio() { calls_ << QStringLiteral("Disegna_Telaio"); }

void frmTelaio::unloading() {
  if (context_.structureViewLoaded()) context_.structureView().setLoadMarkerVisible(false);
}

}  // namespace frames
