// brelvox: the application. Holds the data folder, opens (or creates) the
// database in it, wires the windows and the legacy commands, and shows the job
// list.
#include <xcb/xcb.h>

#include <QApplication>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/application/AperturaDatabase.h"
#include "app/application/BloccoCartella.h"
#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/legacy/Installa.h"
#include "app/ui/QtDialogs.h"
#include "base/AvvioProcesso.h"

namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// A DISPLAY naming an X server that does not answer would make Qt abort too:
// the connection is tried here first.
bool xServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Whether Qt will find a screen: a display named in the environment (an X
// display that answers), or a platform chosen (-platform or QT_QPA_PLATFORM)
// that needs none, such as offscreen. Without one Qt would abort the process.
bool displayAvailable(int argc, char** argv) {
  if (isSet("WAYLAND_DISPLAY") || (isSet("DISPLAY") && xServerAnswers())) return true;
  std::string_view platforms = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "-platform") platforms = argv[i + 1];
  }
  // A list such as "wayland;xcb": any platform other than the two display servers will do.
  while (!platforms.empty()) {
    const std::string_view platform = platforms.substr(0, platforms.find(';'));
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) return true;
    platforms.remove_prefix(std::min(platforms.size(), platform.size() + 1));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Ended by a signal (a logout, a kill), the program leaves no file of its
  // own with a name, writes no stamp, and leaves the database as SQLite does.
  base::preparaProcesso();
  // Known before anything else, so that a start refused for it makes nothing
  // in the working folder; said on stderr, and in a box when there is a display.
  const std::optional<db::AppPaths> paths = db::AppPaths::fromEnvironment();
  if (!paths) std::cerr << "brelvox: " << db::kNoDataFolder << '\n';
  const bool display = displayAvailable(argc, argv);
  if (!paths && !display) return 1;
  if (!display) {
    std::cerr << "brelvox: nessun display disponibile (DISPLAY o WAYLAND_DISPLAY non impostati)\n";
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Brelvox"));
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  // The program ends only through AppContext::quit, which stores pending edits first.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::QtDialogs dialogs;
  if (!paths) {
    dialogs.info(QStringLiteral("Impossibile avviare Brelvox: ") + QString::fromUtf8(db::kNoDataFolder) +
                     QStringLiteral("."),
                 ui::defaultTitle(), ui::Icon::Warning);
    return 1;
  }

  const std::optional<db::FolderLock> lock = application::bloccaCartellaDati(*paths, dialogs, std::cerr);
  if (!lock) return 1;
  const std::unique_ptr<db::Database> database = application::apriDatabase(*paths, dialogs, std::cerr);
  if (!database) return 1;

  context::AppContext context(*database, dialogs, *paths);
  application::collegaFinestre(context);
  legacy::installa(context);
  context.windows().get<application::GestCantiere>().show();
  return QApplication::exec();
}
