/*
 * Snapshots the descriptors listed in /proc/self/fd, each with its device and inode, under a
 * mutex. A later check accepts a number only while fstat still finds that same file behind it, so
 * a number closed and reused since is refused.
 */
#include "base/DescrittoriEreditati.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/Descrittore.h"

namespace base {

namespace {

struct Ereditato {
  int fd;
  dev_t dispositivo;
  ino_t inode;
};

std::mutex mutex;
std::vector<Ereditato> ereditati;

}  // namespace

void registraDescrittoriEreditati() {
  std::vector<Ereditato> aperti;
  if (DIR* cartella = ::opendir("/proc/self/fd")) {
    const int propria = ::dirfd(cartella);
    while (const dirent* voce = ::readdir(cartella)) {
      const std::string_view nome = voce->d_name;
      const int fd = numeroDescrittore(nome);
      struct stat info {};
      // Skips the listing's own descriptor, which is open only while the folder is read.
      if (fd < 0 || fd == propria || ::fstat(fd, &info) != 0) continue;
      aperti.push_back({fd, info.st_dev, info.st_ino});
    }
    ::closedir(cartella);
  }
  // When /proc/self/fd cannot be opened, the list is emptied and no descriptor counts.
  const std::lock_guard blocco(mutex);
  ereditati = std::move(aperti);
}

bool descrittoreEreditato(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return false;
  const std::lock_guard blocco(mutex);
  for (const Ereditato& e : ereditati) {
    if (e.fd == fd) return stessoFile(info, e.dispositivo, e.inode);
  }
  return false;
}

}  // namespace base
