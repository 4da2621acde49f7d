/*
 * Matches a UTF-8 text against a wildcard pattern: both are decoded to code points, the pattern is
 * compiled once into tokens, and a single left-to-right scan walks the text, keeping only the last
 * '*' as its backtracking point. Letters fold case by the fixed 0x20 offset, for ASCII and Latin-1
 * alone.
 */
#include "app/db/NamePattern.h"

#include <string>
#include <utility>
#include <vector>

namespace db {

namespace {

// A byte that does not start a valid UTF-8 sequence stands for itself (Latin-1).
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // Lead bytes F0–F4 take three continuation bytes, E0–EF two, C2–DF one; C0, C1 and F5 upward
    // never lead, so they stand for themselves. Example: C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 =
    // 0xE9.
    const std::size_t extra = (b >= 0xF0 && b <= 0xF4) ? 3
                              : (b >= 0xE0 && b < 0xF0) ? 2
                              : (b >= 0xC2 && b < 0xE0) ? 1
                                                        : 0;
    char32_t cp = b;
    std::size_t used = 1;
    // A sequence cut short by the end of the text is not decoded: its lead byte and the bytes
    // after it each stand alone.
    if (extra > 0 && i + extra < s.size()) {
      char32_t v = b & (0x3F >> extra);
      bool valid = true;
      for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) valid = false;
        v = (v << 6) | (byte(i + k) & 0x3F);
      }
      // Two-byte sequences need no overlong check here, since C0 and C1 never lead; an F4 lead can
      // still exceed 0x10FFFF.
      const bool overlong = (extra == 2 && v < 0x800) || (extra == 3 && (v < 0x10000 || v > 0x10FFFF));
      const bool surrogate = v >= 0xD800 && v <= 0xDFFF;
      if (valid && !overlong && !surrogate) {
        cp = v;
        used = extra + 1;
      }
    }
    out.push_back(cp);
    i += used;
  }
  return out;
}

bool isFoldableUpper(char32_t c) {
  // Latin-1 capitals run 0xC0–0xDE without the multiplication sign; ß and ÿ have no partner here
  // and are never folded.
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool isFoldableLower(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}
char32_t lowerOf(char32_t c) { return isFoldableUpper(c) ? c + 0x20 : c; }
char32_t upperOf(char32_t c) { return isFoldableLower(c) ? c - 0x20 : c; }

struct Token {
  enum class Kind { Literal, AnyOne, Digit, AnyRun, List } kind;
  char32_t ch = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;  // List: inclusive ranges
};

Token token(Token::Kind kind, char32_t ch = 0) { return Token{kind, ch, false, {}}; }

std::vector<Token> compile(const std::u32string& p) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char32_t c = p[i];
    if (c == U'*') {
      // A run of '*' collapses into one token, so the scan keeps a single retry point.
      if (tokens.empty() || tokens.back().kind != Token::Kind::AnyRun)
        tokens.push_back(token(Token::Kind::AnyRun));
    } else if (c == U'?') {
      tokens.push_back(token(Token::Kind::AnyOne));
    } else if (c == U'#') {
      tokens.push_back(token(Token::Kind::Digit));
    } else if (c == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
      std::size_t close = p.find(U']', i + 1);
      Token t = token(Token::Kind::List);
      std::size_t k = i + 1;
      if (k < close && p[k] == U'!') {
        t.negated = true;
        ++k;
      }
      while (k < close) {
        // A '-' makes a range only with a character on each side inside the list: "[a-]" holds 'a'
        // and '-'.
        if (k + 2 < close && p[k + 1] == U'-') {
          t.ranges.emplace_back(p[k], p[k + 2]);
          k += 3;
        } else {
          t.ranges.emplace_back(p[k], p[k]);
          ++k;
        }
      }
      tokens.push_back(std::move(t));
      i = close;
    } else {
      tokens.push_back(token(Token::Kind::Literal, c));
    }
  }
  return tokens;
}

bool inList(const Token& t, char32_t c) {
  for (auto [lo, hi] : t.ranges) {
    // The character and both of its case forms are tried, so "[a-z]" also takes 'Q'. A reversed
    // range such as "z-a" takes nothing.
    for (char32_t v : {c, lowerOf(c), upperOf(c)}) {
      if (v >= lo && v <= hi) return true;
    }
  }
  return false;
}

bool matchesOne(const Token& t, char32_t c) {
  switch (t.kind) {
    case Token::Kind::Literal: return lowerOf(t.ch) == lowerOf(c);
    case Token::Kind::AnyOne: return true;
    case Token::Kind::Digit: return c >= U'0' && c <= U'9';
    case Token::Kind::List: return inList(t, c) != t.negated;
    case Token::Kind::AnyRun: break;
  }
  return false;
}

}  // namespace

bool matchesNamePattern(std::string_view textUtf8, std::string_view patternUtf8) {
  const std::u32string text = decodeUtf8(textUtf8);
  const std::vector<Token> tokens = compile(decodeUtf8(patternUtf8));
  // Every token but '*' takes exactly one character, so retrying from the
  // last '*' one character further on is enough (no deeper backtracking).
  std::size_t ti = 0, si = 0;
  // npos means no '*' has been met yet, so a mismatch fails at once.
  std::size_t starToken = std::u32string::npos, starText = 0;
  while (si < text.size()) {
    if (ti < tokens.size() && tokens[ti].kind == Token::Kind::AnyRun) {
      starToken = ti++;
      starText = si;
    } else if (ti < tokens.size() && matchesOne(tokens[ti], text[si])) {
      ++ti;
      ++si;
    } else if (starToken != std::u32string::npos) {
      // The last '*' absorbs one more character. Example: with "*b" on "ab", 'a' fails against
      // 'b', the star takes it, and 'b' then matches.
      ti = starToken + 1;
      si = ++starText;
    } else {
      return false;
    }
  }
  while (ti < tokens.size() && tokens[ti].kind == Token::Kind::AnyRun) ++ti;
  // Only trailing '*' can match the empty rest: "ab?" on "ab" fails.
  return ti == tokens.size();
}

}  // namespace db
