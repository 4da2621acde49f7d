/*
 * Reads text lines from streams that may come from Windows, where a line ends at CR LF, CR or LF.
 * Each line's bytes go through a UTF-8 check as they are read. A line that fails the check is
 * rebuilt as Windows-1252 and turned into UTF-8. The case helpers touch ASCII letters only, so
 * byte lengths never change. saltaBom skips a leading byte-order mark so that it does not reach
 * the first line.
 */
#include "engine/shell/Testo.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Bytes of multi-byte UTF-8 sequences all have the high bit set, so they never match and pass
// through unchanged.
char maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes one to three bytes, which is enough for code points below 0x10000; callers pass only
// table values or single bytes. For example 0xE9 becomes 0xC3 0xA9.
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

// Tells, byte after byte, whether a text is well-formed UTF-8 (no overlong
// forms, no surrogates, no sequence cut short), so that a line can be judged
// whole without being held whole.
class ValidatoreUtf8 {
 public:
  void aggiungi(unsigned char b) {
    if (!valido_) return;
    if (seguito_ > 0) {
      if ((b & 0xC0) != 0x80) {
        valido_ = false;
        return;
      }
      cp_ = (cp_ << 6) | (b & 0x3F);
      // Checked once the last continuation byte has arrived. An overlong form fails here: C0 80
      // gives cp 0, below minimo_ 0x80. Values past 0x10FFFF and surrogates also fail.
      if (--seguito_ == 0 && (cp_ < minimo_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF))) valido_ = false;
      return;
    }
    // An ASCII byte outside a sequence leaves the state as it is.
    if (b < 0x80) return;
    if ((b & 0xE0) == 0xC0) {
      seguito_ = 1, cp_ = b & 0x1F, minimo_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      seguito_ = 2, cp_ = b & 0x0F, minimo_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      seguito_ = 3, cp_ = b & 0x07, minimo_ = 0x10000;
    } else {
      // A stray continuation byte, or a lead byte of 0xF8 or above, makes the line invalid for
      // good.
      valido_ = false;
    }
  }
  // A sequence still open at the end of the line counts as invalid.
  bool valido() const { return valido_ && seguito_ == 0; }

 private:
  bool valido_ = true;
  int seguito_ = 0;  // continuation bytes still due
  std::uint32_t cp_ = 0;
  std::uint32_t minimo_ = 0;
};

}  // namespace

std::string daWindows1252(std::string_view testo) {
  std::string s;
  s.reserve(testo.size() * 2);
  for (char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      s.push_back(c);
    } else if (b < 0xA0 && kWindows1252[b - 0x80] != 0) {
      aggiungiUtf8(s, kWindows1252[b - 0x80]);
    } else {
      // Bytes 0xA0..0xFF, and the five unassigned bytes, keep their own value as a code point and
      // take two bytes each.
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
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (maiuscola(a[i]) != maiuscola(b[i])) return false;
  }
  return true;
}

void saltaBom(std::istream& in) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::streambuf* buf = in.rdbuf();
  for (std::size_t i = 0; i < kBom.size(); ++i) {
    // sgetc peeks at the byte, and only sbumpc consumes it.
    if (buf->sgetc() != static_cast<unsigned char>(kBom[i])) {
      // Not a mark: give back what was taken (at most two bytes).
      for (std::size_t j = 0; j < i; ++j) buf->sungetc();
      return;
    }
    buf->sbumpc();
  }
}

bool leggiRigaTesto(std::istream& in, std::string& riga, char finoA) {
  riga.clear();
  std::streambuf* buf = in.rdbuf();
  using Tratti = std::char_traits<char>;
  const auto fine = Tratti::eof();
  auto c = buf->sbumpc();
  // Only a stream with no bytes left returns false; an empty line still returns true with an empty
  // riga.
  if (c == fine) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  ValidatoreUtf8 utf8;
  bool tenuto = true;  // before the first finoA
  while (c != fine && c != '\r' && c != '\n') {
    const char carattere = Tratti::to_char_type(c);
    // Once finoA has been seen, tenuto stays false for the rest of the line.
    if (finoA != 0 && carattere == finoA) tenuto = false;
    if (tenuto) riga.push_back(carattere);
    // Dropped bytes are still checked, so the whole line decides the decoding.
    utf8.aggiungi(static_cast<unsigned char>(carattere));
    c = buf->sbumpc();
  }
  // CR LF is consumed as one line end, and a lone CR also ends the line.
  if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
  // Only the kept part is converted, but it is judged by the whole line.
  if (!utf8.valido()) riga = daWindows1252(riga);
  return true;
}

}  // namespace engine
