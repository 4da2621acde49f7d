/*
 * Reads text lines from a stream into UTF-8 strings and provides ASCII-only case helpers.
 * leggiRigaTesto takes bytes up to CR, LF or CR LF. It keeps the line as it is when utf8Valido
 * accepts it; otherwise daWindows1252 re-encodes every byte of it. saltaBom has to run before the
 * first line is read, so that the mark bytes never reach a line. maiuscole and
 * ugualiSenzaMaiuscole share maiuscola, so bytes of multi-byte sequences pass through them
 * unchanged.
 */
#include "engine/Testo.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Only the 26 lowercase ASCII letters change; any byte at or above 0x80 keeps its value.
char maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes one, two or three bytes. The only callers pass table entries (16-bit) or single bytes, so
// no value needs the four-byte form. Example: cp 0xE9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void aggiungiUtf8(std::string& s, std::uint32_t cp) {
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Code points of the bytes 0x80..0x9F in Windows-1252; 0 marks the five
// unassigned bytes, which keep their own value.
constexpr std::array<std::uint16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// True when `testo` is well-formed UTF-8 (no overlong forms, no surrogates).
bool utf8Valido(std::string_view testo) {
  std::size_t i = 0;
  const std::size_t n = testo.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(testo[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The lead byte fixes how many continuation bytes follow, the payload bits it contributes, and
    // the smallest code point that length may encode.
    int seguito = 0;
    std::uint32_t cp = 0;
    std::uint32_t minimo = 0;
    if ((b & 0xE0) == 0xC0) {
      seguito = 1, cp = b & 0x1F, minimo = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      seguito = 2, cp = b & 0x0F, minimo = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      seguito = 3, cp = b & 0x07, minimo = 0x10000;
    } else {
      // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
      return false;
    }
    // The continuation bytes sit at indices up to i + seguito, which must be below n. Example: n =
    // 2 with a three-byte lead at 0 fails.
    if (i + static_cast<std::size_t>(seguito) >= n) return false;  // cut short
    for (int k = 1; k <= seguito; ++k) {
      const auto c = static_cast<unsigned char>(testo[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Example: C0 80 decodes to 0, below minimo 0x80, so it is rejected as overlong; values above
    // 0x10FFFF and the surrogate block fail too.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(seguito) + 1;
  }
  return true;
}

}  // namespace

std::string daWindows1252(std::string_view testo) {
  std::string s;
  // Each input byte gives at most three output bytes, so the string can still grow past this
  // reserve.
  s.reserve(testo.size() * 2);
  for (char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      s.push_back(c);
    } else if (b < 0xA0 && kWindows1252[b - 0x80] != 0) {
      aggiungiUtf8(s, kWindows1252[b - 0x80]);
    } else {
      aggiungiUtf8(s, b);
    }
  }
  return s;
}

std::string maiuscole(std::string_view testo) {
  std::string s(testo);
  for (char& c : s) c = maiuscola(c);
  return s;
}

bool ugualiSenzaMaiuscole(std::string_view a, std::string_view b) {
  // The comparison is byte by byte, so only ASCII letters fold and strings of different byte
  // lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (maiuscola(a[i]) != maiuscola(b[i])) return false;
  }
  return true;
}

// Works on the stream buffer itself. An empty stream returns at once, because eof never equals a
// byte value. A partial match is pushed back with sungetc.
void saltaBom(std::istream& in) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::streambuf* buf = in.rdbuf();
  for (std::size_t i = 0; i < kBom.size(); ++i) {
    if (buf->sgetc() != static_cast<unsigned char>(kBom[i])) {
      // Not a mark: give back what was taken (at most two bytes).
      for (std::size_t j = 0; j < i; ++j) buf->sungetc();
      return;
    }
    buf->sbumpc();
  }
}

// Returns false only when no byte at all is left, and sets eofbit then. A last line without a
// terminator still returns true.
bool leggiRigaTesto(std::istream& in, std::string& riga) {
  riga.clear();
  std::streambuf* buf = in.rdbuf();
  using Tratti = std::char_traits<char>;
  const auto fine = Tratti::eof();
  auto c = buf->sbumpc();
  if (c == fine) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  while (c != fine && c != '\r' && c != '\n') {
    riga.push_back(Tratti::to_char_type(c));
    c = buf->sbumpc();
  }
  // A CR followed by LF is consumed as one break; a lone CR also ends the line.
  if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
  // A line that is not valid UTF-8 is taken to be Windows-1252 as a whole, so one bad byte
  // re-encodes every byte of the line.
  if (!utf8Valido(riga)) riga = daWindows1252(riga);
  return true;
}

}  // namespace engine
