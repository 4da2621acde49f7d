#pragma once

#include <string>

namespace base {

enum class Icona { Nessuna, Esclamazione };

// Where the engine shows its message boxes (OK button only). The command-line
// program writes "<titolo>: <testo>" on stderr, the application shows a box,
// tests record the calls.
class Messaggi {
 public:
  virtual ~Messaggi() = default;
  virtual void messaggio(const std::string& titolo, const std::string& testo, Icona icona) = 0;
};

}  // namespace base
