#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/CartellaProva.h"

namespace testsupport {

// The environment variable `nome` set to `valore` (taken out with nullopt)
// for the object's life, then put back as it was.
class VariabileAmbiente {
 public:
  VariabileAmbiente(const char* nome, const std::optional<std::string>& valore) : nome_(nome) {
    if (const char* prima = ::getenv(nome)) prima_ = prima;
    imposta(valore);
  }
  ~VariabileAmbiente() { imposta(prima_); }
  VariabileAmbiente(const VariabileAmbiente&) = delete;
  VariabileAmbiente& operator=(const VariabileAmbiente&) = delete;

  void imposta(const std::optional<std::string>& valore) {
    if (valore) {
      ::setenv(nome_, valore->c_str(), 1);
    } else {
      ::unsetenv(nome_);
    }
  }

 private:
  const char* nome_;
  std::optional<std::string> prima_;
};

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
