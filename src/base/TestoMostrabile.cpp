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

std::string testoCitato(std::string_view testo) {
  std::size_t caratteri = 0;
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if ((static_cast<unsigned char>(testo[i]) & 0xC0) == 0x80) continue;
    if (caratteri++ == kPiuCaratteriCitati) return testoMostrabile(testo.substr(0, i)) + "\u2026";
  }
  return testoMostrabile(testo);
}

namespace {

bool controllo(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

std::string nomeSuUnaRiga(std::string_view nome) {
  // A name that starts with a quote is quoted too: as it stands it could be
  // the quoted form of another.
  if (!nome.starts_with('"') && std::none_of(nome.begin(), nome.end(), controllo)) return std::string(nome);
  constexpr std::string_view kCifre = "0123456789abcdef";
  std::string s = "\"";
  for (const char c : nome) {
    switch (c) {
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      case '\\': s += "\\\\"; break;
      case '"': s += "\\\""; break;
      default:
        if (controllo(c)) {
          const auto b = static_cast<unsigned char>(c);
          s += "\\x";
          s += kCifre[b >> 4];
          s += kCifre[b & 0xF];
        } else {
          s += c;
        }
    }
  }
  return s + "\"";
}

}  // namespace base
