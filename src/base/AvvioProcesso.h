#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace base {

// What both programs do first, before anything is opened:
// - the soft limit of open files is raised to the hard one (up to
//   kTettoFileAperti), so that a low default never stops a program that
//   was allowed more;
// - the descriptors they were started with are recorded, so that a path may
//   name only one of those (a report on /dev/stdout, say);
// - a closed 0, 1 or 2 is opened on /dev/null, so that it never becomes a file
//   of theirs;
// - a write past the file-size limit, or to a pipe nobody reads (a message on
//   a closed stderr), is a failed write with its reason, leaving the previous
//   file whole, not a death by signal;
// - a termination signal leaves no file of theirs with a name.
void preparaProcesso();

// The most the soft limit of open files is raised to. Neither program needs
// nearly as many, and the programs they start (the viewer) inherit the
// limit: some close every descriptor up to it before they run another, which
// a hard limit of a billion (some containers) makes take seconds.
inline constexpr std::uint64_t kTettoFileAperti = 65536;

// What a program needs of the system's limits to work at all.
struct RisorseMinime {
  std::uint64_t fileAperti = 0;  // descriptors open at once
  std::uint64_t stackKiB = 0;    // the stack, in KiB as `ulimit -s` gives it
  int thread = 1;                // threads running at once, the main one included
};

// The first limit of this process too low for `minime` (open files, the
// limit and the room the descriptors it was started with leave; stack; then
// threads, which are started, with the stack the system gives them, to be
// sure they can be: the user's processes or the memory), said as a line
// for the user naming it, its value and the minimum; nullopt when none is.
// Asked before anything waits or is shown, where a lack would otherwise be
// a hang, a crash or a window that ignores input.
[[nodiscard]] std::optional<std::string> limiteInsufficiente(const RisorseMinime& minime);

}  // namespace base
