#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

// Whether Qt will find a screen, asked before Qt is (Qt aborts the process on
// none): a platform that needs none (offscreen), a Wayland display Qt will
// use, or an X display that answers, within a few seconds, with the screen
// named. The X server is asked only when Qt would go to it: a server that
// takes the connection and never answers would keep a start that needs none
// waiting those seconds for nothing.
class SondaDisplay {
 public:
  using Connessione = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

  SondaDisplay(int argc, char** argv);

  bool trovato() const;

  // Why no screen was found, as a line for the user.
  std::string motivoAssenza() const;

  // Lets the X server go, once Qt has connected. Held until then: a server
  // that resets when its last client leaves would otherwise reset in
  // between, and Qt would abort on it.
  void lascia();

 private:
  std::string piattaforme_;
  std::string nomeX_;
  bool senzaX_ = false;
  Connessione connessione_{nullptr, &xcb_disconnect};
};
