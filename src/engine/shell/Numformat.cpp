#include "engine/shell/Numformat.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/numeric/NumericError.h"
#include "engine/shell/FormeNumeri.h"

namespace engine {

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
  if (cifreDecimali >= 0) scalaDecimali = std::pow(10.0, cifreDecimali);
}

int NumformatScala(double valore, int cifreIntere) {
  if (valore > 0) {
    return cifreIntere - static_cast<int>(std::floor(std::log(valore) / std::log(10.0) + 1E-9)) - 1;
  }
  if (valore < 0) {
    return cifreIntere - static_cast<int>(std::floor(std::log(-valore) / std::log(10.0))) - 2;
  }
  return 0;
}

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
// Consecutive numbers mostly share their mask: the last one found is tried
// first, by its text.
const MascheraNumformat& mascheraAnalizzata(std::string_view testo) {
  constexpr std::size_t kMassimoMaschere = 512;
  using Tabella = std::unordered_map<std::string, MascheraNumformat, HashTesto, std::equal_to<>>;
  thread_local Tabella analizzate;
  thread_local const Tabella::value_type* ultima = nullptr;
  if (ultima != nullptr && ultima->first == testo) return ultima->second;
  auto it = analizzate.find(testo);
  if (it == analizzate.end()) {
    if (analizzate.size() >= kMassimoMaschere) analizzate.clear();
    it = analizzate.emplace(std::string(testo), MascheraNumformat(testo)).first;
  }
  ultima = &*it;
  return it->second;
}

// A field too narrow or a value too large: '+' in every place of the field
// and of the exponent mark.
std::string riempito(const MascheraNumformat& m, int marca) {
  std::string testo;
  testo.reserve(m.prefisso.size() + static_cast<std::size_t>(m.lunghezzaCampo + marca) + m.suffisso.size());
  testo = m.prefisso;
  testo.append(static_cast<std::size_t>(m.lunghezzaCampo + marca), '+');
  testo += m.suffisso;
  return testo;
}

}  // namespace

std::string Numformat(std::string_view maschera, double valore) {
  return Numformat(mascheraAnalizzata(maschera), valore);
}

// The text has the mask's length from the start: it is made of blanks, and
// the prefix, the field's characters, the exponent and the suffix are put in
// their places.
std::string Numformat(const MascheraNumformat& m, double x) {
  const int marca = m.cifreEsponente == 0 ? 0 : m.cifreEsponente + 2;
  // No number that is not finite reaches a report: the run ends as for an
  // exponent too long for its mark.
  if (!std::isfinite(x)) throw numeric::NumericError(kErroreNumformat, numeric::NumericError::Kind::Data);
  if (m.lunghezzaCampo == 0) return riempito(m, marca);

  std::string esponente;
  if (m.cifreEsponente > 0) {
    const int scala = NumformatScala(x, m.cifreIntere);
    esponente = NumformatEsponente(scala, m.cifreEsponente);
    x = x * std::pow(10.0, scala);
  }
  const int nDec = m.cifreDecimali;
  const double v = nDec == -1 ? std::floor(x + 0.5) : std::floor(x * m.scalaDecimali + 0.5);
  if (!(std::fabs(v) < 1E15)) return riempito(m, marca);

  // The digits of |v|, with zeros in front up to nDec: the last nDec are the
  // decimals, the others the integer part ("0" when there is none and the
  // field has integer places).
  char cifre[24];
  const char* fine = std::to_chars(cifre, cifre + sizeof cifre, static_cast<long long>(std::fabs(v))).ptr;
  const int n = static_cast<int>(fine - cifre);
  const int zeri = nDec > n ? nDec - n : 0;
  const int totale = zeri + n;
  const int nIntera = nDec == -1 ? totale : totale - nDec;
  const auto cifra = [&](int p) { return p < zeri ? '0' : cifre[p - zeri]; };
  const bool negativo = v < 0;
  const bool zeroIntero = m.cifreIntere > 0 && nIntera == 0;
  const int larghezza = (negativo ? 1 : 0) + (zeroIntero ? 1 : nIntera);
  const auto campo = static_cast<std::size_t>(m.lunghezzaCampo);  // the integer places and the decimals with the point

  std::string testo(m.prefisso.size() + campo + esponente.size() + m.suffisso.size(), ' ');
  char* p = testo.data();
  std::memcpy(p, m.prefisso.data(), m.prefisso.size());
  p += m.prefisso.size();
  if (larghezza > m.cifreIntere) {
    std::memset(p, '+', campo);
  } else {
    char* q = p + (m.cifreIntere - larghezza);  // after the blanks
    if (negativo) *q++ = '-';
    if (zeroIntero) *q++ = '0';
    for (int i = 0; i < nIntera; ++i) *q++ = cifra(i);
    if (nDec != -1) {
      *q++ = '.';
      for (int i = nIntera; i < totale; ++i) *q++ = cifra(i);
    }
  }
  p += campo;
  std::memcpy(p, esponente.data(), esponente.size());
  p += esponente.size();
  std::memcpy(p, m.suffisso.data(), m.suffisso.size());
  return testo;
}

}  // namespace engine
