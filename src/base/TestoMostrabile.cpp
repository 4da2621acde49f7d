#include "base/TestoMostrabile.h"

#include <algorithm>

namespace base {

bool carattereNascosto(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string testoMostrabile(std::string_view testo) {
  constexpr std::string_view kSostituto = "\xEF\xBF\xBD";
  std::string s;
  s.reserve(testo.size());
  for (std::size_t i = 0; i < testo.size();) {
    const auto b0 = static_cast<unsigned char>(testo[i]);
    auto seguito = [&](std::size_t k) {
      return i + k < testo.size() && (static_cast<unsigned char>(testo[i + k]) & 0xC0) == 0x80
                 ? char32_t(static_cast<unsigned char>(testo[i + k]) & 0x3F)
                 : char32_t(0xFFFFFFFF);
    };
    // Every character that is replaced lies below U+10000: one to three bytes.
    char32_t c = b0;
    std::size_t lunghezza = 1;
    if (b0 >= 0xC2 && b0 <= 0xDF && seguito(1) != 0xFFFFFFFF) {
      c = (char32_t(b0 & 0x1F) << 6) | seguito(1);
      lunghezza = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && seguito(1) != 0xFFFFFFFF && seguito(2) != 0xFFFFFFFF) {
      c = (char32_t(b0 & 0x0F) << 12) | (seguito(1) << 6) | seguito(2);
      lunghezza = 3;
    } else if (b0 >= 0x80) {
      c = 0xFFFD;  // a lead byte of a longer character or a stray byte: kept as it is
    }
    if (carattereNascosto(c)) {
      s += kSostituto;
    } else {
      s.append(testo.substr(i, lunghezza));
    }
    i += lunghezza;
  }
  return s;
}

namespace {

constexpr std::string_view kCifreEsadecimali = "0123456789abcdef";

// The length of the well-formed UTF-8 character at the start of `testo`
// and its code point; 0 for a byte that starts none (a stray byte, a cut
// sequence, an overlong form or a surrogate).
std::size_t carattereUtf8(std::string_view testo, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(testo[k]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t lunghezza = 0;
  unsigned char minimo = 0x80;
  unsigned char massimo = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    lunghezza = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    lunghezza = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) minimo = 0xA0;
    if (b0 == 0xED) massimo = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    lunghezza = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) minimo = 0x90;
    if (b0 == 0xF4) massimo = 0x8F;
  } else {
    return 0;
  }
  if (testo.size() < lunghezza) return 0;
  for (std::size_t k = 1; k < lunghezza; ++k) {
    const unsigned char b = byte(k);
    if (b < (k == 1 ? minimo : 0x80) || b > (k == 1 ? massimo : 0xBF)) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  return lunghezza;
}

// The C escape of a line end, a tab, the backslash or the double quote,
// appended to `s`; false for any other character.
bool escapeSemplice(char32_t c, std::string& s) {
  switch (c) {
    case '\n': s += "\\n"; return true;
    case '\r': s += "\\r"; return true;
    case '\t': s += "\\t"; return true;
    case '\\': s += "\\\\"; return true;
    case '"': s += "\\\""; return true;
    default: return false;
  }
}

void esadecimale(std::string& s, const char* prefisso, char32_t valore, int cifre) {
  s += prefisso;
  for (int k = cifre - 1; k >= 0; --k) s += kCifreEsadecimali[(valore >> (4 * k)) & 0xF];
}

bool controllo(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Unicode's line and paragraph separators: a label breaks its line at the first.
bool separatore(char32_t c) { return c == 0x2028 || c == 0x2029; }

}  // namespace

std::string testoCitato(std::string_view testo) {
  std::string s;
  s.reserve(std::min(testo.size(), 4 * kPiuCaratteriCitati));
  std::size_t caratteri = 0;
  for (std::size_t i = 0; i < testo.size(); ++caratteri) {
    if (caratteri == kPiuCaratteriCitati) return s + "\u2026";
    char32_t c = 0;
    const std::size_t lunghezza = carattereUtf8(testo.substr(i), c);
    if (lunghezza == 0) {  // a byte of no character, as a blob's: one of its own
      esadecimale(s, "\\x", static_cast<unsigned char>(testo[i]), 2);
      ++i;
      continue;
    }
    if (!escapeSemplice(c, s)) {
      if (!carattereNascosto(c) && !separatore(c)) {
        s.append(testo.substr(i, lunghezza));
      } else {
        esadecimale(s, c < 0x80 ? "\\x" : "\\u", c, c < 0x80 ? 2 : 4);
      }
    }
    i += lunghezza;
  }
  return s;
}

std::string nomeSuUnaRiga(std::string_view nome) {
  // A name that starts with a quote is quoted too: as it stands it could be
  // the quoted form of another.
  if (!nome.starts_with('"') && std::none_of(nome.begin(), nome.end(), controllo)) return std::string(nome);
  std::string s = "\"";
  for (const char c : nome) {
    if (escapeSemplice(static_cast<unsigned char>(c), s)) continue;
    if (controllo(c)) {
      esadecimale(s, "\\x", static_cast<unsigned char>(c), 2);
    } else {
      s += c;
    }
  }
  return s + "\"";
}

}  // namespace base
