#include "support/SenzaPrivilegi.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace testsupport {

namespace {

constexpr int kNonDisponibile = 77;

}  // namespace

EsitoSenzaPrivilegi eseguiSenzaPrivilegi(const std::function<void()>& prova) {
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t figlio = ::fork();
  if (figlio < 0) return EsitoSenzaPrivilegi::NonDisponibile;
  if (figlio == 0) {
    if (::geteuid() == 0 && ::unshare(CLONE_NEWUSER) != 0) ::_exit(kNonDisponibile);
    try {
      prova();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    }
    std::fflush(nullptr);
    // No destructor of the parent's objects runs here.
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int stato = 0;
  while (::waitpid(figlio, &stato, 0) < 0) {
    if (errno != EINTR) return EsitoSenzaPrivilegi::Fallito;
  }
  if (WIFEXITED(stato) && WEXITSTATUS(stato) == kNonDisponibile) return EsitoSenzaPrivilegi::NonDisponibile;
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0 ? EsitoSenzaPrivilegi::Riuscito : EsitoSenzaPrivilegi::Fallito;
}

}  // namespace testsupport
