// Loaded into a program under test (LD_PRELOAD): a file without a name
// (O_TMPFILE) is refused as a file system that has no such files refuses it,
// EOPNOTSUPP; every other open goes to the system unchanged.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

static int apri(int cartella, const char* percorso, int flag, mode_t modo) {
  if ((flag & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return (int)syscall(SYS_openat, cartella, percorso, flag, modo);
}

static mode_t modoDato(int flag, va_list argomenti) {
  return (flag & O_CREAT) != 0 || (flag & O_TMPFILE) == O_TMPFILE ? va_arg(argomenti, mode_t) : 0;
}

int openat(int cartella, const char* percorso, int flag, ...) {
  va_list argomenti;
  va_start(argomenti, flag);
  const mode_t m = modoDato(flag, argomenti);
  va_end(argomenti);
  return apri(cartella, percorso, flag, m);
}

int open(const char* percorso, int flag, ...) {
  va_list argomenti;
  va_start(argomenti, flag);
  const mode_t m = modoDato(flag, argomenti);
  va_end(argomenti);
  return apri(AT_FDCWD, percorso, flag, m);
}

int openat64(int cartella, const char* percorso, int flag, ...) __attribute__((alias("openat")));
int open64(const char* percorso, int flag, ...) __attribute__((alias("open")));
