#include "app/db/Vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>

#include "base/Descrittore.h"

namespace db {

namespace {

// SQLite's unix VFS opens its files by name through its "open" system call,
// which this VFS replaces: the open it watches (the one file its xOpen or
// xShmMap is about to open, `name` followed by `suffix`) is made without
// waiting and kept only when the descriptor names a regular file. Checking
// the descriptor the VFS then uses leaves no moment in which the name could
// be swapped for a FIFO between a check and the open.
struct Watched {
  const char* name;
  const char* suffix;
  bool followsLinks;
};

thread_local const Watched* watched = nullptr;
thread_local FileFault fault;
thread_local bool faultMet = false;

class Watching {
 public:
  Watching(const char* name, const char* suffix, bool followsLinks)
      : previous_(watched), own_{name, suffix, followsLinks} {
    if (name != nullptr) watched = &own_;
  }
  ~Watching() { watched = previous_; }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

 private:
  const Watched* previous_;
  Watched own_;
};

bool isWatched(const char* path) {
  if (watched == nullptr || path == nullptr) return false;
  const std::size_t length = std::strlen(watched->name);
  return std::strncmp(path, watched->name, length) == 0 && std::strcmp(path + length, watched->suffix) == 0;
}

void meet(const char* path, int error, bool notRegular, bool otherNames = false) noexcept {
  try {
    fault.file = path;
  } catch (...) {
    fault.file.clear();
  }
  fault.error = error;
  fault.notRegular = notRegular;
  fault.otherNames = otherNames;
  faultMet = true;
}

using OpenCall = int (*)(const char*, int, int);
OpenCall systemOpen = nullptr;

int openWithoutWaiting(const char* path, int flags, int mode) {
  if (!isWatched(path)) return systemOpen(path, flags, mode);
  base::FileAperto file =
      base::apriSenzaAttesa(AT_FDCWD, path, flags | (watched->followsLinks ? 0 : O_NOFOLLOW), mode_t(mode));
  // A file beside the database is SQLite's alone: another name of it (a hard
  // link) would have someone else's file written over.
  const bool otherNames = file.valido() && !watched->followsLinks && file.collegamenti != 1;
  if (file.valido() && !otherNames) return file.fd.rilascia();
  // Closed at once: nothing of SQLite's is locked on a file that is not regular.
  meet(path, file.errore, file.nonRegolare, otherNames);
  // The unix VFS tries read-only after any error but these two; that open is refused the same way.
  errno = file.nonRegolare || otherNames ? EINVAL : file.errore;
  return -1;
}

sqlite3_vfs* unixVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// What this VFS keeps after the unix VFS's own file: the database's name,
// which names its shared-memory file, and the unix VFS's methods.
struct MainFile {
  const char* name;
  const sqlite3_io_methods* methods;
};

std::size_t mainFileOffset = 0;  // past the unix VFS's file, aligned

MainFile* mainFile(sqlite3_file* file) {
  return reinterpret_cast<MainFile*>(reinterpret_cast<char*>(file) + mainFileOffset);
}

// The unix VFS opens the shared-memory file (<database>-shm) itself when a
// connection in WAL mode first maps it.
int mapSharedMemory(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  const MainFile* main = mainFile(file);
  const Watching watching(main->name, "-shm", false);
  return main->methods->xShmMap(file, region, size, extend, memory);
}

// The unix VFS's methods of a database file with xShmMap watched: one copy
// for each set of methods it uses, kept for the life of the process.
const sqlite3_io_methods* watchingSharedMemory(const sqlite3_io_methods* methods) {
  if (methods->iVersion < 2 || methods->xShmMap == nullptr) return methods;
  static std::mutex mutex;
  static std::deque<std::pair<const sqlite3_io_methods*, sqlite3_io_methods>> copies;
  const std::lock_guard lock(mutex);
  for (const auto& [own, copy] : copies) {
    if (own == methods) return &copy;
  }
  sqlite3_io_methods& copy = copies.emplace_back(methods, *methods).second;
  copy.xShmMap = mapSharedMemory;
  return &copy;
}

constexpr int kBesideDatabase = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL;

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* unix = unixVfs(vfs);
  int rc;
  {
    const Watching watching(name, "", (flags & kBesideDatabase) == 0);
    rc = unix->xOpen(unix, name, file, flags, outFlags);
  }
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) != 0 && file->pMethods != nullptr) {
    *mainFile(file) = {name, file->pMethods};
    file->pMethods = watchingSharedMemory(file->pMethods);
  }
  return rc;
}

// A name that stands for something other than a regular file (a FIFO, a
// folder, a link) counts as there: SQLite then opens it, and the open
// refuses it by name, where the unix VFS would pass over a dangling link,
// or read a FIFO as a journal.
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  struct stat info {};
  if (flags == SQLITE_ACCESS_EXISTS && ::lstat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
    *result = 1;
    return SQLITE_OK;
  }
  return unixVfs(vfs)->xAccess(unixVfs(vfs), name, flags, result);
}

// SQLite deletes its journal and WAL files by name: whatever else stands
// there was not made by SQLite and stays.
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  struct stat info {};
  if (::lstat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : S_ISLNK(info.st_mode) ? ELOOP : 0;
    meet(name, error, error == 0);
    return SQLITE_IOERR_DELETE;
  }
  return unixVfs(vfs)->xDelete(unixVfs(vfs), name, syncFolder);
}

// sqlite3_system_errno: the error of the file refused, rather than whatever
// errno holds by the time SQLite asks.
int vfsLastError(sqlite3_vfs* vfs, int size, char* text) {
  if (faultMet) return fault.error;
  return unixVfs(vfs)->xGetLastError(unixVfs(vfs), size, text);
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
    constexpr std::size_t alignment = alignof(MainFile);
    mainFileOffset = (std::size_t(unix->szOsFile) + alignment - 1) / alignment * alignment;
    vfs.szOsFile = int(mainFileOffset + sizeof(MainFile));
    vfs.xOpen = vfsOpen;
    vfs.xAccess = vfsAccess;
    vfs.xDelete = vfsDelete;
    vfs.xGetLastError = vfsLastError;
    systemOpen = reinterpret_cast<OpenCall>(unix->xGetSystemCall(unix, "open"));
    if (systemOpen == nullptr ||
        unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting)) != SQLITE_OK ||
        sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
      return nullptr;
    return vfs.zName;
  }();
  return name;
}

void forgetFileFault() noexcept { faultMet = false; }

std::optional<FileFault> fileFault() {
  if (!faultMet) return std::nullopt;
  return fault;
}

}  // namespace db
