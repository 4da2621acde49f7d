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
#include "base/FileSenzaNome.h"

namespace db {

namespace {

// Rounds of the open lost to a lock file that came and went between two
// opens (another user's, made and removed in a loop), before the start is
// refused rather than taken without the lock.
constexpr int kTentativi = 8;

// Why a lock file another user left open to others is refused.
constexpr const char* kOpenToOthers =
    "il file è accessibile anche a chi non può scrivere nella cartella: togliergli i permessi degli altri "
    "utenti (chmod o=) o chiedere al suo proprietario";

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

// A lock file opened as FolderLock::acquire says, and whether this open made it.
struct Opened {
  base::FileAperto file;
  bool made = false;
};

// The lock file `name` opened as FolderLock::acquire says, in the folder
// `folder`, made with `mode` when missing (a failure with no descriptor,
// `errore` its reason, when it cannot be); nothing when there is none and
// none can be made, in a folder nobody can write in (its disk mounted
// read-only, or closed to the user).
std::optional<Opened> openLockFile(int folder, const char* name, mode_t mode) {
  Opened opened;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    // Read and write: on NFS flock is carried out with byte-range locks,
    // which need a descriptor open for writing.
    opened.file = base::apriNellaCartella(folder, name, O_RDWR | O_CREAT | O_EXCL, mode);
    opened.made = opened.file.valido();
    if (opened.made || (opened.file.errore != EEXIST && opened.file.errore != EACCES && opened.file.errore != EROFS))
      return opened;
    const int makeError = opened.file.errore;
    opened.file = base::apriNellaCartella(folder, name, O_RDWR);
    if (opened.file.valido() || (opened.file.errore != EACCES && opened.file.errore != EROFS &&
                                 opened.file.errore != ENOENT))
      return opened;
    // A lock file left without write permission locks through a read-only
    // descriptor where flock allows it (a local disk); elsewhere the lock
    // fails and refuses the folder.
    if (opened.file.errore != ENOENT) {
      base::FileAperto readOnly = base::apriNellaCartella(folder, name, O_RDONLY);
      if (readOnly.valido() || readOnly.errore != ENOENT) {
        opened.file = std::move(readOnly);
        return opened;
      }
    }
    // No lock file, and none could be made: a folder that cannot be written
    // goes on without one, as the folder itself says; in any other the
    // file met has gone since.
    if (makeError != EEXIST && (makeError == EROFS || cannotBeWritten(folder))) return std::nullopt;
  }
  return opened;
}

// Whether someone else may remove brelvox.lock while it is held: a folder
// a group or others may write (2775, as a team's; an access list shows in
// the group's bits), or another user's, whose owner may.
bool altriPossonoTogliere(const struct stat& folder) {
  return folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A start refused leaves nothing behind: the lock file it made at `name`
// goes, while the name still names it (`fd`).
void dropMade(int folder, const char* name, const base::Descrittore& fd) {
  if (base::nomeDelFile(folder, name, fd.fd())) ::unlinkat(folder, name, 0);
}

// A lock file, or a refusal of it; `made` when this start made it.
struct Held {
  base::Descrittore fd;
  bool made = false;
};
using Taking = std::variant<Held, LockRefusal>;

// The lock file `name` of the folder `folder` (of fstat `folderInfo`),
// opened (openLockFile), judged and locked; `file` its path, for the
// refusal. Held only once locked while its name still names it: a lock file
// removed or replaced between its open and its lock (by a start that made
// and then removed it, or by another member) is met again at its name. An
// empty Held when the folder cannot be written (no lock is needed).
Taking takeLockFile(int folder, const struct stat& folderInfo, const char* name, const std::filesystem::path& file) {
  const auto refuse = [&file](std::string reason) -> Taking { return LockRefusal{false, file, std::move(reason)}; };
  // Someone else's file holds nothing of ours: anyone could hold it, or take
  // it away, meanwhile. A member's made for the group in its folder, as
  // this program makes it there, is the group's lock, locked through a
  // read-only descriptor where the group may only read it (made under a
  // umask of 022).
  const auto otherOwner = [&folderInfo](const struct stat& info) {
    return info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid &&
           !base::fileDelGruppo(info, folderInfo, S_IRGRP);
  };
  const mode_t mode = base::permessiNuovi(folderInfo, S_IRUSR | S_IWUSR);
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    std::optional<Opened> opened = openLockFile(folder, name, mode);
    // In a folder nobody can write in, nobody can overwrite anything: no lock is needed.
    if (!opened) return Held{};
    base::FileAperto& lock = opened->file;
    if (lock.nonRegolare) return refuse(reasonText(Reason::NotARegularFile));
    if (!lock.valido()) {
      // A link, never followed, is named with its owner as the open met it,
      // and a folder others may write in.
      if (lock.errore == ELOOP && S_ISLNK(lock.info.st_mode))
        return refuse(base::collegamentoNonSeguito(lock.info.st_uid, base::cartellaAltrui(folder)));
      // One the user may not open is named by its owner when it is another
      // user's (the program makes its own for its owner and the folder's
      // group alone): the permission is not what to change. Looked at only to say why.
      const base::Voce there = lock.errore == EACCES ? base::apriVoce(folder, name) : base::Voce{};
      if (there.fd.valido() && S_ISREG(there.info.st_mode) && otherOwner(there.info))
        return refuse(reasonText(Reason::OtherOwner));
      return refuse(failure(lock.errore, reasonText(Reason::CannotOpen)));
    }
    if (otherOwner(lock.info)) return refuse(reasonText(Reason::OtherOwner));
    // Whoever can open a file can lock it: a lock file others may open is
    // made the user's and the group's alone where it is the user's, and
    // refused where it is not, rather than let an outsider hold it. One of
    // the user's with other names is a file of the user's elsewhere (a link
    // another made to it in a folder he may write), whose mode is not the
    // program's to change.
    if ((lock.info.st_mode & S_IRWXO) != 0) {
      if (lock.info.st_uid == ::geteuid() && lock.info.st_nlink > 1) return refuse(reasonText(Reason::HardLink));
      if (lock.info.st_uid != ::geteuid() || ::fchmod(lock.fd.fd(), lock.info.st_mode & (S_IRWXU | S_IRWXG)) != 0)
        return refuse(kOpenToOthers);
    }
    if (::flock(lock.fd.fd(), LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      // Another start may have opened and locked the file just made: it is his lock now.
      if (error == EWOULDBLOCK) return LockRefusal{true, file, {}};
      if (opened->made) dropMade(folder, name, lock.fd);
      return refuse(failure(error, "il file non si può bloccare"));
    }
    if (base::nomeDelFile(folder, name, lock.fd.fd())) return Held{std::move(lock.fd), opened->made};
    if (errno != 0 && errno != ENOENT) {
      const int error = errno;
      if (opened->made) dropMade(folder, name, lock.fd);
      return refuse(failure(error, "il file non si può bloccare"));
    }
  }
  return refuse(failure(EAGAIN, reasonText(Reason::CannotOpen)));
}

// The lock file's second name, kept where someone else may remove
// brelvox.lock while it is held (altriPossonoTogliere): a start that finds
// brelvox.lock gone or replaced then finds the held lock at this name, and
// is kept out. Made as a second name of the lock file held (`held`, locked
// under `name`), else, where the file system has no second names or it is
// another file, locked as a lock file of its own. Either is open only to
// those who may write the folder: an outsider can hold neither.
Taking takeSecondName(int folder, const struct stat& folderInfo, const std::string& name, const Held& held,
                      const std::filesystem::path& file) {
  const std::string second = "." + name;
  for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
    if (base::nomeDelFile(folder, second.c_str(), held.fd.fd())) return Held{};
    if (errno != 0 && errno != ENOENT) return LockRefusal{false, file, failure(errno, "il file non si può bloccare")};
    if (errno == ENOENT) {
      if (::linkat(folder, name.c_str(), folder, second.c_str(), 0) == 0 || errno == EEXIST) continue;
    }
    // Another file at the second name (an earlier holder's, or no second
    // names on this file system): locked too.
    return takeLockFile(folder, folderInfo, second.c_str(), file.parent_path() / second);
  }
  return LockRefusal{false, file, failure(EAGAIN, reasonText(Reason::CannotOpen))};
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
  Taking taken = takeLockFile(folder, folderInfo, walked.nome.c_str(), file);
  if (auto* refusal = std::get_if<LockRefusal>(&taken)) return std::move(*refusal);
  Held& lock = std::get<Held>(taken);
  if (!lock.fd.valido() || !altriPossonoTogliere(folderInfo)) return FolderLock(std::move(lock.fd), {});
  Taking second = takeSecondName(folder, folderInfo, walked.nome, lock, file);
  if (auto* refusal = std::get_if<LockRefusal>(&second)) {
    if (lock.made) dropMade(folder, walked.nome.c_str(), lock.fd);
    return std::move(*refusal);
  }
  return FolderLock(std::move(lock.fd), std::move(std::get<Held>(second).fd));
}

}  // namespace db
