#pragma once

#include <string>
#include <vector>

#include "base/Messaggi.h"

namespace testsupport {

// Records every message box the engine asks for, in order.
class MessaggiRegistrati : public base::Messaggi {
 public:
  struct Chiamata {
    std::string titolo;
    std::string testo;
    base::Icona icona;
  };

  void messaggio(const std::string& titolo, const std::string& testo, base::Icona icona) override {
    chiamate.push_back({titolo, testo, icona});
  }

  std::vector<Chiamata> chiamate;
};

}  // namespace testsupport
