#pragma once

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace testsupport {

// While the object lives, every write of this process to a database file or
// a file beside it (journal, WAL) fails as on a full disk (ENOSPC), through
// SQLite's own way of replacing a system call of its unix VFS, on which the
// program's VFS stands; reads go on. A connection must have been opened
// before, so that the program's VFS keeps the system's calls as its own.
class DiscoPieno {
 public:
  DiscoPieno();
  ~DiscoPieno();
  DiscoPieno(const DiscoPieno&) = delete;
  DiscoPieno& operator=(const DiscoPieno&) = delete;

 private:
  std::vector<std::pair<const char*, sqlite3_syscall_ptr>> sostituite_;  // by name, the call in place before
};

}  // namespace testsupport
