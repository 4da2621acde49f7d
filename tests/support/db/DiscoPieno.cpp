/*
 * Makes SQLite's unix VFS fail every write as a full disk would, by swapping its write, pwrite and
 * pwrite64 system calls for functions that always return -1. The destructor puts back the calls it
 * replaced.
 */
#include "support/db/DiscoPieno.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>

namespace testsupport {

namespace {

ssize_t discoPieno() {
  // errno must be ENOSPC when -1 is returned, because the VFS decides what kind of failure it is
  // from errno.
  errno = ENOSPC;
  return -1;
}
ssize_t scrivi(int, const void*, size_t) { return discoPieno(); }
ssize_t scriviIn(int, const void*, size_t, off_t) { return discoPieno(); }
ssize_t scriviIn64(int, const void*, size_t, off64_t) { return discoPieno(); }

sqlite3_vfs* unixVfs() { return sqlite3_vfs_find("unix"); }

}  // namespace

DiscoPieno::DiscoPieno() {
  sqlite3_vfs* vfs = unixVfs();
  const std::pair<const char*, sqlite3_syscall_ptr> guaste[] = {
      {"write", reinterpret_cast<sqlite3_syscall_ptr>(scrivi)},
      {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(scriviIn)},
      {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(scriviIn64)},
  };
  for (const auto& [nome, guasta] : guaste) {
    // A call the unix VFS is built without is none of its ways to write.
    const sqlite3_syscall_ptr prima = vfs->xGetSystemCall(vfs, nome);
    if (prima == nullptr) continue;
    EXPECT_EQ(SQLITE_OK, vfs->xSetSystemCall(vfs, nome, guasta)) << nome;
    // Only calls that were actually replaced are recorded, so the destructor restores exactly
    // those.
    sostituite_.emplace_back(nome, prima);
  }
  EXPECT_FALSE(sostituite_.empty());
}

DiscoPieno::~DiscoPieno() {
  sqlite3_vfs* vfs = unixVfs();
  // Restores each call to its recorded previous pointer.
  for (const auto& [nome, prima] : sostituite_) vfs->xSetSystemCall(vfs, nome, prima);
}

}  // namespace testsupport
