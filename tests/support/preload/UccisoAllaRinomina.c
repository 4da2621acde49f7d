// Loaded into a program under test (LD_PRELOAD): the program is killed
// outright (SIGKILL) at the instant one of its temporaries
// (".brelvox-tmp-...") is renamed over its file: before the rename, or just
// after it when BRELVOX_UCCISO_DOPO_LA_RINOMINA is set. A rename from one
// temporary's name to another, and every other rename, goes to the system
// unchanged.
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static const char kTemporaneo[] = ".brelvox-tmp-";

static int temporaneo(const char* percorso) {
  const char* nome = strrchr(percorso, '/');
  return strncmp(nome != NULL ? nome + 1 : percorso, kTemporaneo, sizeof kTemporaneo - 1) == 0;
}

static long rinomina(int da, const char* vecchio, int a, const char* nuovo, unsigned int flag) {
  const int alFile = temporaneo(vecchio) && !temporaneo(nuovo);
  const int dopo = getenv("BRELVOX_UCCISO_DOPO_LA_RINOMINA") != NULL;
  if (alFile && !dopo) raise(SIGKILL);
  const long esito = syscall(SYS_renameat2, da, vecchio, a, nuovo, flag);
  if (alFile && esito == 0) raise(SIGKILL);
  return esito;
}

int renameat(int da, const char* vecchio, int a, const char* nuovo) {
  return (int)rinomina(da, vecchio, a, nuovo, 0);
}

int renameat2(int da, const char* vecchio, int a, const char* nuovo, unsigned int flag) {
  return (int)rinomina(da, vecchio, a, nuovo, flag);
}

int rename(const char* vecchio, const char* nuovo) { return renameat(AT_FDCWD, vecchio, AT_FDCWD, nuovo); }
