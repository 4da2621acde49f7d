#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

// The system's settings registry, read only: open a key, read one of its
// values, close the key. This platform has no registry: RegistroSistemaLinux
// fails every open.
class RegistroSistema {
 public:
  // Root keys by their numeric handles.
  static constexpr std::uint32_t kLocalMachine = 0x80000002u;
  // Value types turned into text.
  static constexpr std::uint32_t kTesto = 1;         // REG_SZ
  static constexpr std::uint32_t kDoppiaParola = 4;  // REG_DWORD

  using Chiave = std::uintptr_t;
  struct Valore {
    std::uint32_t tipo = 0;
    std::vector<unsigned char> dati;  // the value's bytes, as many as it holds
  };

  virtual ~RegistroSistema() = default;
  // The key `percorso` under `radice`, opened for reading; nullopt when it cannot be.
  virtual std::optional<Chiave> apri(std::uint32_t radice, const QString& percorso) = 0;
  // The value `nome` of an open key, when it exists and fits in `capienza` bytes.
  virtual std::optional<Valore> leggi(Chiave chiave, const QString& nome, std::size_t capienza) = 0;
  virtual void chiudi(Chiave chiave) = 0;
};

class RegistroSistemaLinux : public RegistroSistema {
 public:
  std::optional<Chiave> apri(std::uint32_t, const QString&) override { return std::nullopt; }
  std::optional<Valore> leggi(Chiave, const QString&, std::size_t) override { return std::nullopt; }
  void chiudi(Chiave) override {}
};

}  // namespace ui
