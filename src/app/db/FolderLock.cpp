#include "app/db/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "app/db/Status.h"
#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"

namespace db {

namespace {

// Why a lock file could not be opened, from the system's error (ELOOP: O_NOFOLLOW met a link).
std::string openFailure(int error) { return reasonText(reasonOfSystemError(error, Reason::CannotOpen)); }

// A lock file refused creation because the folder cannot be written: there is none to refuse.
bool folderCannotBeWritten(int folder, const char* name, int error) {
  struct stat info {};
  return (error == EACCES || error == EROFS) && ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 &&
         errno == ENOENT;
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
  // The lock file is opened in the folder the walk of its path reached,
  // without following a link or waiting, and only when what stands there is
  // a regular file or nothing (base::apriNellaCartella: a FIFO is never
  // opened), close-on-exec (a child such as the engine run must not inherit
  // the lock and keep the folder held after the program has ended).
  base::Cammino walked;
  if (const std::optional<base::ErroreFile> error =
          base::cammina(file, walked, base::UltimoCollegamento::NonSeguire))
    return refuse(openFailure(error->numero), error->numero);
  const int folder = walked.cartella.fd();
  const char* name = walked.nome.c_str();
  // Read and write: on NFS flock is carried out with byte-range locks, which
  // need a descriptor open for writing.
  base::FileAperto lock = base::apriNellaCartella(folder, name, O_RDWR | O_CREAT, 0600);
  if (!lock.valido() && !lock.nonRegolare) {
    // On a file system that can only be read, nobody can overwrite anything.
    if (lock.errore == EROFS || folderCannotBeWritten(folder, name, lock.errore)) return FolderLock(base::Descrittore());
    // A lock file left without write permission locks through a read-only
    // descriptor where flock allows it (a local disk); elsewhere the lock
    // below fails and refuses the folder.
    if (lock.errore == EACCES) lock = base::apriNellaCartella(folder, name, O_RDONLY);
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
