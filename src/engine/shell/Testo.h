#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace engine {

// Text helpers of the engine's files. Input files may come from Windows
// machines: a line ends at CR LF, CR or LF; a line that is valid UTF-8 is kept
// as it is, any other line is read as Windows-1252 and converted to UTF-8, so
// everything inside the engine is UTF-8.

// ASCII-only upper case: accented letters are left as they are, so a field
// keeps its byte length and the positions found in it hold for the original.
std::string maiuscole(std::string_view testo);

// True when the two texts differ at most in the case of ASCII letters.
bool ugualiSenzaMaiuscole(std::string_view a, std::string_view b);

// Skips a UTF-8 byte-order mark at the current position, if there is one.
void saltaBom(std::istream& in);

// Windows-1252 bytes as UTF-8 (the five unassigned bytes keep their own code).
std::string daWindows1252(std::string_view testo);

// Reads the next line (without its line end) into `riga`, decoded to UTF-8.
// Returns false, leaving `riga` empty, when the stream has no more bytes.
// With `finoA` (an ASCII character) only the text before its first
// occurrence is kept: the rest of the line is read and dropped, and still
// takes part in deciding whether the line is UTF-8.
bool leggiRigaTesto(std::istream& in, std::string& riga, char finoA = 0);

}  // namespace engine
