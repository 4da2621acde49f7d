#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// A character a text stored by anyone must not bring to the screen as it is:
// a control character (NUL, a line end, a tab, U+007F-U+009F), which cuts the
// line, or a mark that turns the direction of what follows (U+061C,
// U+200E-U+200F, U+202A-U+202E, U+2066-U+2069), which reverses the rest.
bool carattereNascosto(char32_t c);

// `testo` (UTF-8) with every such character made U+FFFD; any other byte,
// also of a malformed sequence, stays as it is.
std::string testoMostrabile(std::string_view testo);

// The most characters of a value quoted in a message.
inline constexpr std::size_t kPiuCaratteriCitati = 200;

// A value (UTF-8) as a message quotes it, exactly as stored or typed and
// still on one line: with C escapes for what would not show as itself (a
// line end, a tab, any control byte, a stray byte of no character (a blob)
// as \n, \r, \t or \x and two hex digits; a control or direction mark above
// 0x7F, or a line or paragraph separator (U+2028, U+2029), as \u and four;
// the backslash and the double quote as \\ and \"),
// and past kPiuCaratteriCitati characters cut at a character's start and
// ended with "…", so that a text of megabytes neither fills the box nor
// holds its drawing.
std::string testoCitato(std::string_view testo);

// A file name as it goes on one line of a report: byte for byte, unless it
// holds a byte below 0x20 or 0x7F, which would cut or garble the line, or
// starts with a double quote, which would make it look quoted; then
// between double quotes with C escapes (\n, \r, \t, \\, \", any other such
// byte as \x and two hex digits), so that the name can still be told exactly.
std::string nomeSuUnaRiga(std::string_view nome);

}  // namespace base
