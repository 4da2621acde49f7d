/*
 * Helpers shared by the editor windows: messages for a missing open job, a job row deleted
 * meanwhile and a failed write, and one set of values written over every row of a record set
 * within a single transaction.
 */
#include "app/editors/EditorWrites.h"

#include "app/job/Reads.h"
#include "app/ui/Bindings.h"

namespace editors {

void reportNoOpenJob(ui::Dialogs& dialogs) {
  dialogs.info(QStringLiteral("Operazione non possibile: nessun cantiere aperto."));
}

bool jobGoneTold(db::Database& database, ui::Dialogs& dialogs, std::int64_t job) {
  try {
    job::requireJob(database, job);
    return false;
  } catch (const db::Error& e) {
    // Only a vanished job is reported here; any other read error answers false without a message.
    if (e.status().reason != db::Reason::JobGone) return false;
    ui::reportFailure(dialogs, e);
    return true;
  }
}

void reportWriteFailure(ui::Dialogs& dialogs, const db::Status& status) {
  ui::reportStatus(dialogs, status.asFailure(), {});
}

db::Status writeEveryRow(db::Database& database, db::RecordSet& records,
                         const std::vector<std::pair<const char*, db::Value>>& values) {
  try {
    db::Transaction transaction = database.begin();
    // An empty record set skips the loop and commits nothing, returning ok.
    for (bool onRow = records.moveFirst(); onRow; onRow = records.moveNext()) {
      records.edit();
      for (const auto& [field, value] : values) {
        db::Status set = records.setValue(field, value);
        if (!set.isOk()) {
          // The row's half-set edit is dropped, and the early return leaves the transaction
          // uncommitted.
          records.cancelUpdate();
          return set;
        }
      }
      db::Result<std::int64_t> written = records.update();
      if (!written.isOk()) return written.status;
    }
    // Reached only after every row's update succeeded.
    transaction.commit();
    return db::Status::ok();
  } catch (const db::Error& e) {
    return e.status();
  }
}

}  // namespace editors
