#pragma once

#include <exception>
#include <string>

namespace engine {

// Title of the boxes of the input readers' refusals.
inline constexpr const char* kTitoloErroreCalcolo = "Errore durante l'esecuzione del calcolo";
// Title and text of the box shown when the data end before a record is complete.
inline constexpr const char* kTitoloErroreLettura = "Errore durante la lettura del file dati";
inline constexpr const char* kDatiIncompleti = "Lettura dati impossibile: il File dati è incompleto";

// An input stop: the data cannot be accepted and the run ends. Thrown by the
// field reader, the record readers and the drivers wherever the run must stop
// on bad input; nothing more is read or printed. The run boundary
// (EseguiCalcolo) shows the box (exclamation icon, this title and text) and
// appends the message log to the report.
class EsecuzioneInterrotta : public std::exception {
 public:
  EsecuzioneInterrotta(std::string titolo, std::string testo);

  const std::string& titolo() const { return titolo_; }
  const std::string& testo() const { return testo_; }
  const char* what() const noexcept override { return testo_.c_str(); }

 private:
  std::string titolo_;
  std::string testo_;
};

// Stops the run with a reader's refusal: the box titled kTitoloErroreCalcolo
// with `testo` (which begins "Esecuzione interrotta: ").
[[noreturn]] void interrompiEsecuzione(std::string testo);

}  // namespace engine
