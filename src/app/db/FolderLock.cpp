#include "app/db/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace db {

namespace {

constexpr const char* kNotRegular = "il file non è un file regolare";

// Why a lock file could not be opened, from the system's error.
const char* openFailure(int error) {
  switch (error) {
    case ELOOP: return "il file è un collegamento simbolico";  // O_NOFOLLOW
    case EISDIR: return kNotRegular;
    case EACCES:
    case EPERM: return "accesso al file negato";
    default: return "il file non si può aprire";
  }
}

// A lock file refused creation because the folder cannot be written: there is none to refuse.
bool folderCannotBeWritten(const std::filesystem::path& file, int error) {
  struct stat info {};
  return (error == EACCES || error == EROFS) && ::lstat(file.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

FolderLockAttempt FolderLock::acquire(const AppPaths& paths) {
  std::filesystem::path file;
  try {
    file = paths.lockFile();
  } catch (const std::filesystem::filesystem_error&) {
    return FolderLock(-1);
  }
  const auto refuse = [&file](const char* reason, int error) -> FolderLockAttempt {
    return LockRefusal{false, file, reason, error != 0 ? std::generic_category().message(error) : std::string()};
  };
  // Read-only is enough for flock and also opens a lock file left without
  // write permission. Close-on-exec: a child such as the engine run must not
  // inherit the lock and keep the folder held after the program has ended.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    const int error = errno;
    if (folderCannotBeWritten(file, error)) return FolderLock(-1);
    return refuse(openFailure(error), error);
  }
  FolderLock lock(descriptor);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    const int error = errno;
    return refuse(openFailure(error), error);
  }
  if (!S_ISREG(info.st_mode)) return refuse(kNotRegular, 0);
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
  if (errno == EWOULDBLOCK) return LockRefusal{true, file, {}, {}};
  return refuse("il file non si può bloccare", errno);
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
