// Loaded into a program under test (LD_PRELOAD): a file without a name
// (O_TMPFILE) is refused as a file system that has no such files refuses it,
// EOPNOTSUPP; every other open goes to the system unchanged. With
// BRELVOX_UCCISO_ALLA_CREAZIONE set, the program is killed outright
// (SIGKILL) in the instant after it made one of its temporaries
// (".brelvox-tmp-...") in their place.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

static const char kTemporaneo[] = ".brelvox-tmp-";

static int apri(int cartella, const char* percorso, int flag, mode_t modo) {
  if ((flag & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = (int)syscall(SYS_openat, cartella, percorso, flag, modo);
  const char* nome = strrchr(percorso, '/');
  if (fd >= 0 && (flag & O_CREAT) != 0 && getenv("BRELVOX_UCCISO_ALLA_CREAZIONE") != NULL &&
      strncmp(nome != NULL ? nome + 1 : percorso, kTemporaneo, sizeof kTemporaneo - 1) == 0)
    raise(SIGKILL);
  return fd;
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
