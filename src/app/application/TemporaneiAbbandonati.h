#pragma once

#include "app/db/AppPaths.h"

namespace application {

// At start-up, with the data folder held and before the database is opened:
// removes the temporaries that a killed program left beside the files it
// rewrites whole (edif.inp, edif.out, edificio.inp, the verified stamp of
// Dati.db, the workbench files of telaio/), those that base::FileSostitutivo
// names and no running program locks. Nothing else in the folder is touched;
// a failure leaves them, silently.
void rimuoviTemporaneiAbbandonati(const db::AppPaths& paths);

}  // namespace application
