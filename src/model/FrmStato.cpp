/*
 * A window titled "frmstato" that holds four record sources over the whole Pilastro and Trave
 * tables, two on each, all on the application database.
 */
#include "model/FrmStato.h"

#include "model/AppContext.h"

namespace model {

FrmStato::FrmStato(AppContext& context)
    : data1_(context.database(), db::RecordSource::whole("Pilastro")),
      data2_(context.database(), db::RecordSource::whole("Trave")),
      data3_(context.database(), db::RecordSource::whole("Trave")),
      data4_(context.database(), db::RecordSource::whole("Pilastro")) {
  setWindowTitle(QStringLiteral("frmstato"));
}

}  // namespace model
