#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

#include "app/db/AppPaths.h"
#include "base/Descrittore.h"

namespace db {

// Why the data folder cannot be held.
struct LockRefusal {
  bool heldElsewhere = false;  // another program holds it
  std::filesystem::path file;  // the lock file
  // Otherwise why the lock file cannot serve, in the user's words: a reason
  // ("il file non è un file regolare"), the system's text after one that
  // says only what failed ("il file non si può aprire: troppi file
  // aperti"), another user's link named with its owner.
  std::string reason;
};

class FolderLock;
using FolderLockAttempt = std::variant<FolderLock, LockRefusal>;

// The data folder held by this process alone: an exclusive advisory lock
// (flock) on its lock file, kept while the object lives. The system releases
// it when the process ends, however it ends, so a killed program never blocks
// the next start.
class FolderLock {
 public:
  // The lock, or the refusal: the program never works on the folder without
  // it. The data folder is made when missing; one that cannot be made or
  // walked (a link of someone else's on the way, no descriptor or memory
  // left, a folder closed to the user) refuses the folder, naming what
  // failed. The lock file is opened for reading and writing (flock on NFS
  // needs a descriptor open for writing), in the folder the walk of its path
  // reached, created when missing, without following a link (nothing is ever
  // made outside the folder), and only when it is a regular file, judged by
  // what was opened as a place before it is opened for use (a FIFO is never
  // opened: the open alone would let a writer waiting on it go). A lock file
  // that is a link, not a regular file, another user's (neither the user's
  // nor the folder owner's: anyone could hold it, or take it away,
  // meanwhile), or cannot be opened or locked refuses the folder: without the
  // lock two programs could overwrite each other. A lock file without write
  // permission is locked through a read-only descriptor, which flock takes on
  // a local disk and refuses on NFS. Only a folder where no lock file can be
  // made, as the folder itself says (it cannot be written, or its disk can
  // only be read: nobody can overwrite anything in it), gives a lock that
  // holds nothing; a lock file that comes and goes meanwhile never does.
  // A folder someone else may write (a group's, 2775) or another user's is
  // locked too, where its file system allows: a lock file removed meanwhile
  // (by another member of the group) then lets no second program in. A
  // folder only the user writes is not: anyone who may read it could hold
  // such a lock and keep the program out.
  static FolderLockAttempt acquire(const AppPaths& paths);

  // Whether the folder is held (false: a folder nobody can write in).
  bool holds() const { return descriptor_.valido(); }

 private:
  FolderLock(base::Descrittore descriptor, base::Descrittore folder)
      : descriptor_(std::move(descriptor)), folder_(std::move(folder)) {}

  base::Descrittore descriptor_;
  base::Descrittore folder_;  // the data folder, locked too where others may write it and its file system allows
};

}  // namespace db
