// Loaded into a program under test (LD_PRELOAD): the program is killed
// outright (SIGKILL) at the instant it renames a temporary "<file>.tmp-..."
// over its file, before the rename; every other rename goes to the system
// unchanged.
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static void seTemporaneo(const char* vecchio) {
  if (strstr(vecchio, ".tmp-") != NULL) raise(SIGKILL);
}

int renameat(int da, const char* vecchio, int a, const char* nuovo) {
  seTemporaneo(vecchio);
  return (int)syscall(SYS_renameat2, da, vecchio, a, nuovo, 0);
}

int renameat2(int da, const char* vecchio, int a, const char* nuovo, unsigned int flag) {
  seTemporaneo(vecchio);
  return (int)syscall(SYS_renameat2, da, vecchio, a, nuovo, flag);
}

int rename(const char* vecchio, const char* nuovo) { return renameat(AT_FDCWD, vecchio, AT_FDCWD, nuovo); }
