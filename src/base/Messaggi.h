#pragma once

#include <string>

namespace numeric {

enum class Icona { Nessuna, Esclamazione };

// Where the engine shows its message boxes (OK button only). The command-line
// program writes "<titolo>: <testo>" on stderr, the application shows a box,
// tests record the calls. The numerical library itself never calls it.
class Messaggi {
 public:
  virtual ~Messaggi() = default;
  virtual void messaggio(const std::string& titolo, const std::string& testo, Icona icona) = 0;
};

}  // namespace numeric
