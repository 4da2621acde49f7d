/*
 * Runs a test body in a forked child whose credentials or namespaces have been changed first, and
 * reports how that child ended. eseguiNelFiglio carries each variant: a preparation returns 0 or
 * an errno, which the child sends back through a pipe before exiting with 77, so the parent tells
 * a refused setup from a failed body. The mount helpers act on the calling process's mount
 * namespace, as inside the child of eseguiInSpazioDeiMount.
 */
#include "support/SenzaPrivilegi.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace testsupport {

namespace {

// The exit status of a child whose preparation could not be done.
constexpr int kNonDisponibile = 77;

// Runs `prova` in a forked child once `prepara` has made its process what
// the test needs (0, or the error number of why it cannot be).
EsitoSenzaPrivilegi eseguiNelFiglio(const std::function<int()>& prepara, const std::function<void()>& prova,
                                    std::string* perche) {
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return EsitoSenzaPrivilegi::NonDisponibile;
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t figlio = ::fork();
  if (figlio < 0) {
    ::close(tubo[0]);
    ::close(tubo[1]);
    return EsitoSenzaPrivilegi::NonDisponibile;
  }
  if (figlio == 0) {
    ::close(tubo[0]);
    // The errno goes through the pipe because the exit status carries only the one value 77.
    if (const int errore = prepara(); errore != 0) {
      (void)!::write(tubo[1], &errore, sizeof errore);
      ::_exit(kNonDisponibile);
    }
    try {
      prova();
    } catch (const std::exception& e) {
      // A thrown exception becomes a recorded failure, so the run ends as Fallito instead of the
      // child dying.
      ADD_FAILURE() << "exception: " << e.what();
    }
    std::fflush(nullptr);
    // No destructor of the parent's objects runs here.
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(tubo[1]);
  int errore = 0;
  // The write end is closed here and in the child it closes on exec or exit, so the read returns
  // once an errno is sent or the child ends; a short read means no reason was sent, hence "?".
  const bool detto = ::read(tubo[0], &errore, sizeof errore) == ssize_t(sizeof errore);
  ::close(tubo[0]);
  int stato = 0;
  // Only EINTR is retried; a child ended by a signal reads as Fallito below.
  while (::waitpid(figlio, &stato, 0) < 0) {
    if (errno != EINTR) return EsitoSenzaPrivilegi::Fallito;
  }
  if (WIFEXITED(stato) && WEXITSTATUS(stato) == kNonDisponibile) {
    if (perche != nullptr) *perche = detto ? std::strerror(errore) : "?";
    return EsitoSenzaPrivilegi::NonDisponibile;
  }
  return WIFEXITED(stato) && WEXITSTATUS(stato) == 0 ? EsitoSenzaPrivilegi::Riuscito : EsitoSenzaPrivilegi::Fallito;
}

// A single write must take the whole text; a short one counts as failure.
bool scrivi(const char* file, const std::string& testo) {
  const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool scritto = ::write(fd, testo.data(), testo.size()) == ssize_t(testo.size());
  ::close(fd);
  return scritto;
}

// A user namespace where the process keeps its user and group, and a mount
// namespace whose mounts reach no other.
int spazioDeiMount() {
  // Read before unshare: in the new user namespace the ids read as unmapped until the maps are
  // written.
  const uid_t utente = ::geteuid();
  const gid_t gruppo = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
  // The kernel requires setgroups to be denied before an unprivileged process writes gid_map; each
  // map sends one id to itself, so the user and group stay the same.
  if (!scrivi("/proc/self/setgroups", "deny") ||
      !scrivi("/proc/self/uid_map", std::to_string(utente) + " " + std::to_string(utente) + " 1") ||
      !scrivi("/proc/self/gid_map", std::to_string(gruppo) + " " + std::to_string(gruppo) + " 1"))
    return errno;
  // Making every mount under / private keeps mounts made here from propagating to the parent's
  // namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
  return 0;
}

}  // namespace

EsitoSenzaPrivilegi eseguiSenzaPrivilegi(const std::function<void()>& prova) {
  // Only root needs a user namespace; any other user is already bound by file modes and gets 0
  // with nothing changed.
  const auto senzaPrivilegi = [] { return ::geteuid() == 0 && ::unshare(CLONE_NEWUSER) != 0 ? errno : 0; };
  return eseguiNelFiglio(senzaPrivilegi, prova, nullptr);
}

EsitoSenzaPrivilegi eseguiComeUtente(uid_t utente, const std::function<void()>& prova) {
  const auto comeUtente = [utente] {
    if (::geteuid() != 0) return EPERM;
    // Groups and gid change before the uid, since once the uid is no longer 0 the process may not
    // change them.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(utente, utente, utente) != 0 ||
        ::setresuid(utente, utente, utente) != 0)
      return errno;
    return 0;
  };
  return eseguiNelFiglio(comeUtente, prova, nullptr);
}

EsitoSenzaPrivilegi eseguiComeMembro(uid_t utente, gid_t gruppo, mode_t umask, const std::function<void()>& prova) {
  const auto comeMembro = [utente, gruppo, umask] {
    if (::geteuid() != 0) return EPERM;
    // The primary group is the one numbered as the user; `gruppo` is the sole supplementary group.
    if (::setgroups(1, &gruppo) != 0 || ::setresgid(utente, utente, utente) != 0 ||
        ::setresuid(utente, utente, utente) != 0)
      return errno;
    ::umask(umask);
    return 0;
  };
  return eseguiNelFiglio(comeMembro, prova, nullptr);
}

EsitoSenzaPrivilegi eseguiInSpazioDeiMount(const std::function<void()>& prova, std::string* perche) {
  return eseguiNelFiglio(spazioDeiMount, prova, perche);
}

bool montaSuSeStessa(const std::filesystem::path& percorso) {
  return ::mount(percorso.c_str(), percorso.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

bool rimontaInSolaLettura(const std::filesystem::path& percorso) {
  struct statvfs info {};
  if (::statvfs(percorso.c_str(), &info) != 0) return false;
  // A mount made in a user namespace keeps the flags its original had, which must be named again.
  unsigned long flag = MS_REMOUNT | MS_BIND | MS_RDONLY;
  if (info.f_flag & ST_NOSUID) flag |= MS_NOSUID;
  if (info.f_flag & ST_NODEV) flag |= MS_NODEV;
  if (info.f_flag & ST_NOEXEC) flag |= MS_NOEXEC;
  if (info.f_flag & ST_NOATIME) flag |= MS_NOATIME;
  if (info.f_flag & ST_NODIRATIME) flag |= MS_NODIRATIME;
  if (info.f_flag & ST_RELATIME) flag |= MS_RELATIME;
  // Example: on a mount with nosuid and nodev the flags become MS_REMOUNT, MS_BIND, MS_RDONLY,
  // MS_NOSUID and MS_NODEV.
  return ::mount(nullptr, percorso.c_str(), nullptr, flag, nullptr) == 0;
}

bool montaSopra(const std::filesystem::path& cartella) {
  // tmpfs ignores the source name; each call mounts a new empty tmpfs, hiding what the folder held
  // until it is unmounted.
  return ::mount("none", cartella.c_str(), "tmpfs", 0, nullptr) == 0;
}

bool smonta(const std::filesystem::path& percorso) { return ::umount2(percorso.c_str(), 0) == 0; }

}  // namespace testsupport
