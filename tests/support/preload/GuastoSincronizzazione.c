// Loaded into a program under test (LD_PRELOAD): the first fsync of a
// folder fails with the error number BRELVOX_GUASTO_FSYNC (5 for EIO, 28 for
// ENOSPC, 4 for EINTR), as a disk's fault fails it; every other fsync, and
// every fsync when the variable is not set, goes to the system unchanged.
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static int fatto = 0;

int fsync(int fd) {
  const char* errore = getenv("BRELVOX_GUASTO_FSYNC");
  struct stat info;
  if (errore != NULL && !fatto && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    fatto = 1;
    errno = atoi(errore);
    return -1;
  }
  return (int)syscall(SYS_fsync, fd);
}
