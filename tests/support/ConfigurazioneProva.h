#pragma once

#include <filesystem>

#include "support/CartellaProva.h"
#include "support/VariabileAmbiente.h"

namespace testsupport {

// The settings file's search kept inside a folder of the test, so that no
// quenzar.ini of the user's or the system's reaches it: XDG_CONFIG_HOME is
// utente() and XDG_CONFIG_DIRS sistema(), both folders there and empty.
class ConfigurazioneProva {
 public:
  ConfigurazioneProva() {
    std::filesystem::create_directory(utente());
    std::filesystem::create_directory(sistema());
  }

  std::filesystem::path utente() const { return cartella_ / "utente"; }
  std::filesystem::path sistema() const { return cartella_ / "sistema"; }

  VariabileAmbiente& home() { return home_; }
  VariabileAmbiente& dirs() { return dirs_; }

 private:
  CartellaProva cartella_;
  VariabileAmbiente home_{"XDG_CONFIG_HOME", utente().string()};
  VariabileAmbiente dirs_{"XDG_CONFIG_DIRS", sistema().string()};
};

}  // namespace testsupport
