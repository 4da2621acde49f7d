#include "app/db/Vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/Cammino.h"
#include "base/ErroreFile.h"
#include "base/NomiUtenti.h"

namespace db {

namespace {

// SQLite's unix VFS reaches its files by name through its system calls
// (open, stat, lstat, access, unlink), which this VFS replaces: a name of a
// WalkedFile, "/proc/self/fd/<folder>/<name>", is resolved in the folder's
// descriptor, never by the kernel's walk of a path; any other name is the
// system's. The name spells, for anyone who reads it, the very folder the
// descriptor holds.
constexpr std::string_view kPrefix = "/proc/self/fd/";

struct Held {
  std::string name;
  std::filesystem::path shownFolder;
  bool toMake;
  uid_t owner;  // of the database file, once opened; until then the user's
};

std::mutex registryMutex;
std::map<int, Held> registry;  // by the folder's descriptor

// A name SQLite uses, resolved: `name` in `folder` ("" for the folder itself).
struct InFolder {
  int folder;
  std::string name;
  std::filesystem::path shown;
  bool main;
  bool toMake;
  uid_t owner;
};

std::optional<InFolder> inFolder(const char* path) {
  if (path == nullptr) return std::nullopt;
  std::string_view text(path);
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  const std::size_t slash = text.find('/');
  const int fd = base::numeroDescrittore(text.substr(0, slash));
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  const std::lock_guard lock(registryMutex);
  const auto held = registry.find(fd);
  if (fd < 0 || held == registry.end()) return std::nullopt;
  // SQLite names the files beside the database by adding to its name ("-journal").
  if (!rest.empty() && (!rest.starts_with(held->second.name) || rest.find('/') != std::string_view::npos))
    return std::nullopt;
  const bool main = rest == held->second.name;
  return InFolder{fd, std::string(rest), held->second.shownFolder / rest, main, main && held->second.toMake,
                  held->second.owner};
}

thread_local FileFault fault;
thread_local bool faultMet = false;
// The system's error of the last write to a file of SQLite's that failed on
// this thread (a file grown past the size the process may write, EFBIG),
// which SQLite does not always keep for sqlite3_system_errno.
thread_local int writeError = 0;

void meet(const FileFault& met) noexcept {
  try {
    fault = met;
  } catch (...) {
    fault = FileFault{{},
                      met.error,
                      met.notRegular,
                      met.otherNames,
                      met.otherOwner,
                      met.padroneCollegamento,
                      met.cartellaCollegamento};
  }
  faultMet = true;
}

void meet(const std::filesystem::path& file, int error) noexcept {
  std::string name;
  try {
    name = file.string();
  } catch (...) {
  }
  meet(FileFault{std::move(name), error});
}

// Whether a file beside the database, of fstat `info`, is another member's
// of a group's folder, made there for the group (base::fileDelGruppo): the
// journal a member's program left (killed in a save) is the group's to play
// back, as the database is the group's to write.
bool handedOver(int folder, const struct stat& info) {
  struct stat folderInfo {};
  return ::fstat(folder, &folderInfo) == 0 && base::fileDelGruppo(info, folderInfo);
}

// Why what stands at a name of the database's, as its fstat `info` shows it,
// may not serve SQLite; nothing when it may. The database is the file the
// walk reached, whoever it belongs to; a file beside it must be SQLite's.
std::optional<FileFault> refusal(const InFolder& file, const struct stat& info) {
  FileFault refused{file.shown.string()};
  if (S_ISLNK(info.st_mode)) {
    refused.error = ELOOP;
    refused.padroneCollegamento = info.st_uid;
    refused.cartellaCollegamento = base::cartellaAltrui(file.folder);
  } else if (const std::optional<base::ErroreFile> notRegular = base::erroreNonRegolare({}, info.st_mode)) {
    refused.error = notRegular->numero;
    refused.notRegular = notRegular->numero == 0;
  } else if (file.main) {
    return std::nullopt;
  } else if (!ownerMayServe(info.st_uid, file.owner) && !handedOver(file.folder, info)) {
    refused.otherOwner = true;
  } else if (info.st_nlink != 1) {
    refused.otherNames = true;
  } else {
    return std::nullopt;
  }
  return refused;
}

// The path messages give for a name SQLite uses.
std::filesystem::path shownName(const char* path) {
  const std::optional<InFolder> file = inFolder(path);
  return file ? file->shown : std::filesystem::path(path);
}

using OpenCall = int (*)(const char*, int, int);
using StatCall = int (*)(const char*, struct stat*);
using AccessCall = int (*)(const char*, int);
using UnlinkCall = int (*)(const char*);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Call = ssize_t (*)(int, const void*, size_t, off64_t);
using TruncateCall = int (*)(int, off_t);

struct {
  OpenCall open = nullptr;
  StatCall stat = nullptr;
  StatCall lstat = nullptr;
  AccessCall access = ::access;  // asked before any connection: of the data folder's paths
  UnlinkCall unlink = nullptr;
  WriteCall write = nullptr;
  PwriteCall pwrite = nullptr;
  Pwrite64Call pwrite64 = nullptr;
  TruncateCall ftruncate = nullptr;
} systemCall;

template <typename Result>
Result notingWriteError(Result result) {
  if (result < 0) writeError = errno;
  return result;
}

ssize_t writeNoted(int fd, const void* data, size_t size) { return notingWriteError(systemCall.write(fd, data, size)); }
ssize_t pwriteNoted(int fd, const void* data, size_t size, off_t at) {
  return notingWriteError(systemCall.pwrite(fd, data, size, at));
}
ssize_t pwrite64Noted(int fd, const void* data, size_t size, off64_t at) {
  return notingWriteError(systemCall.pwrite64(fd, data, size, at));
}
int ftruncateNoted(int fd, off_t size) { return notingWriteError(systemCall.ftruncate(fd, size)); }

// stat and lstat alike: a name in the folder is never followed (the walk
// followed what it may), so that a link put there since is the file moved.
int statOf(const InFolder& file, struct stat* info) {
  if (file.name.empty()) return ::fstat(file.folder, info);
  return ::fstatat(file.folder, file.name.c_str(), info, AT_SYMLINK_NOFOLLOW);
}

int openInFolder(const char* path, int flags, int mode) {
  const std::optional<InFolder> file = inFolder(path);
  if (!file) return systemCall.open(path, flags, mode);
  // SQLite's synchronisation of the folder, once it has made or removed a file there.
  if (file->name.empty()) return ::openat(file->folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file->toMake) {
    // Nothing stood at the name when it was walked: only the file this open
    // makes is the database, never one come there since (SQLite tries to
    // open the file read-only once it could not make it).
    if ((flags & O_CREAT) == 0) {
      // The read-only try after the make failed because a file had come to
      // the name: gone again by now or not, that is a database moved.
      if (faultMet && fault.error == EEXIST && fault.file == file->shown.string()) {
        errno = EEXIST;
        return -1;
      }
      struct stat info {};
      const int error = statOf(*file, &info) == 0 ? EEXIST : errno;
      meet(file->shown, error);
      errno = error;
      return -1;
    }
    flags |= O_EXCL;
    // SQLite's own mode (0644) would let anyone open the database, and hold
    // a read lock on it that keeps every save out; the journal takes the
    // database's mode.
    mode = int(base::permessiNuovi(file->folder, 0600));
  } else if (file->main && (flags & (O_CREAT | O_ACCMODE)) == O_RDONLY && faultMet && fault.error == ENOENT &&
             fault.file == file->shown.string()) {
    // The unix VFS tries read-only a file it could not open to write: the
    // file walked was gone from its name then, and what came there since is
    // not it (a database renamed away and back is a database moved).
    errno = ENOENT;
    return -1;
  }
  base::FileAperto opened = base::apriNellaCartella(file->folder, file->name.c_str(), flags, mode_t(mode));
  if (opened.valido()) {
    const std::optional<FileFault> refused = refusal(*file, opened.info);
    if (!refused) {
      if (file->main) {
        const std::lock_guard lock(registryMutex);
        Held& held = registry.at(file->folder);
        held.toMake = false;
        held.owner = opened.info.st_uid;
      }
      return opened.fd.rilascia();
    }
    meet(*refused);
    // The unix VFS tries read-only after any error but EISDIR and EINVAL; that open would be refused the same way.
    errno = EINVAL;
    return -1;
  }
  // The unix VFS tries read-only a file it could not open to write; finding
  // nothing there, the failure to make it (a disk mounted read-only) is the
  // one to tell.
  const bool retried = (flags & (O_CREAT | O_ACCMODE)) == O_RDONLY && opened.errore == ENOENT && faultMet &&
                       fault.file == file->shown.string();
  if (!retried) {
    FileFault met{file->shown.string(), opened.errore, opened.nonRegolare};
    // A link at the name, never followed: named with its owner, as the open
    // met it (gone since, it is named all the same).
    if (opened.errore == ELOOP && S_ISLNK(opened.info.st_mode)) {
      met.padroneCollegamento = opened.info.st_uid;
      met.cartellaCollegamento = base::cartellaAltrui(file->folder);
    }
    meet(met);
  }
  errno = opened.nonRegolare ? EINVAL : opened.errore;
  return -1;
}

int statInFolder(const char* path, struct stat* info) {
  const std::optional<InFolder> file = inFolder(path);
  return file ? statOf(*file, info) : systemCall.stat(path, info);
}

int lstatInFolder(const char* path, struct stat* info) {
  const std::optional<InFolder> file = inFolder(path);
  return file ? statOf(*file, info) : systemCall.lstat(path, info);
}

int accessInFolder(const char* path, int mode) {
  const std::optional<InFolder> file = inFolder(path);
  if (!file) return systemCall.access(path, mode);
  if (file->name.empty()) return ::faccessat(file->folder, ".", mode, 0);
  return ::faccessat(file->folder, file->name.c_str(), mode, AT_SYMLINK_NOFOLLOW);
}

int unlinkInFolder(const char* path) {
  const std::optional<InFolder> file = inFolder(path);
  if (!file) return systemCall.unlink(path);
  return ::unlinkat(file->folder, file->name.empty() ? "." : file->name.c_str(), 0);
}

sqlite3_vfs* unixVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// The unix VFS finds its files' methods through its own pAppData.
int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  return unixVfs(vfs)->xOpen(unixVfs(vfs), name, file, flags, outFlags);
}

// A name of a WalkedFile is its full name already: the unix VFS would read
// the links of its path, the folder's own path included.
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  if (!inFolder(name)) return unixVfs(vfs)->xFullPathname(unixVfs(vfs), name, size, out);
  const std::size_t length = std::strlen(name);
  if (length + 1 > std::size_t(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

// Whether a journal or a WAL file stands beside the database, for SQLite to
// play back or enter: answered as the open would, from what was opened at
// the name. A file that may not serve SQLite (a link, a FIFO, another user's
// file) is no journal: the question fails as its open would (naming it, the
// file cannot be opened), so that nothing of it is played back, no WAL is
// entered because of it, and the read or save that met it says why. As SQLite's own answer, an empty file is not there.
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  const std::optional<InFolder> file = inFolder(name);
  if (flags != SQLITE_ACCESS_EXISTS || !file || file->name.empty())
    return unixVfs(vfs)->xAccess(unixVfs(vfs), name, flags, result);
  const base::Voce there = base::apriVoce(file->folder, file->name.c_str());
  if (!there.fd.valido()) {
    if (errno != ENOENT) {
      meet(file->shown, errno);
      return SQLITE_CANTOPEN;
    }
    *result = 0;
    return SQLITE_OK;
  }
  if (const std::optional<FileFault> refused = refusal(*file, there.info)) {
    meet(*refused);
    return SQLITE_CANTOPEN;
  }
  *result = there.info.st_size > 0;
  return SQLITE_OK;
}

// Who may have taken a file of the user's from the folder open as `folder`:
// in a sticky folder only its owner; else anyone, or a member of its group,
// where they may write there, or its owner; the user's own programs at least.
std::string whoTookIt(int folder) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) return "da un altro programma o utente";
  const bool otherOwner = info.st_uid != ::geteuid();
  if ((info.st_mode & S_ISVTX) == 0) {
    if ((info.st_mode & S_IWOTH) != 0) return "da un altro utente (chiunque può scrivere nella cartella)";
    if ((info.st_mode & S_IWGRP) != 0)
      return "da un altro utente del gruppo " + base::nomeGruppo(info.st_gid) + ", che può scrivere nella cartella";
  }
  return otherOwner ? "dal proprietario della cartella, " + base::nomeUtente(info.st_uid) : "da un altro programma";
}

// `file`, which SQLite was deleting, is gone from its name already. SQLite
// deletes it once the write it served is whole in the database (committed, or
// rolled back), so nothing is lost: the write's own outcome stands.
void saidTakenAway(const InFolder& file) noexcept {
  try {
    std::cerr << "brelvox: il file " << base::testoPercorso(file.shown) << " è stato tolto " << whoTookIt(file.folder)
              << ", quando la scrittura nel database era già completa\n";
  } catch (...) {
  }
}

// The same, where someone else put something in its place (`there`, what
// stands at the name now: another user's file, a link, a FIFO), which
// stays: said as replaced, naming whose it is.
void dettoSostituito(const InFolder& file, const struct stat& there) noexcept {
  try {
    std::cerr << "brelvox: il file " << base::testoPercorso(file.shown) << " è stato sostituito da "
              << (S_ISLNK(there.st_mode)   ? "un collegamento simbolico"
                  : S_ISREG(there.st_mode) ? "un file"
                                           : "un file non regolare")
              << " dell'utente " << base::nomeUtente(there.st_uid)
              << " (lasciato com'è), quando la scrittura nel database era già completa\n";
  } catch (...) {
  }
}

// SQLite deletes its journal and WAL files by name once done with them:
// whatever stands there that is not SQLite's (a link, a FIFO, another
// user's file) was put in its place by someone else and stays; nothing there
// was removed by someone else. SQLite's own file is then gone from the name
// already, which is all the deletion is for: a save whose journal was taken
// away or replaced is kept, and said to be.
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  const std::optional<InFolder> file = inFolder(name);
  const bool beside = file && !file->name.empty();
  if (beside) {
    if (void (*test)(const char*) = testBeforeDelete.load()) test(name);
    const base::Voce there = base::apriVoce(file->folder, file->name.c_str());
    const std::optional<FileFault> refused =
        there.fd.valido() ? refusal(*file, there.info) : std::optional<FileFault>{};
    if (!there.fd.valido() && errno == ENOENT) {
      saidTakenAway(*file);
      return SQLITE_OK;
    }
    if (refused && !refused->otherNames) {
      dettoSostituito(*file, there.info);
      return SQLITE_OK;
    }
  }
  const int result = unixVfs(vfs)->xDelete(unixVfs(vfs), name, syncFolder);
  // Removed by someone else between the look and the deletion.
  if (beside && result == SQLITE_IOERR_DELETE_NOENT) {
    saidTakenAway(*file);
    return SQLITE_OK;
  }
  return result;
}

// sqlite3_system_errno: the error of the file refused, rather than whatever
// errno holds by the time SQLite asks.
int vfsLastError(sqlite3_vfs* vfs, int size, char* text) {
  if (faultMet) return fault.error;
  return unixVfs(vfs)->xGetLastError(unixVfs(vfs), size, text);
}

template <typename Call>
bool replace(sqlite3_vfs* unix, const char* name, Call& system, Call own) {
  system = reinterpret_cast<Call>(unix->xGetSystemCall(unix, name));
  return system != nullptr &&
         unix->xSetSystemCall(unix, name, reinterpret_cast<sqlite3_syscall_ptr>(own)) == SQLITE_OK;
}

// The same for a call the unix VFS may be built without (one of its ways to write).
template <typename Call>
bool replaceIfUsed(sqlite3_vfs* unix, const char* name, Call& system, Call own) {
  return unix->xGetSystemCall(unix, name) == nullptr || replace(unix, name, system, own);
}

}  // namespace

const char* vfsName() {
  static const char* const name = []() -> const char* {
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    if (unix == nullptr || unix->iVersion < 3) return nullptr;
    static sqlite3_vfs vfs = *unix;
    vfs.pNext = nullptr;
    vfs.zName = "brelvox";
    vfs.pAppData = unix;
    vfs.xOpen = vfsOpen;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xAccess = vfsAccess;
    vfs.xDelete = vfsDelete;
    vfs.xGetLastError = vfsLastError;
    if (!replace(unix, "open", systemCall.open, openInFolder) ||
        !replace(unix, "stat", systemCall.stat, statInFolder) ||
        !replace(unix, "lstat", systemCall.lstat, lstatInFolder) ||
        !replace(unix, "access", systemCall.access, accessInFolder) ||
        !replace(unix, "unlink", systemCall.unlink, unlinkInFolder) ||
        !replaceIfUsed(unix, "write", systemCall.write, writeNoted) ||
        !replaceIfUsed(unix, "pwrite", systemCall.pwrite, pwriteNoted) ||
        !replaceIfUsed(unix, "pwrite64", systemCall.pwrite64, pwrite64Noted) ||
        !replaceIfUsed(unix, "ftruncate", systemCall.ftruncate, ftruncateNoted) ||
        sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
      return nullptr;
    return vfs.zName;
  }();
  return name;
}

WalkedFile::WalkedFile(base::Descrittore folder, std::string name, std::filesystem::path shownFolder, bool toMake)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      sqliteName_(std::string(kPrefix) + std::to_string(folder_.fd()) + "/" + name_),
      toMake_(toMake) {
  const std::lock_guard lock(registryMutex);
  registry[folder_.fd()] = Held{name_, std::move(shownFolder), toMake, ::geteuid()};
}

uid_t WalkedFile::owner() const {
  const std::lock_guard lock(registryMutex);
  return registry.at(folder_.fd()).owner;
}

WalkedFile::~WalkedFile() {
  const std::lock_guard lock(registryMutex);
  registry.erase(folder_.fd());
}

bool ownerMayServe(uid_t fileOwner, uid_t databaseOwner) {
  return fileOwner == ::geteuid() || fileOwner == databaseOwner;
}

std::filesystem::path shownFileName(const char* sqliteName) { return shownName(sqliteName); }

int accessFile(const char* sqliteName, int mode) { return accessInFolder(sqliteName, mode); }

void forgetFileFault() noexcept {
  faultMet = false;
  writeError = 0;
}

std::optional<FileFault> fileFault() {
  if (faultMet) return fault;
  if (writeError != 0) return FileFault{{}, writeError};
  return std::nullopt;
}

}  // namespace db
