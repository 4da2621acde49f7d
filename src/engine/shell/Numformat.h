#pragma once

#include <string>
#include <string_view>

namespace engine {

// A report mask split once into its parts: literal prefix, numeric field of
// '#' places with at most one '.', optional exponent mark ("^^^^" two digits,
// "^^^^^" three) right after the field, literal suffix. The field starts at
// the first '#' or the first '.', whichever comes first ("tot. ##" has the
// field "." only). A mask without any '#' is a programming error.
struct MascheraNumformat {
  explicit MascheraNumformat(std::string_view maschera);

  std::string prefisso;
  std::string suffisso;
  int lunghezzaCampo = 0;    // L
  int cifreIntere = 0;       // nInt: places before the point
  int cifreDecimali = -1;    // nDec: -1 without '.', 0 when the field ends with '.'
  int cifreEsponente = 0;    // 0 without an exponent mark, else 2 or 3
  double scalaDecimali = 1;  // 10^nDec
};

// Formats `valore` after `maschera`: the text has the mask's length, the
// number right-aligned at the decimal point, halves rounded toward +infinity,
// '+' in every place of a field too narrow for the value (the sign is then not
// written). Values whose rounded scaled magnitude reaches 1E15 also fill the
// field, and the exponent mark, with '+'. An exponent that does not fit its
// mark, and a value that is not finite (NaN, infinity), throw
// numeric::NumericError with the message "Errore in Numformat: Si stà cercando
// di stampare un numero troppo grande. Il programma è stato interrotto", which
// ends the run.
std::string Numformat(std::string_view maschera, double valore);
std::string Numformat(const MascheraNumformat& maschera, double valore);

// Power of ten by which an exponent field multiplies a value so that its
// mantissa has `cifreIntere` integer digits (one fewer for a negative value,
// which needs the sign's place); 0 for 0.
int NumformatScala(double valore, int cifreIntere);

// The exponent text of a scale: "E", then '-' for a positive scale and '+'
// otherwise, then |scala| on `cifre` digits ("E+01" for -1). Throws the
// Numformat error above when |scala| needs more than `cifre` digits.
std::string NumformatEsponente(int scala, int cifre);

// The text of the Numformat error.
inline constexpr const char* kErroreNumformat =
    "Errore in Numformat: Si stà cercando di stampare un numero troppo grande. Il programma è "
    "stato interrotto";

}  // namespace engine
