#include "base/DescrittoriStandard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "base/FlussoDescrittore.h"

namespace base {

void preparaDescrittoriStandard() {
  // In order: each open takes the lowest free number, the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Without /dev/null (a bare chroot), a descriptor on which reads and writes fail.
    if (::open("/dev/null", O_RDWR) < 0) ::open("/", O_PATH | O_DIRECTORY);
  }
  // Never freed: the streams are flushed at the very end of the process.
  static BufferScrittura* const uscita = new BufferScrittura(STDOUT_FILENO, std::size_t{1} << 16);
  static BufferScrittura* const errori = new BufferScrittura(STDERR_FILENO, std::size_t{1} << 12);
  std::cout.rdbuf(uscita);
  std::cerr.rdbuf(errori);
}

}  // namespace base
