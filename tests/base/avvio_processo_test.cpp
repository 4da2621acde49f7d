// What both programs do first, in a child process each, since it changes
// the process's limits and signals.
#include "base/AvvioProcesso.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The soft limit of open files after preparaProcesso, started with `soft`
// and `hard`; -1 when the child could not set them, -2 when it failed.
long long limiteDopoLAvvio(rlim_t soft, rlim_t hard) {
  int tubo[2];
  if (::pipe(tubo) != 0) return -2;
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    long long risultato = -1;
    const rlimit iniziale{soft, hard};
    if (::setrlimit(RLIMIT_NOFILE, &iniziale) == 0) {
      base::preparaProcesso();
      rlimit dopo{};
      risultato = ::getrlimit(RLIMIT_NOFILE, &dopo) == 0 ? static_cast<long long>(dopo.rlim_cur) : -2;
    }
    ::_exit(::write(tubo[1], &risultato, sizeof risultato) == sizeof risultato ? 0 : 1);
  }
  ::close(tubo[1]);
  long long risultato = -2;
  if (::read(tubo[0], &risultato, sizeof risultato) != sizeof risultato) risultato = -2;
  ::close(tubo[0]);
  ::waitpid(figlio, nullptr, 0);
  return risultato;
}

// The soft limit rises to the hard one, but no further than the cap: the
// programs started from it inherit the limit.
TEST(AvvioProcesso, TheSoftLimitOfOpenFilesRisesToTheHardOne) {
  EXPECT_EQ(1000, limiteDopoLAvvio(40, 1000));
  EXPECT_EQ(1000, limiteDopoLAvvio(1000, 1000));
}

TEST(AvvioProcesso, TheSoftLimitOfOpenFilesStopsAtTheCap) {
  // A hard limit above the cap: one this process has, or root's power to raise it.
  const long long sopra = limiteDopoLAvvio(40, 200000);
  if (sopra == -1) GTEST_SKIP() << "no hard limit above the cap here";
  EXPECT_EQ(static_cast<long long>(base::kTettoFileAperti), sopra);
  EXPECT_EQ(70000, limiteDopoLAvvio(70000, 200000));  // already above the cap: kept
}

}  // namespace
