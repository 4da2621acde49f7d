#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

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

}  // namespace testsupport
