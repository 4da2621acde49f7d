#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/ui/Dialogs.h"

namespace editors {

// "Operazione non possibile: nessun cantiere aperto.": a command that needs the
// open job finds none.
void reportNoOpenJob(ui::Dialogs& dialogs);

// Whether the job's row is gone (deleted by the job list or another program),
// told then in the read box ("... il cantiere non esiste più nel database.
// Operazione annullata."): a window then shows nothing of it. A read that
// fails otherwise answers false and is told by the window's own read after it.
bool jobGoneTold(db::Database& database, ui::Dialogs& dialogs, std::int64_t job);

// "Errore nella scrittura del database <file>: <reason>. Operazione
// annullata." for the status of a write that failed or was refused
// (ui::reportStatus); a caught db::Error goes to ui::reportFailure.
void reportWriteFailure(ui::Dialogs& dialogs, const db::Status& status);

// Every row of the record set, from the first, gets the same values, all in
// one transaction: on a failure nothing is written and the failure returned.
db::Status writeEveryRow(db::Database& database, db::RecordSet& records,
                         const std::vector<std::pair<const char*, db::Value>>& values);

}  // namespace editors
