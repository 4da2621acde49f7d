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
  // reached, made when missing (for the user, and the group in a group's
  // folder: base::permessiNuovi, never for others, who could otherwise hold
  // it), without following a link (nothing is ever made outside the
  // folder), and only when it is a regular file, judged by what was opened as
  // a place before it is opened for use (a FIFO is never opened: the open
  // alone would let a writer waiting on it go). A lock file that is a link,
  // not a regular file, another user's (neither the user's nor the folder
  // owner's, nor another member's made for the group in a group's folder:
  // anyone else could hold it, or take it away, meanwhile), another user's
  // that others may open, or cannot be opened or locked refuses the folder:
  // without the lock two programs could overwrite each other. The user's own
  // that others may open is closed to them first, unless it has other names
  // too (a file of the user's elsewhere, linked there by another): that
  // refuses the folder, its mode left as it was. A lock file without write
  // permission is locked through a read-only descriptor, which flock takes
  // on a local disk and refuses on NFS. Only a folder where no lock file can
  // be made, as the folder itself says (it cannot be written, or its disk can
  // only be read: nobody can overwrite anything in it), gives a lock that
  // holds nothing; a lock file that comes and goes meanwhile never does: the
  // lock is held only once its name still names the file locked.
  // The folder itself is never locked: anyone who may read it could hold
  // such a lock and keep every member out. Where someone else may remove
  // brelvox.lock while it is held (a group's folder, 2775, or another
  // user's), the lock file has a second name, .brelvox.lock, where a start
  // that finds brelvox.lock removed or replaced meets the held lock all the
  // same (another file there is locked too). A start refused leaves no lock
  // file it made.
  static FolderLockAttempt acquire(const AppPaths& paths);

  // Whether the folder is held (false: a folder nobody can write in).
  bool holds() const { return descriptor_.valido(); }

 private:
  FolderLock(base::Descrittore descriptor, base::Descrittore second)
      : descriptor_(std::move(descriptor)), second_(std::move(second)) {}

  base::Descrittore descriptor_;
  base::Descrittore second_;  // another file at the lock file's second name, locked too
};

}  // namespace db
