// Loaded into a program under test (LD_PRELOAD): the seek numbered
// BRELVOX_GUASTO_SEEK (1 for the first lseek of the process, whoever calls
// it) fails as a disk's fault fails it, EIO, and the file named by
// BRELVOX_GUASTO_SEEK_FATTO is made then, so that the test knows it came;
// every other seek goes to the system unchanged.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

static long contate = 0;

static int daFallire(void) {
  const char* quale = getenv("BRELVOX_GUASTO_SEEK");
  if (quale == NULL || ++contate != atol(quale)) return 0;
  const char* fatto = getenv("BRELVOX_GUASTO_SEEK_FATTO");
  if (fatto != NULL) {
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, fatto, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) syscall(SYS_close, fd);
  }
  return 1;
}

off_t lseek(int fd, off_t scarto, int da) {
  if (daFallire()) {
    errno = EIO;
    return -1;
  }
  return (off_t)syscall(SYS_lseek, fd, scarto, da);
}

off_t lseek64(int fd, off_t scarto, int da) __attribute__((alias("lseek")));
