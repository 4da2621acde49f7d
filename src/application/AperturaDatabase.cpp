#include "application/AperturaDatabase.h"

#include <QString>
#include <exception>
#include <filesystem>

namespace application {

std::unique_ptr<db::Database> apriDatabase(const db::AppPaths& paths, ui::Dialogs& dialogs, std::ostream& errori) {
  std::filesystem::path file;
  try {
    file = paths.database();  // creates the data folder
    return db::Database::open(file);
  } catch (const std::exception& e) {
    errori << "brelvox: " << e.what() << '\n';
    // Without a data folder there is no database path: name what could not be made.
    if (const auto* folderError = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
      file = folderError->path1();
    }
    dialogs.info(QStringLiteral("Impossibile aprire o creare il database ") + QString::fromStdString(file.string()));
    return nullptr;
  }
}

}  // namespace application
