#include "support/db/LetturaGuasta.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>
#include <type_traits>

namespace testsupport {

namespace {

// One object lives at a time: the calls it replaced, its count and its fault.
using Leggi = ssize_t (*)(int, void*, size_t);
using LeggiIn = ssize_t (*)(int, void*, size_t, off_t);
using LeggiIn64 = ssize_t (*)(int, void*, size_t, off64_t);
Leggi leggiPrima = nullptr;
LeggiIn leggiInPrima = nullptr;
LeggiIn64 leggiIn64Prima = nullptr;
int contate = 0;
int guastaN = 0;

// Whether this read is the one that fails.
bool guasta() {
  if (++contate != guastaN) return false;
  errno = EIO;
  return true;
}
ssize_t leggi(int fd, void* dove, size_t quanti) { return guasta() ? -1 : leggiPrima(fd, dove, quanti); }
ssize_t leggiIn(int fd, void* dove, size_t quanti, off_t da) {
  return guasta() ? -1 : leggiInPrima(fd, dove, quanti, da);
}
ssize_t leggiIn64(int fd, void* dove, size_t quanti, off64_t da) {
  return guasta() ? -1 : leggiIn64Prima(fd, dove, quanti, da);
}

sqlite3_vfs* unixVfs() { return sqlite3_vfs_find("unix"); }

}  // namespace

LetturaGuasta::LetturaGuasta(int guasta) {
  contate = 0;
  guastaN = guasta;
  sqlite3_vfs* vfs = unixVfs();
  const auto sostituisci = [&](const char* nome, auto& prima, sqlite3_syscall_ptr nuova) {
    // A call the unix VFS is built without is none of its ways to read.
    const sqlite3_syscall_ptr attuale = vfs->xGetSystemCall(vfs, nome);
    if (attuale == nullptr) return;
    prima = reinterpret_cast<std::remove_reference_t<decltype(prima)>>(attuale);
    EXPECT_EQ(SQLITE_OK, vfs->xSetSystemCall(vfs, nome, nuova)) << nome;
    sostituite_.emplace_back(nome, attuale);
  };
  sostituisci("read", leggiPrima, reinterpret_cast<sqlite3_syscall_ptr>(leggi));
  sostituisci("pread", leggiInPrima, reinterpret_cast<sqlite3_syscall_ptr>(leggiIn));
  sostituisci("pread64", leggiIn64Prima, reinterpret_cast<sqlite3_syscall_ptr>(leggiIn64));
  EXPECT_FALSE(sostituite_.empty());
}

LetturaGuasta::~LetturaGuasta() {
  sqlite3_vfs* vfs = unixVfs();
  for (const auto& [nome, prima] : sostituite_) vfs->xSetSystemCall(vfs, nome, prima);
  guastaN = 0;
}

int LetturaGuasta::letture() const { return contate; }

}  // namespace testsupport
