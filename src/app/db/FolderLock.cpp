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

// Why a lock file could not be opened or locked, from the system's error:
// the reason it stands for, or the system's own text after a reason that
// says only what failed.
std::string failure(int error, const std::string& failed) {
  const Reason reason = reasonOfSystemError(error, Reason::Unknown);
  return reason == Reason::Unknown ? failed + ": " + base::motivoDiSistema(error) : reasonText(reason);
}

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

// Whether someone else may remove brelvox.lock while it is held: a folder
// a group or others may write (2775, as a team's; an access list shows in
// the group's bits), or another user's, whose owner may.
bool altriPossonoTogliere(const struct stat& folder) {
  return folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The data folder itself locked beside its lock file, where someone else
// may remove brelvox.lock while it is held (altriPossonoTogliere): a second
// program would then lock a new one; the folder cannot be taken away but by
// whoever may write the folder above it. Anyone who may read a folder may
// lock it, so a folder only its user writes is not locked: there the lock
// file, the user's alone, holds it, and a reader cannot keep the program out.
// A file system that locks no folder (NFS refuses an exclusive lock without
// write access), or a folder the user may not read, leaves the lock file
// alone; held elsewhere, it refuses the folder, and so does a folder that
// cannot be opened for want of descriptors or memory: the lock it should
// hold is not known to be free.
std::variant<base::Descrittore, LockRefusal> bloccaCartella(int folder, const struct stat& folderInfo,
                                                            const std::filesystem::path& file) {
  if (!altriPossonoTogliere(folderInfo)) return base::Descrittore();
  base::Descrittore open(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!open.valido()) {
    if (errno == EACCES) return base::Descrittore();
    return LockRefusal{false, file, failure(errno, "la cartella dei dati non si può bloccare")};
  }
  if (::flock(open.fd(), LOCK_EX | LOCK_NB) == 0) return open;
  if (errno == EWOULDBLOCK) return LockRefusal{true, file, {}};
  return base::Descrittore();
}

}  // namespace

FolderLockAttempt FolderLock::acquire(const AppPaths& paths) {
  const std::filesystem::path file = paths.lockFile();
  const auto refuse = [&file](std::string reason) -> FolderLockAttempt {
    return LockRefusal{false, file, std::move(reason)};
  };
  // A failure met on the way: its reason, with the file it names when that is another.
  const auto failureOn = [&file](const base::ErroreFile& error) {
    return error.file == file ? error.motivo : base::testoPercorso(error.file) + ": " + error.motivo;
  };
  try {
    paths.dataFolder();
  } catch (const base::ErroreFile& error) {
    return refuse("la cartella dei dati non si può usare: " + failureOn(error));
  }
  // The lock file is opened in the folder the walk of its path reached,
  // without following a link or waiting, and only when what stands there is
  // a regular file or nothing (base::apriNellaCartella: a FIFO is never
  // opened), close-on-exec (a child such as the engine run must not inherit
  // the lock and keep the folder held after the program has ended).
  base::Cammino walked;
  if (const std::optional<base::ErroreFile> error = base::cammina(file, walked, base::UltimoCollegamento::NonSeguire))
    return refuse(error->file == file && error->motivo == base::motivoDiSistema(error->numero)
                      ? failure(error->numero, reasonText(Reason::CannotOpen))
                      : failureOn(*error));
  const int folder = walked.cartella.fd();
  struct stat folderInfo {};
  if (::fstat(folder, &folderInfo) != 0) return refuse(failure(errno, reasonText(Reason::CannotOpen)));
  std::optional<base::FileAperto> opened = openLockFile(folder, walked.nome.c_str());
  // In a folder nobody can write in, nobody can overwrite anything: no lock is needed.
  if (!opened) return FolderLock(base::Descrittore(), base::Descrittore());
  base::FileAperto& lock = *opened;
  if (lock.nonRegolare) return refuse(reasonText(Reason::NotARegularFile));
  // Someone else's file holds nothing of ours: anyone could hold it, or take it away, meanwhile.
  const auto otherOwner = [&folderInfo](const struct stat& info) {
    return info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid;
  };
  if (!lock.valido()) {
    // A link, never followed, is named with its owner as the open met it,
    // and a folder others may write in.
    if (lock.errore == ELOOP && S_ISLNK(lock.info.st_mode))
      return refuse(base::collegamentoNonSeguito(lock.info.st_uid, base::cartellaAltrui(folder)));
    // One the user may not open is named by its owner when it is another
    // user's (the program makes its own for its owner alone): the
    // permission is not what to change. Looked at only to say why.
    const base::Voce there = lock.errore == EACCES ? base::apriVoce(folder, walked.nome.c_str()) : base::Voce{};
    if (there.fd.valido() && S_ISREG(there.info.st_mode) && otherOwner(there.info))
      return refuse(reasonText(Reason::OtherOwner));
    return refuse(failure(lock.errore, reasonText(Reason::CannotOpen)));
  }
  if (otherOwner(lock.info)) return refuse(reasonText(Reason::OtherOwner));
  std::variant<base::Descrittore, LockRefusal> folderLock = bloccaCartella(folder, folderInfo, file);
  if (auto* refusal = std::get_if<LockRefusal>(&folderLock)) return std::move(*refusal);
  if (::flock(lock.fd.fd(), LOCK_EX | LOCK_NB) == 0)
    return FolderLock(std::move(lock.fd), std::move(std::get<base::Descrittore>(folderLock)));
  const int error = errno;
  if (error == EWOULDBLOCK) return LockRefusal{true, file, {}};
  return refuse(failure(error, "il file non si può bloccare"));
}

}  // namespace db
