#pragma once

namespace base {

// What both programs do first, before anything is opened:
// - the descriptors they were started with are recorded, so that a path may
//   name only one of those (a report on /dev/stdout, say);
// - a closed 0, 1 or 2 is opened on /dev/null, so that it never becomes a file
//   of theirs;
// - a write past the file-size limit, or to a pipe nobody reads (a message on
//   a closed stderr), is a failed write with its reason, leaving the previous
//   file whole, not a death by signal;
// - a termination signal leaves no file of theirs with a name.
void preparaProcesso();

}  // namespace base
