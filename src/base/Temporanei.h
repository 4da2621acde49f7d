#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Descrittore.h"

namespace base {

// SIGINT, SIGTERM and SIGHUP held back in this thread while the object lives
// and delivered when it goes: a temporary made and registered within one such
// span is never found by a termination signal made but not yet known.
class SegnaliTrattenuti {
 public:
  SegnaliTrattenuti();
  ~SegnaliTrattenuti();
  SegnaliTrattenuti(const SegnaliTrattenuti&) = delete;
  SegnaliTrattenuti& operator=(const SegnaliTrattenuti&) = delete;

 private:
  sigset_t prima_;
};

// A file of ours that has a name for a while: `nome` in the folder open as
// `cartella`, the file open as `fd`, made by this process. While it is
// registered, a termination signal in this process (rimuoviTemporaneiAlSegnale)
// removes that name if it still names that very file; in any other process
// (a forked child) nothing is removed. Register it within the
// SegnaliTrattenuti span that made it.
class NomeTemporaneo {
 public:
  NomeTemporaneo() = default;
  NomeTemporaneo(int cartella, std::string_view nome, int fd);
  // Forgets it; the name stays.
  ~NomeTemporaneo() { dimentica(); }
  NomeTemporaneo(const NomeTemporaneo&) = delete;
  NomeTemporaneo& operator=(const NomeTemporaneo&) = delete;

  // Removes the name, when it still names the file made, and forgets it.
  void rimuovi() noexcept;
  // The name is no longer a temporary (renamed into place, or removed).
  void dimentica() noexcept;

 private:
  int voce_ = -1;  // its entry among the names the termination handler removes
};

// Whether `nome` in the folder open as `cartella` names the file open as `fd`
// (a link is never followed).
bool stessoFile(int cartella, const char* nome, int fd);

// `prefisso` followed by six letters or digits chosen at random, the prefix
// cut short at its end so that the whole is no longer than `lunghezzaMassima`.
std::string nomeCasuale(std::string_view prefisso, std::size_t lunghezzaMassima);

// A new file with no name in the folder open as `cartella` (O_TMPFILE),
// opened for `accesso` (O_WRONLY, O_RDWR) with `modo` less the umask,
// close-on-exec. Invalid with errno when it cannot be made; `senzaSupporto`
// then says that the file system has no such files at all (a file with a
// name must stand in), rather than refusing this one.
Descrittore apriFileSenzaNome(int cartella, int accesso, mode_t modo, bool& senzaSupporto);

// A new file with no name in the folder open as `cartella`, open for reading
// and writing (mode 0600, close-on-exec): it goes with its last descriptor,
// however the process ends, and nothing else can reach it. Where the file
// system has no such files, it is made under a unique name and unlinked at
// once, termination signals held back in between. Invalid, with errno set,
// when it cannot be made.
Descrittore creaFileAnonimo(int cartella);

// SIGINT, SIGTERM and SIGHUP (each unless ignored when this is called) remove
// every registered NomeTemporaneo of this process, then take the action that
// was theirs before this call and are raised again.
void rimuoviTemporaneiAlSegnale();

// Tests: from now on behave as on a file system that has no files without a
// name (O_TMPFILE refused), or no longer.
void simulaSenzaFileAnonimi(bool si);

}  // namespace base
