#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace base {

struct VoceNome;

// The process's one termination handler, installed by each program before it
// makes its first file. It takes every catchable signal whose default action
// ends the process (HUP, INT, QUIT, TERM, USR1, USR2, ALRM, VTALRM, PROF,
// XCPU, and ABRT, SEGV, BUS, FPE, ILL, SYS, TRAP), but one ignored when this
// is first called, which stays ignored. In the process that installed it,
// whichever thread takes the signal removes every name a NomeRegistrato of
// this process holds; then the signal's previous action: the default one ends
// the process, no name being made meanwhile (where it leaves the process
// alone, as the first process of a pid namespace, the program goes on with
// that action in place); a handler of the program's is called, names being
// made again (it may also jump out, never to return), and when that returns
// the program goes on, this handler still in place. In any other process (a
// forked child) the previous action alone. The calling thread gets a stack of
// its own for the handler when it has none, so that a stack overflowed there
// still removes the names.
void installaTerminazione();

// A name of ours in a folder, registered for the termination handler from
// before it can exist until it is gone or given up. The handler removes it
// only when it still names the very file made (device and inode, through
// the folder's descriptor, which the caller keeps open while it is
// registered), and never one of another process. Any number of names may be
// registered at once.
class NomeRegistrato {
 public:
  NomeRegistrato() = default;
  // Forgets the name, which stays.
  ~NomeRegistrato() { dimentica(); }
  NomeRegistrato(const NomeRegistrato&) = delete;
  NomeRegistrato& operator=(const NomeRegistrato&) = delete;

  // Makes `nome` in the folder open as `cartella` through `fai`, which
  // returns the descriptor of the file it named, or -1 with errno set having
  // made nothing (EEXIST for a name taken). `fai` runs with every signal
  // held in this thread; a termination handler in another thread waits for
  // it. False with errno set when the name was not made, or could not be
  // registered (nothing is then made).
  bool crea(int cartella, std::string_view nome, const std::function<int()>& fai);

  // Removes the name, when it still names the file made, and forgets it.
  void rimuovi() noexcept;
  // The name is no longer ours to remove (renamed into place, or gone).
  void dimentica() noexcept;

  // The signal whose handler removed the name while the program went on, 0
  // when none: known once the name is forgotten or removed.
  int segnale() const { return segnale_; }

 private:
  VoceNome* voce_ = nullptr;
  int segnale_ = 0;
};

// The reason a write fails when its temporary was removed by the handler of
// `segnale` and the program went on.
std::string motivoRimossoDalSegnale(int segnale);

}  // namespace base
