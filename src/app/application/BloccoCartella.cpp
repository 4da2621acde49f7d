/*
 * Takes the start-up lock on the data folder. On success it hands the lock back to the caller. On
 * refusal it tells the user, in a box and on the error stream, whether another program holds the
 * folder or the lock file could not serve, and returns nullopt.
 */
#include "app/application/BloccoCartella.h"

#include <string>
#include <utility>
#include <variant>

#include "app/ui/RigaErrori.h"
#include "base/ErroreFile.h"

namespace application {

std::optional<db::FolderLock> bloccaCartellaDati(const db::AppPaths& paths, ui::Dialogs& dialogs,
                                                 std::ostream& errori) {
  db::FolderLockAttempt attempt = db::FolderLock::acquire(paths);
  // The held lock is moved out of the attempt and returned.
  if (auto* lock = std::get_if<db::FolderLock>(&attempt)) return std::move(*lock);
  const db::LockRefusal& refusal = std::get<db::LockRefusal>(attempt);
  if (refusal.heldElsewhere) {
    // The folder as it was named: walking it again could fail in its turn.
    ui::diciConBox(dialogs, ui::fraseDelBox("cartella dei dati già in uso da un altro Brelvox: " +
                                            base::testoPercorso(paths.folder())),
                   errori);
  } else {
    // Any other refusal names the lock file, not the folder, followed by the refusal's own reason.
    ui::diciConBox(dialogs,
                   ui::fraseDelBox("impossibile bloccare la cartella dei dati con il file " +
                                   base::testoPercorso(refusal.file) + ": " + refusal.reason),
                   errori);
  }
  return std::nullopt;
}

}  // namespace application
