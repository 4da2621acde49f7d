#include "app/application/BloccoCartella.h"

#include <QString>
#include <string>
#include <utility>
#include <variant>

#include "base/ErroreFile.h"

namespace application {

std::optional<db::FolderLock> bloccaCartellaDati(const db::AppPaths& paths, ui::Dialogs& dialogs,
                                                 std::ostream& errori) {
  db::FolderLockAttempt attempt = db::FolderLock::acquire(paths);
  if (auto* lock = std::get_if<db::FolderLock>(&attempt)) return std::move(*lock);
  const db::LockRefusal& refusal = std::get<db::LockRefusal>(attempt);
  if (refusal.heldElsewhere) {
    // The folder as it was named: walking it again could fail in its turn.
    const std::string folder = base::testoPercorso(paths.folder());
    errori << "brelvox: cartella dei dati già in uso da un altro Brelvox: " << folder << '\n';
    dialogs.info(QStringLiteral("Brelvox è già aperto sulla cartella dei dati ") + QString::fromStdString(folder) +
                 QStringLiteral("."));
    return std::nullopt;
  }
  const std::string what =
      "bloccare la cartella dei dati con il file " + base::testoPercorso(refusal.file) + ": " + refusal.reason;
  errori << "brelvox: impossibile " << what << (refusal.detail.empty() ? "" : " (" + refusal.detail + ")") << '\n';
  dialogs.info(QStringLiteral("Impossibile ") + QString::fromStdString(what));
  return std::nullopt;
}

}  // namespace application
