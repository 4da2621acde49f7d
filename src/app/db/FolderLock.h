#pragma once

#include <optional>

#include "app/db/AppPaths.h"

namespace db {

// The data folder held by this process alone: an exclusive advisory lock
// (flock) on its lock file, kept while the object lives. The system releases
// it when the process ends, however it ends, so a killed program never blocks
// the next start.
class FolderLock {
 public:
  // nullopt when another process holds the folder. A folder where the lock
  // file can be neither created nor opened (it cannot be made, or cannot be
  // written) gives a lock that holds nothing: the database opening then tells
  // what is wrong with the folder, and a folder nobody can write in cannot be
  // overwritten by two programs either.
  static std::optional<FolderLock> acquire(const AppPaths& paths);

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
