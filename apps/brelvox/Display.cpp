#include "Display.h"

#include <QLibraryInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "base/TestoMostrabile.h"

namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The X display Qt connects to: the -display option's (the last one), else
// DISPLAY's, as an empty -display is; empty when neither names one.
std::string_view displayX(int argc, char** argv) {
  std::string_view nome = isSet("DISPLAY") ? std::getenv("DISPLAY") : "";
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view option = argv[i];
    if ((option == "-display" || option == "--display") && *argv[i + 1] != '\0') nome = argv[i + 1];
  }
  return nome;
}

// How long an X server is given to take the connection and answer it: far
// more than one on this machine or across a network needs. A server that
// takes the connection and never answers (one stopped, a tunnel whose far
// end is gone, a socket of another user's at the display's name) would
// otherwise hold the start before any window, for ever.
constexpr std::chrono::seconds kAttesaDisplay{5};

// The X server `nome` names, connected to; null when it does not answer
// within kAttesaDisplay or has not the screen named (Qt would abort on
// either). The connection is tried on a thread of its own, since libxcb
// waits for the server's answer without a bound; one that never ends is
// left waiting, and the program ends without a screen.
SondaDisplay::Connessione connettiX(std::string_view nome) {
  struct Tentativo {
    std::mutex mutex;
    std::condition_variable finito;
    bool concluso = false;
    xcb_connection_t* connessione = nullptr;
  };
  const auto tentativo = std::make_shared<Tentativo>();
  std::thread([tentativo, display = std::string(nome)] {
    int schermo = 0;
    xcb_connection_t* connessione = xcb_connect(display.c_str(), &schermo);
    if (xcb_connection_has_error(connessione) != 0 ||
        schermo >= xcb_setup_roots_length(xcb_get_setup(connessione))) {
      xcb_disconnect(connessione);
      connessione = nullptr;
    }
    const std::lock_guard<std::mutex> chiuso(tentativo->mutex);
    tentativo->connessione = connessione;
    tentativo->concluso = true;
    tentativo->finito.notify_one();
  }).detach();
  std::unique_lock<std::mutex> attesa(tentativo->mutex);
  if (!tentativo->finito.wait_for(attesa, kAttesaDisplay, [&] { return tentativo->concluso; })) {
    return SondaDisplay::Connessione(nullptr, &xcb_disconnect);
  }
  return SondaDisplay::Connessione(tentativo->connessione, &xcb_disconnect);
}

// The platforms chosen for Qt (-platform, else QT_QPA_PLATFORM), a list such
// as "wayland;xcb"; empty when Qt chooses.
std::string_view piattaformeScelte(int argc, char** argv) {
  std::string_view platforms = isSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "-platform" || option == "--platform") platforms = argv[i + 1];
  }
  return platforms;
}

// Whether one of `platforms` satisfies `scelta`.
bool unaPiattaforma(std::string_view platforms, bool (*scelta)(std::string_view)) {
  while (!platforms.empty()) {
    const std::string_view platform = platforms.substr(0, platforms.find(';'));
    if (!platform.empty() && scelta(platform)) return true;
    platforms.remove_prefix(std::min(platforms.size(), platform.size() + 1));
  }
  return false;
}

// Whether a platform chosen needs no display server, such as offscreen: any
// other than the two display servers will do.
bool piattaformaSenzaDisplay(std::string_view platforms) {
  return unaPiattaforma(platforms,
                        [](std::string_view p) { return !p.starts_with("xcb") && !p.starts_with("wayland"); });
}

// Whether Qt will show its windows on the Wayland display WAYLAND_DISPLAY
// names: Qt tries Wayland only when it is chosen or, nothing chosen, in a
// Wayland session, and only with its Wayland module installed; otherwise it
// goes to X, whatever WAYLAND_DISPLAY says.
bool waylandUsato(std::string_view platforms) {
  if (!isSet("WAYLAND_DISPLAY")) return false;
  const bool provato = platforms.empty()
                           ? isSet("XDG_SESSION_TYPE") && std::string_view(std::getenv("XDG_SESSION_TYPE")) == "wayland"
                           : unaPiattaforma(platforms, [](std::string_view p) { return p.starts_with("wayland"); });
  if (!provato) return false;
  const std::filesystem::path moduli =
      std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms";
  std::error_code ec;
  for (const auto& voce : std::filesystem::directory_iterator(moduli, ec)) {
    if (voce.path().filename().string().starts_with("libqwayland")) return true;
  }
  return false;
}

// Whether Qt may go to X: nothing chosen (X is its own choice, or where
// Wayland fails), or X among the platforms chosen.
bool versoX(std::string_view platforms) {
  return platforms.empty() || unaPiattaforma(platforms, [](std::string_view p) { return p.starts_with("xcb"); });
}

}  // namespace

SondaDisplay::SondaDisplay(int argc, char** argv)
    : piattaforme_(piattaformeScelte(argc, argv)), nomeX_(displayX(argc, argv)) {
  senzaX_ = piattaformaSenzaDisplay(piattaforme_) || waylandUsato(piattaforme_);
  if (!senzaX_ && versoX(piattaforme_) && !nomeX_.empty()) connessione_ = connettiX(nomeX_);
}

bool SondaDisplay::trovato() const { return senzaX_ || connessione_ != nullptr; }

void SondaDisplay::lascia() { connessione_.reset(); }

std::string SondaDisplay::motivoAssenza() const {
  if (!versoX(piattaforme_)) {
    return "nessun display disponibile per la piattaforma " + base::nomeSuUnaRiga(piattaforme_) +
           " (WAYLAND_DISPLAY non impostato o Qt senza il modulo Wayland)";
  }
  if (!nomeX_.empty()) return "il display " + base::nomeSuUnaRiga(nomeX_) + " non risponde";
  if (isSet("WAYLAND_DISPLAY")) {
    return "nessun display disponibile (WAYLAND_DISPLAY impostato, ma Qt non usa Wayland qui; DISPLAY non impostato)";
  }
  return "nessun display disponibile (DISPLAY o WAYLAND_DISPLAY non impostati)";
}
