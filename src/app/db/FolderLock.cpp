#include "app/db/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace db {

std::optional<FolderLock> FolderLock::acquire(const AppPaths& paths) {
  std::filesystem::path file;
  try {
    file = paths.lockFile();
  } catch (const std::filesystem::filesystem_error&) {
    return FolderLock(-1);
  }
  // Read-only is enough for flock and also opens a lock file left without
  // write permission. Close-on-exec: a child such as the engine run must not
  // inherit the lock and keep the folder held after the program has ended.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return FolderLock(-1);
  FolderLock lock(descriptor);
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
  if (errno == EWOULDBLOCK) return std::nullopt;
  // A file system without locks: the program works as it did before them.
  return FolderLock(-1);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace db
