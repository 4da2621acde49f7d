// brelvox: the application. Opens (or creates) the database in the data folder
// and shows the job list.
#include <QApplication>
#include <QLocale>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "db/AppPaths.h"
#include "db/Database.h"
#include "model/AppContext.h"
#include "model/GestCantiere.h"
#include "structure/Centro.h"
#include "ui/QtDialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Brelvox"));
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  // The program ends only through AppContext::quit, which stores pending edits first.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::QtDialogs dialogs;

  const db::AppPaths paths = db::AppPaths::fromEnvironment();
  std::unique_ptr<db::Database> database;
  std::filesystem::path file;
  try {
    file = paths.database();  // creates the data folder
    database = db::Database::open(file);
  } catch (const std::exception& e) {
    std::cerr << "brelvox: " << e.what() << '\n';
    // Without a data folder there is no database path: name what could not be made.
    if (const auto* folderError = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
      file = folderError->path1();
    }
    dialogs.info(QStringLiteral("Impossibile aprire o creare il database ") + QString::fromStdString(file.string()));
    return 1;
  }

  model::AppContext context(*database, dialogs, paths);
  context.wireStructureWindow<structure::Centro>();
  context.windows().get<model::GestCantiere>().show();
  return QApplication::exec();
}
