/*
 * Formats numbers for the report through text masks. A run of '#' with at most one '.' marks the
 * digit field, four or five '^' right after it ask for an exponent of two or three digits, and the
 * text before and after the field is copied. Each mask text is parsed once per thread and cached.
 * A value too wide for its field comes out as '+' characters.
 */
#include "engine/Numformat.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/FormeNumeri.h"
#include "numeric/NumericError.h"

namespace engine {

// The field starts at the first '#' or at an earlier '.'. "##.##" gives five places, with two
// integer and two decimal digits; "###" gives three integer digits and -1 decimals (no point);
// "#." gives one integer digit and a bare point.
MascheraNumformat::MascheraNumformat(std::string_view maschera) {
  const std::size_t primoCancelletto = maschera.find('#');
  assert(primoCancelletto != std::string_view::npos && "maschera di Numformat senza '#'");
  if (primoCancelletto == std::string_view::npos) {
    prefisso = std::string(maschera);
    return;
  }
  const std::size_t inizio = std::min(primoCancelletto, maschera.find('.'));
  std::size_t fine = inizio;
  int punto = 0;  // position of the '.' within the field, from 1; 0 without one
  while (fine < maschera.size()) {
    const char c = maschera[fine];
    if (c == '.' && punto == 0) {
      punto = static_cast<int>(fine - inizio) + 1;
    } else if (c != '#') {
      break;
    }
    ++fine;
  }
  lunghezzaCampo = static_cast<int>(fine - inizio);
  const int d = punto == 0 ? lunghezzaCampo + 1 : punto;
  cifreIntere = d - 1;
  cifreDecimali = lunghezzaCampo - d;

  std::string_view resto = maschera.substr(fine);
  if (resto.starts_with("^^^^^")) {
    cifreEsponente = 3;
    resto.remove_prefix(5);
  } else if (resto.starts_with("^^^^")) {
    cifreEsponente = 2;
    resto.remove_prefix(4);
  }
  prefisso = std::string(maschera.substr(0, inizio));
  suffisso = std::string(resto);
}

// Finds the power of ten that brings the leading digit into the last integer place, with a minus
// sign taking one place more: 1234 with two integer digits gives -2, shown as 12.34. The 1E-9
// keeps an exact power such as 1000 from losing a digit when the quotient of logarithms falls just
// short of 3.
int NumformatScala(double valore, int cifreIntere) {
  if (valore > 0) {
    return cifreIntere - static_cast<int>(std::floor(std::log(valore) / std::log(10.0) + 1E-9)) - 1;
  }
  if (valore < 0) {
    return cifreIntere - static_cast<int>(std::floor(std::log(-valore) / std::log(10.0))) - 2;
  }
  return 0;
}

// The sign is the opposite of the scale's, because the value was multiplied by ten to the scale:
// scale -2 with two digits gives "E+02". More digits than the mark allows ends the run.
std::string NumformatEsponente(int scala, int cifre) {
  std::string digits = formaPiana(std::abs(static_cast<long long>(scala)));
  if (static_cast<int>(digits.size()) > cifre) {
    throw numeric::NumericError(kErroreNumformat, numeric::NumericError::Kind::Data);
  }
  digits.insert(0, static_cast<std::size_t>(cifre) - digits.size(), '0');
  return std::string("E") + (scala > 0 ? "-" : "+") + digits;
}

namespace {

struct HashTesto {
  using is_transparent = void;
  std::size_t operator()(std::string_view testo) const { return std::hash<std::string_view>{}(testo); }
};

// A report prints thousands of numbers through a few dozen mask texts: each
// text is parsed on its first use and kept. The bound only keeps a caller
// that builds ever new masks (the fuzzer) from growing the table forever.
const MascheraNumformat& mascheraAnalizzata(std::string_view testo) {
  constexpr std::size_t kMassimoMaschere = 512;
  thread_local std::unordered_map<std::string, MascheraNumformat, HashTesto, std::equal_to<>> analizzate;
  if (const auto it = analizzate.find(testo); it != analizzate.end()) return it->second;
  // A full table is emptied at once, so a returned reference holds only until the next new mask on
  // the same thread.
  if (analizzate.size() >= kMassimoMaschere) analizzate.clear();
  return analizzate.emplace(std::string(testo), MascheraNumformat(testo)).first->second;
}

}  // namespace

std::string Numformat(std::string_view maschera, double valore) {
  return Numformat(mascheraAnalizzata(maschera), valore);
}

std::string Numformat(const MascheraNumformat& m, double x) {
  const auto riempito = [&m] {
    const int marca = m.cifreEsponente == 0 ? 0 : m.cifreEsponente + 2;
    return m.prefisso + std::string(static_cast<std::size_t>(m.lunghezzaCampo + marca), '+') +
           m.suffisso;
  };
  // No number that is not finite reaches a report: the run ends as for an
  // exponent too long for its mark.
  if (!std::isfinite(x)) throw numeric::NumericError(kErroreNumformat, numeric::NumericError::Kind::Data);
  if (m.lunghezzaCampo == 0) return riempito();

  std::string esponente;
  if (m.cifreEsponente > 0) {
    const int scala = NumformatScala(x, m.cifreIntere);
    esponente = NumformatEsponente(scala, m.cifreEsponente);
    x = x * std::pow(10.0, scala);
  }
  // Halves round upward: with two decimals, 3.14159 becomes 314 and -0.125 becomes -12.
  const double v = m.cifreDecimali == -1 ? std::floor(x + 0.5)
                                         : std::floor(x * std::pow(10.0, m.cifreDecimali) + 0.5);
  if (!(std::fabs(v) < 1E15)) return riempito();

  const std::string segno = v < 0 ? "-" : "";
  std::string cifre = formaPiana(static_cast<long long>(std::fabs(v)));
  std::string intera;
  std::string decimale;
  if (m.cifreDecimali == -1) {
    intera = cifre;
  } else {
    const auto nDec = static_cast<std::size_t>(m.cifreDecimali);
    if (cifre.size() < nDec) cifre.insert(0, nDec - cifre.size(), '0');
    intera = cifre.substr(0, cifre.size() - nDec);
    decimale = "." + cifre.substr(cifre.size() - nDec);
  }
  // With "##.##", 0.05 keeps a leading zero and gives " 0.05"; with ".##" it stays ".05".
  if (m.cifreIntere > 0 && intera.empty()) intera = "0";

  const auto nInt = static_cast<std::size_t>(m.cifreIntere);
  // A minus sign takes an integer place. When the sign and digits overflow, every integer and
  // decimal place, the point included, becomes '+': 123.4 with "##.##" gives "+++++".
  if (segno.size() + intera.size() > nInt) {
    intera.assign(nInt, '+');
    decimale.assign(decimale.size(), '+');
  } else {
    intera = std::string(nInt - segno.size() - intera.size(), ' ') + segno + intera;
  }
  return m.prefisso + intera + decimale + esponente + m.suffisso;
}

}  // namespace engine
