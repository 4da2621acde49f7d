#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/shell/Calcolo.h"

namespace enginetest {

// A run's platform port for tests: records every message box and every
// "<file>: <reason>" of a refused or unwritten file, answers the program
// choice with `scelta` (counting the questions, doing `allaDomanda` while it
// is open) and gives a fixed clock
// (5 March 2024, 14:07).
class PortaRegistrata : public engine::PortaCalcolo {
 public:
  struct Chiamata {
    std::string titolo;
    std::string testo;
    base::Icona icona;
  };

  void messaggio(const std::string& titolo, const std::string& testo,
                 base::Icona icona) override {
    chiamate.push_back({titolo, testo, icona});
  }
  void fileRifiutato(const std::string& motivo) override { rifiuti.push_back(motivo); }
  std::string ScegliProgramma() override {
    ++domande;
    if (allaDomanda) allaDomanda();
    return scelta;
  }
  engine::DataOra adesso() override { return engine::DataOra{5, 3, 2024, 14, 7}; }

  std::vector<Chiamata> chiamate;
  std::vector<std::string> rifiuti;
  std::string scelta;
  int domande = 0;
  std::function<void()> allaDomanda;  // what happens while the question is open
};

}  // namespace enginetest
