#pragma once

#include <string_view>

namespace db {

// The name search's pattern match, registered on the connection as the SQL
// function name_pattern(text, pattern). Wildcards: '*' any run, '?' one
// character, '#' one digit, "[abc]" / "[a-z]" one character of the list,
// "[!...]" one character not in it. A '[' without its ']' and every other
// character stand for themselves. Letters compare without regard to case for
// ASCII and Latin-1. Both texts are UTF-8 (a byte that is not valid UTF-8
// counts as the Latin-1 character of that code).
bool matchesNamePattern(std::string_view text, std::string_view pattern);

}  // namespace db
