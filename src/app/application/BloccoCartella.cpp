#include "app/application/BloccoCartella.h"

#include <QString>

namespace application {

std::optional<db::FolderLock> bloccaCartellaDati(const db::AppPaths& paths, ui::Dialogs& dialogs,
                                                 std::ostream& errori) {
  std::optional<db::FolderLock> lock = db::FolderLock::acquire(paths);
  if (!lock) {
    const std::string folder = paths.dataFolder().string();
    errori << "brelvox: cartella dei dati già in uso da un altro Brelvox: " << folder << '\n';
    dialogs.info(QStringLiteral("Brelvox è già aperto sulla cartella dei dati ") + QString::fromStdString(folder) +
                 QStringLiteral("."));
  }
  return lock;
}

}  // namespace application
