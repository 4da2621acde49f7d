#include "app/db/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/db/Status.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"

namespace db {

namespace {

// Why a lock file could not be opened, from the system's error (ELOOP: O_NOFOLLOW met a link).
std::string openFailure(int error) { return reasonText(reasonOfSystemError(error, Reason::CannotOpen)); }

// A lock file refused creation because the folder cannot be written: there is none to refuse.
bool folderCannotBeWritten(const std::filesystem::path& file, int error) {
  struct stat info {};
  return (error == EACCES || error == EROFS) && ::lstat(file.c_str(), &info) != 0 && errno == ENOENT;
}

// Opens the lock file without following a link or waiting (a FIFO would
// block the open), close-on-exec (a child such as the engine run must not
// inherit the lock and keep the folder held after the program has ended), and
// keeps it only when it is a regular file.
base::FileAperto openLockFile(const std::filesystem::path& file, int access) {
  return base::apriSenzaAttesa(AT_FDCWD, file.c_str(), access | O_CREAT | O_NOFOLLOW, 0600);
}

}  // namespace

FolderLockAttempt FolderLock::acquire(const AppPaths& paths) {
  std::filesystem::path file;
  try {
    file = paths.lockFile();
  } catch (const std::filesystem::filesystem_error&) {
    return FolderLock(base::Descrittore());
  }
  const auto refuse = [&file](std::string reason, int error) -> FolderLockAttempt {
    return LockRefusal{false, file, std::move(reason), error != 0 ? base::motivoDiSistema(error) : std::string()};
  };
  // Read and write: on NFS flock is carried out with byte-range locks, which
  // need a descriptor open for writing.
  base::FileAperto lock = openLockFile(file, O_RDWR);
  if (!lock.valido() && !lock.nonRegolare) {
    // On a file system that can only be read, nobody can overwrite anything.
    if (lock.errore == EROFS || folderCannotBeWritten(file, lock.errore)) return FolderLock(base::Descrittore());
    // A lock file left without write permission locks through a read-only
    // descriptor where flock allows it (a local disk); elsewhere the lock
    // below fails and refuses the folder.
    if (lock.errore == EACCES) lock = openLockFile(file, O_RDONLY);
  }
  if (lock.nonRegolare) return refuse(reasonText(Reason::NotARegularFile), 0);
  if (!lock.valido()) return refuse(openFailure(lock.errore), lock.errore);
  base::Descrittore descriptor = std::move(lock.fd);
  if (::flock(descriptor.fd(), LOCK_EX | LOCK_NB) == 0) return FolderLock(std::move(descriptor));
  const int error = errno;
  if (error == EWOULDBLOCK) return LockRefusal{true, file, {}, {}};
  return refuse("il file non si può bloccare", error);
}

}  // namespace db
