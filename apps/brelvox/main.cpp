// brelvox: the application. Holds the data folder, opens (or creates) the
// database in it, wires the windows and the legacy commands, and shows the job
// list.
//   brelvox [-h | --help | --version] [Qt options]

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Display.h"
#include "app/application/AperturaDatabase.h"
#include "app/application/BloccoCartella.h"
#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/legacy/Installa.h"
#include "app/ui/QtDialogs.h"
#include "app/ui/RigaErrori.h"
#include "base/AvvioProcesso.h"
#include "base/Versione.h"

namespace {

// The usage and the help are in English, as the manual page is.
constexpr const char* kUso = "usage: brelvox [-h | --help | --version] [Qt options]\n";

constexpr const char* kAiuto =
    "\n"
    "Opens the job list on the data folder (BRELVOX_HOME, by default ~/brelvox).\n"
    "\n"
    "  -h, --help    print this help and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "Qt options: -platform name, -display screen, -geometry geometry, -style name,\n"
    "-stylesheet file, -reverse, -session name and the others of QApplication\n"
    "(man brelvox).\n"
    "Exit status: 0 closed by the user, 1 no display, a data folder that cannot be\n"
    "used or a system limit too low, 2 an unknown option or one without its value.\n";

// The options Qt reads itself (QGuiApplication, QApplication and the X
// platform), each with or without a following value; Qt takes "--name" for
// "-name" too.
constexpr std::string_view kOpzioniQtConValore[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "display", "name", "visual", "style",
    "stylesheet"};
constexpr std::string_view kOpzioniQt[] = {"reverse", "widgetcount", "testability", "sync", "nograb",
                                           "dograb", "cmap"};
constexpr std::string_view kOpzioniQtUguale[] = {"style=", "stylesheet=", "qmljsdebugger="};

// How many arguments Qt's option `argomento` takes from the command line, the
// option's own included; 0 when it is none of Qt's.
int argomentiOpzioneQt(std::string_view argomento) {
  if (!argomento.starts_with('-')) return 0;
  argomento.remove_prefix(argomento.starts_with("--") ? 2 : 1);
  if (std::ranges::find(kOpzioniQtConValore, argomento) != std::end(kOpzioniQtConValore)) return 2;
  if (std::ranges::find(kOpzioniQt, argomento) != std::end(kOpzioniQt)) return 1;
  const auto prefisso = [&](std::string_view p) { return argomento.starts_with(p); };
  return std::ranges::any_of(kOpzioniQtUguale, prefisso) ? 1 : 0;
}

// The program's own options, read before anything else so that they need no
// display: the exit status when they end the program, nullopt when it goes on
// (Qt's options are left for Qt).
std::optional<int> opzioniDelProgramma(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argomento = argv[i];
    if (argomento == "-h" || argomento == "--help") {
      std::cout << kUso << kAiuto;
      return 0;
    }
    if (argomento == "--version") {
      std::cout << "brelvox " << base::kVersione << '\n';
      return 0;
    }
    const int presi = argomentiOpzioneQt(argomento);
    if (presi == 0) {
      const char* cosa = argomento.starts_with('-') ? "opzione sconosciuta" : "argomento inatteso";
      std::cerr << "brelvox: " << cosa << ": " << argomento << '\n' << kUso;
      return 2;
    }
    if (i + presi > argc) {
      std::cerr << "brelvox: manca il valore dell'opzione " << argomento << '\n' << kUso;
      return 2;
    }
    i += presi - 1;
  }
  return std::nullopt;
}

// What the program needs to work at all: the start alone takes some 16
// descriptors, 100 KiB of stack and 7 threads (the X reader, D-Bus, Qt's
// pool); the rest leaves room for the engine's runs, its files and the viewer.
constexpr base::RisorseMinime kRisorseMinime{.fileAperti = 64, .stackKiB = 512, .thread = 8};

// The program's icon for every window that sets none of its own. X sends every
// size a window's icon holds to the server with each window (a 256-pixel one
// alone is 256 KiB), so it holds only those a title bar, a task bar and a
// window switcher draw; the larger ones come from the icon theme.
QIcon iconaProgramma() {
  QIcon icona;
  for (int lato : {16, 32, 48, 64}) {
    icona.addFile(QStringLiteral(":/brelvox/icone/%1.png").arg(lato), QSize(lato, lato));
  }
  return icona;
}

}  // namespace

int main(int argc, char** argv) {
  // Ended by a signal (a logout, a kill), the program leaves no file of its
  // own with a name, writes no stamp, and leaves the database as SQLite does.
  base::preparaProcesso();
  if (const std::optional<int> uscita = opzioniDelProgramma(argc, argv)) {
    std::cout.flush();
    return std::cout ? *uscita : 1;
  }
  // Said before the lock is taken or a window shown: too few, the program
  // would hang holding the lock, or crash.
  if (const std::optional<std::string> limite = base::limiteInsufficiente(kRisorseMinime)) {
    std::cerr << "brelvox: " << *limite << '\n';
    return 1;
  }
  // Known before anything else, so that a start refused for it makes nothing
  // in the working folder; said on stderr, and in a box when there is a display.
  const std::optional<db::AppPaths> paths = db::AppPaths::fromEnvironment();
  if (!paths) ui::diciSuErrori(ui::fraseDelBox(db::kNoDataFolder));
  // Without a screen Qt would abort the process: asked first.
  SondaDisplay sonda(argc, argv);
  if (!paths && !sonda.trovato()) return 1;
  if (!sonda.trovato()) {
    std::cerr << "brelvox: " << sonda.motivoAssenza() << '\n';
    return 1;
  }
  QApplication app(argc, argv);
  sonda.lascia();
  QApplication::setApplicationDisplayName(QStringLiteral("Brelvox"));
  // The name under which the desktop finds the program's entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(BRELVOX_APP_ID));
  QApplication::setWindowIcon(iconaProgramma());
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  // The program ends only through AppContext::quit, which stores pending edits first.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::QtDialogs dialogs;
  if (!paths) {
    // The line on stderr said it already.
    dialogs.info(ui::fraseDelBox(db::kNoDataFolder), ui::defaultTitle(), ui::Icon::Warning);
    return 1;
  }

  const std::optional<db::FolderLock> lock = application::bloccaCartellaDati(*paths, dialogs, std::cerr);
  if (!lock) return 1;
  const std::unique_ptr<db::Database> database = application::apriDatabase(*paths, *lock, dialogs, std::cerr);
  if (!database) return 1;

  context::AppContext context(*database, dialogs, *paths);
  application::collegaFinestre(context);
  legacy::installa(context);
  context.windows().get<application::GestCantiere>().show();
  return QApplication::exec();
}
