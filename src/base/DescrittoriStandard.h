#pragma once

namespace base {

// What both programs do with their standard descriptors before they open
// anything: one of 0, 1 and 2 closed at the start is opened on /dev/null, so
// that no file of theirs takes its number and no message meant for stderr
// goes into one; std::cout and std::cerr then write to 1 and 2 through
// writes that wait while a non-blocking pipe or terminal is full, rather
// than fail.
void preparaDescrittoriStandard();

}  // namespace base
