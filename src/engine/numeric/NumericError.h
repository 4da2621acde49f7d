#pragma once

#include <stdexcept>
#include <string>

namespace numeric {

// Failure of a library routine. what() is the routine's exact message text,
// e.g. "ERRORE 3 in InversaMat - matrice singolare". The library never shows
// anything: the run boundary of the engine reports the text and ends the run.
class NumericError : public std::runtime_error {
 public:
  enum class Kind {
    Misuse,  // wrong bounds or shapes passed by a caller: a programming error
    Data,    // a failure the data of a run can cause (singular matrix, zero pivot, ...)
  };

  // Routine name and number are taken from a text of the form
  // "ERRORE <n> in <routine> - <reason>"; other texts give "" and 0.
  NumericError(const std::string& testo, Kind kind);
  NumericError(const std::string& testo, Kind kind, std::string routine, int numero);

  Kind kind() const { return kind_; }
  const std::string& routine() const { return routine_; }
  int numero() const { return numero_; }
  // Of a zero pivot, the unknown it belongs to, numbered as the system's
  // blocks are (KTT's 1..NT, then KAA's NT + 1..NT + NA): the caller, which
  // knows what each unknown is, names it. 0 for other failures.
  int incognita() const { return incognita_; }
  void setIncognita(int incognita) { incognita_ = incognita; }

 private:
  Kind kind_;
  std::string routine_;
  int numero_ = 0;
  int incognita_ = 0;
};

}  // namespace numeric
