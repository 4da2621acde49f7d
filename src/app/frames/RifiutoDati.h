#pragma once

#include <stdexcept>
#include <string>

namespace frames {

// Why an engine input cannot be written: the rest of the text after
// "Impossibile scrivere il file dati: ".
class RifiutoDati : public std::runtime_error {
 public:
  explicit RifiutoDati(const std::string& motivo) : std::runtime_error(motivo) {}
};

}  // namespace frames
