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

// Rounds of the open lost to a lock file that came and went between two
// opens (another user's, made and removed in a loop), before the start is
// refused rather than taken without the lock.
constexpr int kTentativi = 8;

// Why a lock file could not be opened, from the system's error (ELOOP: O_NOFOLLOW met a link).
std::string openFailure(int error) { return reasonText(reasonOfSystemError(error, Reason::CannotOpen)); }

// A folder nobody can write in: its disk mounted read-only, or closed to
// the user. Asked of the folder itself, never told by a lock file missing.
bool cannotBeWritten(int folder) {
  return ::faccessat(folder, ".", W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

// The lock file `name` opened as FolderLock::acquire says, in the folder `folder`
// (a failure with no descriptor, `errore` its reason, when it cannot be);
// nothing when there is none and none can be made, in a folder nobody can
// write in (its disk mounted read-only, or closed to the user).
std::optional<base::FileAperto> openLockFile(int folder, const char* name) {
  base::FileAperto lock;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    // Read and write: on NFS flock is carried out with byte-range locks,
    // which need a descriptor open for writing.
    lock = base::apriNellaCartella(folder, name, O_RDWR | O_CREAT, 0600);
    if (lock.valido() || (lock.errore != EACCES && lock.errore != EROFS)) return lock;
    // A lock file left without write permission locks through a read-only
    // descriptor where flock allows it (a local disk); elsewhere the lock
    // fails and refuses the folder.
    base::FileAperto readOnly = base::apriNellaCartella(folder, name, O_RDONLY);
    if (readOnly.valido() || readOnly.errore != ENOENT) return readOnly;
    // No lock file, and none could be made: a folder that cannot be written
    // goes on without one, as the folder itself says; in any other the
    // file met has gone since.
    if (lock.errore == EROFS || cannotBeWritten(folder)) return std::nullopt;
  }
  return lock;
}

}  // namespace

FolderLockAttempt FolderLock::acquire(const AppPaths& paths) {
  const std::filesystem::path file = paths.lockFile();
  const auto refuse = [&file](std::string reason, std::string detail) -> FolderLockAttempt {
    return LockRefusal{false, file, std::move(reason), std::move(detail)};
  };
  // A failure met on the way: the system's text, with the file it names when that is another.
  const auto detailOf = [&file](const base::ErroreFile& error) {
    return error.file == file ? error.motivo : error.file.string() + ": " + error.motivo;
  };
  try {
    paths.dataFolder();
  } catch (const base::ErroreFile& error) {
    return refuse("la cartella dei dati non si può usare", detailOf(error));
  }
  // The lock file is opened in the folder the walk of its path reached,
  // without following a link or waiting, and only when what stands there is
  // a regular file or nothing (base::apriNellaCartella: a FIFO is never
  // opened), close-on-exec (a child such as the engine run must not inherit
  // the lock and keep the folder held after the program has ended).
  base::Cammino walked;
  if (const std::optional<base::ErroreFile> error = base::cammina(file, walked, base::UltimoCollegamento::NonSeguire))
    return refuse(openFailure(error->numero), detailOf(*error));
  const int folder = walked.cartella.fd();
  struct stat folderInfo {};
  if (::fstat(folder, &folderInfo) != 0) return refuse(openFailure(errno), base::motivoDiSistema(errno));
  std::optional<base::FileAperto> opened = openLockFile(folder, walked.nome.c_str());
  // In a folder nobody can write in, nobody can overwrite anything: no lock is needed.
  if (!opened) return FolderLock(base::Descrittore());
  base::FileAperto& lock = *opened;
  if (lock.nonRegolare) return refuse(reasonText(Reason::NotARegularFile), {});
  // Someone else's file holds nothing of ours: anyone could hold it, or take it away, meanwhile.
  const auto otherOwner = [&folderInfo](const struct stat& info) {
    return info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid;
  };
  if (!lock.valido()) {
    // One the user may not open is named by its owner when it is another
    // user's (the program makes its own for its owner alone): the
    // permission is not what to change. A link, never followed, is named
    // with its owner, and a folder others may write in. Looked at only to say why.
    const bool seen = lock.errore == EACCES || lock.errore == ELOOP;
    const base::Voce there = seen ? base::apriVoce(folder, walked.nome.c_str()) : base::Voce{};
    if (there.fd.valido() && S_ISREG(there.info.st_mode) && otherOwner(there.info))
      return refuse(reasonText(Reason::OtherOwner), {});
    if (there.fd.valido() && S_ISLNK(there.info.st_mode)) {
      return refuse(reasonText(Reason::SymbolicLink),
                    base::collegamentoNonSeguito(there.info.st_uid, base::cartellaAltrui(folder)));
    }
    return refuse(openFailure(lock.errore), base::motivoDiSistema(lock.errore));
  }
  if (otherOwner(lock.info)) return refuse(reasonText(Reason::OtherOwner), {});
  if (::flock(lock.fd.fd(), LOCK_EX | LOCK_NB) == 0) return FolderLock(std::move(lock.fd));
  const int error = errno;
  if (error == EWOULDBLOCK) return LockRefusal{true, file, {}, {}};
  return refuse("il file non si può bloccare", base::motivoDiSistema(error));
}

}  // namespace db
