#pragma once

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace testsupport {

// While the object lives, the reads of this process from a database file or
// a file beside it are counted, and the `guasta`-th (from 1; 0 for none)
// fails as a disk's I/O error does (EIO), through SQLite's own way of
// replacing a system call of its unix VFS, on which the program's VFS
// stands. A connection must have been opened before, as for DiscoPieno.
class LetturaGuasta {
 public:
  explicit LetturaGuasta(int guasta);
  ~LetturaGuasta();
  LetturaGuasta(const LetturaGuasta&) = delete;
  LetturaGuasta& operator=(const LetturaGuasta&) = delete;

  // The reads made so far, the failed one included.
  int letture() const;

 private:
  std::vector<std::pair<const char*, sqlite3_syscall_ptr>> sostituite_;  // by name, the call in place before
};

}  // namespace testsupport
