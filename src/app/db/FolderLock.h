#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "app/db/AppPaths.h"

namespace db {

// Why the data folder cannot be held.
struct LockRefusal {
  bool heldElsewhere = false;  // another program holds it
  std::filesystem::path file;  // the lock file
  // Otherwise why the lock file cannot serve, in a few Italian words ("il
  // file è un collegamento simbolico"), and the system's text ("" when none).
  std::string reason;
  std::string detail;
};

class FolderLock;
using FolderLockAttempt = std::variant<FolderLock, LockRefusal>;

// The data folder held by this process alone: an exclusive advisory lock
// (flock) on its lock file, kept while the object lives. The system releases
// it when the process ends, however it ends, so a killed program never blocks
// the next start.
class FolderLock {
 public:
  // The lock, or the refusal. The lock file is opened without following a
  // link (nothing is ever made outside the folder) and without waiting (a
  // FIFO would block the open), and must be a regular file. A lock file that
  // is a link, not a regular file, or cannot be opened or locked refuses the
  // folder: without the lock two programs could overwrite each other. Only a
  // folder where no lock file can be made gives a lock that holds nothing: a
  // folder that cannot be written (nobody can overwrite anything in it) or
  // cannot be made (the database opening then tells what is wrong).
  static FolderLockAttempt acquire(const AppPaths& paths);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

}  // namespace db
